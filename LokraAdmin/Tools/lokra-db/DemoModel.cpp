/*
 * Holds the per-media facts the generator draws on: each media's normal consumption range,
 * decimals and seasonal shares, in a table looked up by the media's enum value minus one. The rows
 * must therefore stay in enum order. Rounding and a point's normal month consumption are built on
 * it, and the month values, counter readings and their tests rely on these figures.
 */
#include "LokraAdmin/Tools/lokra-db/DemoModel.h"

#include <cmath>

namespace {
// Normal monthly consumption of a point and how it follows the seasons.
const TLokraDemoMediaInfo kMedia[] = {
    {TLokraDemoMedia::El, "El", "kWh", 1, 400, 9000, 0, 1,
     {1.25, 1.18, 1.08, 0.95, 0.85, 0.78, 0.75, 0.8, 0.9, 1.02, 1.17, 1.27}},
    {TLokraDemoMedia::DistrictHeating, "Fjärrvärme", "MWh", 2, 3, 45, 2, 3,
     {1.75, 1.6, 1.35, 0.95, 0.55, 0.3, 0.22, 0.27, 0.5, 0.9, 1.25, 1.6}},
    {TLokraDemoMedia::DistrictCooling, "Fjärrkyla", "MWh", 3, 1, 12, 2, 3,
     {0.3, 0.3, 0.5, 0.8, 1.2, 1.7, 2.0, 1.9, 1.3, 0.7, 0.4, 0.3}},
    {TLokraDemoMedia::ColdWater, "Kallvatten", "m³", 4, 15, 450, 1, 2,
     {0.95, 0.92, 0.97, 1.0, 1.05, 1.12, 1.15, 1.1, 1.0, 0.97, 0.93, 0.96}},
    {TLokraDemoMedia::HotWater, "Varmvatten", "m³", 4, 5, 130, 1, 2,
     {1.05, 1.03, 1.02, 1.0, 0.97, 0.92, 0.85, 0.9, 1.0, 1.03, 1.05, 1.08}},
    {TLokraDemoMedia::Temperature, "Temperatur", "°", 5, 0, 0, 1, 1,
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
};
}  // namespace

// El, whose value is 1, maps to row 0, and each following media maps to the next row.
const TLokraDemoMediaInfo& LokraDemoMediaInfo(TLokraDemoMedia media) { return kMedia[int(media) - 1]; }

int LokraDemoTypeCode(TLokraDemoMedia media) { return int(media); }

int LokraDemoMonthDecimals(TLokraDemoMedia media) {
    switch (media) {
    case TLokraDemoMedia::El: return 0;
    case TLokraDemoMedia::DistrictHeating:
    case TLokraDemoMedia::DistrictCooling: return 3;
    default: return 1;
    }
}

// Rounds to the given decimals with std::round, so halves go away from zero: 1234.56 at one
// decimal becomes 12345.6, then 12346, then 1234.6.
double LokraDemoRound(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Multiplies the base by the month's seasonal share and rounds to the month-value decimals. For
// example, an El base of 1000 in July (0.75) gives 750, and a district-heating base of 10 in
// January (1.75) gives 17.5.
double TLokraDemoPoint::Normal(int month) const {
    return LokraDemoRound(Base * LokraDemoMediaInfo(Media).Season[month - 1], LokraDemoMonthDecimals(Media));
}
