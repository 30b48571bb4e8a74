// The SQL texts the program runs against the two databases, through the
// ODBC back end as the program's logins: each must run on the schema and
// give as many columns as the records read from it.
#include "tests/Zel/Database/Schema/SchemaTestDatabases.h"

#include "Zel/Database/ZelTransaction.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// Pairs the text of a statement with the number of result columns the program reads from it.
struct TStatement {
    const char* sql;
    // Inserts, updates and deletes are expected to give 0, so they are checked for running on the
    // schema without a row layout to match.
    int columns;  // 0 for a statement without rows
};

// Opens one connection for the whole list, then runs each statement in turn and compares its
// column count with the expected one.
void expectRuns(const QString& database, const QString& login, const QString& password,
                std::initializer_list<TStatement> statements) {
    // A null name means the shared databases could not be made. The ASSERT then returns from this
    // helper only, and the test that called it still ends without checking any statement.
    ASSERT_FALSE(database.isNull());
    TSchemaConnection connection(database, login, password);
    // The connection log is printed with the failure, so the reason for a failed login or
    // connection shows in the test output.
    ASSERT_TRUE(connection.Connected()) << connection.Errors().toStdString();
    for (const TStatement& statement : statements) {
        // The transaction lives only for one pass of the loop. Its end comes before the next
        // statement, so inserts and updates of earlier statements are not seen by later ones. The
        // insert into ZelAttribute and the later insert into ZelAttributeTableType do not rely on
        // each other.
        TZelTransaction rolledBack;  // each statement leaves nothing behind
        // SqlColumnCount gives nullopt when the statement fails. nullopt never equals an int, so a
        // statement that does not run fails here just as a wrong count does. The statement text is
        // read as UTF-8, which keeps non-ASCII literals such as a Swedish DisplayName intact.
        EXPECT_EQ(SqlColumnCount(QString::fromUtf8(statement.sql)), statement.columns) << statement.sql;
    }
    // Errors logged by any statement of the list, even one whose column count matched, make the
    // test fail once at the end.
    EXPECT_EQ(connection.Errors(), QString());
}
}  // namespace

