/*
 * Builds the user branch of the tree from ZelUser rows, splitting them into administrators,
 * machines and pens with SQL filters on Administrator, OrganizationCode and HomeNodeCode. The root
 * lists administrators and unmanaged devices, while an administrator node lists the users whose
 * HomeNodeCode is his key. New nodes take their manager from the administrator node they are made
 * under. A drop rewrites HomeNodeCode after a check against circular management.
 */
#include "LokraAdmin/Devices/ZelTreeRecordSecurityUserLokraAdmin.h"

#include "LokraAdmin/Devices/DeviceSubNode.h"
#include "LokraAdmin/Reports/ZelReportKindPenForm.h"
#include "Zel/Database/ZelDatabaseModule.h"

#include <set>

namespace {
// Shared device filter: a null or 0 Administrator counts as not an administrator, so the machine
// and pen lists never include an administrator row.
const QString kNotAdministrator = QStringLiteral(" and ((k.Administrator is null) or (k.Administrator=0))");

bool isUserNode(const TZelTreeRecord& record) { return TZelTreeRecordSecurityUser::Class().IsInstance(record); }

// Gives the user of a dropped node a new manager (-1: none). The row is read
// first, so that the write keeps what others changed since the node was loaded.
void setManager(TZelTreeRecord& source, int administratorID) {
    // The cast relies on the caller having checked isUserNode first, which both DragDrop methods
    // do.
    TZelUser& user = static_cast<TZelTreeRecordSecurityUser&>(source).User();
    user.Fetch();
    user.HomeNodeCode = administratorID;
    user.Update();
}

// Whether making administratorID the manager of userID would close a circle
// of managers (an administrator managed, through others, by himself).
bool managesThroughOthers(int userID, int administratorID) {
    std::set<int> seen;
    // Walks up the manager chain from the target administrator, one query per step. It stops at -1
    // (no manager, through coalesce), at an ID already seen (a loop already in the data), or on
    // reaching userID. For example, dropping user 5 on 9, when 9 is managed by 7 and 7 by 5,
    // visits 9, 7, 5 and returns true. Dropping a user on himself matches at once.
    for (int id = administratorID; id != -1 && seen.insert(id).second;
         id = GetSQLIntegerFormat(QStringLiteral("select coalesce(HomeNodeCode,-1) from ZelUser where ZelUserID=%d"),
                                  id))
        if (id == userID) return true;
    return false;
}

// A user made under an administrator node is managed by that administrator.
void takeManagerFromParent(TZelTreeRecordSecurityUser& record) {
    const TZelTreeRecord* parent = record.GetParentRecord();
    // Only an administrator-class parent sets the manager; under the root, HomeNodeCode is left as
    // the user object has it.
    if (parent && TZelTreeRecordSecurityUserLokraAdmin::Class().IsInstance(*parent))
        record.User().HomeNodeCode = parent->PrimaryKey();
}

}  // namespace

// --- The root of the branch -------------------------------------------------------------------------

void TZelTreeRecordSecurityUserRootLokraAdmin::Configure() {
    TZelTreeRecordSecurityUserRoot::Configure();
    // The root lists every administrator whatever his manager, but only machines and pens with no
    // manager. Machines and pens are told apart by whether OrganizationCode is null.
    SetChildClass(1, TZelTreeRecordSecurityUserLokraAdmin::Class(), QStringLiteral(" and k.Administrator<>0"));
    SetChildClass(2, TZelTreeRecordSecurityUserLokraAdminMachine::Class(),
                  kNotAdministrator + QStringLiteral(" and (k.OrganizationCode is null) and (k.HomeNodeCode is null)"));
    SetChildClass(
        3, TZelTreeRecordSecurityUserLokraAdminPen::Class(),
        kNotAdministrator + QStringLiteral(" and (k.OrganizationCode is not null) and (k.HomeNodeCode is null)"));
}

TZelCommandState TZelTreeRecordSecurityUserRootLokraAdmin::NewChildEnable(int index) {
    // These indexes run one below SetChildClass's numbering: 0 is the administrator class and 2
    // the pen. The machine (1) and any other index get an empty state.
    if (index == 0) return {true, QStringLiteral("Ny administratör"), QStringLiteral("Ny administratör")};
    if (index == 2) return {true, QStringLiteral("Ny pennanvändare"), QStringLiteral("Ny pennanvändare")};
    return {};
}

