#pragma once
// Writes the DDL of one table: create table with its primary key, its
// indexes and the grant to the database role of the product.
#include "Zel/Database/Schema/ZelTableDefinition.h"

#include <QStringList>

class TZelTableWriter {
public:
    explicit TZelTableWriter(const TZelTableDefinition& table) : mTable(table) {}

    QString CreateStatement() const;
    QStringList IndexStatements() const;
    QString GrantStatement(const QString& grantee) const;
    // create table, its indexes and the grant, one statement per element.
    QStringList Statements(const QString& grantee) const;
    // The columns of this table that `older` lacks, added at the end as the
    // newer definition has them.
    QString AddColumnsStatement(const TZelTableDefinition& older) const;

private:
    const TZelTableDefinition& mTable;
};
