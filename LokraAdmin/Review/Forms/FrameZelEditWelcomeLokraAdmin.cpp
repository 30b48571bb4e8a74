/*
 * Lists readings, filtered by the checked statuses and optionally by the user, and runs review
 * commands on the selected rows. The constructor creates the model and its sorting proxy, then the
 * widgets, then the actions. It checks the default statuses with signals blocked and sets which
 * actions are enabled. ReloadReadings is the hub: it fetches the codes for the checked statuses,
 * fills the model, sizes the columns, restores the first previously selected reading and refreshes
 * the actions. Each command takes the selection through loadSelected, applies its operation,
 * reloads, and throws EZelError with any message. A file-wide flag, held by a guard during
 * sendReadings, makes every action handler do nothing while a delivery runs.
 */
#include "LokraAdmin/Review/Forms/FrameZelEditWelcomeLokraAdmin.h"

#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Reports/ReadingList.h"
#include "LokraAdmin/Review/Forms/FormEditReading.h"
#include "LokraAdmin/Review/Forms/ReadingListModel.h"
#include "LokraAdmin/Review/ReadingDelivery.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "LokraAdmin/Review/ReadingReview.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Core/ZelSettingsAccess.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelSoapCallProgress.h"
#include "Zel/Records/ZelSession.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// Settings key for "Endast mina användare". Transfer reads it and onlyMyUsersToggled writes it.
const QString kOnlyMyUsersSetting = QStringLiteral("LokraShowOnlyMyUsersReadings");

// The statuses of the check list: the twelve of the readings, and the
// unconfirmed deliveries an administrator has to settle.
QList<int> listedStatuses() {
    // Every code from rsSaved through rsPenFormCounterChange is listed, then
    // rsDeliveryUnconfirmed, which becomes the last box in the grid.
    QList<int> codes;
    for (int code = rsSaved; code <= rsPenFormCounterChange; ++code)
        codes << code;
    codes << rsDeliveryUnconfirmed;
    return codes;
}

// Defined at namespace scope, so the flag is shared by every dashboard instance; DeliveryRunning
// reports it.
bool gDeliveryRunning = false;

// Sets the flag for the guard's lifetime and clears it on destruction, even when the delivery
// throws. Copying is deleted so the flag is cleared only once.
class TDeliveryRunningGuard {
public:
    TDeliveryRunningGuard() { gDeliveryRunning = true; }
    ~TDeliveryRunningGuard() { gDeliveryRunning = false; }
    TDeliveryRunningGuard(const TDeliveryRunningGuard&) = delete;
    TDeliveryRunningGuard& operator=(const TDeliveryRunningGuard&) = delete;
};

// The wait cursor for as long as a reload runs.
class TWaitCursor {
public:
    // The destructor restores the cursor even if the reload throws.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Gives non-owning pointers; the unique_ptrs in infos keep ownership, so the result must not
// outlive infos.
std::vector<TReadingInfo*> pointers(const std::vector<std::unique_ptr<TReadingInfo>>& infos) {
    std::vector<TReadingInfo*> result;
    for (const auto& info : infos)
        result.push_back(info.get());
    return result;
}
}  // namespace

// Order matters: the sorter must exist before createControls sets it as the table's model, and the
// table and buttons before createActions attaches actions to them.
TFrameZelEditWelcomeLokraAdmin::TFrameZelEditWelcomeLokraAdmin(QWidget* parent) : TFrameZelEdit(parent) {
    mModel = new TReadingListModel(this);
    mSorter = new TReadingListSorter(mModel);
    createControls();
    createActions();
    mEditReading = &TFormEditReading::EditReading;
    // SetStatusChecked blocks signals, so checking the defaults starts no reload here; the
    // readings are loaded at Transfer.
    for (int code : DefaultDashboardStatuses())
        SetStatusChecked(code, true);
    SetStatusChecked(rsDeliveryUnconfirmed, true);
    // With no selection yet, this disables every selection-dependent action and sets the count
    // label.
    updateActions();
}

TFrameZelEditWelcomeLokraAdmin::~TFrameZelEditWelcomeLokraAdmin() = default;

QString TFrameZelEditWelcomeLokraAdmin::GetCaption() const {
    return QStringLiteral("Välkommen till ") + QApplication::applicationName();
}

bool TFrameZelEditWelcomeLokraAdmin::DeliveryRunning() { return gDeliveryRunning; }

