// The help: a small manual in a folder of the test's own, its contents and
// search, and F1 opening the page of the window in front, from a plain
// window and from a modal dialog.
#include "Zel/Forms/FormZelHelp.h"
#include "Zel/Forms/ZelHelp.h"
#include "Zel/Forms/ZelManual.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

// Windows and frames the manual has pages for, by class.
class TFrameRoute : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
// Adds no topic of its own: no page names it, so its page can come only from the TFrameRoute entry
// further up its class chain.
class TFrameRouteSpecial : public TFrameRoute {
    Q_OBJECT
public:
    using TFrameRoute::TFrameRoute;
};
// A dialog class, so the modal test can run it with exec(); rattigheter.html names it as a topic.
class TFormRights : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
};

namespace {
// Writes one minimal page: the zel-help-topic meta carries the class names in topics, separated by
// spaces, and title fills both the title element and the h1.
void writePage(const QString& folder, const QString& name, const QString& topics, const QString& title,
               const QString& body) {
    QFile file(folder + u'/' + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The three-argument arg() fills %1, %2 and %3 in one pass, so both %2 markers get the title
    // and a percent sign inside the texts is not replaced again.
    file.write(QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                              "<meta name=\"zel-help-topic\" content=\"%1\"><title>%2</title></head>"
                              "<body><h1>%2</h1>%3</body></html>")
                   .arg(topics, title, body)
                   .toUtf8());
}
}  // namespace

// The pages live in mFolder for the whole run; QTemporaryDir removes the folder when the test
// object is destroyed after the last test.
class TestZelHelp : public QObject {
    Q_OBJECT
    QTemporaryDir mFolder;

private slots:
    // Runs once before the first test; the pages must be written before InstallZelHelp reads the
    // folder.
    void initTestCase() {
        const QString f = mFolder.path();
        // index.html carries no topic; its nested lists give the contents levels, the outer items
        // level 0 and the inner list's item level 1, and the bold tag inside a link is dropped
        // from the entry's title.
        writePage(f, QStringLiteral("index.html"), QString(), QStringLiteral("Handbok"),
                  QStringLiteral("<nav><ul><li><a href=\"rutt.html\">Bygga en <b>rutt</b></a>"
                                 "<ul><li><a href=\"rutt.html#flytta\">Flytta punkter</a></li></ul></li>"
                                 "<li><a href=\"rattigheter.html\">Rättigheter</a></li></ul></nav>"));
        writePage(f, QStringLiteral("rutt.html"), QStringLiteral("TFrameRoute"), QStringLiteral("Rutt"),
                  QStringLiteral("<p>En rutt har förbrukningspunkter. Flytta en punkt till en annan rutt.</p>"));
        // Two topics on one page; QUnused is a name no class here has.
        writePage(f, QStringLiteral("rattigheter.html"), QStringLiteral("TFormRights QUnused"),
                  QStringLiteral("Rättigheter"),
                  QStringLiteral("<p>Läsrättigheter och skrivrättigheter per rutt.</p>"));
        InstallZelHelp(f);
    }

    void contentsLevelsAndTopics() {
        const TZelManual& manual = ZelManual();
        QStringList contents;
        // Each entry becomes "level title page", so the fragment #flytta shows up in the Page of
        // the level-1 entry.
        for (const TZelManualEntry& e : manual.Contents())
            contents << QString::number(e.Level) + u' ' + e.Title + u' ' + e.Page;
        QCOMPARE(contents, QStringList({"0 Bygga en rutt rutt.html", "1 Flytta punkter rutt.html#flytta",
                                        "0 Rättigheter rattigheter.html"}));
        // A subclass finds its base class's page.
        QCOMPARE(manual.PageOfTopic({"TFrameRouteSpecial", "TFrameRoute", "QWidget"}), QStringLiteral("rutt.html"));
        // With no class in the chain named by a page, the result is an empty string.
        QCOMPARE(manual.PageOfTopic({"QWidget"}), QString());
    }

