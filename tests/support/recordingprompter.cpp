/*
 * Logs each prompt into m_shown and pops queued yes/no answers and file names from the front in
 * the order they were scripted. The processing notice is tracked in its own list and counters.
 */
#include "support/recordingprompter.h"

bool RecordingPrompter::showYesNo(const QString& text)
{
    m_shown.append({Kind::YesNo, text, QString()});
    // Answers are consumed in order, and an empty queue yields No.
    return m_answers.isEmpty() ? false : m_answers.takeFirst();
}

void RecordingPrompter::showOk(const QString& text)
{
    m_shown.append({Kind::Ok, text, QString()});
}

void RecordingPrompter::showOkTitled(const QString& text, const QString& title)
{
    m_shown.append({Kind::Ok, text, title});
}

void RecordingPrompter::showWarn(const QString& text)
{
    m_shown.append({Kind::Warn, text, QString()});
}

void RecordingPrompter::showError(const QString& text)
{
    m_shown.append({Kind::Error, text, QString()});
}

void RecordingPrompter::showSystemMessage(SystemIcon icon, const QString& caption,
                                          const QString& text)
{
    // Only the latest icon is kept; earlier ones are overwritten.
    m_lastIcon = icon;
    m_shown.append({Kind::System, text, caption});
}

void RecordingPrompter::showNotice(const QString& text, NoticeColour colour, const QString& title)
{
    m_lastNoticeColour = colour;
    m_shown.append({Kind::Notice, text, title});
}

void RecordingPrompter::showProcessing(const QString& text, int percent)
{
    m_processing.append({text, percent});
    // Showing sets the visible flag, and hiding clears it and counts the call.
    m_processingVisible = true;
}

void RecordingPrompter::hideProcessing()
{
    ++m_processingHidden;
    m_processingVisible = false;
}

QString RecordingPrompter::getOpenFileName(const QString&, const QString&, const QString&)
{
    // The open and save dialogs share one queue, so one scripted name serves whichever dialog
    // comes next.
    return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
}

QString RecordingPrompter::getSaveFileName(const QString&, const QString&, const QString&)
{
    return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
}

QStringList RecordingPrompter::texts() const
{
    // Collects the text of every shown box in order, without kind or caption.
    QStringList texts;
    for (const Shown& shown : m_shown) {
        texts.append(shown.text);
    }
    return texts;
}
