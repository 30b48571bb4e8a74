#pragma once
// The consumption points of one route in the order the administrator puts
// them, with the marks set before the edit is confirmed: what the route's
// frame shows and edits. Loading takes two statements however long the route
// is (items with their duplicates, then the back office's names); moves and
// marks change only this list; Apply writes the list order and the marks in
// one transaction.
#include "LokraAdmin/Routes/ZelRouteConsumptionPoint.h"

#include <QList>
#include <QString>

#include <set>
#include <utility>
#include <vector>

class TZelRouteConsumptionPoints {
public:
    int ZelRouteCode() const { return mZelRouteCode; }
    int Count() const { return static_cast<int>(mPoints.size()); }
    TZelRouteConsumptionPoint& At(int row) const { return *mPoints.at(static_cast<std::size_t>(row)); }
    // The number of this route's points that another route of the same
    // organisation also holds (each counted once).
    int DuplicateCount() const { return mDuplicateCount; }
    bool RouteHasDuplicates() const { return mDuplicateCount >= 1; }

    void Load(int zelRouteCode);
    void Clear();

    // Each selected row moves one place up (down); a selected row at the top
    // (bottom) stays, and a run of selected rows moves together. selected
    // holds rows and is updated to where they went. The first moved row, or
    // -1 when nothing moved.
    int MoveSelectedUp(std::set<int>& selected);
    int MoveSelectedDown(std::set<int>& selected);

    // Marks every point none of whose counters the organisation reads (one
    // statement on the alternate connection); the rows marked, old and new.
    std::vector<int> MarkNotRead(int counterReaderOrganizationCode);
    // Marks every point another route of the organisation holds; the rows newly marked.
    std::vector<int> MarkDuplicates();

    // Writes the list: marked points leave the route, the others are
    // numbered 1, 2, 3 … in list order. Runs in one transaction with the
    // route's row locked, and is refused (EZelError) when the route's points
    // changed in the database since Load.
    void Apply();

    // Takes rows out of the list (after they moved to another route).
    void Remove(const std::set<int>& rows);

    static QString ChangedSinceLoadMessage();

private:
    using TSnapshot = std::vector<std::pair<int, int>>;  // point, sequence number
    TSnapshot databaseItems() const;
    void swapRows(int a, int b);

    int mZelRouteCode = -1;
    std::vector<TZelRouteConsumptionPointPtr> mPoints;
    TSnapshot mLoaded;
    int mDuplicateCount = 0;
};
