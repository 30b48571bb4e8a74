/*
 * Journal notes attached to a record by table type code and table code, each wrapping one
 * ZelJournal row. Short text lives in Name. Text longer than ZelJournalNameLength keeps its start
 * in Name and the whole text in a ZelBlob row. An attached file keeps its name in Name, its MIME
 * type in Subject after the file prefix, and its bytes in a blob. Edits stay in the note, as a
 * pending blob or a flag to drop the body, until Save writes blob and row in one transaction.
 */
#include "Zel/Records/ZelJournalNote.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelValues.h"
#include "Zel/Database/DatabaseFormatSettings.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelQuery.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/DatabaseZelBlob.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>

namespace {
// A subject starting with this prefix marks a document note, and the rest of the subject is the
// MIME type name.
const QString kFilePrefix = QStringLiteral("File: ");

// The start of text that fits in Name, without splitting a surrogate pair.
QString nameOf(const QString& text) {
    // With a limit of 4, "abc" plus an emoji plus "x" is six code units. Unit 3 is the emoji's
    // high surrogate, so the result is "abc".
    if (text.size() <= ZelJournalNameLength) return text;
    qsizetype length = ZelJournalNameLength;
    if (text.at(length - 1).isHighSurrogate()) --length;
    return text.left(length);
}

int insertBlob(const QByteArray& bytes) {
    TZelBlob blob;
    blob.Initialize();
    blob.BlobValue = bytes;
    return blob.InsertNewBlob();
}

void deleteBlob(int blobCode) {
    if (blobCode == noValue) return;
    TZelBlob blob;
    blob.Initialize();
    blob.BlobCode = blobCode;
    blob.Delete();
}
}  // namespace

QString ZelJournalHistorySubject() { return QStringLiteral("Historik"); }

// Decided by substring, checked in this order. "File: image/png" gives jdkImage, "File:
// application/zip" gives jdkOther, and a subject without the prefix gives jdkNone.
TZelJournalDocumentKind ZelJournalDocumentKind(const QString& subject) {
    if (!subject.startsWith(kFilePrefix)) return jdkNone;
    if (subject.contains(QStringLiteral("image/"))) return jdkImage;
    if (subject.contains(QStringLiteral("video/"))) return jdkVideo;
    if (subject.contains(QStringLiteral("audio/"))) return jdkAudio;
    if (subject.contains(QStringLiteral("application/pdf"))) return jdkPDF;
    return jdkOther;
}

QString ZelJournalDocumentKindName(TZelJournalDocumentKind kind) {
    switch (kind) {
    case jdkNone: return QStringLiteral("Ingen fil");
    case jdkImage: return QStringLiteral("Bild");
    case jdkVideo: return QStringLiteral("Video");
    case jdkAudio: return QStringLiteral("Ljud");
    case jdkPDF: return QStringLiteral("PDF");
    case jdkOther: break;
    }
    return QStringLiteral("Övrig filtyp");
}

// Makes a new, unsaved note stamped with the current user and time. ModifyDate and ModifyUserID
// stay empty until an existing row is saved.
TZelJournalNote::TZelJournalNote(int tableTypeCode, int tableCode) : mRow(TZelJournal::New()) {
    mRow->TableTypeCode = tableTypeCode;
    mRow->TableCode = tableCode;
    mRow->TableSubCode = 0;
    mRow->OwnerUserID = CurrentUserID();
    mRow->ACLNodeCode = noValue;
    mRow->CreateDate = ZelNow();
    mRow->CreateUserID = CurrentUserID();
    mRow->ModifyDate = NullDate();
    mRow->ModifyUserID = noValue;
}

TZelJournalNote::TZelJournalNote(std::unique_ptr<TZelJournal> row) : mRow(std::move(row)) {}

QString TZelJournalNote::MimeType() const { return HasDocument() ? mRow->Subject.mid(kFilePrefix.size()) : QString(); }

QString TZelJournalNote::SubjectText() const {
    if (!HasDocument()) return mRow->Subject;
    return ZelJournalDocumentKindName(ZelJournalDocumentKind(mRow->Subject)) + QStringLiteral(" (") + MimeType() + u')';
}

// A document note shows its file name, and unsaved long text comes from the pending blob. Text
// marked short, or with no blob, is Name alone. Otherwise the full text is read from the saved
// blob.
QString TZelJournalNote::Text() const {
    if (HasDocument()) return mRow->Name;
    if (mPendingBlob) return QString::fromUtf8(*mPendingBlob);
    if (mDropBody || mRow->ZelBlobCode == noValue) return mRow->Name;
    return QString::fromUtf8(Document());
}

QString TZelJournalNote::ListText() const {
    // CRLF is replaced first so the pair becomes one space, not two.
    QString text = mRow->Name;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    return text;
}

