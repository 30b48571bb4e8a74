/*
 * Holds the program's parameter list in a function-local static and answers switch lookups on it
 * or on any given list. A switch matches "/name" or "-name", ignoring case. Its value is the
 * following parameter unless that parameter is itself a switch.
 */
#include "Zel/Core/ZelCommandLine.h"

namespace {
QStringList& parameters() {
    static QStringList list;
    return list;
}

// Index of the switch; the "/" form is searched first, the first match wins.
qsizetype switchIndex(const QStringList& list, const QString& name) {
    // The "/" pass covers the whole list before the "-" pass starts, so a later "/x" wins over an
    // earlier "-x".
    for (const QString& prefix : {QStringLiteral("/"), QStringLiteral("-")}) {
        const QString wanted = prefix + name;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].compare(wanted, Qt::CaseInsensitive) == 0) return i;
        }
    }
    return -1;
}

bool isSwitch(const QString& parameter) {
    return parameter.startsWith(u'/') || parameter.startsWith(u'-');
}
}  // namespace

// Replaces any parameters that were added before.
void InitCommandLine(const QStringList& arguments) { parameters() = arguments; }

const QStringList& CommandLineParameters() { return parameters(); }

bool HasCommandLineSwitch(const QString& name) { return HasSwitch(parameters(), name); }

QString GetCommandLineValue(const QString& name, const QString& defaultValue) {
    return SwitchValue(parameters(), name, defaultValue);
}

bool HasSwitch(const QStringList& list, const QString& name) { return switchIndex(list, name) >= 0; }

QString SwitchValue(const QStringList& list, const QString& name, const QString& defaultValue) {
    const qsizetype index = switchIndex(list, name);
    if (index < 0) return defaultValue;
    // e.g. "-db" "main" gives "main", while "-db" followed by "-debug", or "-db" at the end, gives
    // empty text rather than the default.
    if (index + 1 >= list.size() || isSwitch(list[index + 1])) return QString();
    return list[index + 1];
}

void AddCommandLineParameters(const QString& text) {
    // Quotes do not group words: a quoted phrase that contains a blank is split at that blank like
    // any other text.
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    parameters().append(words);
}
