/*
 * Builds the manual's window: a contents tree filled from the manual's entries by level, a search
 * tab whose hits open pages, and a text browser that shows the page. Each tree item and each hit
 * keeps its page (a file name, possibly with an "#anchor") under kPageRole, and choosing either
 * calls ShowPage, which resolves the page against the manual's folder and sets the browser's
 * source. Every source change, including links followed inside a page, runs markInContents, which
 * selects the tree item for that file. Search and marking block their widget's signals while they
 * change its rows or current item.
 */
#include "Zel/Forms/FormZelHelp.h"

#include "Zel/Forms/ZelManual.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The item data role that holds the page a contents item or a search hit opens; both widgets use
// the same role, so ShowPage and markInContents read them alike.
constexpr int kPageRole = Qt::UserRole;
}  // namespace

TFormZelHelp::TFormZelHelp(const TZelManual& manual, QWidget* parent) : QWidget(parent, Qt::Window), mManual(manual) {
    setObjectName(QStringLiteral("FormZelHelp"));
    setWindowTitle(QStringLiteral("Hjälp"));

    TreeWidgetContents = new QTreeWidget;
    TreeWidgetContents->setObjectName(QStringLiteral("TreeWidgetContents"));
    TreeWidgetContents->setHeaderHidden(true);
    QList<QTreeWidgetItem*> parents;  // the last item of each level
    for (const TZelManualEntry& entry : manual.Contents()) {
        // An entry's level is capped at the depth reached so far, and resizing drops the deeper
        // items. For example, with 2 items in parents and entry.Level 5, level becomes 2, and the
        // item goes under the last level-1 item; level 0 always starts a new top-level item.
        const int level = std::min<int>(entry.Level, int(parents.size()));
        parents.resize(level);
        auto* item = level == 0 ? new QTreeWidgetItem(TreeWidgetContents) : new QTreeWidgetItem(parents.back());
        item->setText(0, entry.Title);
        item->setData(0, kPageRole, entry.Page);
        parents.append(item);
    }
    TreeWidgetContents->expandAll();
    // Both activation (Enter, or the platform's double click) and a single click open the item's
    // page.
    connect(TreeWidgetContents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { ShowPage(item->data(0, kPageRole).toString()); });
    connect(TreeWidgetContents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ShowPage(item->data(0, kPageRole).toString()); });

    auto* searchTab = new QWidget;
    EditSearch = new QLineEdit;
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    EditSearch->setPlaceholderText(QStringLiteral("Ord att söka efter"));
    EditSearch->setClearButtonEnabled(true);
    auto* searchButton = new QPushButton(QStringLiteral("Sök"));
    searchButton->setObjectName(QStringLiteral("ButtonSearch"));
    ListWidgetHits = new QListWidget;
    ListWidgetHits->setObjectName(QStringLiteral("ListWidgetHits"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(EditSearch);
    searchRow->addWidget(searchButton);
    auto* searchLayout = new QVBoxLayout(searchTab);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(ListWidgetHits);
    connect(EditSearch, &QLineEdit::returnPressed, this, &TFormZelHelp::search);
    connect(searchButton, &QPushButton::clicked, this, &TFormZelHelp::search);
    // Moving the current row in the hit list, by click or keys, opens that hit's page.
    connect(ListWidgetHits, &QListWidget::currentRowChanged, this, &TFormZelHelp::openHit);

    TabWidgetNavigation = new QTabWidget;
    TabWidgetNavigation->setObjectName(QStringLiteral("TabWidgetNavigation"));
    TabWidgetNavigation->addTab(TreeWidgetContents, QStringLiteral("Innehåll"));
    TabWidgetNavigation->addTab(searchTab, QStringLiteral("Sök"));

    TextBrowserPage = new QTextBrowser;
    TextBrowserPage->setObjectName(QStringLiteral("TextBrowserPage"));
    // Relative names inside pages, such as images and links, are looked up in the manual's folder.
    TextBrowserPage->setSearchPaths({manual.Folder()});
    // Links to places outside the manual open in the desktop's browser instead of replacing the
    // page here.
    TextBrowserPage->setOpenExternalLinks(true);
    // Links followed on a page move the mark in the contents too.
    connect(TextBrowserPage, &QTextBrowser::sourceChanged, this, &TFormZelHelp::markInContents);

    auto* splitter = new QSplitter;
    splitter->addWidget(TabWidgetNavigation);
    splitter->addWidget(TextBrowserPage);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 740});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // An invalid manual still gets the whole window, with a label above it saying that the manual
    // is missing.
    if (!manual.IsValid()) {
        auto* missing = new QLabel(QStringLiteral("Handboken saknas i den här installationen."));
        missing->setObjectName(QStringLiteral("LabelManualMissing"));
        layout->addWidget(missing);
    }
    layout->addWidget(splitter);
    resize(1000, 700);
    // Opens the manual's start page at once, which also marks it in the contents.
    ShowPage(manual.StartPage());
}

