/*
 * Console output for lokra-db. Every line is flushed at once, and the console log decides between
 * stdout and stderr by colour. The upgrade window asks its questions on the terminal.
 * InstallLokraDbConsole hands static objects to the providers of the layers below.
 */
#include "LokraAdmin/Tools/lokra-db/LokraDbConsole.h"

#include "Zel/Core/ZelMessages.h"

#include <QTextStream>

#include <cstdio>
#include <unistd.h>

void PrintLine(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void PrintError(const QString& text) {
    // Flushing stdout first keeps the order of lines when both streams go to the same terminal.
    std::fflush(stdout);
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void TLokraDbConsoleLog::LogText(const QString& infoText, TZelColor colour, bool) {
    if (!mEnabled) return;
    if (colour == clRed)
        PrintError(infoText);
    else
        PrintLine(infoText);
}

bool TLokraDbUpgradeWindow::AskYes(const QString& question) {
    PrintLine(question);
    // Without a terminal on stdin, for example in a pipe or a script, every question is answered
    // no.
    if (!isatty(fileno(stdin))) {
        PrintLine(QStringLiteral("(no terminal to answer on: no)"));
        return false;
    }
    std::fputs("[j/N] ", stdout);
    std::fflush(stdout);
    QTextStream in(stdin);
    // The answer is trimmed and lower-cased, so " JA " counts as yes; an empty line or anything
    // else is no.
    const QString answer = in.readLine().trimmed().toLower();
    return answer == QLatin1String("j") || answer == QLatin1String("ja") || answer == QLatin1String("y") ||
           answer == QLatin1String("yes");
}

void InstallLokraDbConsole() {
    // The objects are static so that the pointers the providers return stay valid for the rest of
    // the process.
    static TLokraDbConsoleLog log;
    static TLokraDbUpgradeWindow window;
    SetMessageHandler([](const QString& text) { PrintError(text); });
    SetLogWindowProvider([](bool) { return &log; });
    SetUpgradeWindowProvider([] { return &window; });
}
