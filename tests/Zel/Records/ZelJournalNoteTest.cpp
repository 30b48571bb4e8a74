// Journal notes on the real server: a note's text comes back exactly, long
// ones through the body blob; documents round trip and bad ones are refused
// with a message; the program's history cannot be changed by users.
#include "RecordsDatabase.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/ZelJournalNote.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
constexpr int kTableType = 120;  // notes on routes

class ZelJournalNoteTest : public RecordsDatabaseTest {
protected:
    // Each note saved here is stamped with user 701, which the CreateUserID and ModifyUserID
    // checks expect.
    void SetUp() override { SetCurrentUserID(701); }

    // The one note of the record, as the comments tab reads it.
    static TZelJournalNote loadOnly(int tableCode) {
        std::vector<TZelJournalNote> notes = LoadZelJournalNotes(kTableType, tableCode);
        EXPECT_EQ(notes.size(), 1u);
        // The throw ends the test after the failed EXPECT, so front() is never reached on an empty
        // vector.
        if (notes.empty()) throw EZelError(QStringLiteral("no note"));
        return std::move(notes.front());
    }

    static QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The QFile closes when it is destroyed on return, which writes the bytes out before the
        // caller uses the path.
        return file.fileName();
    }
};
}  // namespace

TEST_F(ZelJournalNoteTest, ATextComesBackExactlyShortOrLong) {
    QString tenThousand;
    // Lines are added until the text reaches 10000 characters, and truncate then cuts it to
    // exactly 10000, possibly mid-line.
    for (int i = 0; tenThousand.size() < 10000; ++i) tenThousand += QStringLiteral("rad %1 med 'citat' och \"mer\"\r\n").arg(i);
    tenThousand.truncate(10000);
    // The texts hold quotes, a backslash, an SQL comment marker, non-ASCII letters, CR/LF and a
    // tab. The lengths 250 and 251 straddle the point above which the blob check below expects a
    // body blob.
    const QString texts[] = {
        QStringLiteral("O'Hara \\n; -- 'x'' Åsa\nÖberg\r\n\ttab"),
        QString(250, u'x'),
        QString(251, u'y'),
        tenThousand,
    };
    // Each text gets its own record code (9001 to 9004), so loadOnly finds exactly one note.
    int code = 9000;
    for (const QString& text : texts) {
        SCOPED_TRACE(text.size());
        ++code;
        TZelJournalNote note(kTableType, code);
        note.SetSubject(QStringLiteral("Ämne \"1\""));
        note.SetText(text);
        note.Save();
        TZelJournalNote loaded = loadOnly(code);
        EXPECT_EQ(loaded.Text(), text);
        EXPECT_EQ(loaded.Row().Subject, "Ämne \"1\"");
        EXPECT_EQ(loaded.Row().CreateUserID, 701);
        EXPECT_FALSE(loaded.HasDocument());
        EXPECT_FALSE(loaded.ListText().contains(u'\n'));

        // Shortened again, the body goes; and a delete leaves no blob behind.
        const int blobs = IntegerColumn("select count(*) from ZelBlob").front();
        loaded.SetText(QStringLiteral("kort"));
        loaded.Save();
        EXPECT_EQ(loadOnly(code).Text(), "kort");
        EXPECT_EQ(loadOnly(code).Row().ModifyUserID, 701);
        // Shortening to "kort" removes the body blob only for texts longer than 250 characters.
        // For example, the 251-character text ends with one blob fewer.
        EXPECT_EQ(IntegerColumn("select count(*) from ZelBlob").front(), blobs - (text.size() > 250 ? 1 : 0));
        loaded.Delete();
        EXPECT_TRUE(LoadZelJournalNotes(kTableType, code).empty());
    }
}

