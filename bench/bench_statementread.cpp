// Times the statement readers on long files: a bank CSV of 100,000 lines (or the
// count given as the first argument; the second sets the number of runs) in UTF-8
// with a decimal point and in GB18030 with semicolons and decimal commas, and a QIF
// file of as many entries. Each figure is the median of the runs and covers what the
// import does before mapping to the books: detecting the encoding and delimiter,
// parsing, guessing the columns and turning every row into a statement line.
#include <QCoreApplication>
#include <QDate>
#include <QStringEncoder>
#include <QTextStream>

#include "bankimport/csvmapping.h"
#include "bankimport/csvtable.h"
#include "bankimport/qifreader.h"
#include "benchsupport.h"

namespace {

const char* const remarks[] = {
    "Supermarket", "Bakery, corner shop", "Salary \"January\"", "超市购物", "Fuel", "Rent"};

QString csvText(int lines, bool european)
{
    QString text = european ? QStringLiteral("Buchungstag;Verwendungszweck;Kategorie;Betrag\n")
                            : QStringLiteral("Date,Description,Category,Amount\n");
    const QDate start(2015, 1, 1);
    for (int i = 0; i < lines; ++i) {
        const QDate day = start.addDays(i / 30);
        const qint64 cents = (i % 7 == 0 ? 1 : -1) * (100 + (qint64(i) * 7919) % 250000);
        const QString amount = QStringLiteral("%1%2.%3")
                                   .arg(cents < 0 ? "-" : "")
                                   .arg(qAbs(cents) / 100)
                                   .arg(qAbs(cents) % 100, 2, 10, QLatin1Char('0'));
        const QString remark = QString::fromUtf8(remarks[i % 6]);
        if (european) {
            text += day.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(';') + remark +
                    QStringLiteral(";Haushalt:Essen;") +
                    QString(amount).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char('\n');
        } else {
            text += day.toString(Qt::ISODate) + QStringLiteral(",\"") +
                    QString(remark).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                    QStringLiteral("\",Food:Groceries,") + amount + QLatin1Char('\n');
        }
    }
    return text;
}

QByteArray qifBytes(int entries)
{
    QByteArray bytes = "!Account\nNEveryday\nTBank\n^\n!Type:Bank\n";
    const QDate start(2015, 1, 1);
    for (int i = 0; i < entries; ++i) {
        const QDate day = start.addDays(i / 30);
        bytes += "D" + day.toString(QStringLiteral("M/d/yyyy")).toLatin1() + "\nT-" +
                 QByteArray::number(1 + i % 900) + ".25\nPShop " + QByteArray::number(i % 50) +
                 "\nLFood:Groceries\n^\n";
    }
    return bytes;
}

int readCsv(const QByteArray& bytes)
{
    const CsvEncoding encoding = CsvReader::DetectEncoding(bytes);
    const CsvTable table =
        CsvReader::Read(bytes, encoding, CsvReader::DetectDelimiter(bytes, encoding));
    const StatementFile file = MapCsv(table, CsvMapping::Guess(table));
    int booked = 0;
    for (const StatementLine& line : file.lines) {
        booked += line.error.isEmpty() ? 1 : 0;
    }
    return booked;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = app.arguments().mid(1);
    const int lines = arguments.value(0, QStringLiteral("100000")).toInt();
    const int runs = arguments.value(1, QStringLiteral("5")).toInt();

    const QByteArray utf8 = csvText(lines, false).toUtf8();
    QStringEncoder gb18030("GB18030");
    const QByteArray chinese = gb18030.encode(csvText(lines, true));
    const QByteArray qif = qifBytes(lines);

    const auto report = [&](const char* name, const QByteArray& bytes, auto read) {
        int booked = 0;
        const double ms = MedianMs(runs, [&] { booked = read(bytes); });
        out << QStringLiteral("%1: %2 entries (%3 MB) read and mapped in %4 ms, %5 bookable\n")
                   .arg(QString::fromLatin1(name))
                   .arg(lines)
                   .arg(double(bytes.size()) / (1024 * 1024), 0, 'f', 1)
                   .arg(ms, 0, 'f', 0)
                   .arg(booked);
        out.flush();
    };
    report("CSV, UTF-8, comma", utf8, readCsv);
    report("CSV, GB18030, semicolon, decimal comma", chinese, readCsv);
    report("QIF", qif, [](const QByteArray& bytes) {
        int booked = 0;
        for (const StatementLine& line : ReadQif(bytes).lines) {
            booked += line.error.isEmpty() ? 1 : 0;
        }
        return booked;
    });
    return 0;
}
