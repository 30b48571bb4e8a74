// lokra-db: installs, upgrades and reports the structure of the databases
// LokraAdmin works on, with the program's own data sources, installation
// parameters and upgrader.
#include "LokraAdmin/Tools/lokra-db/DemoCommand.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbCommands.h"
#include "LokraAdmin/Tools/lokra-db/LokraDbConsole.h"
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Database/ZelDatabaseSelection.h"

#include <QCoreApplication>
#include <QSet>

namespace {
// This text goes to stdout for -h, --help or help, and to stderr through usage when the command
// line is wrong.
const char* const kHelp = R"help(usage: lokra-db COMMAND [--dsn NAME] [--alternatedsn NAME] [--odbc]
       lokra-db --help | --version

Commands:
  install   Create the login roles, the product and back-office databases when
            they are missing, the product's base layer in an empty product
            database and the schema in an empty back-office database. Existing
            databases are left as they are; the role passwords are set again.
            The roles get no rights beyond the program's data (no superuser,
            no creating roles or databases, none of the server's files), and
            only they may connect to the databases. Their passwords come from
            the installation parameters; a built-in password is refused, and a
            password the parameters leave out is made and written to a new
            file that only you may read (--password-file FILE, default
            lokra-installation-passwords.ini).
  upgrade   Bring the product database's structure to the version this program
            needs, as LokraAdmin does at start, in one transaction: all or
            nothing. Users of the program must be logged out.
  status    Print the version of each structure of the product database.
  demo      Fill both databases with demo data (lokra-db demo --help).

Options:
  --dsn NAME            the product database's ODBC data source (default "Lokra")
  --alternatedsn NAME   the back-office database's data source (default "Kvarn")
  --odbc                the streaming ODBC back end instead of the prefetch one
  --password-file FILE  install: where the passwords it makes are written

Logins and passwords come from the installation parameters, as for LokraAdmin:
/etc/xdg/Zel/LokraAdmin-installation.ini, ~/.config/Zel/LokraAdmin-installation.ini
or the file LOKRA_INSTALLATION_INI names. Passwords are never given on the
command line. The data sources are those of unixODBC (odbc.ini; ODBCINI and
ODBCSYSINI choose other files).

install also needs a superuser of the server that the data sources name, to
create roles and databases. It connects through libpq the usual way: PGHOST,
PGPORT and PGUSER (PGPASSWORD or ~/.pgpass when the server asks for a
password).

Exit status: 0 done or nothing to do; 1 failed (a failed upgrade changed
nothing); 2 wrong command line; 3 (status) the structure needs an upgrade;
4 the database is newer than this program.
)help";

// The program's switches are "/name" or "-name"; "--name" is taken as "-name".
QStringList programParameters(const QStringList& words) {
    // Turns "--dsn" into "-dsn" and leaves "-dsn", "/dsn" and plain values as they are, so "--dsn
    // Test" becomes "-dsn", "Test". Any word that starts with "--" loses one dash, and that
    // includes a value.
    QStringList parameters;
    for (const QString& word : words)
        parameters << (word.startsWith(QLatin1String("--")) ? word.mid(1) : word);
    return parameters;
}

// Only the switches the commands read, each value after its switch.
bool knownParameters(const QStringList& parameters) {
    // Accepts only the switches listed here. The name after the first character is compared in
    // lower case, so "-DSN x" and "/dsn x" both pass. Any other switch, or a bare word where a
    // switch is due, makes the whole command line wrong.
    static const QSet<QString> withValue = {QStringLiteral("dsn"), QStringLiteral("alternatedsn"),
                                            QStringLiteral("password-file")};
    static const QSet<QString> withoutValue = {QStringLiteral("odbc"), QStringLiteral("odbcprefetch")};
    for (int i = 0; i < parameters.size(); ++i) {
        const QString& p = parameters[i];
        if (!p.startsWith(u'-') && !p.startsWith(u'/')) return false;
        const QString name = p.mid(1).toLower();
        if (withValue.contains(name)) {
            // A switch that needs a value fails when it is the last word or when the next word
            // starts with '-'. So "-dsn -odbc" is refused, while a value starting with '/' (such
            // as a path) is taken.
            if (i + 1 >= parameters.size() || parameters[i + 1].startsWith(u'-')) return false;
            ++i;
        } else if (!withoutValue.contains(name)) {
            return false;
        }
    }
    return true;
}

// Help goes to stderr here because the command line was wrong, and the exit code is kExitUsage.
int usage() {
    PrintError(QString::fromUtf8(kHelp));
    return kExitUsage;
}
}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    SetZelProgramLocale();
    // Drops the program's own path, which leaves the command as the first word.
    QStringList words = app.arguments().mid(1);
    if (words.isEmpty()) return usage();
    const QString command = words.takeFirst();
    // Help and --version are recognized only as the first word, and they are answered before any
    // setup.
    if (command == QLatin1String("-h") || command == QLatin1String("--help") || command == QLatin1String("help")) {
        PrintLine(QString::fromUtf8(kHelp));
        return kExitOK;
    }
    if (command == QLatin1String("--version")) {
        PrintLine(QStringLiteral("lokra-db ") + GetProgramVersion());
        return kExitOK;
    }
    // The converted switches reach InitCommandLine and the database selection before any command
    // runs. The selection also takes the installation's DatabasePassword.
    const QStringList parameters = programParameters(words);
    InitCommandLine(parameters);
    SetZelDatabaseSelection(DatabaseSelectionFromParameters(parameters, InstallationParameters().DatabasePassword));
    InstallLokraDbConsole();
    // demo is dispatched before knownParameters and gets the unconverted words, so its own
    // switches are never checked against the list below.
    if (command == QLatin1String("demo")) return RunDemoCommand(words);
    if (!knownParameters(parameters)) return usage();
    if (command == QLatin1String("install")) return RunInstallCommand();
    if (command == QLatin1String("upgrade")) return RunUpgradeCommand();
    if (command == QLatin1String("status")) return RunStatusCommand();
    // An unknown command, like a rejected switch, prints the help and exits with kExitUsage.
    return usage();
}
