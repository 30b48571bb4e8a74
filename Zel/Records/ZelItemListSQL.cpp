// The statements that list a class's records: keys only, or every column
// with the journal-note count and the companion row's columns.
#include "Zel/Records/ZelItem.h"

#include "Zel/Core/ZelFormat.h"

#include <QStringList>

// Prefixes each key column name with the alias k that GetAllKeysSQL gives the table.
QString TZelItem::keySelectList() const {
    QStringList names;
    for (const TZelColumn* key : Columns().Keys()) names << QStringLiteral("k.") + key->Name;
    return names.join(u',');
}

QString TZelItem::GetAllKeysSQL() const {
    // Without a column description, both statements return a message text instead of SQL.
    if (Columns().Empty())
        return QStringLiteral("Internt fel: GetAllKeysSQL not implemented in ") + ItemClass().ClassName();
    return Format(QStringLiteral("select %s from %s k where %s"), keySelectList(), GetTableName(), ListCondition());
}

// Result column order: the class's columns, then JournalCount when mHasZelJournal is set, then
// OwnerUserID, ACLNodeCode and AccountTypeGroupCode when the class has a companion row.
QString TZelItem::GetAllValuesSQL() const {
    if (Columns().Empty())
        return QStringLiteral("Internt fel: GetAllValuesSQL not implemented in ") + ItemClass().ClassName();
    QString sql = QStringLiteral("select ") + ColumnSelectList(QStringLiteral("k"));
    const QString key0 = GetPrimaryKeyPartName(0);
    if (mHasZelJournal) {
        sql += Format(QStringLiteral(",(select count(*) from ZelJournal j where j.TableTypeCode=%d and "
                                     "j.TableCode=k.%s) as JournalCount"),
                      mTableTypeCode, key0);
    }
    // The companion row is joined on table type and first key part, so records without a ZelObject
    // row are left out.
    if (mHasZelObject) {
        sql += Format(QStringLiteral(",o.OwnerUserID,o.ACLNodeCode,o.AccountTypeGroupCode from %s k,ZelObject o "
                                     "where %s and o.TableTypeCode=%d and o.TableCode=k.%s"),
                      GetTableName(), ListCondition(), mTableTypeCode, key0);
    } else {
        sql += Format(QStringLiteral(" from %s k where %s"), GetTableName(), ListCondition());
    }
    return sql;
}
