#pragma once
// The message dialog of the comments tab: a note's subject and text, or its
// document, with who created and changed it. A file dropped on the dialog
// (one at a time) or chosen with "Bifoga fil..." becomes the note's
// document. OK saves the note; a save that fails keeps the dialog open with
// the message. The program's history notes are shown read-only.
#include "Zel/Records/ZelJournalNote.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFormZelJournalMessage : public QDialog {
    Q_OBJECT
public:
    // note: edited in place; it outlives the dialog.
    TFormZelJournalMessage(TZelJournalNote& note, QWidget* parent = nullptr);

    QLineEdit* EditSubject;
    QPlainTextEdit* EditText;
    QLabel* LabelCreated;
    QLabel* LabelModified;
    QLabel* LabelDocument;
    QLabel* PanelDrop;
    QPushButton* ButtonAttach;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // Takes the files as the note's document: refused with a message (an
    // EZelError) for more than one, or as TZelJournalNote refuses a file.
    void DropFiles(const QStringList& paths);

public slots:
    // Saves the note, then closes.
    void accept() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showNote();

    TZelJournalNote& mNote;
};
