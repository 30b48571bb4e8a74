#pragma once
// The edit-frame classes by name: what tree records name in
// RegisterFrameZelEditClass and the edit form and views create. A frame
// class registers once, at start, with its class facts.
#include <QString>

#include <functional>

class QWidget;
class TFrameZelEdit;

struct TFrameZelEditClassInfo {
    QString Name;
    std::function<TFrameZelEdit*(QWidget* parent)> Create;
    bool ReadOnly = false;
    bool AlwaysCreateEarly = false;
};

// A second registration of a name replaces the first.
void RegisterFrameZelEditClassInfo(TFrameZelEditClassInfo info);
// Null for a name nobody registered.
const TFrameZelEditClassInfo* FindFrameZelEditClass(const QString& name);

template <class TFrame>
void RegisterFrameZelEditClass(const QString& name) {
    RegisterFrameZelEditClassInfo({name, [](QWidget* parent) -> TFrameZelEdit* { return new TFrame(parent); },
                                   TFrame::ReadOnly(), TFrame::AlwaysCreateEarly()});
}
