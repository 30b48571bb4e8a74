/*
 * Loads an HTML manual from a folder. It parses the start page's nav lists into a table of
 * contents with nesting levels, then reads each linked page once for its title, its lower-cased
 * plain text and the class names in its help-topic meta tag. The constructor fills mContents,
 * mPageOrder, mPages and mTopics, and the const lookups and the search only read them. Search
 * ranks the pages that contain every word by their total number of matches.
 */
#include "Zel/Forms/ZelManual.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {
QString readText(const QString& path) {
    QFile file(path);
    // An unreadable page gives empty text, so it ends up with an empty title and no searchable
    // words.
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

QString plain(const QString& html) { return QTextDocumentFragment::fromHtml(html).toPlainText().simplified(); }

// Drops any anchor: "intro.html#start" gives "intro.html".
QString pageOf(const QString& href) { return href.section(u'#', 0, 0); }
}  // namespace

TZelManual::TZelManual(const QString& folder, const QString& startPage) : mFolder(folder), mStartPage(startPage) {
    const QString start = readText(mFolder + u'/' + mStartPage);
    // The contents: the links of the nested lists inside <nav>, their level
    // the depth of the list they stand in.
    const qsizetype navBegin = start.indexOf(QLatin1String("<nav"));
    const qsizetype navEnd = start.indexOf(QLatin1String("</nav>"), navBegin);
    // Without both nav tags there are no contents, and IsValid is false.
    const QString nav = navBegin < 0 || navEnd < 0 ? QString() : start.mid(navBegin, navEnd - navBegin);
    static const QRegularExpression token(QStringLiteral(R"re(<ul\b[^>]*>|</ul>|<a\s+href="([^"]+)"[^>]*>(.*?)</a>)re"),
                                          QRegularExpression::DotMatchesEverythingOption);
    int depth = 0;
    for (auto it = token.globalMatch(nav); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("</ul"))) {
            --depth;
        } else if (m.captured(0).startsWith(QLatin1String("<ul"))) {
            ++depth;
        } else {
            // Level is the depth of the enclosing list minus one, floored at 0: a link in the
            // outer ul has depth 1 and level 0, and one in a nested ul has level 1.
            mContents.append({plain(m.captured(2)), m.captured(1), std::max(0, depth - 1)});
            const QString page = pageOf(m.captured(1));
            // Several anchors on one page add the page only once, at its first link.
            if (!mPageOrder.contains(page)) mPageOrder << page;
        }
    }
    // The start page is always read and searched, even when the contents do not link to it.
    if (!mPageOrder.contains(mStartPage)) mPageOrder.prepend(mStartPage);
    for (const QString& page : mPageOrder)
        readPage(page);
}

void TZelManual::readPage(const QString& page) {
    const QString html = readText(mFolder + u'/' + page);
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression topic(QStringLiteral(R"re(<meta\s+name="zel-help-topic"\s+content="([^"]*)")re"));
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    TPage entry;
    entry.Title = plain(title.match(html).captured(1));
    const QRegularExpressionMatch bodyMatch = body.match(html);
    // When there is no body the whole file is used. The text is lower-cased so that the
    // lower-cased search words match regardless of case.
    entry.PlainText = plain(bodyMatch.hasMatch() ? bodyMatch.captured(1) : html).toLower();
    mPages.insert(page, entry);
    const QString names = topic.match(html).captured(1);
    // When several pages name the same class, the first in contents order keeps it.
    for (const QString& name : names.split(u' ', Qt::SkipEmptyParts))
        if (!mTopics.contains(name)) mTopics.insert(name, page);
}

QString TZelManual::PageOfTopic(const QStringList& classNames) const {
    // The order of classNames decides: the first name that any page claims wins.
    for (const QString& name : classNames)
        if (mTopics.contains(name)) return mTopics.value(name);
    return QString();
}

QString TZelManual::TitleOf(const QString& page) const {
    const QString file = pageOf(page);
    // Matches the exact link, anchor included, or its bare file, and the first contents entry
    // wins. Otherwise the page's title tag is used, which is empty for an unknown page.
    for (const TZelManualEntry& entry : mContents)
        if (entry.Page == page || entry.Page == file) return entry.Title;
    return mPages.value(file).Title;
}

QList<TZelManualHit> TZelManual::Search(const QString& text) const {
    const QStringList words = text.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QList<TZelManualHit> hits;
    if (words.isEmpty()) return hits;
    for (const QString& page : mPageOrder) {
        const QString& plainText = mPages.value(page).PlainText;
        int count = 0;
        bool every = true;
        for (const QString& word : words) {
            const int n = int(plainText.count(word));
            // A page counts as a hit only if every word occurs on it. count adds up raw substring
            // matches, so "ut" also counts inside longer words.
            every = every && n > 0;
            count += n;
        }
        // For example, "skriv" found 3 times and "ut" found 2 times give a Count of 5.
        if (every) hits.append({page, TitleOf(page), count});
    }
    // stable_sort keeps pages with equal counts in contents order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const TZelManualHit& a, const TZelManualHit& b) { return a.Count > b.Count; });
    return hits;
}
