/*
 * Generates the PL/pgSQL create, grant and drop statements for one table's procedure family from
 * its column definitions. parameters builds each procedure's argument list, body its SQL, and
 * keyCondition the where clause matching the key columns. CreateStatement joins the argument list
 * and the body, while Signature reduces the list to in-parameter types for grant and drop. The
 * writer keeps a reference to the table definition, which must outlive it. Statements and
 * DropStatements filter the requested kinds against the table's own procedure set.
 */
#include "Zel/Database/Schema/ZelProcedureFamilyWriter.h"

#include "Zel/Core/ZelErrors.h"

namespace {
const QString kIndent = QStringLiteral("    ");

QString joined(const QStringList& items, const QString& separator) { return items.join(separator); }
}  // namespace

TZelProcedureFamilyWriter::TZelProcedureFamilyWriter(const TZelTableDefinition& table) : mTable(table) {}

QString TZelProcedureFamilyWriter::ProcedureName(TZelProcedureKind kind) const {
    const QString& t = mTable.Name();
    switch (kind) {
    case pkInsert: return QStringLiteral("Insert") + t;
    case pkUpdate: return QStringLiteral("Update") + t;
    case pkUpdateAll: return QStringLiteral("UpdateAll") + t;
    case pkDelete: return QStringLiteral("Delete") + t;
    case pkFetch: return QStringLiteral("Fetch") + t;
    case pkExists: return QStringLiteral("Exists") + t;
    // The key counter's name comes from the table definition rather than being built from the
    // table name.
    case pkGetNextCode: return mTable.NextCodeProcedureName();
    case pkGetLock: return QStringLiteral("Get") + t + QStringLiteral("Lock");
    case pkReleaseLock: return QStringLiteral("Release") + t + QStringLiteral("Lock");
    }
    return QString();
}

QList<TZelProcedureFamilyWriter::TParameter> TZelProcedureFamilyWriter::parameters(TZelProcedureKind kind) const {
    QList<TParameter> result;
    // Each column becomes a parameter named prefix plus column name, with the column's SQL type;
    // out marks it as OUT.
    const auto param = [](const TZelColumnDefinition& c, bool out = false, const QString& prefix = QStringLiteral("p")) {
        return TParameter{prefix + c.Name, c.SqlType(), out};
    };
    const auto keys = mTable.KeyColumns();
    switch (kind) {
    case pkInsert:
    case pkUpdate:
        for (const auto& c : mTable.Columns()) result.append(param(c));
        break;
    case pkUpdateAll:
        for (const auto& c : mTable.Columns()) {
            result.append(param(c));
            // Each key column is followed by its pOld twin, which carries the current key so the
            // row can be found while its key changes.
            if (c.Key) result.append(param(c, false, QStringLiteral("pOld")));
        }
        break;
    case pkDelete:
        for (const auto& c : keys) result.append(param(c));
        break;
    case pkFetch:
        // Key columns are inputs that locate the row; every other column comes back as an OUT
        // parameter.
        for (const auto& c : mTable.Columns()) result.append(param(c, !c.Key));
        break;
    case pkExists:
        for (const auto& c : keys) result.append(param(c));
        result.append({QStringLiteral("pResult"), QStringLiteral("integer"), true});
        break;
    case pkGetNextCode:
        // This needs at least one key column; the new code goes out through the first key column's
        // parameter.
        result.append(param(keys.first(), true));
        break;
    case pkGetLock:
    case pkReleaseLock:
        // The lock key takes the first key column's type, under the name the table definition
        // gives it.
        result.append({mTable.LockKeyParameterName(), keys.first().SqlType(), false});
        result.append({QStringLiteral("pUserID"), QStringLiteral("integer"), false});
        if (kind == pkGetLock) result.append({QStringLiteral("pLockOK"), QStringLiteral("integer"), true});
        break;
    }
    return result;
}

QString TZelProcedureFamilyWriter::keyCondition(const QString& prefix, const QString& indent) const {
    QStringList terms;
    for (const auto& c : mTable.KeyColumns()) terms << c.Name + QStringLiteral(" = ") + prefix + c.Name;
    // For keys A and B with prefix "p", this gives "where A = pA" and, on the next line, "  and B
    // = pB", with each line led by indent.
    return indent + QStringLiteral("where ") + joined(terms, u'\n' + indent + QStringLiteral("  and "));
}

