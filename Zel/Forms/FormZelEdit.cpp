/*
 * Hosts one registered edit frame in a dialog above a centred OK and Cancel panel, and runs an
 * auto-edit request with it, modally or non-modally. AutoEditFrame creates the form, inserts the
 * frame under the main frame name and hands it the request's record or object; AutoEdit stores the
 * request, and Edit sizes the window, checks the main frame, prepares every frame and shows it. OK
 * validates the direct child frames, then saves through the request with the frames' AfterEdit run
 * inside the save. Non-modal forms are kept in a static list of guarded pointers so that shut-down
 * can close them.
 */
#include "Zel/Forms/FormZelEdit.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Forms/FrameZelEdit.h"
#include "Zel/Forms/FrameZelEditCount.h"
#include "Zel/Forms/FrameZelEditDateTimeByUser.h"
#include "Zel/Forms/FrameZelEditZelItemJournal.h"
#include "Zel/Forms/ZelEditFrameRegistry.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"
#include "Zel/TreeRecord/ZelTreeRecordHooks.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// attachFrames looks for a direct child with this name, and AutoEditFrame gives it to the frame it
// creates.
const QString kMainFrameName = QStringLiteral("FrameZelEditMain");
// The panel's fixed height; sizeToFrames adds it to the frames' height when it sizes the window.
constexpr int kButtonPanelHeight = 56;
constexpr int kButtonGap = 60;

// The bottom panel: OK and Cancel around the centre with 60 pixels between them.
class TButtonPanel : public QWidget {
public:
    TButtonPanel(QPushButton* ok, QPushButton* cancel, QWidget* parent) : QWidget(parent), mOK(ok), mCancel(cancel) {
        ok->setParent(this);
        cancel->setParent(this);
        setFixedHeight(kButtonPanelHeight);
    }

protected:
    // OK's left edge is (width - okWidth - cancelWidth - gap) / 2, and Cancel's is width / 2 + gap
    // / 2: at width 400 with two 80-pixel buttons, OK spans 90 to 170 and Cancel 230 to 310. Both
    // buttons use OK's hint height for their top.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const int okWidth = mOK->sizeHint().width();
        const int cancelWidth = mCancel->sizeHint().width();
        const int top = (height() - mOK->sizeHint().height()) / 2;
        mOK->setGeometry((width() - okWidth - cancelWidth - kButtonGap) / 2, top, okWidth, mOK->sizeHint().height());
        mCancel->setGeometry(width() / 2 + kButtonGap / 2, top, cancelWidth, mCancel->sizeHint().height());
    }

private:
    QPushButton* mOK;
    QPushButton* mCancel;
};

// A function-local static. QPointer entries turn null once their form is deleted, so readers must
// skip null entries.
QList<QPointer<TFormZelEdit>>& nonModalForms() {
    static QList<QPointer<TFormZelEdit>> forms;
    return forms;
}

class TZelEditFormHook : public IZelEditForm {
public:
    bool AutoEdit(const QString& frameClassName, const TZelAutoEditPtr& autoEdit) override {
        // The active window becomes the owner, over which sizeToFrames centres the form.
        return TFormZelEdit::AutoEditFrame(frameClassName, autoEdit, QApplication::activeWindow());
    }
};

// What an exception says to the user.
QString messageOf(const std::exception& error) {
    // An EZelError supplies its own message; any other exception falls back to what(), read as
    // UTF-8.
    const auto* zelError = dynamic_cast<const EZelError*>(&error);
    return zelError ? zelError->Message() : QString::fromUtf8(error.what());
}
}  // namespace

// The layout holds only the button panel at first; AutoEditFrame later inserts the frame above it
// at index 0.
TFormZelEdit::TFormZelEdit(QWidget* owner) : QDialog(owner) {
    resize(671, 494);
    ButtonOK = new QPushButton(QStringLiteral("OK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Avbryt"));
    PanelButtons = new TButtonPanel(ButtonOK, ButtonCancel, this);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelButtons);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormZelEdit::okClicked);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    ScaleWidgetToZoomLevel(this);
}

