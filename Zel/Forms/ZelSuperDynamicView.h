#pragma once
// The description a tab set of the views is built from: one tab per view, a
// view either atomic (one edit frame, by its registered class name) or a sub
// (a tab holding tabs of its own). Tab p of the top level has view index p;
// tab q inside it has p + 100 × q, and so on one level down.
#include <QString>

#include <utility>
#include <vector>

class TZelTreeRecordClass;

struct TZelSuperDynamicView {
    // The tab's caption; an atomic view without one takes its frame's caption.
    QString Name;
    // The edit frame of an atomic view; empty for a sub.
    QString FrameZelEditClass;
    // The tabs of a sub.
    std::vector<TZelSuperDynamicView> Views;

    bool IsSub() const { return FrameZelEditClass.isEmpty(); }
    static TZelSuperDynamicView Atomic(QString frameClass, QString name = QString()) {
        return {std::move(name), std::move(frameClass), {}};
    }
    static TZelSuperDynamicView Sub(QString name, std::vector<TZelSuperDynamicView> views) {
        return {std::move(name), QString(), std::move(views)};
    }
};

// The tab set of one tree-record class (and its subclasses).
struct TZelSuperDynamicViewGeneral {
    const TZelTreeRecordClass* ZelTreeRecordClass = nullptr;
    std::vector<TZelSuperDynamicView> Views;
};
