// review-delivery-helper PRODUCT-DSN KVARN-DSN SERVICE-HOST CODE...
// Loads the readings, prints "ready", waits for a line on its input, sends
// them to Kvarn and prints how many it delivered. Two of these at once show
// that concurrent senders deliver each reading once.
#include "LokraAdmin/Review/ReadingDelivery.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Records/CurrentUserID.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "tests/support/ProductTestDatabases.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: review-delivery-helper PRODUCT-DSN KVARN-DSN SERVICE-HOST CODE...\n");
        return 2;
    }
    if (!TProductTestDatabases::ConnectHelper(arguments.mid(0, 2))) {
        std::fprintf(stderr, "cannot connect\n");
        return 1;
    }
    // The same administrator at two workstations: the lock lets both through, the status does not.
    SetCurrentUserID(1);
    auto settings = std::make_shared<TZelMemorySettings>();
    settings->WriteSetting(QStringLiteral("LokraWebServiceHostName"), arguments[2]);
    const TZelSettingsAccessOverride useSettings(settings);

    QList<int> codes;
    for (const QString& code : arguments.mid(3)) codes << code.toInt();
    const auto infos = TReadingInfoLoader::Load(codes);
    std::vector<TReadingInfo*> readings;
    for (const auto& info : infos) readings.push_back(info.get());

    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);

    const TDeliveryReport report = SendReadingsToKvarn(readings);
    std::printf("%d\n", report.Count(TDeliveryOutcome::Delivered));
    std::fprintf(stderr, "%s\n", qPrintable(report.Message()));
    DropLokraWebService();
    CloseAlternateDatabaseConnection();
    CloseDatabaseConnection();
    FreeZelDatabase();
    return 0;
}
