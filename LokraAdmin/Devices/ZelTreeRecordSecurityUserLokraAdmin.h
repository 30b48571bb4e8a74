#pragma once
// The user branch of the program's tree: administrators, handheld devices
// ("machines") and digital pens, all of them rows of ZelUser told apart by
// Administrator and OrganizationCode (a pen belongs to a counter reader). A
// user may be managed by an administrator (HomeNodeCode) and is then listed
// under him; the branch's root lists every administrator and the devices
// nobody manages. Dropping a user node on an administrator makes him its
// manager; dropping it on the root frees it.
#include "Zel/TreeRecord/ZelTreeRecordSecurityUser.h"

class TZelTreeRecordSecurityUserRootLokraAdmin : public TZelTreeRecordSecurityUserRoot {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityUserRootLokraAdmin)
public:
    // Only a new administrator (0) or a new pen (2) here.
    TZelCommandState NewChildEnable(int index) override;
    bool DragDrop(TZelTreeRecord& sourceZelTreeRecord) override;
    TZelTreePath GetCanonicalZelFavorite(int primaryKey) const override;

protected:
    void Configure() override;
};

// An administrator, with the administrators, machines and pens he manages.
// A user dropped on him is his to manage (never one that manages him).
class TZelTreeRecordSecurityUserLokraAdmin : public TZelTreeRecordSecurityUser {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityUserLokraAdmin)
public:
    // The user a new node of this kind makes is an administrator, managed by
    // the administrator it is made under (if any).
    bool PreNew() override;
    bool DragDrop(TZelTreeRecord& sourceZelTreeRecord) override;
    int GetImageIndex() const override;
    TZelTreePath GetCanonicalZelFavorite(int primaryKey) const override;

protected:
    void Configure() override;
};

// What machines and pens have in common: the fixed sub-node, their own tab
// set, and a manager taken from the administrator node they are made under.
class TZelTreeRecordSecurityUserLokraAdminDevice : public TZelTreeRecordSecurityUser {
public:
    bool PreNew() override;
    // Shown in its own tab set, not in the one of the users it derives from.
    bool NeedExactHandlerMatch() const override { return true; }

protected:
    TZelTreeRecordSecurityUserLokraAdminDevice() = default;
    void ConfigureDevice(const QString& frameClassName, int imageIndex);
};

// A handheld device.
class TZelTreeRecordSecurityUserLokraAdminMachine : public TZelTreeRecordSecurityUserLokraAdminDevice {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityUserLokraAdminMachine)
protected:
    void Configure() override;
};

// A digital pen of a counter reader.
class TZelTreeRecordSecurityUserLokraAdminPen : public TZelTreeRecordSecurityUserLokraAdminDevice {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSecurityUserLokraAdminPen)
protected:
    void Configure() override;
};
