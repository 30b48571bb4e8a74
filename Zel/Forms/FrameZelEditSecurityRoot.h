#pragma once
// The view of the security branch: how many users, logged-in users and groups
// there are, one count below the other.
#include "Zel/Forms/FrameZelEdit.h"

class TFrameZelEditSecurityRoot : public TFrameZelEdit {
    Q_OBJECT
public:
    explicit TFrameZelEditSecurityRoot(QWidget* parent = nullptr);
    static bool ReadOnly() { return true; }
    QString GetCaption() const override { return QStringLiteral("Säkerhet"); }
};

// Registers the frames of the security nodes under their class names; the
// lists of users, logged-in users and groups show their count.
void RegisterZelEditSecurityFrames();
