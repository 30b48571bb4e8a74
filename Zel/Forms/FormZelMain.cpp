/*
 * Runs the main window's life. Construction starts the copy-data server. The first show runs
 * StartUp once: it registers the placement settings, applies the saved zoom, creates the main
 * frame through mFrameZelMainClass, and restores the saved placement. A start that throws or fails
 * finishes and drops the frame and closes the window through the event queue. closeEvent asks the
 * frame whether it may close, then finishes it. Placement and zoom are saved only when the frame
 * reported a complete start. Copy-data messages are answered only for the favourite code and only
 * while a frame exists.
 */
#include "Zel/Forms/FormZelMain.h"

#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Core/ZelLogging.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Forms/FrameZelMain.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelWindowPlacement.h"
#include "Zel/Forms/ZelZoom.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString kWindowState = QStringLiteral("WindowState");
const QString kFormWidth = QStringLiteral("FormWidth");
const QString kFormHeight = QStringLiteral("FormHeight");
const QString kFormTop = QStringLiteral("FormTop");
const QString kFormLeft = QStringLiteral("FormLeft");
const QString kZoomLevel = QStringLiteral("ZoomLevel");
// The kWindowState value for a maximised window; SaveWindowState writes 2 for maximised, 1 for
// minimised and 0 otherwise.
constexpr int kWindowStateMaximised = 2;
}  // namespace

TFormZelMain::TFormZelMain(QWidget* parent)
    : QMainWindow(parent),
      mCopyDataServer([this](qint32 code, const QByteArray& payload) { return CopyDataReceived(code, payload); }) {
    setObjectName(QStringLiteral("FormZelMain"));
    setWindowTitle(GetProgramName());
    mClientArea = new QWidget(this);
    auto* layout = new QVBoxLayout(mClientArea);
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(mClientArea);
    resize(992, 681);
    if (QScreen* primary = QGuiApplication::primaryScreen()) setScreen(primary);
    mCopyDataServer.Listen(TZelCopyDataServer::DefaultServerName());
}

TFormZelMain::~TFormZelMain() {
    // A window destroyed without being closed still logs out and disconnects;
    // its placement is kept only by closing.
    if (mFrameZelMain) mFrameZelMain->Finish();
}

QMenuBar* TFormZelMain::GetMainMenu() const {
    return mFrameZelMain ? mFrameZelMain->GetMainMenuEvenWhenDoingRibbon() : nullptr;
}

QList<QAction*> TFormZelMain::GetRibbonActions() const {
    return mFrameZelMain ? mFrameZelMain->GetRibbonActions() : QList<QAction*>();
}

void TFormZelMain::ShowStartProgress() { ReportProgress(10, QStringLiteral("Skapar fönster")); }

void TFormZelMain::ShowProgress(int, const QString&) {}

// Each step is logged under the start-up category and then passed to ShowProgress, which a
// subclass may override.
void TFormZelMain::ReportProgress(int percent, const QString& message) {
    qCDebug(lcStartup).noquote() << message;
    ShowProgress(percent, message);
}

void TFormZelMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // showEvent runs on every show, e.g. after a restore from minimised; the flag limits StartUp
    // to the first show.
    if (mShowHandled) return;
    mShowHandled = true;
    StartUp();
}

void TFormZelMain::StartUp() {
    ShowStartProgress();
    TZelSettings& settings = GlobalSettings();
    // Registered before any read, with the window's current size and position as the defaults.
    settings.RegisterSetting(kWindowState, 0);
    settings.RegisterSetting(kFormWidth, width());
    settings.RegisterSetting(kFormHeight, height());
    settings.RegisterSetting(kFormTop, y());
    settings.RegisterSetting(kFormLeft, x());
    settings.RegisterSetting(kZoomLevel, kZoomLevelDefault);
    // With the "reset" switch, the saved zoom and placement are left unapplied.
    const bool reset = HasCommandLineSwitch(QStringLiteral("reset"));
    if (!reset) SetZoomLevel(settings.GetSettingAsIntegerNoDefault(kZoomLevel));

    // A start-up that raises is reported as a failed command is, and ends the start.
    if (!RunZelCommand(this, [this] { CreateMainFrame(); })) AbandonStart();
    // After a reset, or a start that dropped the frame, the placement is not restored.
    if (reset || !mFrameZelMain) return;

    ReportProgress(95, QStringLiteral("Återställer fönsterposition"));
    RestorePlacement();
}

