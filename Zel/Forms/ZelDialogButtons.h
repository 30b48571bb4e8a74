#pragma once
// The "OK" (default, accepts) and "Avbryt" (rejects) buttons of a dialog,
// right-aligned in a row for the dialog's layout; both run as commands
// (ZelCommandRunner.h).
class QDialog;
class QHBoxLayout;
class QPushButton;
class QString;

QHBoxLayout* CreateOKCancelButtons(QDialog* dialog, QPushButton*& buttonOK, QPushButton*& buttonCancel);

// One default button that closes the dialog (accepts it), right-aligned in a
// row for the dialog's layout; it runs as a command.
QHBoxLayout* CreateCloseButton(QDialog* dialog, const QString& caption, QPushButton*& button);
