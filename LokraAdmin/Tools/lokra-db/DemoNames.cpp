/*
 * Supplies the fixed Swedish names the demo generator draws from: municipalities, people,
 * districts, streets, buildings, points, routes and counter comments. Each list accessor returns a
 * reference to a function-local static built on its first call. C++ builds each such static once
 * and keeps it for the rest of the program, so callers may hold the reference. The lists have
 * different lengths, so callers must pick entries by each list's own size. Municipality is the one
 * accessor that wraps its index itself.
 */
#include "LokraAdmin/Tools/lokra-db/DemoNames.h"

#include "LokraAdmin/Tools/lokra-db/DemoModel.h"

namespace {
// Sixteen rows, which Municipality reuses in turn once there are more units than rows.
const TLokraDemoMunicipality kMunicipalities[] = {
    {"Linköping", "05", "0580", 58222, "013", 6474000, 536000},
    {"Norrköping", "05", "0581", 60222, "011", 6495000, 568000},
    {"Uppsala", "03", "0380", 75320, "018", 6636000, 647000},
    {"Örebro", "18", "1880", 70210, "019", 6570000, 514000},
    {"Västerås", "19", "1980", 72210, "021", 6610000, 587000},
    {"Jönköping", "06", "0680", 55318, "036", 6403000, 449000},
    {"Sundsvall", "22", "2281", 85230, "060", 6920000, 617000},
    {"Luleå", "25", "2580", 97231, "0920", 7292000, 832000},
    {"Umeå", "24", "2480", 90326, "090", 7088000, 758000},
    {"Gävle", "21", "2180", 80310, "026", 6727000, 617000},
    {"Karlstad", "17", "1780", 65224, "054", 6586000, 409000},
    {"Växjö", "07", "0780", 35230, "0470", 6304000, 477000},
    {"Östersund", "23", "2380", 83130, "063", 7007000, 478000},
    {"Falun", "20", "2080", 79171, "023", 6723000, 534000},
    {"Kalmar", "08", "0880", 39232, "0480", 6285000, 584000},
    {"Skövde", "14", "1496", 54130, "0500", 6471000, 437000},
};
}  // namespace

