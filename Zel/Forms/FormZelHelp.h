#pragma once
// The user manual's window: the table of contents ("Innehåll") and the
// search ("Sök") beside the page. One window for the run (ZelHelp.h).
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;
class TZelManual;

class TFormZelHelp : public QWidget {
    Q_OBJECT
public:
    explicit TFormZelHelp(const TZelManual& manual, QWidget* parent = nullptr);

    QTabWidget* TabWidgetNavigation = nullptr;
    QTreeWidget* TreeWidgetContents = nullptr;
    QLineEdit* EditSearch = nullptr;
    QListWidget* ListWidgetHits = nullptr;
    QTextBrowser* TextBrowserPage = nullptr;

    void ShowContents();
    void ShowSearch();
    // A page of the manual (a file name with an optional "#anchor").
    void ShowPage(const QString& page);
    // The file name of the page shown.
    QString CurrentPage() const;

private:
    void search();
    void openHit(int row);
    void markInContents(const QUrl& url);

    const TZelManual& mManual;
};