void TFrameZelEditWelcomeLokraAdmin::createControls() {
    LabelShowStatuses = new QLabel(QStringLiteral("Visa avläsningar"), this);
    auto* statusGrid = new QGridLayout;
    const QList<int> codes = listedStatuses();
    // Half rounded up fills the first column first. With 13 codes, half is 7: i % 7 gives the row
    // and i / 7 the column, so codes 0–6 go in column 0 and 7–12 in column 1.
    const int half = int((codes.size() + 1) / 2);
    for (int i = 0; i < codes.size(); ++i) {
        auto* box = new QCheckBox(ReadingStatusName(codes[i]), this);
        statusGrid->addWidget(box, i % half, i / half);
        mStatusBoxes.emplace_back(codes[i], box);
        // Each single toggle reloads the list through RunZelCommand.
        connect(box, &QCheckBox::toggled, this, [this] { RunZelCommand(this, [this] { ReloadReadings(); }); });
    }
    ButtonStatusesAll = new QPushButton(QStringLiteral("Alla"), this);
    ButtonStatusesNone = new QPushButton(QStringLiteral("Ingen"), this);
    // They set the boxes without a reload each: the list follows at the next reload.
    const auto checkAll = [this](bool checked) {
        for (auto& [code, box] : mStatusBoxes) {
            // Blocking toggled stops each box from starting its own reload.
            const QSignalBlocker blocker(box);
            box->setChecked(checked);
        }
    };
    connect(ButtonStatusesAll, &QPushButton::clicked, this, [checkAll] { checkAll(true); });
    connect(ButtonStatusesNone, &QPushButton::clicked, this, [checkAll] { checkAll(false); });

    CheckBoxOnlyShowMyUsersReadings = new QCheckBox(QStringLiteral("Endast mina användare"), this);
    // Bound to clicked, which only a user's click emits, so setting the box in code neither stores
    // the setting nor reloads.
    ConnectZelCommand(CheckBoxOnlyShowMyUsersReadings, &QCheckBox::clicked, this,
                      [this] { onlyMyUsersToggled(CheckBoxOnlyShowMyUsersReadings->isChecked()); });
    LabelWarnLevel = new QLabel(QStringLiteral("Varningsikon vid avvikelse"), this);
    ZelEditWarnLevel = new QLineEdit(QStringLiteral("20"), this);
    // The validator keeps the text to integers 0–1000000, although an empty field is still
    // possible while typing.
    ZelEditWarnLevel->setValidator(new QIntValidator(0, 1000000, ZelEditWarnLevel));
    ZelEditWarnLevel->setMaximumWidth(60);
    connect(ZelEditWarnLevel, &QLineEdit::textChanged, this, [this] { warnLevelChanged(); });
    LabelInfo = new QLabel(this);

    ListViewReadings = new QTableView(this);
    ListViewReadings->setModel(mSorter);
    ListViewReadings->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewReadings->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewReadings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewReadings->setSortingEnabled(true);
    // Column -1 leaves the view unsorted, so rows start in the model's order.
    ListViewReadings->sortByColumn(-1, Qt::AscendingOrder);
    // The actions that createActions adds to the list become its context menu.
    ListViewReadings->setContextMenuPolicy(Qt::ActionsContextMenu);
    ListViewReadings->verticalHeader()->hide();
    ListViewReadings->verticalHeader()->setDefaultSectionSize(ListViewReadings->fontMetrics().height() + 6);
    ListViewReadings->horizontalHeader()->setStretchLastSection(true);
    connect(ListViewReadings->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateActions(); });

    ButtonReadingSelectAll = new QPushButton(this);
    ButtonReadingSelectAllApproved = new QPushButton(this);
    ButtonReadingSend = new QPushButton(this);
    ButtonReadingApprove = new QPushButton(this);
    ButtonReadingDelete = new QPushButton(this);
    ButtonReadingEdit = new QPushButton(this);
    ButtonReadingSettle = new QPushButton(this);

    auto* filters = new QHBoxLayout;
    auto* statusColumn = new QVBoxLayout;
    statusColumn->addWidget(LabelShowStatuses);
    statusColumn->addLayout(statusGrid);
    auto* statusButtons = new QHBoxLayout;
    statusButtons->addWidget(ButtonStatusesAll);
    statusButtons->addWidget(ButtonStatusesNone);
    statusButtons->addStretch();
    statusColumn->addLayout(statusButtons);
    filters->addLayout(statusColumn);
    auto* options = new QVBoxLayout;
    options->addWidget(CheckBoxOnlyShowMyUsersReadings);
    auto* warn = new QHBoxLayout;
    warn->addWidget(LabelWarnLevel);
    warn->addWidget(ZelEditWarnLevel);
    warn->addStretch();
    options->addLayout(warn);
    options->addWidget(ButtonReadingSelectAll);
    options->addWidget(ButtonReadingSelectAllApproved);
    options->addStretch();
    filters->addLayout(options);
    filters->addStretch();

    auto* commands = new QHBoxLayout;
    commands->addWidget(LabelInfo);
    commands->addStretch();
    for (QPushButton* button :
         {ButtonReadingSettle, ButtonReadingSend, ButtonReadingApprove, ButtonReadingDelete, ButtonReadingEdit})
        commands->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(ListViewReadings, 1);
    layout->addLayout(commands);
}

