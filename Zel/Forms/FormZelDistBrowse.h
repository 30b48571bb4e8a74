#pragma once
// The upgrade window: the published versions of a project from the
// distribution service beside the version in use of each of its programs,
// and the upgrade of one program to a chosen version. Products say which
// programs are listed and how each is upgraded (InitProgramInfos,
// UpgradeProgram).
#include <QDialog>

#include <memory>
#include <vector>

class IZelLog;
class QLabel;
class QPushButton;
class QTableWidget;
class TWebServiceZelDistSoap;

struct TProgramInfo {
    QString ProjectName;
    QString ProgramName;
    QString CurrentVersion;
    bool Upgradable = false;         // the window may upgrade this program
    QString UpgradeVersion;          // the version a grid cell stands for
    bool UpgradableVersion = false;  // that cell offers an upgrade
};

class TFormZelDistBrowse : public QDialog {
    Q_OBJECT
public:
    explicit TFormZelDistBrowse(QWidget* parent = nullptr);
    ~TFormZelDistBrowse() override;

    // A description line cut for the grid: after the first blank past
    // position 70, else after the last blank at 41 to 70, else after 40.
    static QStringList SplitDescription(const QString& description);
    // The status of a published version against the one in use.
    static QString VersionStatus(TProgramInfo& cell);

    bool ConnectDistService();
    void SetProjectName(const QString& name) { mProjectName = name; }
    void AddProgramInfo(const QString& projectName, const QString& programName, const QString& currentVersion,
                        bool upgradable);
    void ReloadVersions();
    void FillVersionGrid();
    void UpgradeSelected();
    bool UpgradeThisProgram(const TProgramInfo& programInfo);
    bool UpgradeService(const TProgramInfo& programInfo, bool allowNewInstall);
    // A download with a progress window that "Avbryt" ends; false with the reason logged.
    bool Download(const QString& url, const QString& fileName, const QString& expectedVersion);
    void LogLine(const QString& text);
    void LogFailure(const QString& text);
    // Where LogLine and LogFailure write (null: nowhere); UpgradeSelected attaches the log window.
    void AttachLog(IZelLog* log) { mZelLog = log; }
    // The program info of a grid cell; null for none.
    const TProgramInfo* CellProgramInfo(int row, int column) const;

    QTableWidget* StringGridVersions = nullptr;
    QLabel* LabelServiceError = nullptr;
    QPushButton* ButtonUpgrade = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

protected:
    virtual void UpgradeProgram(const TProgramInfo& programInfo) { Q_UNUSED(programInfo); }
    virtual void InitProgramInfos();
    // The program file the window upgrades when it upgrades itself.
    virtual QString ProgramFilePath() const;
    void showEvent(QShowEvent* event) override;
    void StringGridVersionsClick();

    std::vector<TProgramInfo> mProgramInfos;
    QString mProjectName;
    std::unique_ptr<TWebServiceZelDistSoap> mWebServiceZelDist;
    QString mSettingPrefix;
    QString mUpgradeServiceUserName;
    QString mUpgradeServicePassword;
    bool mEnableLogForm = false;
    IZelLog* mZelLog = nullptr;

private:
    bool upgradeServiceSteps(const TProgramInfo& programInfo, bool allowNewInstall);
    std::vector<std::unique_ptr<TProgramInfo>> mCells;  // what the grid's cells carry
};
