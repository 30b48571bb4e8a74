/*
 * Loads one reading and its back-office surroundings record by record and computes its figures.
 * Load resets every record; loadRecords then fetches the reading, the counter, the point chosen by
 * GetConsumptionPointOfCounter, the estate and address names and the counter's newest stored
 * reading; ReloadCheckFacts finally gathers what the checks need. The comparable consumption comes
 * from the point's month values, the current one from the reading against the newest stored one,
 * and Diff relates the two. mValid gates everything after the counter and point lookups: while it
 * is false both figures stay -1 and the point and counter names fall back to UnknownCounterText.
 */
#include "LokraAdmin/Review/ReadingInfo.h"

#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/ReadingFigures.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Database/DatabaseFormatSettings.h"
#include "Zel/Database/ZelDatabaseModule.h"

namespace {
// The normal consumption of one month of a point; -1 when the month has none.
double normalConsumption(int consumptionPointCode, const QDate& month) {
    // A new record per call, keyed by point, year and month, so nothing from an earlier month
    // carries over.
    auto value = TConsumptionPointConsumptionMonthValue::New();
    value->ConsumptionPointCode = consumptionPointCode;
    value->Year = month.year();
    value->Month = month.month();
    // A month without a row reads as NULL, that is -1, like one without a value.
    value->Fetch();
    return value->NormalConsumption;
}
}  // namespace

QString UnknownCounterText() { return QStringLiteral("Okänd mätare"); }

int GetConsumptionPointOfCounter(int counterCode) {
    // The lowest code when a counter serves several points, so that every
    // way of loading picks the same one.
    return GetColumnInteger(QStringLiteral("ConsumptionPointCode"), QStringLiteral("ConsumptionPointCounter"),
                            QStringLiteral("CounterCode"), counterCode,
                            QStringLiteral("order by ConsumptionPointCode limit 1"));
}

// Runs on whatever connection is selected; loadRecords calls it while the back-office connection
// is selected.
int GetEstateCodeOfAddress(int addressCode) {
    return GetSQLIntegerFormat(QStringLiteral("select a.EstateCode from EstateAddress a where a.AddressCode=%d "),
                               addressCode);
}

// Starts from the same state as reset, so an object that was never loaded answers like one with an
// unknown counter.
TReadingInfo::TReadingInfo() { reset(); }

TReadingInfo::~TReadingInfo() = default;

// Replaces every record with a new one instead of clearing fields, so nothing from a previous
// ReadingCode survives a second Load.
void TReadingInfo::reset() {
    mReading = TReading::New();
    mEstateName = TEstateName::New();
    mEstateAddressName = TEstateAddressName::New();
    mConsumptionPoint = TConsumptionPoint::New();
    mCounter = TCounter::New();
    mLastCounterReading = TCounterReading::New();
    mValid = false;
    mCurrentConsumption = -1;
    mLastConsumption = -1;
    mNumberOfCounters = 0;
    mCheckFacts = {};
}

// The order matters: ReloadCheckFacts reads mValid, the counter, the point and the reading date,
// so the records must be in place first.
void TReadingInfo::Load() {
    reset();
    loadRecords();
    ReloadCheckFacts();
}