void TFormZelHelp::ShowContents() {
    TabWidgetNavigation->setCurrentIndex(0);
    TreeWidgetContents->setFocus();
}

// Selecting the text lets typing replace the last search at once.
void TFormZelHelp::ShowSearch() {
    TabWidgetNavigation->setCurrentIndex(1);
    EditSearch->setFocus();
    EditSearch->selectAll();
}

void TFormZelHelp::ShowPage(const QString& page) {
    // A folder of the resources (":/...") is reached as "qrc:/...", any other as a file.
    const QString folder = mManual.Folder() + u'/';
    // The trailing slash makes the folder a base that page names resolve inside: folder ":/manual"
    // gives "qrc:/manual/", and page "start.html#x" resolves to "qrc:/manual/start.html#x".
    const QUrl base = folder.startsWith(u':') ? QUrl(QStringLiteral("qrc") + folder) : QUrl::fromLocalFile(folder);
    const QUrl url = base.resolved(QUrl(page));
    TextBrowserPage->setSource(url);
    markInContents(url);
}

// Only the file name, without the folder or the anchor.
QString TFormZelHelp::CurrentPage() const { return TextBrowserPage->source().fileName(); }

void TFormZelHelp::search() {
    // Blocks the hit list's signals while it is cleared and refilled, so those row changes do not
    // call openHit.
    const QSignalBlocker quiet(ListWidgetHits);
    ListWidgetHits->clear();
    const QList<TZelManualHit> hits = mManual.Search(EditSearch->text());
    for (const TZelManualHit& hit : hits) {
        auto* item = new QListWidgetItem(hit.Title, ListWidgetHits);
        item->setData(kPageRole, hit.Page);
    }
    // A search for real words that finds nothing gets one row that cannot be selected and has no
    // page; an empty or blank search leaves the list empty.
    if (hits.isEmpty() && !EditSearch->text().trimmed().isEmpty()) {
        auto* none = new QListWidgetItem(QStringLiteral("Ingen sida innehåller det du sökte efter."), ListWidgetHits);
        none->setFlags(Qt::NoItemFlags);
    }
}

void TFormZelHelp::openHit(int row) {
    const QListWidgetItem* item = ListWidgetHits->item(row);
    // Row -1 (a cleared list) and the "nothing found" row, which has no page data, open nothing.
    if (!item || item->data(kPageRole).isNull()) return;
    ShowPage(item->data(kPageRole).toString());
    // The first place of the first word, marked on the page.
    const QString first = EditSearch->text().simplified().section(u' ', 0, 0);
    // The cursor goes to the start first, so find looks from the top of the new page.
    TextBrowserPage->moveCursor(QTextCursor::Start);
    if (!first.isEmpty()) TextBrowserPage->find(first);
}

void TFormZelHelp::markInContents(const QUrl& url) {
    const QString page = url.fileName();
    const QSignalBlocker quiet(TreeWidgetContents);
    for (QTreeWidgetItemIterator it(TreeWidgetContents); *it; ++it) {
        // url.fileName has no anchor, so the anchor is cut from each item's page before comparing.
        // The first item for the file wins, and a page that has no item leaves the mark where it
        // was.
        if ((*it)->data(0, kPageRole).toString().section(u'#', 0, 0) == page) {
            TreeWidgetContents->setCurrentItem(*it);
            return;
        }
    }
}
