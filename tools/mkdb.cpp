// Builds a fresh SQLite database from SQL script files, run in order.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: ledgerwick-mkdb TARGET.db SCRIPT.sql...\n");
        return 2;
    }
    // Deletes any old target first, so the scripts run against an empty database. A failed remove
    // because no file exists is ignored.
    std::remove(argv[1]);
    sqlite3* db = nullptr;
    if (sqlite3_open(argv[1], &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    int status = 0;
    // Stops at the first script that fails; later scripts are not run.
    for (int i = 2; i < argc && status == 0; ++i) {
        std::ifstream in(argv[i]);
        std::stringstream script;
        script << in.rdbuf();
        char* message = nullptr;
        // A file that cannot be opened leaves the stream failed and is reported as "cannot read".
        // Otherwise SQLite's error message is printed and then freed.
        if (!in || sqlite3_exec(db, script.str().c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", argv[i], message ? message : "cannot read");
            sqlite3_free(message);
            status = 1;
        }
    }
    sqlite3_close(db);
    // A failed build deletes the partly written database.
    if (status != 0) {
        std::remove(argv[1]);
    }
    return status;
}
