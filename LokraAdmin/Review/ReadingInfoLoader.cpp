/*
 * Loads many readings at once, one set-based statement per kind of record instead of
 * TReadingInfo::Load's record-by-record queries. Load creates one TReadingInfo per code and then
 * narrows the set step by step: readings from the product database, then from the back office the
 * counters, the points with their names, the same-month facts, the newest stored readings and the
 * month values, each statement taking all its codes as one PostgreSQL integer array. Multi-hashes
 * from a code to its infos carry each row back to every info sharing that code. A final loop
 * computes the same figures Load does.
 */
#include "LokraAdmin/Review/ReadingInfoLoader.h"

#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/ReadingFigures.h"
#include "Zel/Database/DatabaseFormatSettings.h"
#include "Zel/Database/ZelDatabaseModule.h"

#include <QHash>
#include <QSet>

#include <charconv>

namespace {
// The first field of the point's columns in ConsumptionPointsSQL.
constexpr int kPointColumnsField = 7;

// The select list of every column of the item class, prefixed with alias, taken from a new
// instance; FetchColumnsFromQuery reads them back from a given field on.
QString columnsOf(const TZelItemClass& itemClass, const QString& alias) {
    return itemClass.Create()->ColumnSelectList(alias);
}

// The readings by the code in a field of each row of a statement.
using TInfosByCode = QMultiHash<int, TReadingInfo*>;

// Opens sql on whatever connection is selected at the call and calls row once per result row.
template <class F>
void forEachRow(const QString& sql, F&& row) {
    auto query = OpenQuery(sql);
    for (; !query->EoF(); query->Next())
        row(*query);
}

// The distinct codes without noValue, so readings without a counter code are left out of the
// statements.
QList<int> distinctCodes(const TInfosByCode& infos) {
    QList<int> codes = infos.uniqueKeys();
    codes.removeAll(noValue);
    return codes;
}
}  // namespace

// Hashes all three key fields so that TMonthValueKey can key QHash and QSet.
size_t qHash(const TMonthValueKey& key, size_t seed) {
    return qHashMulti(seed, key.ConsumptionPointCode, key.Year, key.Month);
}

// E.g. {12, 7} gives '{12,7}'::integer[]; an empty list gives '{}'::integer[], which matches no
// row with = any.
QString IntegerArraySQL(const QList<int>& values) {
    // Written as Latin-1 digits first: a list of ten thousand codes is one allocation, not ten thousand.
    QByteArray text;
    // Twelve bytes per value cover a sign, the ten digits of any int and a comma; sixteen more
    // cover the brackets, quotes and cast.
    text.reserve(values.size() * 12 + 16);
    text += "'{";
    // Sixteen bytes hold the text of any int, so to_chars never runs out of room here.
    char digits[16];
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        const auto end = std::to_chars(digits, digits + sizeof digits, values[i]).ptr;
        text.append(digits, end - digits);
    }
    text += "}'::integer[]";
    return QString::fromLatin1(text);
}

// The order is fixed: index 0 is last year's month, index 1 the month before, then monthsBefore
// months counting back from the reference month. E.g. the 20th of March with monthsBefore 2 gives
// March of the year before, February, then February again and January.
QList<TMonthValueKey> ReadingMonthValueKeys(int consumptionPointCode, const QDateTime& readingDate, int monthsBefore) {
    const TComparableMonths comparable = ComparableMonths(readingDate);
    QList<TMonthValueKey> keys{{consumptionPointCode, comparable.LastYear.year(), comparable.LastYear.month()},
                               {consumptionPointCode, comparable.MonthBefore.year(), comparable.MonthBefore.month()}};
    const QDate reference = ReferenceMonth(readingDate);
    for (int i = 1; i <= monthsBefore; ++i) {
        const QDate month = reference.addMonths(-i);
        keys << TMonthValueKey{consumptionPointCode, month.year(), month.month()};
    }
    return keys;
}

// The three texts are spliced in as SQL, so they may be column names, as ReadingsSQL passes, or
// literal values, as ReloadCheckFacts passes; rsRemoved fills %4 in a second arg call once %1 to
// %3 are filled. The window runs from the first of the reading's month up to, not including, the
// first of the next, and the result is 0 or 1.
QString OtherReadingSameMonthSQL(const QString& counterCode, const QString& readingCode, const QString& readingDate) {
    return QStringLiteral(
               "exists(select 1 from Reading o where o.CounterCode=%1 and o.ReadingCode<>%2 and "
               "o.StatusCode<>%4 and o.ReadingDate>=date_trunc('month',%3::timestamp) and "
               "o.ReadingDate<date_trunc('month',%3::timestamp)+interval '1 month')::int")
        .arg(counterCode, readingCode, readingDate)
        .arg(rsRemoved);
}

