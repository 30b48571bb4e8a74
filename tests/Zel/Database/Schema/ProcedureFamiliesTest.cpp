// Every generated procedure family in both databases, called the way the
// records call them: through the ODBC back end with typed parameters in the
// family's order. A row goes in, is fetched, updated, moved to another key
// and deleted; a missing key fetches empty values.
#include "tests/Zel/Database/Schema/SchemaTestDatabases.h"

#include "Zel/Database/Schema/ZelProcedureFamilyWriter.h"
#include "LokraAdmin/Database/Schema/LokraSchemaCatalog.h"
#include "Zel/Database/ZelTransaction.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {
// Which values a row holds: non-key columns follow the variant, key
// columns the key shift (so that an update keeps the key).
struct TRow {
    int variant = 0;
    int keyShift = 0;
};
constexpr TRow kMissingRow{0, 99};

// The parameters of one call, at addresses that stay put, and each value as
// text for comparisons.
class TCall {
public:
    TZelDatabaseParamArray Params;
    QStringList Texts() const {
        QStringList texts;
        for (const auto& text : mTexts) texts << text();
        return texts;
    }

    void AddIn(const TZelColumnDefinition& c, int index, TRow row) { add(c, index, row, false); }
    // An output starts with a value that differs from every empty value.
    void AddOut(const TZelColumnDefinition& c) { add(c, 0, {7, 7}, true); }
    void AddIntegerOut() {
        auto& v = mIntegers.emplace_back(-5);
        Params.add(&v, dtInteger, true);
        mTexts << [&v] { return QString::number(v); };
    }

private:
    void add(const TZelColumnDefinition& c, int index, TRow row, bool out) {
        const int n = c.Key ? row.keyShift : row.variant * 100 + index + 1;
        switch (c.Type) {
        case TZelSqlType::Integer: push(mIntegers, (c.Key ? 800000 : 0) + n, dtInteger, out); break;
        case TZelSqlType::VarChar:
            push(mStrings, QStringLiteral("v%1ä").arg(n).left(c.Length), dtString, out);
            break;
        case TZelSqlType::Text: push(mStrings, QString(5000, QChar(u'å')) + QString::number(n), dtString, out); break;
        case TZelSqlType::DateTime: push(mDates, ZelDateTime(2024, 5, 17, 13, 45, 1, 123).addDays(n), dtDateTime, out); break;
        case TZelSqlType::Float: push(mDoubles, 1.25 * n, dtDouble, out); break;
        case TZelSqlType::Currency: push(mCurrencies, TZelCurrency(12345) * n, dtCurrency, out); break;
        case TZelSqlType::GUID:
            push(mGuids, QUuid(0x6f9619ff, 0x8b86, 0xd011, 0xb4, 0x2d, 0x00, 0xc0, 0x4f, 0xc9, 0x64, uchar(n)), dtGUID, out);
            break;
        case TZelSqlType::Blob: push(mBlobs, QByteArray(3000, char(n)), dtBlob, out); break;
        }
    }
    template <class T>
    void push(std::deque<T>& store, const T& value, TZelDataType type, bool out) {
        T& v = store.emplace_back(value);
        Params.add(&v, type, out);
        mTexts << [&v] { return text(v); };
    }
    static QString text(std::int32_t v) { return QString::number(v); }
    static QString text(const QString& v) { return v; }
    static QString text(const QDateTime& v) { return v.toString(Qt::ISODateWithMs); }
    static QString text(double v) { return QString::number(v); }
    static QString text(TZelCurrency v) { return QString::number(v); }
    static QString text(const QUuid& v) { return v.toString(); }
    static QString text(const QByteArray& v) { return QString::fromLatin1(v.toHex()); }

    std::deque<std::int32_t> mIntegers;
    std::deque<QString> mStrings;
    std::deque<QDateTime> mDates;
    std::deque<double> mDoubles;
    std::deque<TZelCurrency> mCurrencies;
    std::deque<QUuid> mGuids;
    std::deque<QByteArray> mBlobs;
    QList<std::function<QString()>> mTexts;
};

// The family of one table in the database of the current connection.
class TFamily {
public:
    explicit TFamily(const TZelTableDefinition& table) : mTable(table), mWriter(table) {}

    bool Has(TZelProcedureKind kind) const { return mTable.ProcedureSet() & kind; }

    bool Write(TZelProcedureKind kind, TRow row, TRow old = {}) {
        TCall call;
        const auto columns = mTable.Columns();
        for (int i = 0; i < columns.size(); ++i) {
            const auto& c = columns[i];
            if (kind == pkDelete && !c.Key) continue;
            call.AddIn(c, i, row);
            if (kind == pkUpdateAll && c.Key) call.AddIn(c, i, old);
        }
        return CallStoredProcedure(false, mWriter.ProcedureName(kind), call.Params);
    }
    // The non-key values of the row as fetched, or {"<failed>"}.
    QStringList Fetch(TRow row) {
        TCall call;
        const auto columns = mTable.Columns();
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i].Key) call.AddIn(columns[i], i, row);
            else call.AddOut(columns[i]);
        }
        if (!CallStoredProcedure(false, mWriter.ProcedureName(pkFetch), call.Params)) return {"<failed>"};
        return nonKeys(call.Texts());
    }
    // The non-key values the row holds when written, as Fetch shows them.
    QStringList Expected(TRow row) {
        TCall call;
        const auto columns = mTable.Columns();
        for (int i = 0; i < columns.size(); ++i) call.AddIn(columns[i], i, row);
        return nonKeys(call.Texts());
    }
    // The row fetched holds what was written (when the family can fetch).
    void ExpectFetched(TRow row) {
        if (Has(pkFetch)) {
            EXPECT_EQ(Fetch(row), Expected(row));
        }
    }
    QString Exists(TRow row) {
        TCall call;
        const auto columns = mTable.Columns();
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].Key) call.AddIn(columns[i], i, row);
        call.AddIntegerOut();
        if (!CallStoredProcedure(false, mWriter.ProcedureName(pkExists), call.Params)) return "<failed>";
        return call.Texts().last();
    }

