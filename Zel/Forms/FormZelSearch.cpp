/*
 * Runs a search window that finds records by a text fragment in each checked category and lists
 * them with name, icon and favourite path. Registered searchables become checked items of the
 * category list, in the order of mSearchables. Search builds one SQL statement per checked
 * category from a probe record's all-values SQL and the category condition with %0:s replaced by
 * the escaped pattern. It creates a record from each row and appends its display name, image and
 * canonical favourite path to the result model. Results accumulate until ClearResults; a double
 * click follows a result's favourite in the attached tree frame.
 */
#include "Zel/Forms/FormZelSearch.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelQuery.h"
#include "Zel/Forms/FrameZelTree.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelImages.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/TreeRecord/ZelFavorite.h"
#include "Zel/TreeRecord/ZelRecordConnection.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QAbstractListModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

QString ZelSearchPatternLiteral(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'%', QStringLiteral("\\%"));
    escaped.replace(u'_', QStringLiteral("\\_"));
    return QuotedSQLText(u'%' + escaped + u'%');
}

// The found records as plain rows.
class TFormZelSearch::TResultModel : public QAbstractListModel {
public:
    struct TRow {
        QString Name;
        int ImageIndex;
        QString FavoritePath;
    };
    using QAbstractListModel::QAbstractListModel;

    // An empty batch is a no-op, because beginInsertRows needs last >= first. With 3 rows present
    // and 2 appended, rows 3 to 4 are announced.
    void Append(std::vector<TRow> rows) {
        if (rows.empty()) return;
        const int first = static_cast<int>(mRows.size());
        beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
        for (TRow& row : rows) mRows.push_back(std::move(row));
        endInsertRows();
    }
    void Clear() {
        beginResetModel();
        mRows.clear();
        endResetModel();
    }
    const std::vector<TRow>& Rows() const { return mRows; }
    // A flat list: only the invisible root has rows.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(mRows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Invalid or out-of-range indexes give an empty variant rather than reading past the
        // vector.
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const TRow& row = mRows[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return row.Name;
        case Qt::ToolTipRole:
            return row.FavoritePath;
        case Qt::DecorationRole:
            return ZelImageIcon(row.ImageIndex);
        default:
            return {};
        }
    }

private:
    std::vector<TRow> mRows;
};

// Qt::Window makes this a top-level window even when it has a parent.
TFormZelSearch::TFormZelSearch(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FormZelSearch"));
    setWindowTitle(QStringLiteral("Sök"));
    resize(622, 362);
    LabelSearchFor = new QLabel(QStringLiteral("Sök efter"), this);
    LabelSearchFor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditSearchFor = new QLineEdit(this);
    EditSearchFor->setObjectName(QStringLiteral("EditSearchFor"));
    ButtonSearch = new QPushButton(QStringLiteral("Sök"), this);
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    ButtonSearch->setDefault(true);
    ButtonClear = new QPushButton(QStringLiteral("Rensa"), this);
    ButtonClear->setObjectName(QStringLiteral("ButtonClear"));
    CheckListBoxSearchTables = new QListWidget(this);
    CheckListBoxSearchTables->setObjectName(QStringLiteral("CheckListBoxSearchTables"));
    // The categories flow left to right and wrap inside a strip limited to 60 pixels.
    CheckListBoxSearchTables->setFlow(QListView::LeftToRight);
    CheckListBoxSearchTables->setWrapping(true);
    CheckListBoxSearchTables->setMaximumHeight(60);
    mResults = new TResultModel(this);
    ListViewResult = new QListView(this);
    ListViewResult->setObjectName(QStringLiteral("ListViewResult"));
    ListViewResult->setModel(mResults);
    ListViewResult->setUniformItemSizes(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(LabelSearchFor, 0, 0);
    layout->addWidget(EditSearchFor, 0, 1);
    layout->addWidget(ButtonSearch, 0, 2);
    layout->addWidget(ButtonClear, 0, 3);
    layout->addWidget(CheckListBoxSearchTables, 1, 0, 1, 4);
    layout->addWidget(ListViewResult, 2, 0, 1, 4);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);

    // The button and Enter in the edit both search for the edit's current text through
    // ConnectZelCommand.
    ConnectZelCommand(ButtonSearch, &QPushButton::clicked, this, [this] { Search(EditSearchFor->text()); });
    ConnectZelCommand(EditSearchFor, &QLineEdit::returnPressed, this, [this] { Search(EditSearchFor->text()); });
    ConnectZelCommand(ButtonClear, &QPushButton::clicked, this, [this] { ClearResults(); });
    connect(ListViewResult, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The row is taken from the double-clicked index and followed inside a named command.
        RunZelCommand(ListViewResult, QStringLiteral("Gå till sökträffen"), [this, index] { GotoResult(index.row()); });
    });
}

