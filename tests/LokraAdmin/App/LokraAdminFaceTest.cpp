// The program's face on the demo data (lokra-db demo): every status its own
// picture by shape, every command and the program a picture; each node kind
// shows its view or, without one, an empty view area; a command the user has
// no rights to stays hidden; the dashboard's columns carry their pictures
// within their widths; users are edited in windows of their own.
#include "LokraAdmin/App/FormZelAboutLokraAdmin.h"
#include "LokraAdmin/App/FormZelMainLokraAdmin.h"
#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/Forms/FrameZelEditWelcomeLokraAdmin.h"
#include "LokraAdmin/Review/Forms/ReadingListModel.h"
#include "Zel/Forms/DataModuleZelTreeViewAction.h"
#include "Zel/Forms/FormZelEdit.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/FrameZelEdit.h"
#include "Zel/Forms/FrameZelEditSecurityUser.h"
#include "Zel/Forms/FrameZelMain.h"
#include "Zel/Forms/FrameZelTree.h"
#include "Zel/Forms/FrameZelViewInvisibleTabs.h"
#include "Zel/Forms/ZelImages.h"
#include "Zel/Forms/ZelTreeModel.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "Zel/Records/ZelSettingsDatabaseRegistry.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"
#include "Zel/TreeRecord/ZelTreeRecordPeriodGrouper.h"

#include "tests/LokraAdmin/App/LokraAdminDemoRun.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <deque>

namespace {
// Filled by the message-box hook that PrepareProgram installs. A test clears it before starting
// the program and expects it empty at its checks, so any message shown fails the test and becomes
// its report.
QStringList gMessages;

// Where a picture is drawn at the tree's size (its silhouette).
QImage silhouette(const QIcon& icon) {
    // A 16×16 transparent premultiplied image, so only the pixels the icon covers get any alpha.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, 16, 16));
    painter.end();
    // Thresholds each pixel at alpha 127: more than half opaque becomes opaque black, anything
    // else fully transparent. Colour is dropped and only the shape remains.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qAlpha(image.pixel(x, y)) > 127 ? 0xff000000 : 0);
    return image;
}

// Counts the positions where the two images differ. It walks a's size, so b must be at least as
// large; the 16×16 silhouettes meet this.
int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// The decoration icon's name, which the dashboard's columns set to an image index as text, such as
// "90". A null icon gives an empty name.
QString iconName(const QModelIndex& index) { return index.data(Qt::DecorationRole).value<QIcon>().name(); }

// The first node of every kind, opening nodes of a kind until one of them has children.
QMap<QString, QPersistentModelIndex> firstNodeOfEachKind(TFrameZelTree& tree) {
    TZelTreeModel& model = *tree.Model;
    QMap<QString, QPersistentModelIndex> first;
    QSet<QString> opened;
    std::deque<QModelIndex> queue;
    for (int row = 0; row < model.rowCount(); ++row)
        queue.push_back(model.index(row, 0));
    // Breadth-first from the root rows. Fetches are capped at 400, so the walk ends even on a
    // large tree; once the cap is hit, the remaining queue is dropped.
    for (int fetches = 0; !queue.empty() && fetches < 400;) {
        const QModelIndex index = queue.front();
        queue.pop_front();
        const QString kind = model.RecordOf(index)->TreeRecordClass().ClassName();
        // Only the first index reached of a kind is kept, so roots and shallow nodes win over
        // deeper ones.
        if (!first.contains(kind)) first.insert(kind, index);
        // Once a kind has produced children, its other nodes are still recorded but are neither
        // fetched nor expanded.
        if (opened.contains(kind)) continue;
        ++fetches;
        model.FetchChildren(index);
        // A kind whose fetched node had no children stays unopened, so the next node of that kind
        // is fetched too, until one has children or the cap is reached.
        if (model.rowCount(index) > 0) opened.insert(kind);
        for (int row = 0; row < model.rowCount(index); ++row)
            queue.push_back(model.index(row, 0, index));
    }
    return first;
}
}  // namespace

// The child of parent (fetched) whose record passes the test.
template <class F>
QModelIndex childWhere(TZelTreeModel& model, const QModelIndex& parent, F&& test) {
    // Fetches parent's children first, then returns the first one in row order whose record passes
    // test, or an invalid index when none does.
    model.FetchChildren(parent);
    for (int row = 0; row < model.rowCount(parent); ++row)
        if (test(*model.RecordOf(model.index(row, 0, parent)))) return model.index(row, 0, parent);
    return QModelIndex();
}

