// Commands through the runner, on real widgets: whatever a handler raises is
// shown and logged and the window goes on; a dialog whose OK fails stays
// open; a command still running is not started a second time.
#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/ZelConnectionLoss.h"
#include "Zel/Forms/FormZelLog.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/FrameZelLog.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelDialogButtons.h"
#include "Zel/Forms/ZelLogWindow.h"
#include "Zel/Forms/ZelUserInterface.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

using TRaise = std::function<void()>;
// Registering the callable type lets each QTest data row carry a throwing lambda as its "raise"
// column, which QFETCH then hands to ConnectZelCommand.
Q_DECLARE_METATYPE(TRaise)

namespace {
// A dialog whose accept fails as often as told, as a refused save does.
class TFailingDialog : public QDialog {
public:
    // The test later clicks ButtonOK, so CreateOKCancelButtons must leave both members pointing at
    // the dialog's own buttons, starting from the null values below.
    TFailingDialog() {
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(CreateOKCancelButtons(this, ButtonOK, ButtonCancel));
    }
    void accept() override {
        // Failures is counted down before the throw, so with the default of 1 the first OK throws
        // and the second reaches QDialog::accept; without the decrement every OK would throw and
        // the dialog could never close.
        if (Failures > 0) {
            --Failures;
            throw EZelError(QStringLiteral("UpdateZelRegistry misslyckades"));
        }
        QDialog::accept();
    }
    // The number of accepts still to fail; aDialogWhoseOKFailsStaysOpen relies on exactly one
    // failure followed by a success.
    int Failures = 1;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};
}  // namespace

class TestZelCommandRunner : public QObject {
    Q_OBJECT
    QStringList mMessages;

    // Reads the log as plain text, so the tests can match substrings without the rich-text markup.
    QString LogText() const { return LogWindowForm().FrameZelLogMain->RichEditLog->toPlainText(); }

private slots:
    void initTestCase() {
        // Keeps the application alive when a test's window closes, because each row creates and
        // destroys its own QMainWindow.
        QApplication::setQuitOnLastWindowClosed(false);
        InstallZelUserInterface();
        // Records every message box's text and answers OK, so no box waits for a user and each
        // test can count what was shown.
        TFormZelMessageBox::SetAnswerHook([this](TFormZelMessageBox& box) {
            mMessages << box.LabelMessage->text();
            return mrOk;
        });
    }
    // Clears the hook so it does not keep capturing this after the test object is gone.
    void cleanupTestCase() { TFormZelMessageBox::SetAnswerHook(nullptr); }
    void init() {
        // Runs before each test function and each data row, so message counts and log contents
        // start empty every time.
        mMessages.clear();
        LogWindowForm().FrameZelLogMain->RichEditLog->clear();
    }

    void aFailingActionIsShownAndTheWindowGoesOn_data() {
        QTest::addColumn<TRaise>("raise");
        QTest::addColumn<QString>("message");
        // Four rows cover the error kinds: a record error and an internal error keep their own
        // text, a standard exception gets the "Internt fel: " prefix, and a thrown int gets a
        // fixed text.
        QTest::newRow("record error") << TRaise([] { throw EZelError(QStringLiteral("InsertReading misslyckades")); })
                                      << "InsertReading misslyckades";
        QTest::newRow("internal error") << TRaise([] {
            throw EZelInternalError(QStringLiteral("Internt fel: TFrameZelMain.Init körs igen!"));
        }) << "Internt fel: TFrameZelMain.Init körs igen!";
        QTest::newRow("standard exception")
            << TRaise([] { throw std::out_of_range("vector::at"); }) << "Internt fel: vector::at";
        QTest::newRow("anything else") << TRaise([] { throw 42; }) << "Internt fel: okänt undantag";
    }
    void aFailingActionIsShownAndTheWindowGoesOn() {
        QFETCH(TRaise, raise);
        QFETCH(QString, message);
        QMainWindow window;
        QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Arkiv"));
        QAction* failing = menu->addAction(QStringLiteral("Fel"));
        failing->setObjectName(QStringLiteral("ActionFailing"));
        QAction* other = menu->addAction(QStringLiteral("Annat"));
        int otherRuns = 0;
        // The runner catches whatever raise throws, so the exception is shown and logged instead
        // of leaving the event loop.
        ConnectZelCommand(failing, &QAction::triggered, &window, raise);
        ConnectZelCommand(other, &QAction::triggered, &window, [&] { ++otherRuns; });
        window.show();

        failing->trigger();
        QCOMPARE(mMessages, QStringList{message});
        // The log line names the command by the action's text "Fel" and appends the error message.
        QVERIFY(LogText().contains(QStringLiteral("Fel:  Kommandot \"Fel\" misslyckades: ") + message));
        QVERIFY(window.isVisible());
        other->trigger();
        QCOMPARE(otherRuns, 1);
        // If the runner had left the command marked as running after the throw, this trigger would
        // be skipped and the message count would stay at 1.
        failing->trigger();  // not left marked as running
        QCOMPARE(mMessages.size(), 2);
    }

