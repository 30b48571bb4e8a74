#pragma once
// The program's route frame: the route's fields and its consumption points
// in walking order, with the estate, address and point names from the back
// office and, for a route that shares points with another route of its
// counter reader, the name of such a route. In the edit dialog the
// administrator reorders the points and marks those the reader does not
// read or that other routes hold; confirming the edit writes the order and
// removes the marked points (ApplyConsumptionPoints, in the dialog's
// transaction). Rows dragged onto another route node move there at once.
#include "LokraAdmin/Routes/ZelRouteConsumptionPoints.h"
#include "Zel/Forms/FrameZelEditZelRoute.h"

class QAction;
class QLabel;
class QToolButton;
class TListViewZelRouteConsumptionPoints;

class TFrameZelEditZelRouteLokraAdmin : public TFrameZelEditZelRoute {
    Q_OBJECT
public:
    explicit TFrameZelEditZelRouteLokraAdmin(QWidget* parent = nullptr);

    QLabel* LabelWarningDuplicates;
    TListViewZelRouteConsumptionPoints* ListViewConsumptionPoints;
    QAction* ActionMoveUp;
    QAction* ActionMoveDown;
    QAction* ActionRemoveNotRead;
    QAction* ActionRemoveHasDuplicates;

    const TZelRouteConsumptionPoints& ConsumptionPoints() const { return mConsumptionPoints; }

    void LoadConsumptionPoints();
    void MoveSelectedUp();
    void MoveSelectedDown();
    void MarkNotRead();
    void MarkDuplicates();
    void ApplyConsumptionPoints();

    void UnLoad() override;

protected:
    void Transfer() override;
    void SaveChanges() override;

private:
    void updateActions();
    // Shows the list again after its points changed, keeping the selection.
    void showChanged(const std::set<int>& selected, int scrollToRow);
    void mark(const std::vector<int>& rows, const QString& reason);

    TZelRouteConsumptionPoints mConsumptionPoints;
};