void TZelJournalNote::requireChangeable() const {
    if (IsHistory())
        throw EZelError(QStringLiteral("Historiken skrivs av programmet och kan inte ändras eller tas bort."));
}

void TZelJournalNote::SetSubject(const QString& subject) {
    requireChangeable();
    // Subjects the lists treat apart: a note under one would change kind or vanish.
    if (subject == ZelJournalHistorySubject() || subject.startsWith(kFilePrefix) ||
        subject.startsWith(QStringLiteral("Hidden")) || subject.startsWith(QStringLiteral("Budgetförutsättningar")))
        throw EZelError(QStringLiteral("Ämnet \"%1\" används av programmet; välj ett annat ämne.").arg(subject));
    // A reserved subject is refused even for a document note, but an allowed one is ignored there.
    if (HasDocument()) return;  // the document's subject stays
    mRow->Subject = subject;
}

// With a limit of 100, 80 characters go to Name and mark the body to be dropped, so Save clears
// ZelBlobCode. 150 characters put the first 100 in Name and all 150, as UTF-8, in the pending
// blob. Document notes ignore the text.
void TZelJournalNote::SetText(const QString& text) {
    requireChangeable();
    if (HasDocument()) return;
    mRow->Name = nameOf(text);
    mDropBody = text.size() <= ZelJournalNameLength;
    if (mDropBody) mPendingBlob.reset();
    else mPendingBlob = text.toUtf8();
}

// Every check runs before the note changes, so a refused file leaves the note as it was. The
// checks are: a readable regular file, size within ZelJournalDocumentMaxSize, a known MIME type,
// then the bytes actually read.
void TZelJournalNote::AttachDocument(const QString& path) {
    requireChangeable();
    if (HasDocument()) throw EZelError(QStringLiteral("Detta meddelande innehåller redan ett dokument"));
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.isFile() || !info.isReadable()) throw EZelError(QStringLiteral("Filen \"%1\" kan inte läsas.").arg(name));
    if (info.size() > ZelJournalDocumentMaxSize)
        throw EZelError(QStringLiteral("Filen \"%1\" är för stor (%2 MB): ett dokument får vara högst %3 MB.")
                            .arg(name)
                            .arg(double(info.size()) / (1024 * 1024), 0, 'f', 1)
                            .arg(ZelJournalDocumentMaxSize / (1024 * 1024)));
    // The type comes from the file name's extension only. A name with no known extension gives the
    // default type and is refused.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault())
        throw EZelError(QStringLiteral("Filtypen för \"%1\" är okänd; filen kan inte bifogas.").arg(name));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw EZelError(QStringLiteral("Filen \"%1\" kan inte läsas.").arg(name));
    // Read at most one byte beyond the limit: a file that grew meanwhile is refused too.
    QByteArray bytes = file.read(ZelJournalDocumentMaxSize + 1);
    if (file.error() != QFileDevice::NoError) throw EZelError(QStringLiteral("Filen \"%1\" kan inte läsas.").arg(name));
    if (bytes.size() > ZelJournalDocumentMaxSize)
        throw EZelError(QStringLiteral("Filen \"%1\" är för stor: ett dokument får vara högst %2 MB.")
                            .arg(name)
                            .arg(ZelJournalDocumentMaxSize / (1024 * 1024)));
    mRow->Subject = kFilePrefix + mime.name();
    mRow->Name = nameOf(name);
    mPendingBlob = std::move(bytes);
}

// Unsaved bytes win. Otherwise the saved blob is read once and kept in mBlob, and a note without a
// blob gives an empty array.
QByteArray TZelJournalNote::Document() const {
    if (mPendingBlob) return *mPendingBlob;
    if (!mBlob) {
        mBlob = mRow->ZelBlobCode == noValue
                    ? QByteArray()
                    : GetSQLBlobFormat(QStringLiteral("select BlobValue from ZelBlob where BlobCode=%d"),
                                       mRow->ZelBlobCode);
    }
    return *mBlob;
}

void TZelJournalNote::Save() {
    // A save the database refuses leaves the note as it was before it, so
    // that the user can try again.
    const int code = mRow->ZelJournalCode, blobCode = mRow->ZelBlobCode, modifyUserID = mRow->ModifyUserID;
    const QDateTime modifyDate = mRow->ModifyDate;
    try {
        TZelTransaction transaction;
        const int oldBlobCode = mRow->ZelBlobCode;
        // The new blob is inserted before the row so the row can name it.
        if (mPendingBlob) mRow->ZelBlobCode = insertBlob(*mPendingBlob);
        else if (mDropBody) mRow->ZelBlobCode = noValue;  // the text fits in Name now
        if (IsNew()) {
            mRow->RequireNextPrimaryKey();
            mRow->Insert();
        } else {
            mRow->ModifyDate = ZelNow();
            mRow->ModifyUserID = CurrentUserID();
            mRow->Update();
        }
        // The old blob is deleted only once the row no longer refers to it; an unchanged code
        // keeps it.
        if (oldBlobCode != noValue && oldBlobCode != mRow->ZelBlobCode) deleteBlob(oldBlobCode);
        transaction.CommitOrThrow(QStringLiteral("Att spara meddelandet"));
    } catch (...) {
        mRow->ZelJournalCode = code;
        mRow->ZelBlobCode = blobCode;
        mRow->ModifyDate = modifyDate;
        mRow->ModifyUserID = modifyUserID;
        throw;
    }
    // After the commit, the saved bytes become the cached document, so Document does not read them
    // back.
    if (mPendingBlob) mBlob = std::move(*mPendingBlob);
    mPendingBlob.reset();
    mDropBody = false;
}

