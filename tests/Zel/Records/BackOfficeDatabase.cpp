/*
 * Provides the shared fixture for the back-office database tests and column helpers that work on a
 * record of any class. The suite sets up once. It creates the test databases, connects the back
 * end to the product database, and only then attaches Kvarn as the alternate connection. Any
 * failure is stored in sSetUpError, so each test's SetUp fails with that message. The column
 * helpers walk the record's column description through TColumnAccess and switch on DataType to
 * reach each member through MemberOf: setDistinct writes values, valueText renders them,
 * isNullValue compares them with the no-value markers, and readInto loads them from a database
 * field. StoredDifferences combines CopyKeys, KeyCondition, readInto and ColumnDifferences to
 * compare a record with its stored row.
 */
#include "tests/Zel/Records/BackOfficeDatabase.h"

#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Database/DatabaseFormatSettings.h"
#include "Zel/Records/ZelItemColumns.h"

#include <cmath>

namespace {
// The columns of any record: the description is protected in the record
// base, reached here through a member pointer named in a derived class.
struct TColumnAccess : TZelItem {
    // Columns is named through the derived class, where the protected member is accessible. The
    // resulting pointer still has TZelItem as its class, so it can be applied to any record, not
    // only to TColumnAccess objects.
    static const TZelColumns& Of(const TZelItem& item) { return (item.*(&TColumnAccess::Columns))(); }
};

// Renders a value so that values can be compared and shown in messages. A column of an unhandled
// type always renders as "?", so ColumnDifferences never reports such a column.
QString valueText(const TZelItem& item, const TZelColumn& column) {
    switch (column.DataType) {
    case dtInteger: return QString::number(*static_cast<std::int32_t*>(column.MemberOf(item)));
    case dtBoolean: return *static_cast<bool*>(column.MemberOf(item)) ? QStringLiteral("true") : QStringLiteral("false");
    // Seventeen significant digits are enough to tell any two different doubles apart.
    case dtDouble: return QString::number(*static_cast<double*>(column.MemberOf(item)), 'g', 17);
    // The currency is printed as its stored integer, for example 1031234 for the value setDistinct
    // gives 103.
    case dtCurrency: return QString::number(*static_cast<TZelCurrency*>(column.MemberOf(item)));
    // The quotes keep an empty string and surrounding spaces visible in a difference message.
    case dtString: return u'"' + *static_cast<QString*>(column.MemberOf(item)) + u'"';
    case dtDateTime: return DatabaseDateTimeToStr(*static_cast<QDateTime*>(column.MemberOf(item)));
    default: return QStringLiteral("?");
    }
}

bool isNullValue(const TZelItem& item, const TZelColumn& column) {
    switch (column.DataType) {
    case dtInteger: return *static_cast<std::int32_t*>(column.MemberOf(item)) == noValue;
    // A false Boolean counts as NULL, so ColumnsNotNull leaves false Booleans out.
    case dtBoolean: return !*static_cast<bool*>(column.MemberOf(item));
    case dtDouble: return *static_cast<double*>(column.MemberOf(item)) == noValueDouble;
    case dtCurrency: return *static_cast<TZelCurrency*>(column.MemberOf(item)) == noValueCurrency;
    case dtString: return static_cast<QString*>(column.MemberOf(item))->isEmpty();
    case dtDateTime: return *static_cast<QDateTime*>(column.MemberOf(item)) == NullDate();
    default: return false;
    }
}

void readInto(const TZelItem& item, const TZelColumn& column, IZelDatabaseField& field) {
    switch (column.DataType) {
    case dtInteger: *static_cast<std::int32_t*>(column.MemberOf(item)) = field.AsInteger(); break;
    case dtBoolean: *static_cast<bool*>(column.MemberOf(item)) = field.AsBoolean(); break;
    case dtDouble: *static_cast<double*>(column.MemberOf(item)) = field.AsFloat(); break;
    // The field is read as a float and scaled to the four-decimal integer form, so 12.3456 becomes
    // 123456. Rounding, rather than truncating, keeps a value such as 123455.9999 from becoming
    // 123455.
    case dtCurrency: *static_cast<TZelCurrency*>(column.MemberOf(item)) = std::llround(field.AsFloat() * 10000.0); break;
    case dtString: *static_cast<QString*>(column.MemberOf(item)) = field.AsString(); break;
    case dtDateTime: *static_cast<QDateTime*>(column.MemberOf(item)) = field.AsDate(); break;
    default: break;
    }
}

// Every type derives its value from value, so different values give different contents. Worked
// example for value 203: integer 203, Boolean true (odd), double 203.25, currency 2031234, text
// "ä'ö203", and the date 2020-01-01 plus 203 days, 203*61 seconds and 203 ms.
void setDistinct(const TZelItem& item, const TZelColumn& column, int value) {
    switch (column.DataType) {
    case dtInteger: *static_cast<std::int32_t*>(column.MemberOf(item)) = value; break;
    case dtBoolean: *static_cast<bool*>(column.MemberOf(item)) = value % 2 == 1; break;
    // A quarter is exact in binary, so the double survives the round trip without rounding.
    case dtDouble: *static_cast<double*>(column.MemberOf(item)) = value + 0.25; break;
    case dtCurrency: *static_cast<TZelCurrency*>(column.MemberOf(item)) = TZelCurrency(value) * 10000 + 1234; break;
    case dtString: *static_cast<QString*>(column.MemberOf(item)) = QStringLiteral("ä'ö%1").arg(value); break;
    case dtDateTime:
        *static_cast<QDateTime*>(column.MemberOf(item)) =
            ZelDateTime(2020, 1, 1).addDays(value).addSecs(value * 61).addMSecs(value % 1000);
        // The milliseconds stay below 1000, so they never carry into the seconds.
        break;
    default: break;
    }
}
}  // namespace

