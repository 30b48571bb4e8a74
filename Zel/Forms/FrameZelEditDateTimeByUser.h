#pragma once
// "Skapad 2024-05-17 13:45 av anna (Anna Ek)": a date and time with the
// user who stamped it, always read-only. A frame that embeds it maps its
// item's date and user fields to DateTime and UserID (TransferDouble,
// TransferInteger).
#include "Zel/Forms/FrameZelEdit.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;

class TFrameZelEditDateTimeByUser : public TFrameZelEdit {
    Q_OBJECT
public:
    explicit TFrameZelEditDateTimeByUser(QWidget* parent = nullptr);

    QDateTime DateTime;
    int UserID = -1;

    void SetDateTimeName(const QString& name);
    void SetIsCreateDate() { SetDateTimeName(QStringLiteral("Skapad")); }
    void SetIsModifyDate() { SetDateTimeName(QStringLiteral("Ändrad")); }
    void SetIsReportDate() { SetDateTimeName(QStringLiteral("Utskriven")); }
    void SetIsSignedDate() { SetDateTimeName(QStringLiteral("Signerad")); }

    QLabel* LabelDateType;
    QDateEdit* DateTimePickerCreateDate;
    QTimeEdit* DateTimePickerCreateTime;
    QLineEdit* EditUserID;

protected:
    void Transfer() override;
};
