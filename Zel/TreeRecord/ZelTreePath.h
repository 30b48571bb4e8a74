#pragma once
// A path of tree nodes from the top down, each segment a node name and a
// record key: what a favourite holds of the tree. The name "xyzzy" matches
// any node name when the path is followed.
#include <QList>
#include <QString>

struct TZelTreePathSegment {
    QString Name;
    int PrimaryKey = -1;
    bool operator==(const TZelTreePathSegment&) const = default;
};
using TZelTreePath = QList<TZelTreePathSegment>;

inline const QString& AnyNodeName() {
    static const QString name = QStringLiteral("xyzzy");
    return name;
}
