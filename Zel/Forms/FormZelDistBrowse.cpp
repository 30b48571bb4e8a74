/*
 * Shows the versions a distribution web service offers for the project in mProjectName and
 * upgrades a chosen program to one of them. Each show schedules ReloadVersions, which rebuilds the
 * program list, fills the grid and updates the upgrade button. The grid has a header row, one row
 * per description line of each version, and two fixed columns plus one status column per program;
 * every data cell carries an index into mCells, whose TProgramInfo tells what the upgrade button
 * would do. UpgradeSelected copies the chosen info, upgrades and reloads; UpgradeThisProgram
 * replaces the running program's file, and UpgradeService replaces a Windows service under an
 * impersonated account.
 */
#include "Zel/Forms/FormZelDistBrowse.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Core/ZelLog.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelVersionName.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelSoapCallProgress.h"
#include "Zel/Login/ZelImpersonate.h"
#include "Zel/ServiceManager/ZelServiceManager.h"
#include "Zel/Services/WebServiceZelDist.h"
#include "Zel/Services/ZelDownload.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>

namespace {
const QString kChooseCell = QStringLiteral("Välj någon \"Hämta\"-cell");
// Item data role holding the cell's index into mCells; header cells carry none, which is how
// CellProgramInfo tells them apart.
constexpr int kCellRole = Qt::UserRole + 1;

// The text up to and including its last dot with the new extension; "." and
// the extension appended to a text without a dot.
QString withExtension(const QString& path, const QString& extension) {
    // Only the file name is searched for the dot, so dots in folders stay: "C:/S/Mail.exe" with
    // "new" gives "C:/S/Mail.new", and with "2.1" gives "C:/S/Mail.2.1".
    const QFileInfo file(path);
    const QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    return file.dir().filePath(stem + u'.' + extension);
}

QString serviceNameOf(const QString& fileName) {
    // "MailService.exe" leaves "Mail" after the removal and so gives "ServiceMail"; the removal
    // ignores case and takes every occurrence.
    return QStringLiteral("Service") + QFileInfo(fileName).completeBaseName().remove(QStringLiteral("Service"), Qt::CaseInsensitive);
}
}  // namespace

TFormZelDistBrowse::TFormZelDistBrowse(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZelDistBrowse"));
    setWindowTitle(QStringLiteral("Uppgradera"));
    setModal(true);
    StringGridVersions = new QTableWidget(this);
    StringGridVersions->setObjectName(QStringLiteral("StringGridVersions"));
    StringGridVersions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridVersions->horizontalHeader()->hide();
    StringGridVersions->verticalHeader()->hide();
    StringGridVersions->setMinimumSize(762, 345);
    // Moving the current cell, by mouse or keys, updates the upgrade button.
    connect(StringGridVersions, &QTableWidget::currentCellChanged, this, [this] { StringGridVersionsClick(); });
    LabelServiceError = new QLabel(this);
    LabelServiceError->setObjectName(QStringLiteral("LabelServiceError"));
    LabelServiceError->setStyleSheet(QStringLiteral("color: #c00000"));
    LabelServiceError->setWordWrap(true);
    // Shown only when the version query fails; FillVersionGrid hides it again on each fill.
    LabelServiceError->hide();

    ButtonUpgrade = new QPushButton(QStringLiteral("Uppgradera"), this);
    ButtonUpgrade->setObjectName(QStringLiteral("ButtonUpgrade"));
    ButtonUpgrade->setFixedWidth(260);
    ButtonUpgrade->setAutoDefault(false);
    ConnectZelCommand(ButtonUpgrade, &QPushButton::clicked, this, [this] { UpgradeSelected(); });
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonUpgrade);
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGridVersions, 1);
    layout->addWidget(LabelServiceError);
    layout->addLayout(buttons);
    resize(756, 466);
}

TFormZelDistBrowse::~TFormZelDistBrowse() = default;

QStringList TFormZelDistBrowse::SplitDescription(const QString& description) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList pieces;
    for (QString line : description.split(lineBreak)) {
        // A 100-character line without blanks splits into 40 and 60 characters; with a blank at
        // index 75 the first piece is 76 characters, blank included, so a piece can pass 70 when a
        // blank lies beyond it.
        while (line.size() > 70) {
            qsizetype cut = line.indexOf(u' ', 70);  // the first blank after position 70
            if (cut < 0) {
                cut = line.lastIndexOf(u' ', 69);  // else the last at 41 to 70
                if (cut < 40) cut = 39;            // else after position 40
            }
            pieces << line.left(cut + 1);
            line = line.mid(cut + 1);
        }
        pieces << line;
    }
    return pieces;
}

