// The edit form and edit frames on a real product database: a route edited
// under its lock through the form, modal and non-modal, controls that refuse
// what they cannot convert, the combo box over a cached pick list, and the
// count frames.
#include "Zel/Component/ZelEdit.h"
#include "Zel/Core/ZelValues.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Forms/FormZelEdit.h"
#include "Zel/Forms/FrameZelEditCount.h"
#include "Zel/Forms/ZelEditFrameRegistry.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/TreeRecord/ZelEditAlternativesZelItem.h"
#include "tests/Zel/TreeRecord/TestTreeRecords.h"
#include "tests/support/ProductTestDatabases.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Name and counter reader of the route of the frame's node.
class TFrameTestRoute : public TFrameZelEdit {
    Q_OBJECT
public:
    // The widgets exist before the body runs, since they are built in the member initializers; the
    // layout then parents them. The integer type makes the form refuse text such as "8x" on OK.
    explicit TFrameTestRoute(QWidget* parent = nullptr) : TFrameZelEdit(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(EditName);
        layout->addWidget(EditOrganization);
        EditOrganization->SetEditValueType(ZelEditValueTypeInteger);
    }
    QLineEdit* EditName = new QLineEdit;
    TZelEdit* EditOrganization = new TZelEdit;

protected:
    void Transfer() override {
        // Assumes that the frame's node holds a TZelRoute, as the nodes from LoadRouteNode do
        // here.
        auto& route = static_cast<TZelRoute&>(*ZelTreeRecord()->ZelItem());
        TransferEdit(EditName, route.Name);
        TransferEditInteger(EditOrganization, route.OrganizationCode);
    }
};

// A group chosen in a combo box, kept in Code.
class TFrameTestGroupChoice : public TFrameZelEdit {
    Q_OBJECT
public:
    explicit TFrameTestGroupChoice(QWidget* parent = nullptr) : TFrameZelEdit(parent) {
        (new QVBoxLayout(this))->addWidget(ComboGroup);
    }
    QComboBox* ComboGroup = new QComboBox;
    // -1 stands for no group; with SelectFirst set, the first entry of the list is picked instead
    // of an empty choice.
    int Code = -1;
    bool SelectFirst = false;

protected:
    // The frame takes ownership of the list, and mGroups keeps only a pointer to it for Transfer.
    void ConfigureFrame() override { mGroups = &AddZelEditAlternatives(std::make_unique<TTestGroupList>()); }
    void Transfer() override { TransferComboBox(ComboGroup, Code, *mGroups, false, SelectFirst); }

private:
    TTestGroupList* mGroups = nullptr;
};

// One date and time in a date picker and a time picker.
class TFrameTestDate : public TFrameZelEdit {
    Q_OBJECT
public:
    explicit TFrameTestDate(QWidget* parent = nullptr) : TFrameZelEdit(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(DatePicker);
        layout->addWidget(TimePicker);
    }
    QDateEdit* DatePicker = new QDateEdit;
    QTimeEdit* TimePicker = new QTimeEdit;
    // Both NullDate() and an invalid QDateTime show as blank pickers.
    QDateTime Value;

protected:
    void Transfer() override { TransferDateAndTimePickers(DatePicker, TimePicker, Value); }
};

int locks() { return GetSQLInteger("select count(*) from ZelLock"); }
QString routeName() { return GetSQLText("select Name from ZelRoute where ZelRouteCode=1"); }

// Runs work on the modal form as soon as it shows; a form that work left
// open (a failed check) is cancelled, so the test goes on.
void onModalForm(const std::function<void(TFormZelEdit&)>& work) {
    // The zero timer fires inside the modal loop that Edit or AutoEditFrame starts, where
    // activeModalWidget is the form. A failed QVERIFY leaves only this lambda, so the form is
    // rejected to let exec return.
    QTimer::singleShot(0, [work] {
        auto* form = qobject_cast<TFormZelEdit*>(QApplication::activeModalWidget());
        QVERIFY(form);
        work(*form);
        if (form->isVisible()) form->reject();
    });
}

TFrameTestRoute& routeFrame(TFormZelEdit& form) {
    // Assumes that the form built the registered route frame under this object name.
    return *form.findChild<TFrameTestRoute*>(QStringLiteral("FrameZelEditMain"));
}
}  // namespace