TFormZelSearch::~TFormZelSearch() = default;

void TFormZelSearch::RegisterSearchable(const QString& category, const TZelTreeRecordClass& recordClass,
                                        const QString& condition) {
    // Only a pointer to recordClass is stored, so the class must outlive the form. The refill
    // keeps list items at the same indexes as mSearchables.
    mSearchables.push_back({category, &recordClass, condition});
    fillCategories();
}

void TFormZelSearch::fillCategories() {
    // Rebuilds the whole list with every category checked again, so each show and each
    // registration discards unchecked states.
    CheckListBoxSearchTables->clear();
    for (const TSearchable& searchable : mSearchables) {
        auto* item = new QListWidgetItem(searchable.Category, CheckListBoxSearchTables);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TFormZelSearch::showEvent(QShowEvent* event) {
    // Scales to the zoom level and refills before the base class shows the window.
    ScaleWidgetToZoomLevel(this);
    fillCategories();
    QWidget::showEvent(event);
}

void TFormZelSearch::Search(const QString& text) {
    const QString pattern = ZelSearchPatternLiteral(text);
    for (int i = 0; i < CheckListBoxSearchTables->count(); ++i) {
        if (CheckListBoxSearchTables->item(i)->checkState() != Qt::Checked) continue;
        // List item i matches searchable i because fillCategories adds the items in the same
        // order; at() throws if the two ever differ in size.
        const TSearchable& searchable = mSearchables.at(static_cast<std::size_t>(i));
        // A minimal record of the class supplies the SQL and the connection choice. Classes whose
        // record has no ZelItem are skipped without a result.
        const auto probe = searchable.Class->CreateMinimum();
        if (!probe->ZelItem()) continue;
        // One statement per category, every value with it.
        QString condition = searchable.Condition;
        // Every occurrence of %0:s is replaced; a condition without it is used as it stands.
        condition.replace(QStringLiteral("%0:s"), pattern);
        TZelQuery query;
        {
            // The scope limits the TZelRecordConnection to the statement's execution; the rows are
            // read after it ends.
            TZelRecordConnection connection(probe->UsesAlternateDatabaseConnection());
            // A failed statement throws, which stops the remaining categories. Rows appended for
            // earlier categories stay listed.
            if (!query.ExecuteSQL(probe->ZelItem()->GetAllValuesSQL() + u' ' + condition))
                throw EZelError::Failed(QStringLiteral("Sökningen i ") + searchable.Category);
        }
        std::vector<TResultModel::TRow> rows;
        for (; !query.EoF(); query.Next()) {
            const auto record = searchable.Class->CreateFromDB(query, true);
            TZelFavorite favorite;
            // The path stored per row is that of the record's canonical favourite for its primary
            // key, later followed by GotoResult.
            favorite.AddTreePath(record->GetCanonicalZelFavorite(record->PrimaryKey()));
            rows.push_back({record->GetDisplayName(), record->GetImageIndex(), favorite.Path()});
        }
        mResults->Append(std::move(rows));
    }
}

void TFormZelSearch::ClearResults() { mResults->Clear(); }

QStringList TFormZelSearch::ResultNames() const {
    QStringList names;
    for (const auto& row : mResults->Rows()) names << row.Name;
    return names;
}

QStringList TFormZelSearch::ResultPaths() const {
    QStringList paths;
    for (const auto& row : mResults->Rows()) paths << row.FavoritePath;
    return paths;
}

bool TFormZelSearch::GotoResult(int row) {
    // Returns false when no tree frame is set or the frame has been destroyed (the QPointer is
    // then null), and for a row outside the list.
    if (!mFrameZelTree || row < 0 || row >= static_cast<int>(mResults->Rows().size())) return false;
    const TZelFavorite favorite(mResults->Rows()[static_cast<std::size_t>(row)].FavoritePath);
    return mFrameZelTree->SelectZelFavorite(favorite.TreeNodes(), {}, 80, 90);
}
