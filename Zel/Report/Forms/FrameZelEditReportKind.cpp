/*
 * Makes the frame's own report-kind instance from the given kind class when the frame is built,
 * and hands that instance the node being printed on InitFrame.
 */
#include "Zel/Report/Forms/FrameZelEditReportKind.h"

TFrameZelEditReportKind::TFrameZelEditReportKind(const TZelReportKindClass& kindClass, QWidget* parent)
    : QFrame(parent), mZelReportKind(kindClass.Create()) {}

TFrameZelEditReportKind::~TFrameZelEditReportKind() = default;

void TFrameZelEditReportKind::InitFrame(const TZelReportSubject& subject) { mZelReportKind->SetSubject(subject); }
