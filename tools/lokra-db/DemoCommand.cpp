// Stands in for the demo-data generator until it is built.
#include "tools/lokra-db/DemoCommand.h"

#include "tools/lokra-db/LokraDbConsole.h"

int RunDemoCommand(const QStringList&) {
    PrintError(QStringLiteral("lokra-db demo: not built yet"));
    return 2;
}
