// lokra-db demo ...: the demo command as a program of its own.
#include "tools/lokra-db/DemoCommand.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return RunDemoCommand(QCoreApplication::arguments().mid(1));
}