// Field 1 is the same-month flag, or a constant 0 when the facts are skipped; the reading's
// columns start at field 2.
QString TReadingInfoLoader::ReadingsSQL(const QList<int>& readingCodes, TCheckFacts checkFacts) {
    return QStringLiteral("select %1,%2 from Reading k where k.ReadingCode=any(%3)")
        .arg(checkFacts == TCheckFacts::Skip
                 ? QStringLiteral("0")
                 : OtherReadingSameMonthSQL(QStringLiteral("k.CounterCode"), QStringLiteral("k.ReadingCode"),
                                            QStringLiteral("k.ReadingDate")),
             columnsOf(TReading::Class(), QStringLiteral("k")), IntegerArraySQL(readingCodes));
}

QString TReadingInfoLoader::CountersSQL(const QList<int>& counterCodes) {
    return QStringLiteral("select %1 from Counter k where k.CounterCode=any(%2)")
        .arg(columnsOf(TCounter::Class(), QStringLiteral("k")), IntegerArraySQL(counterCodes));
}

// Per counter the point with the lowest code, as GetConsumptionPointOfCounter picks it. The left
// joins keep a row for a counter whose point, address or names are missing, with the point's
// columns NULL; a counter with no ConsumptionPointCounter row gives no row at all.
QString TReadingInfoLoader::ConsumptionPointsSQL(const QList<int>& counterCodes) {
    return QStringLiteral(
               "select pc.CounterCode,pc.ConsumptionPointCode,"
               "(select count(*) from ConsumptionPointCounter p,Counter c "
               "where p.ConsumptionPointCode=k.ConsumptionPointCode and p.CounterCode=c.CounterCode and "
               "c.StopDate is null) as NumberOfCounters,"
               "a.EstateCode,an.Name,en.Name,%1 "
               "from (select CounterCode,min(ConsumptionPointCode) as ConsumptionPointCode "
               "from ConsumptionPointCounter where CounterCode=any(%2) group by CounterCode) pc "
               "left join ConsumptionPoint k on k.ConsumptionPointCode=pc.ConsumptionPointCode "
               "left join EstateAddress a on a.AddressCode=k.AddressCode "
               "left join EstateAddressName an on an.EstateCode=a.EstateCode and an.AddressCode=k.AddressCode "
               "left join EstateName en on en.EstateCode=a.EstateCode")
        .arg(columnsOf(TConsumptionPoint::Class(), QStringLiteral("k")), IntegerArraySQL(counterCodes));
}

// The newest reading and the month values are looked up key by key in their
// primary-key index (lateral, limit 1): a join would read the whole history.
QString TReadingInfoLoader::LastReadingsSQL(const QList<int>& counterCodes) {
    // One row per counter that has a stored reading, with the columns starting at field 1; a
    // counter without any gives no row.
    return QStringLiteral(
               "select %1 from unnest(%2) as c(CounterCode) "
               "cross join lateral (select * from CounterReading r where r.CounterCode=c.CounterCode "
               "order by r.ReadingDate desc limit 1) k")
        .arg(columnsOf(TCounterReading::Class(), QStringLiteral("k")), IntegerArraySQL(counterCodes));
}

// The four lists are unnested side by side, so entry i of each belongs to key i; days go in as ISO
// dates and readings in the database's double text. The result is the ReadingCode of each key with
// a hit.
QString TReadingInfoLoader::StoredSameMonthSQL(const QList<TStoredSameMonthKey>& keys) {
    QList<int> readings, counters;
    QStringList days, values;
    for (const TStoredSameMonthKey& key : keys) {
        readings << key.ReadingCode;
        counters << key.CounterCode;
        days << key.ReadingDate.date().toString(Qt::ISODate);
        values << QString::fromLatin1(DatabaseDoubleText(key.Reading));
    }
    return QStringLiteral(
               "select x.ReadingCode from unnest(%1,%2,'{%3}'::date[],'{%4}'::double precision[]) "
               "as x(ReadingCode,CounterCode,Day,Value) where exists(select 1 from CounterReading r "
               "where r.CounterCode=x.CounterCode and r.ReadingDate>=date_trunc('month',x.Day) and "
               "r.ReadingDate<date_trunc('month',x.Day)+interval '1 month' and "
               "not (r.ReadingDate::date=x.Day and r.Reading=x.Value))")
        .arg(IntegerArraySQL(readings), IntegerArraySQL(counters), days.join(u','), values.join(u','));
}

