/*
 * Runs an edit's OK inside one database transaction. It also carries the form's settings for a
 * tree record edit, copying the caption and the connection choice from the record.
 */
#include "Zel/TreeRecord/ZelAutoEdit.h"

#include "Zel/Database/ZelTransaction.h"
#include "Zel/TreeRecord/ZelRecordConnection.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

TZelAutoEdit::~TZelAutoEdit() = default;

bool TZelAutoEdit::Save(const std::function<void()>& transferBack) {
    TZelRecordConnection connection(UsesAlternateDatabaseConnection);
    TZelTransaction transaction;
    // Set before transferBack runs, so it stays true if transferBack, SaveMethod or the commit
    // throws.
    mRecordTouched = true;
    if (transferBack) transferBack();
    // Without a SaveMethod the save counts as successful.
    const bool result = SaveMethod ? SaveMethod() : true;
    transaction.CommitOrThrow(QStringLiteral("Spara"));
    // Reached only when the commit succeeded.
    mSaved = true;
    return result;
}

TZelAutoEditTreeRecord::TZelAutoEditTreeRecord(TZelTreeRecord& record, int viewIndex, bool nonModal,
                                               TPostNonModalMethod postNonModalMethod)
    : TZelAutoEditTreeRecord(record, viewIndex, {}, {}, nonModal, std::move(postNonModalMethod)) {}

TZelAutoEditTreeRecord::TZelAutoEditTreeRecord(TZelTreeRecord& record, int viewIndex, TZelMethod preChangeMethod,
                                               TZelMethod postChangeMethod, bool nonModal,
                                               TPostNonModalMethod postNonModalMethod)
    : ZelTreeRecord(&record),
      ViewIndex(viewIndex),
      PreChangeMethod(std::move(preChangeMethod)),
      PostChangeMethod(std::move(postChangeMethod)) {
    Caption = record.GetCaptionName();
    NonModal = nonModal;
    PostNonModalMethod = std::move(postNonModalMethod);
    UsesAlternateDatabaseConnection = record.UsesAlternateDatabaseConnection();
}