// Statements against the product database, run as the product login.
TEST(ProgramSql, ProductDatabase) {
    // Only column counts are compared, never rows, so filters such as TableCode=1 or ZelUserID=1
    // need not match anything. A record list counts its own columns, then one for each correlated
    // JournalCount subquery, then the columns taken from ZelObject. For ZelAccount that is 8 of
    // its own, plus JournalCount, plus OwnerUserID, ACLNodeCode and AccountTypeGroupCode: 8 + 1 +
    // 3 = 12. The LoginName literal 'o''hara' checks that a doubled quote inside a string runs.
    expectRuns(ProductDatabase(), TestLogins().ProductLogin, TestLogins().ProductPassword, {
        // Record lists.
        {"select k.TableTypeCode,k.TableCode,k.TableSubCode,k.OwnerUserID,k.ACLNodeCode,k.ExternalTableCode,k.ExternalTableSubCode,k.Description,k.CreateDate,k.CreateUserID,k.ModifyDate,k.ModifyUserID,k.ReportDate,k.ReportUserID,k.Comment,k.AccountTypeGroupCode from ZelObject k where 1=1", 16},
        {"select k.AccountCode,k.AccountNumber,k.Name,k.Comment,k.CreateDate,k.CreateUserID,k.ModifyDate,k.ModifyUserID,(select count(*) from ZelJournal j where j.TableTypeCode=64 and j.TableCode=k.AccountCode) as JournalCount,o.OwnerUserID,o.ACLNodeCode,o.AccountTypeGroupCode from ZelAccount k,ZelObject o where 1=1 and o.TableTypeCode=64 and o.TableCode=k.AccountCode", 12},
        {"select k.ZelRegistryKeyCode,k.Name from ZelRegistryValueString k where 1=1", 2},
        {"select k.AGroupID,k.AUserID from ZelGroupUser k where 1=1", 2},
        {"select k.ACLNodeCode,k.Inherit,k.InheritFromACLNodeCode,(select count(*) from ZelJournal j where j.TableTypeCode=167 and j.TableCode=k.ACLNodeCode) as JournalCount from ZelACLInherit k where 1=1", 4},
        {"select k.ACLSingletonCode,k.OwnerUserID,k.ACLNodeCode,(select count(*) from ZelJournal j where j.TableTypeCode=168 and j.TableCode=k.ACLSingletonCode) as JournalCount from ZelACLSingleton k where 1=1", 4},
        {"select k.ACLActionName,k.OwnerUserID,k.ACLNodeCode from ZelACLAction k where 1=1", 3},
        {"select k.ZelRouteCode,k.OrganizationCode,k.DefaultRoute,k.Name,k.Comment,(select count(*) from ZelJournal j where j.TableTypeCode=120 and j.TableCode=k.ZelRouteCode) as JournalCount from ZelRoute k where 1=1", 6},
        {"select k.ZelRouteCode,k.RouteItemCode,k.SequenceNumber from ZelRouteItem k where 1=1", 3},
        {"select k.ReadingCode,k.SyncDate,k.StatusCode,k.CounterCode,k.ReadingDate,k.Reading,k.WrapAround,k.NewCounter,k.NewCounterNumber,k.NewCounterNumber2,k.NewCounterNumber3,k.NewConstant,k.WrapAroundBeforeChange,k.StopReading,k.StartReading,k.NewCounterDate,k.CounterNumber,k.InputDeviceKey,k.ExternalFileName,(select count(*) from ZelJournal j where j.TableTypeCode=106 and j.TableCode=k.ReadingCode) as JournalCount from Reading k where 1=1", 20},
        {"select k.SyncLogCode,k.SyncTypeCode,k.StartTime,k.UserID,k.StopTime,k.CounterReaderOrganizationCode,k.Comment,(select count(*) from ZelJournal j where j.TableTypeCode=107 and j.TableCode=k.SyncLogCode) as JournalCount from SyncLog k where 1=1", 8},
        // The rights filter in place of 1=1.
        {"select k.AccountCode from ZelAccount k where (       (select o.OwnerUserID        from ZelObject o        where o.TableTypeCode=64 and              o.TableCode=k.AccountCode)=1       or exists       (select * from ZelACL a       where a.ACLNodeCode=(select o.ACLNodeCode                            from ZelObject o                            where o.TableTypeCode=64 and                                  o.TableCode=k.AccountCode) and             a.AccessCode in (0,1) and             (a.AUserID=1 or              a.AUserID in (select AGroupID                            from ZelGroupUser                            where AUserID=1))))", 1},
        // Companion rows, recalculation flags and object status.
        {"select OwnerUserID,ACLNodeCode,AccountTypeGroupCode from ZelObject where TableTypeCode=64 and       TableCode=1 ", 3},
        {"select Later from ReCalculateLater where ReCalculationTypeCode=12", 1},
        {"insert into ReCalculateLater values (31,1)", 0},
        {"insert into ZelObjectStatus values (65,1,3,localtimestamp)", 0},
        // Login, users and the upgrade.
        {"select ZelUserID,PasswordType,DisableLogin,Administrator from ZelUser where LoginName='o''hara'", 4},
        {"select ZelUserID,PasswordType,Password from ZelUser where LoginName='anna' ", 3},
        {"select count(*) from ZelUser where Administrator=1", 1},
        {"update ZelUser set Administrator=1 where ZelUserID=1", 0},
        {"select count(*) from ZelLoggedInUser", 1},
        {"select u.FirstName,u.LastName from ZelUser u,ZelLoggedInUser l where u.ZelUserID=l.AUserID and u.ZelUserID<>1", 2},
        {"delete from ZelLoggedInUser where AUserID<>1", 0},
        {"select VersionCode,Major,Minor from VersionInfo where VersionCode>=3", 3},
        {"select ZelRegistryKeyCode from ZelRegistryKey where ParentZelRegistryKeyCode=-2 and Name='LokraAdmin'", 1},
        // Readings of the dashboard and the synchronisation log.
        {"select ReadingCode from Reading where StatusCode in (2,4,6,7) and ReadingCode in (select a.ReadingCode                      from SyncLogReading a,SyncLog b,ZelUser c                      where a.SyncLogCode=b.SyncLogCode and                            b.UserID=c.ZelUserID and                            c.HomeNodeCode=1)", 1},
        {"select k.ReadingCode from Reading k where 1=1 and k.ReadingCode in (select ReadingCode from SyncLogReading where SyncLogCode=3)", 1},
        // Attributes are looked for on the product database too.
        {"select t.AttributeCode,t.Sequence,t.Hidden,a.Name,a.Comment,a.AttributeTypeCode,a.DisplayName from ZelAttributeTableType t,ZelAttribute a where t.TableTypeCode=106 and       t.AttributeCode=a.AttributeCode order by Sequence ", 7},
        {"delete from ZelAttributeValueBoolean where TableTypeCode=106 and TableCode=1", 0},
    });
}

