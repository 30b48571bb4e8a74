/*
 * Keeps the start-up's mapper-frames factory in a function-local static. It also narrows a
 * mapper-frames object's registered frame classes to those whose kind the given mapper has,
 * keeping the order in which they were registered.
 */
#include "Zel/Report/Forms/ZelReportKindMapperFrames.h"

namespace {
TZelReportKindMapperFramesClass& framesClass() {
    static TZelReportKindMapperFramesClass frames;
    return frames;
}
}  // namespace

TZelReportKindMapperFrames::~TZelReportKindMapperFrames() = default;

std::vector<TFrameZelEditReportKindClass> TZelReportKindMapperFrames::GetMatchingFrameClasses(
    const TZelReportKindMapper& mapper) const {
    std::vector<TFrameZelEditReportKindClass> matching;
    for (const TFrameZelEditReportKindClass& frameClass : mClasses)
        if (frameClass.KindClass && mapper.Has(*frameClass.KindClass)) matching.push_back(frameClass);
    return matching;
}

void SetZelReportKindMapperFramesClass(TZelReportKindMapperFramesClass frames) { framesClass() = std::move(frames); }

const TZelReportKindMapperFramesClass& ZelReportKindMapperFramesClass() { return framesClass(); }
