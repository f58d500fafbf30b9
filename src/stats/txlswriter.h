#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QtGlobal>

// Writes a worksheet in the old BIFF2 cell-record format, one record at a time,
// straight to the file: no workbook is built in memory. It knows only cells; the
// export decides which cells there are.
//
// The file is written under a temporary name in the target folder and takes the
// chosen name only when Commit() succeeds, so a failure (a missing or read-only
// folder, a full disk) never leaves a truncated file under that name, and an
// existing file of that name is replaced whole. A writer destroyed without
// Commit() leaves nothing behind.
//
// Texts go out as GBK bytes (code page 936), which a CODEPAGE record announces so
// that spreadsheet programs show Chinese labels wherever they run.
class TXLSWriter {
public:
    static constexpr quint16 DefaultColumnLimit = 100;
    static constexpr quint16 RowLimit = 65535;
    static constexpr int MostLabelBytes = 255;

    // Opens the temporary file; throws ExportError when it cannot be created.
    explicit TXLSWriter(const QString& fileName);
    ~TXLSWriter();
    TXLSWriter(const TXLSWriter&) = delete;
    TXLSWriter& operator=(const TXLSWriter&) = delete;

    quint16 ColumnLimit() const { return m_columnLimit; }
    void SetColumnLimit(quint16 limit) { m_columnLimit = limit; }

    void WriteBOF();
    void WriteCodePage();
    void WriteDimensions();
    void WriteText(quint16 row, quint16 column, const QString& text);
    void WriteInteger(quint16 row, quint16 column, quint16 value);
    void WriteNumber(quint16 row, quint16 column, double value);
    void WriteEOF();
    // Puts the file in place under its name; throws ExportError when the data did
    // not all reach the disk.
    void Commit();

    // A label's bytes: GBK, cut to at most 255 bytes, never inside a two-byte
    // character.
    static QByteArray LabelBytes(const QString& text);

private:
    void BeginRecord(quint16 type, quint16 length);
    void BeginCell(quint16 type, quint16 length, quint16 row, quint16 column);
    void PutWord(quint16 value);
    void FlushIfFull();
    void Flush();
    [[noreturn]] void Fail();

    QSaveFile m_file;
    QByteArray m_buffer;
    quint16 m_columnLimit = DefaultColumnLimit;
};