TEST_F(ZelJournalNoteTest, ADocumentRoundTripsAndBadFilesAreRefused) {
    QTemporaryDir dir;
    // These bytes start with the PNG signature, so the attached type comes back as image/png.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(QByteArray(3000, '\0'));
    const QString pngPath = writeFile(dir, "bild.png", png);

    TZelJournalNote note(kTableType, 9100);
    note.AttachDocument(pngPath);
    note.Save();
    TZelJournalNote loaded = loadOnly(9100);
    EXPECT_EQ(loaded.Row().Subject, "File: image/png");
    EXPECT_EQ(loaded.SubjectText(), "Bild (image/png)");
    EXPECT_EQ(loaded.Text(), "bild.png");
    EXPECT_EQ(loaded.Document(), png);

    struct TCase {
        QString path;
        QString message;
    };
    // The file is one byte over ZelJournalDocumentMaxSize.
    const QString big = writeFile(dir, "stor.pdf", QByteArray(ZelJournalDocumentMaxSize + 1, 'x'));
    // The cases are a note that already holds a document, a missing file, a directory, an
    // oversized file and an unknown extension.
    const TCase cases[] = {
        {pngPath, "Detta meddelande innehåller redan ett dokument"},
        {dir.filePath("saknas.pdf"), "Filen \"saknas.pdf\" kan inte läsas."},
        {dir.path(), QStringLiteral("Filen \"%1\" kan inte läsas.").arg(QFileInfo(dir.path()).fileName())},
        {big, "Filen \"stor.pdf\" är för stor (10.0 MB): ett dokument får vara högst 10 MB."},
        {writeFile(dir, "okänd.zzqq", "x"), "Filtypen för \"okänd.zzqq\" är okänd; filen kan inte bifogas."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        TZelJournalNote fresh(kTableType, 9101);
        // Only the first case reuses the loaded note, which already has the PNG attached; loaded
        // is moved from after this.
        if (c.path == pngPath) fresh = std::move(loaded);
        try {
            fresh.AttachDocument(c.path);
            ADD_FAILURE() << "accepted";
        } catch (const EZelError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // No case was saved, so record 9101 has no notes.
    EXPECT_TRUE(LoadZelJournalNotes(kTableType, 9101).empty());
}

TEST_F(ZelJournalNoteTest, HiddenNotesAreNotListedAndTheHistoryIsTheProgramsOwn) {
    // The rows are inserted directly with negative codes and reserved subjects. loadOnly(9200)
    // below then expects only the history note to be listed.
    MustExecute("insert into ZelJournal (ZelJournalCode, TableTypeCode, TableCode, OwnerUserID, Subject, Name) "
                "values (-50, 120, 9200, 701, 'Hidden: intern', 'dold'), "
                "(-51, 120, 9200, 701, 'Budgetförutsättningar 2025', 'budget')");
    InsertZelJournalNotes(kTableType, ZelJournalHistorySubject(), {{9200, QStringLiteral("Status: A → B")}});
    TZelJournalNote history = loadOnly(9200);
    MustExecute("insert into ZelJournal (ZelJournalCode, TableTypeCode, TableCode, OwnerUserID, Subject, Name) "
                "values (-52, 120, 9202, 701, null, 'utan ämne')");
    // A note with a null subject is still listed, and its text is read from Name.
    EXPECT_EQ(loadOnly(9202).Text(), "utan ämne");
    EXPECT_TRUE(history.IsHistory());
    EXPECT_EQ(history.Text(), "Status: A → B");
    EXPECT_THROW(history.SetText(QStringLiteral("ändrad")), EZelError);
    EXPECT_THROW(history.Delete(), EZelError);

    TZelJournalNote note(kTableType, 9201);
    // Reserved subjects are refused even when set on a fresh note: the history subject, the
    // "Hidden" and "File:" forms, and a budget subject with another year.
    for (const QString& reserved : {ZelJournalHistorySubject(), QStringLiteral("Hidden x"), QStringLiteral("File: a/b"),
                                    QStringLiteral("Budgetförutsättningar 2026")})
        EXPECT_THROW(note.SetSubject(reserved), EZelError) << reserved.toStdString();
}
