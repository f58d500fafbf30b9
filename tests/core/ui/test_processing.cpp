// The processing notice of the running program, shown through the controller as
// long tasks show it: one small window above the others, its progress bar only
// when a percent is given, gone when the task ends.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "core/systemcontroller.h"
#include "ui/main/widgetprompter.h"
#include "support/testledger.h"
#include "core/ui/tfrmprocessing.h"

namespace {

// Collects the TfrmProcessing windows that really exist among the top-level widgets, so a deleted
// notice drops out of the list.
QList<TfrmProcessing*> notices()
{
    QList<TfrmProcessing*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* notice = qobject_cast<TfrmProcessing*>(widget)) {
            found.append(notice);
        }
    }
    return found;
}

}  // namespace

class TestProcessing : public QObject {
    Q_OBJECT
private slots:
    void noticeShowsTextAndProgressUntilHidden()
    {
        TestLedger ledger;
        WidgetPrompter prompter(ledger.controller());
        // The controller is pointed at the widget prompter so that ShowProcessing makes a real
        // window; the ledger's own prompter is put back at the end.
        ledger.controller().SetPrompter(&prompter);
        TSystemController& controller = ledger.controller();

        controller.ShowProcessing("Please wait...");
        QCOMPARE(notices().size(), 1);
        TfrmProcessing* notice = notices().first();
        QVERIFY(notice->isVisible());
        QVERIFY(notice->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(notice->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(notice->size(), QSize(397, 60));
        QCOMPARE(notice->findChild<QLabel*>("plInfo")->text(), QString("Please wait..."));
        // When no percent is given, the progress bar stays hidden.
        QVERIFY(!notice->ProgressVisible());

        struct Step {
            int percent;
            bool barShown;
            int barValue;
        };
        // The same notice is reused at each step, and only its text changes: a percent of 0 or
        // more shows the bar, 150 is clamped to 100, and -1 hides the bar and reads back as 0.
        for (const Step& step :
             {Step{0, true, 0}, Step{30, true, 30}, Step{150, true, 100}, Step{-1, false, 0}}) {
            controller.ShowProcessing("Loading the menus (1/2)", step.percent);
            // Still the same single window, not a second notice.
            QCOMPARE(notices(), QList<TfrmProcessing*>({notice}));
            QCOMPARE(notice->Text(), QString("Loading the menus (1/2)"));
            QCOMPARE(notice->ProgressVisible(), step.barShown);
            // The QProgressBar child's visibility is checked as well, not just the form's own
            // flag.
            QCOMPARE(notice->findChild<QProgressBar*>("ProgressBar1")->isVisible(), step.barShown);
            QCOMPARE(notice->Percent(), step.barValue);
        }

        // Hiding removes the notice from the top-level widgets entirely, not just from view.
        controller.HideProcessing();
        QVERIFY(notices().isEmpty());
        // A second hide with no notice shown is expected to do nothing.
        controller.HideProcessing();
        // Showing after a hide creates a fresh notice, and a percent of 10 shows its bar at once.
        controller.ShowProcessing("Again", 10);
        QCOMPARE(notices().size(), 1);
        QVERIFY(notices().first()->ProgressVisible());
        controller.HideProcessing();
        QVERIFY(notices().isEmpty());
        // Restored so that later uses of the ledger get their usual prompter.
        ledger.controller().SetPrompter(&ledger.prompter());
    }
};

QTEST_MAIN(TestProcessing)
#include "test_processing.moc"