class FormZelEditTest : public QObject {
    Q_OBJECT

private slots:
    // Three routes of organization 7 and two groups owned by user 5. The frame classes are
    // registered by name so that the form can create them.
    void initTestCase() {
        mDatabases = std::make_unique<TProductTestDatabases>(QStringLiteral("editform"));
        mDatabases->Execute(
            "insert into ZelUser (ZelUserID, LoginName) values (5, 'anna');"
            "insert into ZelRoute (ZelRouteCode, OrganizationCode, DefaultRoute, Name) values"
            " (1, 7, 0, 'Beta'), (2, 7, 0, 'Alfa'), (3, 7, 0, 'Gamma');"
            "insert into ZelGroup (AGroupID, Name, OwnerUserID) values (-10, 'Västra', 5), (-11, 'Östra', 5)");
        QVERIFY(mDatabases->ConnectAsProgram());
        SetCurrentUserID(5);
        InstallZelEditForm();
        RegisterFrameZelEditClass<TFrameTestRoute>(QStringLiteral("TFrameTestRoute"));
        RegisterFrameZelEditClass<TFrameTestGroupChoice>(QStringLiteral("TFrameTestGroupChoice"));
    }
    void cleanupTestCase() {
        // Closes the program connection before the test databases are dropped.
        FreeZelDatabase();
        mDatabases.reset();
    }
    // Earlier slots save changes to route 1, so it starts from Beta and 7 each time.
    void init() { QVERIFY(ExecuteSQL("update ZelRoute set Name='Beta', OrganizationCode=7 where ZelRouteCode=1")); }

    // An empty date shows empty and stays empty; a real one, midnight too, shows and comes back.
    void datePickers_data() {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QString>("timeText");
        QTest::newRow("empty") << NullDate() << " " << " ";
        QTest::newRow("invalid") << QDateTime() << " " << " ";
        QTest::newRow("midnight") << QDateTime(QDate(2024, 5, 20), QTime(0, 0)) << "2024-05-20" << "00:00";
        QTest::newRow("afternoon") << QDateTime(QDate(2024, 5, 20), QTime(14, 30)) << "2024-05-20" << "14:30";
    }
    void datePickers() {
        QFETCH(QDateTime, value);
        QFETCH(QString, dateText);
        QFETCH(QString, timeText);
        TFrameTestDate frame;
        frame.DatePicker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        frame.TimePicker->setDisplayFormat(QStringLiteral("HH:mm"));
        frame.Value = value;
        frame.TransferFromRecord();
        QCOMPARE(frame.DatePicker->text(), dateText);
        QCOMPARE(frame.TimePicker->text(), timeText);
        // A value unrelated to any row, so what comes back can only come from the pickers.
        frame.Value = QDateTime(QDate(1999, 1, 1), QTime(1, 1));
        frame.TransferToRecord();
        QCOMPARE(frame.Value, IsNullDate(value) ? NullDate() : value);
    }

    void modalEdit_data() {
        QTest::addColumn<QString>("typedOrganization");
        QTest::addColumn<bool>("okAfterFixing");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("messages");
        // For "8x" the OK is refused with a message; the row then either types 8 and presses OK
        // (saved as Delta and 8) or presses Cancel (Beta and 7 stay).
        QTest::newRow("ok") << "8" << false << true << "Delta" << QStringList();
        QTest::newRow("no number, then cancel")
            << "8x" << false << false << "Beta" << QStringList{"'8x' är inte ett giltigt heltal"};
        QTest::newRow("no number, then fixed")
            << "8x" << true << true << "Delta" << QStringList{"'8x' är inte ett giltigt heltal"};
    }
    void modalEdit() {
        QFETCH(QString, typedOrganization);
        QFETCH(bool, okAfterFixing);
        QFETCH(bool, result);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        TScriptedMessageBoxScope box;
        auto route = LoadRouteNode(1);
        onModalForm([&](TFormZelEdit& form) {
            // The form runs under the route's lock, which exists only while it is open.
            QCOMPARE(locks(), 1);
            TFrameTestRoute& frame = routeFrame(form);
            QCOMPARE(frame.EditName->text(), QStringLiteral("Beta"));
            frame.EditName->setText(QStringLiteral("Delta"));
            frame.EditOrganization->setText(typedOrganization);
            QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
            if (form.isVisible()) {
                // Refused before anything reached the record.
                QCOMPARE(static_cast<TZelRoute*>(route->ZelItem())->Name, QStringLiteral("Beta"));
                // The refusal puts the focus on the control that failed to convert.
                QCOMPARE(form.focusWidget(), frame.EditOrganization);
                frame.EditOrganization->setText(QStringLiteral("8"));
                QTest::mouseClick(okAfterFixing ? form.ButtonOK : form.ButtonCancel, Qt::LeftButton);
            }
        });
        // Edit(false) blocks until the modal form closes and returns true only for a save; the
        // lock goes away in both cases.
        QCOMPARE(route->Edit(false), result);
        QCOMPARE(routeName(), stored);
        QCOMPARE(GetSQLInteger("select OrganizationCode from ZelRoute where ZelRouteCode=1"), result ? 8 : 7);
        QCOMPARE(locks(), 0);
        QCOMPARE(box->Shown, messages);
    }

