/*
 * Tests the log frame's level filter, its line prefixes and colours, and the shared log window. A
 * TFrameZelLog is written through its IZelLog methods; each call gives one line in its own colour.
 * LogWindow returns the window's log, showing the window when passed true. LogWindowForm returns
 * the same form each time, and lines written through it get a date-time prefix that a bare frame
 * never adds. The helpers read the rich text back as plain lines, and a line's colour as the
 * foreground of its first fragment.
 */
#include "Zel/Forms/FormZelLog.h"
#include "Zel/Forms/FrameZelLog.h"
#include "Zel/Forms/ZelLogWindow.h"
#include "Zel/Core/ZelLog.h"

#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <functional>

namespace {
QStringList lines(const TFrameZelLog& frame) {
    // toPlainText separates text blocks with '\n', so each logged line becomes one entry.
    return frame.RichEditLog->toPlainText().split(u'\n');
}

TZelColor colourOfLine(const TFrameZelLog& frame, int line) {
    const QTextBlock block = frame.RichEditLog->document()->findBlockByNumber(line);
    // The alpha byte is masked off so the result compares with colours given as 0xRRGGBB; for
    // example, 0xFF0000FF becomes 0x0000FF.
    return block.begin().fragment().charFormat().foreground().color().rgb() & 0xFFFFFF;
}
}  // namespace

class TestFrameZelLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallLogWindow(); }

    // A line is written when its minimum is at most the frame's level. At level 2, minimums 1 and
    // 2 are written but 3 is not, and the default level is 0.
    void logInfoFollowsLevel_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<bool>("written");
        QTest::newRow("level 0, minimum 0") << 0 << 0 << true;
        QTest::newRow("level 0, minimum 1") << 0 << 1 << false;
        QTest::newRow("level 2, minimum 1") << 2 << 1 << true;
        QTest::newRow("level 2, minimum 2") << 2 << 2 << true;
        QTest::newRow("level 2, minimum 3") << 2 << 3 << false;
    }
    void logInfoFollowsLevel() {
        QFETCH(int, level);
        QFETCH(int, minimum);
        QFETCH(bool, written);
        TFrameZelLog frame;
        QCOMPARE(frame.GetLogLevel(), 0);
        if (level != 0) frame.SetLogLevel(level);
        frame.LogInfo(minimum, QStringLiteral("rad"));
        QCOMPARE(frame.RichEditLog->toPlainText(), written ? QStringLiteral("rad") : QString());
    }

    void linesHavePrefixAndColour_data() {
        QTest::addColumn<std::function<void(IZelLog&)>>("write");
        QTest::addColumn<QString>("line");
        QTest::addColumn<TZelColor>("colour");
        using W = std::function<void(IZelLog&)>;
        // Error lines get "Fel:" plus two spaces and information lines "Info:" plus one, so both
        // prefixes are six characters long. Errors are red, information green and bare text black.
        QTest::newRow("LogError") << W([](IZelLog& l) { l.LogError(QStringLiteral("x")); })
                                  << QStringLiteral("Fel:  x") << clRed;
        QTest::newRow("error line") << W([](IZelLog& l) { l.LogText(true, QStringLiteral("x")); })
                                    << QStringLiteral("Fel:  x") << clRed;
        QTest::newRow("information line") << W([](IZelLog& l) { l.LogText(false, QStringLiteral("x")); })
                                          << QStringLiteral("Info: x") << clGreen;
        QTest::newRow("bare text") << W([](IZelLog& l) { l.LogText(QStringLiteral("x")); }) << QStringLiteral("x")
                                   << clBlack;
        QTest::newRow("own colour") << W([](IZelLog& l) { l.LogText(QStringLiteral("x"), 0x0000FF); })
                                    << QStringLiteral("x") << TZelColor(0x0000FF);
        // With false as the third argument, "x" still sits on a line of its own after "före".
        QTest::newRow("no new line") << W([](IZelLog& l) { l.LogText(QStringLiteral("x"), clRed, false); })
                                     << QStringLiteral("x") << clRed;
    }
    void linesHavePrefixAndColour() {
        QFETCH(std::function<void(IZelLog&)>, write);
        QFETCH(QString, line);
        QFETCH(TZelColor, colour);
        TFrameZelLog frame;
        frame.LogText(QStringLiteral("före"), clGreen);
        write(frame);
        // Every call is a line of its own, in its own colour.
        QCOMPARE(lines(frame), QStringList({QStringLiteral("före"), line}));
        QCOMPARE(colourOfLine(frame, 0), clGreen);
        QCOMPARE(colourOfLine(frame, 1), colour);
    }

    void dateTimeOnlyInLogWindow() {
        TFrameZelLog frame;
        frame.LogText(QStringLiteral("utan tid"));
        QCOMPARE(frame.RichEditLog->toPlainText(), QStringLiteral("utan tid"));

        TFormZelLog& form = LogWindowForm();
        form.FrameZelLogMain->RichEditLog->clear();
        // LogWindow(false) gives the window's log without showing it. Its lines start with a
        // date-time in the locale's short format, followed by a space.
        LogWindow(false)->LogText(QStringLiteral("med tid"));
        const QString line = lines(*form.FrameZelLogMain).last();
        QVERIFY2(line.endsWith(QStringLiteral(" med tid")), qPrintable(line));
        // chopped drops the " med tid" suffix, leaving only the prefix, which must parse as a
        // short-format date-time.
        const QString prefix = line.chopped(QStringLiteral(" med tid").size());
        QVERIFY2(QLocale().toDateTime(prefix, QLocale::ShortFormat).isValid(), qPrintable(prefix));
    }

    void logWindowKeepsItsLinesWhenClosed() {
        IZelLog* log = LogWindow(true);
        TFormZelLog& form = LogWindowForm();
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowTitle(), QStringLiteral("Logg"));
        log->LogText(QStringLiteral("tidigare rad"));
        // Closing only hides the form: LogWindow(true) returns the same log and form, shows it
        // again, and the earlier line is still there.
        QTest::mouseClick(form.ButtonClose, Qt::LeftButton);
        QVERIFY(!form.isVisible());

        QCOMPARE(LogWindow(true), log);
        QCOMPARE(&LogWindowForm(), &form);
        QVERIFY(form.isVisible());
        QVERIFY(form.FrameZelLogMain->RichEditLog->toPlainText().contains(QStringLiteral("tidigare rad")));
        form.close();
    }
};

#include "FrameZelLogTest.moc"
QTEST_MAIN(TestFrameZelLog)
