/*
 * Checks and fills the two demo databases through their connections. Check verifies the product's
 * Lokra structure version and that Kvarn has CounterReading, then, unless replacing, refuses if
 * any listed table holds rows. Write opens a transaction on each database and optionally clears
 * the listed tables. It then COPYs every table of the data set, advances NextKeyValue past the
 * written keys and commits Kvarn, then the product. Every failure stores a message in mError
 * through fail and returns false.
 */
#include "LokraAdmin/Tools/lokra-db/DemoWriter.h"

#include "LokraAdmin/Database/Schema/LokraSchemaCatalog.h"
#include "LokraAdmin/Database/LokraDatabaseInstaller.h"

namespace {
constexpr int kLokraStructure = 18;
constexpr int kAllUsersGroup = -1000001;  // made by the installation, not by the demo

// Only ZelGroup gets a condition, which leaves the installation's all-users group out of both the
// emptiness count and the clearing.
QString builtInCondition(const QString& table) {
    return table == QLatin1String("ZelGroup") ? QStringLiteral(" where AGroupID <> %1").arg(kAllUsersGroup)
                                              : QString();
}
}  // namespace

QStringList TLokraDemoWriter::ProductTables() {
    return {"ZelUser", "ZelGroup", "ZelGroupUser", "ZelLoggedInUser", "ZelRoute", "ZelRouteItem",
            "SyncLog", "SyncLogReading", "Reading", "ReadingDelivery", "ReCalculateLater"};
}

QStringList TLokraDemoWriter::KvarnTables() {
    return {"ZelObject", "ZelRegion", "Organization", "Estate", "EstateAddress", "Building",
            "ConsumptionPointTypeGroup", "ConsumptionPointTypeClass", "ConsumptionPointType", "ConsumptionPoint",
            "EstateConsumptionPoint", "Counter", "ConsumptionPointCounter", "ZelAttribute", "ZelAttributeTableType",
            "ZelAttributeValueInteger", "ZelAttributeValueBoolean", "ConsumptionPointConsumptionMonthValue",
            "CounterReading"};
}

// Takes the connection's own error text as the message.
bool TLokraDemoWriter::fail(TLokraDemoConnection& connection) { return fail(connection.Error()); }

bool TLokraDemoWriter::fail(const QString& error) {
    mError = error;
    return false;
}

bool TLokraDemoWriter::checkStructure() {
    int major = 0, minor = 0;
    // The last installer step of structure 18 gives the required version.
    for (const TZelStructureStep& step : TLokraDatabaseInstaller::ProductStructureSteps())
        if (step.StructureCode == kLokraStructure) major = step.Major, minor = step.Minor;
    // Versions compare as Major*100+Minor, so 2.5 is 205 and must not be below the installer's.
    const std::optional<QString> version = mProduct.Value(
        QStringLiteral("select Major*100+Minor from VersionInfo where VersionCode=%1").arg(kLokraStructure));
    if (!version) return fail(mProduct);
    if (version->toInt() < major * 100 + minor)
        return fail(QStringLiteral("the product database %1 is not at structure Lokra %2.%3: run lokra-db upgrade first")
                        .arg(mProduct.Database())
                        .arg(major)
                        .arg(minor));
    // to_regclass yields NULL for a missing table, and PostgreSQL's text form of true is t.
    const std::optional<QString> kvarn = mKvarn.Value(QStringLiteral("select to_regclass('counterreading') is not null"));
    if (!kvarn) return fail(mKvarn);
    if (*kvarn != QLatin1String("t"))
        return fail(QStringLiteral("%1 is not a back-office database: run lokra-db install first").arg(mKvarn.Database()));
    return true;
}

std::optional<QStringList> TLokraDemoWriter::filledTables(TLokraDemoConnection& connection, const QStringList& tables) {
    QStringList filled;
    for (const QString& table : tables) {
        const std::optional<QString> rows =
            connection.Value(QStringLiteral("select count(*) from %1%2").arg(table, builtInCondition(table)));
        if (!rows) return std::nullopt;
        if (rows->toInt() > 0) filled << QStringLiteral("%1 (%2)").arg(table, *rows);
    }
    return filled;
}

