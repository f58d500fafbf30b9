#pragma once

#include <QString>

#include "core/ui/tfrmbaseform.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The program's information: a picture, a line about the program, where to read
// more, and the installed version (SYSOPTION's cCurrentVersion).
class TfrmAbout : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmAbout(TSystemController& controller, QWidget* parent = nullptr);

    static void ShowAbout(TSystemController& controller, QWidget* parent);

protected:
    void DoLoadLanguage() override;

private:
    void BuildControls();
    QString InstalledVersion();

    QGroupBox* gbInfo = nullptr;
    QLabel* picture = nullptr;
    QPlainTextEdit* mmInfo = nullptr;
    QLabel* lbHomePage = nullptr;
    QLabel* lbBBS = nullptr;
    QLabel* lbVersion = nullptr;
    QPushButton* btnClose = nullptr;
};
