/*
 * Maps the reading table and the sync-log table onto record items. Each item describes its columns
 * with the key first, paired with an old-key field, and switches on the journal after the base
 * configuration. Each also supplies five captions for its dialogs. Status and sync-type codes
 * become names through lookups, so an unknown code still gives readable text.
 */
#include "LokraAdmin/Records/DatabaseLokra.h"

#include "LokraAdmin/Records/ReadingStatus.h"

#include <array>

// --- TReading ----------------------------------------------------------------------

void TReading::DescribeColumns(TZelColumns& c) {
    c.Key("ReadingCode", ReadingCode, &OldReadingCode)
        .Add("SyncDate", SyncDate)
        .Add("StatusCode", StatusCode)
        .Add("CounterCode", CounterCode)
        .Add("ReadingDate", ReadingDate)
        .Add("Reading", Reading)
        .Add("WrapAround", WrapAround)
        .Add("NewCounter", NewCounter)
        .Add("NewCounterNumber", NewCounterNumber)
        .Add("NewCounterNumber2", NewCounterNumber2)
        .Add("NewCounterNumber3", NewCounterNumber3)
        .Add("NewConstant", NewConstant)
        .Add("WrapAroundBeforeChange", WrapAroundBeforeChange)
        .Add("StopReading", StopReading)
        .Add("StartReading", StartReading)
        .Add("NewCounterDate", NewCounterDate)
        .Add("CounterNumber", CounterNumber)
        .Add("InputDeviceKey", InputDeviceKey)
        .Add("ExternalFileName", ExternalFileName);
}

void TReading::ConfigureItem() {
    TZelItem::ConfigureItem();
    // Set after TZelItem::ConfigureItem, so this value is the one left in place.
    mHasZelJournal = true;
}

// Five captions: singular, plural, and the titles for new, edit and remove.
TZelItemCaptions TReading::Captions() const {
    return {QStringLiteral("Avläsning"), QStringLiteral("Avläsningar"), QStringLiteral("Ny avläsning"),
            QStringLiteral("Ändra avläsning"), QStringLiteral("Ta bort avläsning")};
}

QString TReading::StatusName() const { return ReadingStatusName(StatusCode); }

// --- TSyncLog ------------------------------------------------------------------------

QString SyncTypeName(int syncTypeCode) {
    // Indexed directly by the sync type code, so the order of the entries is the code table: code
    // 1 gives "Synka avläsningar".
    static const std::array<const char*, 14> names{
        "Synka räkneverk",
        "Synka avläsningar",
        "Aktivera",
        "Avaktivera",
        "Logga in",
        "Logga ut",
        "Hämta nästa avläsningsdatum",
        "Synka avläsning med mätarbyte",
        "Synka avläsning",
        "Synka avläsare",
        "Inkommande normal blankett",
        "Inkommande mätarbytesblankett",
        "Blankettregistrering",
        "Används ej",
    };
    // Negative codes are tested before the size comparison; code 14, one past the last entry,
    // falls here.
    if (syncTypeCode < 0 || syncTypeCode >= static_cast<int>(names.size()))
        return QStringLiteral("Okänd synktyp (%1)").arg(syncTypeCode);
    // The literals hold å and ä, so they are read as UTF-8.
    return QString::fromUtf8(names[syncTypeCode]);
}

void TSyncLog::DescribeColumns(TZelColumns& c) {
    c.Key("SyncLogCode", SyncLogCode, &OldSyncLogCode)
        .Add("SyncTypeCode", SyncTypeCode)
        .Add("StartTime", StartTime)
        .Add("UserID", UserID)
        .Add("StopTime", StopTime)
        .Add("CounterReaderOrganizationCode", CounterReaderOrganizationCode)
        .Add("Comment", Comment);
}

void TSyncLog::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

TZelItemCaptions TSyncLog::Captions() const {
    return {QStringLiteral("Synklog"), QStringLiteral("Synklog"), QStringLiteral("Ny synklog"),
            QStringLiteral("Ändra synklog"), QStringLiteral("Ta bort synklog")};
}
