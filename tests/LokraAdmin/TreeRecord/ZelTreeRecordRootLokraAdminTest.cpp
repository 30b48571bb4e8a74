// The program's root: its name and the top-level branches a user sees.
#include "LokraAdmin/TreeRecord/ZelTreeRecordRootLokraAdmin.h"
#include "Zel/Login/ZelUserInfo.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// Each N gives a separate record class whose text is "Gren N", so the expected list shows which
// registrations reached the root.
template <int N>
class TBranch : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TBranch)
protected:
    void Configure() override {
        TZelTreeRecord::Configure();
        mNoSecurity = true;
        mExplicitDisplayName = QStringLiteral("Gren %1").arg(N);
    }
};

// Collects the Text of the root's direct children in index order; deeper levels are not visited.
QStringList topLevelTexts(TZelTreeRecord& root) {
    QStringList texts;
    for (int i = 0; i < root.ChildNodeCount(); ++i) texts << root.ChildNode(i)->Text();
    return texts;
}
}  // namespace

TEST(TreeRecordRootLokraAdmin, ShowsTheRegisteredBranchesInOrderOutsideTheAdministratorsOnes) {
    // The true flag marks an administrators' branch; with nobody logged in, Gren 1 is missing from
    // the expected list.
    TZelTreeRecordRootLokraAdmin::RegisterTopLevelClass(TBranch<1>::Class(), true);
    TZelTreeRecordRootLokraAdmin::RegisterTopLevelClass(TBranch<2>::Class(), false);
    TZelTreeRecordRootLokraAdmin::RegisterTopLevelClass(TBranch<3>::Class(), false);
    // TBranch<2> is registered a second time, yet the expected list names it once, in its first
    // place.
    TZelTreeRecordRootLokraAdmin::RegisterTopLevelClass(TBranch<2>::Class(), false);
    // A branch that asks to be first comes before those registered earlier.
    TZelTreeRecordRootLokraAdmin::RegisterTopLevelClass(TBranch<4>::Class(), false,
                                                        TZelTreeRecordRootLokraAdmin::TPlace::First);
    FreeUserInfo();  // nobody logged in: no administrator
    auto root = TZelTreeRecordRootLokraAdmin::Class().CreateRoot(nullptr);
    EXPECT_EQ(root->GetDisplayName(), "LokraAdmin");
    EXPECT_EQ(root->GetCaptionName(), "LokraAdmin");
    // Gren 4 leads because of TPlace::First, then 2 and 3 follow in registration order, and 1 is
    // left out.
    EXPECT_EQ(topLevelTexts(*root), QStringList({"Gren 4", "Gren 2", "Gren 3"}));
}
