/*
 * Serves a query result held whole in memory. NewResult drops the old fields and starts an empty
 * result. The first Fetch after a result set exists builds one field per column. Every field holds
 * a reference to the shared mResultValue, so moving RowIndex moves all of them at once. EoF works
 * out the row count once, and Next needs that count, so EoF must be called before Next after each
 * new result.
 */
#include "Zel/Database/ZelDatabaseQueryPrefetch.h"

#include "Zel/Core/ZelErrors.h"

namespace {
// Shared by DatabaseFieldRef and DatabaseFieldInfo.
const QString noResultText = QStringLiteral("Internt fel: DatabaseField anropas trots att ingen mZelDatabaseResult finns");
}

void TZelDatabaseFieldPrefetch::LoadValue(TZelFieldValue& value) {
    // Past the last row the value is left as it was.
    if (mResultValue.RowIndex < mResultValue.NumberOfRows)
        mResultValue.Rows->Cell(mResultValue.RowIndex, mColumnNumber, value);
}

TZelDatabaseResult& TZelDatabaseQueryPrefetch::NewResult() {
    // The fields are dropped before mResultValue is reset, since each field reads through a
    // reference to it.
    ClearFields();
    mFieldInfos.clear();
    mResult = std::make_unique<TZelDatabaseResult>();
    mResultValue = TZelDatabaseResultValue{mResult.get(), 0};
    // -1 makes the next EoF count the rows of the new result.
    mNumberOfRows = -1;
    return *mResult;
}

void TZelDatabaseQueryPrefetch::AddFieldInfo(const QString& name, TZelDataType dataType, int size) {
    // Column numbers are 1-based in the order the infos are added.
    const int columnNumber = int(mFieldInfos.size()) + 1;
    mFieldInfos.push_back(std::make_shared<TZelDatabaseFieldInfoPrefetch>(columnNumber, name, dataType, size));
}

QString TZelDatabaseQueryPrefetch::TooManyFieldsText(int numberOfFields) {
    return QStringLiteral("För många kolumner i resultatet: %1 (högst %2)").arg(numberOfFields).arg(MaxNumberOfFields);
}

void TZelDatabaseQueryPrefetch::ClearFields() { mFields.clear(); }

void TZelDatabaseQueryPrefetch::Fetch() {
    // Fields are built only once per result, and only after its ResultSet exists. Later calls,
    // from First and Next, only reset them.
    if (mFields.empty() && mResult && mResult->ResultSet) {
        const TZelDatabaseRows& rows = *mResult->ResultSet;
        mResultValue.Rows = &rows;
        mResultValue.NumberOfRows = rows.NumberOfRows();
        for (int column = 1; column <= rows.NumberOfFields(); ++column)
            mFields.push_back(std::make_unique<TZelDatabaseFieldPrefetch>(column, mResultValue));
    }
    // The reset makes each field load its value again from the current RowIndex.
    for (auto& field : mFields) field->Reset();
}

bool TZelDatabaseQueryPrefetch::EoF() {
    if (!mResult) return true;
    // The row count is taken once per result; with no ResultSet it is 0, so EoF is true.
    if (mNumberOfRows < 0) mNumberOfRows = mResult->ResultSet ? mResult->ResultSet->NumberOfRows() : 0;
    return mResultValue.RowIndex >= mNumberOfRows;
}

void TZelDatabaseQueryPrefetch::First() {
    mResultValue.RowIndex = 0;
    Fetch();
}

void TZelDatabaseQueryPrefetch::Next() {
    // Next relies on the row count that EoF works out.
    if (mNumberOfRows < 0) throw EZelInternalError(QStringLiteral("Måste tydligen anropa den riktiga EoF istället"));
    ++mResultValue.RowIndex;
    // Fetch runs only for a row in range; past the end, EoF becomes true.
    if (mResultValue.RowIndex < mNumberOfRows) Fetch();
}

int TZelDatabaseQueryPrefetch::Count() {
    // Read from the ResultSet itself, so it does not depend on EoF having been called.
    return mResult && mResult->ResultSet ? mResult->ResultSet->NumberOfRows() : 0;
}

int TZelDatabaseQueryPrefetch::NumberOfFields() {
    return mResult && mResult->ResultSet ? mResult->ResultSet->NumberOfFields() : 0;
}

IZelDatabaseFieldPtr TZelDatabaseQueryPrefetch::DatabaseField(int fieldNumber) {
    // The qualified call uses this class's DatabaseFieldRef even where a subclass overrides it.
    return shareField(&TZelDatabaseQueryPrefetch::DatabaseFieldRef(fieldNumber));
}

IZelDatabaseField& TZelDatabaseQueryPrefetch::DatabaseFieldRef(int fieldNumber) {
    if (!mResult) throw EZelInternalError(noResultText);
    if (fieldNumber < 1 || fieldNumber > int(mFields.size()))
        throw EZelInternalError(QStringLiteral("Internt fel: fält %1 finns inte i resultatet").arg(fieldNumber));
    return *mFields[std::size_t(fieldNumber - 1)];
}

IZelDatabaseFieldInfoPtr TZelDatabaseQueryPrefetch::DatabaseFieldInfo(int fieldNumber) {
    if (!mResult) throw EZelInternalError(noResultText + QStringLiteral(". Execute måste ha gjorts först."));
    // Out-of-range numbers give nullptr, while a missing result throws.
    if (fieldNumber < 1 || fieldNumber > int(mFieldInfos.size())) return nullptr;
    return mFieldInfos[std::size_t(fieldNumber - 1)];
}
