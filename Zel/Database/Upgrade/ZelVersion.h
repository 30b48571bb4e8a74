#pragma once
// A structure version: major and minor, the minor running from 0 to 9, so
// that the version after 1.9 is 2.0 and the one before 2.0 is 1.9.
#include <QString>

// major × 10 + minor, for majors 0 to 4.
enum TVersionID : int {
    VersionID00 = 0,
    VersionID49 = 49,
};

class TVersion {
public:
    TVersion() = default;
    TVersion(int major, int minor) : mMajor(major), mMinor(minor) {}

    int Major() const { return mMajor; }
    int Minor() const { return mMinor; }

    bool Equal(const TVersion& other) const { return mMajor == other.mMajor && mMinor == other.mMinor; }
    // Major first, then minor.
    bool LessThan(const TVersion& other) const {
        return mMajor < other.mMajor || (mMajor == other.mMajor && mMinor < other.mMinor);
    }
    TVersion PreviousVersion() const;
    TVersion NextVersion() const;
    // "2.1"
    QString DisplayString() const;
    // Throws EZelInternalError for a major above 4 or a minor above 9.
    TVersionID VersionID() const;

private:
    int mMajor = 0;
    int mMinor = 0;
};
