/*
 * Tests the lookup from table name to table type code, which compares names without regard to case
 * and only as whole names, and the start-up initialisation that may run only once.
 */
#include "Zel/Database/ZelTableTypes.h"
#include "Zel/Core/ZelErrors.h"

#include <gtest/gtest.h>

#include <QString>

TEST(TableTypes, CodesByTableName) {
    struct Case {
        const char* table;
        int code;
    } cases[] = {
        {"ZelDatabaseInfo", 50},  {"Organization", 56},    {"ZelUser", 59},          {"ZelGroup", 60},
        {"ZelAccount", 64},       {"Estate", 65},          {"Counter", 74},          {"ConsumptionPoint", 75},
        {"ZelACL", 79},           {"ZelRegion", 81},       {"ZelBlob", 101},         {"Reading", 106},
        {"SyncLog", 107},         {"ZelRoute", 120},       {"Building", 147},        {"ZelJournal", 149},
        {"ZelLoggedInUser", 162}, {"ReCalculateLater", 163}, {"EstateName", 166},    {"ZelACLInherit", 167},
        {"ZelACLSingleton", 168}, {"ConsumptionPointTypeBuildingStatement", 169},   {"ZelRegistryKey", 221},
        {"AlarmRequirement", 225}, {"ZelProduct", 227},    {"ZelRDPServer", 231},
        // Table names are compared as the server compares them.
        {"zelroute", 120},        {"ZELLOGGEDINUSER", 162},
        // Tables without a type of their own, and names that only come close.
        {"ZelObject", -1},        {"ZelGroupUser", -1},    {"ZelRouteItem", -1},     {"ZelRout", -1},
        {"ZelRouteX", -1},        {"", -1},
    };
    // Names without a type of their own, near misses and the empty name all give -1.
    for (const Case& c : cases) EXPECT_EQ(GetTableTypeCode(QString::fromLatin1(c.table)), c.code) << c.table;
}

TEST(TableTypes, InitialisedOnceOnly) {
    // Before the start-up initialisation, a lookup still finds its table and does not mark the
    // initialisation as done.
    EXPECT_FALSE(DatabaseStructureTypeInitialized());
    EXPECT_EQ(GetTableTypeCode(u"ZelRoute"), 120) << "a lookup before the start-up finds the table all the same";
    EXPECT_FALSE(DatabaseStructureTypeInitialized()) << "and does not stand in for the start-up's step";
    InitDatabaseStructureType();
    EXPECT_TRUE(DatabaseStructureTypeInitialized());
    // A second InitDatabaseStructureType throws an EZelInternalError with a fixed message, and
    // lookups keep working afterwards.
    try {
        InitDatabaseStructureType();
        ADD_FAILURE() << "the second initialisation went through";
    } catch (const EZelInternalError& e) {
        EXPECT_EQ(e.Message(), "Internt fel: InitDatabaseStructureType har redan körts");
    }
    EXPECT_EQ(GetTableTypeCode(u"ZelLoggedInUser"), 162) << "the table is still there";
}
