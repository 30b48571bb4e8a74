#pragma once
// The class reference of a tree record: its virtual constructor, the test
// "is an instance of this class or of a subclass", and the constructors of
// the tree record protocol (Create, CreateMinimum, CreateFromDB, CreateRoot),
// each of which runs the record's configuration hooks after construction.
#include <QString>

#include <functional>
#include <memory>

class IZelTreeView;
class TZelQuery;
class TZelTreeRecord;

class TZelTreeRecordClass {
public:
    using Factory = std::function<std::unique_ptr<TZelTreeRecord>()>;
    using InstanceTest = std::function<bool(const TZelTreeRecord&)>;
    TZelTreeRecordClass(const QString& className, Factory factory, InstanceTest isInstance);

    const QString& ClassName() const { return mClassName; }
    bool IsInstance(const TZelTreeRecord& record) const { return mIsInstance(record); }

    // parent: the node the record will be placed under (its
    // ParentTreeNodeBeforeAddedToTree), so that Configure can read it.
    std::unique_ptr<TZelTreeRecord> Create(TZelTreeRecord* parent = nullptr) const;
    // Configuration only: ConfigureLoaded does not run.
    std::unique_ptr<TZelTreeRecord> CreateMinimum(TZelTreeRecord* parent = nullptr) const;
    // Create, then loads the item from the query's current row.
    std::unique_ptr<TZelTreeRecord> CreateFromDB(TZelQuery& query, bool includesValues,
                                                 TZelTreeRecord* parent = nullptr) const;
    // Create, bound to the view; its children become the view's top-level nodes.
    std::unique_ptr<TZelTreeRecord> CreateRoot(IZelTreeView* view) const;

    bool operator==(const TZelTreeRecordClass& other) const { return this == &other; }

private:
    QString mClassName;
    Factory mFactory;
    InstanceTest mIsInstance;
};

// Declares the class reference of a tree record class:
//   class TZelTreeRecordSyncLogRoot : public TZelTreeRecord {
//       ZEL_TREE_RECORD_CLASS(TZelTreeRecordSyncLogRoot) ... };
#define ZEL_TREE_RECORD_CLASS(ClassName)                                                                        \
public:                                                                                                         \
    static const TZelTreeRecordClass& Class() {                                                                 \
        static const TZelTreeRecordClass treeRecordClass(                                                       \
            QStringLiteral(#ClassName), []() { return std::unique_ptr<TZelTreeRecord>(new ClassName()); },      \
            [](const TZelTreeRecord& record) { return dynamic_cast<const ClassName*>(&record) != nullptr; });   \
        return treeRecordClass;                                                                                 \
    }                                                                                                           \
    const TZelTreeRecordClass& TreeRecordClass() const override { return Class(); }                             \
                                                                                                                \
protected:                                                                                                      \
    ClassName() = default;                                                                                      \
                                                                                                                \
private:
