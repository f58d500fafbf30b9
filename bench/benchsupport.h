#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "core/frmdm.h"
#include "core/languagefile.h"
#include "core/prompter.h"
#include "core/systemcontroller.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

// Answers every question with yes and shows nothing; errors and warnings go to
// stderr so that a failing statement does not pass for a fast one.
class BenchPrompter : public Prompter {
public:
    bool showYesNo(const QString&) override { return true; }
    void showOk(const QString&) override {}
    void showOkTitled(const QString&, const QString&) override {}
    void showWarn(const QString& text) override { report("warning", text); }
    void showError(const QString& text) override { report("error", text); }
    void showSystemMessage(SystemIcon, const QString&, const QString&) override {}
    void showNotice(const QString&, NoticeColour, const QString&) override {}
    void showProcessing(const QString&, int) override {}
    void hideProcessing() override {}
    QString getOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString getSaveFileName(const QString&, const QString&, const QString&) override { return {}; }

private:
    static void report(const char* kind, const QString& text)
    {
        std::fprintf(stderr, "%s: %s\n", kind, qPrintable(text));
    }
};

inline double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0.0 : samples[samples.size() / 2];
}

// The median time of `runs` runs of `step`, in milliseconds.
inline double MedianMs(int runs, const std::function<void()>& step)
{
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        samples.push_back(timer.nsecsElapsed() / 1.0e6);
    }
    return Median(samples);
}

// A fresh copy of the installation's ledger in a temporary folder, opened on the
// shared connection with the English texts: where every benchmark starts.
class BenchLedger {
public:
    BenchPrompter prompter;
    TSystemController controller;

    bool Open()
    {
        const QString path = Path();
        QFile::copy(QStringLiteral(LEDGERWICK_SHARE_DIR "/data.dat"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        controller.SetPrompter(&prompter);
        m_dataModule = std::make_unique<TfrmDM>(controller, prompter);
        if (!m_dataModule->Open(path)) {
            return false;
        }
        controller.SetLanguageRoot(
            LanguageFile::load(QStringLiteral(LEDGERWICK_SHARE_DIR "/Language/English.lan")));
        return true;
    }

    // Opens the file anew, as the program finds a ledger at start: the memory and
    // page cache that filling it left behind are gone.
    bool Reopen() { return m_dataModule->Open(Path()); }

    QString Path() const { return QDir(m_dir.path()).filePath(QStringLiteral("data.dat")); }

    void LogIn(const QString& userName)
    {
        controller.CurrentUser = std::make_unique<TUser>(controller, userName);
        controller.CurrentUser->Load();
        controller.UserOption = std::make_unique<TUserOption>(controller, userName);
    }

    ~BenchLedger() { m_dataModule.reset(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmDM> m_dataModule;
};
