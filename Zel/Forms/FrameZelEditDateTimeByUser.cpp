/*
 * Implements a one-line, always read-only stamp: a caption, date and time pickers, and the user's
 * name. Its DateTime and UserID are filled by the embedding frame's Transfer before this frame is
 * prepared.
 */
#include "Zel/Forms/FrameZelEditDateTimeByUser.h"

#include "Zel/Login/ZelUserInfo.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

TFrameZelEditDateTimeByUser::TFrameZelEditDateTimeByUser(QWidget* parent)
    : TFrameZelEdit(parent),
      LabelDateType(new QLabel),
      DateTimePickerCreateDate(new QDateEdit),
      DateTimePickerCreateTime(new QTimeEdit),
      EditUserID(new QLineEdit) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LabelDateType);
    layout->addWidget(DateTimePickerCreateDate);
    layout->addWidget(DateTimePickerCreateTime);
    layout->addWidget(new QLabel(QStringLiteral("av")));
    layout->addWidget(EditUserID, 1);
    EditUserID->setReadOnly(true);
}

void TFrameZelEditDateTimeByUser::SetDateTimeName(const QString& name) { LabelDateType->setText(name); }

void TFrameZelEditDateTimeByUser::Transfer() {
    TransferDateAndTimePickers(DateTimePickerCreateDate, DateTimePickerCreateTime, DateTime, true);
    // The user's name is looked up only when filling; it goes into a local copy, so no read-back
    // can reach UserID.
    if (mTransferFromRecord) {
        QString user = UserInfo().GetUserWithID(UserID);
        TransferEdit(EditUserID, user, true);
    }
}