bool TZelTreeRecordSecurityUserRootLokraAdmin::DragDrop(TZelTreeRecord& sourceZelTreeRecord) {
    mLastErrorMessage.clear();
    if (!isUserNode(sourceZelTreeRecord)) return false;
    setManager(sourceZelTreeRecord, -1);
    return true;
}

TZelTreePath TZelTreeRecordSecurityUserRootLokraAdmin::GetCanonicalZelFavorite(int primaryKey) const {
    (void)primaryKey;
    return {TZelTreePathSegment{QStringLiteral("Användare"), -1}};
}

// --- Administrators -----------------------------------------------------------------------------------

void TZelTreeRecordSecurityUserLokraAdmin::Configure() {
    TZelTreeRecordSecurityUser::Configure();
    // The %d takes this administrator's key, so he lists only the administrators, machines and
    // pens whose HomeNodeCode points at him.
    SetChildClass(1, TZelTreeRecordSecurityUserLokraAdmin::Class(),
                  QStringLiteral(" and k.Administrator<>0 and k.HomeNodeCode=%d"));
    SetChildClass(2, TZelTreeRecordSecurityUserLokraAdminMachine::Class(),
                  kNotAdministrator + QStringLiteral(" and (k.OrganizationCode is null) and (k.HomeNodeCode=%d)"));
    SetChildClass(3, TZelTreeRecordSecurityUserLokraAdminPen::Class(),
                  kNotAdministrator + QStringLiteral(" and (k.OrganizationCode is not null) and (k.HomeNodeCode=%d)"));
}

bool TZelTreeRecordSecurityUserLokraAdmin::PreNew() {
    User().Administrator = true;
    takeManagerFromParent(*this);
    return TZelTreeRecordSecurityUser::PreNew();
}

bool TZelTreeRecordSecurityUserLokraAdmin::DragDrop(TZelTreeRecord& sourceZelTreeRecord) {
    mLastErrorMessage.clear();
    if (!isUserNode(sourceZelTreeRecord)) return false;
    const int administratorID = User().ZelUserID;
    // Refuses the drop when the dropped user is this administrator or anyone above him in the
    // manager chain.
    if (managesThroughOthers(sourceZelTreeRecord.PrimaryKey(), administratorID)) {
        mLastErrorMessage = QStringLiteral("Du kan inte placera en användare under sig själv");
        return false;
    }
    setManager(sourceZelTreeRecord, administratorID);
    return true;
}

int TZelTreeRecordSecurityUserLokraAdmin::GetImageIndex() const { return User().Administrator ? 78 : 80; }

TZelTreePath TZelTreeRecordSecurityUserLokraAdmin::GetCanonicalZelFavorite(int primaryKey) const {
    // The root's path (the single segment Användare) followed by this node's name and key.
    TZelTreePath path = TZelTreeRecordSecurityUserRootLokraAdmin::Class().CreateMinimum()->GetCanonicalZelFavorite(-1);
    path << TZelTreePathSegment{AnyNodeName(), primaryKey};
    return path;
}

// --- Devices ------------------------------------------------------------------------------------------

void TZelTreeRecordSecurityUserLokraAdminDevice::ConfigureDevice(const QString& frameClassName, int imageIndex) {
    SetFrameZelEditClass(frameClassName);
    mDefaultImageIndex = imageIndex;
    // The sub-node is added only if its kind was registered before Configure runs; devices
    // configured earlier get none.
    if (const TZelTreeRecordClass* subNode = DeviceSubNodeClass()) AddChildClassSingleton(*subNode, true);
}

bool TZelTreeRecordSecurityUserLokraAdminDevice::PreNew() {
    takeManagerFromParent(*this);
    return TZelTreeRecordSecurityUser::PreNew();
}

void TZelTreeRecordSecurityUserLokraAdminMachine::Configure() {
    TZelTreeRecordSecurityUser::Configure();
    ConfigureDevice(QStringLiteral("TFrameZelEditSecurityUserLokraAdminMachine"), 80);
}

void TZelTreeRecordSecurityUserLokraAdminPen::Configure() {
    TZelTreeRecordSecurityUser::Configure();
    ConfigureDevice(QStringLiteral("TFrameZelEditSecurityUserLokraAdminPen"), 92);
    // The pen's forms, also offered by the buttons of its view.
    for (const TZelReportKindClass* kind : {&TZelReportKindPenForm::Class(), &TZelReportKindPenFormNewCounter::Class()})
        if (!mZelReportKindMapper.Has(*kind)) mZelReportKindMapper.RegisterClass(*kind);
}
