#pragma once
// A reading's node in the tree: item TReading, image 116, no object
// security; its view is the frame "TFrameZelEditReading". Its text names the
// reading's estate, address, consumption point, counter and counter number,
// read through the reading's TReadingInfo.
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QHash>
#include <QList>

class TReadingInfo;

class TZelTreeRecordReading : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordReading)
public:
    QString GetDisplayName() const override;

protected:
    void Configure() override;
};

// The text of a reading's node: estate, address, consumption point, counter
// and counter number.
QString ReadingNodeText(const TReadingInfo& info);

// While it lives, reading nodes take their texts from one batch load of the
// readings (TReadingInfoLoader) instead of loading each reading alone: for
// placing many reading nodes at once. Batches do not nest; GUI thread only.
class TReadingNodeTextBatch {
public:
    explicit TReadingNodeTextBatch(const QList<int>& readingCodes);
    ~TReadingNodeTextBatch();
    TReadingNodeTextBatch(const TReadingNodeTextBatch&) = delete;
    TReadingNodeTextBatch& operator=(const TReadingNodeTextBatch&) = delete;

    // The text of the reading when the active batch has it.
    static const QString* Find(int readingCode);

private:
    QHash<int, QString> mTexts;
};
