/*
 * Implements the count frames, read-only tabs that each show one number under a caption. The base
 * places a label and a locked line edit and shows mCount through a forced read-only integer
 * transfer, so nothing is read back and Valid has nothing to test. Subclasses set mCount either in
 * Load, from an SQL query, or in Transfer, from the frame's tree node.
 */
#include "Zel/Forms/FrameZelEditCount.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Forms/ZelEditFrameRegistry.h"
#include "Zel/TreeRecord/ZelRecordConnection.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFrameZelEditCount::TFrameZelEditCount(QWidget* parent)
    : TFrameZelEdit(parent), LabelCount(new QLabel(QStringLiteral("Antal"))), EditCount(new QLineEdit) {
    auto* row = new QHBoxLayout;
    row->addWidget(LabelCount);
    row->addWidget(EditCount);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch();  // the line at the top of its tab
    EditCount->setReadOnly(true);
}

void TFrameZelEditCount::Transfer() { TransferEditInteger(EditCount, mCount, true); }

void TFrameZelEditCountZelItem::Transfer() {
    // Counting happens only when filling. mCount starts at -1, so a missing record or a record
    // without a node leaves the box empty. A record of the explicit class is created fresh and
    // lives until the end of this block.
    if (mTransferFromRecord) {
        std::unique_ptr<TZelTreeRecord> fresh;
        TZelTreeRecord* record = ZelTreeRecord();
        if (mExplicitZelTreeRecordClass) {
            fresh = mExplicitZelTreeRecordClass->Create();
            record = fresh.get();
        }
        mCount = -1;
        if (record && (record->ChildClasses().empty() || mForceTreeCount)) {
            LabelCount->setText(QStringLiteral("Antal ") + record->GetDisplayName().toLower());
            if (record->HasNode()) {
                record->Expand();
                mCount = record->ChildNodeCount();
            }
        } else if (record) {
            // Only the first child class is used, for the caption and the choice of connection.
            // The count wraps the record's children query as a subquery, so it counts every row
            // that query returns. The connection object stays in scope while the query runs.
            const auto child = record->ChildClasses().front()->CreateMinimum(record);
            if (child->ZelItem())
                LabelCount->setText(QStringLiteral("Antal ") + child->ZelItem()->GetCaptionPlural().toLower());
            TZelRecordConnection connection(child->UsesAlternateDatabaseConnection());
            mCount = GetSQLInteger(QStringLiteral("select count(*) from (") + record->GetChildrenSQL(false) +
                                   QStringLiteral(") x"));
        }
    }
    TFrameZelEditCount::Transfer();
}

// Load runs before TransferFromRecord in prepare, so the count is ready when Transfer shows it;
// each subclass sets mSQLClause and the caption before calling here.
void TFrameZelEditCountSQL::Load() { mCount = GetSQLInteger(mSQLClause); }

void TFrameZelEditCountSQLGroup::Load() {
    mSQLClause = QStringLiteral("select count(*) from ZelGroup");
    LabelCount->setText(QStringLiteral("Antal grupper"));
    TFrameZelEditCountSQL::Load();
}

void TFrameZelEditCountSQLUser::Load() {
    mSQLClause = QStringLiteral("select count(*) from ZelUser");
    LabelCount->setText(QStringLiteral("Antal användare"));
    TFrameZelEditCountSQL::Load();
}

void TFrameZelEditCountSQLUserLoggedIn::Load() {
    mSQLClause = QStringLiteral("select count(*) from ZelLoggedInUser");
    LabelCount->setText(QStringLiteral("Inloggade användare"));
    TFrameZelEditCountSQL::Load();
}

void RegisterZelEditCountFrames() {
    RegisterFrameZelEditClass<TFrameZelEditCount>(QStringLiteral("TFrameZelEditCount"));
    RegisterFrameZelEditClass<TFrameZelEditCountZelItem>(QStringLiteral("TFrameZelEditCountZelItem"));
    RegisterFrameZelEditClass<TFrameZelEditCountSQLGroup>(QStringLiteral("TFrameZelEditCountSQLGroup"));
    RegisterFrameZelEditClass<TFrameZelEditCountSQLUser>(QStringLiteral("TFrameZelEditCountSQLUser"));
    RegisterFrameZelEditClass<TFrameZelEditCountSQLUserLoggedIn>(QStringLiteral("TFrameZelEditCountSQLUserLoggedIn"));
}
