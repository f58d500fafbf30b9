#pragma once

#include <QList>
#include <QStringList>

#include "core/money.h"
#include "core/ui/tfrmbaseform.h"
#include "stats/statline.h"

class MoneyEdit;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabBar;
class QTabWidget;
class QVBoxLayout;

// The base of the statistics windows. Top down: a place for the heir's own
// controls (plTop), the two pages pcMain - income and payout, ordered by the
// logged-in user's cFirstShow - each with a scroll box for the lines a
// computation places, room for a chart under the pages (spMain), the user
// tabs tcMain (tabs at the bottom) and the buttons Stat and Close (Panel1).
//
// Stat clears both scroll boxes and runs the heir's computation with Stat
// disabled and the hourglass shown, and restores both also when it fails. A
// user tab makes its user the shown one and runs Stat.
class TfrmBaseStat : public TfrmBaseForm {
    Q_OBJECT
public:
    // The user whose book is shown: the logged-in user or the one of the tab chosen.
    QString UserName() const { return m_userName; }
    // The kind ("0" income, "1" payout) of a page by position.
    QString PageKind(int page) const;

    void Stat();

protected:
    // Where lines go, in pixels: the label's left edge and width, the amount
    // field's width and its gap after the label, the line step, and how much
    // lower than its field a label stands.
    struct LineMetrics {
        int left = 0;
        int labelWidth = 180;
        int fieldWidth = 120;
        int gap = 5;
        int step = 22;
        int labelDrop = 0;
    };

    explicit TfrmBaseStat(TSystemController& controller, QWidget* parent = nullptr);
    ~TfrmBaseStat() override;

    void DoLoadLanguage() override;
    // The window's computation for the shown user.
    virtual void DoStat() = 0;
    // The shown user changed: by default Stat runs.
    virtual void ShownUserChanged();
    // Whether showing the window runs Stat.
    virtual bool StatWhenShown() const { return true; }
    void showEvent(QShowEvent* event) override;

    // The widget inside the scroll box of the page that shows the kind.
    QWidget* BoxOfKind(const QString& kind) const;
    QScrollArea* ScrollBoxOfKind(const QString& kind) const;
    // Empties a box: every control placed in it goes.
    static void ClearBox(QWidget* box);
    // Makes the box as large as what was placed in it, so that it scrolls.
    static void FitBox(QWidget* box);

    // Placing lines. `top` is the line's field position; each returns what it made.
    QLabel* PlaceLabel(QWidget* box, const QString& text, const QRect& rect,
                       Qt::Alignment alignment);
    MoneyEdit* PlaceAmount(QWidget* box, Money amount, const QRect& rect);
    // Lines of a computation from `top` down; `top` ends below the last one.
    void PlaceLines(QWidget* box, const QList<StatLine>& lines, const LineMetrics& metrics,
                    int& top);
    // A label width that holds the widest of the labels, at least `minimum`.
    int LabelWidthFor(const QStringList& labels, int minimum) const;

    QWidget* plTop = nullptr;
    QTabWidget* pcMain = nullptr;
    QWidget* tabFirst = nullptr;
    QWidget* tabSecond = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QScrollArea* ScrollBox2 = nullptr;
    QSplitter* spMain = nullptr;
    QTabBar* tcMain = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* btnStat = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void BuildControls();
    void LoadUserTabs();
    void TabChanged(int index);
    QScrollArea* MakeScrollBox(QWidget* page, const QString& name);

    QString m_userName;
    QStringList m_userNames;
    bool m_payoutFirst = false;
    bool m_shownOnce = false;
};
