/*
 * Reads the first word after any blanks, opening parentheses and comments. Only select, values,
 * table and show pass, and then the whole text must contain no listed keyword as a whole word and
 * no semicolon followed by more text.
 */
#include "Zel/Database/ZelSQLStatementKind.h"

#include <QRegularExpression>

bool SQLStatementIsReadOnly(const QString& sql) {
    static const QRegularExpression leading(QStringLiteral(R"(^(\s|\(|--[^\n]*\n|/\*.*?\*/)*(\w+))"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // ";\s*\S" catches a second statement but lets a lone trailing semicolon pass, so "select 1; "
    // passes.
    static const QRegularExpression changing(
        QStringLiteral(R"(\b(into|insert|update|delete|merge|create|drop|alter|truncate|grant|revoke|call|do|copy|)"
                       R"(lock|nextval|setval|set|reset|vacuum|analyze|refresh|notify|listen|prepare|execute)\b|;\s*\S)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch first = leading.match(sql);
    if (!first.hasMatch()) return false;
    const QString keyword = first.captured(2).toLower();
    if (keyword != QLatin1String("select") && keyword != QLatin1String("values") &&
        keyword != QLatin1String("table") && keyword != QLatin1String("show"))
        return false;
    return !changing.match(sql).hasMatch();
}
