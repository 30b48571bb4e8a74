/*
 * Runs the demo command from command line to exit status. The arguments are parsed into TArguments
 * and the invoking account is added. Both data sources are resolved and connected with the
 * installation's logins, and the writer checks that the databases may be written. Only then is the
 * whole data set built in memory and written, followed by a summary of row counts per table and
 * the seconds spent building and writing. A bad command line returns 2 with the usage text; any
 * later failure returns 1 with its message.
 */
#include "LokraAdmin/Tools/lokra-db/DemoCommand.h"

#include "LokraAdmin/Tools/lokra-db/DemoConnection.h"
#include "LokraAdmin/Tools/lokra-db/DemoDataSet.h"
#include "LokraAdmin/Tools/lokra-db/DemoWriter.h"

#include "Zel/Core/InstallationParameters.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelProgram.h"

#include <QElapsedTimer>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>

namespace {
// Printed on its own for help and after the error line for a bad command line.
const char* const kUsage =
    "usage: lokra-db demo [--scale N] [--seed S] [--date YYYY-MM-DD] [--replace]\n"
    "                     [--dsn NAME] [--alternatedsn NAME]\n"
    "Fills the product database (data source Lokra) and the back-office database (Kvarn)\n"
    "with a demo data set: about 300 consumption points, 330 counters and 220 readings\n"
    "for each step of the scale. The same seed and date give the same data; the date\n"
    "(default today) is the day the data is made for.\n";

// Exit status 2 is kept for a wrong command line; the error comes first, then the usage text.
int usage(const QString& error) {
    std::fprintf(stderr, "lokra-db demo: %s\n%s", qPrintable(error), kUsage);
    return 2;
}

// Exit status 1 covers every failure after parsing: account, data source, connection, check, build
// or write.
int failure(const QString& error) {
    std::fprintf(stderr, "lokra-db demo: %s\n", qPrintable(error));
    return 1;
}

// The account running the command, with the name from its GECOS field.
TLokraDemoAccount invokingAccount() {
    TLokraDemoAccount account;
    account.LoginName = GetAccountName();
    // The effective user's password entry. A missing entry or an empty GECOS pointer leaves the
    // full name empty.
    const passwd* entry = getpwuid(geteuid());
    // Only the part of GECOS before the first comma counts: "Anna Berg,Room 4,," gives "Anna
    // Berg".
    const QString fullName =
        entry && entry->pw_gecos ? QString::fromLocal8Bit(entry->pw_gecos).section(u',', 0, 0).trimmed() : QString();
    // The first word is the first name. Without a full name, the login name stands in for it and
    // the last name stays empty.
    account.FirstName = fullName.isEmpty() ? account.LoginName : fullName.section(u' ', 0, 0);
    // Everything after the first space: "Anna Maria Berg" gives first "Anna", last "Maria Berg"; a
    // one-word name gives an empty last name.
    account.LastName = fullName.section(u' ', 1);
    return account;
}

// The parsed command line: the data set options, the two flags and the two data source names,
// which default to Lokra and Kvarn unless --dsn or --alternatedsn is given.
struct TArguments {
    TLokraDemoOptions options;
    bool help = false;
    bool replace = false;
    QString dsn = QStringLiteral("Lokra");
    QString alternateDsn = QStringLiteral("Kvarn");
};

// Switches as the program writes them: "-", "--" or "/" and the name, any case.
QString switchName(const QString& arg) {
    // "--Scale" and "-scale" both give "scale", and "/DATE" gives "date". A word without a switch
    // sign gives an empty name, which parse reports as an unexpected argument.
    if (arg.startsWith(QStringLiteral("--"))) return arg.mid(2).toLower();
    if (arg.startsWith(u'-') || arg.startsWith(u'/')) return arg.mid(1).toLower();
    return QString();
}

std::optional<TArguments> parse(QStringList args, QString& error) {
    TArguments parsed;
    // Today is set before the loop so that --date can override it.
    parsed.options.Today = QDate::currentDate();
    if (!args.isEmpty() && args.front() == QLatin1String("demo")) args.removeFirst();
    for (int i = 0; i < args.size(); ++i) {
        const QString name = switchName(args[i]);
        // These three switches take no value. Every other switch consumes the next word.
        if (name == QLatin1String("replace") || name == QLatin1String("help") || name == QLatin1String("h")) {
            (name == QLatin1String("replace") ? parsed.replace : parsed.help) = true;
            continue;
        }
        // Reports a plain word, or a value switch that comes last with nothing after it.
        if (name.isEmpty() || i + 1 >= args.size()) {
            error = QStringLiteral("unexpected argument %1").arg(args[i]);
            return std::nullopt;
        }
        // i is moved onto the value, so args[i - 1] is the switch in the messages below. A
        // repeated switch simply overwrites the earlier value.
        const QString value = args[++i];
        bool ok = true;
        if (name == QLatin1String("scale")) {
            parsed.options.Scale = value.toInt(&ok);
            // Scale must lie in 1..1000, so "0" and "abc" are both rejected.
            ok = ok && parsed.options.Scale >= 1 && parsed.options.Scale <= 1000;
        } else if (name == QLatin1String("seed")) {
            parsed.options.Seed = value.toULongLong(&ok);
        } else if (name == QLatin1String("date")) {
            // Only the ISO form YYYY-MM-DD parses; anything else gives an invalid date and a
            // bad-value error.
            parsed.options.Today = QDate::fromString(value, Qt::ISODate);
            ok = parsed.options.Today.isValid();
        } else if (name == QLatin1String("dsn")) {
            parsed.dsn = value;
        } else if (name == QLatin1String("alternatedsn")) {
            parsed.alternateDsn = value;
        } else {
            // The value has already been consumed, so "--foo bar" reports "--foo" as the unknown
            // switch.
            error = QStringLiteral("unknown switch %1").arg(args[i - 1]);
            return std::nullopt;
        }
        if (!ok) {
            error = QStringLiteral("bad value for %1: %2").arg(args[i - 1], value);
            return std::nullopt;
        }
    }
    return parsed;
}

// Lists only tables that have rows, each followed by a comma, and then the set's total row count.
void printTables(const char* title, const TLokraDemoTableSet& tables) {
    std::printf("  %s:", title);
    for (const TLokraDemoTable& table : tables.Tables())
        if (table.Rows() > 0) std::printf(" %s %d,", qPrintable(table.Name()), table.Rows());
    std::printf(" %d rows\n", tables.Rows());
}
}  // namespace

