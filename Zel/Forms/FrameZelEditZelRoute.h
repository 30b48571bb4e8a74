#pragma once
// The edit frame of a reading route: its name, comment and whether it is the
// reader's default route (never changed here).
#include "Zel/Forms/FrameZelEdit.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class TZelRoute;

class TFrameZelEditZelRoute : public TFrameZelEdit {
    Q_OBJECT
public:
    explicit TFrameZelEditZelRoute(QWidget* parent = nullptr);

    QLineEdit* EditName;
    QLineEdit* EditComment;
    QCheckBox* CheckBoxDefaultRoute;

protected:
    void Transfer() override;
    TZelRoute& ZelRoute() const;
    // The rows below the route's own fields, for frames that add to it.
    QGridLayout* FieldLayout() const { return mFieldLayout; }

private:
    QGridLayout* mFieldLayout;
};
