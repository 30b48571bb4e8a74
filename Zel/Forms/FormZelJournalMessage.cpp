/*
 * Implements the message dialog for one journal note, which it edits in place. showNote sets the
 * widgets from the note's state. A note with a document shows the document, as a scaled image or
 * as its name and subject, with Öppna instead of the text editor. A history note is read-only.
 * Each attach or drop goes through DropFiles, which attaches the file to the note and calls
 * showNote again. accept copies the subject and text into the note only when it has no document,
 * then saves; the dialog closes only if Save returns. Öppna writes the document into a temporary
 * folder kept for the dialog's life and hands that file to the desktop.
 */
#include "Zel/Forms/FormZelJournalMessage.h"

#include "Zel/Component/ZelEditConversions.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelDialogButtons.h"
#include "Zel/Login/ZelUserInfo.h"

#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// A document the desktop may run rather than show: a program, a script, a
// launcher or an installer, by its name or its content.
bool mayRunCode(const QString& path) {
    // Compared with QFileInfo::suffix, which is the part after the last dot: "report.tar.sh" gives
    // "sh".
    static const QStringList suffixes{
        "desktop", "sh",  "bash",     "zsh", "csh", "ksh", "py",  "pyc",     "pl",  "rb",  "php", "js",  "jar",
        "exe",     "com", "bat",      "cmd", "msi", "ps1", "vbs", "vbe",     "wsf", "scr", "pif", "lnk", "url",
        "run",     "bin", "appimage", "deb", "rpm", "apk", "so",  "command", "hta", "reg", "cpl"};
    if (suffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive)) return true;
    // A harmless-looking name can still have runnable content, so the type is also judged from the
    // file itself; inherits also matches the subtypes of each listed type.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    for (const char* runnable : {"application/x-executable", "application/x-sharedlib", "application/x-shellscript",
                                 "application/x-desktop", "application/x-ms-dos-executable", "application/x-msdownload",
                                 "application/x-msi", "application/java-archive", "text/x-python", "application/x-perl",
                                 "application/x-ruby", "application/javascript"})
        if (type.inherits(QLatin1String(runnable))) return true;
    return false;
}

QString stampText(const QDateTime& date, int userID) {
    // An unset stamp (user -1 with no date) shows nothing. Anything else gives the date text, " av
    // " and the name GetUserWithID returns for the user.
    if (userID == -1 && (date.isNull() || IsNullDate(date))) return QString();
    return ZelDateTimeToText(date) + QStringLiteral(" av ") + UserInfo().GetUserWithID(userID);
}
}  // namespace

TFormZelJournalMessage::TFormZelJournalMessage(TZelJournalNote& note, QWidget* parent)
    : QDialog(parent),
      EditSubject(new QLineEdit(this)),
      EditText(new QPlainTextEdit(this)),
      LabelCreated(new QLabel(this)),
      LabelModified(new QLabel(this)),
      LabelDocument(new QLabel(this)),
      PanelDrop(new QLabel(QStringLiteral("Dra- och släpp filer hit!"), this)),
      ButtonAttach(new QPushButton(QStringLiteral("Bifoga fil..."), this)),
      ButtonOpen(new QPushButton(QStringLiteral("Öppna"), this)),
      mNote(note) {
    setWindowTitle(note.IsNew() ? QStringLiteral("Nytt meddelande") : QStringLiteral("Ändra meddelande"));
    setAcceptDrops(true);
    EditSubject->setMaxLength(100);
    // Without this the editor would take a dropped file as text, instead of the dialog's dropEvent
    // attaching it.
    EditText->setAcceptDrops(false);
    LabelDocument->setAlignment(Qt::AlignCenter);
    PanelDrop->setAlignment(Qt::AlignCenter);
    PanelDrop->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ämne"), EditSubject);
    form->addRow(QStringLiteral("Skapat"), LabelCreated);
    form->addRow(QStringLiteral("Ändrat"), LabelModified);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(PanelDrop);
    layout->addWidget(EditText, 1);
    layout->addWidget(LabelDocument, 1);
    auto* buttons = CreateOKCancelButtons(this, ButtonOK, ButtonCancel);
    // Attach and Open go before OK and Cancel in the same row.
    buttons->insertWidget(0, ButtonAttach);
    buttons->insertWidget(1, ButtonOpen);
    layout->addLayout(buttons);

    ConnectZelCommand(ButtonAttach, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Bifoga fil"));
        // A cancelled file choice gives an empty path and attaches nothing.
        if (!path.isEmpty()) DropFiles({path});
    });
    ConnectZelCommand(ButtonOpen, &QPushButton::clicked, this, [this] {
        // Each Open writes a fresh copy, then asks before handing a runnable kind of file to the
        // desktop; answering no stops before anything is opened.
        const QString copy = DocumentCopy();
        if (mayRunCode(copy) &&
            !AskYes(QStringLiteral("\"%1\" är en sorts fil som kan starta program på datorn. Vill du ändå öppna den?")
                        .arg(QFileInfo(copy).fileName())))
            return;
        // openUrl returning false means no program took the file, and that is raised as an
        // EZelError.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(copy)))
            throw EZelError(QStringLiteral("Det finns inget program som kan öppna dokumentet."));
    });
    // Runs after every widget exists and sets which of them show for this note.
    showNote();
    resize(520, 420);
}

