#pragma once
// The About window: the program's name, version and build date, the
// supplier's address and the button to the database-version window.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

class TFormZelAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormZelAbout(QWidget* parent = nullptr);

    // The build date (yyyy-MM-dd) in the user's short date format, or
    // "Hittar inget datum" when it is no date.
    static QString ProgramDateText(const QString& isoDate);

    QLabel* LabelProgramName = nullptr;
    QLabel* LabelVersionCaption = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelDateCaption = nullptr;
    QLabel* LabelDate = nullptr;
    QLabel* LabelCopyright = nullptr;
    QLabel* ImageIcon = nullptr;
    QGroupBox* GroupBoxUpdates = nullptr;
    QToolButton* SpeedButtonUpdatesURL = nullptr;
    QGroupBox* GroupBoxDeveloper = nullptr;
    QPushButton* ButtonDatabaseVersion = nullptr;
    QPushButton* ButtonOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

    bool mHideDatabaseVersion = false;
};
