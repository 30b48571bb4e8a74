#pragma once
// Moving consumption points from one route to another: what dropping rows of
// a route's list on another route node does. Stored at once, in one
// transaction with both routes' rows locked: the points the target already
// holds only leave the source (a point stands on a route once), the others
// go to the end of the target's walking order in the order given, numbered
// on from the target's highest number. Either all of them move or, when a
// statement fails (EZelError), none.
#include "LokraAdmin/Routes/ZelRouteConsumptionPointDragSource.h"

#include <QList>
#include <QString>

void MoveZelRouteItems(int sourceZelRouteCode, const QList<int>& routeItemCodes, int targetZelRouteCode);

// The refusal of a drop on another organisation's route.
QString OtherOrganizationMessage();

// Moves the source list's selected rows to the target route and takes them
// out of the list. Rows already on the target stay. False with errorMessage
// set when the target belongs to another organisation (nothing moves then).
bool MoveDroppedConsumptionPoints(IZelRouteConsumptionPointDragSource& source, int targetZelRouteCode,
                                  QString& errorMessage);