void TFrameZelEditWelcomeLokraAdmin::createActions() {
    // Creates an action and registers it on the frame and on the list, for shortcuts and the
    // context menu. It also makes the button trigger the action and follow its enabled state.
    const auto action = [this](QAction*& target, const QString& caption, const QKeySequence& shortcut,
                               QPushButton* button, TZelCommand handler) {
        target = new QAction(caption, this);
        target->setShortcut(shortcut);
        // Shortcuts such as Delete and Return fire only while focus is inside this frame.
        target->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(target);
        ListViewReadings->addAction(target);
        // Every review command waits while a delivery holds a reading's lock.
        ConnectZelCommand(target, &QAction::triggered, this, [handler = std::move(handler)] {
            // While a delivery runs, a triggered command is silently ignored.
            if (!gDeliveryRunning) handler();
        });
        button->setText(caption);
        connect(button, &QPushButton::clicked, target, &QAction::trigger);
        // enabledChanged fires only on a change, so a button keeps its enabled state until its
        // action's state first changes.
        connect(target, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    };
    action(ActionReadingSend, QStringLiteral("Skicka till Kvarn"), QKeySequence(Qt::CTRL | Qt::Key_E),
           ButtonReadingSend, [this] { sendReadings(); });
    action(ActionReadingApprove, QStringLiteral("Godkänn"), QKeySequence(Qt::CTRL | Qt::Key_G), ButtonReadingApprove,
           [this] { approveReadings(); });
    action(ActionReadingDelete, QStringLiteral("&Ta bort"), QKeySequence(Qt::Key_Delete), ButtonReadingDelete,
           [this] { deleteReadings(); });
    action(ActionReadingEdit, QStringLiteral("&Ändra"), QKeySequence(Qt::Key_Return), ButtonReadingEdit,
           [this] { editReading(); });
    action(ActionReadingSelectAll, QStringLiteral("Markera alla"), QKeySequence(Qt::CTRL | Qt::Key_A),
           ButtonReadingSelectAll, [this] {
               ListViewReadings->selectAll();
               UpdateReadingCounts();
           });
    action(ActionReadingSelectAllApproved, QStringLiteral("Markera alla godkända"), QKeySequence(Qt::CTRL | Qt::Key_H),
           ButtonReadingSelectAllApproved, [this] { selectAllApproved(); });
    action(ActionReadingSettle, QStringLiteral("Avgör leverans…"), QKeySequence(), ButtonReadingSettle,
           [this] { settleReadings(); });
    // A double-click edits only when editing is allowed: exactly one row is selected and an editor
    // is set.
    connect(ListViewReadings, &QTableView::doubleClicked, this, [this] {
        if (ActionReadingEdit->isEnabled()) ActionReadingEdit->trigger();
    });
}

void TFrameZelEditWelcomeLokraAdmin::SetEditReading(TEditReading edit) {
    // An empty function disables editing; updateActions applies that at once.
    mEditReading = std::move(edit);
    updateActions();
}

QList<int> TFrameZelEditWelcomeLokraAdmin::CheckedStatuses() const {
    QList<int> codes;
    for (const auto& [code, box] : mStatusBoxes)
        if (box->isChecked()) codes << code;
    return codes;
}

void TFrameZelEditWelcomeLokraAdmin::SetStatusChecked(int statusCode, bool checked) {
    for (auto& [code, box] : mStatusBoxes)
        if (code == statusCode) {
            const QSignalBlocker blocker(box);
            box->setChecked(checked);
        }
}

QList<int> TFrameZelEditWelcomeLokraAdmin::SelectedReadingCodes() const {
    QList<int> rows;
    for (const QModelIndex& index : ListViewReadings->selectionModel()->selectedRows())
        rows << mSorter->mapToSource(index).row();
    std::sort(rows.begin(), rows.end());
    QList<int> codes;
    for (int row : rows)
        codes << mModel->Row(row).ReadingCode;
    return codes;
}

void TFrameZelEditWelcomeLokraAdmin::SelectReadings(const QList<int>& readingCodes) {
    QItemSelection selection;
    for (int code : readingCodes) {
        const int row = mModel->RowOfReading(code);
        // Codes that are no longer in the model are skipped.
        if (row < 0) continue;
        const QModelIndex index = mSorter->mapFromSource(mModel->index(row, 0));
        selection.select(index, index);
    }
    // ClearAndSelect replaces the whole selection, so an empty list clears it.
    ListViewReadings->selectionModel()->select(selection,
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!selection.isEmpty()) ListViewReadings->scrollTo(selection.indexes().first());
    UpdateReadingCounts();
}

void TFrameZelEditWelcomeLokraAdmin::Transfer() {
    if (!mTransferFromRecord) return;
    // Signals are blocked while the stored value is applied; the one reload follows.
    const QSignalBlocker blocker(CheckBoxOnlyShowMyUsersReadings);
    // With no stored value the box is unchecked.
    CheckBoxOnlyShowMyUsersReadings->setChecked(TZelSettingKey<bool>{kOnlyMyUsersSetting, false}.Read());
    ReloadReadings();
}

std::any TFrameZelEditWelcomeLokraAdmin::ReportViewValues() const {
    TReadingListSelection selection;
    selection.StatusCodes = CheckedStatuses();
    // The user filter is set only when the box is checked; otherwise the selection's default
    // stays.
    if (CheckBoxOnlyShowMyUsersReadings->isChecked()) selection.OnlyUsersOfHomeNode = ZelSession().UserID();
    // The column is -1 while the list is unsorted.
    selection.SortColumn = mSorter->sortColumn();
    selection.SortDescending = mSorter->sortOrder() == Qt::DescendingOrder;
    return selection;
}

void TFrameZelEditWelcomeLokraAdmin::ReloadReadings() {
    const TWaitCursor wait;
    // The selection is taken before SetRows replaces the rows it refers to.
    const QList<int> selected = SelectedReadingCodes();
    // toInt gives 0 for empty or invalid text, so an empty field sets the warning level to 0.
    mModel->SetWarnLevel(ZelEditWarnLevel->text().toInt());
    const QList<int> codes = ReadingListCodes(
        CheckedStatuses(), CheckBoxOnlyShowMyUsersReadings->isChecked() ? ZelSession().UserID() : -1);
    mModel->SetRows(LoadReadingListRows(codes));
    // Sized to the contents of the rows in view (not every row: a long list
    // would stall here), within the columns' maximum widths. Those are pixels
    // of the list's designed font, 13 pixels high: in the list's font (which
    // carries the zoom level) a date or a deviation fits as it was meant to.
    QHeaderView* header = ListViewReadings->horizontalHeader();
    // Only 200 rows are measured per column, in line with the comment above.
    header->setResizeContentsPrecision(200);
    ListViewReadings->resizeColumnsToContents();
    // Scale from the designed 13-pixel font to the current one. With a 26-pixel font the factor is
    // 2.0, so a maximum of 150 becomes a bound of 300.
    const double designedFont = ListViewReadings->fontMetrics().height() / 13.0;
    for (int column = 0; column < header->count(); ++column) {
        const int maximum = TReadingListModel::MaximumColumnWidth(column);
        // A column without a maximum (0 or less) uses 260 designed pixels.
        const int bound = static_cast<int>(std::lround((maximum > 0 ? maximum : 260) * designedFont));
        // The min only narrows a column to its bound; it never widens it.
        header->resizeSection(column, std::min(header->sectionSize(column), bound));
    }
    // Only the first previously selected reading is reselected. If it is gone, or nothing was
    // selected, the selection ends up empty.
    SelectReadings(selected.isEmpty() ? selected : QList<int>{selected.first()});
    updateActions();
}

void TFrameZelEditWelcomeLokraAdmin::UpdateReadingCounts() {
    // Total counts every row in the model; marked counts the selected rows.
    LabelInfo->setText(QStringLiteral("Avläsningar (Totalt: %1 Markerade: %2)")
                           .arg(mModel->rowCount())
                           .arg(ListViewReadings->selectionModel()->selectedRows().size()));
}

QList<int> TFrameZelEditWelcomeLokraAdmin::selectedStatuses() const {
    QList<int> statuses;
    for (const QModelIndex& index : ListViewReadings->selectionModel()->selectedRows())
        statuses << mModel->Row(mSorter->mapToSource(index).row()).StatusCode;
    return statuses;
}

bool TFrameZelEditWelcomeLokraAdmin::SelectionHasStatus(const QList<int>& statusCodes) const {
    const QList<int> statuses = selectedStatuses();
    // An empty selection never qualifies, so commands that need a status stay disabled.
    if (statuses.isEmpty()) return false;
    for (int status : statuses)
        if (status > 15 || !statusCodes.contains(status)) return false;
    return true;
}

void TFrameZelEditWelcomeLokraAdmin::updateActions() {
    // Delete needs any selection and edit exactly one row; approve and send need every selected
    // status to fit.
    const qsizetype selected = ListViewReadings->selectionModel()->selectedRows().size();
    ActionReadingDelete->setEnabled(selected > 0);
    ActionReadingEdit->setEnabled(selected == 1 && bool(mEditReading));
    ActionReadingApprove->setEnabled(
        SelectionHasStatus({rsNeedsInformation, rsNeedsGeneralInformation, rsNeedsApproval}));
    ActionReadingSend->setEnabled(SelectionHasStatus({rsApproved}));
    const QList<int> statuses = selectedStatuses();
    // Settle needs every selected row to be unconfirmed. With 3 rows selected and 2 unconfirmed,
    // the count is 2 against 3 and the action stays disabled.
    ActionReadingSettle->setEnabled(!statuses.isEmpty() &&
                                    statuses.count(int(rsDeliveryUnconfirmed)) == statuses.size());
    UpdateReadingCounts();
}

std::vector<std::unique_ptr<TReadingInfo>> TFrameZelEditWelcomeLokraAdmin::loadSelected() const {
    QList<int> codes;
    QList<int> shown;
    for (const QModelIndex& index : ListViewReadings->selectionModel()->selectedRows()) {
        const TReadingListRow& row = mModel->Row(mSorter->mapToSource(index).row());
        codes << row.ReadingCode;
        shown << row.StatusCode;
    }
    // shown is indexed by each info's position, so info i must belong to codes[i].
    auto infos = TReadingInfoLoader::Load(codes);
    // The operations change a reading only where it still has the status the user saw.
    for (size_t i = 0; i < infos.size(); ++i)
        infos[i]->Reading().StatusCode = shown[qsizetype(i)];
    return infos;
}

void TFrameZelEditWelcomeLokraAdmin::selectAllApproved() {
    QList<int> approved;
    for (int row = 0; row < mModel->rowCount(); ++row)
        if (mModel->Row(row).StatusCode == rsApproved) approved << mModel->Row(row).ReadingCode;
    SelectReadings(approved);
    updateActions();
}

void TFrameZelEditWelcomeLokraAdmin::deleteReadings() {
    const qsizetype count = ListViewReadings->selectionModel()->selectedRows().size();
    if (count == 0) return;
    const QString what =
        count == 1 ? QStringLiteral("denna avläsning") : QStringLiteral("dessa %1 avläsningar").arg(count);
    bool yes = false;
    // AskYesNoCancel returns false on Cancel; yes then tells Yes from No.
    const bool answered = AskYesNoCancel(QStringLiteral("Är du säker på att du vill ta bort %1?").arg(what), yes);
    QString message;
    if (answered && yes) {
        const auto infos = loadSelected();
        message = RemoveReadings(pointers(infos)).Message();
    }
    // The list reloads even when nothing was removed, and before any error is thrown, so the error
    // shows over a current list.
    ReloadReadings();
    if (!message.isEmpty()) throw EZelError(message);
}

void TFrameZelEditWelcomeLokraAdmin::approveReadings() {
    const auto infos = loadSelected();
    // Same order as removal: operate, reload, then throw any message.
    const QString message = ApproveReadings(pointers(infos)).Message();
    ReloadReadings();
    if (!message.isEmpty()) throw EZelError(message);
}

void TFrameZelEditWelcomeLokraAdmin::editReading() {
    if (!mEditReading) return;
    const auto infos = loadSelected();
    // Editing needs exactly one reading; otherwise nothing happens.
    if (infos.size() != 1) return;
    // Loads the whole reading before the editor receives it.
    infos.front()->Load();
    // The editor's result is ignored; the list reloads either way.
    mEditReading(*infos.front(), this);
    ReloadReadings();
}

void TFrameZelEditWelcomeLokraAdmin::sendReadings() {
    const auto infos = loadSelected();
    if (infos.empty()) return;
    // The flag stays set until this method leaves, including when it throws.
    const TDeliveryRunningGuard running;
    QProgressDialog progress(QStringLiteral("Skickar avläsningar till Kvarn…"), QStringLiteral("Avbryt"), 0,
                             int(infos.size()), this);
    progress.setWindowTitle(QStringLiteral("Skicka till Kvarn"));
    // Application-modal with no minimum duration, so the dialog shows at once; the guard blocks
    // commands that events still reach.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    // "Avbryt" also ends a call that waits for the service: a reading whose
    // save was sent then stays unconfirmed, as after a timeout.
    const TZelSoapCallCancel cancelCalls(progress);
    // The callback reports progress and returns false once the user cancels, which asks the
    // delivery to stop; the total argument is unused.
    const TDeliveryReport report = SendReadingsToKvarn(pointers(infos), [&progress](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    // Closes the dialog before the reload and any error message.
    progress.reset();
    ReloadReadings();
    const QString message = report.Message();
    if (!message.isEmpty()) throw EZelError(message);
}

void TFrameZelEditWelcomeLokraAdmin::settleReadings() {
    const auto infos = loadSelected();
    if (infos.empty()) return;
    bool yes = false;
    // Cancel ends the command with nothing settled.
    if (!AskYesNoCancel(SettleQuestion(infos), yes)) return;
    const TKvarnAnswer answer = yes ? TKvarnAnswer::Received : TKvarnAnswer::NotReceived;
    int settled = 0;
    // Each settled reading adds to the count. With 3 selected and 2 settled, the message reports 1
    // that was no longer unconfirmed.
    for (const auto& info : infos) settled += SettleUnconfirmedDelivery(*info, answer);
    ReloadReadings();
    if (settled < int(infos.size()))
        throw EZelError(QStringLiteral("%1 av avläsningarna var inte längre obekräftade och ändrades inte.")
                            .arg(int(infos.size()) - settled));
}

QString TFrameZelEditWelcomeLokraAdmin::SettleQuestion(const std::vector<std::unique_ptr<TReadingInfo>>& infos) {
    const bool one = infos.size() == 1;
    const QString which = one ? QStringLiteral("avläsningen") : QStringLiteral("de %1 avläsningarna").arg(infos.size());
    QString yes = QStringLiteral("får den status leveransen ger");
    QString no = QStringLiteral("får tillbaka den status den hade före leveransen");
    if (one) {
        // One reading: the very statuses, from where its delivery came from.
        const int code = infos.front()->ReadingCode();
        const QHash<int, TReadingDeliveryOrigin> origins = LoadReadingDeliveryOrigins({code});
        // A reading without a stored origin passes nullptr, and SettledStatus chooses from that.
        const TReadingDeliveryOrigin* origin = origins.contains(code) ? &*origins.constFind(code) : nullptr;
        yes = QStringLiteral("markeras \"%1\"").arg(ReadingStatusName(SettledStatus(origin, TKvarnAnswer::Received)));
        no = QStringLiteral("markeras \"%1\"").arg(ReadingStatusName(SettledStatus(origin, TKvarnAnswer::NotReceived)));
    }
    // The three-argument arg() fills %1, %2 and %3 in one pass, so text inside which is not
    // substituted again; %1 appears several times and each takes which.
    return QStringLiteral("Leveransen till Kvarn av %1 bekräftades aldrig. Kontrollera i Kvarn om den har tagits emot.\n\n"
                          "Finns %1 i Kvarn?\n"
                          "Ja: %1 %2 och skickas inte igen.\n"
                          "Nej: %1 %3 och kan skickas igen.")
        .arg(which, yes, no);
}

void TFrameZelEditWelcomeLokraAdmin::onlyMyUsersToggled(bool checked) {
    // Registered with the administration settings; until then nothing is stored.
    GlobalSettings().SetSetting(kOnlyMyUsersSetting, checked, true);
    // The new filter takes effect at once through a reload.
    ReloadReadings();
}

void TFrameZelEditWelcomeLokraAdmin::warnLevelChanged() {
    // The flags follow the level at once; no reading is read again.
    bool ok = false;
    const int level = ZelEditWarnLevel->text().toInt(&ok);
    // Text that does not parse as an integer leaves the model's current level unchanged.
    if (ok) mModel->SetWarnLevel(level);
}
