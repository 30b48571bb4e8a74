#pragma once
// A query whose whole result is in memory (TZelDatabaseResult): EoF, Next and
// the fields are served from there. The prefetch ODBC back end fills it from
// the driver; the web-service and libpq back ends hold it their own way.
#include "Zel/Database/ZelDatabase.h"
#include "Zel/Database/ZelDatabaseResult.h"
#include "Zel/Database/ZelDatabaseValueField.h"

#include <memory>
#include <vector>

// The result of a query and its current row; every field of the query shares it.
struct TZelDatabaseResultValue {
    const TZelDatabaseResult* Result = nullptr;
    int RowIndex = 0;
    // The rows and their number, once there are fields to read them (kept here: a field reads them per value).
    const TZelDatabaseRows* Rows = nullptr;
    int NumberOfRows = 0;
};

class TZelDatabaseFieldPrefetch final : public TZelDatabaseValueField {
public:
    TZelDatabaseFieldPrefetch(int columnNumber, const TZelDatabaseResultValue& resultValue)
        : mColumnNumber(columnNumber), mResultValue(resultValue) {}

protected:
    void LoadValue(TZelFieldValue& value) override;

private:
    int mColumnNumber;
    const TZelDatabaseResultValue& mResultValue;
};

class TZelDatabaseFieldInfoPrefetch : public TZelDatabaseFieldInfo {
public:
    TZelDatabaseFieldInfoPrefetch(int columnNumber, const QString& name, TZelDataType dataType, int size)
        : TZelDatabaseFieldInfo(name, dataType, size), mColumnNumber(columnNumber) {}
    int ColumnNumber() const { return mColumnNumber; }

private:
    int mColumnNumber;
};

// A statement that ends with the blob marker reads the first column of each
// row as raw bytes of any length; the marker is the program's own and is
// not sent to the server.
inline const QString BlobMarker = QStringLiteral("--BLOB");
inline bool IsBlobStatement(const QString& sql) { return sql.endsWith(BlobMarker); }
inline QString WithoutBlobMarker(const QString& sql) { return IsBlobStatement(sql) ? sql.chopped(BlobMarker.size()) : sql; }

class TZelDatabaseQueryPrefetch : public TZelDatabaseQuery {
public:
    static constexpr int MaxNumberOfFields = 50;

    explicit TZelDatabaseQueryPrefetch(bool needResultSet) : mNeedResultSet(needResultSet) {}

    void ClearFields() override;
    void Fetch() override;
    bool EoF() override;
    void First() override;
    void Next() override;
    int Count() override;
    int NumberOfFields() override;
    IZelDatabaseFieldPtr DatabaseField(int fieldNumber) override;
    IZelDatabaseField& DatabaseFieldRef(int fieldNumber) override;
    IZelDatabaseFieldInfoPtr DatabaseFieldInfo(int fieldNumber) override;

protected:
    // Drops the fields and the old result and starts a new one (not yet OK).
    TZelDatabaseResult& NewResult();
    TZelDatabaseResult* Result() { return mResult.get(); }
    void AddFieldInfo(const QString& name, TZelDataType dataType, int size);
    // The report of a result wider than MaxNumberOfFields.
    static QString TooManyFieldsText(int numberOfFields);
    bool NeedResultSet() const { return mNeedResultSet; }

private:
    std::unique_ptr<TZelDatabaseResult> mResult;
    TZelDatabaseResultValue mResultValue;
    int mNumberOfRows = -1;  // not yet known
    std::vector<std::unique_ptr<TZelDatabaseFieldPrefetch>> mFields;
    std::vector<std::shared_ptr<TZelDatabaseFieldInfoPrefetch>> mFieldInfos;
    bool mNeedResultSet;
};
