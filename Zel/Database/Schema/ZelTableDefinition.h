#pragma once
// One table of the schema as the procedure families see it: its name, its
// table type code (key object of its key counter and number of its locks),
// its columns in table order with their key flags, its indexes and which
// procedures of the standard family it has.
#include "Zel/Database/Schema/ZelSqlType.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TZelColumnDefinition {
    QString Name;
    TZelSqlType Type = TZelSqlType::Integer;
    int Length = 0;  // characters of a varchar
    bool NotNull = false;
    bool Key = false;

    QString SqlType() const { return ZelSqlTypeName(Type, Length); }
};

struct TZelIndexDefinition {
    QString Name;
    QStringList Columns;
};

// The procedures a family can have; a set of them is a bit mask.
enum TZelProcedureKind : unsigned {
    pkInsert = 1u << 0,
    pkUpdate = 1u << 1,
    pkUpdateAll = 1u << 2,
    pkDelete = 1u << 3,
    pkFetch = 1u << 4,
    pkExists = 1u << 5,
    pkGetNextCode = 1u << 6,
    pkGetLock = 1u << 7,
    pkReleaseLock = 1u << 8,
};
using TZelProcedureSet = unsigned;
constexpr TZelProcedureSet psStandard = pkInsert | pkUpdate | pkUpdateAll | pkDelete | pkFetch | pkExists;
constexpr TZelProcedureSet psLocks = pkGetLock | pkReleaseLock;
constexpr TZelProcedureSet psKeyAndLocks = pkGetNextCode | psLocks;
constexpr TZelProcedureKind kAllProcedureKinds[] = {pkInsert, pkUpdate, pkUpdateAll, pkDelete, pkFetch,
                                                    pkExists, pkGetNextCode, pkGetLock, pkReleaseLock};

// "Insert", "UpdateAll", "GetNextCode", ... and back (0 for an unknown name).
QString ZelProcedureKindName(TZelProcedureKind kind);
TZelProcedureSet ZelProcedureKindFromName(const QString& name);

class TZelTableDefinition {
public:
    explicit TZelTableDefinition(const QString& name, int tableTypeCode = -1);

    // Columns in table order; Key() and NotNull() mark the column added last.
    TZelTableDefinition& Int(const QString& name);
    TZelTableDefinition& VarChar(const QString& name, int length);
    TZelTableDefinition& Text(const QString& name);
    TZelTableDefinition& DateTime(const QString& name);
    TZelTableDefinition& Float(const QString& name);
    TZelTableDefinition& Currency(const QString& name);
    TZelTableDefinition& GUID(const QString& name);
    TZelTableDefinition& Blob(const QString& name);
    TZelTableDefinition& NotNull();
    TZelTableDefinition& Key();  // a key column is also not null

    TZelTableDefinition& Index(const QString& name, const QStringList& columns);
    // The family: the standard procedures unless told otherwise. Update and
    // Fetch are left out by themselves when every column is a key column.
    TZelTableDefinition& Procedures(TZelProcedureSet procedures);
    TZelTableDefinition& NextCodeProcedure(const QString& name);  // instead of GetNext + name + Code
    TZelTableDefinition& LockKeyParameter(const QString& name);   // instead of p + first key column
    TZelTableDefinition& TableTypeCode(int code);
    // The key columns identify rows for the procedures only: no primary key
    // constraint (the table may hold several rows with the same key).
    TZelTableDefinition& NoPrimaryKey();
    // A view of another table: no table of its own, read procedures only.
    TZelTableDefinition& View();

    const QString& Name() const { return mName; }
    int GetTableTypeCode() const { return mTableTypeCode; }
    const QList<TZelColumnDefinition>& Columns() const { return mColumns; }
    QList<TZelColumnDefinition> KeyColumns() const;
    QList<TZelColumnDefinition> NonKeyColumns() const;
    const TZelColumnDefinition* FindColumn(const QString& name) const;
    const QList<TZelIndexDefinition>& Indexes() const { return mIndexes; }
    bool HasPrimaryKey() const { return mPrimaryKey && !KeyColumns().isEmpty(); }
    bool IsView() const { return mView; }
    TZelProcedureSet ProcedureSet() const;  // what the family really has
    QString NextCodeProcedureName() const;
    QString LockKeyParameterName() const;

private:
    TZelTableDefinition& add(const QString& name, TZelSqlType type, int length = 0);
    TZelColumnDefinition& last();

    QString mName;
    int mTableTypeCode;
    QList<TZelColumnDefinition> mColumns;
    QList<TZelIndexDefinition> mIndexes;
    TZelProcedureSet mProcedures = psStandard;
    QString mNextCodeProcedure;
    QString mLockKeyParameter;
    bool mPrimaryKey = true;
    bool mView = false;
};