QString TFormZelDistBrowse::VersionStatus(TProgramInfo& cell) {
    // Compares the offered version with the installed one; only a newer version on an upgradable
    // program sets UpgradableVersion, which StringGridVersionsClick needs before it enables the
    // button.
    const int c = CompareVersionNames(cell.UpgradeVersion, cell.CurrentVersion);
    if (c < 0) return QStringLiteral("Gammal");
    if (c == 0) return QStringLiteral("Används");
    if (!cell.Upgradable) return QStringLiteral("Går ej att uppgradera");
    cell.UpgradableVersion = true;
    // Current version "0.0.0" marks a program not yet installed, the same test upgradeServiceSteps
    // uses for a new install.
    return cell.CurrentVersion == u"0.0.0" ? QStringLiteral("Installera") : QStringLiteral("Hämta");
}

bool TFormZelDistBrowse::ConnectDistService() {
    // The service is created lazily and kept; after a failed creation the member stays empty, so
    // the next call tries again.
    if (!mWebServiceZelDist) {
        try {
            mWebServiceZelDist = CreateZelDistWebService();
        } catch (const EZelError&) {
            return false;
        }
    }
    return true;
}

void TFormZelDistBrowse::AddProgramInfo(const QString& projectName, const QString& programName,
                                        const QString& currentVersion, bool upgradable) {
    // The upgrade version stays empty and UpgradableVersion false until FillVersionGrid copies the
    // entry into a status cell.
    mProgramInfos.push_back({projectName, programName, currentVersion, upgradable, QString(), false});
}

void TFormZelDistBrowse::InitProgramInfos() { mProgramInfos.clear(); }

QString TFormZelDistBrowse::ProgramFilePath() const { return QCoreApplication::applicationFilePath(); }

void TFormZelDistBrowse::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once the window is on screen: the services may take a moment to answer.
    QTimer::singleShot(0, this, [this] {
        // The visibility check skips the load when the window closed before the timer fired.
        if (isVisible()) RunZelCommand(this, QStringLiteral("Hämta versionerna"), [this] { ReloadVersions(); });
    });
}

void TFormZelDistBrowse::ReloadVersions() {
    // The services may not answer: the calls can be cancelled, and the grid shows what was found.
    const TZelSoapCallProgress progress(this, QStringLiteral("Hämtar versionerna från webbtjänsterna…"));
    InitProgramInfos();
    FillVersionGrid();
    StringGridVersionsClick();
}

void TFormZelDistBrowse::FillVersionGrid() {
    // A missing project name is a programming error, raised before the grid is touched.
    if (mProjectName.isEmpty()) throw EZelInternalError(QStringLiteral("Internt fel: FormZelDistBrowse har inget mProjectName"));
    QTableWidget* grid = StringGridVersions;
    // Grid items and mCells are cleared together, so every stored index refers to the current
    // fill.
    grid->clear();
    mCells.clear();
    grid->setRowCount(1);
    grid->setColumnCount(2 + int(mProgramInfos.size()));
    const int widths[] = {64, 429, 89};
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnWidth(column, column < 3 ? widths[column] : grid->horizontalHeader()->defaultSectionSize());
    QStringList captions{QStringLiteral("Version"), QStringLiteral("Beskrivning")};
    for (const TProgramInfo& program : mProgramInfos) captions << program.ProgramName;
    for (int column = 0; column < captions.size(); ++column) {
        auto* item = new QTableWidgetItem(captions[column]);
        item->setBackground(palette().button());
        grid->setItem(0, column, item);
    }
    LabelServiceError->hide();
    // Without a service the grid keeps only its header row and no message is shown.
    if (!ConnectDistService()) return;
    std::vector<TZelDistProject> versions;
    try {
        versions = mWebServiceZelDist->GetZelDistProjectVersions(mProjectName);
    } catch (const EZelError& e) {
        // The programs in use stay listed; nothing can be upgraded.
        LabelServiceError->setText(e.Message());
        LabelServiceError->show();
        return;
    }
    const auto cell = [&](int row, int column, const QString& text, TProgramInfo info) {
        // mCells owns each cell's info; the item stores only its index, which CellProgramInfo
        // checks against mCells.size().
        mCells.push_back(std::make_unique<TProgramInfo>(std::move(info)));
        auto* item = new QTableWidgetItem(text);
        item->setToolTip(text);  // a truncated text can be read under the mouse
        item->setData(kCellRole, qulonglong(mCells.size() - 1));
        const TProgramInfo& carried = *mCells.back();
        if (!carried.UpgradeVersion.isEmpty())
            item->setBackground(carried.UpgradeVersion.back().unicode() % 2 ? QColor(192, 220, 192) : QColor(166, 202, 240));
        grid->setItem(row, column, item);
    };
    for (const TZelDistProject& version : versions) {
        TProgramInfo versionInfo;
        versionInfo.UpgradeVersion = version.ProjectVersionName;
        const QStringList pieces = SplitDescription(version.VersionDescription);
        const int first = grid->rowCount();
        grid->setRowCount(first + int(pieces.size()));
        for (int i = 0; i < pieces.size(); ++i) {
            // Every description line gets its own row, but only the first shows the version name;
            // all these cells carry versionInfo, which names no program.
            cell(first + i, 0, i == 0 ? version.ProjectVersionName : QString(), versionInfo);
            cell(first + i, 1, pieces[i], versionInfo);
        }
        for (size_t p = 0; p < mProgramInfos.size(); ++p) {
            // Each status cell gets its own copy of the program entry, with this version set and
            // the flag reset before VersionStatus decides it; the status sits on the version's
            // first row.
            TProgramInfo status = mProgramInfos[p];
            status.UpgradeVersion = version.ProjectVersionName;
            status.UpgradableVersion = false;
            const QString text = VersionStatus(status);
            cell(first, 2 + int(p), text, status);
        }
    }
    grid->scrollToBottom();
}

