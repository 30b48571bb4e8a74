/*
 * Keeps the consumption-point type list and the process-wide lists of types, classes, groups and
 * type images in one main-thread singleton, and loads and frees them. Filling the type list reads
 * every type with its attributes, registers each type's image index and recognises the degree type
 * by its name and image. When the degree type is missing, it is created in one transaction and the
 * list is filled again. The attributes must be registered before the types are loaded, since both
 * fill and createDegreeType depend on the image attribute.
 */
#include "Zel/Records/Energy/ConsumptionPointTypes.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Core/ZelMainThread.h"
#include "Zel/Records/ZelItemList.h"

#include <iterator>
#include <memory>

namespace {
const QString kImageIndexAttribute = QStringLiteral("ConsumptionPointTypeImageIndex");
const QString kDegreeName = QStringLiteral("Temperatur");
const QString kDegreeUnit = QStringLiteral("°");
// The degree type is recognised by this image index together with kDegreeName; createDegreeType
// writes the same pair.
constexpr int kDegreeImageIndex = 46;

// Process-wide, from start-up to shutdown; main thread only (no lock).
struct TConsumptionLists {
    // Owned here and null until LoadConsumptionPointTypes installs a list.
    std::unique_ptr<TConsumptionPointTypes> Types;
    int DegreeTypeCode = noValue;
    TZelItemList Classes;
    TZelItemList Groups;
    // Type code to image index, written only by RegisterConsumptionPointTypeImage. No free
    // function clears it: a reload overwrites the entries code by code.
    std::map<int, int> TypeImages;
};

TConsumptionLists& lists() {
    // The thread check runs on every access, before the instance is touched.
    RequireMainThread("förbrukningspunkttyperna");
    // Never destroyed: the shutdown frees the lists (FreeConsumptionLists);
    // lists still loaded at exit are left to the system, since freeing the
    // type list drops a per-thread attribute cache that is gone by then.
    static TConsumptionLists* const instance = new TConsumptionLists;
    return *instance;
}

// The cast is unchecked; it relies on mTypes being filled only from
// TConsumptionPointType::Class().
TConsumptionPointType& asType(TZelItem& item) { return static_cast<TConsumptionPointType&>(item); }

[[noreturn]] void unknownType(int code) {
    // Being noreturn lets callers use the found iterator right after the call without another
    // test.
    throw EZelInternalError(Format(QStringLiteral("Okänd ConsumptionPointTypeCode (%d)"), code));
}
}  // namespace

// --- TConsumptionPointTypes ------------------------------------------------------------

TConsumptionPointTypes::~TConsumptionPointTypes() { TConsumptionPointType::Class().FreeAttributes(); }

bool TConsumptionPointTypes::Load() {
    int degreeConsumptionPointTypeCode = noValue;
    // The degree code is discarded, and the result is always true.
    return Load(degreeConsumptionPointTypeCode);
}

bool TConsumptionPointTypes::Load(int& degreeConsumptionPointTypeCode) {
    // This is reset first, so the "first match" test in fill starts fresh.
    degreeConsumptionPointTypeCode = noValue;
    fill(degreeConsumptionPointTypeCode);
    // There is only one retry: if the created type is still not recognised, the code stays noValue
    // and nothing loops.
    if (degreeConsumptionPointTypeCode == noValue) {
        createDegreeType();
        fill(degreeConsumptionPointTypeCode);
    }
    return true;
}

void TConsumptionPointTypes::fill(int& degreeConsumptionPointTypeCode) {
    // Cleared first, so the second fill after createDegreeType does not keep entries from the
    // first.
    mTypes.clear();
    const TZelItemClass& typeClass = TConsumptionPointType::Class();
    FillZelItemList(mTypes, typeClass);
    // All attributes are fetched in one call before the loop reads each type's image index.
    typeClass.LoadAttributeValuesForAll(&mTypes, nullptr);
    for (auto& [key, item] : mTypes) {
        const TConsumptionPointType& type = asType(*item);
        const int imageIndex = type.GetAttributeValueAsInteger(kImageIndexAttribute);
        if (imageIndex != noValue) RegisterConsumptionPointTypeImage(type.ConsumptionPointTypeCode, imageIndex);
        // Only the first match in map order counts, and that order is textual: if codes 10 and 9
        // both match, "10" sorts before "9", so 10 wins.
        if (degreeConsumptionPointTypeCode == noValue && imageIndex == kDegreeImageIndex && type.Name == kDegreeName)
            degreeConsumptionPointTypeCode = type.ConsumptionPointTypeCode;
    }
}

