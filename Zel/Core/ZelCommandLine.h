#pragma once
// The program's own parameter list. At start it holds the process arguments
// (without the program itself); the program appends parameters of its own, so
// every reader of a switch goes through these functions.
#include <QString>
#include <QStringList>

void InitCommandLine(const QStringList& arguments);  // arguments 1..n
const QStringList& CommandLineParameters();

// True when a parameter equals "/" + name or "-" + name, ignoring case.
bool HasCommandLineSwitch(const QString& name);
// The parameter after the switch; empty when there is none or it begins with
// "/" or "-"; defaultValue when the switch is absent.
QString GetCommandLineValue(const QString& name, const QString& defaultValue = QString());
// Splits text at blanks and appends each non-empty word.
void AddCommandLineParameters(const QString& text);

// The same lookups in a given parameter list, for code that is handed the
// list rather than reading the program's own.
bool HasSwitch(const QStringList& parameters, const QString& name);
QString SwitchValue(const QStringList& parameters, const QString& name, const QString& defaultValue = QString());