    void aDialogWhoseOKFailsStaysOpen() {
        TFailingDialog dialog;
        dialog.show();
        // The message arrives even though no ConnectZelCommand was made here, so the button from
        // CreateOKCancelButtons must report the throw instead of letting it escape.
        QTest::mouseClick(dialog.ButtonOK, Qt::LeftButton);
        QCOMPARE(mMessages, QStringList{QStringLiteral("UpdateZelRegistry misslyckades")});
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(dialog.ButtonOK, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The second accept succeeds without a message, so the count stays at 1.
        QCOMPARE(mMessages.size(), 1);
    }

    void aCommandIsNamedByWhatTheUserUsed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        // The rows show how captions are derived: a single "&" accelerator marker is dropped, a
        // trailing "..." is removed, and "&&" becomes a literal "&".
        QTest::newRow("accelerator") << "&Skicka till Kvarn"
                                     << "Skicka till Kvarn";
        QTest::newRow("ellipsis") << "Inställningar..."
                                  << "Inställningar";
        QTest::newRow("ampersand") << "Ut && in"
                                   << "Ut & in";
    }
    void aCommandIsNamedByWhatTheUserUsed() {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QAction action(text);
        QPushButton button(text);
        QCOMPARE(ZelCommandCaption(&action), caption);
        QCOMPARE(ZelCommandCaption(&button), caption);
        QAction unnamed;
        unnamed.setObjectName(QStringLiteral("ActionUtanText"));
        // With empty text, the caption falls back to the object name.
        QCOMPARE(ZelCommandCaption(&unnamed), QStringLiteral("ActionUtanText"));
    }

