#pragma once
// Regions of the back-office database (Kvarn). Used on the alternate
// connection: the caller selects it (TZelAlternateConnection); the records
// do not switch themselves.
#include "Zel/Database/ZelQuery.h"
#include "Zel/Records/ZelItem.h"

class TZelRegion : public TZelItem {
    ZEL_ITEM_CLASS(TZelRegion, KeyCounter)
public:
    std::int32_t RegionCode = noValue;
    std::int32_t ParentRegionCode = noValue;
    QString RegionNumber;
    QString RegionNumber2;
    QString RegionNumber3;
    QString Name;
    QString Comment;
    QDateTime CreateDate;
    std::int32_t CreateUserID = noValue;
    QDateTime ModifyDate;
    std::int32_t ModifyUserID = noValue;
    std::int32_t OldRegionCode = noValue;

    QString GetDisplayName() const override { return Name; }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
    QString NextKeyProcedureName() const override { return QStringLiteral("GetNextRegionCode"); }
};

// The regions under one region, as rows of ZelRegion in column order
// (column 1 RegionCode, column 6 Name). Walk them with EoF/Next/DatabaseField.
class TGetZelRegionsWithParent : public TZelProcedure {
public:
    TGetZelRegionsWithParent() { NeedResultSet = true; }
    using TZelProcedure::Execute;
    void Execute(int parentRegionCode);
};

// The top regions (no parent), as rows of ZelRegion in column order.
class TGetZelRegionsWithNoParent : public TZelProcedure {
public:
    TGetZelRegionsWithNoParent() { NeedResultSet = true; }
    void Execute() override;
};
