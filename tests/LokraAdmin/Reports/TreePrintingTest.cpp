// Printing from the program's tree: the root offers the reading list, the
// tree's preview command opens the print dialog "Utskrift" with it, the
// report follows what the dashboard (the root's view) shows, and OK renders
// the pages in the preview.
#include "LokraAdmin/Reports/Forms/ZelReportKindMapperFramesLokraAdmin.h"
#include "LokraAdmin/Reports/ZelReportKindReadingInfo.h"
#include "LokraAdmin/Review/Forms/FrameZelEditWelcomeLokraAdmin.h"
#include "LokraAdmin/Review/Forms/ReviewFrames.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordRootLokraAdmin.h"
#include "Zel/Forms/DataModuleZelTreeViewAction.h"
#include "Zel/Forms/FrameZelTree.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"
#include "Zel/Report/Forms/FormZelEditReport.h"
#include "tests/LokraAdmin/Reports/ReportsTestData.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/WhenModal.h"

#include <QAction>
#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>

namespace {
// Tree frame whose constructor sets the root record class to the LokraAdmin root, so the later
// Init builds the tree under that root.
class TFrameTreeLokraRoot : public TFrameZelTree {
public:
    TFrameTreeLokraRoot() { mTreeRecordRootClass = &TZelTreeRecordRootLokraAdmin::Class(); }
};
}  // namespace

class TestTreePrinting : public QObject {
    Q_OBJECT
    std::unique_ptr<TReviewTestDatabases> mDatabases;

private slots:
    // Runs once before the tests. It keeps the application alive when a dialog closes as the last
    // window and uses the Swedish locale for the expected texts. It writes the report rows first,
    // then loads the lists and registers the frames and reports.
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
        mDatabases = std::make_unique<TReviewTestDatabases>();
        WriteReportsTestData(*mDatabases);
        LoadConsumptionLists();
        RegisterReviewFrames();
        InstallLokraAdminReports();
    }
    // Frees the lists before the databases are dropped, the reverse of the set-up order.
    void cleanupTestCase() {
        FreeConsumptionLists();
        mDatabases.reset();
    }

    void rootPreviewsTheReadingListItsDashboardShows() {
        TFrameTreeLokraRoot tree;
        TDataModuleZelTreeViewAction actions;
        actions.AddTree(&tree);
        tree.Init();
        actions.UpdateActions();
        // The checks below need the root selected, so that the print and preview actions act on
        // it.
        TZelTreeRecord* root = tree.GetSelectedTreeObject();
        QCOMPARE(root, tree.Root());
        QVERIFY(actions.ActionFilePrint->isEnabled());
        QVERIFY(actions.ActionFilePreview->isEnabled());

        // The dashboard lists only status 2 ("Avläst", 12 of the 60 readings).
        TFrameZelEditWelcomeLokraAdmin dashboard;
        // Clears every status the dashboard checks by default, then checks only 2. In the report
        // rows that status falls on readings 5, 10, … 60.
        for (int code : dashboard.CheckedStatuses()) dashboard.SetStatusChecked(code, false);
        dashboard.SetStatusChecked(2, true);
        root->SetLastFrameZelEdit(&dashboard);

        QStringList offered;
        QList<int> statuses;
        int pages = 0;
        // Handler for the print dialog. It collects the offered report kinds and the chosen kind's
        // status selection. It then arms a second handler that reads the preview's page count and
        // rejects the preview, before OK starts it.
        WhenModal<TFormZelEditReport>([&](TFormZelEditReport* form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Utskrift"));
            for (int i = 0; i < form->ComboBoxReportKind->count(); ++i) offered << form->ComboBoxReportKind->itemText(i);
            auto* kind = dynamic_cast<TZelReportKindReadingInfo*>(&form->CurrentReportKind()->ZelReportKind());
            QVERIFY(kind);
            statuses = kind->Selection().StatusCodes;
            WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
                pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
                preview->reject();
            });
            form->ButtonOK->click();
        });
        // Records any message box shown during the preview; an empty list means the print ran
        // without an error message.
        TScriptedMessageBoxScope box;
        actions.ActionFilePreview->trigger();
        QCOMPARE(box->Shown, QStringList());
        QCOMPARE(offered, QStringList({"Avläsningar"}));
        QCOMPARE(statuses, QList<int>({2}));
        QCOMPARE(pages, 1);
        tree.Finish();
    }
};

QTEST_MAIN(TestTreePrinting)
#include "TreePrintingTest.moc"