    // The database layer notes what the connections went through while a command
    // runs; the runner tells the user once per outage, by the command's name.
    void aLostConnectionIsToldOncePerOutageByTheCommandsName() {
        TZelConnectionOutage& outage = ZelConnectionOutage();
        // The outage state is shared by the whole process, so it is reset first; otherwise a loss
        // left by an earlier test could suppress the first message.
        outage.Reconnected();
        QAction send(QStringLiteral("&Skicka till Kvarn"));
        QAction approve(QStringLiteral("&Godkänn"));
        ConnectZelCommand(&send, &QAction::triggered, this, [&] {
            // A lost connection replaces the raw error in the message with the outage text, which
            // names the command; the log still records "UpdateReading misslyckades".
            outage.ConnectionLost(true);
            throw EZelError(QStringLiteral("UpdateReading misslyckades"));
        });
        ConnectZelCommand(&approve, &QAction::triggered, this, [&] {
            outage.Refused();
            throw EZelError(QStringLiteral("UpdateReading misslyckades"));
        });
        send.trigger();
        QCOMPARE(mMessages.size(), 1);
        QVERIFY2(mMessages[0].startsWith(QStringLiteral("Förbindelsen med databasen bröts under \"Skicka till Kvarn\". "
                                                        "Inget av det som \"Skicka till Kvarn\" ändrade har sparats.")),
                 qPrintable(mMessages[0]));
        QVERIFY(!mMessages[0].contains(QStringLiteral("UpdateReading")));
        QVERIFY(LogText().contains(
            QStringLiteral("Kommandot \"Skicka till Kvarn\" misslyckades: UpdateReading misslyckades")));
        // This trigger comes within QuietMilliseconds of the first message, so the same outage is
        // not told again and the count stays at 1.
        approve.trigger();  // at once: the same breath as the message
        QCOMPARE(mMessages.size(), 1);
        // Waiting past the quiet period, plus 100 ms of margin, lets the Refused in approve
        // produce the "still unreachable" message.
        QTest::qWait(TZelConnectionOutage::QuietMilliseconds + 100);
        approve.trigger();
        QCOMPARE(mMessages.size(), 2);
        QCOMPARE(mMessages[1], QStringLiteral("Databasen går fortfarande inte att nå. \"Godkänn\" gjordes inte."));
        outage.Reconnected();
        // After Reconnected, a new loss counts as a new outage and is told again, bringing the
        // count to 3.
        send.trigger();  // a new outage is told again
        QCOMPARE(mMessages.size(), 3);
        // Leaves the shared outage state reconnected for the tests that follow.
        outage.Reconnected();
    }

    void aRefreshThatArrivesDuringAnotherRunsAfterIt() {
        QObject views;
        QStringList shown;
        const auto refresh = [&](const QString& node) {
            // When a command with the same owner and name is already running, the call waits until
            // it finishes, and a later waiting call replaces an earlier one.
            RunZelCommandAfterRunning(&views, QStringLiteral("Visa den valda noden"), [&, node] {
                shown << node;
                if (node == u"första") {
                    // Selections that arrive while the view fills: only the last one counts.
                    RunZelCommandAfterRunning(&views, QStringLiteral("Visa den valda noden"),
                                              [&] { shown << "andra"; });
                    RunZelCommandAfterRunning(&views, QStringLiteral("Visa den valda noden"),
                                              [&] { shown << "tredje"; });
                }
            });
        };
        refresh(QStringLiteral("första"));
        // "andra" was replaced by "tredje" before "första" returned, so only "tredje" ran
        // afterwards.
        QCOMPARE(shown, (QStringList{"första", "tredje"}));
        QVERIFY(!ZelCommandRunning(&views));
        QVERIFY(mMessages.isEmpty());
    }

    void aRunningCommandIsNotStartedAgain() {
        QAction command;
        QAction nested;
        int runs = 0;
        int nestedRuns = 0;
        bool runningInside = false;
        ConnectZelCommand(&nested, &QAction::triggered, this, [&] { ++nestedRuns; });
        ConnectZelCommand(&command, &QAction::triggered, this, [&] {
            ++runs;
            // Records that the command is marked as running while its handler is inside it.
            runningInside = ZelCommandRunning(&command);
            // The re-entrant trigger of the same command is skipped, which keeps runs at 1, while
            // the nested command is a different one and runs once.
            command.trigger();  // as a click delivered while the handler waits
            nested.trigger();   // another command, such as a button of its dialog
        });
        command.trigger();
        QCOMPARE(runs, 1);
        QCOMPARE(nestedRuns, 1);
        QVERIFY(runningInside);
        QVERIFY(!ZelCommandRunning(&command));
        // Once the handler has returned, the command runs again normally.
        command.trigger();
        QCOMPARE(runs, 2);
        QVERIFY(mMessages.isEmpty());
    }
};

// Because the Q_OBJECT class is defined in this .cpp file, the generated moc file is included at
// the end.
QTEST_MAIN(TestZelCommandRunner)
#include "ZelCommandRunnerTest.moc"
