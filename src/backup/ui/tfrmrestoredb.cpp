/*
 * Restore wizard built on TfrmMergeWizard. The constructor builds the two restore kinds, wires
 * each one to ChooseKind, and preselects incremental. BeginRestore has RestorePlan check the
 * choice. It then runs a full restore directly, or an incremental one inside RunMerge with the
 * progress page. A full restore that finishes as Done closes the window and then calls
 * QuitApplication. Restart is handed to RestorePlan::RunFull.
 */
#include "backup/ui/tfrmrestoredb.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "backup/dialogfilter.h"
#include "backup/mergeprogress.h"
#include "core/systemcontroller.h"
#include "core/ui/makecontrol.h"

namespace {

const QString formSection = QStringLiteral("RestoreForm");

}  // namespace

TfrmRestoreDB::TfrmRestoreDB(TSystemController& controller, const QString& dataDir, QWidget* parent)
    : TfrmMergeWizard(controller, formSection, parent),
      QuitApplication([] { QCoreApplication::exit(0); }),
      Restart(RestorePlan::Restart::OfThisProgram(dataDir)),
      m_plan(controller, dataDir)
{
    setObjectName(QStringLiteral("frmRestoreDB"));
    BuildWizard(BuildKinds(), [this] { BeginRestore(); });
    connect(rbAllDb, &QRadioButton::clicked, this, [this] { ChooseKind(RestorePlan::Kind::Full); });
    connect(rbIncrementRestore, &QRadioButton::clicked, this,
            [this] { ChooseKind(RestorePlan::Kind::Incremental); });
    resize(520, 300);
    ShowPage(ChoicePage);
    btnPrev->setEnabled(false);
    btnNext->setEnabled(true);
    // click() is used rather than setChecked because it emits clicked, so ChooseKind records
    // Incremental and Browse gets enabled.
    rbIncrementRestore->click();
}

QGroupBox* TfrmRestoreDB::BuildKinds()
{
    gbSelectRestoreType = makeControl<QGroupBox>(nullptr, "gbSelectRestoreType");
    rbAllDb = makeControl<QRadioButton>(gbSelectRestoreType, "rbAllDb");
    rbIncrementRestore = makeControl<QRadioButton>(gbSelectRestoreType, "rbIncrementRestore");
    auto* kinds = new QVBoxLayout(gbSelectRestoreType);
    // Incremental is listed above full, matching the preselected choice.
    kinds->addWidget(rbIncrementRestore);
    kinds->addWidget(rbAllDb);
    return gbSelectRestoreType;
}

void TfrmRestoreDB::DoLoadLanguage()
{
    TSystemController& controller = Controller();
    auto text = [&controller](const char* name) {
        return controller.Text(formSection, QString::fromLatin1(name));
    };
    LoadWizardTexts(text("BeginRestoreCaption"));
    gbSelectRestoreType->setTitle(text("gbSelectRestoreTypeCaption"));
    rbAllDb->setText(text("rbAllDbCaption"));
    rbIncrementRestore->setText(text("rbIncrementRestoreCaption"));
}

void TfrmRestoreDB::ChooseKind(RestorePlan::Kind kind)
{
    m_kind = kind;
    // Both kinds share one file filter, read from the form's language section.
    KindChosen(DialogFilter::FromLanguageText(
        Controller().Text(formSection, QStringLiteral("OpenDialogFilter"))));
}

void TfrmRestoreDB::BeginRestore()
{
    if (!MayBegin()) {
        return;
    }
    // A kind counts as chosen only while a radio button is checked; otherwise CheckChoice is given
    // Kind::None and the plan decides what to tell the user.
    const bool kindChosen = rbAllDb->isChecked() || rbIncrementRestore->isChecked();
    if (!m_plan.CheckChoice(kindChosen ? m_kind : RestorePlan::Kind::None, Source())) {
        return;
    }
    // Next goes off before either path runs; the full path does not go through RunMerge, so this
    // is its only guard against a second start.
    btnNext->setEnabled(false);
    if (m_kind == RestorePlan::Kind::Full) {
        RunFull();
        return;
    }
    RunMerge([this](const MergeProgress& progress) {
        // Only Outcome::Done lets RunMerge close the wizard; any other outcome leaves it open on
        // the progress page.
        return m_plan.RunIncremental(Source(), progress) == RestorePlan::Outcome::Done;
    });
}

void TfrmRestoreDB::RunFull()
{
    // A full restore does not switch to the progress page: it runs while page 0 shows.
    switch (m_plan.RunFull(Source(), Restart)) {
        case RestorePlan::Outcome::Refused:
            // Refused leaves the window open.
            return;
        case RestorePlan::Outcome::Failed:
            close();
            return;
        case RestorePlan::Outcome::Done:
            close();
            // QuitApplication may be empty, so it is called only when set.
            if (QuitApplication) {
                QuitApplication();
            }
            return;
    }
}

void TfrmRestoreDB::ShowRestoreDB(TSystemController& controller, const QString& dataDir,
                                  QWidget* parent)
{
    auto form = TfrmBaseForm::Create<TfrmRestoreDB>(controller, dataDir, parent);
    // exec runs the modal loop until the wizard closes.
    form->exec();
}
