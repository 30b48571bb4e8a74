#pragma once
// "Kommentarer": the journal notes of the record a view shows, with the
// commands to write a new one, change or delete one and save a note's
// document to a file. The program's history notes are listed too but cannot
// be changed or deleted. After a note is added or deleted the node's
// journal mark follows. A record with EnableRecursiveJournal lists the notes
// of every record below it too, each under its own record's name.
#include "Zel/Forms/FrameZelEdit.h"
#include "Zel/Records/ZelJournalNote.h"

#include <functional>
#include <vector>

class QAction;
class QPushButton;
class QTreeWidget;
class TFormZelJournalMessage;

class TFrameZelEditZelItemJournal : public TFrameZelEdit {
    Q_OBJECT
public:
    explicit TFrameZelEditZelItemJournal(QWidget* parent = nullptr);
    ~TFrameZelEditZelItemJournal() override;
    static bool ReadOnly() { return true; }
    QString GetCaption() const override { return QStringLiteral("Kommentarer"); }

    QTreeWidget* ListViewJournal;
    QAction* ActionNewMessage;
    QAction* ActionEditMessage;
    QAction* ActionDeleteMessage;
    QAction* ActionSaveFile;
    QPushButton* ButtonNewMessage;
    QPushButton* ButtonEditMessage;
    QPushButton* ButtonDeleteMessage;

    const std::vector<TZelJournalNote>& Notes() const { return mNotes; }
    // How the message dialog runs (modal by default); true when it saved.
    std::function<bool(TFormZelJournalMessage& dialog)> RunMessageDialog;
    // The file a document is saved to, asked with the suggested name; empty: cancelled.
    std::function<QString(const QString& suggestedName)> AskSaveFileName;

protected:
    // From the record only: lists the notes again.
    void Transfer() override;

private:
    // What a listed note is about: its record's name and picture, and the
    // connection its record lives on.
    struct TAbout {
        QString Text;
        int ImageIndex = -1;
        bool Alternate = false;
    };
    void reload();
    void appendDescendantNotes(TZelTreeRecord& record);
    void updateActions();
    int selectedRow() const;
    TZelJournalNote* selectedNote();
    bool runDialog(TZelJournalNote& note, bool alternate);
    // The node's journal mark after notes came or went.
    void refreshJournalMark();
    void newMessage();
    void editMessage();
    void deleteMessage();
    void saveFile();

    std::vector<TZelJournalNote> mNotes;
    std::vector<TAbout> mAbout;  // one per note
    std::size_t mOwnNotes = 0;   // the first notes are the record's own
};

// Registers "TFrameZelEditZelItemJournal" for the views.
void RegisterZelItemJournalFrame();
