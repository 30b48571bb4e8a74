/*
 * Reads an .xlsx file back for tests. unzip pipes single parts out of the archive and their XML is
 * walked in two passes: first the shared strings table, then the first worksheet, whose text cells
 * refer into that table by index.
 */
#include "tests/Zel/Report/XlsxSheet.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

QByteArray ReadXlsxPart(const QString& fileName, const QString& part) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), fileName, part});
    // A 30 second timeout, a nonzero exit or a missing part gives empty bytes. The XML readers
    // then see no input, and the sheet map stays empty.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) return {};
    return unzip.readAllStandardOutput();
}

namespace {
// The file format writes control characters as _xHHHH_.
QString unescaped(QString text) {
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-F]{4})_"));
    QRegularExpressionMatch m;
    // Searches again from the start after each replacement, so every escape in the text is
    // replaced; "_x0041_" becomes "A".
    while ((m = escape.match(text)).hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toUShort(nullptr, 16)));
    return text;
}
}  // namespace

QMap<QString, TXlsxCell> ReadXlsxSheet(const QString& fileName) {
    QStringList strings;
    QXmlStreamReader shared(ReadXlsxPart(fileName, QStringLiteral("xl/sharedStrings.xml")));
    while (shared.readNextStartElement() || !shared.atEnd()) {
        // Each <t> text is appended in document order, so the number in a cell's <v> is an index
        // into this list.
        if (shared.isStartElement() && shared.name() == QLatin1String("t")) strings << unescaped(shared.readElementText());
        else shared.readNext();
    }
    QMap<QString, TXlsxCell> cells;
    QXmlStreamReader sheet(ReadXlsxPart(fileName, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString reference, type;
    TXlsxCell cell;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement()) continue;
        if (sheet.name() == QLatin1String("c")) {
            reference = sheet.attributes().value(QLatin1String("r")).toString();
            type = sheet.attributes().value(QLatin1String("t")).toString();
            // The cell is stored at once with its style, so a blank cell with no <v> is still
            // present; a later <v> overwrites the entry and keeps the style.
            cell = {QString(), sheet.attributes().value(QLatin1String("s")).toInt()};
            cells.insert(reference, cell);  // a blank cell has no value
        } else if (sheet.name() == QLatin1String("v")) {
            const QString v = sheet.readElementText();
            // Type "s" looks the index up in the shared strings, and an index out of range gives
            // empty text. Any other type keeps the raw value behind "n:".
            cell.Value = type == QLatin1String("s") ? QStringLiteral("s:") + strings.value(v.toInt())
                                                     : QStringLiteral("n:") + v;
            cells.insert(reference, cell);
        }
    }
    return cells;
}
