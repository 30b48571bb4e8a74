/*
 * Maps the organization table's columns and supplies the display name, captions and rights filter
 * shared by plain organizations, companies and counter readers. The subclasses differ only in
 * ClassTableSubCode. TZelItemOrganization::ConfigureItem copies that code into TableSubCode and,
 * when positive, into the companion sub code, and GetTableSubCodeCondition turns it into a bit
 * test that TZelItemOrganization appends to its key and value queries.
 */
#include "Zel/Records/DatabaseZelOrganization.h"

#include "Zel/Records/ACL/DatabaseZelACL.h"

void TOrganization::DescribeColumns(TZelColumns& c) {
    // OrganizationCode is the only key column, described together with OldOrganizationCode.
    // TableSubCode is listed like every other column, so the value ConfigureItem sets travels with
    // the rest of the record.
    c.Key("OrganizationCode", OrganizationCode, &OldOrganizationCode)
        .Add("Name", Name)
        .Add("Address1", Address1)
        .Add("Address2", Address2)
        .Add("ZipCode", ZipCode)
        .Add("City", City)
        .Add("Country", Country)
        .Add("Phone", Phone)
        .Add("Fax", Fax)
        .Add("Contact", Contact)
        .Add("LastName", LastName)
        .Add("OrganizationNumber", OrganizationNumber)
        .Add("OrganizationReferenceNumber", OrganizationReferenceNumber)
        .Add("ParentOrganizationCode", ParentOrganizationCode)
        .Add("Comment", Comment)
        .Add("Title", Title)
        .Add("Department", Department)
        .Add("StreetAddress", StreetAddress)
        .Add("CareOf", CareOf)
        .Add("MobilePhone", MobilePhone)
        .Add("Pager", Pager)
        .Add("HomePhone", HomePhone)
        .Add("MailAddress", MailAddress)
        .Add("URLAddress", URLAddress)
        .Add("UseMailReports", UseMailReports)
        .Add("RegionCode", RegionCode)
        .Add("SubRegionCode", SubRegionCode)
        .Add("CreateDate", CreateDate)
        .Add("CreateUserID", CreateUserID)
        .Add("ModifyDate", ModifyDate)
        .Add("ModifyUserID", ModifyUserID)
        .Add("ReportDate", ReportDate)
        .Add("ReportUserID", ReportUserID)
        .Add("TableSubCode", TableSubCode);
}

void TOrganization::ConfigureItem() {
    // The base configuration runs first, so these three flags are set on top of it rather than
    // being overwritten by it.
    TZelItem::ConfigureItem();
    mHasZelObject = true;
    mHasSecurity = true;
    mHasZelJournal = true;
}

// For example, Name "Nord" with an empty LastName gives "Nord " before trimming and "Nord" after
// it.
QString TOrganization::GetDisplayName() const { return (Name + u' ' + LastName).trimmed(); }

QString TOrganization::ListCondition() const {
    // The rights filter is keyed on this table's type code and on the OrganizationCode column.
    return ZelRightsListCondition(mTableTypeCode, QStringLiteral("OrganizationCode"));
}

TZelItemCaptions TOrganization::Captions() const {
    return {QStringLiteral("Organisation"), QStringLiteral("Organisationer"), QStringLiteral("Ny organisation"),
            QStringLiteral("Ändra organisation"), QStringLiteral("Ta bort organisation")};
}

QString TOrganization::GetTableSubCodeCondition() const {
    // The subquery is correlated: it matches the companion row on the table type code and on
    // k.<first key column>, so the outer query must alias the organization table as k. For a
    // company the condition ends in "& 1)>0". A plain organization passes noValue (-1), and -1 & 3
    // = 3, so every row with any bit set passes, while a row whose sub code is 0 fails.
    return QStringLiteral(" and ((select TableSubCode        from ZelObject l        where l.TableTypeCode=") +
           QString::number(mTableTypeCode) + QStringLiteral("             and l.TableCode=k.") +
           GetPrimaryKeyPartName(0) + QStringLiteral("     ) & ") + QString::number(ClassTableSubCode()) +
           QStringLiteral(")>0");
}

// Configuration runs after Clear, so the sub codes survive a new record's
// clearing. A plain organization keeps the companion sub code 0.
void TZelItemOrganization::ConfigureItem() {
    TOrganization::ConfigureItem();
    // This runs after Clear, so a new company starts with TableSubCode 1 and a new counter reader
    // with 2. A plain organization gets noValue here.
    TableSubCode = ClassTableSubCode();
    // Only a positive class code reaches the companion row; the noValue of a plain organization
    // stays in TableSubCode alone.
    if (TableSubCode > 0) mZelObjectTableSubCode = TableSubCode;
}

TZelItemCaptions TZelItemCompany::Captions() const {
    // The singular and plural captions are the same word for companies.
    return {QStringLiteral("Företag"), QStringLiteral("Företag"), QStringLiteral("Nytt företag"),
            QStringLiteral("Ändra företag"), QStringLiteral("Ta bort företag")};
}

TZelItemCaptions TZelItemCounterReader::Captions() const {
    return {QStringLiteral("Avläsare"), QStringLiteral("Avläsare"), QStringLiteral("Ny avläsare"),
            QStringLiteral("Ändra avläsare"), QStringLiteral("Ta bort avläsare")};
}