// Returns rows only for keys that exist; a missing month is simply absent from the result.
QString TReadingInfoLoader::MonthValuesSQL(const QList<TMonthValueKey>& keys) {
    QList<int> points, years, months;
    for (const TMonthValueKey& key : keys) {
        points << key.ConsumptionPointCode;
        years << key.Year;
        months << key.Month;
    }
    return QStringLiteral(
               "select m.ConsumptionPointCode,m.Year,m.Month,m.NormalConsumption "
               "from unnest(%1,%2,%3) as x(ConsumptionPointCode,Year,Month) "
               "cross join lateral (select v.ConsumptionPointCode,v.Year,v.Month,v.NormalConsumption "
               "from ConsumptionPointConsumptionMonthValue v where v.ConsumptionPointCode=x.ConsumptionPointCode "
               "and v.Year=x.Year and v.Month=x.Month limit 1) m")
        .arg(IntegerArraySQL(points), IntegerArraySQL(years), IntegerArraySQL(months));
}

// Each step queries only the codes the previous one found and returns early when none are left;
// infos dropped on the way keep the state of a new object, invalid with figures -1.
std::vector<std::unique_ptr<TReadingInfo>> TReadingInfoLoader::Load(const QList<int>& readingCodes,
                                                                    TCheckFacts checkFacts) {
    std::vector<std::unique_ptr<TReadingInfo>> infos;
    infos.reserve(std::size_t(readingCodes.size()));
    TInfosByCode byReading;
    for (int code : readingCodes) {
        infos.push_back(std::make_unique<TReadingInfo>());
        TReadingInfo& info = *infos.back();
        info.SetReadingCode(code);
        info.mReading->ReadingCode = code;
        byReading.insert(code, &info);
    }
    if (infos.empty()) return infos;

    // Rows are matched by ReadingCode, the first of the reading's columns in field 2; a code given
    // twice fills both infos.
    forEachRow(ReadingsSQL(byReading.uniqueKeys(), checkFacts), [&](TZelQuery& row) {
        const auto [first, last] = byReading.equal_range(row.DatabaseFieldRef(2).AsInteger());
        for (auto it = first; it != last; ++it) {
            (*it)->mReading->FetchColumnsFromQuery(row, 2);
            (*it)->mCheckFacts.OtherReadingSameMonth = row.DatabaseFieldRef(1).AsInteger() == 1;
        }
    });

    TInfosByCode byCounter;
    for (const auto& info : infos) {
        // Load asks for the counter by this code, found or not.
        info->mCounter->CounterCode = info->mReading->CounterCode;
        byCounter.insert(info->mReading->CounterCode, info.get());
    }
    const QList<int> counterCodes = distinctCodes(byCounter);
    // No reading has a counter code, so every info stays invalid.
    if (counterCodes.isEmpty()) return infos;

    // From here on every statement runs on the back office.
    TZelAlternateConnection backOffice;
    // Readings whose counter exists; the rest stay as Load leaves them.
    TInfosByCode found;
    forEachRow(CountersSQL(counterCodes), [&](TZelQuery& row) {
        const int counter = row.DatabaseFieldRef(1).AsInteger();
        const auto [first, last] = byCounter.equal_range(counter);
        for (auto it = first; it != last; ++it) {
            (*it)->mCounter->FetchColumnsFromQuery(row, 1);
            found.insert(counter, *it);
        }
    });

    TInfosByCode valid;
    // Only counters that exist are asked for. As in Load, the point code is set even when the
    // point is missing, but nothing else, and such a reading stays invalid.
    forEachRow(ConsumptionPointsSQL(found.uniqueKeys()), [&](TZelQuery& row) {
        const int counter = row.DatabaseFieldRef(1).AsInteger();
        const bool pointExists = !row.DatabaseFieldRef(kPointColumnsField).IsNull();
        const auto [first, last] = found.equal_range(counter);
        for (auto it = first; it != last; ++it) {
            TReadingInfo& info = **it;
            info.mConsumptionPoint->ConsumptionPointCode = row.DatabaseFieldRef(2).AsInteger();
            if (!pointExists) continue;
            info.mValid = true;
            info.mConsumptionPoint->FetchColumnsFromQuery(row, kPointColumnsField);
            info.mNumberOfCounters = row.DatabaseFieldRef(3).AsInteger();
            info.mEstateAddressName->AddressCode = info.mConsumptionPoint->AddressCode;
            info.mEstateAddressName->EstateCode = row.DatabaseFieldRef(4).AsInteger();
            info.mEstateAddressName->Name = row.DatabaseFieldRef(5).AsString();
            info.mEstateName->EstateCode = info.mEstateAddressName->EstateCode;
            info.mEstateName->Name = row.DatabaseFieldRef(6).AsString();
            valid.insert(counter, &info);
        }
    });
    if (valid.isEmpty()) return infos;

    QList<TStoredSameMonthKey> sameMonthKeys;
    // Only valid readings whose product-database test found nothing are checked against the stored
    // readings, as ReloadCheckFacts does.
    if (checkFacts == TCheckFacts::Read)
        for (TReadingInfo* info : std::as_const(valid))
            if (!info->mCheckFacts.OtherReadingSameMonth && !IsNullDate(info->mReading->ReadingDate))
                sameMonthKeys << TStoredSameMonthKey{info->mReadingCode, info->mCounter->CounterCode,
                                                     info->mReading->ReadingDate, info->mReading->Reading};
    if (!sameMonthKeys.isEmpty())
        forEachRow(StoredSameMonthSQL(sameMonthKeys), [&](TZelQuery& row) {
            // The statement returns ReadingCodes, so a hit goes back through byReading.
            const auto [first, last] = byReading.equal_range(row.DatabaseFieldRef(1).AsInteger());
            for (auto it = first; it != last; ++it)
                (*it)->mCheckFacts.OtherReadingSameMonth = true;
        });

    // A counter without a stored reading gets no row, so its infos keep the new record's values.
    forEachRow(LastReadingsSQL(valid.uniqueKeys()), [&](TZelQuery& row) {
        const auto [first, last] = valid.equal_range(row.DatabaseFieldRef(1).AsInteger());
        for (auto it = first; it != last; ++it)
            (*it)->mLastCounterReading->FetchColumnsFromQuery(row, 1);
    });

    // Each reading's months, worked out once: the two comparable ones first.
    const int monthsBefore = checkFacts == TCheckFacts::Read ? ReadingCheckMonthsToLoad() : 0;
    // Kept per info so that each result can be read back at the key's index.
    std::vector<std::pair<TReadingInfo*, QList<TMonthValueKey>>> months;
    months.reserve(std::size_t(valid.size()));
    // A set, so a month shared by several readings, or listed twice for one, is asked for once.
    QSet<TMonthValueKey> wanted;
    for (TReadingInfo* info : std::as_const(valid)) {
        months.emplace_back(info, ReadingMonthValueKeys(info->mConsumptionPoint->ConsumptionPointCode,
                                                        info->mReading->ReadingDate, monthsBefore));
        for (const TMonthValueKey& key : months.back().second)
            wanted.insert(key);
    }
    QHash<TMonthValueKey, double> normal;
    forEachRow(MonthValuesSQL(wanted.values()), [&](TZelQuery& row) {
        normal.insert({row.DatabaseFieldRef(1).AsInteger(), row.DatabaseFieldRef(2).AsInteger(),
                       row.DatabaseFieldRef(3).AsInteger()},
                      row.DatabaseFieldRef(4).AsFloat());
    });

    // keys[0] and keys[1] are always both read here, and ComparableConsumption takes the first
    // known. The current consumption comes last, once the counter, point and last reading are in
    // place.
    for (const auto& [info, keys] : months) {
        info->mLastConsumption =
            ComparableConsumption(normal.value(keys[0], -1.0), normal.value(keys[1], -1.0), info->mNumberOfCounters);
        info->mCheckFacts.MonthsBefore.clear();
        for (qsizetype i = 2; i < keys.size(); ++i)
            info->mCheckFacts.MonthsBefore.push_back(normal.value(keys[i], -1.0));
        info->ReCalculateCurrentConsumption();
    }
    return infos;
}