bool TLokraDemoWriter::Check(bool replace) {
    if (!checkStructure()) return false;
    if (replace) return true;
    // The product is checked before Kvarn, and the first database with filled tables ends the
    // check.
    for (auto [connection, tables] : {std::pair{&mProduct, ProductTables()}, std::pair{&mKvarn, KvarnTables()}}) {
        const std::optional<QStringList> filled = filledTables(*connection, tables);
        if (!filled) return fail(*connection);
        if (!filled->isEmpty())
            return fail(QStringLiteral("%1 already holds data: %2; give --replace to clear the demo tables first")
                            .arg(connection->Database(), filled->join(QStringLiteral(", "))));
    }
    return true;
}

bool TLokraDemoWriter::clear(TLokraDemoConnection& connection, const QStringList& tables) {
    QStringList truncated;
    for (const QString& table : tables) {
        // ZelGroup is cleared by a conditional delete, since truncate takes no condition; every
        // other table goes into one truncate.
        if (!builtInCondition(table).isEmpty()) {
            if (!connection.Exec(QStringLiteral("delete from %1%2").arg(table, builtInCondition(table)))) return false;
        } else {
            truncated << table;
        }
    }
    return connection.Exec(QStringLiteral("truncate ") + truncated.join(u','));
}

bool TLokraDemoWriter::copy(TLokraDemoConnection& connection, const TLokraDemoTableSet& tables) {
    const TZelSchemaCatalog& catalog = LokraSchemaCatalog();
    for (const TLokraDemoTable& table : tables.Tables()) {
        if (!connection.Copy(table)) return false;
        // The key counter hands out keys after the ones written here.
        const TZelTableDefinition& definition = catalog.Table(table.Name());
        const QList<TZelColumnDefinition> keys = definition.KeyColumns();
        // Only tables with a table type code of zero or more and a single integer key get a key
        // counter.
        if (definition.GetTableTypeCode() < 0 || keys.size() != 1 || keys.front().Type != TZelSqlType::Integer)
            continue;
        // Upserts the counter to one past the largest key, but greatest never lowers it: a max key
        // of 41 sets 42 unless the counter is already higher, and an empty table gives 1.
        if (!connection.Exec(QStringLiteral("insert into NextKeyValue (NextKeyObject, NextKey, TableName, ColumnName) "
                                            "select %1, coalesce(max(%2), 0) + 1, 'Används ej', 'Används ej' from %3 "
                                            "on conflict (NextKeyObject) do update "
                                            "set NextKey = greatest(NextKeyValue.NextKey, excluded.NextKey)")
                                 .arg(definition.GetTableTypeCode())
                                 .arg(keys.front().Name, table.Name())))
            return false;
    }
    return true;
}

bool TLokraDemoWriter::Write(const TLokraDemoDataSet& data, bool replace) {
    // Both transactions start before anything is written; an early return leaves them uncommitted.
    TLokraDemoTransaction kvarn(mKvarn);
    TLokraDemoTransaction product(mProduct);
    if (!kvarn.Started()) return fail(mKvarn);
    if (!product.Started()) return fail(mProduct);
    // Clearing runs inside the same transactions, so a failed copy after it commits nothing on
    // either database.
    if (replace) {
        if (!clear(mKvarn, KvarnTables())) return fail(mKvarn);
        if (!clear(mProduct, ProductTables())) return fail(mProduct);
    }
    if (!copy(mKvarn, data.Kvarn)) return fail(mKvarn);
    if (!copy(mProduct, data.Product)) return fail(mProduct);
    if (!kvarn.Commit()) return fail(mKvarn);
    if (!product.Commit()) return fail(mProduct);
    return true;
}