// The group, class and type go in together or not at all: a half-made degree
// type would be made again at every start.
void TConsumptionPointTypes::createDegreeType() {
    // Without the image attribute the new type could never be recognised again.
    if (!TConsumptionPointType::Class().Attributes().Find(kImageIndexAttribute))
        throw EZelInternalError(QStringLiteral("Internt fel: attributet ") + kImageIndexAttribute +
                                QStringLiteral(" är inte registrerat"));
    // Every insert and the attribute save below run inside this transaction.
    TZelTransaction transaction;
    auto group = TConsumptionPointTypeGroup::New();
    group->Name = kDegreeName;
    // The key is drawn before Insert, because the type below needs the group's code.
    group->RequireNextPrimaryKey();
    group->Insert();

    auto typeClass = TConsumptionPointTypeClass::New();
    typeClass->Name = kDegreeName;
    typeClass->AUnit = kDegreeUnit;
    typeClass->RequireNextPrimaryKey();
    typeClass->Insert();

    auto type = TConsumptionPointType::New();
    type->Name = kDegreeName;
    type->AUnit = kDegreeUnit;
    type->ConsumptionPointTypeGroupCode = group->ConsumptionPointTypeGroupCode;
    // This links the type to the group and class inserted just above, so those inserts must come
    // first.
    type->ConsumptionPointTypeClassCode = typeClass->ConsumptionPointTypeClassCode;
    type->ConversionFactor = 1.0;
    type->SingleConsumptionPoint = true;
    type->SumConsumptionPoint = false;
    type->UseDegreeDayCorrection = false;
    type->RequireNextPrimaryKey();
    type->Insert();
    // The image attribute is set and saved only after the type's Insert.
    type->SetAttributeValueAsInteger(kImageIndexAttribute, kDegreeImageIndex);
    type->SaveAttributeValues();
    transaction.CommitOrThrow(QStringLiteral("InsertConsumptionPointType"));

    // After the commit, the new type's image is registered and the group and class lists are
    // reloaded to include the new rows. The type list itself is refilled by the second fill in
    // Load.
    RegisterConsumptionPointTypeImage(type->ConsumptionPointTypeCode, kDegreeImageIndex);
    LoadConsumptionPointTypeGroups();
    LoadConsumptionPointTypeClasses();
}

TConsumptionPointType& TConsumptionPointTypes::GetConsumptionPointType(int consumptionPointTypeCode) const {
    // The list is keyed by the code's decimal text.
    auto found = mTypes.find(QString::number(consumptionPointTypeCode));
    if (found == mTypes.end()) unknownType(consumptionPointTypeCode);
    return asType(*found->second);
}

bool TConsumptionPointTypes::GetConsumptionPointTypeExists(int consumptionPointTypeCode) const {
    return mTypes.count(QString::number(consumptionPointTypeCode)) != 0;
}

int TConsumptionPointTypes::GetConsumptionPointTypeIndex(int consumptionPointTypeCode) const {
    auto found = mTypes.find(QString::number(consumptionPointTypeCode));
    // The index is the position in text order, found by a linear walk: with codes 1, 10 and 2,
    // code 2 has index 2.
    return found == mTypes.end() ? noValue : static_cast<int>(std::distance(mTypes.begin(), found));
}

TConsumptionPointType& TConsumptionPointTypes::GetConsumptionPointTypeWithIndex(int consumptionPointTypeIndex) const {
    // The range test covers negative indexes and indexes at or past Count.
    if (consumptionPointTypeIndex < 0 || consumptionPointTypeIndex >= Count())
        throw EZelInternalError(
            Format(QStringLiteral("Internt fel: ConsumptionPointTypeIndex %d utanför listan"), consumptionPointTypeIndex));
    return asType(*std::next(mTypes.begin(), consumptionPointTypeIndex)->second);
}

QString TConsumptionPointTypes::GetConsumptionPointTypeDisplayName(const TConsumptionPointType& consumptionPointType) {
    // For example, "Temperatur" with unit "°" gives "Temperatur (°)".
    return consumptionPointType.Name + QStringLiteral(" (") + consumptionPointType.AUnit + u')';
}

QString TConsumptionPointTypes::GetConsumptionPointTypeDisplayName(int consumptionPointTypeCode) const {
    return GetConsumptionPointTypeDisplayName(GetConsumptionPointType(consumptionPointTypeCode));
}

// --- The process-wide lists -----------------------------------------------------------------

const TConsumptionPointTypes* ConsumptionPointTypeList() { return lists().Types.get(); }
int DegreeConsumptionPointTypeCode() { return lists().DegreeTypeCode; }
const TZelItemList& ConsumptionPointTypeClasses() { return lists().Classes; }
const TZelItemList& ConsumptionPointTypeGroups() { return lists().Groups; }

int ConsumptionPointTypeImageIndex(int consumptionPointTypeCode) {
    const auto& images = lists().TypeImages;
    auto found = images.find(consumptionPointTypeCode);
    // A code that was never registered gives noValue.
    return found == images.end() ? noValue : found->second;
}

void RegisterConsumptionPointTypeImage(int consumptionPointTypeCode, int imageIndex) {
    // A second registration for the same code replaces the first.
    lists().TypeImages[consumptionPointTypeCode] = imageIndex;
}

