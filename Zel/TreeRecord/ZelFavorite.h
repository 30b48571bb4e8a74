#pragma once
// A position in the program as one line of text: the tree nodes from the top
// down ("|+" name "|+" key each), then the view tabs ("|=" name "|=" key
// each). Names are escaped so that they never hold a separator: "|=" is
// written "|2" and "|+" is written "|1".
#include "Zel/TreeRecord/ZelTreePath.h"

#include <QString>

class TZelFavorite {
public:
    TZelFavorite() = default;
    explicit TZelFavorite(QString path) : mPath(std::move(path)) {}

    const QString& Path() const { return mPath; }
    void Clear() { mPath.clear(); }
    void AddTreeNode(const QString& nodeName, int nodeKey);
    void AddView(const QString& viewName, int viewKey);
    void AddTreePath(const TZelTreePath& path);

    // The readable segments of each part; reading stops at the first
    // segment that is not well formed (a key that is not a number).
    TZelTreePath TreeNodes() const;
    TZelTreePath Views() const;

private:
    QString mPath;
};
