/*
 * Shows one note for adding, changing or viewing, as chosen by the mode given at construction.
 * Each show the program requests fills the fields: the clock's now and today for a new note,
 * otherwise the stored note read through TNoteManage. It then brings the alarm pickers in step
 * with the checkbox and, in view mode, locks the fields. Save builds the note from the fields,
 * hands it to SaveNote and accepts the dialog only when that command succeeds.
 */
#include "notes/ui/tfrmnoteinfo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/datetext.h"
#include "core/systemcontroller.h"
#include "notes/tnotemanage.h"
#include "users/tuser.h"

namespace {

const QString section = QStringLiteral("NoteInfoForm");
const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// An alarm date that does not parse shows as the clock's today.
QDate StoredDateOrToday(const QString& text)
{
    return DateText::parseDate(text.trimmed()).value_or(Clock::current().today());
}

// The text is tried first as a full date and time, then as a bare date at midnight, and finally
// falls back to the clock's now. An empty text, as for a missing note, ends at now.
QDateTime StoredMoment(const QString& text)
{
    if (const auto moment = DateText::parseDateTime(text.trimmed())) {
        return *moment;
    }
    if (const auto day = DateText::parseDate(text.trimmed())) {
        return day->startOfDay();
    }
    return Clock::current().now();
}

QDateEdit* NewDateEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(dateFormat);
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

TfrmNoteInfo::TfrmNoteInfo(TSystemController& controller, Mode mode, int noteId, QWidget* parent)
    : TfrmBaseForm(controller, parent), m_mode(mode), m_noteId(noteId)
{
    setObjectName(QStringLiteral("frmNoteInfo"));
    BuildControls();
    resize(420, 340);
}

void TfrmNoteInfo::BuildControls()
{
    gbInfo = new QGroupBox(this);
    gbInfo->setObjectName(QStringLiteral("gbInfo"));
    lbDate = new QLabel(gbInfo);
    lbDate->setObjectName(QStringLiteral("lbDate"));
    dtpDate = new QDateTimeEdit(gbInfo);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(dateTimeFormat);
    dtpDate->setCalendarPopup(true);
    memoNotes = new QPlainTextEdit(gbInfo);
    memoNotes->setObjectName(QStringLiteral("memoNotes"));
    memoNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ckbIsAlarm = new QCheckBox(gbInfo);
    ckbIsAlarm->setObjectName(QStringLiteral("ckbIsAlarm"));
    lbAlarmStart = new QLabel(gbInfo);
    lbAlarmStart->setObjectName(QStringLiteral("lbAlarmStart"));
    dtpStartDate = NewDateEdit(QStringLiteral("dtpStartDate"), gbInfo);
    lbAlarmEnd = new QLabel(gbInfo);
    lbAlarmEnd->setObjectName(QStringLiteral("lbAlarmEnd"));
    dtpEndDate = NewDateEdit(QStringLiteral("dtpEndDate"), gbInfo);
    connect(ckbIsAlarm, &QCheckBox::toggled, this, &TfrmNoteInfo::EnableAlarmPickers);

    auto* grid = new QGridLayout(gbInfo);
    grid->addWidget(lbDate, 0, 0);
    grid->addWidget(dtpDate, 0, 1, 1, 3);
    grid->addWidget(memoNotes, 1, 0, 1, 4);
    grid->addWidget(ckbIsAlarm, 2, 0, 1, 4);
    grid->addWidget(lbAlarmStart, 3, 0);
    grid->addWidget(dtpStartDate, 3, 1);
    grid->addWidget(lbAlarmEnd, 3, 2);
    grid->addWidget(dtpEndDate, 3, 3);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbInfo, 1);
    layout->addLayout(BuildButtons());
}

