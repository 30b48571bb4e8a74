#pragma once
// The structure versions recorded in the database (VersionInfo), listed anew
// every time the window is shown.
#include <QDialog>

#include <utility>
#include <vector>

class QPushButton;
class QTreeWidget;

// Name and version ("2.1") of each structure row of VersionInfo, in the
// order the database returns them; codes outside 3 to 38 are named
// "Okänd databasstrukturkod: " + code. Empty when the query fails.
std::vector<std::pair<QString, QString>> ReadDatabaseVersions();

class TFormZelDatabaseVersion : public QDialog {
    Q_OBJECT
public:
    explicit TFormZelDatabaseVersion(QWidget* parent = nullptr);

    QTreeWidget* ListViewDatabaseVersions = nullptr;
    QPushButton* ButtonClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