// The Kvarn connection is attempted only after the product connection has succeeded. Errors are
// recorded rather than thrown, and SetUp reports them in every test.
void TBackOfficeDatabaseTest::SetUpTestSuite() {
    try {
        sDatabases = std::make_unique<TProductTestDatabases>(QStringLiteral("backoffice"));
    } catch (const std::exception& e) {
        sSetUpError = QString::fromUtf8(e.what());
        return;
    }
    sBackEnd = std::make_unique<TTestBackEnd>(sDatabases->Product());
    if (!sBackEnd->Connected()) {
        sSetUpError = QStringLiteral("cannot connect to the product database");
        return;
    }
    if (!sBackEnd->ConnectAlternate(sDatabases->Kvarn()))
        sSetUpError = QStringLiteral("cannot connect to the back-office database");
}

void TBackOfficeDatabaseTest::TearDownTestSuite() {
    // The back end goes first, so its connections are released before the databases they use.
    sBackEnd.reset();
    sDatabases.reset();
}

void TBackOfficeDatabaseTest::SetUp() {
    ASSERT_TRUE(sSetUpError.isEmpty()) << sSetUpError.toStdString();
    // Every test starts as kUserID. Tests that switch user return to it before they check
    // anything.
    SetCurrentUserID(kUserID);
    // As the program does at start.
    SetAllObjectsVisible(true);
}

void TBackOfficeDatabaseTest::MustExecute(const QString& sql) {
    // On failure this only returns from MustExecute, so the calling test goes on after a failed
    // statement.
    ASSERT_TRUE(ExecuteSQL(sql)) << sql.toStdString();
}

void FillColumns(TZelItem& item, int seed, bool withKeys) {
    int index = 0;
    for (const TZelColumn& column : TColumnAccess::Of(item).All()) {
        // The index counts key columns too, so a column gets the same value whether or not keys
        // are skipped. With seed 3, the fourth column gets 304.
        ++index;
        if (column.Key && !withKeys) continue;
        setDistinct(item, column, seed * 100 + index);
    }
}

void CopyKeys(const TZelItem& source, TZelItem& target) {
    // Key parts of any other type are not copied.
    for (int i = 0; i < source.GetNumberOfKeyParts(); ++i) {
        switch (source.GetPrimaryKeyPartType(i)) {
        case ZelFieldTypeInteger: target.SetPrimaryKeyPart(i, source.GetPrimaryKeyPartAsInteger(i)); break;
        case ZelFieldTypeString: target.SetPrimaryKeyPart(i, source.GetPrimaryKeyPartAsString(i)); break;
        case ZelFieldTypeDateTime: target.SetPrimaryKeyPart(i, source.GetPrimaryKeyPartAsDateTime(i)); break;
        default: break;
        }
    }
}

// Columns are paired by position, up to the shorter list, and named after expected, so both
// records should be of the same class.
QStringList ColumnDifferences(const TZelItem& expected, const TZelItem& actual) {
    QStringList differences;
    const auto& left = TColumnAccess::Of(expected).All();
    const auto& right = TColumnAccess::Of(actual).All();
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
        const QString a = valueText(expected, left[i]);
        const QString b = valueText(actual, right[i]);
        if (a != b) differences << left[i].Name + QStringLiteral(": ") + a + QStringLiteral(" != ") + b;
    }
    return differences;
}

QStringList StoredDifferences(const TZelItem& item) {
    // A fresh record of the same class is given the same keys, and each column is then filled from
    // its own single-column query.
    auto stored = item.ItemClass().Create();
    CopyKeys(item, *stored);
    for (const TZelColumn& column : TColumnAccess::Of(*stored).All()) {
        auto query = OpenQuery(QStringLiteral("select k.") + column.Name + QStringLiteral(" from ") +
                               item.GetTableName() + QStringLiteral(" k where 1=1") + KeyCondition(item));
        // A missing row gives one "no row" entry instead of column differences.
        if (query->EoF()) return {QStringLiteral("no row")};
        // The query selects one column, read as field 1.
        readInto(*stored, column, *query->DatabaseField(1));
    }
    return ColumnDifferences(item, *stored);
}

QStringList ColumnsNotNull(const TZelItem& item, bool withKeys) {
    QStringList columns;
    for (const TZelColumn& column : TColumnAccess::Of(item).All())
        if ((withKeys || !column.Key) && !isNullValue(item, column)) columns << column.Name + u'=' + valueText(item, column);
    return columns;
}

// Each part starts with " and", so the condition can follow "where 1=1", and it uses the alias k
// that StoredDifferences gives the table. With an integer key Code 5, the result is " and
// k.Code=5".
QString KeyCondition(const TZelItem& item) {
    QString condition;
    for (const TZelColumn& column : TColumnAccess::Of(item).All()) {
        if (!column.Key) continue;
        QString value = valueText(item, column);
        if (column.DataType == dtDateTime) value = QuotedSQLText(value);
        // Strings are quoted from the raw member, not from valueText's double-quoted form.
        // Integers, doubles and Booleans stay unquoted.
        if (column.DataType == dtString) value = QuotedSQLText(*static_cast<QString*>(column.MemberOf(item)));
        condition += QStringLiteral(" and k.") + column.Name + u'=' + value;
    }
    return condition;
}