QLayout* TfrmNoteInfo::BuildButtons()
{
    btnSave = new QPushButton(this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* button : {btnSave, btnClose}) {
        // Enter belongs to the text; it must not save the note half written.
        button->setAutoDefault(false);
    }
    // In view mode Save is hidden, so the dialog can only be closed with Close, which rejects it.
    btnSave->setVisible(m_mode != Mode::View);
    connect(btnSave, &QPushButton::clicked, this, &TfrmNoteInfo::Save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    return buttons;
}

void TfrmNoteInfo::DoLoadLanguage()
{
    const TSystemController& c = Controller();
    static const QString captions[] = {QStringLiteral("AddCaption"),
                                       QStringLiteral("ModifyCaption"),
                                       QStringLiteral("ViewCaption")};
    // The captions array is indexed by the mode's underlying value, so its entries must stay in
    // the order of Mode's values.
    setWindowTitle(c.Text(section, captions[int(m_mode)]));
    gbInfo->setTitle(c.Text(section, QStringLiteral("gbInfoCaption")));
    lbDate->setText(c.Text(section, QStringLiteral("lbDateCaption")));
    ckbIsAlarm->setText(c.Text(section, QStringLiteral("IsAlarmCaption")));
    lbAlarmStart->setText(c.Text(section, QStringLiteral("lbAlarmStartCaption")));
    lbAlarmEnd->setText(c.Text(section, QStringLiteral("lbAlarmEndCaption")));
    btnSave->setText(c.Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnSaveCaption")));
    btnClose->setText(c.Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCloseCaption")));
}

void TfrmNoteInfo::showEvent(QShowEvent* event)
{
    TfrmBaseForm::showEvent(event);
    // Only shows the program requests refill the fields; restoring a minimized window keeps
    // unsaved edits.
    if (!event->spontaneous()) {
        ShowNote();
    }
}

void TfrmNoteInfo::ShowNote()
{
    dtpStartDate->setEnabled(false);
    dtpEndDate->setEnabled(false);
    if (m_mode == Mode::Add) {
        ShowNewNote();
    } else {
        // Change and View both read the stored note m_noteId.
        RunCommand([this] { ShowStoredNote(); });
    }
    // This is called directly because setChecked emits no toggle when the box keeps its state, as
    // for a note without an alarm.
    EnableAlarmPickers();
    if (m_mode == Mode::View) {
        // Locking comes after EnableAlarmPickers, so a viewed note's pickers keep the enabled
        // state of its alarm while being read-only.
        LockForViewing();
        btnClose->setFocus();
    } else {
        memoNotes->setFocus();
    }
}

void TfrmNoteInfo::ShowNewNote()
{
    const Clock& clock = Clock::current();
    dtpDate->setDateTime(clock.now());
    // The alarm period starts as today through today and is used once the box is ticked.
    dtpStartDate->setDate(clock.today());
    dtpEndDate->setDate(clock.today());
}

void TfrmNoteInfo::ShowStoredNote()
{
    // GetNote gives an empty note for an unknown Id, so the fields then show now, no text and no
    // alarm.
    const TNoteInfo note = TNoteManage(Controller()).GetNote(m_noteId);
    dtpDate->setDateTime(StoredMoment(note.dDate));
    memoNotes->setPlainText(note.Notes);
    ckbIsAlarm->setChecked(note.IsAlarm);
    // Without an alarm, the pickers show today as a starting point in case the user ticks the box.
    dtpStartDate->setDate(note.IsAlarm ? StoredDateOrToday(note.AlarmStart)
                                       : Clock::current().today());
    dtpEndDate->setDate(note.IsAlarm ? StoredDateOrToday(note.AlarmEnd) : Clock::current().today());
}

void TfrmNoteInfo::EnableAlarmPickers()
{
    const bool alarm = ckbIsAlarm->isChecked();
    lbAlarmStart->setEnabled(alarm);
    dtpStartDate->setEnabled(alarm);
    lbAlarmEnd->setEnabled(alarm);
    dtpEndDate->setEnabled(alarm);
}

void TfrmNoteInfo::LockForViewing()
{
    // Nothing can be saved from here: the fields say so too.
    dtpDate->setReadOnly(true);
    memoNotes->setReadOnly(true);
    // A checkbox has no read-only state, so it is disabled instead.
    ckbIsAlarm->setEnabled(false);
    dtpStartDate->setReadOnly(true);
    dtpEndDate->setReadOnly(true);
}

void TfrmNoteInfo::Save()
{
    const QString owner =
        Controller().CurrentUser ? Controller().CurrentUser->cUserName : QString();
    TNoteInfo note =
        TNoteManage::MakeNote(owner, memoNotes->toPlainText(), dtpDate->dateTime(),
                              ckbIsAlarm->isChecked(), dtpStartDate->date(), dtpEndDate->date());
    // Only Change keeps the note's Id; Add saves under Id 0, which SaveNote turns into an insert.
    note.Id = m_mode == Mode::Change ? m_noteId : 0;
    // The Id SaveNote returns is not needed, because the notebook reloads its list when this
    // dialog is accepted.
    if (RunCommand([&] { TNoteManage(Controller()).SaveNote(note); })) {
        accept();
    } else {
        // When the command reports failure, the dialog stays open and focus returns to the text
        // for another try.
        memoNotes->setFocus();
    }
}
