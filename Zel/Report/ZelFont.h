#pragma once
// A font as the report elements and renderers describe it: name, size in
// points, colour and style. Indication is printed in italics.
#include <QColor>
#include <QFont>
#include <QString>

struct TZelFont {
    QString Name = QStringLiteral("Times New Roman");
    int Size = 10;
    QColor Color = Qt::black;
    bool Italic = false;
    bool Bold = false;
    bool Indication = false;

    bool operator==(const TZelFont& other) const = default;

    // The platform font: name, size and style (italic also for an indication).
    QFont ToQFont() const;
};
