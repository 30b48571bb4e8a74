#pragma once
// The program's views: the welcome dashboard for the root, a reading's
// figures and chart for a reading node, the counter readers and their routes,
// the users, machines and pens, the synchronisation log and its entries;
// readings and entries with their comments ("Kommentarer").
#include "Zel/Forms/FrameZelViewInvisibleTabs.h"

class TFrameZelViewInvisibleTabsLokraAdmin : public TFrameZelViewInvisibleTabs {
    Q_OBJECT
public:
    using TFrameZelViewInvisibleTabs::TFrameZelViewInvisibleTabs;

protected:
    void AddDynamicViewGenerals() override;
};
