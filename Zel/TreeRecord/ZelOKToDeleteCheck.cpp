/*
 * Holds the check that a record is not referred to before it is deleted, and the message shown
 * when it is. The check counts the rows of TableName whose field equals the item's key part 0. The
 * message names the table and field, and ErrorInfo when one was given.
 */
#include "Zel/TreeRecord/ZelOKToDeleteCheck.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Records/ZelItem.h"

QString TOKToDeleteCheck::fieldName(const TZelItem& item) const {
    // An empty FieldName falls back to the name of the item's key part 0. Both the query and the
    // message use this same name.
    return FieldName.isEmpty() ? item.GetPrimaryKeyPartName(0) : FieldName;
}

bool TOKToDeleteCheck::OKToDelete(const TZelItem& item) const {
    // Only a count of exactly zero allows the delete. The key is compared as an integer.
    return GetSQLIntegerFormat(QStringLiteral("select count(*) from %s where %s=%d"), TableName, fieldName(item),
                               item.GetPrimaryKeyPartAsInteger(0)) == 0;
}

QString TOKToDeleteCheck::ErrorMessage(const TZelItem& item) const {
    // The caption is lowered because the message places it mid-sentence.
    const QString caption = item.GetCaption().toLower();
    if (!ErrorInfo.isEmpty())
        return Format(QStringLiteral("Du kan inte ta bort denna %s eftersom den används av minst en %s (tabellen %s, "
                                     "fältet %s)"),
                      caption, ErrorInfo, TableName, fieldName(item));
    return Format(QStringLiteral("Du kan inte ta bort denna %s eftersom den används av andra objekt (tabellen %s, "
                                 "fältet %s)"),
                  caption, TableName, fieldName(item));
}
