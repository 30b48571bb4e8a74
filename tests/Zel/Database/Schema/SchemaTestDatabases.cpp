#include "tests/Zel/Database/Schema/SchemaTestDatabases.h"

#include "LokraAdmin/Database/LokraDatabaseInstaller.h"
#include "Zel/Core/InstallationParameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

const TZelDatabaseLogins& TestLogins() {
    static const TZelDatabaseLogins logins = TZelDatabaseLogins::FromInstallationParameters(TInstallationParameters());
    return logins;
}

QString EnsureRoles() {
    static const QString error = [] {
        TPgSession admin = TPgSession::Superuser(QStringLiteral("postgres"));
        if (!admin.Connected()) return QStringLiteral("no server (eval \"$(scripts/dev-db env)\"): ") + admin.Error();
        return admin.RunScript(CreateRolesScript(TestLogins())) ? QString() : admin.Error();
    }();
    return error;
}

QString SchemaDSN(const QString& database) {
    return QStringLiteral("Driver={PostgreSQL Unicode};Servername=127.0.0.1;Port=%1;Database=%2")
        .arg(qEnvironmentVariable("PGPORT", QStringLiteral("5432")), database);
}

TSchemaConnection::TSchemaConnection(const QString& database, const QString& login, const QString& password,
                                     TZelDatabaseConnectionType type)
    : mBackEnd(type), mDatabase(database) {
    SetZelLogErrors(&Log);
    mConnected = MakeDatabaseConnection(SchemaDSN(database), login, password);
}

bool TSchemaConnection::OpenAlternate(const QString& login, const QString& password) {
    mAlternate = MakeAlternateDatabaseConnection(SchemaDSN(mDatabase), login, password);
    return mAlternate;
}

TSchemaConnection::~TSchemaConnection() {
    if (mAlternate) {
        SelectDatabaseConnection(false);
        CloseAlternateDatabaseConnection();
    }
    SetZelLogErrors(nullptr);
}

namespace {
// Databases live until the program ends.
const TScratchDatabase& keep(std::unique_ptr<TScratchDatabase> database) {
    static std::vector<std::unique_ptr<TScratchDatabase>> databases;
    databases.push_back(std::move(database));
    return *databases.back();
}

QString failed(const QString& what, const QString& error) {
    ADD_FAILURE() << what.toStdString() << ": " << error.toStdString();
    return QString();
}

// Installs with the installer on a connection of its own, on a thread of
// its own: the calling thread's back end stays as it was.
QString installed(const QString& purpose, const QString& login, const QString& password,
                  bool (*install)(IZelLog*)) {
    if (const QString e = EnsureRoles(); !e.isEmpty()) return failed(QStringLiteral("roles"), e);
    const TScratchDatabase& db = keep(std::make_unique<TScratchDatabase>(purpose, TestLogins().SystemLogin));
    if (!db.Created()) return failed(QStringLiteral("create database"), db.Name());
    QString error;
    std::thread([&] {
        TSchemaConnection connection(db.Name(), login, password);
        if (!connection.Connected() || !install(nullptr)) error = connection.Errors() + QStringLiteral(" ");
    }).join();
    return error.isEmpty() ? db.Name() : failed(purpose, error);
}
}  // namespace

const QString& ProductDatabase() {
    static const QString name = installed(QStringLiteral("product"), TestLogins().SystemLogin,
                                          TestLogins().SystemPassword, &TLokraDatabaseInstaller::InstallProductDatabase);
    return name;
}

const QString& KvarnDatabase() {
    // By the superuser: what it creates must end up the database owner's.
    static const QString name = installed(QStringLiteral("kvarn"), qEnvironmentVariable("PGUSER"), QString(),
                                          &TLokraDatabaseInstaller::InstallKvarnSchema);
    return name;
}

namespace {
QList<QStringList> readRows(TZelQuery& query) {
    QList<QStringList> rows;
    for (; !query.EoF(); query.Next()) {
        QStringList row;
        for (int i = 1; i <= query.NumberOfFields(); ++i) {
            const IZelDatabaseFieldPtr field = query.DatabaseField(i);
            row << (field->IsNull() ? QString() : field->AsString());
        }
        rows << row;
    }
    return rows;
}
}  // namespace

std::optional<QList<QStringList>> SqlRows(const QString& sql) {
    TZelQuery query;
    if (!query.ExecuteSQL(sql)) return std::nullopt;
    return readRows(query);
}

QStringList SqlRow(const QString& sql) {
    const auto rows = SqlRows(sql);
    if (!rows) return {QStringLiteral("<failed>")};
    return rows->isEmpty() ? QStringList() : rows->first();
}

QString SqlValue(const QString& sql) {
    const QStringList row = SqlRow(sql);
    return row.isEmpty() ? QStringLiteral("<no row>") : row.first();
}

std::optional<int> SqlColumnCount(const QString& sql) {
    TZelQuery query;
    if (!query.ExecuteSQL(sql)) return std::nullopt;
    return query.NumberOfFields();
}

namespace {
bool callIntegers(const QString& name, std::initializer_list<std::int32_t> inputs, std::int32_t* output) {
    std::vector<std::int32_t> values(inputs);
    TZelDatabaseParamArray params;
    for (std::int32_t& v : values) params.In(v);
    if (output) params.Out(*output);
    return CallStoredProcedure(false, name, params);
}
}  // namespace

QString CallInteger(const QString& name, std::initializer_list<std::int32_t> inputs) {
    std::int32_t output = -5;
    return callIntegers(name, inputs, &output) ? QString::number(output) : QStringLiteral("<failed>");
}

bool CallProcedure(const QString& name, std::initializer_list<std::int32_t> inputs) {
    return callIntegers(name, inputs, nullptr);
}

std::optional<QList<QStringList>> ProcedureRows(const QString& name, std::initializer_list<std::int32_t> inputs) {
    std::vector<std::int32_t> values(inputs);
    TZelDatabaseParamArray params;
    for (std::int32_t& v : values) params.In(v);
    TZelProcedure procedure;
    procedure.NeedResultSet = true;
    if (!procedure.CallStoredProcedure(false, name, params)) return std::nullopt;
    return readRows(procedure);
}

TWaitingCall::TWaitingCall(const QString& database, std::function<QString()> call)
    : mThread([this, database, call = std::move(call)] {
          TSchemaConnection connection(database, TestLogins().ProductLogin, TestLogins().ProductPassword);
          mResult = connection.Connected() ? call() : QStringLiteral("<not connected>");
          mDone = true;
      }) {}

TWaitingCall::~TWaitingCall() {
    if (mThread.joinable()) mThread.join();
}

bool TWaitingCall::DoneWithin(int milliseconds) const {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return mDone;
}

QString TWaitingCall::Result() {
    if (mThread.joinable()) mThread.join();
    return mResult;
}
