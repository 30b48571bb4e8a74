#pragma once
// A query whose whole result is in memory (TZelDatabaseResult): EoF, Next and
// the fields are served from there. The prefetch ODBC back end fills it from
// the driver; the web-service and native back ends fill it their own way.
#include "Zel/Database/ZelDatabase.h"
#include "Zel/Database/ZelDatabaseResult.h"
#include "Zel/Database/ZelDatabaseTextField.h"

#include <memory>
#include <vector>

// The result of a query and its current row; every field of the query shares it.
struct TZelDatabaseResultValue {
    const TZelDatabaseResult* Result = nullptr;
    int RowIndex = 0;
};

class TZelDatabaseFieldPrefetch : public TZelDatabaseTextField {
public:
    TZelDatabaseFieldPrefetch(int columnNumber, const TZelDatabaseResultValue& resultValue)
        : mColumnNumber(columnNumber), mResultValue(resultValue) {}

protected:
    QByteArrayView LoadValue(bool& isNull) override;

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
    IZelDatabaseFieldInfoPtr DatabaseFieldInfo(int fieldNumber) override;

    // Set by back ends whose results arrive as packed text.
    bool NeedUnPackTransferValue = false;
    TPackVersion PackVersion = PackVersion3;

protected:
    // Drops the fields and the old result and starts a new one (not yet OK).
    TZelDatabaseResult& NewResult();
    TZelDatabaseResult* Result() { return mResult.get(); }
    void AddFieldInfo(const QString& name, TZelDataType dataType, int size);
    bool NeedResultSet() const { return mNeedResultSet; }

private:
    std::unique_ptr<TZelDatabaseResult> mResult;
    TZelDatabaseResultValue mResultValue;
    int mNumberOfRows = -1;  // not yet known
    std::vector<std::unique_ptr<TZelDatabaseFieldPrefetch>> mFields;
    std::vector<std::shared_ptr<TZelDatabaseFieldInfoPrefetch>> mFieldInfos;
    bool mNeedResultSet;
};
