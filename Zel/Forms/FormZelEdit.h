#pragma once
// TFormZelEdit: the dialog that hosts an edit frame (named
// "FrameZelEditMain"), sizes itself to it and runs OK and Cancel. OK is
// refused while a frame is not valid; otherwise the frames' values and the
// record are saved in one transaction (TZelAutoEdit::Save). A save that
// fails keeps the form open with the message; Cancel writes nothing. A
// non-modal form reads "Stäng" on OK, has no Cancel and, closed without OK,
// cancels the edit (the record's lock is released).
#include "Zel/TreeRecord/ZelAutoEdit.h"

#include <QDialog>

class QPushButton;
class TFrameZelEdit;

class TFormZelEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFormZelEdit(QWidget* owner = nullptr);
    ~TFormZelEdit() override;

    // Runs the registered frame class in a new form (the edit form's
    // AutoEdit). Modal: true after OK saved; non-modal: true once shown.
    static bool AutoEditFrame(const QString& frameClassName, const TZelAutoEditPtr& autoEdit,
                              QWidget* owner = nullptr);

    bool AutoEdit(const TZelAutoEditPtr& autoEdit);
    bool Edit();
    // Shows the frames read-only, modally.
    void View();
    // A fixed height of the frames' area, at 100 % zoom (0: the frames' own).
    void SetExplicitClientSize(int height) { mExplicitClientSize = height; }

    // The non-modal forms still open, and closing them (at shut-down).
    static QList<TFormZelEdit*> NonModalForms();
    static void CloseNonModalForms();

    QWidget* PanelButtons = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

public slots:
    void reject() override;

private:
    void okClicked();
    // A button's command, named after the form: "<caption>: OK".
    QString commandCaption(const QString& button) const;
    void sizeToFrames();
    void attachFrames();
    void focusFirstControl();
    QList<TFrameZelEdit*> frames() const;

    TZelAutoEditPtr mZelAutoEdit;
    bool mNonModal = false;
    bool mSaved = false;
    int mExplicitClientSize = 0;
};

// Makes TFormZelEdit the tree records' edit form and registers the
// framework's edit frames. Call once after the QApplication exists.
void InstallZelEditForm();
