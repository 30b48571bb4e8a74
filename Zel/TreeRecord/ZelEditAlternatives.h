#pragma once
// Pick lists (TZelEditAlternatives): the entries of a combo box that chooses
// a related record, each a display name with the record it stands for and
// the code stored in the edited field. Filling a list costs a query, and many
// frames show the same list, so the filled entries are kept in one
// process-wide cache under a key made of everything that decides them. The
// cache shares the records with the lists filled from it (nobody frees a
// record another list still shows); writing a record of a table drops the
// cached lists of that table (InvalidateZelEditAlternativesOfTable).
#include "Zel/Records/ZelItem.h"

#include <QStringList>

#include <memory>
#include <vector>

struct TZelEditAlternative {
    QString Name;
    std::shared_ptr<const TZelItem> Object;  // none for the empty entry
};
using TZelEditAlternativeList = std::vector<TZelEditAlternative>;

class TZelEditAlternatives {
public:
    virtual ~TZelEditAlternatives();
    TZelEditAlternatives(const TZelEditAlternatives&) = delete;
    TZelEditAlternatives& operator=(const TZelEditAlternatives&) = delete;

    // --- Entries
    int Count() const { return static_cast<int>(mEntries.size()); }
    const QString& Name(int index) const { return mEntries.at(static_cast<std::size_t>(index)).Name; }
    const TZelItem* Object(int index) const { return mEntries.at(static_cast<std::size_t>(index)).Object.get(); }
    QStringList Names() const;

    // --- What decides the entries
    bool IntegerCodes() const { return mIntegerCodes; }
    bool EnableEmpty() const { return mEnableEmpty; }
    // Both setters fill the list again.
    void SetEnableEmpty(bool enable);
    const QString& EmptyName() const { return mEmptyName; }
    void SetEmptyName(const QString& name) { mEmptyName = name; }
    bool DelayRefresh() const { return mDelayRefresh; }
    void SetDelayRefresh(bool delay) { mDelayRefresh = delay; }
    // Only entries with these codes (none: all).
    const QStringList& IncludeOnlyCodesList() const { return mIncludeOnlyCodesList; }
    void SetIncludeOnlyCodesList(const QStringList& codes) { mIncludeOnlyCodesList = codes; }
    const QString& ExternalExtraCondition() const { return mExternalExtraCondition; }
    void SetExternalExtraCondition(const QString& condition);
    int PrimaryKeyPartIndex() const { return mPrimaryKeyPartIndex; }
    void SetPrimaryKeyPartIndex(int index) { mPrimaryKeyPartIndex = index; }

    // --- Filling
    // The cached entries of the list's key, or fills the list and caches it.
    void GetClassAlternatives();
    void RefreshClassAlternatives() { GetClassAlternatives(); }
    // Fills the list afresh (unless DelayRefresh), without the cache.
    void Refresh();
    void ReleaseAlternatives() { mEntries.clear(); }
    // Drops the cached lists of this kind, or of exactly this list's key.
    void InvalidateCache();
    void InvalidateInstanceCache();

    // --- Codes
    // The first entry with the code; when none, the list is taken again from
    // the cache and searched once more; -1 when still none.
    int IndexOfCode(const QString& code);
    int IndexOfCodeNoRefreshIfNotFound(const QString& code) const;
    QString GetDisplayNameFromIntegerCode(int code);
    QString GetDisplayNameFromIntegerCodeNoRefreshIfNotFound(int code) const;
    const TZelItem* GetObjectWithIntegerCode(int code);
    QString GetStringCodeAtIndex(int index) const { return GetStringCode(Object(index)); }
    int GetIntegerCodeAtIndex(int index) const { return GetIntegerCode(Object(index)); }
    // The string codes of all entries, joined with ",".
    QString KeyCommaText() const;

    virtual QString GetDisplayName(const TZelItem* object) const;
    virtual QString GetStringCode(const TZelItem* object) const;
    virtual int GetIntegerCode(const TZelItem* object) const;

protected:
    // className: the kind's class name, the first part of its cache keys.
    explicit TZelEditAlternatives(const QString& className);

    // Sets the kind's configuration; runs before each filling and key.
    virtual void ConfigureAlternatives() {}
    // Fills the entries (the base only releases them).
    virtual void GetAlternatives() { ReleaseAlternatives(); }
    virtual QString GetCacheKey();
    QString GetClassCacheKeyPrefix() const { return mClassName + u'|'; }
    void Add(const QString& name, std::shared_ptr<const TZelItem> object);
    // By display name, the empty entry among the others.
    void SortByName();

    bool mIntegerCodes = false;
    bool mEnableEmpty = false;
    QString mEmptyName = QStringLiteral("<Saknas>");
    bool mDelayRefresh = false;
    QStringList mIncludeOnlyCodesList;
    QString mExternalExtraCondition;
    QString mExtraCondition;
    int mPrimaryKeyPartIndex = 0;

private:
    QString mClassName;
    TZelEditAlternativeList mEntries;
};

// Drops every cached list over the records of that table (after a write).
void InvalidateZelEditAlternativesOfTable(const QString& tableName);
// Frees the whole cache (at shut-down, and between tests).
void FreeZelEditAlternativesCache();