const TProgramInfo* TFormZelDistBrowse::CellProgramInfo(int row, int column) const {
    const QTableWidgetItem* item = StringGridVersions->item(row, column);
    if (!item || !item->data(kCellRole).isValid()) return nullptr;
    const auto index = item->data(kCellRole).toULongLong();
    // An index past the end of mCells gives nullptr instead of reading beyond it.
    return index < mCells.size() ? mCells[index].get() : nullptr;
}

void TFormZelDistBrowse::StringGridVersionsClick() {
    const TProgramInfo* info = CellProgramInfo(StringGridVersions->currentRow(), StringGridVersions->currentColumn());
    // Header, empty and non-upgradable cells all give a disabled button showing kChooseCell.
    const bool offered = info && info->Upgradable && info->UpgradableVersion;
    ButtonUpgrade->setEnabled(offered);
    ButtonUpgrade->setText(offered ? QStringLiteral("Hämta ") + info->UpgradeVersion + QStringLiteral(" av ") + info->ProgramName
                                   : kChooseCell);
}

void TFormZelDistBrowse::LogLine(const QString& text) {
    // Logging does nothing when no log window was chosen for this upgrade.
    if (mZelLog) mZelLog->LogText(text);
}

void TFormZelDistBrowse::LogFailure(const QString& text) {
    if (mZelLog) mZelLog->LogText(true, text);
}

void TFormZelDistBrowse::UpgradeSelected() {
    // mZelLog is set anew for each upgrade from mEnableLogForm.
    mZelLog = mEnableLogForm ? LogWindow(true) : nullptr;
    const TProgramInfo* selected = CellProgramInfo(StringGridVersions->currentRow(), StringGridVersions->currentColumn());
    if (!selected) return;
    const TProgramInfo info = *selected;  // the grid is filled anew afterwards
    LogLine(Format("Ska uppgradera %s från version %s till version %s", info.ProgramName, info.CurrentVersion,
                   info.UpgradeVersion));
    {
        // The progress closes at the end of this block, before ReloadVersions opens its own.
        const TZelSoapCallProgress progress(this, QStringLiteral("Uppgraderar ") + info.ProgramName + QStringLiteral("…"));
        UpgradeProgram(info);
    }
    LogLine(QStringLiteral("Klart"));
    ReloadVersions();
}

