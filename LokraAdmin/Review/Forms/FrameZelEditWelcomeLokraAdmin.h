#pragma once
// The welcome dashboard: the readings that wait for review, filtered by
// status, with their figures and deviation flags, and the review commands
// (approve, send to Kvarn, remove, edit, and settling an unconfirmed
// delivery). An edit frame, so that it serves as the view of the tree's root
// (registered by RegisterReviewFrames); it also works alone in a plain window.
#include "Zel/Forms/FrameZelEdit.h"
#include "Zel/Report/ZelReportSubject.h"

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TReadingInfo;
class TReadingListModel;
class TReadingListSorter;
struct TReadingListRow;

class TFrameZelEditWelcomeLokraAdmin : public TFrameZelEdit, public IZelReportViewValues {
    Q_OBJECT
public:
    explicit TFrameZelEditWelcomeLokraAdmin(QWidget* parent = nullptr);
    ~TFrameZelEditWelcomeLokraAdmin() override;

    static bool ReadOnly() { return true; }
    // The tab caption: "Välkommen till " and the program's name.
    QString GetCaption() const override;

    void ReloadReadings();
    // What the reading list prints: the checked statuses, "Endast mina
    // användare" and the list's order (a TReadingListSelection).
    std::any ReportViewValues() const override;

    // Opens the edit dialog for a reading; true when it changed something.
    // The edit action is offered only while one is set.
    using TEditReading = std::function<bool(TReadingInfo& info, QWidget* parent)>;
    void SetEditReading(TEditReading edit);

    // The status codes checked in the status list.
    QList<int> CheckedStatuses() const;
    void SetStatusChecked(int statusCode, bool checked);
    // The reading codes of the selected rows, in list order.
    QList<int> SelectedReadingCodes() const;
    void SelectReadings(const QList<int>& readingCodes);
    TReadingListModel& Model() const { return *mModel; }

    QLabel* LabelShowStatuses = nullptr;
    QPushButton* ButtonStatusesAll = nullptr;
    QPushButton* ButtonStatusesNone = nullptr;
    QCheckBox* CheckBoxOnlyShowMyUsersReadings = nullptr;
    QLabel* LabelWarnLevel = nullptr;
    QLineEdit* ZelEditWarnLevel = nullptr;
    QLabel* LabelInfo = nullptr;
    QTableView* ListViewReadings = nullptr;
    QPushButton* ButtonReadingSelectAll = nullptr;
    QPushButton* ButtonReadingSelectAllApproved = nullptr;
    QPushButton* ButtonReadingSend = nullptr;
    QPushButton* ButtonReadingApprove = nullptr;
    QPushButton* ButtonReadingDelete = nullptr;
    QPushButton* ButtonReadingEdit = nullptr;
    QPushButton* ButtonReadingSettle = nullptr;

    QAction* ActionReadingDelete = nullptr;
    QAction* ActionReadingEdit = nullptr;
    QAction* ActionReadingApprove = nullptr;
    QAction* ActionReadingSend = nullptr;
    QAction* ActionReadingSelectAll = nullptr;
    QAction* ActionReadingSelectAllApproved = nullptr;
    QAction* ActionReadingSettle = nullptr;

    // While a delivery runs (its progress window lets events through), the
    // review commands refuse to start: none may act on a reading whose lock
    // the delivery holds.
    static bool DeliveryRunning();

protected:
    // Showing the view (TransferFromRecord): "Endast mina användare" from the
    // user's setting, then the readings. Nothing goes back to a record.
    void Transfer() override;

private:
    void createControls();
    void createActions();
    void UpdateReadingCounts();
    void updateActions();
    // Every selected row's status is at most 15 and in the set (and there is a selection).
    bool SelectionHasStatus(const QList<int>& statusCodes) const;
    QList<int> selectedStatuses() const;
    // The selected readings, loaded as they are now, each expecting the status the list shows.
    std::vector<std::unique_ptr<TReadingInfo>> loadSelected() const;

    void deleteReadings();
    void editReading();
    void approveReadings();
    void sendReadings();
    void settleReadings();
    // "Avgör leverans…": the question for the selected unconfirmed deliveries;
    // for one reading it names the statuses Yes and No give.
    static QString SettleQuestion(const std::vector<std::unique_ptr<TReadingInfo>>& infos);
    void selectAllApproved();
    void onlyMyUsersToggled(bool checked);
    void warnLevelChanged();

    std::vector<std::pair<int, QCheckBox*>> mStatusBoxes;
    TReadingListModel* mModel = nullptr;
    TReadingListSorter* mSorter = nullptr;
    TEditReading mEditReading;
};
