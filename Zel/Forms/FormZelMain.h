#pragma once
// The main window. Showing it runs the start-up of its main frame; closing it
// finishes the frame and keeps the window's placement and zoom level when the
// start was complete. It answers the copy-data message of the program family.
#include "Zel/Forms/ZelCopyData.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class TFrameZelMain;

class TFormZelMain : public QMainWindow {
    Q_OBJECT
public:
    // A class reference of the main frame.
    using TFrameZelMainClass = std::function<std::unique_ptr<TFrameZelMain>(QWidget* parent)>;
    template <class T>
    static TFrameZelMainClass FrameClass() {
        return [](QWidget* parent) { return std::make_unique<T>(parent); };
    }

    explicit TFormZelMain(QWidget* parent = nullptr);
    ~TFormZelMain() override;

    QMenuBar* GetMainMenu() const;
    QList<QAction*> GetRibbonActions() const;
    TFrameZelMain* FrameZelMain() const { return mFrameZelMain.get(); }
    bool CompleteStartOK() const { return mCompleteStartOK; }

    // Listens under TZelCopyDataServer::DefaultServerName() from construction.
    TZelCopyDataServer& CopyDataServer() { return mCopyDataServer; }
    // ZELIPC_COPYDATA_GOTOFAVORITE goes to the favourite; other codes are refused.
    TZelCopyDataReply CopyDataReceived(qint32 code, const QByteArray& payload);

protected:
    virtual void ShowStartProgress();
    // Without a splash window (this program has none) nothing is shown.
    virtual void ShowProgress(int percent, const QString& message);
    virtual void CreateMainFrame();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    TFrameZelMainClass mFrameZelMainClass;
    std::unique_ptr<TFrameZelMain> mFrameZelMain;
    bool mCompleteStartOK = false;

private:
    void StartUp();
    void RestorePlacement();
    void AbandonStart();
    void SaveWindowState();
    void ReportProgress(int percent, const QString& message);

    QWidget* mClientArea = nullptr;
    bool mShowHandled = false;
    TZelCopyDataServer mCopyDataServer;
};
