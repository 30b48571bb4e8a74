/*
 * Builds the print dialog once and refills it on each call. PrintOrPreviewZelTreeRecord stores the
 * mapper and subject. registerReportKinds creates one frame per matching frame class, adds it to a
 * stacked layout and lists its name in the combo box. The combo box decides which frame is shown
 * and current. runReport hands the current frame's report kind to printing, preview, spreadsheet
 * export or file saving. A scope guard in printOrPreview deletes the frames and forgets mapper and
 * subject however the opening ends, so each call starts empty.
 */
#include "Zel/Report/Forms/FormZelEditReport.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelDialogButtons.h"
#include "Zel/Forms/ZelProcessWindow.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/Report/Forms/ZelReportPrinting.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
constexpr int kMarginWidth = 23;  // the panels left and right of the frames

}  // namespace

TFormZelEditReport::TFormZelEditReport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZelEditReport"));
    setWindowTitle(QStringLiteral("Utskrift"));
    resize(736, 597);

    PanelTop = new QWidget(this);
    PanelTop->setFixedHeight(41);
    LabelReportKind = new QLabel(QStringLiteral("Typ av utskrift"), PanelTop);
    ComboBoxReportKind = new QComboBox(PanelTop);
    ComboBoxReportKind->setObjectName(QStringLiteral("ComboBoxReportKind"));
    ComboBoxReportKind->setFixedWidth(145);
    // Not auto-default, so a focused button does not become the default button that Enter presses.
    const auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, PanelTop);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    ButtonPrint = button(QStringLiteral("Skriv ut"), "ButtonPrint");
    ButtonPreview = button(QStringLiteral("Förhandsgranska"), "ButtonPreview");
    ButtonPrintToExcel = button(QStringLiteral("Excel-exportera"), "ButtonPrintToExcel");
    ButtonSaveAs = button(QStringLiteral("Spara som fil..."), "ButtonSaveAs");
    ButtonTemplate = button(QStringLiteral("Mallar"), "ButtonTemplate");
    // Templates keep a kind's choices; no kind of this program has any.
    PopupMenu1 = new QMenu(ButtonTemplate);
    PopupMenu1->addAction(QStringLiteral("Lägg till som ny mall..."))->setEnabled(false);
    ButtonTemplate->setMenu(PopupMenu1);

    auto* top = new QHBoxLayout(PanelTop);
    top->setContentsMargins(8, 4, 8, 4);
    top->addWidget(LabelReportKind);
    top->addWidget(ComboBoxReportKind);
    for (QPushButton* b : {ButtonPrint, ButtonPreview, ButtonPrintToExcel, ButtonSaveAs, ButtonTemplate})
        top->addWidget(b);
    top->addStretch();

    PanelReportKind = new QWidget(this);
    // One page per report-kind frame; only the chosen one is visible.
    mFrames = new QStackedLayout(PanelReportKind);
    auto* middle = new QHBoxLayout;
    middle->addSpacing(kMarginWidth);
    middle->addWidget(PanelReportKind, 1);
    middle->addSpacing(kMarginWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(PanelTop);
    layout->addLayout(middle, 1);
    auto* buttons = CreateOKCancelButtons(this, ButtonOK, ButtonCancel);
    buttons->setContentsMargins(8, 0, 8, 0);
    layout->addLayout(buttons);

    // Fires on the user's picks. registerReportKinds and clearReportKinds block this signal while
    // they rebuild the list.
    connect(ComboBoxReportKind, &QComboBox::currentIndexChanged, this, [this] { comboBoxReportKindChange(); });
    // These buttons run the chosen report while the dialog stays open. OK instead closes it, and
    // printOrPreview runs the report afterwards.
    ConnectZelCommand(ButtonPrint, &QPushButton::clicked, this, [this] { runReport(TOutput::Printer); });
    ConnectZelCommand(ButtonPreview, &QPushButton::clicked, this, [this] { runReport(TOutput::Preview); });
    ConnectZelCommand(ButtonPrintToExcel, &QPushButton::clicked, this, [this] { runReport(TOutput::Spreadsheet); });
    ConnectZelCommand(ButtonSaveAs, &QPushButton::clicked, this, [this] { runReport(TOutput::File); });
}

TFormZelEditReport::~TFormZelEditReport() = default;

bool TFormZelEditReport::PrintOrPreviewZelTreeRecord(const TZelReportKindMapper& mapper,
                                                     const TZelReportSubject& subject, bool preview) {
    // Only the pointer is kept, so the mapper must outlive the opening; the scope guard resets it.
    mZelReportKindMapper = &mapper;
    mSubject = subject;
    return printOrPreview(preview);
}

