#pragma once
// The first sheet of an .xlsx file read back (unzip and the sheet's XML):
// each cell by its reference ("B3") as "s:<text>" for a text cell or
// "n:<value>" for a number, and its style number.
#include <QMap>
#include <QString>

struct TXlsxCell {
    QString Value;
    int Style = 0;
};

// Empty when the file cannot be read.
QMap<QString, TXlsxCell> ReadXlsxSheet(const QString& fileName);
// A part of the file ("xl/styles.xml"), empty when missing.
QByteArray ReadXlsxPart(const QString& fileName, const QString& part);
