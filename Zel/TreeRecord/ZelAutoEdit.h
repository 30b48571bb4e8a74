#pragma once
// What the edit form is handed (TZelAutoEdit and its kinds): the caption,
// modal or not, and the work that OK and closing do. OK saves through Save:
// the frames' values go back into the record and the record writes itself,
// all in one transaction on the record's connection, so that a failure
// leaves nothing written and the form can stay open with the message.
#include <QString>

#include <functional>
#include <memory>

class QObject;
class TZelTreeRecord;

using TPostNonModalMethod = std::function<void()>;
using TZelMethod = std::function<void()>;

class TZelAutoEdit {
public:
    virtual ~TZelAutoEdit();

    QString Caption;
    bool NonModal = false;
    // Run after a non-modal edit has been saved, outside the transaction.
    TPostNonModalMethod PostNonModalMethod;
    // Writes the edited record; runs inside OK's transaction after the
    // frames' values were transferred back. Throws EZelError on failure.
    std::function<bool()> SaveMethod;
    // A non-modal form closed without OK.
    std::function<void()> CancelMethod;
    // The transaction of Save runs on the alternate (back-office) connection.
    bool UsesAlternateDatabaseConnection = false;
    // What the edit's window keeps alive while it is open (the copy of a
    // record edited in a window of its own); the window lets go of it when it goes.
    std::shared_ptr<void> KeepAlive;

    // OK: transferBack (controls to record, the frames' own rows), then
    // SaveMethod, committed together; on an exception everything is rolled
    // back and the exception propagates. Returns SaveMethod's result.
    bool Save(const std::function<void()>& transferBack);
    // Whether a Save has put values into the record (also when it failed):
    // a cancel then has to read the record back.
    bool RecordTouched() const { return mRecordTouched; }
    bool Saved() const { return mSaved; }

private:
    bool mRecordTouched = false;
    bool mSaved = false;
};

class TZelAutoEditTreeRecord : public TZelAutoEdit {
public:
    // Caption: the record's caption name.
    TZelAutoEditTreeRecord(TZelTreeRecord& record, int viewIndex, bool nonModal,
                           TPostNonModalMethod postNonModalMethod);
    TZelAutoEditTreeRecord(TZelTreeRecord& record, int viewIndex, TZelMethod preChangeMethod,
                           TZelMethod postChangeMethod, bool nonModal, TPostNonModalMethod postNonModalMethod);

    TZelTreeRecord* ZelTreeRecord = nullptr;
    int ViewIndex = 0;
    TZelMethod PreChangeMethod;
    TZelMethod PostChangeMethod;
};

// An edit of an object that is no tree record (settings and the like).
class TZelAutoEditObject : public TZelAutoEdit {
public:
    QObject* EditObject = nullptr;
};

using TZelAutoEditPtr = std::shared_ptr<TZelAutoEdit>;
