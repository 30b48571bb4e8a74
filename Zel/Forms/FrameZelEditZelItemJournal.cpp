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
#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
enum TColumn { colAbout, colTime, colBy, colMail, colSubject, colText };
constexpr int kDocumentImage = 48;

// The default name of a saved document: the bracketed part of the note's
// name when it has one, else the name.
QString suggestedFileName(const QString& name) {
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
    ListViewJournal->setHeaderLabels(
        {QStringLiteral("Angående"), QStringLiteral("Tid"), QStringLiteral("Av"), QStringLiteral("Mail"),
         QStringLiteral("Ämne"), QStringLiteral("Text")});
    for (int column : {colAbout, colTime, colBy, colSubject}) ListViewJournal->setColumnWidth(column, 110);
    ListViewJournal->header()->setStretchLastSection(true);
    ListViewJournal->setRootIsDecorated(false);
    ListViewJournal->setUniformRowHeights(true);
    ListViewJournal->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewJournal->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewJournal->setContextMenuPolicy(Qt::ActionsContextMenu);
    ActionNewMessage->setShortcut(QKeySequence(Qt::Key_Insert));
    ActionEditMessage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActionDeleteMessage->setShortcut(QKeySequence(Qt::Key_Delete));
    for (QAction* action : {ActionNewMessage, ActionEditMessage, ActionDeleteMessage, ActionSaveFile}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ListViewJournal->addAction(action);
    }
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

    RunMessageDialog = [](TFormZelJournalMessage& dialog) { return dialog.exec() == QDialog::Accepted; };
    AskSaveFileName = [this](const QString& suggestedName) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Spara fil"), suggestedName);
    };
    updateActions();
}

TFrameZelEditZelItemJournal::~TFrameZelEditZelItemJournal() = default;

void TFrameZelEditZelItemJournal::Transfer() {
    if (mTransferFromRecord && !Checking()) reload();
}

void TFrameZelEditZelItemJournal::reload() {
    ListViewJournal->clear();
    mNotes.clear();
    TZelTreeRecord* record = ZelTreeRecord();
    const TZelItem* item = record ? record->ZelItem() : nullptr;
    if (item) {
        TZelRecordConnection connection(record->UsesAlternateDatabaseConnection());
        mNotes = LoadZelJournalNotes(item->TableTypeCode(), item->GetPrimaryKeyPartAsInteger(0));
    }
    if (mNotes.empty()) return updateActions();
    const QIcon recordIcon = ZelImageIcon(record->GetImageIndex());
    // The node's text when it has one: a record's name may cost statements of its own.
    const QString about = record->HasNode() ? record->Text() : record->GetDisplayName();
    for (const TZelJournalNote& note : mNotes) {
        const TZelJournal& row = note.Row();
        auto* line = new QTreeWidgetItem(ListViewJournal);
        line->setIcon(colAbout, recordIcon);
        line->setText(colAbout, about);
        line->setText(colTime, ZelDateTimeToText(row.CreateDate));
        line->setText(colBy, UserInfo().GetUserWithID(row.CreateUserID));
        line->setText(colSubject, note.SubjectText());
        if (note.HasDocument()) line->setIcon(colSubject, ZelImageIcon(kDocumentImage));
        line->setText(colText, note.ListText());
    }
    updateActions();
}

TZelJournalNote* TFrameZelEditZelItemJournal::selectedNote() {
    const QList<QTreeWidgetItem*> selected = ListViewJournal->selectedItems();
    if (selected.isEmpty()) return nullptr;
    const int row = ListViewJournal->indexOfTopLevelItem(selected.front());
    return row >= 0 && row < int(mNotes.size()) ? &mNotes[std::size_t(row)] : nullptr;
}

void TFrameZelEditZelItemJournal::updateActions() {
    const TZelJournalNote* note = selectedNote();
    const TZelTreeRecord* record = ZelTreeRecord();
    ActionNewMessage->setEnabled(record && record->ZelItem());
    ActionEditMessage->setEnabled(note != nullptr);  // a history note opens read-only
    ActionDeleteMessage->setEnabled(note && !note->IsHistory());
    ActionSaveFile->setEnabled(note && note->HasDocument());
}

bool TFrameZelEditZelItemJournal::runDialog(TZelJournalNote& note) {
    TFormZelJournalMessage dialog(note, this);
    TZelRecordConnection connection(ZelTreeRecord()->UsesAlternateDatabaseConnection());
    return RunMessageDialog(dialog);
}

void TFrameZelEditZelItemJournal::refreshJournalMark() {
    TZelTreeRecord* record = ZelTreeRecord();
    if (!record || !record->ZelItem()) return;
    record->ZelItem()->SetZelJournalCount(int(mNotes.size()));
    if (record->HasNode()) record->RefreshTreeNode();
}

void TFrameZelEditZelItemJournal::newMessage() {
    TZelTreeRecord* record = ZelTreeRecord();
    const TZelItem* item = record ? record->ZelItem() : nullptr;
    if (!item) throw EZelError(QStringLiteral("Det finns inget objekt att skriva ett meddelande om."));
    TZelJournalNote note(item->TableTypeCode(), item->GetPrimaryKeyPartAsInteger(0));
    const bool saved = runDialog(note);
    reload();
    if (saved) refreshJournalMark();
}

void TFrameZelEditZelItemJournal::editMessage() {
    TZelJournalNote* note = selectedNote();
    if (!note) return;
    runDialog(*note);
    reload();
}

void TFrameZelEditZelItemJournal::deleteMessage() {
    TZelJournalNote* note = selectedNote();
    if (!note || !AskYes(QStringLiteral("Är du säker på att du vill ta bort detta meddelande?"))) return;
    {
        TZelRecordConnection connection(ZelTreeRecord()->UsesAlternateDatabaseConnection());
        note->Delete();
    }
    reload();
    refreshJournalMark();
}

void TFrameZelEditZelItemJournal::saveFile() {
    TZelJournalNote* note = selectedNote();
    if (!note || !note->HasDocument()) return;
    const QString path = AskSaveFileName(suggestedFileName(note->Row().Name));
    if (path.isEmpty()) return;
    QByteArray bytes;
    {
        TZelRecordConnection connection(ZelTreeRecord()->UsesAlternateDatabaseConnection());
        bytes = note->Document();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EZelError(QStringLiteral("Filen \"%1\" kunde inte sparas: %2").arg(QFileInfo(path).fileName(), file.errorString()));
}

void RegisterZelItemJournalFrame() {
    RegisterFrameZelEditClass<TFrameZelEditZelItemJournal>(QStringLiteral("TFrameZelEditZelItemJournal"));
}
