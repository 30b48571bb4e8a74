/*
 * Starts the Qt application and records its arguments, minus the program name, as the command
 * line.
 */
#include "Zel/ZelCommandLine.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InitCommandLine(app.arguments().mid(1));
    return 0;
}
