#pragma once

#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/prompter.h"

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
