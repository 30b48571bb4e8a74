// The user manual as the program carries it: every page of the contents is
// there, every picture and link on a page leads somewhere, and each window
// F1 is pressed in has its page.
#include "LokraAdmin/Manual/LokraManual.h"
#include "Zel/Forms/ZelManual.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
// Resolves the page against the manual folder; a page that cannot be opened reads as an empty
// string, which callers count as missing.
QString readPage(const QString& page) {
    QFile file(LokraManualFolder() + u'/' + page);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
}  // namespace

class TestLokraManual : public QObject {
    Q_OBJECT

private slots:
    // Page names come from the contents with any "#fragment" dropped, and the set removes
    // duplicates, so "a.html#x" and "a.html" are checked once.
    void everyLinkAndPictureLeadsSomewhere() {
        const TZelManual manual(LokraManualFolder());
        QVERIFY(manual.IsValid());
        QSet<QString> pages;
        for (const TZelManualEntry& entry : manual.Contents())
            pages << entry.Page.section(u'#', 0, 0);
        QVERIFY(pages.size() >= 10);
        // Group 2 is the src or href value; the anchor pattern's group 1 is the name or id value.
        static const QRegularExpression reference(QStringLiteral(R"re((src|href)="([^"]+)")re"));
        static const QRegularExpression anchor(QStringLiteral(R"re((?:name|id)="([^"]+)")re"));
        QStringList broken;
        for (const QString& page : pages) {
            const QString html = readPage(page);
            // An empty or unreadable file, or one without a title element, counts as no page.
            if (html.isEmpty() || !html.contains(QLatin1String("<title>")))
                broken << page + QStringLiteral(": no page");
            for (auto it = reference.globalMatch(html); it.hasNext();) {
                const QString target = it.next().captured(2);
                // Links with a scheme lead off the manual and are not followed.
                if (target.contains(QLatin1String("://"))) continue;
                // "a.html#b" splits into file "a.html" and name "b"; "#b" leaves file empty,
                // meaning the same page; with no "#" the name is empty.
                const QString file = target.section(u'#', 0, 0);
                const QString name = target.section(u'#', 1);
                if (!file.isEmpty() && !QFile::exists(LokraManualFolder() + u'/' + file))
                    broken << page + QStringLiteral(": ") + target;
                if (name.isEmpty()) continue;
                QStringList anchors;
                // Anchors come from the linked file, or from this page when the file part is
                // empty; a missing file reads empty, so such a link is reported again here.
                for (auto a = anchor.globalMatch(readPage(file.isEmpty() ? page : file)); a.hasNext();)
                    anchors << a.next().captured(1);
                if (!anchors.contains(name)) broken << page + QStringLiteral(": ") + target;
            }
        }
        // Every broken page and link is gathered first and shown in a single failure.
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
    }

    // Window class name to the page F1 should open; the two settings windows share one page.
    void eachWindowHasItsPage_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("page");
        QTest::newRow("dashboard") << "TFrameZelEditWelcomeLokraAdmin"
                                   << "oversikt.html";
        QTest::newRow("edit dialog") << "TFormEditReading"
                                     << "avlasning.html";
        QTest::newRow("route frame") << "TFrameZelEditZelRouteLokraAdmin"
                                     << "rutter.html";
        QTest::newRow("rights dialog") << "TFormZelEditSecurity"
                                       << "rattigheter.html";
        QTest::newRow("print dialog") << "TFormZelEditReport"
                                      << "utskrift.html";
        QTest::newRow("settings") << "TFormZelSettingsLokraAdmin"
                                  << "installningar.html";
        QTest::newRow("pen-form service") << "TFormZelSettingsLokraPenFormService"
                                          << "installningar.html";
        QTest::newRow("main window") << "TFormZelMainLokraAdmin"
                                     << "huvudfonster.html";
        QTest::newRow("help") << "TFormZelHelp"
                              << "hjalp.html";
    }
    void eachWindowHasItsPage() {
        QFETCH(QString, window);
        QFETCH(QString, page);
        const TZelManual manual(LokraManualFolder());
        QCOMPARE(manual.PageOfTopic({window}), page);
    }

    void theSearchFindsTheEverydayWork() {
        const TZelManual manual(LokraManualFolder());
        QStringList pages;
        for (const TZelManualHit& hit : manual.Search(QStringLiteral("obekräftad leverans")))
            pages << hit.Page;
        // value(0) yields an empty string when nothing is found, so the check fails instead of
        // reading past the list.
        QVERIFY2(pages.value(0) == QLatin1String("oversikt.html"), qPrintable(pages.join(u' ')));
    }
};

#include "LokraManualTest.moc"
QTEST_MAIN(TestLokraManual)