void TFormZelMain::RestorePlacement() {
    TZelSettings& settings = GlobalSettings();
    if (settings.GetSettingAsIntegerNoDefault(kWindowState) == kWindowStateMaximised) {
        // Asked for after the show has finished, as the platform expects.
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() | Qt::WindowMaximized); }, Qt::QueuedConnection);
        return;
    }
    // The saved values are fitted to the screen's size by FitWindowPlacement before use; with no
    // screen, the window's current size is used as the screen's.
    const TZelWindowPlacement saved{
        settings.GetSettingAsIntegerNoDefault(kFormLeft), settings.GetSettingAsIntegerNoDefault(kFormTop),
        settings.GetSettingAsIntegerNoDefault(kFormWidth), settings.GetSettingAsIntegerNoDefault(kFormHeight)};
    const QSize screenSize = screen() ? screen()->geometry().size() : QSize(width(), height());
    const TZelWindowPlacement p = FitWindowPlacement(saved, screenSize);
    move(p.left, p.top);
    resize(p.width, p.height);
}

void TFormZelMain::CreateMainFrame() {
    // The frame factory must be set before the first show, e.g. with FrameClass<T>().
    if (!mFrameZelMainClass) throw EZelInternalError(QStringLiteral("Internt fel: mFrameZelMainClass saknar värde"));
    setWindowTitle(GetProgramName());
    // The frame is owned by mFrameZelMain and laid out inside the client area.
    mFrameZelMain = mFrameZelMainClass(mClientArea);
    mFrameZelMain->SetProgressMethod([this](int percent, const QString& message) { ShowProgress(percent, message); });
    mClientArea->layout()->addWidget(mFrameZelMain.get());
    mFrameZelMain->show();
    layout()->activate();  // the start-up sees the frame at its real size

    // An Init that returns false abandons the start the same way an exception does.
    if (!mFrameZelMain->Init()) {
        AbandonStart();
        return;
    }
    ReportProgress(90, QStringLiteral("Visar menyer"));
    // Closing from inside an action's handler would delete the action that is still running.
    mFrameZelMain->SetCloseRequest([this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); });
    setMenuBar(mFrameZelMain->GetMainMenu());
    menuBar()->show();
    // Other programs of the family find the window by this caption.
    const QString dsn = mFrameZelMain->UsedDSN();
    // The data-source name goes before the title, unless it already is the title or is "Kvarn".
    if (windowTitle() != dsn && dsn != QStringLiteral("Kvarn"))
        setWindowTitle(dsn + QStringLiteral(" - ") + windowTitle());
    layout()->activate();
}

void TFormZelMain::AbandonStart() {
    if (mFrameZelMain) {
        mFrameZelMain->Finish();
        mFrameZelMain.reset();
    }
    // The close is queued because this runs inside showEvent. closeEvent then finds no frame, so
    // nothing is saved.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TFormZelMain::closeEvent(QCloseEvent* event) {
    if (mFrameZelMain) {
        bool canClose = true;
        // The frame may veto the close by clearing canClose, and the window then stays open as it
        // was.
        mFrameZelMain->CloseQuery(this, canClose);
        if (!canClose) {
            event->ignore();
            return;
        }
    }
    // Reset first, so a window that has no frame never counts as complete.
    mCompleteStartOK = false;
    if (mFrameZelMain) {
        // The frame is asked about its start before it is finished and destroyed.
        mCompleteStartOK = mFrameZelMain->CompleteStartOK();
        mFrameZelMain->Finish();
        mFrameZelMain.reset();
    }
    if (mCompleteStartOK) SaveWindowState();
    QMainWindow::closeEvent(event);
}

void TFormZelMain::SaveWindowState() {
    TZelSettings& settings = GlobalSettings();
    settings.SetSetting(kFormWidth, width());
    settings.SetSetting(kFormHeight, height());
    settings.SetSetting(kFormTop, y());
    settings.SetSetting(kFormLeft, x());
    settings.SetSetting(kWindowState, isMaximized() ? 2 : isMinimized() ? 1 : 0);
    settings.SetSetting(kZoomLevel, ZoomLevel());
}

// Answers {1, empty} when the favourite opened; {0, message} for an unknown code or a missing
// frame; {0, empty} when GotoFavorite fails.
TZelCopyDataReply TFormZelMain::CopyDataReceived(qint32 code, const QByteArray& payload) {
    if (code != ZELIPC_COPYDATA_GOTOFAVORITE) return {0, Format(QStringLiteral("Fick okänd CopyData-kod (%d)"), code)};
    // Messages are handled while the start-up lets pending events run.
    if (!mFrameZelMain) return {0, QStringLiteral("Fick en ZELIPC_COPYDATA_GOTOFAVORITE, men har ingen mFrameZelMain")};
    if (!mFrameZelMain->GotoFavorite(CopyDataText(payload))) return {0, QString()};
    // The sender cannot bring another program's window forward: the window comes itself.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    return {1, QString()};
}
