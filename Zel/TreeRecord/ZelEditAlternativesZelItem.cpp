/*
 * Fills a pick list from one item class with a single statement built from the class's list SQL
 * and four conditions. The rows can be filtered by write rights on their access-control nodes, and
 * are then named by display name and sorted. The cache key adds the class, table, run-time
 * condition and write flag, so lists that differ in any of these are cached apart.
 */
#include "Zel/TreeRecord/ZelEditAlternativesZelItem.h"

#include "Zel/Core/ZelFormat.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/TreeRecord/ZelACLNodeRights.h"
#include "Zel/TreeRecord/ZelRecordConnection.h"

#include <set>

TZelEditAlternativesZelItem::TZelEditAlternativesZelItem(const QString& className, const TZelItemClass* itemClass)
    : TZelEditAlternatives(className), mZelItemClass(itemClass) {}

QString TZelEditAlternativesZelItem::GetCacheKey() {
    QString key = TZelEditAlternatives::GetCacheKey();
    // Run after the base key so that the run-time condition in the key is current.
    ConfigureRunTimeExtraCondition();
    return key + u'|' + mZelItemClass->ClassName() + u'|' + mZelItemClass->TableName() + u'|' +
           mRunTimeExtraCondition + u'W' + (mOnlyWithWriteRights ? u'1' : u'0');
}

QString TZelEditAlternativesZelItem::includeOnlyRestriction(const TZelItem& probe) const {
    if (mIncludeOnlyCodesList.isEmpty()) return QString();
    const bool integers = probe.GetPrimaryKeyPartType(mPrimaryKeyPartIndex) == ZelFieldTypeInteger;
    QStringList codes;
    for (const QString& code : mIncludeOnlyCodesList) {
        if (!integers) {
            codes << QuotedSQLText(code);
            continue;
        }
        bool ok = false;
        // For an integer key, the codes 5, " 8" and x become (5,8); codes that do not parse are
        // dropped.
        const int number = code.trimmed().toInt(&ok);
        if (ok) codes << QString::number(number);
    }
    // A list of codes none of which can be a key selects nothing.
    if (codes.isEmpty()) return QStringLiteral(" and 1=0 ");
    return Format(QStringLiteral(" and k.%s in (%s) "), probe.GetPrimaryKeyPartName(mPrimaryKeyPartIndex),
                  codes.join(u','));
}

void TZelEditAlternativesZelItem::GetAlternatives() {
    ReleaseAlternatives();
    ConfigureAlternatives();
    ConfigureRunTimeExtraCondition();
    // Added before the rows; with sorting on, it is then placed by its name.
    if (mEnableEmpty) Add(mEmptyName, nullptr);
    const std::unique_ptr<TZelItem> probe = mZelItemClass->Create();
    const QString sql = probe->GetAllValuesSQL() + mExtraCondition + mRunTimeExtraCondition +
                        mExternalExtraCondition + includeOnlyRestriction(*probe);
    std::vector<std::shared_ptr<TZelItem>> items;
    std::map<int, bool> writable;
    {
        TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
        TZelQuery query;
        // A failed statement leaves the list with only the empty entry, if there is one.
        if (query.ExecuteSQL(sql)) {
            for (; !query.EoF(); query.Next()) {
                std::shared_ptr<TZelItem> item = mZelItemClass->Create();
                item->FetchFromQuery(query);
                items.push_back(std::move(item));
            }
        }
        if (mOnlyWithWriteRights) {
            std::set<int> nodes;
            // All rights are fetched in one query while the record connection is still in effect.
            for (const auto& item : items) nodes.insert(item->CachedACLNodeCode());
            writable = UserRightsOfACLNodes(nodes, TZelACLAccess::Write);
        }
    }
    for (auto& item : items) {
        // operator[] yields false for a node the rights query did not answer, so such rows are
        // left out.
        if (mOnlyWithWriteRights && !writable[item->CachedACLNodeCode()]) continue;
        const QString name = GetDisplayName(item.get());
        Add(name, std::move(item));
    }
    if (!mNoSort) SortByName();
}

QString TZelEditAlternativesZelItem::GetDisplayName(const TZelItem* object) const {
    return object ? object->GetDisplayName() : mEmptyName;
}

QString TZelEditAlternativesZelItem::GetStringCode(const TZelItem* object) const {
    if (!object) return QStringLiteral("-1");
    if (object->GetPrimaryKeyPartType(mPrimaryKeyPartIndex) == ZelFieldTypeInteger)
        return QString::number(object->GetPrimaryKeyPartAsInteger(mPrimaryKeyPartIndex));
    return object->GetPrimaryKeyPartAsString(mPrimaryKeyPartIndex);
}

int TZelEditAlternativesZelItem::GetIntegerCode(const TZelItem* object) const {
    if (!object) return -1;
    return object->GetPrimaryKeyPartAsInteger(mPrimaryKeyPartIndex);
}
