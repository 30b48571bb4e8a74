#pragma once
// A reading's node in the tree: item TReading, image 116, no object
// security; its view is the frame "TFrameZelEditReading". Its text names the
// reading's estate, address, consumption point, counter and counter number,
// read through the reading's TReadingInfo.
#include "Zel/TreeRecord/ZelTreeRecord.h"

class TZelTreeRecordReading : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordReading)
public:
    QString GetDisplayName() const override;

protected:
    void Configure() override;
};