bool TFormZelDistBrowse::Download(const QString& url, const QString& fileName, const QString& expectedVersion) {
    QProgressDialog progress(QStringLiteral("Hämtar ") + QFileInfo(fileName).fileName(), QStringLiteral("Avbryt"), 0, 0, this);
    progress.setObjectName(QStringLiteral("ProgressDownload"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    TZelDownload download;
    download.SettingPrefix = mSettingPrefix;
    download.ExpectedVersion = expectedVersion;
    download.OnProgress = [&progress](qint64 received, qint64 total) {
        // The range is in KiB and stays 0 to 0, a busy indicator, until the size is known; the +1
        // keeps a small download's maximum above zero, so 500 bytes give maximum 1.
        progress.setMaximum(total > 0 ? int(total / 1024) + 1 : 0);
        progress.setValue(int(received / 1024));
    };
    // Cancel reaches the running download through the dialog's canceled signal.
    connect(&progress, &QProgressDialog::canceled, &progress, [&download] { download.Cancel(); });
    progress.show();
    // On failure the reason goes to the log, and the caller only sees false.
    if (download.Run(url, fileName)) return true;
    LogFailure(download.LastError());
    return false;
}

bool TFormZelDistBrowse::UpgradeThisProgram(const TProgramInfo& programInfo) {
    const QFileInfo program(ProgramFilePath());
    const QString path = program.absoluteFilePath();
    const QString folder = program.absolutePath() + u'/';
    const QString extension = program.suffix().isEmpty() ? QString() : u'.' + program.suffix();
    // With program "C:/P/Prog.exe", GetProgramName() "Prog" and an upgrade from 2.0 to 2.1, the
    // download goes to "C:/P/Prog2.1.exe" and the old file is kept as "C:/P/Prog2.0.exe".
    const QString download = folder + GetProgramName() + programInfo.UpgradeVersion + extension;
    const QString backup = folder + GetProgramName() + programInfo.CurrentVersion + extension;
    if (!ConnectDistService()) {
        LogFailure(QStringLiteral("Kunde inte hitta WebServiceZelDist"));
        return false;
    }
    QString url;
    try {
        url = mWebServiceZelDist->GetZelDistFileVersionURL(programInfo.ProjectName, programInfo.ProgramName,
                                                           program.fileName(), programInfo.UpgradeVersion);
    } catch (const EZelError&) {
        LogFailure(QStringLiteral("Anropet till GetZelDistFileVersionURL misslyckades"));
        return false;
    }
    if (!Download(url, download, programInfo.UpgradeVersion)) return false;
    // The running file is renamed to the backup first, which frees its name for the download; the
    // loop stops at the first failed rename.
    for (const auto& [source, target] : {std::pair{path, backup}, {download, path}})
        if (!QFile::rename(source, target)) {
            LogFailure(QStringLiteral("Kunde inte döpa om ") + source + QStringLiteral(" till ") + target);
            return false;
        }
    // The running program goes on from the backup; the new version starts next time.
    ShowMessageDialog(programInfo.ProgramName + QStringLiteral(" är uppgraderat. Du måste nu starta om programmet!"));
    return true;
}

bool TFormZelDistBrowse::UpgradeService(const TProgramInfo& programInfo, bool allowNewInstall) {
    // The steps run as the configured service account with an interactive logon; result stays
    // false unless the steps run and succeed.
    TZelImpersonate impersonate(mUpgradeServiceUserName, mUpgradeServicePassword);
    impersonate.LogonType = TZelImpersonate::LogonInteractive;
    LogLine(QStringLiteral("Loggar in som ") + mUpgradeServiceUserName);
    bool result = false;
    impersonate.CallMethod([&] { result = upgradeServiceSteps(programInfo, allowNewInstall); });
    LogLine(QStringLiteral("Återgår till användaren ") + GetAccountName());
    return result;
}

bool TFormZelDistBrowse::upgradeServiceSteps(const TProgramInfo& programInfo, bool allowNewInstall) {
    const bool newInstall = programInfo.CurrentVersion == u"0.0.0";
    LogLine(newInstall ? QStringLiteral("Detta är en nyinstallation") : QStringLiteral("Detta är en uppgradering"));
    // A new install is refused unless the caller allows it, before anything is downloaded.
    if (newInstall && !allowNewInstall) return false;
    if (!ConnectDistService()) {
        LogFailure(QStringLiteral("Kunde inte hitta WebServiceZelDist"));
        return false;
    }
    QString fileName;
    QString url;
    try {
        const std::vector<TZelDistFile> files = mWebServiceZelDist->GetZelDistFiles(
            programInfo.ProjectName, programInfo.ProgramName, programInfo.UpgradeVersion);
        // Only the first listed file is used; an empty list ends the upgrade without a log line.
        if (files.empty()) return false;
        fileName = files.front().FileName;
        url = mWebServiceZelDist->GetZelDistFileVersionURL(programInfo.ProjectName, programInfo.ProgramName, fileName,
                                                           programInfo.UpgradeVersion);
    } catch (const EZelError&) {
        LogFailure(QStringLiteral("Anropet till GetZelDistFileVersionURL misslyckades"));
        return false;
    }
    const QString serviceName = serviceNameOf(fileName);
    QString programPath;
    QString downloadPath;
    if (newInstall) {
        // A new service is placed beside this program and downloaded straight to its final name.
        programPath = downloadPath = QFileInfo(ProgramFilePath()).absolutePath() + u'/' + QFileInfo(fileName).fileName();
    } else {
        programPath = GetServiceBinaryPath(serviceName);
        if (programPath.isEmpty()) {
            LogFailure(QStringLiteral("Hittar inte filnamnet till den befintliga tjänsten"));
            return false;
        }
        // An existing service is downloaded beside its binary under the extension "new", so the
        // running file stays untouched until the service stops.
        downloadPath = withExtension(programPath, QStringLiteral("new"));
    }
    LogLine(QStringLiteral("Laddar ner programfilen"));
    LogLine(Format("Ska ladda ner \"%s\" från %s", downloadPath, url));
    if (!Download(url, downloadPath, programInfo.UpgradeVersion)) return false;
    LogLine(QStringLiteral("Programfilen är nu nerladdad"));
    // A downloaded program runs only when the administrator says so.
    if (!AskYes(Format("Ska %s version %s installeras och startas som tjänsten %s?", downloadPath,
                       programInfo.UpgradeVersion, serviceName))) {
        LogFailure(QStringLiteral("Installationen avbröts"));
        QFile::remove(downloadPath);  // a program nobody accepted is not left behind
        return false;
    }
    if (newInstall) {
        LogLine(QStringLiteral("Installerar tjänsten"));
        // The downloaded program installs itself when run with -install under the same account; a
        // nonzero exit code counts as failure.
        const int code = TZelImpersonate(mUpgradeServiceUserName, mUpgradeServicePassword)
                             .CallProcess({downloadPath, QStringLiteral("-install")});
        if (code != 0) {
            LogFailure(Format("Kunde inte installera tjänsten (felkod=%d, %s)", code, ServiceErrorText(code)));
            return false;
        }
        LogLine(QStringLiteral("Tjänsten är installerad"));
        LogLine(QStringLiteral("Startar tjänsten"));
        if (const int error = StartWindowsService(serviceName)) {
            LogFailure(QStringLiteral("Kunde inte starta tjänsten eftersom ") + ServiceErrorText(error));
            return false;
        }
        LogLine(QStringLiteral("Tjänsten är startad"));
        return true;
    }
    LogLine(QStringLiteral("Stoppar tjänsten"));
    if (GetServiceState(serviceName) != ssStopped) {
        if (const int error = StopWindowsService(serviceName)) {
            LogFailure(QStringLiteral("Kunde inte stoppa tjänsten eftersom ") + ServiceErrorText(error));
            return false;
        }
        int tries = 0;
        // At most five state checks, with a second's wait after each of the first four, before
        // giving up with the service still running.
        while (GetServiceState(serviceName) != ssStopped) {
            if (++tries >= 5) {
                LogFailure(QStringLiteral("Tjänsten vägrar stoppa (har fortfarande inte stannat efter fem sekunder)"));
                return false;
            }
            // A second's wait in which the windows still repaint.
            QEventLoop wait;
            QTimer::singleShot(1000, &wait, &QEventLoop::quit);
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    LogLine(QStringLiteral("Döper om filer"));
    // The old binary keeps its version as extension, so "Mail.exe" at 2.0 becomes "Mail.2.0".
    const QString backupPath = withExtension(programPath, programInfo.CurrentVersion);
    bool renamed = false;
    LogLine(Format("Ska döpa om \"%s\" till \"%s\"", programPath, backupPath));
    // The download is moved in only after the old file has been moved away; a failed first rename
    // leaves both files where they were.
    if (QFile::rename(programPath, backupPath)) {
        LogLine(Format("Ska döpa om \"%s\" till \"%s\"", downloadPath, programPath));
        renamed = QFile::rename(downloadPath, programPath);
    }
    if (renamed)
        LogLine(QStringLiteral("Omdöpningen av filer gick bra"));
    else
        LogFailure(QStringLiteral("Det gick inte eftersom ") + qt_error_string(errno));
    LogLine(QStringLiteral("Startar tjänsten"));
    // The service is restarted whatever the renames gave; the return value reports only the
    // renames.
    if (StartWindowsService(serviceName) != 0) LogFailure(QStringLiteral("Kunde inte starta tjänsten"));
    return renamed;
}
