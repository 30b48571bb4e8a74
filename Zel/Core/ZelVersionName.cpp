#include "Zel/Core/ZelVersionName.h"

#include <QStringList>

#include <algorithm>

namespace {
// Two runs of digits as numbers of any length: without leading zeros the
// longer is the larger, and of equal length the text decides.
int compareNumbers(QStringView a, QStringView b) {
    const auto significant = [](QStringView digits) {
        qsizetype first = 0;
        while (first + 1 < digits.size() && digits[first] == u'0') ++first;
        return digits.mid(first);
    };
    const QStringView x = significant(a), y = significant(b);
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}
}  // namespace

bool IsNumericVersionName(const QString& text) {
    if (text.isEmpty()) return false;
    bool digitSeen = false;
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            digitSeen = true;
        } else if (c == u'.' && digitSeen) {
            digitSeen = false;  // every part needs a digit
        } else {
            return false;
        }
    }
    return digitSeen;
}

int CompareVersionNames(const QString& a, const QString& b) {
    if (!IsNumericVersionName(a) || !IsNumericVersionName(b)) {
        const int c = QString::compare(a, b, Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const QStringList x = a.split(u'.'), y = b.split(u'.');
    const qsizetype parts = std::max(x.size(), y.size());
    static const QString zero = QStringLiteral("0");
    for (qsizetype i = 0; i < parts; ++i) {
        const int c = compareNumbers(i < x.size() ? x[i] : zero, i < y.size() ? y[i] : zero);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}
