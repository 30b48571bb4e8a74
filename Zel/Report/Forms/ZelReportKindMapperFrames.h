#pragma once
// The report-kind frames the program has, in registration order; the print
// dialog shows those whose kinds a node offers. The product registers its
// frames in a subclass and names it at start-up.
#include "Zel/Report/Forms/FrameZelEditReportKind.h"
#include "Zel/Report/ZelReportKindMapper.h"

#include <memory>
#include <vector>

class TZelReportKindMapperFrames {
public:
    virtual ~TZelReportKindMapperFrames();

    void RegisterFrameClass(const TFrameZelEditReportKindClass& frameClass) { mClasses.push_back(frameClass); }
    // The frames of the kinds the mapper has, in the order registered here.
    std::vector<TFrameZelEditReportKindClass> GetMatchingFrameClasses(const TZelReportKindMapper& mapper) const;

private:
    std::vector<TFrameZelEditReportKindClass> mClasses;
};

// The process-wide mapper-frames class, set by the start-up.
using TZelReportKindMapperFramesClass = std::function<std::unique_ptr<TZelReportKindMapperFrames>()>;
void SetZelReportKindMapperFramesClass(TZelReportKindMapperFramesClass frames);
const TZelReportKindMapperFramesClass& ZelReportKindMapperFramesClass();
