#include "Zel/Core/ZelFormat.h"
#include "Zel/Database/ZelQuery.h"
#include "Zel/TreeRecord/ZelRecordConnection.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

std::unique_ptr<TZelTreeRecord> TZelTreeRecord::CreateFreshCopy() const {
    if (!mZelItem) return nullptr;
    TZelQuery query;
    {
        TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
        const QString sql = mZelItem->GetAllValuesSQL() +
                            Format(QStringLiteral(" and k.%s=%d"), mZelItem->GetPrimaryKeyPartName(0), PrimaryKey());
        if (!query.ExecuteSQL(sql) || query.EoF()) return nullptr;
    }
    // Configured under this node's parent, as a fetch would; the copy keeps no
    // link to it, as the parent may go while the copy's window is open.
    std::unique_ptr<TZelTreeRecord> copy = TreeRecordClass().CreateFromDB(query, true, ParentTreeNode());
    copy->SetParentTreeNodeBeforeAddedToTree(nullptr);
    copy->mFrameZelEditClass = mFrameZelEditClass;
    copy->mFrameZelEditClasses = mFrameZelEditClasses;
    return copy;
}

bool TZelTreeRecord::EditNonModal(int viewIndex, TPostNonModalMethod onSaved) const {
    std::shared_ptr<TZelTreeRecord> copy = CreateFreshCopy();
    if (!copy) return false;
    // Handed over to the window's edit when the window opens.
    copy->mKeepWithEditWindow = copy;
    try {
        if (viewIndex == 0) copy->Edit(true, std::move(onSaved));
        else copy->EditView(viewIndex, true);
    } catch (...) {
        copy->mKeepWithEditWindow.reset();
        throw;
    }
    const bool opened = !copy->mKeepWithEditWindow;
    copy->mKeepWithEditWindow.reset();
    return opened;
}
