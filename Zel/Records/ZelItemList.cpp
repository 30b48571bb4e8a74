/*
 * Builds keyed record lists. One throwaway instance supplies the list statement and the first key
 * column name. Then each result row gets a new instance, filled from the row and filed under its
 * ListKey. A failed statement leaves the list unchanged, and emplace keeps the first record for a
 * repeated key.
 */
#include "Zel/Records/ZelItemList.h"

#include "Zel/Database/ZelDatabaseModule.h"

void FillZelItemList(TZelItemList& list, const TZelItemClass& itemClass, const QString& condition) {
    QString sql;
    {
        auto probe = itemClass.Create();
        sql = probe->GetAllValuesSQL() + u' ' + condition + QStringLiteral(" order by ") +
              probe->GetPrimaryKeyPartName(0);
    }
    TZelQuery query;
    if (!query.ExecuteSQL(sql)) return;
    for (; !query.EoF(); query.Next()) {
        auto item = itemClass.Create();
        item->FetchFromQuery(query);
        QString key = item->ListKey();
        list.emplace(std::move(key), std::move(item));
    }
}

TZelItemList CreateZelItemList(const TZelItemClass& itemClass, const QString& condition) {
    TZelItemList list;
    FillZelItemList(list, itemClass, condition);
    return list;
}