QString TZelProcedureFamilyWriter::body(TZelProcedureKind kind) const {
    const QString& t = mTable.Name();
    const QString code = QString::number(mTable.GetTableTypeCode());
    const QString lockKey = mTable.LockKeyParameterName();
    QStringList names, values;
    switch (kind) {
    case pkInsert:
        for (const auto& c : mTable.Columns()) {
            names << c.Name;
            values << QStringLiteral("p") + c.Name;
        }
        return kIndent + QStringLiteral("insert into %1 (%2)\n").arg(t, joined(names, QStringLiteral(", "))) +
               kIndent + QStringLiteral("values (%1);").arg(joined(values, QStringLiteral(", ")));
    case pkUpdate:
    case pkUpdateAll:
        for (const auto& c : mTable.Columns())
            if (kind == pkUpdateAll || !c.Key) names << c.Name + QStringLiteral(" = p") + c.Name;
        return kIndent + QStringLiteral("update ") + t + u'\n' + kIndent + QStringLiteral("set ") +
               joined(names, QStringLiteral(",\n") + kIndent + QStringLiteral("    ")) + u'\n' +
               keyCondition(kind == pkUpdateAll ? QStringLiteral("pOld") : QStringLiteral("p"), kIndent) + u';';
    case pkDelete:
        return kIndent + QStringLiteral("delete from ") + t + u'\n' + keyCondition(QStringLiteral("p"), kIndent) + u';';
    case pkFetch:
        // Selects only the non-key columns into their OUT parameters, since the keys came in as
        // inputs.
        for (const auto& c : mTable.NonKeyColumns()) {
            names << c.Name;
            values << QStringLiteral("p") + c.Name;
        }
        return kIndent + QStringLiteral("select ") + joined(names, QStringLiteral(", ")) + u'\n' + kIndent +
               QStringLiteral("into ") + joined(values, QStringLiteral(", ")) + u'\n' + kIndent +
               QStringLiteral("from ") + t + u'\n' + keyCondition(QStringLiteral("p"), kIndent) + u';';
    case pkExists:
        // Yields 1 or 0 into the OUT parameter pResult rather than returning rows.
        return kIndent + QStringLiteral("select case when exists (\n") + kIndent + kIndent +
               QStringLiteral("select 1 from ") + t + u'\n' + keyCondition(QStringLiteral("p"), kIndent + kIndent) +
               QStringLiteral(") then 1 else 0 end\n") + kIndent + QStringLiteral("into pResult;");
    case pkGetNextCode:
        // GetNextKey is called with the table type code, and its result is assigned to the first
        // key column's OUT parameter.
        return kIndent + QStringLiteral("p") + mTable.KeyColumns().first().Name + QStringLiteral(" := GetNextKey(") +
               code + QStringLiteral(");");
    case pkGetLock:
        // Both lock calls pass the table type code and the lock-key parameter; GetZelLock's result
        // goes to pLockOK.
        return kIndent + QStringLiteral("pLockOK := GetZelLock(%1, %2, pUserID, 0);").arg(code, lockKey);
    case pkReleaseLock:
        return kIndent + QStringLiteral("perform ReleaseZelLock(%1, %2, pUserID);").arg(code, lockKey);
    }
    return QString();
}

QString TZelProcedureFamilyWriter::Signature(TZelProcedureKind kind) const {
    QStringList types;
    // PostgreSQL identifies a function by its in-parameter types only, so OUT parameters are left
    // out of the signature.
    for (const auto& p : parameters(kind))
        if (!p.Out) types << p.Type;
    return ProcedureName(kind) + u'(' + joined(types, QStringLiteral(", ")) + u')';
}

QString TZelProcedureFamilyWriter::CreateStatement(TZelProcedureKind kind) const {
    // Kinds are bit flags. Asking for a procedure that the table's set lacks raises an internal
    // error.
    if (!(mTable.ProcedureSet() & kind))
        throw EZelInternalError(QStringLiteral("Internt fel: %1 har ingen procedur %2")
                                    .arg(mTable.Name(), ZelProcedureKindName(kind)));
    QStringList params;
    bool hasOut = false;
    for (const auto& p : parameters(kind)) {
        params << kIndent + (p.Out ? QStringLiteral("out ") : QString()) + p.Name + u' ' + p.Type;
        hasOut = hasOut || p.Out;
    }
    QString text = QStringLiteral("create or replace function ") + ProcedureName(kind) + u'(';
    if (!params.isEmpty()) text += u'\n' + joined(params, QStringLiteral(",\n"));
    text += QStringLiteral(")\n");
    // With OUT parameters, PostgreSQL derives the return type from them, so "returns void" is
    // written only when there are none.
    if (!hasOut) text += QStringLiteral("returns void\n");
    text += QStringLiteral("language plpgsql as $$\nbegin\n") + body(kind) + QStringLiteral("\nend\n$$;");
    return text;
}

QString TZelProcedureFamilyWriter::GrantStatement(TZelProcedureKind kind, const QString& grantee) const {
    return QStringLiteral("grant all on function ") + Signature(kind) + QStringLiteral(" to ") + grantee + u';';
}

QString TZelProcedureFamilyWriter::DropStatement(TZelProcedureKind kind) const {
    return QStringLiteral("drop function if exists ") + Signature(kind) + u';';
}

QStringList TZelProcedureFamilyWriter::Statements(TZelProcedureSet which, const QString& grantee) const {
    QStringList statements;
    for (TZelProcedureKind kind : kAllProcedureKinds) {
        // Testing the table's set here keeps CreateStatement from throwing for kinds the caller
        // asked for but the table lacks.
        if (!(which & kind) || !(mTable.ProcedureSet() & kind)) continue;
        statements << CreateStatement(kind) << GrantStatement(kind, grantee);
    }
    return statements;
}

QStringList TZelProcedureFamilyWriter::DropStatements(TZelProcedureSet which) const {
    QStringList statements;
    for (TZelProcedureKind kind : kAllProcedureKinds)
        if ((which & kind) && (mTable.ProcedureSet() & kind)) statements << DropStatement(kind);
    return statements;
}