// Statements against the back-office database, run as its own login.
TEST(ProgramSql, KvarnDatabase) {
    // The ConsumptionPoint list has 28 columns of its own, plus JournalCount and three ZelObject
    // columns: 28 + 1 + 3 = 32. The Organization list also keeps only objects whose ZelObject
    // TableSubCode has bit 2 set. The ZelAttribute insert takes its key from
    // GetNextAttributeCode() in a subselect, so that function must exist and be callable by this
    // login. concat_ws and the & operator must be accepted by the server as written.
    expectRuns(KvarnDatabase(), TestLogins().KvarnLogin, TestLogins().KvarnPassword, {
        {"select k.ConsumptionPointCode,k.Name,k.ConsumptionPointNumber,k.ConsumptionPointNumber2,k.ConsumptionPointNumber3,k.AddressCode,k.ConsumptionPointTypeCode,k.SubConsumptionPoint,k.SumConsumptionPoint,k.SubSumConsumptionPoint,k.StartDate,k.StopDate,k.Comment,k.SysNumber,k.CounterType,k.Sign,k.VirtualConsumptionPoint,k.GeneratorConsumptionPoint,k.DayPartPrecision,k.DayPartsPerDay,k.NonAdditive,k.ServicingBuildingCode,k.PlacementBuildingCode,k.Active,k.LastRefreshOfEstateConsumptionPoint,k.LastRefreshOfWarmWaterPart,k.LastRefreshOfSignature,k.VirtualUseCostsFromGenerator,(select count(*) from ZelJournal j where j.TableTypeCode=75 and j.TableCode=k.ConsumptionPointCode) as JournalCount,o.OwnerUserID,o.ACLNodeCode,o.AccountTypeGroupCode from ConsumptionPoint k,ZelObject o where 1=1 and o.TableTypeCode=75 and o.TableCode=k.ConsumptionPointCode", 32},
        {"select k.OrganizationCode,k.Name,k.Address1,k.Address2,k.ZipCode,k.City,k.Country,k.Phone,k.Fax,k.Contact,k.LastName,k.OrganizationNumber,k.OrganizationReferenceNumber,k.ParentOrganizationCode,k.Comment,k.Title,k.Department,k.StreetAddress,k.CareOf,k.MobilePhone,k.Pager,k.HomePhone,k.MailAddress,k.URLAddress,k.UseMailReports,k.RegionCode,k.SubRegionCode,k.CreateDate,k.CreateUserID,k.ModifyDate,k.ModifyUserID,k.ReportDate,k.ReportUserID,k.TableSubCode,(select count(*) from ZelJournal j where j.TableTypeCode=56 and j.TableCode=k.OrganizationCode) as JournalCount,o.OwnerUserID,o.ACLNodeCode,o.AccountTypeGroupCode from Organization k,ZelObject o where 1=1 and o.TableTypeCode=56 and o.TableCode=k.OrganizationCode and ((select TableSubCode        from ZelObject l        where l.TableTypeCode=56             and l.TableCode=k.OrganizationCode     ) & 2)>0", 38},
        {"select k.ConsumptionPointCode from ConsumptionPoint k where (       (select o.OwnerUserID        from ZelObject o        where o.TableTypeCode=75 and              o.TableCode=k.ConsumptionPointCode)=1       or exists       (select * from ZelACL a       where a.ACLNodeCode=(select o.ACLNodeCode                            from ZelObject o                            where o.TableTypeCode=75 and                                  o.TableCode=k.ConsumptionPointCode) and             a.AccessCode in (0,1) and             (a.AUserID=1 or              a.AUserID in (select AGroupID                            from ZelGroupUser                            where AUserID=1))))", 1},
        {"select k.OrganizationCode from Organization k where 1=1 and k.OrganizationCode in (select RelatedOrganizationCode               from OrganizationOrganizationInfo               where OrganizationCode=1 and                     (TableSubCode & 2)>0) ", 1},
        // The reading review.
        {"select ConsumptionPointCode from ConsumptionPointCounter where CounterCode=1", 1},
        {"select count(*) from ConsumptionPointCounter p,Counter c where p.ConsumptionPointCode=1 and       p.CounterCode=c.CounterCode and       c.StopDate is null ", 1},
        {"select a.EstateCode from EstateAddress a where a.AddressCode=1 ", 1},
        {"select max(ReadingDate) from CounterReading where CounterCode=1 ", 1},
        {"select EstateCode from EstateConsumptionPoint where ConsumptionPointCode=1 ", 1},
        {"select count(*) from ConsumptionPointCounter p,Counter c where p.CounterCode=c.CounterCode and       p.ConsumptionPointCode=1 and       c.CounterReader=2 ", 1},
        {"select concat_ws(' ', Name, LastName) from Organization where OrganizationCode=1", 1},
        // Attributes of consumption points and their types.
        {"select AttributeCode from ZelAttribute where Name='ConsumptionPointMajor'", 1},
        {"insert into ZelAttribute(AttributeCode,Name,CreateDate,AttributeTypeCode,DisplayName) values ((select GetNextAttributeCode()),'ConsumptionPointMajor',localtimestamp,5,'Större förbrukningspunkt')", 0},
        {"select max(Sequence) from ZelAttributeTableType where TableTypeCode=75", 1},
        {"insert into ZelAttributeTableType(TableTypeCode,AttributeCode,Sequence,Hidden) values (75,1,1,1)", 0},
        {"select TableCode,AttributeCode,AttributeValue from ZelAttributeValueInteger where TableTypeCode=76 and              AttributeCode in (1,2) ", 3},
        {"insert into ZelAttributeValueString(TableTypeCode,TableCode,AttributeCode,AttributeValue) values (75,1,2,'x')", 0},
        {"update ZelAttributeValueFloat set AttributeValue=1.50000 where TableTypeCode=75 and TableCode=1 and AttributeCode=3", 0},
        {"insert into ZelAttributeValueDate(TableTypeCode,TableCode,AttributeCode,AttributeValue) values (75,1,4,'2024-01-31')", 0},
    });
}