TFormZelJournalMessage::~TFormZelJournalMessage() = default;

QString TFormZelJournalMessage::DocumentCopy() {
    // The folder is made on first use and then kept, so every copy goes into the same folder and
    // is removed with the dialog.
    if (!mTemporary) mTemporary = std::make_unique<QTemporaryDir>();
    // Only the file's own name: a stored name cannot lead out of the folder.
    QString name = QFileInfo(mNote.Row().Name).fileName();
    // A stored name with no file part, or "..", becomes "dokument".
    if (name.isEmpty() || name == QStringLiteral("..")) name = QStringLiteral("dokument");
    const QString path = mTemporary->filePath(name);
    // QSaveFile writes aside and replaces the target only on commit, so an earlier copy of the
    // same name is overwritten whole or not at all.
    QSaveFile file(path);
    const QByteArray bytes = mNote.Document();
    // Any failing step (folder not made, file not opened, short write, failed commit) ends in the
    // same EZelError.
    if (!mTemporary->isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.commit())
        throw EZelError(QStringLiteral("Dokumentet kunde inte skrivas till en tillfällig fil."));
    return path;
}

void TFormZelJournalMessage::showNote() {
    const TZelJournal& row = mNote.Row();
    const bool history = mNote.IsHistory();
    const bool document = mNote.HasDocument();
    // A document note shows the subject text the note gives and locks it, because accept does not
    // take the fields of a document note.
    EditSubject->setText(document ? mNote.SubjectText() : row.Subject);
    EditSubject->setReadOnly(history || document);
    LabelCreated->setText(stampText(row.CreateDate, row.CreateUserID));
    LabelModified->setText(stampText(row.ModifyDate, row.ModifyUserID));
    EditText->setVisible(!document);
    EditText->setPlainText(mNote.Text());
    EditText->setReadOnly(history);
    LabelDocument->setVisible(document);
    // The drop hint and the attach button show only on an editable note without a document.
    PanelDrop->setVisible(!document && !history);
    ButtonAttach->setVisible(!document && !history);
    ButtonOpen->setVisible(document);
    // History notes cannot be saved.
    ButtonOK->setEnabled(!history);
    if (!document) return;
    QImage image;
    // An image-kind subject whose bytes do not load falls back to the name-and-subject text, as
    // any other document does.
    if (ZelJournalDocumentKind(row.Subject) == jdkImage && image.loadFromData(mNote.Document()))
        LabelDocument->setPixmap(
            QPixmap::fromImage(image.scaled(480, 320, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else LabelDocument->setText(row.Name + QStringLiteral("\n") + mNote.SubjectText());
}

void TFormZelJournalMessage::DropFiles(const QStringList& paths) {
    // Zero files is refused too, e.g. a drop of only non-local URLs, which dropEvent filters out.
    if (paths.size() != 1) throw EZelError(QStringLiteral("Du kan bara släppa en fil i taget per meddelande!"));
    mNote.AttachDocument(paths.front());
    showNote();
}

void TFormZelJournalMessage::accept() {
    // A document note keeps the subject and text it got when the file was attached; a text note
    // takes both fields. If Save throws, QDialog::accept is never reached and the dialog stays
    // open.
    if (!mNote.HasDocument()) {
        mNote.SetSubject(EditSubject->text());
        mNote.SetText(EditText->toPlainText());
    }
    mNote.Save();
    QDialog::accept();
}

void TFormZelJournalMessage::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry URLs onto an editable note are accepted; other drags stay ignored, so
    // no drop arrives for them.
    if (event->mimeData()->hasUrls() && !mNote.IsHistory()) {
        // Never a move: the dropped file stays where it is.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void TFormZelJournalMessage::dropEvent(QDropEvent* event) {
    QStringList paths;
    // Non-local URLs are skipped without a message.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The paths are captured by value, and DropFiles runs as the command "Lägg till filer", so its
    // error is handled there as a failed command and does not leave the event handler.
    RunZelCommand(this, QStringLiteral("Lägg till filer"), [this, paths] { DropFiles(paths); });
}
