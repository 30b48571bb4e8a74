/*
 * Lists the journal notes of the shown record, and of every record below it when the record asks
 * for that, and runs the new, edit, delete and save-file commands on them. reload fills mNotes and
 * the parallel mAbout, loading each set inside a TZelRecordConnection for its record's connection,
 * then makes one list row per note in the same order. A row's index therefore indexes both
 * vectors. The actions are enabled from the selection and the buttons mirror them. The dialog and
 * the save-name question go through replaceable function members.
 */
#include "Zel/Forms/FrameZelEditZelItemJournal.h"

#include "Zel/Component/ZelEditConversions.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Forms/FormZelJournalMessage.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelEditFrameRegistry.h"
#include "Zel/Forms/ZelImages.h"
#include "Zel/Login/ZelUserInfo.h"
#include "Zel/TreeRecord/ZelRecordConnection.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Column indexes, in the order of the header labels set in the constructor.
enum TColumn { colAbout, colTime, colBy, colMail, colSubject, colText };
// The image index of the icon put on the subject of a note that carries a document.
constexpr int kDocumentImage = 48;

// The default name of a saved document: the bracketed part of the note's
// name when it has one, else the name.
QString suggestedFileName(const QString& name) {
    // "Faktura [rapport.pdf]" gives open 8 and close 20, so "rapport.pdf" is suggested; in "a]b["
    // no ']' follows the '[', so the whole name stays, as it does for "[ ]".
    const qsizetype open = name.indexOf(u'['), close = name.indexOf(u']', open + 1);
    if (open >= 0 && close > open) {
        const QString inner = name.mid(open + 1, close - open - 1).trimmed();
        if (!inner.isEmpty()) return inner;
    }
    return name;
}
}  // namespace

TFrameZelEditZelItemJournal::TFrameZelEditZelItemJournal(QWidget* parent)
    : TFrameZelEdit(parent),
      ListViewJournal(new QTreeWidget(this)),
      ActionNewMessage(new QAction(QStringLiteral("&Nytt meddelande"), this)),
      ActionEditMessage(new QAction(QStringLiteral("&Ändra meddelande"), this)),
      ActionDeleteMessage(new QAction(QStringLiteral("Ta &bort meddelande"), this)),
      ActionSaveFile(new QAction(QStringLiteral("Spara fil..."), this)),
      ButtonNewMessage(new QPushButton(this)),
      ButtonEditMessage(new QPushButton(this)),
      ButtonDeleteMessage(new QPushButton(this)) {
    setObjectName(QStringLiteral("FrameZelEditZelItemJournal"));
    ListViewJournal->setHeaderLabels({QStringLiteral("Angående"), QStringLiteral("Tid"), QStringLiteral("Av"),
                                      QStringLiteral("Mail"), QStringLiteral("Ämne"), QStringLiteral("Text")});
    // The mail column keeps Qt's default width; the text column takes the rest because the last
    // section stretches.
    for (int column : {colAbout, colTime, colBy, colSubject})
        ListViewJournal->setColumnWidth(column, 110);
    ListViewJournal->header()->setStretchLastSection(true);
    ListViewJournal->setRootIsDecorated(false);
    ListViewJournal->setUniformRowHeights(true);
    ListViewJournal->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewJournal->setSelectionMode(QAbstractItemView::SingleSelection);
    // The actions added below form the right-click menu, and WidgetWithChildrenShortcut confines
    // their Insert and Delete shortcuts to the list, so Delete pressed elsewhere deletes no note.
    ListViewJournal->setContextMenuPolicy(Qt::ActionsContextMenu);
    ActionNewMessage->setShortcut(QKeySequence(Qt::Key_Insert));
    ActionEditMessage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActionDeleteMessage->setShortcut(QKeySequence(Qt::Key_Delete));
    for (QAction* action : {ActionNewMessage, ActionEditMessage, ActionDeleteMessage, ActionSaveFile}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ListViewJournal->addAction(action);
    }
    // Each button takes its action's text, runs the action when clicked and follows the action's
    // enabled state, so updateActions only needs to set the actions.
    const auto bind = [this](QPushButton* button, QAction* action) {
        button->setText(action->text());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    };
    bind(ButtonNewMessage, ActionNewMessage);
    bind(ButtonEditMessage, ActionEditMessage);
    bind(ButtonDeleteMessage, ActionDeleteMessage);
    ConnectZelCommand(ActionNewMessage, &QAction::triggered, this, [this] { newMessage(); });
    ConnectZelCommand(ActionEditMessage, &QAction::triggered, this, [this] { editMessage(); });
    ConnectZelCommand(ActionDeleteMessage, &QAction::triggered, this, [this] { deleteMessage(); });
    ConnectZelCommand(ActionSaveFile, &QAction::triggered, this, [this] { saveFile(); });
    connect(ListViewJournal, &QTreeWidget::itemSelectionChanged, this, [this] { updateActions(); });
    // Opens a note only when a note is selected, as the edit action's state says.
    connect(ListViewJournal, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (ActionEditMessage->isEnabled()) ActionEditMessage->trigger();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonNewMessage);
    buttons->addWidget(ButtonEditMessage);
    buttons->addWidget(ButtonDeleteMessage);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListViewJournal, 1);
    layout->addLayout(buttons);

    // By default the dialog runs modally and counts as saved only when accepted, and the file name
    // comes from a save dialog; both members are public and can be replaced.
    RunMessageDialog = [](TFormZelJournalMessage& dialog) { return dialog.exec() == QDialog::Accepted; };
    AskSaveFileName = [this](const QString& suggestedName) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Spara fil"), suggestedName);
    };
    // Nothing is listed yet, so edit, delete and save start disabled.
    updateActions();
}

