/*
 * Lays out a route's name, comment and default-route box in a grid and pairs them with the fields
 * of the route record. Frames built on this one add rows to the same grid through FieldLayout.
 */
#include "Zel/Forms/FrameZelEditZelRoute.h"

#include "Zel/Records/DatabaseZelRoute.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// The grid is created on this frame and so is its layout; FieldLayout hands it to frames that add
// rows.
TFrameZelEditZelRoute::TFrameZelEditZelRoute(QWidget* parent)
    : TFrameZelEdit(parent),
      EditName(new QLineEdit),
      EditComment(new QLineEdit),
      CheckBoxDefaultRoute(new QCheckBox(QStringLiteral("Standardrutt"))),
      mFieldLayout(new QGridLayout(this)) {
    EditName->setObjectName(QStringLiteral("EditName"));
    EditComment->setObjectName(QStringLiteral("EditComment"));
    CheckBoxDefaultRoute->setObjectName(QStringLiteral("CheckBoxDefaultRoute"));
    // Both edits accept at most 100 characters.
    EditName->setMaxLength(100);
    EditComment->setMaxLength(100);
    mFieldLayout->addWidget(new QLabel(QStringLiteral("Namn")), 0, 0);
    mFieldLayout->addWidget(EditName, 0, 1);
    mFieldLayout->addWidget(CheckBoxDefaultRoute, 0, 2);
    mFieldLayout->addWidget(new QLabel(QStringLiteral("Kommentar")), 1, 0);
    // The comment spans columns 1 and 2, under both the name and the check box, and column 1 takes
    // the extra width.
    mFieldLayout->addWidget(EditComment, 1, 1, 1, 2);
    mFieldLayout->setColumnStretch(1, 1);
}

// There is no null check here, unlike the group and user frames: Transfer must run only when the
// record has an item, and that item must be a TZelRoute.
TZelRoute& TFrameZelEditZelRoute::ZelRoute() const { return static_cast<TZelRoute&>(*ZelTreeRecord()->ZelItem()); }

void TFrameZelEditZelRoute::Transfer() {
    TZelRoute& route = ZelRoute();
    TransferEdit(EditName, route.Name);
    TransferEdit(EditComment, route.Comment);
    TransferCheckBox(CheckBoxDefaultRoute, route.DefaultRoute, true);
}
