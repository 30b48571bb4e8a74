/*
 * Fills the read-only view of one synchronisation-log entry from the tree record's TSyncLog item.
 * The constructor lays the labels and editors out in a form. Transfer reads the entry only when
 * data moves from the record and the frame is not checking. It keeps the formatted times, user
 * name and counter reader's name in members, then hands them and the entry's comment to the base
 * class's transfer helpers.
 */
#include "LokraAdmin/SyncLog/Forms/FrameZelEditSyncLog.h"

#include "LokraAdmin/Records/DatabaseLokra.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordSyncLog.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelDatabaseSwitches.h"
#include "Zel/Login/ZelUserInfo.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

TFrameZelEditSyncLog::TFrameZelEditSyncLog(QWidget* parent)
    : TFrameZelEdit(parent),
      LabelSyncLogCode(new QLabel),
      LabelSyncLogTypeCode(new QLabel),
      EditStartTime(new QLineEdit),
      EditStopTime(new QLineEdit),
      EditUserName(new QLineEdit),
      EditCounterReaderName(new QLineEdit),
      EditComment(new QTextEdit) {
    setObjectName(QStringLiteral("FrameZelEditSyncLog"));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Löpnummer"), LabelSyncLogCode);
    layout->addRow(QStringLiteral("Typ"), LabelSyncLogTypeCode);
    layout->addRow(QStringLiteral("Starttid"), EditStartTime);
    layout->addRow(QStringLiteral("Sluttid"), EditStopTime);
    layout->addRow(QStringLiteral("Användare"), EditUserName);
    layout->addRow(QStringLiteral("Avläsare"), EditCounterReaderName);
    layout->addRow(QStringLiteral("Kommentar"), EditComment);
    EditComment->setAcceptRichText(false);
}

void TFrameZelEditSyncLog::Transfer() {
    TZelTreeRecord* record = ZelTreeRecord();
    // No record, or an item that is not a TSyncLog, leaves every widget as it is.
    auto* entry = record ? dynamic_cast<TSyncLog*>(record->ZelItem()) : nullptr;
    if (!entry) return;
    // The cached strings outlive one transfer, so a transfer in the other direction, or one while
    // checking, pushes back the values read last time without querying again.
    if (mTransferFromRecord && !Checking()) {
        LabelSyncLogCode->setText(QString::number(entry->SyncLogCode));
        LabelSyncLogTypeCode->setText(entry->SyncTypeName());
        mStartTime = SyncLogTimeText(entry->StartTime);
        mStopTime = SyncLogTimeText(entry->StopTime);
        mUserName = UserInfo().GetUserWithID(entry->UserID);
        // While this guard lives, the query below goes to the back-office database. concat_ws
        // joins first and last name with one space and skips a null part.
        TZelAlternateConnection kvarn;
        mCounterReaderName = GetSQLTextFormat(
            QStringLiteral("select concat_ws(' ',Name,LastName) from Organization where OrganizationCode=%d"),
            entry->CounterReaderOrganizationCode);
    }
    // The final true on each call is the read-only flag, so text typed into these fields never
    // reaches the entry.
    TransferEdit(EditStartTime, mStartTime, true);
    TransferEdit(EditStopTime, mStopTime, true);
    TransferEdit(EditUserName, mUserName, true);
    TransferEdit(EditCounterReaderName, mCounterReaderName, true);
    TransferRichEdit(EditComment, entry->Comment, true);
}