    void searchFindsPagesWithEveryWordMostHitsFirst_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pages");
        // The capitals in RUTT still find the lower-case word, so the comparison ignores case; the
        // three pages hold it in a title, a contents link or a body.
        QTest::newRow("one word, most hits first")
            << "RUTT" << QStringList{"rutt.html", "index.html", "rattigheter.html"};
        // Both words are needed: rutt.html has rutt but not läsrättigheter, so only
        // rattigheter.html is left.
        QTest::newRow("every word") << "rutt läsrättigheter" << QStringList{"rattigheter.html"};
        QTest::newRow("no page") << "kvarn" << QStringList{};
        // Asking for nothing but blanks gives no hits, not every page.
        QTest::newRow("nothing asked") << "  " << QStringList{};
    }
    void searchFindsPagesWithEveryWordMostHitsFirst() {
        QFETCH(QString, text);
        QFETCH(QStringList, pages);
        QStringList found;
        for (const TZelManualHit& hit : ZelManual().Search(text))
            found << hit.Page;
        QCOMPARE(found, pages);
    }

    void theSearchTabOpensAHitAtItsWord() {
        ShowZelHelpSearch();
        TFormZelHelp& help = ZelHelpWindow();
        QVERIFY(help.isVisible());
        // Tab 1 is the one ShowZelHelpSearch brings forward.
        QCOMPARE(help.TabWidgetNavigation->currentIndex(), 1);
        help.EditSearch->setText(QStringLiteral("skrivrättigheter"));
        // Return in the search field runs the search; the one hit is rattigheter.html, the page
        // with that word.
        QTest::keyClick(help.EditSearch, Qt::Key_Return);
        QCOMPARE(help.ListWidgetHits->count(), 1);
        // Choosing the row is what opens the page, with the found word selected in the browser.
        help.ListWidgetHits->setCurrentRow(0);
        QCOMPARE(help.CurrentPage(), QStringLiteral("rattigheter.html"));
        QCOMPARE(help.TextBrowserPage->textCursor().selectedText(), QStringLiteral("skrivrättigheter"));
        // The contents mark the page shown.
        QCOMPARE(help.TreeWidgetContents->currentItem()->text(0), QStringLiteral("Rättigheter"));
        // Closed so the F1 tests below find the window hidden and see F1 show it again.
        help.close();
    }

    // Focus is in a plain QLineEdit with no page; the page comes from the TFrameRouteSpecial shown
    // beside it, found through its base class TFrameRoute.
    void f1OpensThePageOfTheVisibleFrame() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QLineEdit;
        layout->addWidget(edit);
        layout->addWidget(new TFrameRouteSpecial);
        window.show();
        window.activateWindow();
        // Waits for activation so the window is in front when F1 is pressed.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F1);
        TFormZelHelp& help = ZelHelpWindow();
        // Polls, since the help may be shown after the key event has returned.
        QTRY_VERIFY(help.isVisible());
        QCOMPARE(help.CurrentPage(), QStringLiteral("rutt.html"));
        QCOMPARE(help.windowModality(), Qt::NonModal);
        help.close();
    }

    // exec() blocks in the dialog's own event loop, so the zero-time timer runs the checks inside
    // that loop and copies what it saw into locals that are read after exec() returns.
    void f1InAModalDialogOpensItsPageModalOverIt() {
        TFormRights dialog;
        auto* edit = new QLineEdit(&dialog);
        QString page;
        Qt::WindowModality modality = Qt::NonModal;
        bool visible = false;
        // The dialog is the timer's context object, so the lambda is dropped if the dialog goes
        // first.
        QTimer::singleShot(0, &dialog, [&] {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_F1);
            TFormZelHelp& help = ZelHelpWindow();
            page = help.CurrentPage();
            modality = help.windowModality();
            visible = help.isVisible();
            // The help is closed before reject() ends the dialog's loop, leaving no window open
            // for the next test.
            help.close();
            dialog.reject();
        });
        dialog.exec();
        QVERIFY(visible);
        QCOMPARE(page, QStringLiteral("rattigheter.html"));
        // Opened from a modal dialog, the help comes up application-modal instead of non-modal.
        QCOMPARE(modality, Qt::ApplicationModal);
    }
};

#include "ZelHelpTest.moc"
// Builds the application object and runs the private slots in declaration order, initTestCase
// first.
QTEST_MAIN(TestZelHelp)
