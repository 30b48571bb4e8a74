// route-move-helper PRODUCT-DSN KVARN-DSN SOURCE TARGET
// Moves the source route's points to the target one at a time, each in its
// own transaction, as fast as it can: two of these at once contend for the
// target's next sequence number.
#include "LokraAdmin/Routes/ZelRouteMove.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelQuery.h"
#include "tests/support/ProductTestDatabases.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: route-move-helper PRODUCT-DSN KVARN-DSN SOURCE TARGET\n");
        return 2;
    }
    if (!TProductTestDatabases::ConnectHelper(arguments.mid(0, 2))) {
        std::fprintf(stderr, "cannot connect\n");
        return 1;
    }
    const int source = arguments[2].toInt(), target = arguments[3].toInt();
    QList<int> points;
    for (auto query = OpenQueryFormat(QStringLiteral("select RouteItemCode from ZelRouteItem where ZelRouteCode=%d "
                                                     "order by SequenceNumber"),
                                      source);
         query && !query->EoF(); query->Next())
        points << query->DatabaseField(1)->AsInteger();
    try {
        for (int point : points)
            MoveZelRouteItems(source, {point}, target);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    CloseAlternateDatabaseConnection();
    CloseDatabaseConnection();
    return 0;
}