TFormZelEdit::~TFormZelEdit() {
    // Removes this form's entry, so NonModalForms no longer reports it.
    nonModalForms().removeAll(QPointer<TFormZelEdit>(this));
    // A record copy this window owns goes after the frames that show it.
    if (mZelAutoEdit && mZelAutoEdit->KeepAlive) {
        qDeleteAll(frames());
        mZelAutoEdit->KeepAlive.reset();
    }
}

bool TFormZelEdit::AutoEditFrame(const QString& frameClassName, const TZelAutoEditPtr& autoEdit, QWidget* owner) {
    // An unregistered frame class name throws EZelInternalError before any window is made.
    const TFrameZelEditClassInfo* info = FindFrameZelEditClass(frameClassName);
    if (!info)
        throw EZelInternalError(QStringLiteral("Internt fel: ramen ") + frameClassName + QStringLiteral(" finns inte"));
    // Held by unique_ptr, so the form is freed on return when it is modal, when Edit fails, or
    // when an exception leaves this function.
    auto form = std::make_unique<TFormZelEdit>(owner);
    TFrameZelEdit* frame = info->Create(form.get());
    frame->setObjectName(kMainFrameName);
    // Stretch 1 gives the frame all spare height above the fixed panel; the cast relies on the
    // constructor's QVBoxLayout.
    static_cast<QVBoxLayout*>(form->layout())->insertWidget(0, frame, 1);
    if (auto* recordEdit = dynamic_cast<TZelAutoEditTreeRecord*>(autoEdit.get())) {
        frame->SetZelTreeRecord(recordEdit->ZelTreeRecord);
        frame->SetZelTreeRecordClass(&recordEdit->ZelTreeRecord->TreeRecordClass());
        frame->SetViewIndex(recordEdit->ViewIndex);
        frame->SetPreChangeMethod(recordEdit->PreChangeMethod);
        frame->SetPostChangeMethod(recordEdit->PostChangeMethod);
        // A view above 0 takes its caption from the frame; AutoEdit then uses it as the window
        // title.
        if (recordEdit->ViewIndex > 0) recordEdit->Caption = frame->Caption();
    }
    if (auto* objectEdit = dynamic_cast<TZelAutoEditObject*>(autoEdit.get()))
        frame->SetEditObject(objectEdit->EditObject);
    // The frame gets the request after its record or object has been set.
    frame->SetZelAutoEdit(autoEdit);
    const bool result = form->AutoEdit(autoEdit);
    // Only a shown non-modal form leaves the unique_ptr; WA_DeleteOnClose makes closing it delete
    // it.
    if (autoEdit->NonModal && result) {
        // Frees itself when closed.
        form->setAttribute(Qt::WA_DeleteOnClose);
        nonModalForms() << QPointer<TFormZelEdit>(form.release());
    }
    return result;
}

bool TFormZelEdit::AutoEdit(const TZelAutoEditPtr& autoEdit) {
    // Stored before Edit runs, because okClicked and reject read the request.
    mZelAutoEdit = autoEdit;
    setWindowTitle(autoEdit->Caption);
    mNonModal = autoEdit->NonModal;
    return Edit();
}

QList<TFrameZelEdit*> TFormZelEdit::frames() const {
    // Direct children only: a frame nested inside another frame is not validated, prepared or
    // sized by this form.
    return findChildren<TFrameZelEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

void TFormZelEdit::attachFrames() {
    if (!findChild<TFrameZelEdit*>(kMainFrameName, Qt::FindDirectChildrenOnly))
        throw EZelInternalError(
            QStringLiteral("TFormZelEdit.AttachFrames hittar ingen Frame som heter FrameZelEditMain"));
}

void TFormZelEdit::sizeToFrames() {
    // An explicit height is scaled by the zoom; a result under 1 falls back to the tallest frame's
    // hint, e.g. hints of 400 and 250 give a window 456 high. The width only grows to fit, never
    // shrinks.
    int content = ZoomScaled(mExplicitClientSize);
    if (content < 1) {
        content = 0;
        for (TFrameZelEdit* frame : frames())
            content = std::max(content, frame->sizeHint().height());
    }
    int width = this->width();
    for (TFrameZelEdit* frame : frames())
        width = std::max(width, frame->sizeHint().width());
    resize(width, content + kButtonPanelHeight);
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        move(owner->frameGeometry().center() - rect().center());
}

void TFormZelEdit::focusFirstControl() {
    const QList<TFrameZelEdit*> all = frames();
    if (all.isEmpty()) return;
    TFrameZelEdit* frame = all.front();
    // The frame itself is taken off the focus chain so the walk cannot stop on it. The walk ends
    // at the first enabled widget that takes Tab focus, or when the chain wraps around or leaves
    // the frame.
    frame->setFocusPolicy(Qt::NoFocus);
    for (QWidget* widget = frame->nextInFocusChain(); widget && widget != frame && frame->isAncestorOf(widget);
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()) {
            widget->setFocus();
            return;
        }
    }
}

