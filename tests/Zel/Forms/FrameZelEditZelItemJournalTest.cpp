// The "Kommentarer" tab on a route of the tree tests' database: writing,
// changing and deleting notes through its actions and the message dialog,
// the node's journal mark following, documents saved to files, refused
// drops, and the program's history read-only.
#include "Zel/Forms/FormZelJournalMessage.h"
#include "Zel/Forms/FrameZelEditZelItemJournal.h"
#include "Zel/Forms/ZelTreeModel.h"
#include "Zel/Records/ZelJournalNote.h"
#include "tests/Zel/TreeRecord/TestTreeRecords.h"
#include "tests/Zel/TreeRecord/TreeRecordFixture.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {
// Each test starts from route 2 with its ZelJournal rows for table type 120 deleted. The route is
// loaded as a tree record, and a frame is bound to it; PrepareView runs before TransferFromRecord
// fills the list.
class FrameZelEditZelItemJournalTest : public TTreeRecordTest {
protected:
    void SetUp() override {
        TTreeRecordTest::SetUp();
        Databases().Execute(
            QStringLiteral("delete from ZelJournal where TableTypeCode=120 and TableCode=%1").arg(kRoute));
        mRoute = LoadRouteNode(kRoute);
        ASSERT_TRUE(mRoute);
        mFrame = std::make_unique<TFrameZelEditZelItemJournal>();
        mFrame->SetZelTreeRecord(mRoute.get());
        mFrame->PrepareView();
        mFrame->TransferFromRecord();
    }

    // The frame's dialog does what the user would: answer() fills it and presses a button.
    void answerDialog(std::function<void(TFormZelJournalMessage&)> answer) {
        // RunMessageDialog takes the place of the dialog's modal run: answer() fills the dialog
        // and clicks a button, and only an Accepted result makes the frame apply the note.
        mFrame->RunMessageDialog = [answer](TFormZelJournalMessage& dialog) {
            answer(dialog);
            return dialog.result() == QDialog::Accepted;
        };
    }

    // Collects one column's text over all top-level rows: column 0 names the record the note
    // belongs to, column 4 the subject and column 5 the text.
    QStringList column(int index) const {
        QStringList texts;
        for (int i = 0; i < mFrame->ListViewJournal->topLevelItemCount(); ++i)
            texts << mFrame->ListViewJournal->topLevelItem(i)->text(index);
        return texts;
    }
    // The edit, delete and save actions act on the current item, which this sets.
    void select(int row) { mFrame->ListViewJournal->setCurrentItem(mFrame->ListViewJournal->topLevelItem(row)); }

    static constexpr int kRoute = 2;
    std::unique_ptr<TZelTreeRecord> mRoute;
    std::unique_ptr<TFrameZelEditZelItemJournal> mFrame;
};
}  // namespace

