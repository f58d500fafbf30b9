#pragma once

#include <QLocale>
#include <QString>
#include <memory>

class Prompter;
class TSystemController;
class TfrmDM;

// The start of the program up to the login: the data folder, the store and the
// language file. Each failure has shown its message when run() returns false, and
// nothing in the data folder was changed by it.
class Startup {
public:
    Startup(TSystemController& controller, Prompter& prompter);
    ~Startup();

    bool run(const QString& dataDir, const QString& shareDir, const QLocale& locale);
    TfrmDM* dataModule() const { return m_dataModule.get(); }

private:
    TSystemController& m_controller;
    Prompter& m_prompter;
    std::unique_ptr<TfrmDM> m_dataModule;
};