bool TFormZelEdit::Edit() {
    sizeToFrames();
    // Throws when no main frame exists, before any frame is prepared or the window shown.
    attachFrames();
    for (TFrameZelEdit* frame : frames())
        frame->PrepareEdit();
    focusFirstControl();
    // A non-modal form returns at once and reports true without waiting for the user.
    if (mNonModal) {
        ButtonOK->setText(QStringLiteral("Stäng"));
        ButtonCancel->hide();
        show();
        return true;
    }
    return exec() == QDialog::Accepted;
}

void TFormZelEdit::View() {
    sizeToFrames();
    attachFrames();
    for (TFrameZelEdit* frame : frames())
        frame->PrepareView();
    exec();
}

void TFormZelEdit::okClicked() {
    // One invalid frame stops OK with nothing saved and the dialog left open.
    for (TFrameZelEdit* frame : frames())
        if (!frame->Valid()) return;
    if (mZelAutoEdit) {
        try {
            mZelAutoEdit->Save([this] {
                for (TFrameZelEdit* frame : frames())
                    frame->AfterEdit();
            });
        } catch (const std::exception& error) {
            // Nothing was written; the user may correct and try again, or cancel.
            ShowMessageDialog(messageOf(error));
            return;
        }
    }
    // Marks the edit as saved so that reject does not cancel it.
    mSaved = true;
    if (!mNonModal) {
        accept();
        return;
    }
    // Read before accept, which for a non-modal form (WA_DeleteOnClose) closes it for deletion, so
    // the call does not depend on the form.
    const TPostNonModalMethod post = mZelAutoEdit ? mZelAutoEdit->PostNonModalMethod : nullptr;
    accept();
    if (post) post();
}

void TFormZelEdit::reject() {
    // Escape, the window's close button and shut-down end a non-modal edit here.
    if (mNonModal && !mSaved && mZelAutoEdit && mZelAutoEdit->CancelMethod) {
        // Set before the call, so a second reject, such as CloseNonModalForms after the user
        // closed the form, cancels only once. A failing cancel is shown, and the dialog still
        // closes.
        mSaved = true;  // cancelled once
        try {
            mZelAutoEdit->CancelMethod();
        } catch (const std::exception& error) {
            ShowMessageDialog(messageOf(error));
        }
    }
    QDialog::reject();
}

QList<TFormZelEdit*> TFormZelEdit::NonModalForms() {
    QList<TFormZelEdit*> open;
    for (const QPointer<TFormZelEdit>& form : nonModalForms())
        if (form) open << form.data();
    return open;
}

void TFormZelEdit::CloseNonModalForms() {
    // Iterates a copy, because each deletion runs the destructor, which edits the tracked list.
    for (TFormZelEdit* form : NonModalForms()) {
        form->reject();
        delete form;
    }
}

void InstallZelEditForm() {
    RegisterZelEditCountFrames();
    RegisterZelItemJournalFrame();
    RegisterFrameZelEditClass<TFrameZelEditDateTimeByUser>(QStringLiteral("TFrameZelEditDateTimeByUser"));
    // From here on, tree records' edits open in TFormZelEdit, owned by the active window.
    ZelTreeRecordHooks().EditForm = std::make_shared<TZelEditFormHook>();
}