TFrameZelEditZelItemJournal::~TFrameZelEditZelItemJournal() = default;

void TFrameZelEditZelItemJournal::Transfer() {
    // Only a transfer from the record lists the notes again; notes are written by their own
    // commands, never by a transfer back.
    if (mTransferFromRecord && !Checking()) reload();
}

void TFrameZelEditZelItemJournal::reload() {
    // The three pieces of state are reset together so mNotes, mAbout and mOwnNotes stay in step;
    // without an item the record's own part stays empty.
    ListViewJournal->clear();
    mNotes.clear();
    mAbout.clear();
    mOwnNotes = 0;
    TZelTreeRecord* record = ZelTreeRecord();
    const TZelItem* item = record ? record->ZelItem() : nullptr;
    if (item) {
        {
            TZelRecordConnection connection(record->UsesAlternateDatabaseConnection());
            mNotes = LoadZelJournalNotes(item->TableTypeCode(), item->GetPrimaryKeyPartAsInteger(0));
        }
        // refreshJournalMark uses this count as the record's journal count, so notes of records
        // below never raise the node's mark.
        mOwnNotes = mNotes.size();
        // The node's text when it has one: a record's name may cost statements of its own.
        const TAbout about{record->HasNode() ? record->Text() : record->GetDisplayName(), record->GetImageIndex(),
                           record->UsesAlternateDatabaseConnection()};
        // Every own note shares one TAbout: three notes give three copies of the record's name,
        // image and connection.
        mAbout.assign(mNotes.size(), about);
    }
    // Notes of records below are appended after the own notes, so mOwnNotes keeps marking the
    // boundary.
    if (record && record->EnableRecursiveJournal()) appendDescendantNotes(*record);
    // Row i shows mNotes[i] with mAbout[i]; building in vector order lets selectedRow map a row
    // straight back.
    for (std::size_t i = 0; i < mNotes.size(); ++i) {
        const TZelJournalNote& note = mNotes[i];
        const TZelJournal& row = note.Row();
        auto* line = new QTreeWidgetItem(ListViewJournal);
        line->setIcon(colAbout, ZelImageIcon(mAbout[i].ImageIndex));
        line->setText(colAbout, mAbout[i].Text);
        line->setText(colTime, ZelDateTimeToText(row.CreateDate));
        line->setText(colBy, UserInfo().GetUserWithID(row.CreateUserID));
        line->setText(colSubject, note.SubjectText());
        if (note.HasDocument()) line->setIcon(colSubject, ZelImageIcon(kDocumentImage));
        line->setText(colText, note.ListText());
    }
    // The rebuilt list has no selection, so edit, delete and save are disabled again.
    updateActions();
}

void TFrameZelEditZelItemJournal::appendDescendantNotes(TZelTreeRecord& record) {
    // Every record below, by table and connection: the notes of one table in one statement.
    struct TTable {
        int TableTypeCode;
        bool Alternate;
        QList<int> Keys;
        QHash<int, TAbout> About;
    };
    std::vector<TTable> tables;
    record.ForEveryChild(
        [&tables](TZelTreeRecord& child) {
            const TZelItem* item = child.ZelItem();
            if (!item) return;
            const bool alternate = child.UsesAlternateDatabaseConnection();
            auto table = std::find_if(tables.begin(), tables.end(), [&](const TTable& t) {
                return t.TableTypeCode == item->TableTypeCode() && t.Alternate == alternate;
            });
            // The first child of a new table and connection pair opens a new group.
            if (table == tables.end()) table = tables.insert(tables.end(), {item->TableTypeCode(), alternate, {}, {}});
            const int key = item->GetPrimaryKeyPartAsInteger(0);
            // A key already grouped is skipped, so its notes are neither loaded nor listed twice.
            if (table->About.contains(key)) return;  // a record listed twice in the tree
            table->Keys << key;
            table->About.insert(key, {child.GetDisplayName(), child.GetImageIndex(), alternate});
        },
        true);
    for (const TTable& table : tables) {
        std::vector<TZelJournalNote> notes;
        {
            TZelRecordConnection connection(table.Alternate);
            notes = LoadZelJournalNotes(table.TableTypeCode, table.Keys);
        }
        for (TZelJournalNote& note : notes) {
            // A note finds its record again by Row().TableCode; a code not in the map yields a
            // default TAbout with empty text, image -1 and the main connection. It is read before
            // the note is moved out.
            mAbout.push_back(table.About.value(note.Row().TableCode));
            mNotes.push_back(std::move(note));
        }
    }
}

