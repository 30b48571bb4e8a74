#pragma once
// The developer's window behind the Debug command: the published versions of
// the project beside the versions in use, and the mobile web service's error log.
#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;

class TFormDebug : public QDialog {
    Q_OBJECT
public:
    explicit TFormDebug(QWidget* parent = nullptr);

    QTableWidget* StringGridVersions = nullptr;
    QPushButton* ButtonVersions = nullptr;
    QPushButton* ButtonDownload = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* ButtonClose = nullptr;

    void ButtonVersionsClick();
    void ButtonDownloadClick() {}  // a place for trying downloads by hand
    void Button1Click();
};
