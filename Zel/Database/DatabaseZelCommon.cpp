/*
 * Describes the columns of the companion-row and account-type-group records and gives the group
 * its table settings and captions. Key columns are registered together with a pointer to their
 * Old… field, and ordinary columns with Add, in the order listed. The group's ConfigureItem runs
 * the base configuration before setting table type code 62 and turning the journal on.
 */
#include "Zel/Database/DatabaseZelCommon.h"

void TZelObject::DescribeColumns(TZelColumns& c) {
    c.Key("TableTypeCode", TableTypeCode, &OldTableTypeCode)
        .Key("TableCode", TableCode, &OldTableCode)
        .Add("TableSubCode", TableSubCode)
        .Add("OwnerUserID", OwnerUserID)
        .Add("ACLNodeCode", ACLNodeCode)
        .Add("ExternalTableCode", ExternalTableCode)
        .Add("ExternalTableSubCode", ExternalTableSubCode)
        .Add("Description", Description)
        .Add("CreateDate", CreateDate)
        .Add("CreateUserID", CreateUserID)
        .Add("ModifyDate", ModifyDate)
        .Add("ModifyUserID", ModifyUserID)
        .Add("ReportDate", ReportDate)
        .Add("ReportUserID", ReportUserID)
        .Add("Comment", Comment)
        .Add("AccountTypeGroupCode", AccountTypeGroupCode);
}

// The companion table is only ever read through its owner's list statement.
QString TZelObject::GetAllKeysSQL() const {
    return QStringLiteral("Internt fel: GetAllKeysSQL not implemented in TZelObject");
}

void TZelAccountTypeGroup::DescribeColumns(TZelColumns& c) {
    c.Key("AccountTypeGroupCode", AccountTypeGroupCode, &OldAccountTypeGroupCode)
        .Add("IsStringObject", IsStringObject)
        .Add("Name", Name);
}

void TZelAccountTypeGroup::ConfigureItem() {
    // The base configuration runs before the assignments below, so the values set here are the
    // ones that remain.
    TZelItem::ConfigureItem();
    mTableTypeCode = 62;
    mHasZelJournal = true;
}

TZelItemCaptions TZelAccountTypeGroup::Captions() const {
    // These are Swedish interface texts in order: singular, plural, and the titles for new, edit
    // and delete.
    return {QStringLiteral("Huvudgruppering"), QStringLiteral("Huvudgrupperingar"), QStringLiteral("Ny huvudgruppering"),
            QStringLiteral("Ändra huvudgruppering"), QStringLiteral("Ta bort huvudgruppering")};
}
