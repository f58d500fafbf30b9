/*
 * Builds and runs the notebook's search dialog: a note-date range, a keyword, and a checkbox that
 * enables a second range for alarm periods. Each show the program requests resets both ranges to
 * the last three years and brings the alarm controls in step with the checkbox. Find turns the
 * controls into a NoteSearch, keeps it in m_search and accepts the dialog. Close rejects it and
 * leaves m_search as it was.
 */
#include "notes/ui/tfrmfindnote.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/systemcontroller.h"
#include "users/tuser.h"

namespace {

const QString section = QStringLiteral("FindNoteForm");
// The From and To captions come from the note window's section and are shared by both ranges.
const QString noteSection = QStringLiteral("NoteInfoForm");
// The search looks this many years back by default.
constexpr int defaultYearsBack = 3;

QDateEdit* NewDateEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

QLabel* NewLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

TfrmFindNote::TfrmFindNote(TSystemController& controller, QWidget* parent)
    : TfrmBaseForm(controller, parent)
{
    setObjectName(QStringLiteral("frmFindNote"));
    BuildControls();
}

void TfrmFindNote::BuildControls()
{
    gbInfo = new QGroupBox(this);
    gbInfo->setObjectName(QStringLiteral("gbInfo"));
    lbStart = NewLabel(QStringLiteral("lbStart"), gbInfo);
    dtpStart = NewDateEdit(QStringLiteral("dtpStart"), gbInfo);
    lbEnd = NewLabel(QStringLiteral("lbEnd"), gbInfo);
    dtpEnd = NewDateEdit(QStringLiteral("dtpEnd"), gbInfo);
    lbKeyWords = NewLabel(QStringLiteral("lbKeyWords"), gbInfo);
    edtKeyWords = new QLineEdit(gbInfo);
    edtKeyWords->setObjectName(QStringLiteral("edtKeyWords"));
    ckbOnlyAlarm = new QCheckBox(gbInfo);
    ckbOnlyAlarm->setObjectName(QStringLiteral("ckbOnlyAlarm"));
    lbAlarmStart = NewLabel(QStringLiteral("lbAlarmStart"), gbInfo);
    dtpStartDate = NewDateEdit(QStringLiteral("dtpStartDate"), gbInfo);
    lbAlarmEnd = NewLabel(QStringLiteral("lbAlarmEnd"), gbInfo);
    dtpEndDate = NewDateEdit(QStringLiteral("dtpEndDate"), gbInfo);
    // Ticking the box enables the alarm range. ShowDefaults calls the same slot directly, because
    // no toggle signal fires while the box keeps its state.
    connect(ckbOnlyAlarm, &QCheckBox::toggled, this, &TfrmFindNote::EnableAlarmRange);

    // The grid has four columns: label and editor for From, then label and editor for To. The
    // keyword spans columns 1 to 3 and the checkbox spans the whole row.
    auto* grid = new QGridLayout(gbInfo);
    grid->addWidget(lbStart, 0, 0);
    grid->addWidget(dtpStart, 0, 1);
    grid->addWidget(lbEnd, 0, 2);
    grid->addWidget(dtpEnd, 0, 3);
    grid->addWidget(lbKeyWords, 1, 0);
    grid->addWidget(edtKeyWords, 1, 1, 1, 3);
    grid->addWidget(ckbOnlyAlarm, 2, 0, 1, 4);
    grid->addWidget(lbAlarmStart, 3, 0);
    grid->addWidget(dtpStartDate, 3, 1);
    grid->addWidget(lbAlarmEnd, 3, 2);
    grid->addWidget(dtpEndDate, 3, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbInfo);
    layout->addLayout(BuildButtons());
}

QLayout* TfrmFindNote::BuildButtons()
{
    btnFind = new QPushButton(this);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    // Find is the default button, so Enter in the keyword field runs the search. Close never takes
    // the default role when it gets focus.
    btnFind->setDefault(true);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    connect(btnFind, &QPushButton::clicked, this, &TfrmFindNote::Find);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnFind);
    buttons->addWidget(btnClose);
    return buttons;
}

void TfrmFindNote::DoLoadLanguage()
{
    const TSystemController& c = Controller();
    setWindowTitle(c.Text(section, QStringLiteral("Caption")));
    gbInfo->setTitle(c.Text(section, QStringLiteral("gbInfoCaption")));
    const QString from = c.Text(noteSection, QStringLiteral("lbAlarmStartCaption"));
    const QString to = c.Text(noteSection, QStringLiteral("lbAlarmEndCaption"));
    lbStart->setText(from);
    lbEnd->setText(to);
    lbAlarmStart->setText(from);
    lbAlarmEnd->setText(to);
    lbKeyWords->setText(c.Text(section, QStringLiteral("lbKeyWordsCaption")));
    ckbOnlyAlarm->setText(c.Text(section, QStringLiteral("ckbOnlyAlarmCaption")));
    // The Find caption is borrowed from the notebook and the Close caption from the shared manage
    // form.
    btnFind->setText(c.Text(QStringLiteral("NoteBookForm"), QStringLiteral("btnFindCaption")));
    btnClose->setText(c.Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCloseCaption")));
}

void TfrmFindNote::showEvent(QShowEvent* event)
{
    TfrmBaseForm::showEvent(event);
    // Only shows the program requests reset the fields. Restoring a minimized window is a
    // spontaneous show and keeps what was entered.
    if (!event->spontaneous()) {
        ShowDefaults();
    }
}

void TfrmFindNote::ShowDefaults()
{
    const QDate today = Clock::current().today();
    // With the clock's today D, both ranges default to D minus three years through D.
    const QDate from = today.addYears(-defaultYearsBack);
    for (QDateEdit* start : {dtpStart, dtpStartDate}) {
        start->setDate(from);
    }
    for (QDateEdit* end : {dtpEnd, dtpEndDate}) {
        end->setDate(today);
    }
    EnableAlarmRange();
    edtKeyWords->setFocus();
}

void TfrmFindNote::EnableAlarmRange()
{
    const bool onlyAlarm = ckbOnlyAlarm->isChecked();
    // The labels are disabled too, so the whole row reads as inactive while only the note-date
    // range applies.
    const QList<QWidget*> range = {lbAlarmStart, dtpStartDate, lbAlarmEnd, dtpEndDate};
    for (QWidget* control : range) {
        control->setEnabled(onlyAlarm);
    }
}

void TfrmFindNote::Find()
{
    // With nobody logged in, the owner is empty and the statement then matches only notes stored
    // with an empty user name.
    const QString owner =
        Controller().CurrentUser ? Controller().CurrentUser->cUserName : QString();
    // The keyword is passed untrimmed; NoteSearch::Find trims it and skips the clause when nothing
    // remains.
    m_search =
        NoteSearch::Find(owner, dtpStart->date(), dtpEnd->date(), edtKeyWords->text(),
                         ckbOnlyAlarm->isChecked(), dtpStartDate->date(), dtpEndDate->date());
    // The caller reads Search() once the dialog reports that it was accepted.
    accept();
}
