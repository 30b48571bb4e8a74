/*
 * Builds the text of reading nodes, either from a preloaded batch or by loading one TReadingInfo
 * per node. A TReadingNodeTextBatch loads all the readings it is given through TReadingInfoLoader
 * and publishes itself in a file-level pointer. GetDisplayName consults that pointer first, and
 * the destructor clears it.
 */
#include "LokraAdmin/TreeRecord/ZelTreeRecordReading.h"

#include "LokraAdmin/Records/DatabaseLokra.h"
#include "LokraAdmin/Review/ReadingInfo.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"

void TZelTreeRecordReading::Configure() {
    TZelTreeRecord::Configure();
    SetZelItemClass(&TReading::Class());
    mDefaultImageIndex = 116;
    mNoSecurity = true;
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditReading"));
}

QString ReadingNodeText(const TReadingInfo& info) {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(info.EstateName(), info.EstateAddressName(), info.ConsumptionPointName(), info.CounterName(),
             info.Counter().CounterNumber);
}

namespace {
// The batch whose texts Find serves; null whenever no batch is alive.
const TReadingNodeTextBatch* activeBatch = nullptr;
}

TReadingNodeTextBatch::TReadingNodeTextBatch(const QList<int>& readingCodes) {
    // QHash::insert replaces, so a reading code that the loader returns twice keeps the text of
    // its last info.
    for (const auto& info : TReadingInfoLoader::Load(readingCodes)) mTexts.insert(info->ReadingCode(), ReadingNodeText(*info));
    activeBatch = this;
}

TReadingNodeTextBatch::~TReadingNodeTextBatch() { activeBatch = nullptr; }

const QString* TReadingNodeTextBatch::Find(int readingCode) {
    if (!activeBatch) return nullptr;
    const auto found = activeBatch->mTexts.constFind(readingCode);
    return found == activeBatch->mTexts.constEnd() ? nullptr : &*found;
}

QString TZelTreeRecordReading::GetDisplayName() const {
    // A reading that the active batch lacks, or any reading when no batch is alive, falls back to
    // loading its own info.
    if (const QString* text = TReadingNodeTextBatch::Find(PrimaryKey())) return *text;
    TReadingInfo info;
    info.SetReadingCode(PrimaryKey());
    info.Load();
    return ReadingNodeText(info);
}
