#pragma once
// Help for the program's user: its manual (ZelManual.h) in one window of
// the program, opened at the contents, at the search, or by F1 at the page
// of the window in front. The product installs its manual once at start.
#include <QString>

class QWidget;
class TFormZelHelp;
class TZelManual;

// The manual in folder (e.g. ":/manual/sv"), and F1 for every window of the program.
void InstallZelHelp(const QString& folder);
// The installed manual; an empty one before InstallZelHelp.
const TZelManual& ZelManual();

// The help window, created on first use. While a modal dialog is open it
// opens modal over it, so that it can be read and used.
TFormZelHelp& ZelHelpWindow();
void ShowZelHelpContents();
void ShowZelHelpSearch();
// The page of the widget's window (F1 passes the focused widget): the first
// of the widget and its parents, then of the window's visible parts, then of
// the window itself, that the manual has a page for; the start page otherwise.
void ShowZelHelpFor(QWidget* widget);
QString ZelHelpPageFor(const TZelManual& manual, QWidget* widget);
// The manual's page on the help window itself.
void ShowZelHelpOnHelp();
