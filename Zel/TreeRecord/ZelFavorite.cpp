/*
 * Builds and parses a favourite's path string. AddTreeNode, AddView and AddTreePath append escaped
 * name-and-key segments to mPath. TreeNodes and Views split the string at its first "|=" and read
 * each part back with readSegments. Tree nodes must be added before any view: TreeNodes reads only
 * up to the first "|=", and a "|+" segment after a view stops the reading of Views.
 */
#include "Zel/TreeRecord/ZelFavorite.h"

namespace {
const QString kTreeSeparator = QStringLiteral("|+");
const QString kViewSeparator = QStringLiteral("|=");

// Replaces "|=" first and then "|+". A name stored this way holds no separator, so each indexOf on
// the whole path finds only real separators.
QString escaped(QString name) {
    name.replace(kViewSeparator, QStringLiteral("|2"), Qt::CaseInsensitive);
    name.replace(kTreeSeparator, QStringLiteral("|1"), Qt::CaseInsensitive);
    return name;
}

QString unescaped(QString name) {
    name.replace(QStringLiteral("|2"), kViewSeparator, Qt::CaseInsensitive);
    name.replace(QStringLiteral("|1"), kTreeSeparator, Qt::CaseInsensitive);
    return name;
}

// Reads name-and-key pairs until one is not well formed. For example, "|+Kund|+12|+Order|+5" gives
// {Kund, 12} and then {Order, 5}. An empty input, or one that does not start with the separator,
// gives an empty path.
TZelTreePath readSegments(QStringView rest, const QString& separator) {
    TZelTreePath segments;
    while (rest.startsWith(separator)) {
        rest = rest.mid(separator.size());
        const qsizetype nameEnd = rest.indexOf(separator);
        // A name with no separator after it has no key, so reading ends there.
        if (nameEnd < 0) break;
        const QString name = unescaped(rest.left(nameEnd).toString());
        rest = rest.mid(nameEnd + separator.size());
        const qsizetype keyEnd = rest.indexOf(separator);
        // The key runs to the next separator, or to the end for the last segment.
        const QStringView keyText = keyEnd < 0 ? rest : rest.left(keyEnd);
        bool ok = false;
        const int key = keyText.toInt(&ok);
        if (!ok) break;
        segments.push_back({name, key});
        // This skips only the key digits, so the next separator stays at the front for the loop
        // test.
        rest = rest.mid(keyText.size());
    }
    return segments;
}
}  // namespace

void TZelFavorite::AddTreeNode(const QString& nodeName, int nodeKey) {
    mPath += kTreeSeparator + escaped(nodeName) + kTreeSeparator + QString::number(nodeKey);
}

void TZelFavorite::AddView(const QString& viewName, int viewKey) {
    mPath += kViewSeparator + escaped(viewName) + kViewSeparator + QString::number(viewKey);
}

void TZelFavorite::AddTreePath(const TZelTreePath& path) {
    for (const TZelTreePathSegment& segment : path) AddTreeNode(segment.Name, segment.PrimaryKey);
}

TZelTreePath TZelFavorite::TreeNodes() const {
    // Without any view, the whole string is the tree part.
    const qsizetype views = mPath.indexOf(kViewSeparator);
    return readSegments(QStringView(mPath).left(views < 0 ? mPath.size() : views), kTreeSeparator);
}

TZelTreePath TZelFavorite::Views() const {
    const qsizetype views = mPath.indexOf(kViewSeparator);
    // The view part starts at its first separator, so that readSegments can consume it.
    return views < 0 ? TZelTreePath() : readSegments(QStringView(mPath).mid(views), kViewSeparator);
}
