#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;

// The summary strip under the record list (plSummary): six sections, each as
// wide as its text. A figure is never cut: when the sections do not fit side by
// side they wrap into two, three or six rows, and the strip is never narrower
// than its widest section.
class SummaryStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int SectionCount = 6;

    explicit SummaryStrip(QWidget* parent = nullptr);

    void SetTexts(const QStringList& texts);
    QStringList Texts() const;
    // Sections side by side in the present width: 6, 3, 2 or 1.
    int SectionsPerRow() const { return m_perRow; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int PerRowFor(int width) const;
    QList<int> ColumnWidths(int perRow) const;
    int RowHeight() const;
    void Arrange();

    QList<QLabel*> m_sections;
    int m_perRow = SectionCount;
};
