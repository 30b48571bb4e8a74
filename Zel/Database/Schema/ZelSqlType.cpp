/*
 * Maps each schema column type to the PostgreSQL type text that the table and procedure writers
 * emit.
 */
#include "Zel/Database/Schema/ZelSqlType.h"

#include "Zel/Core/ZelErrors.h"

QString ZelSqlTypeName(TZelSqlType type, int length) {
    switch (type) {
    case TZelSqlType::Integer: return QStringLiteral("integer");
    case TZelSqlType::VarChar:
        // Only VarChar uses length, and it must be positive; the other types ignore it.
        if (length <= 0) throw EZelInternalError(QStringLiteral("Internt fel: varchar utan längd"));
        return QStringLiteral("varchar(%1)").arg(length);
    case TZelSqlType::Text: return QStringLiteral("text");
    case TZelSqlType::DateTime: return QStringLiteral("timestamp(3)");
    case TZelSqlType::Float: return QStringLiteral("double precision");
    case TZelSqlType::Currency: return QStringLiteral("numeric(19,4)");
    case TZelSqlType::GUID: return QStringLiteral("uuid");
    case TZelSqlType::Blob: return QStringLiteral("bytea");
    }
    // Reached only for a value outside the enumerators, giving a null string.
    return QString();
}
