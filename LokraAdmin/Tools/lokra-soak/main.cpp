// lokra-soak: N simulated administrators work on the demo data for a given
// time while the database and the mobile web service fail under them; the
// checks at the end say whether anything was lost or delivered twice.
//
//   lokra-soak [--administrators N] [--minutes M | --seconds S] [--scale N]
//
// Needs lokra-db and lokra-mobile-sim beside it and the PostgreSQL server
// programs (LOKRA_PGBIN, else /usr/lib/postgresql/15/bin); it makes its own
// cluster and removes it at the end. Exit status 0 only when the checks pass.
#include "LokraAdmin/Tools/lokra-soak/SoakController.h"
#include "LokraAdmin/Tools/lokra-soak/SoakWorker.h"

#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Administratörer i arbete medan databasen och webbtjänsten fallerar"));
    parser.addHelpOption();
    const QCommandLineOption administrators(QStringLiteral("administrators"),
                                            QStringLiteral("Antal administratörer (4)."), QStringLiteral("N"),
                                            QStringLiteral("4"));
    const QCommandLineOption minutes(QStringLiteral("minutes"), QStringLiteral("Minuter (10)."), QStringLiteral("M"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Sekunder i stället för minuter."),
                                     QStringLiteral("S"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("Demodatats skala (1)."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    // The workers' own options, set by the controller.
    const QCommandLineOption worker(QStringLiteral("worker"), QStringLiteral("(intern) administratör nummer N."),
                                    QStringLiteral("N"));
    const QCommandLineOption journal(QStringLiteral("journal"), QStringLiteral("(intern)"), QStringLiteral("FILE"));
    const QCommandLineOption service(QStringLiteral("service"), QStringLiteral("(intern)"), QStringLiteral("URL"));
    parser.addOptions({administrators, minutes, seconds, scale, worker, journal, service});
    parser.process(app);

    const int duration = parser.isSet(seconds)   ? parser.value(seconds).toInt()
                         : parser.isSet(minutes) ? parser.value(minutes).toInt() * 60
                                                 : 600;
    if (parser.isSet(worker)) {
        TSoakWorkerOptions options;
        options.Number = parser.value(worker).toInt();
        options.Seconds = duration;
        options.Journal = parser.value(journal);
        options.ProductDSN = QStringLiteral("Lokra");
        options.KvarnDSN = QStringLiteral("Kvarn");
        options.ServiceHost = parser.value(service);
        return RunSoakWorker(options);
    }
    TSoakOptions options;
    options.Administrators = std::max(1, parser.value(administrators).toInt());
    options.Seconds = std::max(10, duration);
    options.Scale = std::max(1, parser.value(scale).toInt());
    return RunSoak(options);
}
