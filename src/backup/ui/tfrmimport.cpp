/*
 * Builds the import wizard on the shared merge wizard. A group of three radio buttons picks the
 * kind of earlier file; each click stores the kind and hands the matching file filter to the
 * wizard. The begin action checks the choice and runs the import as a merge, which counts as a
 * success only when the import reports Done. ShowImport opens the form modally, and only when the
 * import is allowed.
 */
#include "backup/ui/tfrmimport.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "backup/dialogfilter.h"
#include "backup/mergeprogress.h"
#include "backup/ui/mergeprogresspage.h"
#include "core/systemcontroller.h"
#include "core/ui/makecontrol.h"

namespace {

const QString formSection = QStringLiteral("ImportForm");

}  // namespace

TfrmImport::TfrmImport(TSystemController& controller, const QString& dataDir, QWidget* parent)
    : TfrmMergeWizard(controller, formSection, parent), m_import(controller, dataDir)
{
    setObjectName(QStringLiteral("frmImport"));
    // Whenever m_import calls KeepLive, the progress page lets the window repaint and take its
    // events.
    m_import.KeepLive = [this] { ProgressPageWidget()->KeepWindowLive(); };
    BuildWizard(BuildKinds(), [this] { BeginImport(); });
    connect(rbFrom10, &QRadioButton::clicked, this,
            [this] { ChooseKind(LegacyImport::Kind::Version10); });
    connect(rbFrom20, &QRadioButton::clicked, this,
            [this] { ChooseKind(LegacyImport::Kind::Version20); });
    connect(rbFromDailyExpense, &QRadioButton::clicked, this,
            [this] { ChooseKind(LegacyImport::Kind::DailyExpense); });
    resize(520, 300);
    ShowPage(ChoicePage);
}

QGroupBox* TfrmImport::BuildKinds()
{
    // The group is created without a parent and handed back to BuildWizard as its return value.
    gbSelectSource = makeControl<QGroupBox>(nullptr, "gbSelectSource");
    rbFrom20 = makeControl<QRadioButton>(gbSelectSource, "rbFrom20");
    rbFrom10 = makeControl<QRadioButton>(gbSelectSource, "rbFrom10");
    rbFromDailyExpense = makeControl<QRadioButton>(gbSelectSource, "rbFromDailyExpense");
    auto* kinds = new QVBoxLayout(gbSelectSource);
    // rbFrom20 is laid out above rbFrom10.
    kinds->addWidget(rbFrom20);
    kinds->addWidget(rbFrom10);
    kinds->addWidget(rbFromDailyExpense);
    return gbSelectSource;
}

void TfrmImport::DoLoadLanguage()
{
    TSystemController& controller = Controller();
    auto text = [&controller](const char* name) {
        return controller.Text(formSection, QString::fromLatin1(name));
    };
    LoadWizardTexts(text("BeginImportCaption"));
    gbSelectSource->setTitle(text("gbSelectSourceCaption"));
    rbFrom10->setText(text("rbFrom10Caption"));
    rbFrom20->setText(text("rbFrom20Caption"));
    rbFromDailyExpense->setText(text("rbFromDailyExpenseCaption"));
}

void TfrmImport::ChooseKind(LegacyImport::Kind kind)
{
    m_kind = kind;
    // The filter text depends on m_kind, so the kind is stored before the filter is built.
    KindChosen(DialogFilter::FromLanguageText(DialogFilterText()));
}

QString TfrmImport::DialogFilterText() const
{
    switch (m_kind) {
        case LegacyImport::Kind::Version10:
            return Controller().Text(formSection, QStringLiteral("OpenDialogFilter10"));
        case LegacyImport::Kind::Version20:
            return Controller().Text(formSection, QStringLiteral("OpenDialogFilter20"));
        case LegacyImport::Kind::DailyExpense:
            return Controller().Text(formSection, QStringLiteral("OpenDialogFilterDE"));
        case LegacyImport::Kind::None:
            break;
    }
    // With no kind chosen the filter text is empty.
    return QString();
}

void TfrmImport::BeginImport()
{
    // CheckChoice runs only when MayBegin agrees.
    if (!MayBegin() || !m_import.CheckChoice(m_kind, Source())) {
        return;
    }
    RunMerge([this](const MergeProgress& progress) {
        // Source is read again inside the callback, at the time the merge runs.
        return m_import.Run(m_kind, Source(), progress) == LegacyImport::Outcome::Done;
    });
}

void TfrmImport::ShowImport(TSystemController& controller, const QString& dataDir, QWidget* parent)
{
    // When the import is not allowed no form is created.
    if (!LegacyImport::MayImport(controller)) {
        return;
    }
    auto form = TfrmBaseForm::Create<TfrmImport>(controller, dataDir, parent);
    // exec is modal, so ShowImport returns only after the wizard closes.
    form->exec();
}
