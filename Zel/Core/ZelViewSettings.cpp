/*
 * Loads and saves the view options through a settings store, one setting per option, named after
 * its field. A static table pairs each option with the group switch that guards it, its default
 * and a save flag. forEachOption walks that table and hands the callback only the entries whose
 * switch is on, so Load and Save touch exactly the same settings. Each call to store() resolves
 * the store afresh: the one given to the constructor, or the global settings when none was given.
 */
#include "Zel/Core/ZelViewSettings.h"

#include "Zel/Core/ZelSettings.h"

// One row of the option table. group and option are pointers to bool members, read through this->*
// on the instance being loaded or saved, so one static table serves every TZelViewSettings.
struct TZelViewSettings::TOption {
    bool TZelViewSettings::*group;
    bool TZelViewSettings::*option;
    const char* name;
    bool defaultValue;
    bool ignoreIfMissing;  // how Save writes it
};

template <class F>
void TZelViewSettings::forEachOption(F&& f) {
    using V = TZelViewSettings;
    // Built once and shared by all instances. The entry order is the order in which settings are
    // registered, read and written.
    static const TOption options[] = {
        {&V::ViewTreeSettings, &V::ViewTree, "ViewTree", true, true},
        {&V::ViewEmptySettings, &V::ViewEmptyEstates, "ViewEmptyEstates", true, true},
        {&V::ViewEmptySettings, &V::ViewEmptyAccounts, "ViewEmptyAccounts", true, true},
        {&V::ViewOrderSettings, &V::ViewDegreeDayAreaByCode, "ViewDegreeDayAreaByCode", true, false},
        {&V::ViewCounterSettings, &V::ViewCorrectionCounters, "ViewCorrectionCounters", true, false},
        {&V::ViewCounterSettings, &V::ViewStoppedCounters, "ViewStoppedCounters", true, false},
        {&V::ViewConsumptionPointSettings, &V::ViewConsumptionPointStopped, "ViewConsumptionPointStopped", true, false},
        {&V::ViewConsumptionPointSettings, &V::ViewConsumptionPointActive, "ViewConsumptionPointActive", true, false},
        {&V::ViewConsumptionPointSettings, &V::ViewConsumptionPointVirtual, "ViewConsumptionPointVirtual", true, false},
        {&V::ViewConsumptionPointSettings, &V::ViewConsumptionPointSub, "ViewConsumptionPointSub", true, false},
        {&V::ViewInvoiceTemplateSettings, &V::ViewInvoiceTemplateDone, "ViewInvoiceTemplateDone", true, false},
        {&V::ViewBuildingSettings, &V::ViewBuildings, "ViewBuildings", true, false},
        {&V::ViewTimeReportSettings, &V::ViewTimeReport, "ViewTimeReport", false, false},
        {&V::ViewViewConsumptionPointsSettings, &V::ViewConsumptionPoints, "ViewConsumptionPoints", true, false},
        {&V::ViewViewZelJournalFilterSettings, &V::ViewZelJournalBudgetPreConditions,
         "ViewZelJournalBudgetPreConditions", false, false},
    };
    for (const TOption& o : options)
        if (this->*o.group) f(o);
}

TZelSettings& TZelViewSettings::store() const { return mStore ? *mStore : GlobalSettings(); }

void TZelViewSettings::Load() {
    forEachOption([this](const TOption& o) {
        const QString name = QString::fromLatin1(o.name);
        // On every Load, the name is registered again with the table's default before its value is
        // read into the option field.
        store().ReRegisterSetting(name, o.defaultValue);
        store().GetSetting(name, this->*o.option);
    });
}

void TZelViewSettings::Save() {
    forEachOption([this](const TOption& o) {
        store().SetSetting(QString::fromLatin1(o.name), this->*o.option, o.ignoreIfMissing);
    });
}
