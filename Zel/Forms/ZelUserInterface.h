#pragma once
// Connects the layers without widgets to the windows: the log window, the
// message box and the SQL-wait cursor. Call once after the QApplication exists.
void InstallZelUserInterface();
