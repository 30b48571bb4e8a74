#pragma once
// The user's view options, kept in a settings store. Group switches say which
// options a program uses; only switched-on groups are loaded and saved.
#include <QString>

class TZelSettings;

class TZelViewSettings {
public:
    // store: null = GlobalSettings.
    explicit TZelViewSettings(TZelSettings* store = nullptr) : mStore(store) {}

    void Load();
    void Save();

    // Group switches.
    bool ViewTreeSettings = false;
    bool ViewEmptySettings = false;
    bool ViewOrderSettings = false;
    bool ViewCounterSettings = false;
    bool ViewConsumptionPointSettings = false;
    bool ViewInvoiceTemplateSettings = false;
    bool ViewBuildingSettings = false;
    bool ViewTimeReportSettings = false;
    bool ViewViewConsumptionPointsSettings = false;
    bool ViewViewZelJournalFilterSettings = false;

    // Options, with their defaults.
    bool ViewTree = true;
    bool ViewEmptyEstates = true;
    bool ViewEmptyAccounts = true;
    bool ViewDegreeDayAreaByCode = true;
    bool ViewCorrectionCounters = true;
    bool ViewStoppedCounters = true;
    bool ViewConsumptionPointStopped = true;
    bool ViewConsumptionPointActive = true;
    bool ViewConsumptionPointVirtual = true;
    bool ViewConsumptionPointSub = true;
    bool ViewInvoiceTemplateDone = true;
    bool ViewBuildings = true;
    bool ViewTimeReport = false;
    bool ViewConsumptionPoints = true;
    bool ViewZelJournalBudgetPreConditions = false;

private:
    struct TOption;
    template <class F>
    void forEachOption(F&& f);
    TZelSettings& store() const;

    TZelSettings* mStore;
};
