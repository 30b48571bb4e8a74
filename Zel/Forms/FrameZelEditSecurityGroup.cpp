/*
 * Lays out a group's name and comment in a form with right-aligned labels and pairs each edit with
 * its field on the group record through the base class's TransferEdit. When the frame has no
 * record or the record has no item, Transfer does nothing.
 */
#include "Zel/Forms/FrameZelEditSecurityGroup.h"

#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QFormLayout>
#include <QLineEdit>

TFrameZelEditSecurityGroup::TFrameZelEditSecurityGroup(QWidget* parent)
    : TFrameZelEdit(parent), EditName(new QLineEdit), EditComment(new QLineEdit) {
    auto* layout = new QFormLayout(this);
    layout->setLabelAlignment(Qt::AlignRight);
    layout->addRow(QStringLiteral("Namn"), EditName);
    layout->addRow(QStringLiteral("Kommentar"), EditComment);
}

void TFrameZelEditSecurityGroup::Transfer() {
    TZelTreeRecord* record = ZelTreeRecord();
    // With no record or item there is nothing to pair the edits with, so they are left as they
    // are.
    if (!record || !record->ZelItem()) return;
    // The cast is unchecked, so the record's item must be a TZelGroup.
    auto& group = static_cast<TZelGroup&>(*record->ZelItem());
    TransferEdit(EditName, group.Name);
    TransferEdit(EditComment, group.AComment);
}
