#include "Zel/Database/DatabaseFormatSettings.h"

#include "Zel/Database/ZelDatabaseTypes.h"

int DatabaseStrToInt(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) throw EZelConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

double DatabaseStrToFloat(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);  // QString::toDouble is locale-independent
    if (!ok) throw EZelConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

QDateTime DatabaseStrToDateTime(const QString& text) {
    const QString t = text.trimmed();
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QString p = QLatin1String(pattern);
        // The server may send fewer than three fraction digits.
        QString candidate = t;
        if (p.endsWith(QLatin1String(".zzz"))) {
            const qsizetype dot = candidate.indexOf(u'.');
            if (dot < 0) continue;
            candidate = candidate.left(dot + 4).leftJustified(dot + 4, u'0');
        }
        QDateTime value = QDateTime::fromString(candidate, p);
        if (value.isValid()) return ZelDateTime(value.date(), value.time());
    }
    return QDateTime();
}

QString DatabaseIntToStr(long long value) { return QString::number(value); }

QString DatabaseFloatToStr(double value) { return QString::number(value, 'g', 17); }

QString DatabaseDateTimeToStr(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}
