// The frames of users and devices: a typed password is stored as a salted
// hash and never shown, an empty one keeps the stored one, "Windowsinloggning"
// removes it; a machine's name is edited only while it is created; a pen
// without a counter reader is refused.
#include "LokraAdmin/Devices/Forms/FrameZelEditSecurityUserLokraAdminMachine.h"
#include "LokraAdmin/Devices/Forms/FrameZelEditSecurityUserLokraAdminPen.h"
#include "LokraAdmin/Devices/ZelTreeRecordSecurityUserLokraAdmin.h"
#include "LokraAdmin/Reports/ZelReportKindPenForm.h"
#include "Zel/Login/ZelPassword.h"
#include "Zel/Report/ZelReportKindMapper.h"
#include "Zel/Report/ZelReportSubject.h"
#include "tests/Zel/TreeRecord/TreeRecordFixture.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {
class DeviceFrames : public TTreeRecordTest {};

// A user node as the edit form gets it, not placed in a tree.
std::unique_ptr<TZelTreeRecord> userNode(const TZelTreeRecordClass& kind, int passwordType, const QString& password) {
    auto node = kind.Create();
    auto& user = static_cast<TZelUser&>(*node->ZelItem());
    user.ZelUserID = 40;
    user.LoginName = QStringLiteral("HH-1");
    user.PasswordType = passwordType;
    user.Password = password;
    return node;
}
}  // namespace

TEST_F(DeviceFrames, APasswordIsStoredAsAHashAndNeverShown) {
    const QString stored = ZelPasswordHash(QStringLiteral("gammalt"));
    struct TCase {
        const char* name;
        bool windowsLogin;
        QString typed;
        int type;
        QString matches;  // the password the stored hash is of; empty: none stored
    };
    const TCase cases[] = {
        {"a new password", false, "nytt", ZelPasswordTypeHash, "nytt"},
        {"nothing typed", false, "", ZelPasswordTypeHash, "gammalt"},
        {"Windowsinloggning", true, "", ZelPasswordTypeNone, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = userNode(TZelTreeRecordSecurityUserLokraAdmin::Class(), ZelPasswordTypeHash, stored);
        TFrameZelEditSecurityUser frame;
        frame.SetZelTreeRecord(node.get());
        frame.PrepareEdit();
        EXPECT_TRUE(frame.EditPassword->text().isEmpty());
        EXPECT_FALSE(frame.CheckBoxWindowsLogin->isChecked());
        frame.CheckBoxWindowsLogin->setChecked(c.windowsLogin);
        EXPECT_EQ(frame.EditPassword->isReadOnly(), c.windowsLogin);
        frame.EditPassword->setText(c.typed);
        ASSERT_TRUE(frame.Valid());
        frame.AfterEdit();
        const auto& user = static_cast<const TZelUser&>(*node->ZelItem());
        EXPECT_EQ(user.PasswordType, c.type);
        if (c.matches.isEmpty()) EXPECT_TRUE(user.Password.isEmpty());
        else EXPECT_TRUE(ZelPasswordMatchesHash(c.matches, user.Password));
    }
}

TEST_F(DeviceFrames, AMachinesNameIsEditedOnlyWhileItIsCreated) {
    auto node = userNode(TZelTreeRecordSecurityUserLokraAdminMachine::Class(), ZelPasswordTypeNone, QString());
    TFrameZelEditSecurityUserLokraAdminMachine frame;
    frame.SetZelTreeRecord(node.get());
    frame.PrepareEdit();
    EXPECT_EQ(frame.LabelLoginName->text(), "Maskinnamn");
    EXPECT_TRUE(frame.EditPassword->isHidden());
    EXPECT_TRUE(frame.EditLoginName->isEnabled());  // not in the tree yet: being created
    frame.PrepareView();
    EXPECT_FALSE(frame.EditLoginName->isEnabled());
}

TEST_F(DeviceFrames, APenWithoutACounterReaderIsRefused) {
    // The tests' back office has no counter readers.
    auto node = userNode(TZelTreeRecordSecurityUserLokraAdminPen::Class(), ZelPasswordTypeNone, QString());
    TFrameZelEditSecurityUserLokraAdminPen frame;
    frame.SetZelTreeRecord(node.get());
    frame.PrepareEdit();
    EXPECT_EQ(frame.ComboBoxCounterReaderOrganizationCode->count(), 0);
    EXPECT_TRUE(frame.ButtonGeneratePenForm->isHidden());
    TScriptedMessageBoxScope box;
    EXPECT_FALSE(frame.Valid());
    EXPECT_EQ(box->Shown, QStringList{"Välj avläsaren som pennan hör till"});
    frame.PrepareView();
    EXPECT_FALSE(frame.ButtonGeneratePenForm->isHidden());
}

// In the view each button opens the print dialog with its own form alone, for
// this pen and its counter reader; the edit dialog offers the counter-change form only.
TEST_F(DeviceFrames, EachPenFormButtonPrintsItsFormForThePen) {
    auto node = userNode(TZelTreeRecordSecurityUserLokraAdminPen::Class(), ZelPasswordTypeNone, QString());
    static_cast<TZelUser&>(*node->ZelItem()).OrganizationCode = 5;
    TFrameZelEditSecurityUserLokraAdminPen frame;
    frame.SetZelTreeRecord(node.get());
    frame.PrepareView();
    QStringList printed;  // the kinds' names, "-" when the call named another user
    SetPrintOrPreviewMethod([&](const TZelReportKindMapper& mapper, const TZelReportSubject& subject, bool preview) {
        EXPECT_FALSE(preview);
        const auto* pen = dynamic_cast<const TZelUser*>(subject.Item);
        for (int i = 0; i < mapper.Count(); ++i)
            printed << (pen && pen->ZelUserID == 40 && pen->OrganizationCode == 5
                            ? mapper.GetZelReportKindClass(i).ClassName()
                            : QStringLiteral("-"));
        return true;
    });
    const auto unhook = qScopeGuard([] { SetPrintOrPreviewMethod({}); });
    ASSERT_FALSE(frame.ButtonGeneratePenForm->isHidden());
    ASSERT_FALSE(frame.ButtonGeneratePenFormNewCounter->isHidden());
    frame.ButtonGeneratePenForm->click();
    frame.ButtonGeneratePenFormNewCounter->click();
    EXPECT_EQ(printed, (QStringList{TZelReportKindPenForm::Class().ClassName(),
                                    TZelReportKindPenFormNewCounter::Class().ClassName()}));
    frame.PrepareEdit();
    EXPECT_TRUE(frame.ButtonGeneratePenForm->isHidden());
    EXPECT_FALSE(frame.ButtonGeneratePenFormNewCounter->isHidden());
}