TEST_F(FrameZelEditZelItemJournalTest, NotesAreWrittenChangedAndDeletedThroughTheTab) {
    EXPECT_EQ(mFrame->ListViewJournal->topLevelItemCount(), 0);
    // An overlay index of -1 means the node carries no journal mark.
    EXPECT_EQ(mRoute->GetOverlayIndex(), -1);
    EXPECT_FALSE(mFrame->ActionEditMessage->isEnabled());

    const QString text = QStringLiteral("Nyckel hos \"Anna\"\nport 2");
    answerDialog([&](TFormZelJournalMessage& dialog) {
        dialog.EditSubject->setText(QStringLiteral("Nyckel"));
        dialog.EditText->setPlainText(text);
        dialog.ButtonOK->click();
    });
    {
        // The scripted box records every message shown; writing a new note must show none.
        TScriptedMessageBoxScope messages;
        mFrame->ActionNewMessage->trigger();
        EXPECT_EQ(messages->Shown, QStringList());
    }
    EXPECT_EQ(column(4), QStringList({"Nyckel"}));
    // The list shows the text on a single line, with its newline turned into a space, while the
    // stored note keeps the exact text.
    EXPECT_EQ(column(5), QStringList({"Nyckel hos \"Anna\" port 2"}));
    EXPECT_EQ(mFrame->Notes().front().Text(), text);
    EXPECT_EQ(mRoute->GetOverlayIndex(), 0) << "the journal mark at once";

    select(0);
    answerDialog([](TFormZelJournalMessage& dialog) {
        EXPECT_EQ(dialog.EditText->toPlainText(), QStringLiteral("Nyckel hos \"Anna\"\nport 2"));
        dialog.EditText->setPlainText(QStringLiteral("Ingen nyckel"));
        dialog.ButtonOK->click();
    });
    mFrame->ActionEditMessage->trigger();
    EXPECT_EQ(column(5), QStringList({"Ingen nyckel"}));

    // Cancelled, nothing changes.
    select(0);
    answerDialog([](TFormZelJournalMessage& dialog) {
        dialog.EditText->setPlainText(QStringLiteral("ändrat"));
        dialog.ButtonCancel->click();
    });
    mFrame->ActionEditMessage->trigger();
    EXPECT_EQ(column(5), QStringList({"Ingen nyckel"}));

    TScriptedMessageBoxScope box;
    // The answers are used in order: the first delete is refused with No and the second confirmed
    // with Yes, and both ask the same question.
    box->Answers = {mrNo, mrYes};
    for (int i = 0; i < 2; ++i) {
        select(0);
        mFrame->ActionDeleteMessage->trigger();
    }
    EXPECT_EQ(box->Shown, QStringList(2, "Är du säker på att du vill ta bort detta meddelande?"));
    EXPECT_EQ(mFrame->ListViewJournal->topLevelItemCount(), 0);
    // With its last note gone the route loses its journal mark again.
    EXPECT_EQ(mRoute->GetOverlayIndex(), -1);
}

TEST_F(FrameZelEditZelItemJournalTest, ADocumentIsAttachedSavedAndASecondFileRefused) {
    QTemporaryDir dir;
    // The file's bytes are compared after the round trip, and the list shows the detected type in
    // column 4 and the file name in column 5.
    const QByteArray pdf("%PDF-1.4 [tom]\n");
    QFile file(dir.filePath("protokoll.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    TScriptedMessageBoxScope box;
    answerDialog([&](TFormZelJournalMessage& dialog) {
        // Dropping two files at once throws EZelError. One file is accepted, and a second drop
        // onto a note that already has a document throws as well. Once a document is attached, the
        // subject edit is read-only.
        EXPECT_THROW(dialog.DropFiles({file.fileName(), file.fileName()}), EZelError);
        dialog.DropFiles({file.fileName()});
        EXPECT_THROW(dialog.DropFiles({file.fileName()}), EZelError) << "one document per note";
        EXPECT_TRUE(dialog.EditSubject->isReadOnly());
        dialog.ButtonOK->click();
    });
    mFrame->ActionNewMessage->trigger();
    EXPECT_EQ(box->Shown, QStringList());
    EXPECT_EQ(column(4), QStringList({"PDF (application/pdf)"}));
    EXPECT_EQ(column(5), QStringList({"protokoll.pdf"}));

    select(0);
    answerDialog([&](TFormZelJournalMessage& dialog) {
        EXPECT_FALSE(dialog.ButtonOpen->isHidden());
        // DocumentCopy writes the stored document to a file with the original name; its bytes must
        // match the dropped file.
        QFile copy(dialog.DocumentCopy());
        EXPECT_EQ(QFileInfo(copy).fileName(), "protokoll.pdf");
        EXPECT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), pdf);
        dialog.ButtonCancel->click();
    });
    mFrame->ActionEditMessage->trigger();
    select(0);
    ASSERT_TRUE(mFrame->ActionSaveFile->isEnabled());
    QString suggested;
    // AskSaveFileName takes the place of the save prompt: it gets the suggested name, which is the
    // document's file name, and returns the path to write.
    mFrame->AskSaveFileName = [&](const QString& name) {
        suggested = name;
        return dir.filePath("kopia.pdf");
    };
    mFrame->ActionSaveFile->trigger();
    EXPECT_EQ(suggested, "protokoll.pdf");
    QFile saved(dir.filePath("kopia.pdf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), pdf);
}

TEST_F(FrameZelEditZelItemJournalTest, TheProgramsHistoryIsListedButReadOnly) {
    // A note with the history subject is inserted straight into the database and read in again. It
    // can be opened but not deleted, and its dialog allows no change.
    InsertZelJournalNotes(120, ZelJournalHistorySubject(), {{kRoute, QStringLiteral("Namn: A → B")}});
    mFrame->TransferFromRecord();
    EXPECT_EQ(column(5), QStringList({"Namn: A → B"}));
    select(0);
    EXPECT_TRUE(mFrame->ActionEditMessage->isEnabled());
    EXPECT_FALSE(mFrame->ActionDeleteMessage->isEnabled());
    answerDialog([](TFormZelJournalMessage& dialog) {
        EXPECT_TRUE(dialog.EditText->isReadOnly());
        EXPECT_FALSE(dialog.ButtonOK->isEnabled());
        dialog.ButtonCancel->click();
    });
    mFrame->ActionEditMessage->trigger();
}

TEST_F(FrameZelEditZelItemJournalTest, ANewNoteMarksItsNodeInTheTreeAtOnce) {
    // A real tree model checks that a new note updates only its own node's row.
    TZelTreeModel model;
    model.SetRoot(TTestTreeRoot::Class());
    const QModelIndex routes = model.index(0, 0);
    model.FetchChildren(routes);
    const auto route = [&](const QString& name) {
        for (int row = 0; row < model.rowCount(routes); ++row)
            if (model.index(row, 0, routes).data().toString() == name) return model.index(row, 0, routes);
        return QModelIndex();
    };
    const QModelIndex alfa = route("alfa");
    ASSERT_TRUE(alfa.isValid());
    // Route 1 ("Beta") carries notes from the start; route 2 ("alfa") none.
    EXPECT_EQ(route("Beta").data(Qt::DecorationRole).value<QIcon>().name(), "0+o0");
    EXPECT_EQ(alfa.data(Qt::DecorationRole).value<QIcon>().name(), "0");

    mFrame->SetZelTreeRecord(model.RecordOf(alfa));
    mFrame->TransferFromRecord();
    // The spies must see exactly one dataChanged, for alfa's index, and no model reset.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    answerDialog([](TFormZelJournalMessage& dialog) {
        dialog.EditSubject->setText(QStringLiteral("Nyckel"));
        dialog.ButtonOK->click();
    });
    mFrame->ActionNewMessage->trigger();
    // The node's own row, without a refresh of the tree.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), alfa);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(alfa.data(Qt::DecorationRole).value<QIcon>().name(), "0+o0");
    // The frame goes back to the fixture's route before the local model goes out of scope.
    mFrame->SetZelTreeRecord(mRoute.get());
}

