// lokra-report: writes the reading list, a route's report or a pen's forms to a PDF,
// spreadsheet (.xlsx) or CSV file without a window, with the same report
// kinds and executor as LokraAdmin's print dialog. For administrators'
// scheduled exports (cron, systemd timers).
#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Reports/ZelReportKindPenForm.h"
#include "LokraAdmin/Reports/ZelReportKindReadingInfo.h"
#include "LokraAdmin/Reports/ZelReportKindRoute.h"
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Database/ZelDatabaseSelection.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Records/DatabaseZelRoute.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"
#include "Zel/Report/ZelReportExecutor.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>

#include <cstdio>

namespace {
// Written to stdout for help. usage writes it to stderr after naming what is wrong.
const char* const kHelp =
    R"help(usage: lokra-report reading-list [--statuses LIST] [--flagged] --output FILE [--format FORMAT] [OPTIONS]
       lokra-report route CODE --output FILE [--format FORMAT] [OPTIONS]
       lokra-report pen-form PEN --output FILE [--format FORMAT] [OPTIONS]
       lokra-report counter-change-form PEN --output FILE [--format FORMAT] [OPTIONS]
       lokra-report --help | --version

Writes a report of LokraAdmin to a file, as the program's print dialog would
print it, without a window.

Reports:
  reading-list   The readings whose status is in LIST, as the welcome
                 dashboard lists them (report "Avläsningar"): those that
                 fail a check ("Kontroller") first.
  route CODE     The consumption points of the route with that code, in
                 walking order (report "Rutt").
  pen-form PEN   The report form of the pen (its user id or login name):
                 every consumption point of its counter reader's routes in
                 walking order with the last reading, and boxes for the
                 date and the reading, for the period from the first day of
                 next month (report "Rapportblankett").
  counter-change-form PEN
                 The counter-change form of the pen for the same points
                 (report "Mätarbytesblankett").

Options:
  --statuses LIST       status codes separated by commas (default 2,4,6,7)
  --flagged             only the readings that fail a check (reading-list)
  --output FILE         the file to write; written whole or not at all
  --format FORMAT       pdf, xlsx or csv (default: from the file's suffix)
  --dsn NAME            the product database's ODBC data source (default "Lokra")
  --alternatedsn NAME   the back-office database's data source (default "Kvarn")
  --odbc                the streaming ODBC back end instead of the prefetch one

Logins and passwords come from the installation parameters, as for LokraAdmin
(/etc/xdg/Zel/LokraAdmin-installation.ini, ~/.config/Zel/LokraAdmin-installation.ini
or the file LOKRA_INSTALLATION_INI names). The customer name in the page
header is the installation's CustomerName.

Exit status: 0 written; 1 failed (nothing written); 2 wrong command line.
)help";

// These values are the exit statuses the help text promises.
constexpr int kExitOK = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Flushes stdout first, so lines already printed there come before the error when both streams
// share one terminal or file.
void printError(const QString& text) {
    std::fflush(stdout);
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

int usage(const QString& problem) {
    printError(QStringLiteral("lokra-report: ") + problem);
    printError(QString::fromUtf8(kHelp));
    return kExitUsage;
}

// Filled by readOptions. RouteCode stays -1 and Pen stays empty unless their report is chosen.
// Format stays empty until the output's suffix fills it in.
struct TOptions {
    QString Report;
    int RouteCode = -1;
    QString Pen;  // a pen's user id or login name
    QList<int> Statuses = DefaultDashboardStatuses();
    bool OnlyFlagged = false;
    QString Output;
    QString Format;
    // Single-dash switches, in the form InitCommandLine and DatabaseSelectionFromParameters read,
    // for example "-dsn", "Test" or "-odbc".
    QStringList ProgramParameters;  // the back end and data-source switches, as "-name value"
};

// Replaces the default list instead of adding to it. Each comma-separated part is trimmed and must
// be a known status, so " 2, 4" gives {2,4}. An empty text splits into one empty part, fails toInt
// and returns false. Duplicates are kept.
bool readStatuses(const QString& text, QList<int>& statuses) {
    statuses.clear();
    for (const QString& part : text.split(u',')) {
        bool ok = false;
        const int code = part.trimmed().toInt(&ok);
        const bool known = (code >= rsSaved && code <= rsPenFormCounterChange) || code == rsDeliveryUnconfirmed;
        if (!ok || !known) return false;
        statuses << code;
    }
    return true;
}

// An empty text when the command line is right, otherwise what is wrong.
QString readOptions(QStringList words, TOptions& options) {
    // The first word always names the report. Everything after it is report arguments or options.
    if (words.isEmpty()) return QStringLiteral("no report named");
    options.Report = words.takeFirst();
    const bool penForm =
        options.Report == QLatin1String("pen-form") || options.Report == QLatin1String("counter-change-form");
    if (options.Report == QLatin1String("route")) {
        bool ok = false;
        // When no word is left, ok stays false, so the check below rejects it. "route --output x"
        // consumes "--output", fails toInt and is rejected.
        options.RouteCode = words.isEmpty() ? -1 : words.takeFirst().toInt(&ok);
        if (!ok || options.RouteCode < 0) return QStringLiteral("route needs the route's code");
    } else if (penForm) {
        // The pen is the next word unless it starts with "--", so "pen-form --output x" reports
        // the missing pen rather than taking "--output" as a name.
        options.Pen = words.isEmpty() || words.front().startsWith(QLatin1String("--")) ? QString() : words.takeFirst();
        if (options.Pen.isEmpty())
            return QStringLiteral("%1 needs the pen's user id or login name").arg(options.Report);
    } else if (options.Report != QLatin1String("reading-list")) {
        return QStringLiteral("unknown report \"%1\"").arg(options.Report);
    }
    // The value tells whether the option takes a following value. Names are matched
    // case-sensitively and only after a "--" prefix.
    static const QMap<QString, bool> known = {{"statuses", true}, {"output", true},       {"format", true},
                                              {"dsn", true},      {"alternatedsn", true}, {"odbc", false},
                                              {"flagged", false}};
    while (!words.isEmpty()) {
        const QString word = words.takeFirst();
        // A word without "--" (a single-dash switch or a stray value) gives an empty name, which
        // is never in the map and is reported as unknown.
        const QString name = word.startsWith(QLatin1String("--")) ? word.mid(2) : QString();
        if (!known.contains(name)) return QStringLiteral("unknown option \"%1\"").arg(word);
        if (name == QLatin1String("flagged")) {
            if (options.Report != QLatin1String("reading-list")) return QStringLiteral("--flagged is for reading-list");
            options.OnlyFlagged = true;
            continue;
        }
        // --odbc is passed on as "-odbc" without a value.
        if (!known.value(name)) {
            options.ProgramParameters << u'-' + name;
            continue;
        }
        // The following word is taken as the value as it stands, even when it starts with "--".
        if (words.isEmpty()) return QStringLiteral("%1 needs a value").arg(word);
        const QString value = words.takeFirst();
        if (name == QLatin1String("statuses")) {
            // --statuses is refused for every report except reading-list, as --flagged is above.
            if (options.Report != QLatin1String("reading-list") || !readStatuses(value, options.Statuses))
                return QStringLiteral("--statuses needs status codes of the reading list, such as 2,4,6,7");
        } else if (name == QLatin1String("output")) {
            options.Output = value;
        } else if (name == QLatin1String("format")) {
            options.Format = value.toLower();
        } else {
            // --dsn and --alternatedsn go on to the program's parameters with their values.
            options.ProgramParameters << u'-' + name << value;
        }
    }
    if (options.Output.isEmpty()) return QStringLiteral("--output FILE is missing");
    // An explicit --format wins. Otherwise "out.PDF" gives "pdf", and a name with no suffix gives
    // an empty format, which the check below refuses.
    if (options.Format.isEmpty()) options.Format = QFileInfo(options.Output).suffix().toLower();
    if (options.Format != QLatin1String("pdf") && options.Format != QLatin1String("xlsx") &&
        options.Format != QLatin1String("csv"))
        return QStringLiteral("the format is pdf, xlsx or csv");
    return QString();
}

// This thread's back end with both connections and the consumption-point
// type lists, as the program has them after its start; closed at the end.
class TReportConnection {
public:
    // Connects the product database first, then the back office, and loads the consumption lists
    // only when both succeed. If CreateZelDatabase fails, both flags stay false and this class
    // prints no message.
    TReportConnection() {
        if (!CreateZelDatabase(GetDatabaseConnectionType())) return;
        const TInstallationParameters& p = InstallationParameters();
        const QString dsn = GetDSN(QStringLiteral("Lokra"));
        const QString kvarn = GetAlternateDSN(QStringLiteral("Kvarn"));
        // The connection calls' results are stored as bools, which become the two flags Connected
        // and the destructor read.
        if (!(mProduct = MakeDatabaseConnection(dsn, p.DatabaseLogin, p.DatabasePassword)))
            printError(QStringLiteral("lokra-report: cannot connect to the data source \"%1\"").arg(dsn));
        else if (!(mKvarn = MakeAlternateDatabaseConnection(kvarn, p.KvarnLogin, p.KvarnPassword)))
            printError(QStringLiteral("lokra-report: cannot connect to the data source \"%1\"").arg(kvarn));
        else LoadConsumptionLists();
    }
    // Undoes only what the constructor did: lists and the alternate connection when mKvarn is set
    // (the lists are loaded only then), the product connection when mProduct is set.
    // FreeZelDatabase is called in every case.
    ~TReportConnection() {
        if (mKvarn) {
            FreeConsumptionLists();
            CloseAlternateDatabaseConnection();
        }
        if (mProduct) CloseDatabaseConnection();
        FreeZelDatabase();
    }
    // Copying is deleted, so the connections are closed by exactly one destructor.
    TReportConnection(const TReportConnection&) = delete;
    TReportConnection& operator=(const TReportConnection&) = delete;

    bool Connected() const { return mProduct && mKvarn; }

private:
    bool mProduct = false;
    bool mKvarn = false;
};

// Any format that is neither pdf nor xlsx is written as CSV. readOptions lets only pdf, xlsx or
// csv through.
bool write(TZelReportKind& kind, const TOptions& options) {
    TZelReportExecutor executor(kind);
    if (options.Format == QLatin1String("pdf")) return executor.SavePDF(options.Output);
    if (options.Format == QLatin1String("xlsx")) return executor.SaveSpreadsheet(options.Output);
    return executor.SaveCSV(options.Output);
}

// The pen named by its user id or its login name; false when there is none.
bool findPen(const QString& pen, TZelUser& user) {
    bool number = false;
    const int id = pen.toInt(&number);
    user.ZelUserID = GetSQLIntegerFormat(
        QStringLiteral("select ZelUserID from ZelUser where (ZelUserID=%d or lower(LoginName)=lower(%s)) and "
                       "OrganizationCode is not null and coalesce(Administrator,0)=0 order by ZelUserID limit 1"),
        number ? id : -1, QuotedSQLText(pen));
    // noValue means the select found no row. Otherwise Fetch loads the rest of the user record
    // from its id.
    if (user.ZelUserID == noValue) return false;
    user.Fetch();
    return true;
}

// The report is chosen in this order: a pen given means a pen form, then route, then the reading
// list. The connection object lives until the function returns or throws, and closes on the way
// out.
int run(const TOptions& options) {
    const TReportConnection connection;
    if (!connection.Connected()) return kExitFailed;
    if (!options.Pen.isEmpty()) {
        TZelUser pen;
        if (!findPen(options.Pen, pen)) {
            printError(QStringLiteral("lokra-report: there is no pen \"%1\"").arg(options.Pen));
            return kExitFailed;
        }
        // counter-change-form is the only other report that sets Pen, so it uses the new-counter
        // form class.
        const auto kind = options.Report == QLatin1String("pen-form")
                              ? TZelReportKindPenForm::Class().Create()
                              : TZelReportKindPenFormNewCounter::Class().Create();
        // The subject is the record, an empty selection and a subtitle made from the pen's display
        // name.
        kind->SetSubject({&pen, {}, ZelReportSubtitle({pen.GetDisplayName()})});
        return write(*kind, options) ? kExitOK : kExitFailed;
    }
    if (options.Report == QLatin1String("route")) {
        TZelRoute route;
        route.ZelRouteCode = options.RouteCode;
        if (!route.Exists()) {
            printError(QStringLiteral("lokra-report: there is no route with the code %1").arg(options.RouteCode));
            return kExitFailed;
        }
        route.Fetch();
        // The subtitle the tree gives a route: its counter reader's name, then its own.
        QString counterReader;
        {
            // The braces limit the TZelAlternateConnection to the Organization lookup. It ends
            // before the report is created and written.
            const TZelAlternateConnection backOffice;
            counterReader = GetSQLTextFormat(QStringLiteral("select Name from Organization where OrganizationCode=%d"),
                                             route.OrganizationCode);
        }
        const auto kind = TZelReportKindRoute::Class().Create();
        kind->SetSubject({&route, {}, ZelReportSubtitle({route.Name, counterReader})});
        return write(*kind, options) ? kExitOK : kExitFailed;
    }
    // Starts from the dashboard's default selection and overrides only the statuses and the
    // flagged filter from the command line.
    TReadingListSelection selection = TReadingListSelection::Default();
    selection.StatusCodes = options.Statuses;
    selection.OnlyFlagged = options.OnlyFlagged;
    const auto kind = TZelReportKindReadingInfo::Class().Create();
    // The reading list has no single record, so it uses a null record, the selection and an empty
    // subtitle.
    kind->SetSubject({nullptr, selection, QString()});
    return write(*kind, options) ? kExitOK : kExitFailed;
}
}  // namespace

int main(int argc, char* argv[]) {
    // Fonts measure and paint without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication rather than a widget application: the reports need fonts and painting but no
    // windows.
    QGuiApplication app(argc, argv);
    // The files read as those the program writes, whatever the shell's language.
    SetZelProgramLocale();
    const QStringList words = app.arguments().mid(1);
    // Help counts only as the first word. --version counts only as the sole word, so "--version
    // --output x" reaches readOptions and fails as an unknown report.
    if (!words.isEmpty() && (words.front() == QLatin1String("-h") || words.front() == QLatin1String("--help") ||
                             words.front() == QLatin1String("help"))) {
        std::fputs(kHelp, stdout);
        return kExitOK;
    }
    if (words.size() == 1 && words.front() == QLatin1String("--version")) {
        std::printf("lokra-report %s\n", qPrintable(GetProgramVersion()));
        return kExitOK;
    }
    TOptions options;
    const QString problem = readOptions(words, options);
    if (!problem.isEmpty()) return usage(problem);
    // The command line and the database selection are set up from the converted switches before
    // run opens any connection.
    InitCommandLine(options.ProgramParameters);
    SetZelDatabaseSelection(DatabaseSelectionFromParameters(options.ProgramParameters));
    // Messages the libraries would otherwise show go to stderr instead.
    SetMessageHandler([](const QString& text) { printError(text); });
    // An EZelError or a standard exception from run is printed and ends in exit 1. The connection
    // has already been closed during unwinding by then.
    try {
        return run(options);
    } catch (const EZelError& e) {
        printError(QStringLiteral("lokra-report: ") + e.Message());
    } catch (const std::exception& e) {
        printError(QStringLiteral("lokra-report: ") + QString::fromUtf8(e.what()));
    }
    return kExitFailed;
}
