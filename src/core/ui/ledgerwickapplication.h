#pragma once

#include <QApplication>

class TSystemController;

// The application object. Its event dispatch is the general error handler: a
// failed statement or another error that no caller caught is shown in the error
// box, and an abandoned command ends quietly, so neither can end the program.
class LedgerwickApplication : public QApplication {
    Q_OBJECT
public:
    LedgerwickApplication(int& argc, char** argv);

    void SetController(TSystemController* controller) { m_controller = controller; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void ShowUncaught(const QString& message);

    TSystemController* m_controller = nullptr;
};
