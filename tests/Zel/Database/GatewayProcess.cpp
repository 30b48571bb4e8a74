/*
 * Starts the gateway program as a child process for tests and gives them what they need to reach
 * it. The constructor writes a configuration readable by its owner alone into a temporary folder,
 * then Start passes --port and --config before the caller's arguments. On the first start mPort is
 * still 0; afterwards it holds the port that the process printed on its first output line, so
 * Start after Kill asks for that same port again. AddRemoteUser adds a program user directly to
 * the database.
 */
#include "GatewayProcess.h"

#include "Zel/Database/WebService/ZelDatabaseWebServices.h"
#include "Zel/Login/ZelPassword.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QThread>

#include <stdexcept>

QString WriteGatewayConfig(const QString& folder, const TTestDatabase& database,
                           const QMap<QString, QString>& settings) {
    const QString file = folder + QStringLiteral("/gateway.conf");
    {
        QSettings ini(file, QSettings::IniFormat);
        for (auto it = settings.begin(); it != settings.end(); ++it)
            ini.setValue(QStringLiteral("Gateway/") + it.key(), it.value());
        // The section is named after the database's DSN, so the gateway serves that data source
        // with the tests' login.
        ini.beginGroup(database.DSN());
        ini.setValue(QStringLiteral("Role"), TTestDatabase::Login());
        ini.setValue(QStringLiteral("Password"), TTestDatabase::Password());
        ini.endGroup();
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
}

TGatewayProcess::TGatewayProcess(const TTestDatabase& database, const QStringList& arguments,
                                 const QMap<QString, QString>& settings)
    : mArguments(arguments) {
    mConfig = WriteGatewayConfig(mFolder.path(), database, settings);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lokra.gateway.info=false"));
    mProcess.setProcessEnvironment(environment);
    mProcess.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/lokra-db-gateway"));
    // Error output goes to the test's own error output, and standard output stays free for reading
    // the port line.
    mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Start();
}

TGatewayProcess::~TGatewayProcess() { Kill(); }

QString TGatewayProcess::Url() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(mPort) + ZelDatabaseWebServicesDefaultPath();
}

void TGatewayProcess::Kill() {
    if (mProcess.state() == QProcess::NotRunning) return;
    mProcess.kill();
    mProcess.waitForFinished(10000);
    // Running the event loop for about 50 ms lets this process's sockets see that the connection
    // closed.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

void TGatewayProcess::Start() {
    mProcess.setArguments(
        QStringList{QStringLiteral("--port"), QString::number(mPort), QStringLiteral("--config"), mConfig} +
        mArguments);
    mProcess.start();
    if (!mProcess.waitForStarted(10000)) throw std::runtime_error("lokra-db-gateway did not start");
    // Waits until a whole line is ready, or until 20 s pass with no new output; in that case the
    // parse below fails and the constructor throws.
    while (!mProcess.canReadLine() && mProcess.waitForReadyRead(20000)) {
    }
    bool ok = false;
    const quint16 port = quint16(QString::fromUtf8(mProcess.readLine()).trimmed().toUInt(&ok));
    if (!ok || port == 0) throw std::runtime_error("lokra-db-gateway gave no port");
    mPort = port;
}

int AddRemoteUser(const TTestDatabase& database, const QString& login, const QString& password, bool disabled) {
    // The next id is one above the highest, or 1 when the table is empty.
    const int id = database.Value(QStringLiteral("select coalesce(max(ZelUserID), 0) + 1 from ZelUser")).toInt();
    // Single quotes are doubled, so it's becomes 'it''s'.
    const auto literal = [](QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; };
    database.Execute(QStringLiteral("insert into ZelUser(ZelUserID, LoginName, DisableLogin, PasswordType, Password) "
                                    "values (%1, %2, %3, %4, %5)")
                         .arg(id)
                         .arg(literal(login))
                         .arg(disabled ? 1 : 0)
                         .arg(password.isEmpty() ? ZelPasswordTypeNone : ZelPasswordTypeHash)
                         .arg(password.isEmpty() ? QStringLiteral("null") : literal(ZelPasswordHash(password))));
    return id;
}
