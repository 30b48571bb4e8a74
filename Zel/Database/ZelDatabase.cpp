#include "Zel/Database/ZelDatabase.h"

#include "Zel/Core/ZelMessages.h"

QString TZelDatabaseField::AsBooleanString() {
    return AsBoolean() ? QStringLiteral("Ja") : QStringLiteral("Nej");
}

QString TZelDatabaseFieldInfo::DataTypeNameAsDotNet() const {
    switch (mDataType) {
    case dtInteger: return QStringLiteral("System.Int32");
    case dtChar: return QStringLiteral("System.Char");
    case dtDouble: return QStringLiteral("System.Double");
    case dtString: return QStringLiteral("System.String");
    case dtDateTime: return QStringLiteral("System.DateTime");
    default: return QStringLiteral("Unknown!");
    }
}

bool TZelDatabaseProcedure::CallStoredProcedureSafe(bool, const QString&) {
    ShowMessageDialog(QStringLiteral("Denna funktion är ännu inte implementerad"));
    return false;
}

bool TZelDatabase::Init() {
    mCurrentShowSQLErrors = true;
    mMultipleStatements = false;
    mCurrentUseNullIntegers = true;
    mCurrentUseNullDoubles = true;
    return true;
}

bool TZelDatabase::ExecuteSQL(const QString& sqlClause) {
    IZelDatabaseQueryPtr query = CreateNewQuery(false);
    return query && query->ExecuteSQL(sqlClause);
}

IZelDatabaseQueryPtr TZelDatabase::CreateNewQuery(bool) { return std::make_shared<TZelDatabaseQuery>(); }

IZelDatabaseProcedurePtr TZelDatabase::CreateNewProcedure(bool) {
    return std::make_shared<TZelDatabaseProcedure>();
}

void TZelDatabase::HideSQLErrors() {
    mLastShowSQLErrors = mCurrentShowSQLErrors;
    mCurrentShowSQLErrors = false;
    ShowSQLErrorsChanged();
}

void TZelDatabase::ShowSQLErrors() {
    mLastShowSQLErrors = mCurrentShowSQLErrors;
    mCurrentShowSQLErrors = true;
    ShowSQLErrorsChanged();
}

void TZelDatabase::RestoreSQLErrors() {
    mCurrentShowSQLErrors = mLastShowSQLErrors;
    ShowSQLErrorsChanged();
}

void TZelDatabase::AllowMultipleStatements() {
    mLastMultipleStatements = mMultipleStatements;
    mMultipleStatements = true;
}

void TZelDatabase::RestoreMultipleStatements() { mMultipleStatements = mLastMultipleStatements; }

void TZelDatabase::UseNullIntegers(bool useNull) {
    mLastUseNullIntegers = mCurrentUseNullIntegers;
    mCurrentUseNullIntegers = useNull;
}

void TZelDatabase::RestoreUseNullIntegers() { mCurrentUseNullIntegers = mLastUseNullIntegers; }

void TZelDatabase::UseNullDoubles(bool useNull) {
    mLastUseNullDoubles = mCurrentUseNullDoubles;
    mCurrentUseNullDoubles = useNull;
}

void TZelDatabase::RestoreUseNullDoubles() { mCurrentUseNullDoubles = mLastUseNullDoubles; }