// A reading in the top-level sync log: below the entry that delivered it, by its year, month and day.
QModelIndex deliveredReading(TZelTreeModel& model, const TProductTestDatabases& databases) {
    // The lowest-coded sync log entry that has at least one row in SyncLogReading, as
    // year|month|day|code taken from its StartTime.
    const QStringList entry =
        databases
            .Value(QStringLiteral("select extract(year from StartTime)||'|'||extract(month from StartTime)||'|'||"
                                  "extract(day from StartTime)||'|'||SyncLogCode from SyncLog where SyncLogCode in "
                                  "(select SyncLogCode from SyncLogReading) order by SyncLogCode limit 1"))
            .split(u'|');
    // Anything other than four parts means no entry had a reading, and the caller gets an invalid
    // index.
    if (entry.size() != 4) return QModelIndex();
    QModelIndex node = childWhere(model, QModelIndex(), [](const TZelTreeRecord& record) {
        return record.TreeRecordClass().ClassName() == QStringLiteral("TZelTreeRecordSyncLogRoot");
    });
    // Descends through three period groupers in turn, matching each level against parts 0, 1 and 2
    // of the entry. A level with no match ends the descent with an invalid index.
    for (int level = 0; level < 3 && node.isValid(); ++level)
        node = childWhere(model, node, [&](const TZelTreeRecord& record) {
            const auto* period = dynamic_cast<const TZelTreeRecordPeriodGrouper*>(&record);
            const int value = level == 0 ? period->Year : level == 1 ? period->Month : period->Day;
            return period && value == entry[level].toInt();
        });
    // Under the day grouper, the sync log node whose primary key is the entry's code.
    if (node.isValid())
        node = childWhere(model, node,
                          [&](const TZelTreeRecord& record) { return record.PrimaryKey() == entry[3].toInt(); });
    // The first child of that log node, a reading it delivered, or an invalid index.
    return node.isValid() ? childWhere(model, node, [](const TZelTreeRecord&) { return true; }) : QModelIndex();
}

// mSettingsDir lives as long as the test object, so the settings folder given in initTestCase
// stays in place for every test slot.
class TestLokraAdminFace : public QObject {
    Q_OBJECT
    QTemporaryDir mSettingsDir;

private slots:
    // Runs once before the other slots, so both tests share one settings store, one user interface
    // and one message hook.
    void initTestCase() {
        QVERIFY(mSettingsDir.isValid());
        TLokraAdminDemoRun::PrepareProgram(mSettingsDir.path(), gMessages);
    }