void TReadingInfo::loadRecords() {
    // The reading comes from the product database, so it is fetched before backOffice selects the
    // alternate connection for the rest of this method.
    mReading->ReadingCode = mReadingCode;
    mReading->Fetch();

    TZelAlternateConnection backOffice;
    mCounter->CounterCode = mReading->CounterCode;
    // A missing counter ends the load here with mValid still false, so the estate names stay empty
    // and both figures stay -1.
    if (!mCounter->Exists()) return;
    mCounter->Fetch();
    mConsumptionPoint->ConsumptionPointCode = GetConsumptionPointOfCounter(mCounter->CounterCode);
    // Checked before mValid is set: only when counter and point are both found is the reading
    // valid.
    if (!mConsumptionPoint->Exists()) return;
    mValid = true;
    mConsumptionPoint->Fetch();

    // Counts only this point's counters without a StopDate; ComparableConsumption divides the
    // month value by it, e.g. a normal consumption of 300 with 3 active counters gives 100.
    mNumberOfCounters = GetSQLIntegerFormat(QStringLiteral("select count(*) from ConsumptionPointCounter p,Counter c "
                                                           "where p.ConsumptionPointCode=%d and "
                                                           "p.CounterCode=c.CounterCode and c.StopDate is null "),
                                            mConsumptionPoint->ConsumptionPointCode);

    mEstateAddressName->AddressCode = mConsumptionPoint->AddressCode;
    // The point holds only the AddressCode, so the estate is looked up from the address; both name
    // records are then fetched by these keys.
    mEstateAddressName->EstateCode = GetEstateCodeOfAddress(mConsumptionPoint->AddressCode);
    mEstateAddressName->Fetch();
    mEstateName->EstateCode = mEstateAddressName->EstateCode;
    mEstateName->Fetch();

    // With no stored reading for the counter, the last reading is set to a null date and -1, the
    // values the figure functions take as unknown.
    const QDateTime lastDate = GetSQLDate(Format(
        QStringLiteral("select max(ReadingDate) from CounterReading where CounterCode=%d "), mCounter->CounterCode));
    if (!IsNullDate(lastDate)) {
        mLastCounterReading->CounterCode = mCounter->CounterCode;
        mLastCounterReading->ReadingDate = lastDate;
        mLastCounterReading->Fetch();
    } else {
        mLastCounterReading->ReadingDate = NullDate();
        mLastCounterReading->Reading = -1;
    }

    // The comparable figure first, then the current one; both need the records loaded above, and
    // Diff reads the two.
    mLastConsumption = calculateComparableConsumption();
    ReCalculateCurrentConsumption();
}

void TReadingInfo::ReloadCheckFacts() {
    // Cleared first: the facts are rebuilt for the reading's present date, which an edit may have
    // changed.
    mCheckFacts = {};
    const TReading& r = *mReading;
    // Runs even for an invalid reading, since it needs only the counter code, reading code and
    // date; it yields 1 when another reading of the counter, not a removed one, lies in the same
    // calendar month.
    if (!IsNullDate(r.ReadingDate))
        mCheckFacts.OtherReadingSameMonth =
            GetSQLInteger(QStringLiteral("select ") +
                          OtherReadingSameMonthSQL(QString::number(r.CounterCode), QString::number(mReadingCode),
                                                   QuotedSQLText(DatabaseDateTimeToStr(r.ReadingDate)))) == 1;
    if (!mValid) return;
    TZelAlternateConnection backOffice;
    // Asked only when the product database found nothing: a stored counter reading in the same
    // month counts too, except one on the same day with the same value; any returned ReadingCode,
    // not noValue, means a hit.
    if (!mCheckFacts.OtherReadingSameMonth && !IsNullDate(r.ReadingDate))
        mCheckFacts.OtherReadingSameMonth =
            GetSQLInteger(TReadingInfoLoader::StoredSameMonthSQL(
                {{mReadingCode, mCounter->CounterCode, r.ReadingDate, r.Reading}})) != noValue;

    // mid(2) drops the two comparable months, which calculateComparableConsumption already read;
    // what remains are the ReadingCheckMonthsToLoad months before the reference month, nearest
    // first.
    const QList<TMonthValueKey> keys =
        ReadingMonthValueKeys(mConsumptionPoint->ConsumptionPointCode, r.ReadingDate, ReadingCheckMonthsToLoad())
            .mid(2);
    // A month without a row is absent from the hash and becomes -1 below, so MonthsBefore gets one
    // entry per key, in key order.
    QHash<TMonthValueKey, double> normal;
    if (!keys.isEmpty()) {
        auto query = OpenQuery(TReadingInfoLoader::MonthValuesSQL(keys));
        for (; !query->EoF(); query->Next())
            normal.insert({query->DatabaseFieldRef(1).AsInteger(), query->DatabaseFieldRef(2).AsInteger(),
                           query->DatabaseFieldRef(3).AsInteger()},
                          query->DatabaseFieldRef(4).AsFloat());
    }
    for (const TMonthValueKey& key : keys)
        mCheckFacts.MonthsBefore.push_back(normal.value(key, -1.0));
}

