#pragma once
// A referential check run before a record is deleted: the record may go
// only while no row of TableName refers to it through FieldName.
#include <QString>

class TZelItem;

class TOKToDeleteCheck {
public:
    TOKToDeleteCheck(const QString& tableName, const QString& fieldName, const QString& errorInfo = QString())
        : TableName(tableName), FieldName(fieldName), ErrorInfo(errorInfo) {}

    QString TableName;
    QString FieldName;  // empty: the name of the item's key part 0
    QString ErrorInfo;  // what refers to the item, for the message

    // True when no row of the table refers to the item's key part 0.
    bool OKToDelete(const TZelItem& item) const;
    QString ErrorMessage(const TZelItem& item) const;

private:
    QString fieldName(const TZelItem& item) const;
};
