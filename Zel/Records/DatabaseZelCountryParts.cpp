/*
 * Maps the region record to its columns and runs the two stored procedures that list regions. Each
 * procedure asks for a result set in its constructor and fetches rows only after its call
 * succeeds.
 */
#include "Zel/Records/DatabaseZelCountryParts.h"

void TZelRegion::DescribeColumns(TZelColumns& c) {
    // RegionCode is the only key; ParentRegionCode is an ordinary column that forms the tree the
    // two listing procedures walk.
    c.Key("RegionCode", RegionCode, &OldRegionCode)
        .Add("ParentRegionCode", ParentRegionCode)
        .Add("RegionNumber", RegionNumber)
        .Add("RegionNumber2", RegionNumber2)
        .Add("RegionNumber3", RegionNumber3)
        .Add("Name", Name)
        .Add("Comment", Comment)
        .Add("CreateDate", CreateDate)
        .Add("CreateUserID", CreateUserID)
        .Add("ModifyDate", ModifyDate)
        .Add("ModifyUserID", ModifyUserID);
}

void TZelRegion::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

TZelItemCaptions TZelRegion::Captions() const {
    return {QStringLiteral("Region"), QStringLiteral("Regioner"), QStringLiteral("Ny region"),
            QStringLiteral("Ändra region"), QStringLiteral("Ta bort region")};
}

void TGetZelRegionsWithParent::Execute(int parentRegionCode) {
    std::int32_t parent = parentRegionCode;
    TZelDatabaseParamArray params;
    // The parent code is the procedure's only input parameter.
    params.In(parent);
    // Rows are fetched only when CallStoredProcedure reports success; otherwise Fetch is not
    // called.
    if (CallStoredProcedure(false, QStringLiteral("GetZelRegionsWithParent"), params)) Fetch();
}

void TGetZelRegionsWithNoParent::Execute() {
    // The base Execute only prepares the back-end procedure; the call goes
    // straight to it so that this override is not entered again.
    TZelProcedure::Execute();
    if (mProcedure && mProcedure->CallStoredProcedureNoParams(false, QStringLiteral("GetZelRegionsWithNoParent"), 0))
        Fetch();
}