namespace LokraDemoNames {
// The unit number is taken modulo the row count, so unit 17 gets the same row as unit 1.
const TLokraDemoMunicipality& Municipality(int unit) {
    return kMunicipalities[unit % int(std::size(kMunicipalities))];
}

// Thirty first names; LastNames below also holds thirty, so a name pair can be drawn from
// same-sized lists.
const QStringList& FirstNames() {
    static const QStringList names = {
        "Anders", "Karin", "Per", "Maria", "Lars", "Eva", "Mikael", "Anna", "Johan", "Kristina", "Erik", "Lena",
        "Björn", "Sofia", "Göran", "Åsa", "Mats", "Ingrid", "Jörgen", "Elin", "Stefan", "Malin", "Håkan", "Linnéa",
        "Ulf", "Sara", "Örjan", "Helena", "Nils", "Märta"};
    return names;
}

const QStringList& LastNames() {
    static const QStringList names = {
        "Andersson", "Johansson", "Karlsson", "Nilsson", "Eriksson", "Larsson", "Olsson", "Persson", "Svensson",
        "Gustafsson", "Pettersson", "Jonsson", "Lindberg", "Lindström", "Lundgren", "Nyström", "Sjöberg", "Öberg",
        "Åkesson", "Bergström", "Holm", "Ekström", "Hedlund", "Wallin", "Björk", "Sandberg", "Forsberg", "Lundqvist",
        "Engström", "Söderberg"};
    return names;
}

// District names, forty in all.
const QStringList& Districts() {
    static const QStringList names = {
        "Eken", "Björken", "Lönnen", "Tallen", "Granen", "Aspen", "Lärken", "Almen", "Hasseln", "Rönnen",
        "Sälgen", "Linden", "Boken", "Ekorren", "Räven", "Haren", "Lodjuret", "Älgen", "Kråkan", "Svanen",
        "Tranan", "Hägern", "Mården", "Bävern", "Uttern", "Vitsippan", "Blåklockan", "Prästkragen", "Smörblomman",
        "Kvarnen", "Smedjan", "Bryggeriet", "Garveriet", "Hamnen", "Skeppet", "Ankaret", "Fyren", "Slottet",
        "Tornet", "Klostret"};
    return names;
}

const QStringList& Streets() {
    static const QStringList names = {
        "Storgatan", "Kyrkogatan", "Drottninggatan", "Kungsgatan", "Skolgatan", "Järnvägsgatan", "Västra vägen",
        "Östra Långgatan", "Björkvägen", "Ekvägen", "Sjögatan", "Hamngatan", "Trädgårdsgatan", "Prästgårdsvägen",
        "Ängsvägen", "Bäckvägen", "Solvägen", "Lärkvägen", "Åkervägen", "Mjölnarvägen", "Nygatan", "Torggatan",
        "Smedjegatan", "Götgatan", "Repslagaregatan", "Fabriksgatan", "Industrivägen", "Vallgatan", "Slottsgatan",
        "Södra Esplanaden"};
    return names;
}

// Names of public buildings, twelve in all.
const QStringList& NickNames() {
    static const QStringList names = {
        "Skolan", "Vårdcentralen", "Biblioteket", "Simhallen", "Brandstationen", "Förskolan Solrosen",
        "Äldreboendet Ekbacken", "Stadshuset", "Idrottshallen", "Kulturhuset", "Folkets hus", "Tingshuset"};
    return names;
}

const QStringList& BuildingNames() {
    static const QStringList names = {"Bostadshus", "Kontorshus", "Skolbyggnad", "Garage", "Förråd", "Panncentral",
                                      "Gymnastiksal", "Matsal", "Verkstad", "Lagerbyggnad"};
    return names;
}

// Takes the media as an int and casts it to the enum. The six cases return lists of 10, 3, 2, 3, 2
// and 1 names, and any value outside 1..6 falls through the switch to the El list. Temperature has
// a single name, so any index into it must be 0.
const QStringList& PointNames(int media) {
    static const QStringList el = {"Fastighetsel", "Hushållsel", "Laddstolpar", "Ventilation", "Tvättstuga",
                                   "Garage", "Kök", "Belysning utomhus", "Hiss", "Butik"};
    static const QStringList heating = {"Fjärrvärme", "Undercentral", "Fjärrvärme primär"};
    static const QStringList cooling = {"Fjärrkyla", "Komfortkyla"};
    static const QStringList cold = {"Kallvatten", "Inkommande vatten", "Bevattning"};
    static const QStringList hot = {"Varmvatten", "Varmvatten VVC"};
    static const QStringList temperature = {"Utetemperatur"};
    switch (TLokraDemoMedia(media)) {
    case TLokraDemoMedia::El: return el;
    case TLokraDemoMedia::DistrictHeating: return heating;
    case TLokraDemoMedia::DistrictCooling: return cooling;
    case TLokraDemoMedia::ColdWater: return cold;
    case TLokraDemoMedia::HotWater: return hot;
    case TLokraDemoMedia::Temperature: return temperature;
    }
    return el;
}

// Twelve route names.
const QStringList& RouteNames() {
    static const QStringList names = {"Centrum", "Norra staden", "Södra staden", "Industriområdet", "Villaområdet",
                                      "Hamnen", "Måndagsrundan", "Tisdagsrundan", "Kvartalsavläsning",
                                      "Västra förorterna", "Östra förorterna", "Skolor och förskolor"};
    return names;
}

// Six free-text counter comments.
const QStringList& CounterComments() {
    static const QStringList names = {"Sitter i källaren", "Nyckel hos vaktmästaren", "Bakom pannan",
                                      "Plomberad", "Mätarskåp vid grinden", "Ring före besök"};
    return names;
}
}  // namespace LokraDemoNames
