#pragma once
// Swedish names for the demo data: people, places, streets, estates,
// buildings, consumption points and routes.
#include <QStringList>

struct TLokraDemoMunicipality {
    const char* Name;
    const char* CountyCode;
    const char* MunicipalityCode;
    int ZipBase;          // first postcode of the town
    const char* AreaCode;  // telephone
    int North, East;       // SWEREF 99 TM of the town centre
};

namespace LokraDemoNames {
const TLokraDemoMunicipality& Municipality(int unit);
const QStringList& FirstNames();
const QStringList& LastNames();
const QStringList& Districts();     // estate districts ("trakter")
const QStringList& Streets();
const QStringList& NickNames();     // estates with a name of their own
const QStringList& BuildingNames();
const QStringList& PointNames(int media);  // TLokraDemoMedia as int
const QStringList& RouteNames();
const QStringList& CounterComments();
}  // namespace LokraDemoNames
