/*
 * Keeps filled pick lists in a process-wide map from cache key to a shared, read-only copy of the
 * entries. GetClassAlternatives builds the key after ConfigureAlternatives, then either copies a
 * cached list or calls the virtual GetAlternatives and stores its result; Refresh fills without
 * the cache. Invalidation erases keys by table name, by kind prefix or by one list's own key.
 * Codes and display names come from virtual methods, and a lookup by code falls back to one more
 * cache fill before giving up.
 */
#include "Zel/TreeRecord/ZelEditAlternatives.h"

#include "Zel/Records/CurrentUserID.h"

#include <algorithm>
#include <map>

namespace {
// Cache key -> the entries filled under it (GUI thread only).
std::map<QString, std::shared_ptr<const TZelEditAlternativeList>>& cache() {
    static std::map<QString, std::shared_ptr<const TZelEditAlternativeList>> entries;
    return entries;
}

template <class Predicate>
void dropCached(Predicate drop) {
    std::erase_if(cache(), [&drop](const auto& entry) { return drop(entry.first); });
}
}  // namespace

void InvalidateZelEditAlternativesOfTable(const QString& tableName) {
    // Table names appear between bars in item-list keys, so table Pen is matched as |Pen| and a
    // key for table PenUser is not hit.
    const QString part = u'|' + tableName + u'|';
    dropCached([&part](const QString& key) { return key.contains(part); });
}

void FreeZelEditAlternativesCache() { cache().clear(); }

TZelEditAlternatives::TZelEditAlternatives(const QString& className) : mClassName(className) {}
TZelEditAlternatives::~TZelEditAlternatives() = default;

QStringList TZelEditAlternatives::Names() const {
    QStringList names;
    for (const TZelEditAlternative& entry : mEntries) names << entry.Name;
    return names;
}

void TZelEditAlternatives::SetEnableEmpty(bool enable) {
    mEnableEmpty = enable;
    RefreshClassAlternatives();
}

void TZelEditAlternatives::SetExternalExtraCondition(const QString& condition) {
    mExternalExtraCondition = condition;
    RefreshClassAlternatives();
}

QString TZelEditAlternatives::GetCacheKey() {
    ConfigureAlternatives();
    // A list with the empty entry gets B and one without gets A. The user ID keeps one user's
    // lists apart from another's.
    QString key = GetClassCacheKeyPrefix() + (mEnableEmpty ? u'B' : u'A') + u'|' + mExtraCondition + u'|' +
                  mExternalExtraCondition + u'|' + QString::number(CurrentUserID());
    if (!mIncludeOnlyCodesList.isEmpty()) key += u'|' + mIncludeOnlyCodesList.join(u',');
    return key;
}

void TZelEditAlternatives::GetClassAlternatives() {
    const QString key = GetCacheKey();
    const auto cached = cache().find(key);
    if (cached != cache().end()) {
        // Copies the vector; the records themselves stay shared with the cache.
        mEntries = *cached->second;
        return;
    }
    GetAlternatives();
    // A copy is stored, so later changes to mEntries do not alter the cached list.
    cache()[key] = std::make_shared<const TZelEditAlternativeList>(mEntries);
}

void TZelEditAlternatives::Refresh() {
    // With DelayRefresh set the entries stay as they are. Otherwise they are refilled, and the
    // result is not written to the cache.
    if (mDelayRefresh) return;
    ReleaseAlternatives();
    GetAlternatives();
}

void TZelEditAlternatives::InvalidateCache() {
    const QString prefix = GetClassCacheKeyPrefix();
    dropCached([&prefix](const QString& key) { return key.startsWith(prefix); });
}

void TZelEditAlternatives::InvalidateInstanceCache() {
    const QString own = GetCacheKey();
    // Matches by prefix, so longer keys that begin with this list's key are dropped too.
    dropCached([&own](const QString& key) { return key.startsWith(own); });
}

void TZelEditAlternatives::Add(const QString& name, std::shared_ptr<const TZelItem> object) {
    mEntries.push_back({name, std::move(object)});
}

void TZelEditAlternatives::SortByName() {
    std::stable_sort(mEntries.begin(), mEntries.end(), [](const auto& a, const auto& b) {
        // Stable, so entries with equal names keep their filling order.
        return QString::localeAwareCompare(a.Name, b.Name) < 0;
    });
}

int TZelEditAlternatives::IndexOfCodeNoRefreshIfNotFound(const QString& code) const {
    for (int i = 0; i < Count(); ++i)
        if (GetStringCode(Object(i)) == code) return i;
    return -1;
}

int TZelEditAlternatives::IndexOfCode(const QString& code) {
    const int index = IndexOfCodeNoRefreshIfNotFound(code);
    if (index >= 0) return index;
    // This runs a new query only if the key is not yet cached; otherwise the cached list is taken
    // again.
    RefreshClassAlternatives();
    return IndexOfCodeNoRefreshIfNotFound(code);
}

QString TZelEditAlternatives::GetDisplayNameFromIntegerCode(int code) {
    const int index = IndexOfCode(QString::number(code));
    return index < 0 ? QString() : Name(index);
}

QString TZelEditAlternatives::GetDisplayNameFromIntegerCodeNoRefreshIfNotFound(int code) const {
    const int index = IndexOfCodeNoRefreshIfNotFound(QString::number(code));
    return index < 0 ? QString() : Name(index);
}

const TZelItem* TZelEditAlternatives::GetObjectWithIntegerCode(int code) {
    const int index = IndexOfCode(QString::number(code));
    return index < 0 ? nullptr : Object(index);
}

QString TZelEditAlternatives::KeyCommaText() const {
    QStringList codes;
    for (int i = 0; i < Count(); ++i) codes << GetStringCode(Object(i));
    return codes.join(u',');
}

QString TZelEditAlternatives::GetDisplayName(const TZelItem* object) const {
    return mIntegerCodes ? QString::number(GetIntegerCode(object)) : GetStringCode(object);
}

QString TZelEditAlternatives::GetStringCode(const TZelItem* object) const {
    (void)object;
    // The base has no codes: every entry's code is empty.
    return QString();
}

int TZelEditAlternatives::GetIntegerCode(const TZelItem* object) const {
    bool ok = false;
    const int code = GetStringCode(object).toInt(&ok);
    // A code that is not a number gives -1.
    return ok ? code : -1;
}
