#pragma once
// A journal note ("Kommentar") on a record, as the comments tab reads and
// writes it: its row (TZelJournal) with the text or the document kept in a
// blob beside it.
//
// The row's Name holds at most ZelJournalNameLength characters. A longer
// text is kept whole in a blob (the note's body) and Name holds its start,
// so lists read the row alone and the note itself shows the text exactly.
// A note with a document has the subject "File: <MIME type>", the file's
// name in Name and the bytes in the blob.
#include "Zel/Records/DatabaseZelCommon.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

inline constexpr int ZelJournalNameLength = 250;
// Documents are kept in the database and travel whole through every back end
// (the web-service one included): larger files are refused.
inline constexpr qint64 ZelJournalDocumentMaxSize = 10 * 1024 * 1024;
// Notes the program writes about its own changes (a record's history); users
// cannot change or delete them, nor write notes under this subject.
QString ZelJournalHistorySubject();  // "Historik"

enum TZelJournalDocumentKind {
    jdkNone = 0,
    jdkImage = 1,
    jdkVideo = 2,
    jdkAudio = 3,
    jdkPDF = 6,
    jdkOther = 7,
};
TZelJournalDocumentKind ZelJournalDocumentKind(const QString& subject);
// "Ingen fil", "Bild", "Video", "Ljud", "PDF", "Övrig filtyp".
QString ZelJournalDocumentKindName(TZelJournalDocumentKind kind);

class TZelJournalNote {
public:
    // A new note on a record: created now by the current user.
    TZelJournalNote(int tableTypeCode, int tableCode);
    explicit TZelJournalNote(std::unique_ptr<TZelJournal> row);

    const TZelJournal& Row() const { return *mRow; }
    int Code() const { return mRow->ZelJournalCode; }
    bool IsNew() const { return mRow->ZelJournalCode == noValue; }
    bool IsHistory() const { return mRow->Subject == ZelJournalHistorySubject(); }
    bool HasDocument() const { return ZelJournalDocumentKind(mRow->Subject) != jdkNone; }
    QString MimeType() const;
    // For a document "<kind name> (<MIME type>)", else the subject.
    QString SubjectText() const;
    // The whole text (read from the body blob once when it is kept there);
    // for a document, its file name.
    QString Text() const;
    // The text as the list shows it on one line.
    QString ListText() const;

    // Throws EZelError with the message to show for a subject the program
    // keeps for itself ("Historik", "File: …", "Hidden…", "Budgetförutsättningar…").
    void SetSubject(const QString& subject);
    void SetText(const QString& text);
    // Takes the file as the note's document. Refused with a message (EZelError):
    // a note that has one, a file that cannot be read, is larger than
    // ZelJournalDocumentMaxSize or whose type is not known.
    void AttachDocument(const QString& path);
    // The document's bytes (read on first use).
    QByteArray Document() const;

    // Writes the note and its blob in one transaction: a new note is
    // inserted, a changed one updated with the modify stamp; a body no longer
    // used is deleted.
    void Save();
    // Deletes the note with its blob in one transaction.
    void Delete();

private:
    void requireChangeable() const;

    std::unique_ptr<TZelJournal> mRow;
    // The body or document to write with the note; empty when unchanged.
    std::optional<QByteArray> mPendingBlob;
    // The text fits in Name again: the body is deleted on Save.
    bool mDropBody = false;
    mutable std::optional<QByteArray> mBlob;
};

// The notes of a record in the order they were written, in one statement;
// notes whose subject starts with "Hidden" or "Budgetförutsättningar" (kept
// for other programs) are left out; notes without a subject are listed.
std::vector<TZelJournalNote> LoadZelJournalNotes(int tableTypeCode, int tableCode);
// The same for several records of one table, in one statement.
std::vector<TZelJournalNote> LoadZelJournalNotes(int tableTypeCode, const QList<int>& tableCodes);

// Writes one note per (record key, text) on records of one table, by the
// current user now, in one statement. Each text fits in Name.
struct TZelJournalLine {
    int TableCode;
    QString Text;
};
void InsertZelJournalNotes(int tableTypeCode, const QString& subject, const QList<TZelJournalLine>& lines);