private:
    QStringList nonKeys(const QStringList& texts) const {
        QStringList result;
        const auto columns = mTable.Columns();
        for (int i = 0, t = 0; i < columns.size(); ++i) {
            if (columns[i].Key) {
                if (texts.size() == columns.size()) ++t;
                continue;
            }
            result << texts[t++];
        }
        return result;
    }

    const TZelTableDefinition& mTable;
    TZelProcedureFamilyWriter mWriter;
};

// The empty values of the outputs of a fetch: NULL comes back as -1,
// the empty text, NullDate, -1.0 and so on.
QStringList emptyValues(const TZelTableDefinition& table) {
    QStringList values;
    for (const auto& c : table.NonKeyColumns()) {
        switch (c.Type) {
        case TZelSqlType::Integer: values << "-1"; break;
        case TZelSqlType::VarChar:
        case TZelSqlType::Text:
        case TZelSqlType::Blob: values << ""; break;
        case TZelSqlType::DateTime: values << NullDate().toString(Qt::ISODateWithMs); break;
        case TZelSqlType::Float: values << "-1"; break;
        case TZelSqlType::Currency: values << QString::number(noValueCurrency); break;
        case TZelSqlType::GUID: values << NullGUID().toString(); break;
        }
    }
    return values;
}

// Runs every family of the catalog that the connected database has;
// returns how many tables it tried.
int exerciseFamilies() {
    int tables = 0;
    for (const QString& key : LokraSchemaCatalog().Keys()) {
        const TZelTableDefinition& table = LokraSchemaCatalog().Table(key);
        if (key.contains(u':') || table.IsView() || !(table.ProcedureSet() & pkInsert)) continue;
        const QString insert = TZelProcedureFamilyWriter(table).ProcedureName(pkInsert).toLower();
        if (SqlValue("select count(*) from pg_proc where proname = '" + insert + "'") != QLatin1String("1")) continue;
        SCOPED_TRACE(key.toStdString());
        ++tables;
        TFamily f(table);
        TZelTransaction rolledBack;  // leaves the database as it was
        const TRow v0{0, 0}, v1{1, 0}, v2{2, 0}, moved{2, 1};
        EXPECT_EQ(f.Exists(v0), "0");
        if (f.Has(pkFetch)) {
            EXPECT_EQ(f.Fetch(kMissingRow), emptyValues(table));
        }
        EXPECT_TRUE(f.Write(pkInsert, v0));
        EXPECT_EQ(f.Exists(v0), "1");
        f.ExpectFetched(v0);
        if (f.Has(pkUpdate)) {
            EXPECT_TRUE(f.Write(pkUpdate, v1));
            f.ExpectFetched(v1);
        }
        // With the old key as the new one UpdateAll is an Update; with another it moves the row.
        EXPECT_TRUE(f.Write(pkUpdateAll, v2, v0));
        f.ExpectFetched(v2);
        EXPECT_TRUE(f.Write(pkUpdateAll, moved, v0));
        EXPECT_EQ(f.Exists(v0), "0");
        EXPECT_EQ(f.Exists(moved), "1");
        f.ExpectFetched(moved);
        EXPECT_TRUE(f.Write(pkDelete, moved));
        EXPECT_EQ(f.Exists(moved), "0");
    }
    return tables;
}
}  // namespace

TEST(ProcedureFamilies, ProductDatabase) {
    ASSERT_FALSE(ProductDatabase().isNull());
    TSchemaConnection connection(ProductDatabase(), TestLogins().ProductLogin, TestLogins().ProductPassword);
    ASSERT_TRUE(connection.Connected()) << connection.Errors().toStdString();
    // 8 tables of the base layer, 24 of the common structure, 13 of the product's.
    EXPECT_EQ(exerciseFamilies(), 45);
    EXPECT_EQ(connection.Errors(), QString());
}

TEST(ProcedureFamilies, KvarnDatabase) {
    ASSERT_FALSE(KvarnDatabase().isNull());
    TSchemaConnection connection(KvarnDatabase(), TestLogins().KvarnLogin, TestLogins().KvarnPassword);
    ASSERT_TRUE(connection.Connected()) << connection.Errors().toStdString();
    // 15 back-office tables and 8 framework tables.
    EXPECT_EQ(exerciseFamilies(), 23);
    EXPECT_EQ(connection.Errors(), QString());
}
