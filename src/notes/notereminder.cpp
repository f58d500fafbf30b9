/*
 * Builds and shows the current user's alarm notice for one day. Build selects the notes with
 * alarms on whose AlarmStart is that day or whose start-to-end range contains it, oldest dDate
 * first. It numbers each note on its own line, cuts the line to a length that depends on the
 * language, and formats the title with the count. Show builds the notice for Clock's today and
 * shows nothing when no note matches.
 */
#include "notes/notereminder.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/prompter.h"
#include "core/queryerror.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "users/tuser.h"

namespace {
// Chinese lines are cut shorter: each character is about twice as wide.
constexpr int chineseCut = 14;
constexpr int otherCut = 28;
}  // namespace

NoteReminder::NoteReminder(TSystemController& controller) : m_controller(controller) {}

NoteReminder::Notice NoteReminder::Build(const QDate& today)
{
    Notice notice;
    // Without a logged-in user the count stays 0, so Show returns false.
    if (!m_controller.CurrentUser) {
        return notice;
    }
    const QString day = DateText::fromDate(today);
    // The day is bound twice, once for the AlarmStart equality and once for the between test.
    auto query = m_controller.GetQuery(
        QStringLiteral("select Notes from NOTES where cUserName=? and IsAlarm='1' "
                       "and (AlarmStart=? or ? between AlarmStart and AlarmEnd) "
                       "order by dDate asc"),
        {m_controller.CurrentUser->cUserName, day, day});
    const bool chinese = m_controller.CurrentUserLanguage() == QLatin1String("Chinese");
    while (query->next()) {
        ++notice.count;
        const QString note = query->value(0).toString();
        // For example, in Chinese the second note becomes "2、" followed by its first 14 characters
        // and "...\r\n". The "..." is added even when the note is shorter than the cut.
        notice.text += QString::number(notice.count) +
                       (chinese ? QStringLiteral("、") : QStringLiteral(".")) +
                       note.left(chinese ? chineseCut : otherCut) + QStringLiteral("...\r\n");
    }
    if (notice.count > 0) {
        notice.title =
            TextFormat::format(m_controller.SystemMessage(QStringLiteral("NotesPrompt")),
                               {notice.count});
    }
    return notice;
}

bool NoteReminder::Show()
{
    const Notice notice = Build(Clock::current().today());
    if (notice.count == 0) {
        return false;
    }
    m_controller.ShowNotice(notice.text, Prompter::NoticeColour::Red, notice.title);
    return true;
}