// The row is deleted before the blob it refers to. A note without a blob deletes no blob.
void TZelJournalNote::Delete() {
    requireChangeable();
    TZelTransaction transaction;
    mRow->Delete();
    deleteBlob(mRow->ZelBlobCode);
    transaction.CommitOrThrow(QStringLiteral("Att ta bort meddelandet"));
}

std::vector<TZelJournalNote> LoadZelJournalNotes(int tableTypeCode, int tableCode) {
    return LoadZelJournalNotes(tableTypeCode, QList<int>{tableCode});
}

std::vector<TZelJournalNote> LoadZelJournalNotes(int tableTypeCode, const QList<int>& tableCodes) {
    std::vector<TZelJournalNote> notes;
    // An empty list returns no notes without running a query.
    if (tableCodes.isEmpty()) return notes;
    QStringList codes;
    for (int code : tableCodes)
        codes << QString::number(code);
    auto probe = TZelJournal::New();
    TZelQuery query;
    // Leaves out notes under the Hidden and Budgetförutsättningar prefixes, which SetSubject
    // refuses. Ties on CreateDate are ordered by key.
    const QString sql = QStringLiteral(
                            "select %1 from ZelJournal k where k.TableTypeCode=%2 and k.TableCode in (%3) "
                            "and coalesce(k.Subject,'') not like 'Hidden%' "
                            "and coalesce(k.Subject,'') not like 'Budgetförutsättningar%' "
                            "order by k.CreateDate, k.ZelJournalCode")
                            .arg(probe->ColumnSelectList(QStringLiteral("k")))
                            .arg(tableTypeCode)
                            .arg(codes.join(u','));
    if (!query.ExecuteSQL(sql)) throw EZelError(QStringLiteral("Att läsa kommentarerna misslyckades"));
    for (; !query.EoF(); query.Next()) {
        auto row = TZelJournal::New();
        // Columns start at 1, matching the probe's ColumnSelectList in the statement.
        row->FetchColumnsFromQuery(query, 1);
        notes.emplace_back(std::move(row));
    }
    return notes;
}

// All lines share subject, time and user, and are written by one statement. A line longer than
// ZelJournalNameLength throws before anything is written, and an empty list writes nothing.
void InsertZelJournalNotes(int tableTypeCode, const QString& subject, const QList<TZelJournalLine>& lines) {
    if (lines.isEmpty()) return;
    QStringList codes, texts;
    for (const TZelJournalLine& line : lines) {
        if (line.Text.size() > ZelJournalNameLength)
            throw EZelInternalError(
                QStringLiteral("Internt fel: en journalrad är längre än %1 tecken").arg(ZelJournalNameLength));
        codes << QString::number(line.TableCode);
        texts << QuotedSQLText(line.Text);
    }
    const int tableType = tableTypeCode;
    // The key counter of ZelJournal is its table type (TZelJournal has a column of that name).
    const auto probe = TZelJournal::New();
    const int journalKeyObject = static_cast<const TZelItem&>(*probe).TableTypeCode();
    const QString user = QString::number(CurrentUserID());
    // unnest pairs the two arrays element by element, and with ordinality numbers each pair so
    // rows are selected in the order of lines. The loop above fills codes and texts to equal
    // length.
    const QString sql =
        QStringLiteral(
            "insert into ZelJournal (ZelJournalCode, TableTypeCode, TableCode, TableSubCode, OwnerUserID, "
            "ACLNodeCode, Subject, Name, ZelBlobCode, CreateDate, CreateUserID, ModifyDate, ModifyUserID) "
            "select GetNextKey(%1), %2, x.TableCode, 0, %3, null, %4, x.Text, null, %5, %3, null, null "
            "from unnest(array[%6]::integer[], array[%7]::varchar[]) with ordinality as x(TableCode, Text, n) "
            "order by x.n")
            .arg(journalKeyObject)
            .arg(tableType)
            .arg(user, QuotedSQLText(subject), QuotedSQLText(DatabaseDateTimeToStr(ZelNow())), codes.join(u','),
                 texts.join(u','));
    if (!ExecuteSQL(sql)) throw EZelError(QStringLiteral("InsertZelJournal misslyckades"));
}
