/*
 * Turns one table definition into DDL text: create table with an optional primary key, one create
 * index per index, a grant and an alter table that adds columns. The definition is held by
 * reference, not copied.
 */
#include "Zel/Database/Schema/ZelTableWriter.h"

#include "Zel/Core/ZelErrors.h"

namespace {
// Example: "NextKey integer not null"; a nullable column gets no null clause.
QString columnDefinition(const TZelColumnDefinition& c) {
    return c.Name + u' ' + c.SqlType() + (c.NotNull ? QStringLiteral(" not null") : QString());
}
}  // namespace

QString TZelTableWriter::CreateStatement() const {
    QStringList lines;
    for (const auto& c : mTable.Columns()) lines << QStringLiteral("    ") + columnDefinition(c);
    // Left out when the table has no key column or NoPrimaryKey() was called.
    if (mTable.HasPrimaryKey()) {
        QStringList keys;
        for (const auto& c : mTable.KeyColumns()) keys << c.Name;
        lines << QStringLiteral("    primary key (") + keys.join(QStringLiteral(", ")) + u')';
    }
    return QStringLiteral("create table ") + mTable.Name() + QStringLiteral(" (\n") + lines.join(QStringLiteral(",\n")) +
           QStringLiteral("\n);");
}

QStringList TZelTableWriter::IndexStatements() const {
    QStringList statements;
    for (const auto& index : mTable.Indexes())
        statements << QStringLiteral("create index %1 on %2 (%3);")
                          .arg(index.Name, mTable.Name(), index.Columns.join(QStringLiteral(", ")));
    return statements;
}

QString TZelTableWriter::GrantStatement(const QString& grantee) const {
    return QStringLiteral("grant all on table ") + mTable.Name() + QStringLiteral(" to ") + grantee + u';';
}

// Indexes come after create table because they need the table to exist.
QStringList TZelTableWriter::Statements(const QString& grantee) const {
    return QStringList{CreateStatement()} + IndexStatements() + QStringList{GrantStatement(grantee)};
}

// Matches columns by name, case-insensitively, without comparing types; columns keep their not
// null flag, and a newer table with nothing new throws.
QString TZelTableWriter::AddColumnsStatement(const TZelTableDefinition& older) const {
    QStringList additions;
    for (const auto& c : mTable.Columns())
        if (!older.FindColumn(c.Name)) additions << QStringLiteral("    add column ") + columnDefinition(c);
    if (additions.isEmpty())
        throw EZelInternalError(QStringLiteral("Internt fel: %1 har inga nya kolumner").arg(mTable.Name()));
    return QStringLiteral("alter table ") + mTable.Name() + u'\n' + additions.join(QStringLiteral(",\n")) + u';';
}
