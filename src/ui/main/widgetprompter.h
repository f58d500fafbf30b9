#pragma once

#include <memory>

#include "core/prompter.h"

class TSystemController;
class TfrmProcessing;

// The prompter of the running program: the program's own four message boxes,
// the system's message box, file dialogs and the processing notice.
class WidgetPrompter : public Prompter {
public:
    explicit WidgetPrompter(TSystemController& controller);
    ~WidgetPrompter() override;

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
    QString getSaveFileNameAndFilter(const QString& caption, const QString& directory,
                                     const QString& filter, int& chosenFilter) override;

private:
    TSystemController& m_controller;
    // Exists from the first showProcessing to the next hideProcessing.
    std::unique_ptr<TfrmProcessing> m_processing;
};
