#pragma once
// The program's user manual: HTML pages in a folder (usually of the
// program's resources) with a start page whose nested list is the table of
// contents. A page names the windows it describes in
//   <meta name="zel-help-topic" content="TClassName TOtherClassName">
// so that F1 finds the page of the window in front by its class. The search
// finds the pages that hold every word asked for.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct TZelManualEntry {
    QString Title;
    QString Page;   // file name below the manual's folder, with any "#anchor"
    int Level = 0;  // 0 for the top of the table of contents
};

struct TZelManualHit {
    QString Page;
    QString Title;
    int Count = 0;  // how often the words occur on the page
};

class TZelManual {
public:
    // folder: where the pages are, e.g. ":/manual/sv"; startPage: the page with the contents.
    TZelManual(const QString& folder, const QString& startPage = QStringLiteral("index.html"));

    const QString& Folder() const { return mFolder; }
    const QString& StartPage() const { return mStartPage; }
    bool IsValid() const { return !mContents.isEmpty(); }
    // The table of contents, in order, with the nesting level of each entry.
    const QList<TZelManualEntry>& Contents() const { return mContents; }
    // The page of a window's class (or one of its base classes: the first
    // of classNames that a page names); empty when none does.
    QString PageOfTopic(const QStringList& classNames) const;
    // The pages that hold every word of the text, without regard to case,
    // most hits first, then in the order of the contents.
    QList<TZelManualHit> Search(const QString& text) const;
    // The page's title as the contents name it (or its <title>).
    QString TitleOf(const QString& page) const;

private:
    struct TPage {
        QString Title;
        QString PlainText;  // lower case
    };
    void readPage(const QString& page);

    QString mFolder;
    QString mStartPage;
    QList<TZelManualEntry> mContents;
    QStringList mPageOrder;          // every page once, in the order of the contents
    QMap<QString, TPage> mPages;     // by file name
    QMap<QString, QString> mTopics;  // class name -> page
};
