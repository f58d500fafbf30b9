#pragma once

#include <QString>
#include <functional>

// What a merge reports while it runs, so that a window can show the table being
// merged and the rows done, and stay responsive. Empty functions are not called.
struct MergeProgress {
    std::function<void(int tableIndex, int tableCount, const QString& table, int rowCount)>
        tableStarted;
    std::function<void(int rowsDone)>
        rowDone;  // called after every row; the window processes events here
};
