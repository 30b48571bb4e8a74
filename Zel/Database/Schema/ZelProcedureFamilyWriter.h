#pragma once
// Writes the standard procedure family of one table as PL/pgSQL functions:
// Insert, Update, UpdateAll, Delete, Fetch and Exists + table name, and the
// key counter and lock procedures that call GetNextKey, GetZelLock and
// ReleaseZelLock with the table's type code. Parameters are p + column name;
// out-parameters are OUT parameters, so that a call through the ODBC call
// escape binds them as outputs.
#include "Zel/Database/Schema/ZelTableDefinition.h"

#include <QStringList>

class TZelProcedureFamilyWriter {
public:
    explicit TZelProcedureFamilyWriter(const TZelTableDefinition& table);

    // "InsertZelRoute", "GetNextUserID", "GetZelUserLock", ...
    QString ProcedureName(TZelProcedureKind kind) const;
    // The name with the types of the in-parameters, as GRANT and DROP name it.
    QString Signature(TZelProcedureKind kind) const;
    QString CreateStatement(TZelProcedureKind kind) const;
    QString GrantStatement(TZelProcedureKind kind, const QString& grantee) const;
    QString DropStatement(TZelProcedureKind kind) const;

    // Create and grant statements, one per element, for the procedures of
    // `which` that the table's family has, in the order of the kinds.
    QStringList Statements(TZelProcedureSet which, const QString& grantee) const;
    QStringList DropStatements(TZelProcedureSet which) const;

private:
    struct TParameter {
        QString Name;
        QString Type;
        bool Out = false;
    };
    QList<TParameter> parameters(TZelProcedureKind kind) const;
    QString body(TZelProcedureKind kind) const;
    QString keyCondition(const QString& prefix, const QString& indent) const;

    const TZelTableDefinition& mTable;
};