    // Readable without colour: every two statuses with pictures of their own
    // differ in where they are drawn, and from the deviation mark.
    void everyStatusHasAPictureOfItsOwnShape() {
        // Keyed by image index, so statuses that share a picture collapse into one entry.
        QMap<int, QImage> shapes;
        // Statuses 1 to 12 and rsDeliveryUnconfirmed must each map to a non-negative index with a
        // non-null icon; a failure names the status.
        for (int status : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, int(rsDeliveryUnconfirmed)}) {
            const int image = ReadingStatusImageIndex(status);
            QVERIFY2(image >= 0 && !ZelImageIcon(image).isNull(), qPrintable(QString::number(status)));
            shapes.insert(image, silhouette(ZelImageIcon(image)));
        }
        // Image 90 is the one the dashboard's deviation column shows, and it joins the comparison
        // so no status looks like it.
        shapes.insert(90, silhouette(ZelImageIcon(90)));
        // 13 statuses, less two merged into the first shared picture and one into the second, give
        // 10 pictures; image 90 makes 11.
        QCOMPARE(shapes.size(), 11);  // 1, 3 and 8 share "saved", 2 and 4 "needs information"
        const QList<int> images = shapes.keys();
        // Each pair of distinct pictures must differ in at least 12 of the 256 silhouette pixels;
        // a failure names both indexes.
        for (int i = 0; i < images.size(); ++i)
            for (int j = i + 1; j < images.size(); ++j)
                QVERIFY2(differingPixels(shapes[images[i]], shapes[images[j]]) >= 12,
                         qPrintable(QStringLiteral("%1 and %2").arg(images[i]).arg(images[j])));
    }

    void theProgramsFace() {
        TLokraAdminDemoRun run(QStringLiteral("lokraadmin_face"));
        // "Ny" is a protected function the user has no rights to.
        run.Databases().Product().Execute(QStringLiteral(
            "insert into ZelACLAction (ACLActionName, OwnerUserID, ACLNodeCode) values ('ActionFileNew', 0, 987001)"));
        // The ACL row is written before PrepareStart, so the program started below reads it.
        run.PrepareStart();
        // Cleared so that messages left by an earlier test cannot fail this one.
        gMessages.clear();
        TFormZelMainLokraAdmin form;
        form.show();
        // Fails when there is no main frame or its start did not complete, and reports the
        // messages shown during the start.
        QVERIFY2(form.FrameZelMain() && form.FrameZelMain()->CompleteStartOK(), qPrintable(gMessages.join(u'\n')));
        TFrameZelMain& frame = *form.FrameZelMain();
        TFrameZelTree& tree = *frame.Tree();
        TFrameZelViewInvisibleTabs& views = *frame.Views();
        TDataModuleZelTreeViewAction& actions = *frame.TreeViewActions();

        // The program's picture on its window and in About.
        QCOMPARE(form.windowIcon().name(), QStringLiteral(":/lokraadmin/lokraadmin.svg"));
        {
            // Lives only in this block, so the About window is gone before the main window is
            // examined.
            TFormZelAboutLokraAdmin about;
            about.show();
            // The label's pixmap must equal the program's icon drawn at 128×128, converted to the
            // pixmap's own format so that QImage equality cannot fail on format alone.
            QCOMPARE(about.ImageIcon->pixmap().toImage(), LokraAdminIcon().pixmap(128, 128).toImage().convertToFormat(
                                                              about.ImageIcon->pixmap().toImage().format()));
        }
        // Every command of the menus and the toolbar has a picture.
        for (QAction* menu : frame.MainMenuMainZel->actions())
            for (QAction* action : menu->menu()->actions())
                if (!action->isSeparator() && action != actions.ActionFileProperties)
                    QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
        // Every tool button in the toolbar needs an icon; a failure names the button.
        for (QToolButton* button : frame.Toolbar()->findChildren<QToolButton*>())
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));

        // The dashboard's rows: the status's picture, the point type's, the deviation mark.
        auto* dashboard = form.findChild<TFrameZelEditWelcomeLokraAdmin*>();
        // Found as a child of the started main form; the end-to-end test shows it as the root's
        // view.
        QVERIFY(dashboard);
        const TReadingListModel& list = dashboard->Model();
        // The demo data must give more than 20 rows, so the column checks cover many statuses and
        // point types.
        QVERIFY(list.rowCount() > 20);
        int deviating = 0;
        for (int row = 0; row < list.rowCount(); ++row) {
            const TReadingListRow& reading = list.Row(row);
            // The status column's icon name must be the image index of that row's status, written
            // as text.
            QCOMPARE(iconName(list.index(row, TReadingListModel::cStatus)),
                     QString::number(ReadingStatusImageIndex(reading.StatusCode)));
            const QString pointImage = iconName(list.index(row, TReadingListModel::cConsumptionPoint));
            // A negative point type has no picture. Every other type must use one of the six
            // listed indexes, and a failure names the point and what it got.
            if (reading.ConsumptionPointTypeCode < 0)  // "Okänd mätare"
                QCOMPARE(pointImage, QString());
            else
                QVERIFY2(QStringList({"40", "41", "42", "43", "44", "46"}).contains(pointImage),
                         qPrintable(reading.ConsumptionPointName + u' ' + pointImage));
            // DeviatingRole decides the deviation column: flagged rows show image 90, and all
            // others show no icon.
            const bool flagged =
                list.index(row, TReadingListModel::cDeviation).data(TReadingListModel::DeviatingRole).toBool();
            QCOMPARE(iconName(list.index(row, TReadingListModel::cDeviation)),
                     flagged ? QStringLiteral("90") : QString());
            deviating += flagged;
        }
        // At least one deviating row, so the check on image 90 is not vacuous.
        QVERIFY(deviating > 0);
        // Within the described widths (in the designed font's pixels), yet a date fits.
        const QHeaderView& header = *dashboard->ListViewReadings->horizontalHeader();
        // The scale of the current font against a designed line height of 13 pixels. For example,
        // a height of 16 gives about 1.23, so a maximum of 75 allows lround(92.3) = 92 pixels.
        const double designedFont = dashboard->ListViewReadings->fontMetrics().height() / 13.0;
        for (int column = 0; column < TReadingListModel::ColumnCount; ++column) {
            const int maximum = TReadingListModel::MaximumColumnWidth(column);
            // Only columns whose maximum is above 0 are checked against their scaled limit.
            if (maximum > 0) QVERIFY(header.sectionSize(column) <= std::lround(maximum * designedFont));
        }
        // Pins the two maxima, which bound the room for a date and for the deviation mark.
        QCOMPARE(TReadingListModel::MaximumColumnWidth(TReadingListModel::cReadingDate), 75);
        QCOMPARE(TReadingListModel::MaximumColumnWidth(TReadingListModel::cDeviation), 70);
        // The date column must still be wider than the first row's date text in the list's own
        // font.
        QVERIFY(header.sectionSize(TReadingListModel::cReadingDate) >
                dashboard->ListViewReadings->fontMetrics().horizontalAdvance(
                    list.data(list.index(0, TReadingListModel::cReadingDate)).toString()));

        // Each node kind's view; a kind without one leaves the view area empty.
        const QMap<QString, QString> expected{
            {"TZelTreeRecordSecurityUserRootLokraAdmin", "TFrameZelEditCountSQLUser"},
            {"TZelTreeRecordSecurityUserLokraAdmin", "TFrameZelEditSecurityUser"},
            {"TZelTreeRecordSecurityUserLokraAdminMachine", "TFrameZelEditSecurityUserLokraAdminMachine"},
            {"TZelTreeRecordSecurityUserLokraAdminPen", "TFrameZelEditSecurityUserLokraAdminPen"},
            {"TZelTreeRecordSyncLogRoot", "TFrameZelEditCountZelItem"},
            {"TZelTreeRecordPeriodGrouperYear", "TFrameZelEditCountZelItem"},
            {"TZelTreeRecordPeriodGrouperMonth", "TFrameZelEditCountZelItem"},
            {"TZelTreeRecordPeriodGrouperDay", "TFrameZelEditCountZelItem"},
            {"TZelTreeRecordSyncLog", "TFrameZelEditSyncLog"},
            {"TZelTreeRecordReading", "TFrameZelEditReading"},
            {"TZelTreeRecordOrganizationRootCounterReaderLokraAdmin", "TFrameZelEditCountZelItem"},
            {"TZelTreeRecordOrganizationCounterReaderLokraAdmin", "TFrameZelEditOrganization"},
            {"TZelTreeRecordZelRouteLokraAdmin", "TFrameZelEditZelRouteLokraAdmin"},
            {"TZelTreeRecordSecurityRoot", "TFrameZelEditSecurityRoot"},
            {"TZelTreeRecordSecurityUserRoot", "TFrameZelEditCountSQLUser"},
            {"TZelTreeRecordSecurityUserLoggedInRoot", "TFrameZelEditCountSQLUserLoggedIn"},
            {"TZelTreeRecordSecurityGroupRoot", "TFrameZelEditCountSQLGroup"},
            {"TZelTreeRecordSecurityGroup", "TFrameZelEditSecurityGroup"},
            {"TZelTreeRecordSecurityUser", "TFrameZelEditSecurityUser"},
            {"TZelTreeRecordSecurityActionRoot", "TFrameZelEditCountZelItem"},
            {"TZelTreeRecordSecurityAction", "TFrameZelEditCountZelItem"},
            {"TZelTreeRecordSecurityACLNodesRoot", QString()},
            {"TZelTreeRecordSecurityACLNode", QString()},
        };
        // The reading kind is overwritten with a reading reached through its sync log entry,
        // replacing whatever node of that kind the walk met first.
        QMap<QString, QPersistentModelIndex> nodes = firstNodeOfEachKind(tree);
        nodes.insert(QStringLiteral("TZelTreeRecordReading"), deliveredReading(*tree.Model, run.Databases()));
        // The stacked widget of view pages, one of which is NoViewPage for kinds without a view.
        auto* pages = views.findChild<QStackedWidget*>(QStringLiteral("ViewPageContainer"));
        for (auto kind = expected.begin(); kind != expected.end(); ++kind) {
            // Every expected kind must have been reached; a failure names the kind.
            QVERIFY2(nodes.value(kind.key()).isValid(), qPrintable(kind.key()));
            // From the dashboard each time: no view may stay from the node before.
            tree.SelectNothing();
            // With nothing selected, the view area must be back on the dashboard before the next
            // node is chosen.
            QVERIFY(views.CurrentFrame() == dashboard);
            tree.TreeViewMain->setCurrentIndex(nodes[kind.key()]);
            const TZelTreeRecord& record = *tree.GetSelectedTreeObject();
            // The caption must contain the first 20 characters of the selected record's display
            // name.
            QVERIFY2(views.LabelCaption->text().contains(record.GetDisplayName().left(20)), qPrintable(kind.key()));
            // An empty expected class marks a kind without a view: NoViewPage is shown and there
            // are no tabs.
            if (kind.value().isEmpty()) {
                QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("NoViewPage"));
                QCOMPARE(views.CurrentTabs(), nullptr);
            } else {
                QVERIFY2(views.CurrentFrame(), qPrintable(kind.key()));
                // The class name comes from Qt's meta-object. The frame must show the very record
                // the tree selected, compared by pointer.
                QCOMPARE(QString::fromLatin1(views.CurrentFrame()->metaObject()->className()), kind.value());
                QCOMPARE(views.CurrentFrame()->ZelTreeRecord(), &record);
            }
            // The right that hides "Ny" holds on every node.
            QVERIFY(!actions.ActionFileNew->isVisible() && !actions.ActionFileNew->isEnabled());
        }
        // The hidden "Ny" stays in the File menu, so the right hides the command rather than
        // removing it.
        QVERIFY(frame.MenuFile->actions().contains(actions.ActionFileNew));
        QVERIFY(frame.Toolbar()->ButtonFileNew->isHidden());
        // Other commands are not touched: "Ändra" on the last node, a rights node, stays.
        QVERIFY(actions.ActionFileEditView->isVisible());

        // Users are edited in windows of their own, "Öppna som eget fönster" in the node's menu.
        QVERIFY(tree.PopupMenuTree->actions().contains(actions.ActionFileEditViewNonModal));
        // A persistent index, so it follows the node through tree changes and becomes invalid if
        // the node is dropped.
        const QPersistentModelIndex user = nodes["TZelTreeRecordSecurityUserLokraAdmin"];
        tree.TreeViewMain->setCurrentIndex(user);
        // The primary key is kept so the database row can be checked later without relying on the
        // tree.
        const int userID = tree.GetSelectedTreeObject()->PrimaryKey();
        // For this user node the plain edit command opens a window of its own, found in
        // NonModalForms, rather than a modal one.
        actions.ActionFileEditView->trigger();
        QCOMPARE(TFormZelEdit::NonModalForms().size(), 1);
        TFormZelEdit* window = TFormZelEdit::NonModalForms().front();
        QVERIFY(window->isVisible());
        // The tree goes on meanwhile, even dropping the node the window came from.
        tree.TreeViewMain->setCurrentIndex(nodes["TZelTreeRecordSecurityRoot"]);
        // The first name is edited after the tree's selection has already moved to the security
        // root.
        window->findChild<TFrameZelEditSecurityUser*>()->EditFirstName->setText(QStringLiteral("Nyförnamn"));
        QTest::mouseClick(window->ButtonOK, Qt::LeftButton);
        // QTRY keeps processing events until the window has closed and left NonModalForms.
        QTRY_COMPARE(TFormZelEdit::NonModalForms().size(), 0);
        // The node survived the save and must now display the new first name.
        QVERIFY(user.isValid());
        QVERIFY2(user.data().toString().contains(QStringLiteral("Nyförnamn")), qPrintable(user.data().toString()));
        QCOMPARE(run.Databases().Value(QStringLiteral("select FirstName from ZelUser where ZelUserID=%1").arg(userID)),
                 QStringLiteral("Nyförnamn"));

        // Second round: the same user node, opened through the explicit non-modal command.
        tree.TreeViewMain->setCurrentIndex(user);
        actions.ActionFileEditViewNonModal->trigger();
        QCOMPARE(TFormZelEdit::NonModalForms().size(), 1);
        tree.SelectNothing();
        // Rebuilds every node. The persistent index turns invalid on the next line, while the
        // window keeps its own record.
        tree.Refresh(true);  // every node anew: the window's record is its own
        QVERIFY(!user.isValid());
        // Taken from NonModalForms again, because the earlier pointer belonged to the window
        // already closed.
        window = TFormZelEdit::NonModalForms().front();
        window->findChild<TFrameZelEditSecurityUser*>()->EditFirstName->setText(QStringLiteral("Andraförnamn"));
        QTest::mouseClick(window->ButtonOK, Qt::LeftButton);
        QTRY_COMPARE(TFormZelEdit::NonModalForms().size(), 0);
        QCOMPARE(run.Databases().Value(QStringLiteral("select FirstName from ZelUser where ZelUserID=%1").arg(userID)),
                 QStringLiteral("Andraförnamn"));
        // No rows may remain in ZelLock once both windows have closed with OK.
        QCOMPARE(run.Databases().Value(QStringLiteral("select count(*) from ZelLock")), QStringLiteral("0"));
        // Any message box during the whole test fails it, and its texts become the report.
        QVERIFY2(gMessages.isEmpty(), qPrintable(gMessages.join(u'\n')));
        form.close();
    }
};

#include "LokraAdminFaceTest.moc"
// QTEST_MAIN creates the application object and runs the slots of TestLokraAdminFace in order.
QTEST_MAIN(TestLokraAdminFace)
