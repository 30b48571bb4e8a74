// Period grouping on PostgreSQL: the nodes are grouped with extract(...) and
// a period selects its rows with a half-open range of the date column
// (k.col >= start and k.col < end), which an index on the column serves.
#include "Zel/TreeRecord/ZelTreeRecordPeriodGrouper.h"

#include "Zel/Core/ZelFormat.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/TreeRecord/ZelRecordConnection.h"

#include <QDate>
#include <QLocale>

#include <optional>

namespace {
// What the statements of one grouping are built from.
struct TPeriodSource {
    QString Table;        // the grouped item's table
    QString Field;        // "k." + the date column
    QString Restriction;  // the grouping record's rows, ending in "and " (or empty)
    QString StateCount;   // ",<count of state matches>" when a state condition is set
};

// The node's inheritable condition with the node's primary key formatted into it, ready to append
// to a where clause on alias k.
QString inheritedCondition(const TZelTreeRecord& node) {
    return Format(node.InheritableExtraCondition(), node.PrimaryKey());
}

// Returns nothing when the node lacks a child class or a date column, or when the child class has
// no item. For a single-key table, the rows are restricted to keys returned by the item's key
// select plus the condition. For a multi-key table, the condition applies directly, and with no
// condition there is no restriction.
std::optional<TPeriodSource> periodSource(const TZelTreeRecord& node) {
    const TZelTreeRecordClass* childClass = node.PeriodGrouperChildClass();
    if (!childClass || node.PeriodGrouperFieldName().isEmpty()) return std::nullopt;
    const auto child = childClass->CreateMinimum();
    const TZelItem* item = child->ZelItem();
    if (!item) return std::nullopt;
    const QString condition = inheritedCondition(node);
    TPeriodSource source;
    source.Table = item->GetTableName();
    source.Field = QStringLiteral("k.") + node.PeriodGrouperFieldName();
    if (item->GetNumberOfKeyParts() < 2)
        source.Restriction = Format(QStringLiteral("k.%0:s in (%1:s) and "), item->GetPrimaryKeyPartName(0),
                                    item->GetAllKeysSQL() + u' ' + condition);
    else if (!condition.isEmpty())
        source.Restriction = QStringLiteral("1=1 ") + condition + QStringLiteral(" and ");
    // The extra column counts, per group, the rows that also match the state condition.
    if (!node.PeriodGrouperStateCondition().isEmpty())
        source.StateCount = QStringLiteral(",sum(case when 1=1 %1 then 1 else 0 end)::int")
                                .arg(node.PeriodGrouperStateCondition());
    return source;
}

QString extractOf(const QString& part, const QString& field) {
    // The cast makes PostgreSQL return an integer, which LoadFromDB reads with AsInteger.
    return QStringLiteral("extract(%1 from %2)::int").arg(part, field);
}

// field >= from and field < to.
QString dateRange(const QString& field, const QDate& from, const QDate& to) {
    // Dates are written as yyyy-MM-dd literals. The upper bound is exclusive, so a timestamp at
    // any time on the last day still falls inside the period.
    return QStringLiteral("%1>=timestamp '%2' and %1<timestamp '%3'")
        .arg(field, from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")));
}

// The first and the day after the last day of the period of a node.
std::pair<QDate, QDate> periodBounds(TPeriodGrouperLevel level, int year, int month, int day) {
    // Levels other than year, month and day give two invalid dates, and so does a month or day out
    // of range. Callers test the start date with isValid. addMonths and addYears roll over, so
    // December ends at January of the next year.
    switch (level) {
    case PeriodGrouperLevelYear: {
        const QDate from(year, 1, 1);
        return {from, from.addYears(1)};
    }
    case PeriodGrouperLevelMonth: {
        const QDate from(year, month, 1);
        return {from, from.addMonths(1)};
    }
    case PeriodGrouperLevelDay: {
        const QDate from(year, month, day);
        return {from, from.addDays(1)};
    }
    default: return {};
    }
}

// One row per period of the level below `level` within the node's period,
// in date order: year[, month[, day]][, state count].
QString periodChildrenSQL(const TPeriodSource& source, TPeriodGrouperLevel childLevel, const QString& within) {
    // The columns grow with the child level. For example, month children select year and month,
    // with "group by 1,2 order by 1,2". The state count follows but is not grouped on. The
    // restriction ends in "and ", so within completes the where clause.
    QStringList columns{extractOf(QStringLiteral("year"), source.Field)};
    if (childLevel >= PeriodGrouperLevelMonth) columns << extractOf(QStringLiteral("month"), source.Field);
    if (childLevel >= PeriodGrouperLevelDay) columns << extractOf(QStringLiteral("day"), source.Field);
    QStringList positions;
    for (int i = 1; i <= columns.size(); ++i) positions << QString::number(i);
    return QStringLiteral("select %1%2 from %3 k where %4%5 group by %6 order by %6")
        .arg(columns.join(u','), source.StateCount, source.Table, source.Restriction, within, positions.join(u','));
}
}  // namespace

QString TZelTreeRecord::PeriodRootChildrenSQL() const {
    const std::optional<TPeriodSource> source = periodSource(*this);
    if (!source) return QString();
    // A period root lists the distinct years that have a non-null date.
    return periodChildrenSQL(*source, PeriodGrouperLevelYear, source->Field + QStringLiteral(" is not null"));
}

void TZelTreeRecordPeriodGrouper::Configure() {
    TZelTreeRecord::Configure();
    // Grouping nodes are reconfigured once placed, because only then does GetParentRecord find the
    // parent whose child class, column and connection they copy. Each level therefore inherits
    // these from the level above. Sorting stays off because the statements already order by date.
    mNoSecurity = true;
    mReConfigureInTree = true;
    mInheritPrimaryKey = true;
    mInheritTableTypeCode = true;
    mSortChildren = false;
    if (const TZelTreeRecord* parent = GetParentRecord()) {
        mPeriodGrouperChildClass = parent->PeriodGrouperChildClass();
        mPeriodGrouperFieldName = parent->PeriodGrouperFieldName();
        mUsesAlternateDatabaseConnection = parent->UsesAlternateDatabaseConnection();
    }
    mPeriodGrouperLevel = Level();
}

void TZelTreeRecordPeriodGrouper::LoadFromDB(TZelQuery& query, bool includesValues) {
    // Fields are numbered from 1 in the order periodChildrenSQL selects them. For example, a month
    // node with a state condition reads year from 1, month from 2 and the count from 3, but only
    // if the query has that column.
    int column = 1;
    Year = query.DatabaseField(column++)->AsInteger();
    if (Level() >= PeriodGrouperLevelMonth) Month = query.DatabaseField(column++)->AsInteger();
    if (Level() >= PeriodGrouperLevelDay) Day = query.DatabaseField(column++)->AsInteger();
    if (!PeriodGrouperStateCondition().isEmpty() && query.NumberOfFields() >= column)
        mStateCount = query.DatabaseField(column)->AsInteger();
    TZelTreeRecord::LoadFromDB(query, includesValues);
}

void TZelTreeRecordPeriodGrouper::ConfigureLoaded() {
    TZelTreeRecord::ConfigureLoaded();
    // Nothing is built until loading is done or for the base level. Invalid bounds turn the range
    // into 1=0, which selects no rows.
    if (!mLoadingDone || Level() == PeriodGrouperLevelNone) return;
    const auto [from, to] = periodBounds(Level(), Year, Month, Day);
    const QString field = QStringLiteral("k.") + mPeriodGrouperFieldName;
    mPeriodCondition = inheritedCondition(*this) + QStringLiteral(" and ") +
                       (from.isValid() ? dateRange(field, from, to) : QStringLiteral("1=0")) + u' ';
    if (!mPeriodGrouperStateCondition.isEmpty()) {
        // A count missing from the grouping query, or cleared by Refresh, is fetched with its own
        // count query over the period. A positive count sets the default state index to 1.
        if (!mStateCount) {
            const std::optional<TPeriodSource> source = periodSource(*this);
            TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
            mStateCount = source ? GetSQLInteger(QStringLiteral("select count(*) from ") + source->Table +
                                                 QStringLiteral(" k where 1=1 ") + mPeriodCondition +
                                                 mPeriodGrouperStateCondition)
                                 : 0;
        }
        if (*mStateCount > 0) mDefaultStateIndex = 1;
    }
    // Only day nodes list the grouped records, as child class 1 restricted to the day's period.
    if (Level() == PeriodGrouperLevelDay && mPeriodGrouperChildClass)
        SetChildClass(1, *mPeriodGrouperChildClass, mPeriodCondition);
}

void TZelTreeRecordPeriodGrouper::AddChildren() {
    // The base children come first; for a day node these include the grouped records. Year and
    // month nodes then add one node for each month or day that has rows, in date order.
    TZelTreeRecord::AddChildren();
    const TZelTreeRecordClass* next = Level() == PeriodGrouperLevelYear    ? &TZelTreeRecordPeriodGrouperMonth::Class()
                                      : Level() == PeriodGrouperLevelMonth ? &TZelTreeRecordPeriodGrouperDay::Class()
                                                                           : nullptr;
    if (!next) return;
    const std::optional<TPeriodSource> source = periodSource(*this);
    const auto [from, to] = periodBounds(Level(), Year, Month, Day);
    if (!source || !from.isValid()) return;
    const TPeriodGrouperLevel childLevel = Level() == PeriodGrouperLevelYear ? PeriodGrouperLevelMonth
                                                                              : PeriodGrouperLevelDay;
    AddChildrenFromSQL(*next, *this, periodChildrenSQL(*source, childLevel, dateRange(source->Field, from, to)), true);
}

void TZelTreeRecordPeriodGrouper::Refresh(bool quick) {
    // Clearing the count stops ConfigureLoaded from reusing the value the grouping query brought.
    mStateCount.reset();
    TZelTreeRecord::Refresh(quick);
}

// A month shows the locale's long month name and a day the locale's short date. Values out of
// range fall back to the base display name.
QString TZelTreeRecordPeriodGrouper::GetDisplayName() const {
    switch (Level()) {
    case PeriodGrouperLevelYear: return QString::number(Year);
    case PeriodGrouperLevelMonth:
        if (Month >= 1 && Month <= 12) return QLocale().monthName(Month, QLocale::LongFormat);
        break;
    case PeriodGrouperLevelDay: {
        const QDate date(Year, Month, Day);
        if (date.isValid()) return QLocale().toString(date, QLocale::ShortFormat);
        break;
    }
    default: break;
    }
    return TZelTreeRecord::GetDisplayName();
}

int TZelTreeRecordPeriodGrouper::GetImageIndex() const {
    const TZelTreeRecord* parent = GetParentRecord();
    // A grouper with no parent record, directly under the root, uses its own image.
    return parent ? parent->GetImageIndex() : TZelTreeRecord::GetImageIndex();
}
