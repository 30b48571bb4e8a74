#include "Zel/Report/ZelReportDocument.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// Positions compared in hundredths of a point: the two sides of neighbouring
// cells are computed along different paths and may differ in the last bits.
qint64 grid(double inches) { return std::llround(inches * 7200.0); }

// Joins overlapping or touching segments [from, to] that lie on one line.
template <class Make>
void mergeSegments(std::map<qint64, std::vector<std::pair<double, double>>>& byLine, Make make,
                   std::vector<QLineF>& out) {
    for (auto& [line, segments] : byLine) {
        std::sort(segments.begin(), segments.end());
        auto current = segments.front();
        for (std::size_t i = 1; i < segments.size(); ++i) {
            if (grid(segments[i].first) <= grid(current.second)) {
                current.second = std::max(current.second, segments[i].second);
            } else {
                out.push_back(make(line, current));
                current = segments[i];
            }
        }
        out.push_back(make(line, current));
    }
}
}  // namespace

void TZelReportPage::MergeLines() {
    std::map<qint64, std::vector<std::pair<double, double>>> horizontal, vertical;
    std::vector<QLineF> merged;
    for (const QLineF& l : Lines) {
        if (grid(l.y1()) == grid(l.y2()))
            horizontal[grid(l.y1())].emplace_back(std::min(l.x1(), l.x2()), std::max(l.x1(), l.x2()));
        else if (grid(l.x1()) == grid(l.x2()))
            vertical[grid(l.x1())].emplace_back(std::min(l.y1(), l.y2()), std::max(l.y1(), l.y2()));
        else
            merged.push_back(l);
    }
    mergeSegments(
        horizontal, [](qint64 y, auto s) { return QLineF(s.first, y / 7200.0, s.second, y / 7200.0); }, merged);
    mergeSegments(
        vertical, [](qint64 x, auto s) { return QLineF(x / 7200.0, s.first, x / 7200.0, s.second); }, merged);
    Lines = std::move(merged);
}
