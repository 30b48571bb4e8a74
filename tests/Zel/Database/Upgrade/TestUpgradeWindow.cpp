/*
 * While it lives, routes the upgrade-window provider to its Window and collects shown messages in
 * Messages; the destructor clears both hooks.
 */
#include "tests/Zel/Database/Upgrade/TestUpgradeWindow.h"

#include "Zel/Core/ZelMessages.h"

TTestUpgradeUserInterface::TTestUpgradeUserInterface() {
    SetUpgradeWindowProvider([this] { return &Window; });
    SetMessageHandler([this](const QString& text) { Messages << text; });
}

TTestUpgradeUserInterface::~TTestUpgradeUserInterface() {
    SetUpgradeWindowProvider(nullptr);
    SetMessageHandler(nullptr);
}
