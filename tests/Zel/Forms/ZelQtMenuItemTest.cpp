// The menu bar as the access-control filter walks it.
#include "Zel/Forms/ZelQtMenuItem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

class TestZelQtMenuItem : public QObject {
    Q_OBJECT

private slots:
    // Builds a bar with one menu holding two actions around a separator, wraps the bar in a
    // TZelQtMenuItem and walks it by index, then hides and disables through the wrapper and checks
    // the QActions.
    void walksMenusAndHidesActions() {
        QMenuBar bar;
        bar.setObjectName("MainMenuMainZel");
        QMenu* tools = bar.addMenu("Verkt&yg");
        tools->setObjectName("MenuTools");
        QAction* settings = tools->addAction("Inställningar...");
        settings->setObjectName("ActionToolsSettings");
        tools->addSeparator();
        QAction* upgrade = tools->addAction("&Uppgradera...");
        upgrade->setObjectName("ActionToolsUpgrade");

        // The root's ComponentName is the object name of the widget it wraps.
        TZelQtMenuItem root(&bar);
        QCOMPARE(root.ComponentName(), QString("MainMenuMainZel"));
        QCOMPARE(root.ActionName(), QString());
        QCOMPARE(root.SubItemCount(), 1);
        auto menu = root.SubItem(0);
        QCOMPARE(menu->ComponentName(), QString("MenuTools"));
        QCOMPARE(menu->ActionName(), QString());  // a sub-menu has no action to check
        QCOMPARE(menu->SubItemCount(), 2);  // separators are not items
        auto second = menu->SubItem(1);
        QCOMPARE(second->ActionName(), QString("ActionToolsUpgrade"));
        // An index past the last item gives a null item instead of throwing.
        QVERIFY(!menu->SubItem(2));

        // Visibility and enabled state are set by separate calls; the other action in the menu
        // keeps its state.
        second->SetVisible(false);
        second->SetEnabled(false);
        QVERIFY(!upgrade->isVisible());
        QVERIFY2(!upgrade->isEnabled(), "a hidden command's shortcut must do nothing");
        QVERIFY(settings->isEnabled());
        // Hiding a sub-menu's item hides the bar's action for that menu.
        menu->SetVisible(false);
        QVERIFY(!tools->menuAction()->isVisible());
    }
};

QTEST_MAIN(TestZelQtMenuItem)
#include "ZelQtMenuItemTest.moc"
