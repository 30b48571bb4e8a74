/*
 * Installs the product database and the back-office schema by running named installation scripts
 * through TZelDatabaseInstaller. It also keeps the ordered list of structure steps that take the
 * base layer up to the newest product structure. InstallProductDatabase chains the base layer and
 * those steps inside one transaction.
 */
#include "LokraAdmin/Database/LokraDatabaseInstaller.h"

#include "Zel/Database/ZelTransaction.h"

const QList<TZelStructureStep>& TLokraDatabaseInstaller::ProductStructureSteps() {
    // Each step names its script, the structure code its version belongs to, and the major and
    // minor version it leaves. Lokra and ZelCommon steps interleave, so the list order is the run
    // order: for example, LOKRA14 (1.4) precedes ZELCOMMON14.
    constexpr int zelCommon = 3, zelACL = 9, zelStrings = 17, lokra = 18;
    // A function-local static, built on the first call and returned by reference afterwards.
    static const QList<TZelStructureStep> steps = {
        {QStringLiteral("ZELCOMMON13"), zelCommon, 1, 3}, {QStringLiteral("ZELSTRINGS11"), zelStrings, 1, 1},
        {QStringLiteral("LOKRA11"), lokra, 1, 1},         {QStringLiteral("LOKRA12"), lokra, 1, 2},
        {QStringLiteral("LOKRA13"), lokra, 1, 3},         {QStringLiteral("LOKRA14"), lokra, 1, 4},
        {QStringLiteral("ZELCOMMON14"), zelCommon, 1, 4}, {QStringLiteral("LOKRA15"), lokra, 1, 5},
        {QStringLiteral("ZELCOMMON15"), zelCommon, 1, 5}, {QStringLiteral("LOKRA16"), lokra, 1, 6},
        {QStringLiteral("ZELCOMMON16"), zelCommon, 1, 6}, {QStringLiteral("LOKRA17"), lokra, 1, 7},
        {QStringLiteral("ZELCOMMON17"), zelCommon, 1, 7}, {QStringLiteral("LOKRA18"), lokra, 1, 8},
        {QStringLiteral("ZELCOMMON18"), zelCommon, 1, 8}, {QStringLiteral("LOKRA19"), lokra, 1, 9},
        {QStringLiteral("ZELCOMMON19"), zelCommon, 1, 9}, {QStringLiteral("LOKRA20"), lokra, 2, 0},
        {QStringLiteral("ZELCOMMON20"), zelCommon, 2, 0}, {QStringLiteral("ZELACL14"), zelACL, 1, 4},
        {QStringLiteral("LOKRA21"), lokra, 2, 1},         {QStringLiteral("LOKRA22"), lokra, 2, 2},
    };
    return steps;
}

bool TLokraDatabaseInstaller::InstallProductBaseLayer(IZelLog* sqlLog) {
    return TZelDatabaseInstaller::RunInstallationScript(QStringLiteral("ProductBaseLayer"), sqlLog);
}

bool TLokraDatabaseInstaller::InstallStructureSteps(IZelLog* sqlLog) {
    return TZelDatabaseInstaller::InstallStructureSteps(ProductStructureSteps(), sqlLog);
}

bool TLokraDatabaseInstaller::InstallProductDatabase(IZelLog* sqlLog) {
    TZelTransaction transaction;
    // The && chain short-circuits. A failed base layer skips the steps, and any failure skips
    // Commit, so nothing is committed.
    return InstallProductBaseLayer(sqlLog) && InstallStructureSteps(sqlLog) && transaction.Commit();
}

bool TLokraDatabaseInstaller::InstallKvarnSchema(IZelLog* sqlLog) {
    return TZelDatabaseInstaller::RunInstallationScript(QStringLiteral("Kvarn"), sqlLog);
}
