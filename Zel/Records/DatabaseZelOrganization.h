#pragma once
// Organizations of the back-office database (Kvarn): companies and counter
// readers are rows of one table, told apart by bits of the TableSubCode of
// their companion row (1 company, 2 counter reader). Every class here lives
// on the alternate connection: the caller selects it (TZelAlternateConnection);
// the records do not switch themselves.
#include "Zel/Records/ZelItem.h"

class TOrganization : public TZelItem {
    ZEL_ITEM_CLASS(TOrganization, KeyCounter)
public:
    std::int32_t OrganizationCode = noValue;
    QString Name;
    QString Address1;
    QString Address2;
    QString ZipCode;
    QString City;
    QString Country;
    QString Phone;
    QString Fax;
    QString Contact;
    QString LastName;
    QString OrganizationNumber;
    QString OrganizationReferenceNumber;
    std::int32_t ParentOrganizationCode = noValue;
    QString Comment;
    QString Title;
    QString Department;
    QString StreetAddress;
    QString CareOf;
    QString MobilePhone;
    QString Pager;
    QString HomePhone;
    QString MailAddress;
    QString URLAddress;
    bool UseMailReports = false;
    std::int32_t RegionCode = noValue;
    std::int32_t SubRegionCode = noValue;
    QDateTime CreateDate;
    std::int32_t CreateUserID = noValue;
    QDateTime ModifyDate;
    std::int32_t ModifyUserID = noValue;
    QDateTime ReportDate;
    std::int32_t ReportUserID = noValue;
    std::int32_t TableSubCode = noValue;
    std::int32_t OldOrganizationCode = noValue;

    // Name + " " + LastName without leading or trailing blanks.
    QString GetDisplayName() const override;
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
    // The rights filter while not all objects are visible.
    QString ListCondition() const override;
    // " and ((select TableSubCode from ZelObject l where ...) & <sub code>)>0":
    // keeps the organizations whose companion row carries one of the class's bits.
    QString GetTableSubCodeCondition() const;
    // The sub-code bits of the class: a new record's TableSubCode, and the
    // list filter whatever row the instance last read.
    virtual int ClassTableSubCode() const { return noValue; }
};

// Organizations that carry any sub-code bit (company, counter reader or both).
class TZelItemOrganization : public TOrganization {
    ZEL_ITEM_CLASS_OF_TABLE(TZelItemOrganization, KeyCounter, "Organization")
public:
    QString GetAllKeysSQL() const override { return TOrganization::GetAllKeysSQL() + GetTableSubCodeCondition(); }
    QString GetAllValuesSQL() const override { return TOrganization::GetAllValuesSQL() + GetTableSubCodeCondition(); }

protected:
    void ConfigureItem() override;
};

class TZelItemCompany : public TZelItemOrganization {
    ZEL_ITEM_CLASS_OF_TABLE(TZelItemCompany, KeyCounter, "Organization")
public:
    TZelItemCaptions Captions() const override;

protected:
    int ClassTableSubCode() const override { return 1; }
};

class TZelItemCounterReader : public TZelItemOrganization {
    ZEL_ITEM_CLASS_OF_TABLE(TZelItemCounterReader, KeyCounter, "Organization")
public:
    TZelItemCaptions Captions() const override;

protected:
    int ClassTableSubCode() const override { return 2; }
};
