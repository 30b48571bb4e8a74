#pragma once
// The view of one synchronisation-log entry: its number, type, times, user,
// counter reader and comment, all read-only (an edit leaves the entry as it
// was). The counter reader's name comes from the back-office database.
#include "Zel/Forms/FrameZelEdit.h"

class QLabel;
class QLineEdit;
class QTextEdit;

class TFrameZelEditSyncLog : public TFrameZelEdit {
    Q_OBJECT
public:
    explicit TFrameZelEditSyncLog(QWidget* parent = nullptr);

    QLabel* LabelSyncLogCode;
    QLabel* LabelSyncLogTypeCode;
    QLineEdit* EditStartTime;
    QLineEdit* EditStopTime;
    QLineEdit* EditUserName;
    QLineEdit* EditCounterReaderName;
    QTextEdit* EditComment;

protected:
    void Transfer() override;

private:
    QString mStartTime;
    QString mStopTime;
    QString mUserName;
    QString mCounterReaderName;
};