bool TFormZelEditReport::printOrPreview(bool preview) {
    // Emptied when the opening ends, however it ends.
    const auto opening = qScopeGuard([this] {
        clearReportKinds();
        mZelReportKindMapper = nullptr;
        mSubject = {};
    });
    registerReportKinds();
    ScaleWidgetToZoomLevel(this);
    for (TFrameZelEditReportKind* frame : mReportKinds) frame->ReInitFrame();
    // As tall as the tallest frame needs.
    resize(width(), sizeHint().height());
    // Cancel or closing returns false without running anything. OK runs the chosen kind to the
    // printer or to preview, as the node's command asked.
    if (exec() != QDialog::Accepted) return false;
    return runReport(preview ? TOutput::Preview : TOutput::Printer);
}

void TFormZelEditReport::registerReportKinds() {
    if (!mZelReportKindMapper) return;
    const TZelReportKindMapperFramesClass& framesClass = ZelReportKindMapperFramesClass();
    // A null frames factory is an internal error, while a null mapper just leaves the dialog
    // without kinds.
    if (!framesClass)
        throw EZelInternalError(
            QStringLiteral("Internt fel: mZelReportKindMapperFrames är Nil i TFormZelEditReport.RegisterReportKinds"));
    const std::unique_ptr<TZelReportKindMapperFrames> frames = framesClass();
    for (const TFrameZelEditReportKindClass& frameClass : frames->GetMatchingFrameClasses(*mZelReportKindMapper)) {
        TFrameZelEditReportKind* frame = frameClass.Create(PanelReportKind);
        // Names are numbered by position; the first frame is TFrameZelEditReportKind0.
        frame->setObjectName(QStringLiteral("TFrameZelEditReportKind%1").arg(mReportKinds.size()));
        frame->InitFrame(mSubject);
        mFrames->addWidget(frame);
        mReportKinds.push_back(frame);
    }
    // Blocked so that clear and addItem do not call comboBoxReportKindChange midway. It is called
    // once explicitly after the index is set, choosing frame 0, or none when no kind matched.
    const QSignalBlocker blocker(ComboBoxReportKind);
    ComboBoxReportKind->clear();
    for (TFrameZelEditReportKind* frame : mReportKinds) ComboBoxReportKind->addItem(frame->ReportTypeName());
    ComboBoxReportKind->setCurrentIndex(mReportKinds.empty() ? -1 : 0);
    comboBoxReportKindChange();
}

void TFormZelEditReport::clearReportKinds() {
    const QSignalBlocker blocker(ComboBoxReportKind);
    ComboBoxReportKind->clear();
    mCurrentReportKind = nullptr;
    for (TFrameZelEditReportKind* frame : mReportKinds) {
        // Taken out of the stacked layout before deletion; mCurrentReportKind was already reset,
        // so nothing keeps pointing at a deleted frame.
        mFrames->removeWidget(frame);
        delete frame;
    }
    mReportKinds.clear();
}

void TFormZelEditReport::comboBoxReportKindChange() {
    const int index = ComboBoxReportKind->currentIndex();
    // Index -1 (empty list) or an out-of-range index leaves no current kind, and the stacked
    // layout keeps the page it last showed.
    mCurrentReportKind = index >= 0 && index < int(mReportKinds.size()) ? mReportKinds[std::size_t(index)] : nullptr;
    if (mCurrentReportKind) mFrames->setCurrentWidget(mCurrentReportKind);
}

bool TFormZelEditReport::runReport(TOutput output) {
    // An empty list or no chosen kind arises only from an internal error, so both throw rather
    // than return false.
    if (mReportKinds.empty()) throw EZelInternalError(QStringLiteral("Internt fel: mReportKinds.Count=0"));
    if (!mCurrentReportKind) throw EZelInternalError(QStringLiteral("Assertion failure"));
    TZelReportKind& kind = mCurrentReportKind->ZelReportKind();
    switch (output) {
    case TOutput::Printer: return PrintZelReport(kind, this);
    case TOutput::Preview: return PreviewZelReport(kind, this);
    case TOutput::Spreadsheet: return ExportZelReportToSpreadsheet(kind);
    case TOutput::File: return SaveZelReportAs(kind, this);
    }
    // Reached only for a value outside the four outputs.
    return false;
}

TFormZelEditReport& FormZelEditReport() { return ProcessWindow<TFormZelEditReport>(); }