TEST_F(FrameZelEditZelItemJournalTest, ARecursiveJournalListsTheNotesOfTheRecordsBelow) {
    answerDialog([](TFormZelJournalMessage& dialog) {
        dialog.EditSubject->setText(QStringLiteral("Nyckel"));
        dialog.ButtonOK->click();
    });
    mFrame->ActionNewMessage->trigger();  // on route 2, "alfa"

    // The routes of counter reader 7: no notes of their own, their routes' notes below.
    const std::unique_ptr<TZelTreeRecord> routes = TTestRoutesNode::Class().Create();
    mFrame->SetZelTreeRecord(routes.get());
    mFrame->TransferFromRecord();
    // Without recursion the routes node lists nothing, as it has no notes of its own. After
    // SetEnableRecursiveJournal(true), the next TransferFromRecord gathers the notes of the
    // records below it.
    EXPECT_EQ(mFrame->ListViewJournal->topLevelItemCount(), 0) << "only with the recursive journal";
    routes->SetEnableRecursiveJournal(true);
    mFrame->TransferFromRecord();
    // Route 1 ("Beta") has six notes of its own (the seventh is another table's).
    QStringList expected(6, QStringLiteral("Beta"));
    expected << QStringLiteral("alfa");
    // QStringList::sort is case-sensitive, so the six "Beta" rows come before "alfa".
    QStringList about = column(0);
    about.sort();
    EXPECT_EQ(about, expected);
    EXPECT_TRUE(column(4).contains("Nyckel"));
    // A note below can be opened from here; a new one is written on the record itself, which has none.
    select(int(column(4).indexOf("Nyckel")));
    EXPECT_TRUE(mFrame->ActionEditMessage->isEnabled());
    EXPECT_FALSE(mFrame->ActionNewMessage->isEnabled());
    mFrame->SetZelTreeRecord(mRoute.get());
}
