#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/prompter.h"

// Records every box the model shows and answers questions and file dialogs from
// a script. A question without a scripted answer is answered No.
class RecordingPrompter : public Prompter {
public:
    enum class Kind { YesNo, Ok, Warn, Error, System, Notice };
    struct Shown {
        Kind kind;
        QString text;
        QString caption;
    };

    bool showYesNo(const QString& text) override;
    void showOk(const QString& text) override;
    void showOkTitled(const QString& text, const QString& title) override;
    void showWarn(const QString& text) override;
    void showError(const QString& text) override;
    void showSystemMessage(SystemIcon icon, const QString& caption, const QString& text) override;
    void showNotice(const QString& text, NoticeColour colour, const QString& title) override;
    void showProcessing(const QString& text, int percent) override;
    void hideProcessing() override;
    QString getOpenFileName(const QString& caption, const QString& directory,
                            const QString& filter) override;
    QString getSaveFileName(const QString& caption, const QString& directory,
                            const QString& filter) override;

    void answerNext(bool yes) { m_answers.append(yes); }
    void setNextFileName(const QString& name) { m_fileNames.append(name); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }
    SystemIcon lastSystemIcon() const { return m_lastIcon; }
    NoticeColour lastNoticeColour() const { return m_lastNoticeColour; }

    // The processing notice is kept apart from the boxes: it asks nothing and
    // would only crowd the list of shown messages.
    struct Processing {
        QString text;
        int percent;
    };
    const QList<Processing>& processingShown() const { return m_processing; }
    int processingHidden() const { return m_processingHidden; }
    bool processingVisible() const { return m_processingVisible; }

private:
    QList<Shown> m_shown;
    QList<bool> m_answers;
    QStringList m_fileNames;
    SystemIcon m_lastIcon = SystemIcon::Exclamation;
    NoticeColour m_lastNoticeColour = NoticeColour::Black;
    QList<Processing> m_processing;
    int m_processingHidden = 0;
    bool m_processingVisible = false;
};
