#pragma once

#include "core/ui/tfrmbaseform.h"

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QChartView;
class QPieSlice;
class QPushButton;
class QTabWidget;
class TTreeList;

// One of the main window's charts enlarged: mode 0 the proportion chart (a pie
// whose marks show each slice's label and percentage where they fit without
// overlapping, beside a list of every slice with its amount and share), mode 1
// the history curve with its axis labels. The window draws copies of the given
// chart's series; nothing flows back. A slice with the property "parts" (a list
// of texts) names them in its line's tool tip. btnClose or a double click on a
// chart closes it; its size is kept in the user's options frmZoomChartH and
// frmZoomChartW. The charts take the colours of the skin.
class TfrmZoomChart : public TfrmBaseForm {
    Q_OBJECT
public:
    enum Mode { ProportionChart = 0, HistoryCurve = 1 };

    TfrmZoomChart(TSystemController& controller, int mode, const QChart* source,
                  QWidget* parent = nullptr);

    static void ShowZoomChart(TSystemController& controller, int mode, const QChart* source,
                              QWidget* parent);

    int Mode() const { return m_mode; }

protected:
    void DoLoadLanguage() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void CopyProportions(const QChart* source);
    void FillData(const QList<QPieSlice*>& slices, const QList<QStringList>& marks);
    void FitMarks();
    void FollowSkin();
    void CopyCurve(const QChart* source);
    static void CopyLook(const QChart* source, QChart* target);
    static QAbstractAxis* CopyAxis(QAbstractAxis* axis);
    static QAbstractSeries* CopyXYSeries(const QAbstractSeries* series);

    int m_mode = ProportionChart;

    QTabWidget* pcMain = nullptr;
    QChartView* ctZoomShow = nullptr;
    QChartView* ctZoomShow2 = nullptr;
    TTreeList* vtZoomData = nullptr;
    QPushButton* btnClose = nullptr;
};
