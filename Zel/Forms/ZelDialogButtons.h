#pragma once
// The "OK" (default, accepts) and "Avbryt" (rejects) buttons of a dialog,
// right-aligned in a row for the dialog's layout; both run as commands
// (ZelCommandRunner.h).
class QDialog;
class QHBoxLayout;
class QPushButton;

QHBoxLayout* CreateOKCancelButtons(QDialog* dialog, QPushButton*& buttonOK, QPushButton*& buttonCancel);