// Returns -1 when nothing is selected or the row is not one of the notes, so after that check
// callers may index mNotes and mAbout directly.
int TFrameZelEditZelItemJournal::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = ListViewJournal->selectedItems();
    if (selected.isEmpty()) return -1;
    const int row = ListViewJournal->indexOfTopLevelItem(selected.front());
    return row >= 0 && row < int(mNotes.size()) ? row : -1;
}

TZelJournalNote* TFrameZelEditZelItemJournal::selectedNote() {
    const int row = selectedRow();
    // The pointer is valid only until the next reload, which clears mNotes.
    return row < 0 ? nullptr : &mNotes[std::size_t(row)];
}

void TFrameZelEditZelItemJournal::updateActions() {
    const TZelJournalNote* note = selectedNote();
    const TZelTreeRecord* record = ZelTreeRecord();
    ActionNewMessage->setEnabled(record && record->ZelItem());
    // A new note needs a record with an item; a history note can be opened but not deleted.
    ActionEditMessage->setEnabled(note != nullptr);  // a history note opens read-only
    ActionDeleteMessage->setEnabled(note && !note->IsHistory());
    ActionSaveFile->setEnabled(note && note->HasDocument());
}

bool TFrameZelEditZelItemJournal::runDialog(TZelJournalNote& note, bool alternate) {
    // The connection guard lasts through the dialog's run, so what the dialog reads or saves uses
    // the connection of the note's record.
    TFormZelJournalMessage dialog(note, this);
    TZelRecordConnection connection(alternate);
    return RunMessageDialog(dialog);
}

void TFrameZelEditZelItemJournal::refreshJournalMark() {
    TZelTreeRecord* record = ZelTreeRecord();
    if (!record || !record->ZelItem()) return;
    // The mark counts only the record's own notes; the node is redrawn only when the record has
    // one.
    record->ZelItem()->SetZelJournalCount(int(mOwnNotes));
    if (record->HasNode()) record->RefreshTreeNode();
}

void TFrameZelEditZelItemJournal::newMessage() {
    TZelTreeRecord* record = ZelTreeRecord();
    const TZelItem* item = record ? record->ZelItem() : nullptr;
    if (!item) throw EZelError(QStringLiteral("Det finns inget objekt att skriva ett meddelande om."));
    // The new note is tied to the record's table type and the first part of its primary key.
    TZelJournalNote note(item->TableTypeCode(), item->GetPrimaryKeyPartAsInteger(0));
    const bool saved = runDialog(note, record->UsesAlternateDatabaseConnection());
    // The list is reloaded even after a cancel; the mark changes only after a save, since only
    // then can the count change.
    reload();
    if (saved) refreshJournalMark();
}

void TFrameZelEditZelItemJournal::editMessage() {
    const int row = selectedRow();
    if (row < 0) return;
    // Editing changes no count, so the journal mark is left alone.
    runDialog(mNotes[std::size_t(row)], mAbout[std::size_t(row)].Alternate);
    reload();
}

void TFrameZelEditZelItemJournal::deleteMessage() {
    const int row = selectedRow();
    // Nothing is deleted without a selection and a yes.
    if (row < 0 || !AskYes(QStringLiteral("Är du säker på att du vill ta bort detta meddelande?"))) return;
    {
        TZelRecordConnection connection(mAbout[std::size_t(row)].Alternate);
        // The note is deleted on the connection of its own record, which for a note from below may
        // differ from the shown record's.
        mNotes[std::size_t(row)].Delete();
    }
    reload();
    // After reload, mOwnNotes holds the new count that the mark takes.
    refreshJournalMark();
}

void TFrameZelEditZelItemJournal::saveFile() {
    TZelJournalNote* note = selectedNote();
    if (!note || !note->HasDocument()) return;
    // The name is asked before the document is read, so a cancel costs no database read.
    const QString path = AskSaveFileName(suggestedFileName(note->Row().Name));
    if (path.isEmpty()) return;
    QByteArray bytes;
    {
        TZelRecordConnection connection(mAbout[std::size_t(selectedRow())].Alternate);
        bytes = note->Document();
    }
    // QSaveFile replaces the target only on commit, so a failed open, short write or commit leaves
    // any existing file as it was, and the error names the file with Qt's reason.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EZelError(
            QStringLiteral("Filen \"%1\" kunde inte sparas: %2").arg(QFileInfo(path).fileName(), file.errorString()));
}

void RegisterZelItemJournalFrame() {
    RegisterFrameZelEditClass<TFrameZelEditZelItemJournal>(QStringLiteral("TFrameZelEditZelItemJournal"));
}
