#pragma once
// The message dialog of the comments tab: a note's subject and text, or its
// document, with who created and changed it. A file dropped on the dialog
// (one at a time) or chosen with "Bifoga fil..." becomes the note's
// document. OK saves the note; a save that fails keeps the dialog open with
// the message. An image document is shown in the dialog; "Öppna" opens any
// document in the desktop's program for its type, from a temporary copy that
// lives as long as the dialog. The program's history notes are shown read-only.
#include "Zel/Records/ZelJournalNote.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTemporaryDir;

class TFormZelJournalMessage : public QDialog {
    Q_OBJECT
public:
    // note: edited in place; it outlives the dialog.
    TFormZelJournalMessage(TZelJournalNote& note, QWidget* parent = nullptr);
    ~TFormZelJournalMessage() override;

    QLineEdit* EditSubject;
    QPlainTextEdit* EditText;
    QLabel* LabelCreated;
    QLabel* LabelModified;
    QLabel* LabelDocument;
    QLabel* PanelDrop;
    QPushButton* ButtonAttach;
    QPushButton* ButtonOpen;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // Takes the files as the note's document: refused with a message (an
    // EZelError) for more than one, or as TZelJournalNote refuses a file.
    void DropFiles(const QStringList& paths);
    // Writes the document to a temporary file named after it and returns its path.
    QString DocumentCopy();

public slots:
    // Saves the note, then closes.
    void accept() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showNote();

    TZelJournalNote& mNote;
    std::unique_ptr<QTemporaryDir> mTemporary;
};
