// Reads every table of a Jet database with libmdb and writes it to standard output
// in the stream of mdbdump.h. It runs in a process of its own: a damaged or hostile
// file may bring this helper down, never the program that asked for it.
// mdbtools.h includes glib inside its extern "C" block; glib's C++ parts must come first.
#include <glib.h>
#include <iconv.h>
#include <mdbtools.h>

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QVariantList>
#include <cstdio>
#include <memory>
#include <vector>

#include "backup/mdbdump.h"

namespace {

constexpr size_t bindSize = 65536;

// Binary and object columns carry nothing the import reads; they are not bound.
bool isReadable(int type)
{
    return type != MDB_BINARY && type != MDB_OLE && type != MDB_REPID && type != MDB_COMPLEX;
}

bool dumpTable(MdbCatalogEntry* entry, QDataStream& out)
{
    MdbTableDef* table = mdb_read_table(entry);
    if (!table) {
        return false;
    }
    mdb_read_columns(table);
    mdb_rewind_table(table);
    const unsigned count = table->num_cols;
    QStringList names;
    std::vector<std::unique_ptr<char[]>> buffers(count);
    std::vector<int> lengths(count, 0);
    for (unsigned i = 0; i < count; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        names << QString::fromUtf8(column->name);
        if (isReadable(column->col_type)) {
            buffers[i] = std::make_unique<char[]>(bindSize);
            mdb_bind_column(table, int(i) + 1, buffers[i].get(), &lengths[i]);
        }
    }
    out << quint8(1) << QString::fromUtf8(entry->object_name) << names;
    QVariantList values;
    while (mdb_fetch_row(table)) {
        values.clear();
        for (unsigned i = 0; i < count; ++i) {
            if (!buffers[i] || lengths[i] <= 0) {
                values << QVariant();
            } else {
                const int size = qMin(lengths[i], int(bindSize) - 1);
                values << QString::fromUtf8(buffers[i].get(), size);
            }
        }
        out << quint8(1) << values;
    }
    out << quint8(0);
    mdb_free_tabledef(table);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: ledgerwick-mdbread FILE\n", stderr);
        return 2;
    }
    MdbHandle* mdb = mdb_open(argv[1], MDB_NOFLAGS);
    if (!mdb) {
        std::fputs("not a Jet database\n", stderr);
        return 3;
    }
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_bind_size(mdb, bindSize);
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        mdb_close(mdb);
        std::fputs("the table list cannot be read\n", stderr);
        return 4;
    }
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly)) {
        mdb_close(mdb);
        return 5;
    }
    QDataStream out(&output);
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(MdbDump::Magic().constData(), int(MdbDump::Magic().size()));
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) {
            continue;
        }
        if (!dumpTable(entry, out)) {
            mdb_close(mdb);
            std::fprintf(stderr, "the table %s cannot be read\n", entry->object_name);
            return 6;
        }
    }
    out << quint8(0);
    output.flush();
    mdb_close(mdb);
    return out.status() == QDataStream::Ok ? 0 : 7;
}
