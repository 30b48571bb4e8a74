// The generated SQL of the procedure families, against golden files, and
// which procedures a family has.
#include "Zel/Database/Schema/ZelProcedureFamilyWriter.h"
#include "LokraAdmin/Database/Schema/LokraSchemaCatalog.h"
#include "Zel/Database/Schema/ZelTableWriter.h"

#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
// Set LOKRA_UPDATE_GOLDEN=1 to write the files anew after a deliberate change.
void expectGolden(const QString& fileName, const QString& text) {
    const QString path = QDir(QStringLiteral(LOKRA_GOLDEN_DIR)).filePath(fileName);
    // In update mode the golden file is overwritten and nothing is compared.
    if (qEnvironmentVariableIntValue("LOKRA_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(in.readAll()), text) << "golden file " << path.toStdString();
}

QString familyText(const QString& table) {
    const TZelTableDefinition& definition = LokraSchemaCatalog().Table(table);
    // The table's own statements come first, then the procedure family, every bit of the first
    // argument set. All are joined by a "Go" line, and a final one follows the last statement.
    return (TZelTableWriter(definition).Statements(QStringLiteral("Lokra")) +
            TZelProcedureFamilyWriter(definition).Statements(~0u, QStringLiteral("Lokra")))
               .join(QStringLiteral("\nGo\n")) +
           QStringLiteral("\nGo\n");
}
}  // namespace

TEST(ProcedureFamilyGolden, RepresentativeTables) {
    // A table of key columns only, one with two keys and a value, one with
    // key counter and locks, one whose first column is an output before the
    // input key, and one with its own names for the key and lock procedures.
    for (const char* table : {"ZelGroupUser", "ZelRouteItem", "ZelRoute", "EstateAddress", "ZelUser"}) {
        // Puts the table name in the message of any failure inside this iteration.
        SCOPED_TRACE(table);
        expectGolden(QLatin1String(table) + QStringLiteral(".sql"), familyText(QLatin1String(table)));
    }
}

TEST(ProcedureFamily, ProceduresEachTableHas) {
    struct Case {
        const char* table;
        QStringList procedures;
    } cases[] = {
        {"ZelGroupUser",
         {"InsertZelGroupUser", "UpdateAllZelGroupUser", "DeleteZelGroupUser", "ExistsZelGroupUser"}},
        {"ZelACL",
         {"InsertZelACL", "UpdateAllZelACL", "DeleteZelACL", "ExistsZelACL", "GetNextACLNodeCode", "GetZelACLLock",
          "ReleaseZelACLLock"}},
        {"ZelBlob",
         {"InsertZelBlob", "UpdateZelBlob", "UpdateAllZelBlob", "DeleteZelBlob", "ExistsZelBlob", "GetNextBlobCode",
          "GetZelBlobLock", "ReleaseZelBlobLock"}},
        {"ZelLoggedInUser",
         {"InsertZelLoggedInUser", "UpdateZelLoggedInUser", "UpdateAllZelLoggedInUser", "DeleteZelLoggedInUser",
          "FetchZelLoggedInUser", "ExistsZelLoggedInUser", "GetZelLoggedInUserLock", "ReleaseZelLoggedInUserLock"}},
        {"ZelGroup",
         {"InsertZelGroup", "UpdateZelGroup", "UpdateAllZelGroup", "DeleteZelGroup", "FetchZelGroup",
          "ExistsZelGroup", "GetNextGroupID", "GetZelGroupLock", "ReleaseZelGroupLock"}},
        {"ZelObject",
         {"InsertZelObject", "UpdateZelObject", "UpdateAllZelObject", "DeleteZelObject", "FetchZelObject",
          "ExistsZelObject"}},
        {"EstateName", {"FetchEstateName", "ExistsEstateName"}},
        {"VersionInfo", {"FetchVersionInfo"}},
        {"ZelAttribute", {"GetNextAttributeCode"}},
        {"NextKeyValue", {}},
    };
    for (const Case& c : cases) {
        const TZelTableDefinition& table = LokraSchemaCatalog().Table(QLatin1String(c.table));
        const TZelProcedureFamilyWriter writer(table);
        QStringList names;
        // Names are collected in the order of kAllProcedureKinds. Each expected list follows that
        // order, and a table with an empty procedure set, such as NextKeyValue, gives an empty
        // list.
        for (TZelProcedureKind kind : kAllProcedureKinds)
            if (table.ProcedureSet() & kind) names << writer.ProcedureName(kind);
        EXPECT_EQ(names, c.procedures) << c.table;
    }
}

TEST(ProcedureFamily, ParameterOrder) {
    struct Case {
        const char* table;
        TZelProcedureKind kind;
        const char* signature;
    } cases[] = {
        // Each key column followed by its old value.
        {"ZelACL", pkUpdateAll, "UpdateAllZelACL(integer, integer, integer, integer, integer, integer)"},
        {"ZelObjectRole", pkUpdateAll,
         "UpdateAllZelObjectRole(integer, integer, integer, integer, integer, integer, integer, timestamp(3), "
         "timestamp(3), timestamp(3), varchar(100), varchar(100), varchar(250))"},
        // Only the keys are inputs of a fetch, wherever they stand.
        {"EstateAddress", pkFetch, "FetchEstateAddress(integer)"},
        {"ZelRegistryValueString", pkFetch, "FetchZelRegistryValueString(integer, varchar(250))"},
        {"ZelUser", pkGetLock, "GetZelUserLock(integer, integer)"},
        {"CounterReading", pkDelete, "DeleteCounterReading(integer, timestamp(3))"},
    };
    // Signature gives the procedure name with its parameter types in order. Each string here fixes
    // which columns become inputs and where they stand.
    for (const Case& c : cases)
        EXPECT_EQ(TZelProcedureFamilyWriter(LokraSchemaCatalog().Table(QLatin1String(c.table))).Signature(c.kind),
                  QLatin1String(c.signature));
}

TEST(ProcedureFamily, ReadingsKeepTheirColumnOrder) {
    const auto columns = LokraSchemaCatalog().Table(QStringLiteral("Reading")).Columns();
    QStringList names;
    for (const auto& c : columns) names << c.Name;
    EXPECT_EQ(names.join(u','),
              QStringLiteral("ReadingCode,SyncDate,StatusCode,CounterCode,ReadingDate,Reading,WrapAround,NewCounter,"
                             "NewCounterNumber,NewCounterNumber2,NewCounterNumber3,NewConstant,"
                             "WrapAroundBeforeChange,StopReading,StartReading,NewCounterDate,CounterNumber,"
                             "InputDeviceKey,ExternalFileName"));
    // The "Reading:base" entry is checked to have 16 columns, against the 19 listed for Reading.
    EXPECT_EQ(LokraSchemaCatalog().Table(QStringLiteral("Reading:base")).Columns().size(), 16);
}
