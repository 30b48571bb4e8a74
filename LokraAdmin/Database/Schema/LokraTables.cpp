// The product's own tables of the product database: readings and the
// synchronisation log (base layer, widened by LOKRA11 to LOKRA22).
#include "LokraAdmin/Database/Schema/LokraSchemaCatalog.h"

namespace {
using T = TZelTableDefinition;
}  // namespace

void DeclareLokraTables(TZelSchemaCatalog& c) {
    // Readings and the synchronisation log drew their keys from key
    // objects 47 and 48 before their type codes became their key objects.
    const T readingBase = T("Reading", 47)
                              .Int("ReadingCode").Key()
                              .DateTime("SyncDate")
                              .Int("StatusCode")
                              .Int("CounterCode")
                              .DateTime("ReadingDate")
                              .Float("Reading")
                              .Int("WrapAround")
                              .Int("NewCounter")
                              .VarChar("NewCounterNumber", 100)
                              .VarChar("NewCounterNumber2", 100)
                              .VarChar("NewCounterNumber3", 100)
                              .Float("NewConstant")
                              .Int("WrapAroundBeforeChange")
                              .Float("StopReading")
                              .Float("StartReading")
                              .DateTime("NewCounterDate")
                              .Index("ReadingStatusCodeIndex", {"StatusCode"})
                              .Index("ReadingCounterCodeIndex", {"CounterCode"})
                              .Procedures(psStandard | psKeyAndLocks);
    c.Add("Reading:base", readingBase);
    c.Add(T(readingBase)
              .TableTypeCode(106)
              .VarChar("CounterNumber", 100)
              .VarChar("InputDeviceKey", 100)
              .VarChar("ExternalFileName", 250));
    const T syncLog = T("SyncLog", 107)
                          .Int("SyncLogCode").Key()
                          .Int("SyncTypeCode")
                          .DateTime("StartTime")
                          .Int("UserID")
                          .DateTime("StopTime")
                          .Int("CounterReaderOrganizationCode")
                          .Text("Comment")
                          .Index("SyncLogStartTimeIndex", {"StartTime"})
                          .Index("SyncLogUserIDIndex", {"UserID"})
                          .Procedures(psStandard | psKeyAndLocks);
    c.Add(syncLog);
    c.Add("SyncLog:base", T(syncLog).TableTypeCode(48));
    c.Add(T("SyncLogReading")
              .Int("SyncLogCode").Key()
              .Int("ReadingCode").Key()
              .Index("SyncLogReadingReadingCodeIndex", {"ReadingCode"}));
    // Where each reading's last delivery to Kvarn came from: the status it
    // left and the status the delivery gives it on success (8 "Skicka till
    // Kvarn", 3 "Spara till Kvarn"). Written with the move to the status of an
    // unconfirmed delivery, in the same transaction; settling reads it (LOKRA22).
    c.Add(T("ReadingDelivery")
              .Int("ReadingCode").Key()
              .Int("FromStatusCode")
              .Int("ToStatusCode")
              .Int("UserID")
              .DateTime("StartTime"));
}
