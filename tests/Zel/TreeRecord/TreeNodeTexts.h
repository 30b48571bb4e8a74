#pragma once
// Walking a tree of records by the texts of its nodes, fetching children on
// the way, as a user expanding the tree would.
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QStringList>

// The texts of the node's children (fetched first).
inline QStringList ChildTexts(TZelTreeRecord& node) {
    node.Expand();
    QStringList texts;
    for (int i = 0; i < node.ChildNodeCount(); ++i) texts << node.ChildNode(i)->Text();
    return texts;
}

inline TZelTreeRecord* ChildWithText(TZelTreeRecord& node, const QString& text) {
    node.Expand();
    for (int i = 0; i < node.ChildNodeCount(); ++i)
        if (node.ChildNode(i)->Text() == text) return node.ChildNode(i);
    return nullptr;
}

// The node reached from node through the texts of path; null when one is missing.
inline TZelTreeRecord* NodeAtPath(TZelTreeRecord& node, const QStringList& path) {
    TZelTreeRecord* at = &node;
    for (const QString& text : path) {
        at = ChildWithText(*at, text);
        if (!at) return nullptr;
    }
    return at;
}
