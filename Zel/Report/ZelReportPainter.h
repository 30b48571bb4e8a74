#pragma once
// Puts a laid-out report on a paged device: the PDF writer or a printer. The
// device gets the report's paper and orientation without margins, so that
// the document's inches count from the paper's corner (a printer must be in
// full-page mode). Every page's fills come first, then lines and frames,
// then texts; the total number of pages is filled in where asked for.
#include "Zel/Report/ZelReportDocument.h"

#include <functional>

class QPagedPaintDevice;

class TZelReportPainter {
public:
    // Called as each page begins (its number); false stops the output.
    using TPageProgress = std::function<bool(int page)>;

    // Pages fromPage … toPage (from 1; 0 for the first or the last). False
    // when the device cannot be painted on or the progress stopped it.
    static bool Paint(const TZelReportDocument& document, QPagedPaintDevice& device,
                      const TPageProgress& progress = {}, int fromPage = 0, int toPage = 0);
};
