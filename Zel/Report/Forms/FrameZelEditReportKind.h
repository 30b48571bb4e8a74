#pragma once
// One report kind in the print dialog: the frame owns an instance of its
// kind and hands it the node being printed. The product's frames name their
// kind and have no controls; a kind with choices would show them here.
//
// A frame class (TFrameZelEditReportKindClass) knows its kind's class and
// makes the frame, so that the dialog can find the frames of a node's kinds
// without making them first.
#include "Zel/Report/ZelReportKind.h"

#include <QFrame>

#include <functional>

class TFrameZelEditReportKind;

struct TFrameZelEditReportKindClass {
    const TZelReportKindClass* KindClass = nullptr;
    std::function<TFrameZelEditReportKind*(QWidget* parent)> Create;
};

class TFrameZelEditReportKind : public QFrame {
    Q_OBJECT
public:
    TFrameZelEditReportKind(const TZelReportKindClass& kindClass, QWidget* parent);
    ~TFrameZelEditReportKind() override;

    // The node being printed, handed to the kind.
    void InitFrame(const TZelReportSubject& subject);
    // Before each showing of the dialog.
    virtual void ReInitFrame() {}

    TZelReportKind& ZelReportKind() const { return *mZelReportKind; }
    QString ReportTypeName() const { return mZelReportKind->ReportTypeName(); }

private:
    std::unique_ptr<TZelReportKind> mZelReportKind;
};

// The frame class of a frame type T whose constructor takes the parent.
template <class T>
TFrameZelEditReportKindClass FrameZelEditReportKindClassOf(const TZelReportKindClass& kindClass) {
    return {&kindClass, [](QWidget* parent) -> TFrameZelEditReportKind* { return new T(parent); }};
}
