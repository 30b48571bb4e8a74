#include "Zel/Database/ZelSQLWait.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "Zel/ZelMessages.h"
#include "Zel/ZelProgram.h"

#include <QGuiApplication>
#include <QLabel>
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
    void cleanup() { TFormZelMessageBox::SetAnswerHook(nullptr); }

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
        TFormZelMessageBox& box = TFormZelMessageBox::Instance();
        QStringList shown;
        // The real modal loop: the click arrives while the box waits.
        QTimer::singleShot(0, &box, [&] {
            for (QPushButton* b : {box.ButtonYes, box.ButtonNo, box.ButtonCancel})
                if (b->isVisible()) shown << b->objectName();
            QTest::mouseClick(box.findChild<QPushButton*>(click), Qt::LeftButton);
        });
        QCOMPARE(box.DoMessageDlg(QStringLiteral("Fråga"), mtConfirmation, buttons), answer);
        QCOMPARE(shown.join(u' '), visible);
        QCOMPARE(box.ButtonYes->text(), yesCaption);
        QCOMPARE(box.windowTitle(), GetProgramName());
        QCOMPARE(box.LabelMessage->text(), QStringLiteral("Fråga"));
    }

    void messagesGoToTheBox() {
        QStringList seen;
        TFormZelMessageBox::SetAnswerHook([&](TFormZelMessageBox& box) {
            seen << box.LabelMessage->text();
            return mrOk;
        });
        ShowMessageDialog(QStringLiteral("Hej"));
        QCOMPARE(seen, QStringList{QStringLiteral("Hej")});
    }

    void sqlWaitShowsTheCursorOnlyOnTheGuiThread() {
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            TZelSQLWait wait;
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QGuiApplication::overrideCursor());
        std::thread worker([] { TZelSQLWaitCursor cursor; });
        worker.join();
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

#include "FormZelMessageBoxTest.moc"
QTEST_MAIN(TestFormZelMessageBox)