    void aSaveThatFailsKeepsTheFormOpenAndWritesNothing() {
        TScriptedMessageBoxScope box;
        // A static flag that makes the route node fail after its write; it is cleared again after
        // Edit returns.
        TTestRouteNode::sFailAfterWrite = true;
        auto route = LoadRouteNode(1);
        onModalForm([&](TFormZelEdit& form) {
            routeFrame(form).EditName->setText(QStringLiteral("Delta"));
            QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
            QVERIFY(form.isVisible());
            // While the form stays open, the database still shows the old name.
            QCOMPARE(routeName(), QStringLiteral("Beta"));
            QTest::mouseClick(form.ButtonCancel, Qt::LeftButton);
        });
        QVERIFY(!route->Edit(false));
        TTestRouteNode::sFailAfterWrite = false;
        QCOMPARE(box->Shown, QStringList{"Fel efter skrivningen"});
        QCOMPARE(static_cast<TZelRoute*>(route->ZelItem())->Name, QStringLiteral("Beta"));
        QCOMPARE(locks(), 0);
    }

    void nonModalEdit_data() {
        QTest::addColumn<bool>("closeWithOK");
        QTest::newRow("Stäng saves") << true;
        QTest::newRow("closing without OK cancels") << false;
    }
    void nonModalEdit() {
        QFETCH(bool, closeWithOK);
        auto route = LoadRouteNode(1);
        bool completed = false;
        // The non-modal Edit returns false at once and leaves the form open; the callback runs
        // only when the form saves.
        QVERIFY(!route->Edit(true, [&] { completed = true; }));
        const QList<TFormZelEdit*> open = TFormZelEdit::NonModalForms();
        QCOMPARE(open.size(), 1);
        TFormZelEdit& form = *open.front();
        QCOMPARE(form.ButtonOK->text(), QStringLiteral("Stäng"));
        QVERIFY(form.ButtonCancel->isHidden());
        QCOMPARE(locks(), 1);
        routeFrame(form).EditName->setText(QStringLiteral("Delta"));
        if (closeWithOK)
            QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
        else
            form.close();
        // The closed form is freed by a deferred delete, and only after it is freed does
        // NonModalForms become empty.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(TFormZelEdit::NonModalForms().isEmpty());
        QCOMPARE(completed, closeWithOK);
        QCOMPARE(routeName(), closeWithOK ? QStringLiteral("Delta") : QStringLiteral("Beta"));
        QCOMPARE(locks(), 0);
    }

    void buttonsSitAroundTheCentre() {
        auto routes = TTestRoutesNode::Class().Create();
        auto edit = std::make_shared<TZelAutoEditTreeRecord>(*routes, 0, false, nullptr);
        onModalForm([](TFormZelEdit& form) {
            QCOMPARE(form.PanelButtons->height(), 56);
            const int width = form.PanelButtons->width();
            // The buttons sit 60 apart around the centre. With a width of 400 and two 80-wide
            // buttons, OK is at (400 - 80 - 80 - 60) / 2 = 90, which ends at 170, and Cancel is at
            // 200 + 30 = 230.
            QCOMPARE(form.ButtonOK->x(), (width - form.ButtonOK->width() - form.ButtonCancel->width() - 60) / 2);
            QCOMPARE(form.ButtonCancel->x(), width / 2 + 30);
            // The form is exactly the frame plus the 56-high button panel.
            QCOMPARE(form.height(), routeFrameHeight(form) + 56);
            form.reject();
        });
        // Rejected by the timer above, so AutoEditFrame reports false.
        QVERIFY(!TFormZelEdit::AutoEditFrame("TFrameZelEditCountZelItem", edit));
    }

    void comboBoxFollowsTheStoredCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("selectFirst");
        QTest::addColumn<QString>("shown");
        // The cached list lacks -13, so the list is fetched again and Norra can be shown.
        QTest::newRow("newer than the cached list") << -13 << false << "Norra";
        // A code of -1 is no reason to fetch the list again.
        QTest::newRow("no code, first entry") << -1 << true << "Västra";
        QTest::newRow("no code") << -1 << false << "";
    }
    void comboBoxFollowsTheStoredCode() {
        QFETCH(int, code);
        QFETCH(bool, selectFirst);
        QFETCH(QString, shown);
        // Starts from an empty cache and no group -13, since earlier rows inserted it, then fills
        // the cache before Norra is added.
        FreeZelEditAlternativesCache();
        QVERIFY(ExecuteSQL("delete from ZelGroup where AGroupID=-13"));
        TTestGroupList cached;
        cached.GetClassAlternatives();  // before the new group
        QVERIFY(ExecuteSQL("insert into ZelGroup (AGroupID, Name, OwnerUserID) values (-13, 'Norra', 5)"));
        TFrameTestGroupChoice frame;
        frame.Code = code;
        frame.SelectFirst = selectFirst;
        frame.PrepareEdit();
        QCOMPARE(frame.ComboGroup->currentText(), shown);
        // Whatever was shown first, choosing Östra writes its code -11 back to Code.
        frame.ComboGroup->setCurrentIndex(frame.ComboGroup->findText(QStringLiteral("Östra")));
        frame.TransferToRecord();
        QCOMPARE(frame.Code, -11);
    }

    void countFrames_data() {
        QTest::addColumn<QString>("frameClass");
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("count");
        // The expected group count is read when the rows are built, after initTestCase has added
        // its groups.
        QTest::newRow("groups by SQL") << "TFrameZelEditCountSQLGroup" << 0 << "Antal grupper"
                                       << QString::number(GetSQLInteger("select count(*) from ZelGroup"));
        QTest::newRow("children by their SQL") << "TFrameZelEditCountZelItem" << 1 << "Antal rutter" << "3";
        QTest::newRow("nodes of a node without child kinds") << "TFrameZelEditCountZelItem" << 2 << "Antal fast nod"
                                                             << "0";
    }
    void countFrames() {
        QFETCH(QString, frameClass);
        QFETCH(int, node);
        QFETCH(QString, label);
        QFETCH(QString, count);
        // Limits the routes node to organization 7, whose three routes give "3" in the second row.
        TTestRoutesNode::sOrganizationCode = 7;
        auto root = TTestTreeRoot::Class().CreateRoot(nullptr);
        TZelTreeRecord& routes = *root->ChildNode(0);
        routes.Expand();
        std::unique_ptr<TFrameZelEdit> frame(FindFrameZelEditClass(frameClass)->Create(nullptr));
        // The count frames are registered as read-only, and PrepareView is used for them.
        QVERIFY(FindFrameZelEditClass(frameClass)->ReadOnly);
        // The SQL group count needs no node, so the first row sets no tree record.
        if (node == 1) frame->SetZelTreeRecord(&routes);
        // Child 2 has no child kinds, so it counts 0.
        if (node == 2) frame->SetZelTreeRecord(routes.ChildNode(2));  // "Fast nod"
        frame->PrepareView();
        auto* counter = static_cast<TFrameZelEditCount*>(frame.get());
        QCOMPARE(counter->LabelCount->text(), label);
        QCOMPARE(counter->EditCount->text(), count);
    }

private:
    static int routeFrameHeight(TFormZelEdit& form) {
        // Finds the route frame by the same object name that routeFrame uses.
        return form.findChild<TFrameZelEdit*>(QStringLiteral("FrameZelEditMain"))->height();
    }
    std::unique_ptr<TProductTestDatabases> mDatabases;
};

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because
// Q_OBJECT classes live in this .cpp file.
QTEST_MAIN(FormZelEditTest)
#include "FormZelEditTest.moc"
