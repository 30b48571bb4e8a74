/*
 * Drives the shared message box's dialogs as a user would and checks what they return and show.
 * Most cases queue a zero-delay timer on the box before calling a Do... method. The timer's lambda
 * then runs inside the box's own modal loop: it reads which widgets are visible, edits them and
 * clicks a button, which ends the loop. Other cases install an answer hook instead; it gets the
 * filled box and returns a modal result without waiting for a click. The last case checks that the
 * SQL wait cursor appears on the GUI thread and that no override is left behind by a worker
 * thread.
 */
#include "Zel/Database/ZelSQLWait.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelProgram.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <thread>

Q_DECLARE_METATYPE(TZelMsgDlgButtons)
Q_DECLARE_METATYPE(TZelModalResult)

class TestFormZelMessageBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallZelUserInterface(); }
    // Qt runs cleanup after each test function, so a hook installed by enterInteger,
    // enterDateAndAlternative or messagesGoToTheBox is gone before a later case expects the real
    // modal loop.
    void cleanup() { TFormZelMessageBox::SetAnswerHook(nullptr); }

    // Each row gives the button set, the object name of the button to click, the caption expected
    // on ButtonYes, the visible buttons joined by spaces in Yes, No, Cancel order, and the
    // expected result. ButtonYes stands for OK as well: with mbOK it reads "OK" and answers mrOk,
    // and with mbYes it reads "Ja" and answers mrYes.
    void buttonsAndAnswers_data() {
        QTest::addColumn<TZelMsgDlgButtons>("buttons");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("yesCaption");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<TZelModalResult>("answer");
        QTest::newRow("OK") << TZelMsgDlgButtons(mbOK) << "ButtonYes" << "OK" << "ButtonYes" << mrOk;
        QTest::newRow("OK and Cancel, OK") << (mbOK | mbCancel) << "ButtonYes" << "OK" << "ButtonYes ButtonCancel"
                                           << mrOk;
        QTest::newRow("OK and Cancel, Cancel") << (mbOK | mbCancel) << "ButtonCancel" << "OK"
                                               << "ButtonYes ButtonCancel" << mrCancel;
        QTest::newRow("Yes No Cancel, Yes") << (mbYes | mbNo | mbCancel) << "ButtonYes" << "Ja"
                                            << "ButtonYes ButtonNo ButtonCancel" << mrYes;
        QTest::newRow("Yes No, No") << (mbYes | mbNo) << "ButtonNo" << "Ja" << "ButtonYes ButtonNo" << mrNo;
    }
    void buttonsAndAnswers() {
        QFETCH(TZelMsgDlgButtons, buttons);
        QFETCH(QString, click);
        QFETCH(QString, yesCaption);
        QFETCH(QString, visible);
        QFETCH(TZelModalResult, answer);
        // Every row uses the same instance, so each row also shows that captions and visibility
        // are set afresh for its buttons and not kept from the row before.
        TFormZelMessageBox& box = TFormZelMessageBox::Instance();
        QStringList shown;
        // The real modal loop: the click arrives while the box waits.
        QTimer::singleShot(0, &box, [&] {
            // Visibility is read while the box is on screen, because isVisible also depends on the
            // window itself being shown.
            for (QPushButton* b : {box.ButtonYes, box.ButtonNo, box.ButtonCancel})
                if (b->isVisible()) shown << b->objectName();
            // findChild looks the button up by object name, so the click column must hold one of
            // the three buttons' object names.
            QTest::mouseClick(box.findChild<QPushButton*>(click), Qt::LeftButton);
        });
        // The queued lambda runs only once the modal loop is running, so DoMessageDlg blocks until
        // the click and then returns that button's modal result.
        QCOMPARE(box.DoMessageDlg(QStringLiteral("Fråga"), mtConfirmation, buttons), answer);
        QCOMPARE(shown.join(u' '), visible);
        QCOMPARE(box.ButtonYes->text(), yesCaption);
        // The window title is the program's name; the message text goes into LabelMessage.
        QCOMPARE(box.windowTitle(), GetProgramName());
        QCOMPARE(box.LabelMessage->text(), QStringLiteral("Fråga"));
    }

    // The input variants with the real modal loop: what the user types and which button.
    void enterString_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("click");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("typing replaces the selected text") << "förra" << "ny text" << "ButtonYes" << true << "ny text";
        QTest::newRow("OK keeps the offered text") << "förra" << "" << "ButtonYes" << true << "förra";
        QTest::newRow("Avbryt leaves the text") << "förra" << "ny text" << "ButtonCancel" << false << "förra";
    }
    void enterString() {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, click);
        QFETCH(bool, result);
        QFETCH(QString, text);
        TFormZelMessageBox& box = TFormZelMessageBox::Instance();
        QStringList shown;
        QTimer::singleShot(0, &box, [&] {
            // For a string entry only the line edit and two buttons show; the date picker and the
            // combo box of the other input variants must stay hidden.
            for (QWidget* w : std::initializer_list<QWidget*>{box.EditStringValue, box.DateTimePickerValue,
                                                              box.ComboBoxAlternatives, box.ButtonYes, box.ButtonNo,
                                                              box.ButtonCancel})
                if (w->isVisible()) shown << w->objectName();
            if (!typed.isEmpty()) QTest::keyClicks(box.EditStringValue, typed);
            QTest::mouseClick(box.findChild<QPushButton*>(click), Qt::LeftButton);
        });
        // value is both input and output: it holds the offered text, and only OK overwrites it, so
        // after Avbryt it still reads "förra".
        QString value = start;
        QCOMPARE(box.DoEnterString(QStringLiteral("Ange namn"), value), result);
        QCOMPARE(value, text);
        QCOMPARE(shown.join(u' '), QStringLiteral("EditStringValue ButtonYes ButtonCancel"));
        // Input dialogs caption ButtonYes as OK, whatever caption an earlier message dialog left
        // on it.
        QCOMPARE(box.ButtonYes->text(), QStringLiteral("OK"));
    }

    // Each row gives the start number, the text the edit offers, the text entered and the number
    // stored. A start of -1 offers an empty edit. " 8 " is trimmed to 8, while "tolv" or an empty
    // entry stores -1 instead of keeping the start of 5.
    void enterInteger_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<int>("value");
        QTest::newRow("-1 offers nothing") << -1 << "" << "17" << 17;
        QTest::newRow("a number") << 42 << "42" << "42" << 42;
        QTest::newRow("blanks around") << 5 << "5" << " 8 " << 8;
        QTest::newRow("not a number") << 5 << "5" << "tolv" << -1;
        QTest::newRow("empty") << 5 << "5" << "" << -1;
    }
    void enterInteger() {
        QFETCH(int, start);
        QFETCH(QString, offered);
        QFETCH(QString, entered);
        QFETCH(int, value);
        QString seen;
        // The hook takes the place of the modal loop: it gets the box already filled, records the
        // offered text, writes the entry and returns mrOk as if OK were clicked.
        TFormZelMessageBox::SetAnswerHook([&](TFormZelMessageBox& box) {
            seen = box.EditStringValue->text();
            box.EditStringValue->setText(entered);
            return mrOk;
        });
        int number = start;
        // The call returns true even when the entry does not parse; that failure shows only as -1
        // in number.
        QVERIFY(EnterInteger(QStringLiteral("Antal?"), number));  // through the layers' function
        QCOMPARE(seen, offered);
        QCOMPARE(number, value);
    }

    void enterDateAndAlternative() {
        TFormZelMessageBox& box = TFormZelMessageBox::Instance();
        QTimer::singleShot(0, &box, [&] {
            // A date entry shows the date picker and hides the line edit.
            QVERIFY(box.DateTimePickerValue->isVisible() && !box.EditStringValue->isVisible());
            QCOMPARE(box.DateTimePickerValue->date(), QDate(2024, 2, 29));
            box.DateTimePickerValue->setDate(QDate(2025, 3, 1));
            QTest::mouseClick(box.ButtonYes, Qt::LeftButton);
        });
        // The time of day does not survive: a start at 13:00 UTC comes back as the picked date at
        // midnight UTC.
        QDateTime date = QDateTime(QDate(2024, 2, 29), QTime(13, 0), Qt::UTC);
        QVERIFY(box.DoEnterDate(QStringLiteral("Från?"), date));
        QCOMPARE(date, QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC));

        // Each alternative pairs a code with a caption; the code passed in chooses the entry
        // shown, and the picked entry's code is written back.
        const TZelAlternatives readers{{11, QStringLiteral("Avläsare A")}, {12, QStringLiteral("Avläsare B")},
                                       {13, QStringLiteral("Avläsare C")}};
        const struct {
            int code;
            int shownIndex;
            int pick;
            int result;
        } cases[] = {{12, 1, 2, 13}, {99, 0, -1, 11}};
        for (const auto& c : cases) {
            QTimer::singleShot(0, &box, [&] {
                QVERIFY(box.ComboBoxAlternatives->isVisible());
                QCOMPARE(box.ComboBoxAlternatives->count(), 3);
                QCOMPARE(box.ComboBoxAlternatives->currentIndex(), c.shownIndex);
                if (c.pick >= 0) box.ComboBoxAlternatives->setCurrentIndex(c.pick);
                QTest::mouseClick(box.ButtonYes, Qt::LeftButton);
            });
            int code = c.code;
            QVERIFY(box.DoEnterAlternative(QStringLiteral("Välj"), code, readers));
            QCOMPARE(code, c.result);
        }
        // With an empty list and the hook answering OK, the call still returns true and sets the
        // code to -1, not the 5 it started with.
        TFormZelMessageBox::SetAnswerHook([](TFormZelMessageBox&) { return mrOk; });
        int none = 5;
        QVERIFY(box.DoEnterAlternative(QStringLiteral("Välj"), none, {}));
        QCOMPARE(none, -1);
    }

    void messagesGoToTheBox() {
        QStringList seen;
        TFormZelMessageBox::SetAnswerHook([&](TFormZelMessageBox& box) {
            seen << box.LabelMessage->text();
            return mrOk;
        });
        // ShowMessageDialog ends up in this box: the hook is called exactly once, and it finds the
        // message in LabelMessage.
        ShowMessageDialog(QStringLiteral("Hej"));
        QCOMPARE(seen, QStringList{QStringLiteral("Hej")});
    }

    void sqlWaitShowsTheCursorOnlyOnTheGuiThread() {
        // TZelSQLWait pushes a wait cursor as the application override for its own scope and
        // removes it on destruction.
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            TZelSQLWait wait;
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QGuiApplication::overrideCursor());
        // The check after join, once the worker thread has finished, finds no override left by the
        // TZelSQLWaitCursor built on that thread.
        std::thread worker([] { TZelSQLWaitCursor cursor; });
        worker.join();
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

#include "FormZelMessageBoxTest.moc"
QTEST_MAIN(TestFormZelMessageBox)
