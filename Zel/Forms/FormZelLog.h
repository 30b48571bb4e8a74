#pragma once
// The log window: a log frame and a close button. Closing only hides it.
#include <QDialog>

class QPushButton;
class TFrameZelLog;

class TFormZelLog : public QDialog {
    Q_OBJECT
public:
    explicit TFormZelLog(QWidget* parent = nullptr);

    TFrameZelLog* FrameZelLogMain = nullptr;
    QPushButton* ButtonClose = nullptr;

private:
    void ButtonCloseClick();
};
