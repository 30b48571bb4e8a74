// The record lock of an edit, held against a second administrator's process.
#include "ScriptedEditForm.h"
#include "TestTreeRecords.h"
#include "TreeRecordFixture.h"

#include "Zel/Records/CurrentUserID.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace {
class TreeRecordLocks : public TTreeRecordTest {};

// Bertil's process, with route 2 open in its edit form.
std::unique_ptr<QProcess> bertilEditing() {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(TREE_HELPER),
                   {"edit", QString::number(kUserBertil), "2", TTreeRecordTest::Databases().DSN()});
    EXPECT_TRUE(process->waitForStarted(10000));
    EXPECT_TRUE(process->waitForReadyRead(60000));
    EXPECT_EQ(process->readLine().trimmed(), "editing");
    return process;
}

// Anna's edit of route 2: whether her form opened, and what she was told.
std::pair<bool, QStringList> annaEdits() {
    SetCurrentUserID(kUserAnna);
    TScriptedMessageBoxScope box;
    TScriptedEditFormScope form;
    form->Answer = [&](const TZelAutoEditPtr& edit) { return form->Ok(edit, {}); };
    auto route = LoadRouteNode(2);
    const bool edited = route->Edit(false);
    EXPECT_EQ(edited, !form->Opened.isEmpty());
    return {edited, box->Shown};
}
}  // namespace

TEST_F(TreeRecordLocks, ASecondEditIsRefusedWhileTheFirstIsOpen) {
    auto bertil = bertilEditing();
    const auto [refused, told] = annaEdits();
    EXPECT_FALSE(refused);
    EXPECT_EQ(told, QStringList({"Objektet är låst av bertil (Bertil Al) och kan inte ändras just nu"}));

    bertil->write("ok\n");
    ASSERT_TRUE(bertil->waitForFinished(30000));
    EXPECT_EQ(bertil->exitCode(), 0);
    EXPECT_EQ(annaEdits(), std::make_pair(true, QStringList()));
}

TEST_F(TreeRecordLocks, TheLockOfAnEditorWhoseProcessDiedIsFreed) {
    auto bertil = bertilEditing();
    EXPECT_FALSE(annaEdits().first);
    bertil->kill();
    ASSERT_TRUE(bertil->waitForFinished(10000));
    // The server notices the lost session on its own schedule.
    QElapsedTimer waited;
    waited.start();
    bool edited = false;
    while (!(edited = annaEdits().first) && waited.elapsed() < 20000) QThread::msleep(100);
    EXPECT_TRUE(edited);
}
