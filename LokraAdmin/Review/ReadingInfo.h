#pragma once
// A reading joined with what the back office knows about its counter: the
// counter, its consumption point, the estate and address names, the newest
// stored counter reading, and the figures computed from them (the monthly
// consumption of this reading, the comparable consumption and their ratio).
//
// The reading lives in the product database (standard connection); the rest
// in the back office (alternate connection), which Load selects while it
// reads. Many readings at once: TReadingInfoLoader (ReadingInfoLoader.h).
#include "LokraAdmin/Records/DatabaseLokra.h"
#include "LokraAdmin/Review/ReadingChecks.h"
#include "LokraAdmin/Review/ReadingDelivery.h"
#include "Zel/Records/DatabaseZelConsumption.h"
#include "Zel/Records/DatabaseZelEstate.h"

#include <memory>

class TReadingInfoLoader;

class TReadingInfo {
public:
    TReadingInfo();
    ~TReadingInfo();
    TReadingInfo(const TReadingInfo&) = delete;
    TReadingInfo& operator=(const TReadingInfo&) = delete;

    int ReadingCode() const { return mReadingCode; }
    void SetReadingCode(int readingCode) { mReadingCode = readingCode; }

    // Fills everything for ReadingCode, record by record. A reading whose
    // counter or consumption point is unknown keeps empty names, reads
    // "Okänd mätare" and has no figures (-1).
    void Load();
    // The current consumption again from the reading's present values (the
    // edit dialog calls it after every change).
    void ReCalculateCurrentConsumption();
    // Delivers the reading to Kvarn and gives it newStatusCode (ReadingDelivery.h).
    TReadingDelivery TransferToKvarn(int newStatusCode) { return TransferReadingToKvarn(*this, newStatusCode); }

    // --- The records.
    TReading& Reading() { return *mReading; }
    const TReading& Reading() const { return *mReading; }
    const TCounter& Counter() const { return *mCounter; }
    const TConsumptionPoint& ConsumptionPoint() const { return *mConsumptionPoint; }
    const TEstateName& EstateNameRecord() const { return *mEstateName; }
    const TEstateAddressName& EstateAddressNameRecord() const { return *mEstateAddressName; }
    // The newest reading the back office holds for the counter.
    const TCounterReading& LastReading() const { return *mLastCounterReading; }

    // --- What the lists and the view show.
    // Counter and consumption point were both found.
    bool Valid() const { return mValid; }
    int NumberOfCounters() const { return mNumberOfCounters; }
    QString EstateName() const;
    QString EstateAddressName() const;
    QString ConsumptionPointName() const;
    QString CounterName() const;
    QString ReadingDate() const;
    QString SyncDate() const;
    double CurrentConsumption() const { return mCurrentConsumption; }
    double LastConsumption() const { return mLastConsumption; }
    // This month's consumption against the comparable one; 1 when either is unknown.
    double Diff() const;
    // Whether the deviation is beyond the warning level (percent).
    bool IsDeviating(double warningLevelPercent) const;
    int ConsumptionPointTypeCode() const;
    QString StatusName() const;
    int ImageIndexStatus() const;

    // The point's type "Name (AUnit)" and " Name/ConsumptionPointNumber".
    QString GetConsumptionPointDisplayName() const;
    // "CounterGroupOrder: " when there is one, then "CounterNumber Name Comment".
    QString GetCounterDisplayName() const;

    // This reading's monthly consumption from the records as they are now; -1
    // when it cannot be computed.
    double CalculateCurrentConsumption() const;

    // --- The checks (ReadingChecks.h), from the reading's present values: the
    // edit dialog asks again after every change.
    const TReadingCheckFacts& CheckFacts() const { return mCheckFacts; }
    // Reads the facts again for the reading's present date (Load reads them
    // for the stored one): three statements at the most.
    void ReloadCheckFacts();
    TReadingCheckInput CheckInput() const;
    TReadingChecks Checks(const TReadingCheckRules& rules) const { return EvaluateReadingChecks(CheckInput(), rules); }

private:
    friend class TReadingInfoLoader;

    // Every record empty and no figures, as a new object is.
    void reset();
    double calculateComparableConsumption() const;
    void loadRecords();

    int mReadingCode = noValue;
    std::unique_ptr<TReading> mReading;
    std::unique_ptr<TEstateName> mEstateName;
    std::unique_ptr<TEstateAddressName> mEstateAddressName;
    std::unique_ptr<TConsumptionPoint> mConsumptionPoint;
    std::unique_ptr<TCounter> mCounter;
    std::unique_ptr<TCounterReading> mLastCounterReading;
    bool mValid = false;
    // -1 until they can be computed: an unknown counter shows no consumption, not 0.
    double mCurrentConsumption = -1;
    double mLastConsumption = -1;
    int mNumberOfCounters = 0;
    TReadingCheckFacts mCheckFacts;
};

// The text of the counter and point names when they are unknown.
QString UnknownCounterText();  // "Okänd mätare"

// How many months before a reading's reference month the checks look at: the
// setting of the stopped-counter check (ReadingCheckStoppedMonthsSetting).
int ReadingCheckMonthsToLoad();

// The back office's ways to a reading's surroundings (alternate connection selected).
int GetConsumptionPointOfCounter(int counterCode);
int GetEstateCodeOfAddress(int addressCode);