int RunDemoCommand(const QStringList& args) {
    QString error;
    std::optional<TArguments> parsed = parse(args, error);
    // Help is honoured only after the whole line parses, so "--help --scale 0" still fails with
    // status 2.
    if (!parsed) return usage(error);
    if (parsed->help) {
        std::printf("%s", kUsage);
        return 0;
    }
    // The account is filled here rather than in parse; it becomes the administrator the devices
    // step adds first.
    parsed->options.Account = invokingAccount();
    if (parsed->options.Account.LoginName.isEmpty()) return failure(QStringLiteral("cannot read the account name"));

    const TInstallationParameters& logins = InstallationParameters();
    // Both sources are resolved before either connection opens, so a bad --alternatedsn fails
    // without touching the product database.
    const TLokraDemoDataSource productSource = TLokraDemoDataSource::Resolve(parsed->dsn);
    if (!productSource.Error.isEmpty()) return failure(productSource.Error);
    const TLokraDemoDataSource kvarnSource = TLokraDemoDataSource::Resolve(parsed->alternateDsn);
    if (!kvarnSource.Error.isEmpty()) return failure(kvarnSource.Error);
    TLokraDemoConnection product(productSource, logins.DatabaseLogin, logins.DatabasePassword);
    if (!product.Connected()) return failure(product.Error());
    TLokraDemoConnection kvarn(kvarnSource, logins.KvarnLogin, logins.KvarnPassword);
    if (!kvarn.Connected()) return failure(kvarn.Error());

    TLokraDemoWriter writer(product, kvarn);
    // The check runs before building, so a refusal costs no build time. --replace decides whether
    // databases that already hold data are accepted.
    if (!writer.Check(parsed->replace)) return failure(writer.Error());

    QElapsedTimer timer;
    timer.start();
    TLokraDemoDataSet data;
    try {
        // Building may throw EZelError; it becomes an ordinary failure with status 1.
        data = BuildLokraDemoDataSet(parsed->options);
    } catch (const EZelError& e) {
        return failure(e.Message());
    }
    // Both times come from one timer, so the write time printed below is written minus built.
    const qint64 built = timer.elapsed();
    if (!writer.Write(data, parsed->replace)) return failure(writer.Error());
    const qint64 written = timer.elapsed();

    std::printf("lokra-db demo: scale %d, seed %llu, date %s, administrator %s\n", parsed->options.Scale,
                static_cast<unsigned long long>(parsed->options.Seed),
                qPrintable(parsed->options.Today.toString(Qt::ISODate)),
                qPrintable(parsed->options.Account.LoginName));
    // Each set is printed under the name of the database its connection reports, not under the
    // DSN.
    printTables(qPrintable(kvarn.Database()), data.Kvarn);
    printTables(qPrintable(product.Database()), data.Product);
    std::printf("  made in %.2f s, written in %.2f s\n", built / 1000.0, (written - built) / 1000.0);
    return 0;
}