// Copies the reading's present values together with the stored figures and facts; after an edit,
// ReCalculateCurrentConsumption and ReloadCheckFacts must run first, or new values meet old
// figures.
TReadingCheckInput TReadingInfo::CheckInput() const {
    const TReading& r = *mReading;
    TReadingCheckInput input;
    input.KnownCounter = mValid;
    input.ReadingDate = r.ReadingDate;
    input.Reading = r.Reading;
    input.WrapAround = r.WrapAround;
    input.NewCounter = r.NewCounter;
    input.StopReading = r.StopReading;
    input.StartReading = r.StartReading;
    input.WrapAroundBeforeChange = r.WrapAroundBeforeChange;
    input.LastReading = mLastCounterReading->Reading;
    input.ConsumptionReadings = mCounter->ConsumptionReadings;
    input.ReadingsBackwards = mCounter->ReadingsBackwards;
    input.CurrentConsumption = mCurrentConsumption;
    input.Diff = Diff();
    input.Facts = mCheckFacts;
    return input;
}

// A negative setting counts as zero months.
int ReadingCheckMonthsToLoad() { return std::max(0, ReadingCheckStoppedMonthsSetting().Read()); }

double TReadingInfo::calculateComparableConsumption() const {
    const TComparableMonths months = ComparableMonths(mReading->ReadingDate);
    const int point = mConsumptionPoint->ConsumptionPointCode;
    const double lastYear = normalConsumption(point, months.LastYear);
    // The month before is fetched only when last year's value is unknown; otherwise it goes in as
    // -1 and ComparableConsumption takes last year's.
    const double monthBefore = lastYear == -1 ? normalConsumption(point, months.MonthBefore) : -1;
    return ComparableConsumption(lastYear, monthBefore, mNumberOfCounters);
}

double TReadingInfo::CalculateCurrentConsumption() const {
    const TReading& r = *mReading;
    // The counter change is taken from the reading itself, so an edited stop or start reading
    // takes effect on the next recalculation.
    const TCounterChange change{r.NewCounter, r.StopReading, r.StartReading, r.NewConstant, r.WrapAroundBeforeChange};
    const double c =
        CounterConsumptionWithChange(mLastCounterReading->Reading, r.Reading, mCounter->Constant, r.WrapAround,
                                     mCounter->ConsumptionReadings, mCounter->ReadingsBackwards, change);
    if (c == -1) return -1;
    // A reading on the 20th of March refers to March, one on the 10th to February; the consumption
    // since the last stored reading's date is scaled to that month's days.
    const QDate month = ReferenceMonth(r.ReadingDate);
    const double m =
        ConsumptionPerMonth(month.year(), month.month(), c, mLastCounterReading->ReadingDate, r.ReadingDate);
    // Both -1 checks come before the multiplication by Sign, so the unknown marker is returned as
    // it is, never multiplied.
    if (m == -1) return -1;
    return m * mConsumptionPoint->Sign;
}

void TReadingInfo::ReCalculateCurrentConsumption() { mCurrentConsumption = CalculateCurrentConsumption(); }

QString TReadingInfo::EstateName() const { return mEstateName->Name; }

QString TReadingInfo::EstateAddressName() const { return mEstateAddressName->Name; }

QString TReadingInfo::ConsumptionPointName() const {
    // Without a valid counter and point the display name is not built from the empty records.
    return mValid ? GetConsumptionPointDisplayName() : UnknownCounterText();
}

QString TReadingInfo::CounterName() const { return mValid ? GetCounterDisplayName() : UnknownCounterText(); }

QString TReadingInfo::ReadingDate() const { return FormatDate(mReading->ReadingDate); }

QString TReadingInfo::SyncDate() const { return FormatDate(mReading->SyncDate); }

// E.g. a current 125 against a comparable 100 gives 1.25; when either is -1 the result is 1, no
// deviation.
double TReadingInfo::Diff() const { return RelativeValue(mCurrentConsumption, mLastConsumption); }

// Qualified with :: because this member hides the free function of the same name.
bool TReadingInfo::IsDeviating(double warningLevelPercent) const { return ::IsDeviating(Diff(), warningLevelPercent); }

int TReadingInfo::ConsumptionPointTypeCode() const { return mConsumptionPoint->ConsumptionPointTypeCode; }

QString TReadingInfo::StatusName() const { return ReadingStatusName(mReading->StatusCode); }

int TReadingInfo::ImageIndexStatus() const { return ReadingStatusImageIndex(mReading->StatusCode); }

QString TReadingInfo::GetConsumptionPointDisplayName() const {
    return mConsumptionPoint->GetConsumptionPointDisplayName(false, false);
}

QString TReadingInfo::GetCounterDisplayName() const { return mCounter->GetDisplayName(); }
