/*
 * Steps, prints and encodes versions whose minor runs from 0 to 9, so steps wrap at the major. 2.0
 * steps back to 1.9, 1.9 steps forward to 2.0, and 2.1 encodes as 21.
 */
#include "Zel/Database/Upgrade/ZelVersion.h"

#include "Zel/Core/ZelErrors.h"

TVersion TVersion::PreviousVersion() const {
    return mMinor > 0 ? TVersion(mMajor, mMinor - 1) : TVersion(mMajor - 1, 9);
}

TVersion TVersion::NextVersion() const { return mMinor < 9 ? TVersion(mMajor, mMinor + 1) : TVersion(mMajor + 1, 0); }

QString TVersion::DisplayString() const { return QString::number(mMajor) + u'.' + QString::number(mMinor); }

TVersionID TVersion::VersionID() const {
    if (mMajor < 0 || mMajor > 4) throw EZelInternalError(QStringLiteral("Unknown major version i VersionID"));
    if (mMinor < 0 || mMinor > 9) throw EZelInternalError(QStringLiteral("Unknown minor version i VersionID"));
    return static_cast<TVersionID>(mMajor * 10 + mMinor);
}
