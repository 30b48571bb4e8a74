#pragma once
// The consumption-point type list and the other process-wide back-office
// lists built at start-up: all types (with their attributes), the degree type
// (outdoor temperature for degree-day correction), all type classes and all
// type groups, and the tree image of each type.
//
// These come from the back-office database: load them with the alternate
// connection selected. The process-wide lists belong to the main thread:
// another thread that reaches them raises an internal error. LoadConsumptionLists/FreeConsumptionLists do the whole
// start-up and shutdown step, switching the connection themselves.
#include "Zel/Records/DatabaseZelConsumption.h"
#include "Zel/Records/ZelItemClass.h"

#include <map>

class TConsumptionPointTypes {
public:
    TConsumptionPointTypes() = default;
    // Drops the attribute cache of the type class with the records.
    ~TConsumptionPointTypes();
    TConsumptionPointTypes(const TConsumptionPointTypes&) = delete;
    TConsumptionPointTypes& operator=(const TConsumptionPointTypes&) = delete;

    bool Load();
    // Loads every type with its attributes and registers each type's tree
    // image. The first type named exactly "Temperatur" with image 46 is the
    // degree type; when there is none, a "Temperatur" group, class and type
    // are created in one transaction and the list is loaded again.
    bool Load(int& degreeConsumptionPointTypeCode);

    // Throws "Okänd ConsumptionPointTypeCode (<code>)" for an unknown code.
    TConsumptionPointType& GetConsumptionPointType(int consumptionPointTypeCode) const;
    bool GetConsumptionPointTypeExists(int consumptionPointTypeCode) const;
    // Position in the list (ordered by the code's decimal text), -1 when absent.
    int GetConsumptionPointTypeIndex(int consumptionPointTypeCode) const;
    TConsumptionPointType& GetConsumptionPointTypeWithIndex(int consumptionPointTypeIndex) const;
    // Name + " (" + AUnit + ")".
    static QString GetConsumptionPointTypeDisplayName(const TConsumptionPointType& consumptionPointType);
    QString GetConsumptionPointTypeDisplayName(int consumptionPointTypeCode) const;

    int Count() const { return static_cast<int>(mTypes.size()); }

private:
    void fill(int& degreeConsumptionPointTypeCode);
    void createDegreeType();

    TZelItemList mTypes;
};

// --- The process-wide lists ---------------------------------------------------------

// The loaded type list, or null before LoadConsumptionPointTypes.
const TConsumptionPointTypes* ConsumptionPointTypeList();
// The degree type's code, -1 before loading.
int DegreeConsumptionPointTypeCode();
// All type classes and all type groups, keyed by the code's decimal text.
const TZelItemList& ConsumptionPointTypeClasses();
const TZelItemList& ConsumptionPointTypeGroups();

// The tree image of a consumption-point type (its "ConsumptionPointTypeImageIndex"
// attribute), -1 when it has none.
int ConsumptionPointTypeImageIndex(int consumptionPointTypeCode);
void RegisterConsumptionPointTypeImage(int consumptionPointTypeCode, int imageIndex);

// Registers the product's attributes of consumption points, types and type groups.
void RegisterConsumptionAttributes();
void FreeConsumptionAttributes();
void LoadConsumptionPointTypes();
void FreeConsumptionPointTypes();
void LoadConsumptionPointTypeClasses();
void FreeConsumptionPointTypeClasses();
void LoadConsumptionPointTypeGroups();
void FreeConsumptionPointTypeGroups();
int GetConsumptionPointTypeIndex(int consumptionPointTypeCode);
TConsumptionPointType& GetConsumptionPointTypeWithIndex(int consumptionPointTypeIndex);

// The start-up step: on the alternate connection, register the attributes and
// load the type list, the classes and the groups.
void LoadConsumptionLists();
// The shutdown step: free them in the order types, classes, groups, attributes.
void FreeConsumptionLists();
