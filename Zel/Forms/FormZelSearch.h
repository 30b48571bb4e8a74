#pragma once
// The search window "Sök": finds records by a text fragment over the
// searchable categories a program registers, and follows a found record's
// canonical favourite in the tree on a double click.
//
// A searchable is a tree-record class and a condition on its record's rows
// (alias k) in which %0:s stands for the search pattern. The pattern is a
// quoted SQL literal made from the typed text, with the LIKE wildcards and
// the escape character escaped, so that the text is searched literally; the
// conditions compare with ILIKE (without regard to case).
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class TFrameZelTree;
class TZelTreeRecordClass;

// The quoted literal '%text%' that finds text literally with LIKE/ILIKE
// (backslash is the escape character).
QString ZelSearchPatternLiteral(const QString& text);

class TFormZelSearch : public QWidget {
    Q_OBJECT
public:
    struct TSearchable {
        QString Category;
        const TZelTreeRecordClass* Class;
        QString Condition;
    };

    explicit TFormZelSearch(QWidget* parent = nullptr);
    ~TFormZelSearch() override;

    void SetFrameZelTree(TFrameZelTree* tree) { mFrameZelTree = tree; }
    // Searches the checked categories; the results add to those listed.
    void Search(const QString& text);
    void ClearResults();
    // The listed results: display name and favourite path of each.
    QStringList ResultNames() const;
    QStringList ResultPaths() const;
    // Follows the favourite of result row in the tree.
    bool GotoResult(int row);

    QLabel* LabelSearchFor = nullptr;
    QLineEdit* EditSearchFor = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QPushButton* ButtonClear = nullptr;
    QListWidget* CheckListBoxSearchTables = nullptr;
    QListView* ListViewResult = nullptr;

protected:
    void RegisterSearchable(const QString& category, const TZelTreeRecordClass& recordClass,
                            const QString& condition);
    void showEvent(QShowEvent* event) override;

private:
    class TResultModel;
    void fillCategories();

    std::vector<TSearchable> mSearchables;
    TResultModel* mResults = nullptr;
    QPointer<TFrameZelTree> mFrameZelTree;
};