void RegisterConsumptionAttributes() {
    struct Attribute {
        const TZelItemClass& itemClass;
        const char* name;
        int type;
        const char* displayName;
    };
    // Ten attributes over three classes, each with a name, a value type and a display name.
    const Attribute attributes[] = {
        {TConsumptionPoint::Class(), "ConsumptionPointMajor", AttributeTypeBoolean, "Större förbrukningspunkt"},
        {TConsumptionPoint::Class(), "ConsumptionPointMinor", AttributeTypeInteger, "Mindre förbrukningspunkt"},
        {TConsumptionPoint::Class(), "ConsumptionPointCheckListLevel", AttributeTypeInteger,
         "Avvikelse för kontroll-lista"},
        {TConsumptionPoint::Class(), "ConsumptionPointCheckListLevelMonth", AttributeTypeInteger,
         "Månadsavvikelse för kontroll-lista"},
        {TConsumptionPoint::Class(), "ConsumptionPointCounterTypeNumber", AttributeTypeInteger, "Mätartypnummer"},
        {TConsumptionPointType::Class(), "ConsumptionPointTypeImageIndex", AttributeTypeInteger,
         "ImageIndex för ikon"},
        {TConsumptionPointType::Class(), "ConsumptionPointTypeCheckListLevel", AttributeTypeInteger,
         "Avvikelse för kontroll-lista"},
        {TConsumptionPointType::Class(), "ConsumptionPointTypeCheckListLevelMonth", AttributeTypeInteger,
         "Månadsavvikelse för kontroll-lista"},
        {TConsumptionPointTypeGroup::Class(), "ConsumptionPointTypeGroupCheckListLevel", AttributeTypeInteger,
         "Avvikelse för kontroll-lista"},
        {TConsumptionPointTypeGroup::Class(), "ConsumptionPointTypeGroupCheckListLevelMonth", AttributeTypeInteger,
         "Månadsavvikelse för kontroll-lista"},
    };
    for (const Attribute& a : attributes)
        a.itemClass.AddAttribute(QString::fromUtf8(a.name), a.type, QString::fromUtf8(a.displayName), true);
}

void FreeConsumptionAttributes() {
    TConsumptionPoint::Class().FreeAttributes();
    TConsumptionPointType::Class().FreeAttributes();
    TConsumptionPointTypeGroup::Class().FreeAttributes();
}

void LoadConsumptionPointTypes() {
    // The old list is freed before the new one is built. If Load throws, Types stays null and the
    // degree code stays noValue, because the new list is installed only after Load returns.
    FreeConsumptionPointTypes();
    auto types = std::make_unique<TConsumptionPointTypes>();
    int degreeTypeCode = noValue;
    types->Load(degreeTypeCode);
    lists().Types = std::move(types);
    lists().DegreeTypeCode = degreeTypeCode;
}

void FreeConsumptionPointTypes() {
    lists().Types.reset();
    lists().DegreeTypeCode = noValue;
}

void LoadConsumptionPointTypeClasses() {
    FreeConsumptionPointTypeClasses();
    // As with the types, the old list is dropped first, then replaced by a freshly built one.
    lists().Classes = CreateZelItemList(TConsumptionPointTypeClass::Class());
}

void FreeConsumptionPointTypeClasses() { lists().Classes.clear(); }

void LoadConsumptionPointTypeGroups() {
    FreeConsumptionPointTypeGroups();
    lists().Groups = CreateZelItemList(TConsumptionPointTypeGroup::Class());
}

void FreeConsumptionPointTypeGroups() { lists().Groups.clear(); }

int GetConsumptionPointTypeIndex(int consumptionPointTypeCode) {
    const TConsumptionPointTypes* types = ConsumptionPointTypeList();
    // Before loading, this gives noValue instead of throwing.
    return types ? types->GetConsumptionPointTypeIndex(consumptionPointTypeCode) : noValue;
}

TConsumptionPointType& GetConsumptionPointTypeWithIndex(int consumptionPointTypeIndex) {
    const TConsumptionPointTypes* types = ConsumptionPointTypeList();
    if (!types) throw EZelInternalError(QStringLiteral("Internt fel: förbrukningspunkttyperna är inte laddade"));
    return types->GetConsumptionPointTypeWithIndex(consumptionPointTypeIndex);
}

void LoadConsumptionLists() {
    // The alternate connection stays selected for the whole step, since the object lives to the
    // end of the function.
    TZelAlternateConnection alternate;
    RegisterConsumptionAttributes();
    LoadConsumptionPointTypes();
    LoadConsumptionPointTypeClasses();
    LoadConsumptionPointTypeGroups();
}

void FreeConsumptionLists() {
    // The types are freed before the attributes: the type list's destructor frees the type class's
    // attributes, and FreeConsumptionAttributes then frees those of all three classes.
    FreeConsumptionPointTypes();
    FreeConsumptionPointTypeClasses();
    FreeConsumptionPointTypeGroups();
    FreeConsumptionAttributes();
}
