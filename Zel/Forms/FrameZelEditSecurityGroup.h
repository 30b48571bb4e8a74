/*
 * Declares the group frame, captioned "Grupp", whose Transfer pairs EditName with Name and
 * EditComment with AComment.
 */
#pragma once
// A group: its name and comment.
#include "Zel/Forms/FrameZelEdit.h"

class TFrameZelEditSecurityGroup : public TFrameZelEdit {
    Q_OBJECT
public:
    explicit TFrameZelEditSecurityGroup(QWidget* parent = nullptr);
    QString GetCaption() const override { return QStringLiteral("Grupp"); }

    QLineEdit* EditName;
    QLineEdit* EditComment;

protected:
    void Transfer() override;
};
