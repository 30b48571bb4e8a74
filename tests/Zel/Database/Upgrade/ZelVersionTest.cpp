// Versions, the chain of supported versions a structure class creates, and
// the lookups the upgrade relies on (no database).
#include "LokraAdmin/Database/LokraDatabaseStructureUpgrader.h"
#include "Zel/Database/Upgrade/ZelSupportedVersions.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Runs f and returns the message of the EZelError it throws, or "<no error>" when it returns
// normally. Any other exception goes on to the test framework.
QString errorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const EZelError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// "1.0-2.1": the versions of a structure that exist, when they are consecutive.
QString existingRange(int structureCode) {
    QString first, last;
    // Walks every version below 5.0 with NextVersion. By the StepsAndOrder cases, that step rolls
    // 1.9 over to 2.0, so the loop visits 0.0, 0.1 … 4.9.
    for (TVersion v(0, 0); v.LessThan(TVersion(5, 0)); v = v.NextVersion()) {
        if (!TAllSupportedVersions::VersionExists(structureCode, v)) continue;
        // The first existing version becomes the start of the range. A later existing version
        // whose predecessor is missing means there is a hole. For example, with 1.1 and 1.3
        // present but 1.2 absent, 1.3 finds 1.2 missing and the result is "gap".
        if (first.isEmpty())
            first = v.DisplayString();
        else if (!TAllSupportedVersions::VersionExists(structureCode, v.PreviousVersion()))
            return QStringLiteral("gap");
        last = v.DisplayString();
    }
    // A structure with no version at all below 5.0 reads as "none", not as an empty range.
    return first.isEmpty() ? QStringLiteral("none") : first + u'-' + last;
}
}  // namespace

TEST(Version, StepsAndOrder) {
    const struct {
        TVersion v;
        const char* previous;
        const char* next;
        int id;
    } cases[] = {
        {{1, 0}, "0.9", "1.1", 10},
        {{1, 9}, "1.8", "2.0", 19},
        {{2, 0}, "1.9", "2.1", 20},
        {{4, 9}, "4.8", "5.0", 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v.DisplayString().toStdString());
        EXPECT_EQ(c.v.PreviousVersion().DisplayString(), QLatin1String(c.previous));
        EXPECT_EQ(c.v.NextVersion().DisplayString(), QLatin1String(c.next));
        EXPECT_EQ(int(c.v.VersionID()), c.id);
        EXPECT_TRUE(c.v.PreviousVersion().LessThan(c.v));
        EXPECT_FALSE(c.v.LessThan(c.v.PreviousVersion()));
        EXPECT_FALSE(c.v.LessThan(c.v));
        EXPECT_TRUE(c.v.NextVersion().PreviousVersion().Equal(c.v));
    }
    EXPECT_TRUE(TVersion(1, 9).LessThan(TVersion(2, 0)));
    EXPECT_FALSE(TVersion(2, 0).LessThan(TVersion(1, 9)));
}

TEST(Version, IDOutsideItsRange) {
    // A major of 5 or more, or a minor of 10 or more, has no id. VersionID throws an EZelError
    // whose text names which part is out of range.
    EXPECT_EQ(errorText([] { TVersion(5, 0).VersionID(); }), "Unknown major version i VersionID");
    EXPECT_EQ(errorText([] { TVersion(1, 10).VersionID(); }), "Unknown minor version i VersionID");
}

TEST(SupportedVersions, TheNewestProductVersionCreatesEveryVersionItNeeds) {
    {
        // Constructing this one object registers every structure version it needs. The ranges
        // below hold only while it is alive.
        const TSupportedVersionLokra newest(2, 2);
        // Each structure from the bottom of its range up to what a product version requires.
        EXPECT_EQ(existingRange(dsLokra), "1.0-2.2");
        EXPECT_EQ(existingRange(dsZelCommon), "1.1-2.0");
        EXPECT_EQ(existingRange(dsZelACL), "1.1-1.4");
        EXPECT_EQ(existingRange(dsZelAccount), "1.1-1.5");
        EXPECT_EQ(existingRange(dsZelStrings), "1.0-1.1");
        EXPECT_EQ(existingRange(dsZelRoute), "1.0-1.0");
        EXPECT_EQ(newest.ScriptName(), "LOKRA22");
    }
    // Once newest is destroyed the registry is empty again, so a registered version lives as long
    // as the object that created it.
    EXPECT_EQ(TAllSupportedVersions::Count(), 0);
}

TEST(SupportedVersions, OutsideTheClassRange) {
    const struct {
        std::function<void()> create;
        const char* error;
    } cases[] = {
        {[] { TSupportedVersionZelCommon(2, 1); }, "Unsupported version of ZelCommon"},
        {[] { TSupportedVersionZelAccount(1, 6); }, "Unsupported version of ZelAccount"},
        {[] { TSupportedVersionZelACL(1, 0); }, "Unsupported version of ZelACL"},
        {[] { TSupportedVersionZelStrings(0, 9); }, "Unsupported version of ZelStrings"},
        {[] { TSupportedVersionZelRoute(1, 1); }, "Unsupported version of ZelRoute"},
        {[] { TSupportedVersionLokra(2, 3); }, "Unsupported version of Lokra"},
    };
    // Each construction throws its error, and the count of zero shows that a refused construction
    // leaves nothing registered.
    for (const auto& c : cases) EXPECT_EQ(errorText(c.create), QLatin1String(c.error));
    EXPECT_EQ(TAllSupportedVersions::Count(), 0);
}

TEST(SupportedVersions, LookupFindsTheLastCreated) {
    const TSupportedVersionZelCommon first(1, 3);
    {
        // first brings three entries (1.1, 1.2, 1.3) and second adds only its own 1.3, giving
        // four.
        const TSupportedVersionZelCommon second(1, 3);  // 1.1 and 1.2 exist: only itself is new
        EXPECT_EQ(TAllSupportedVersions::Count(), 4);
        // With two registrations of ZelCommon 1.3, the lookup returns the one created last. After
        // second is destroyed, it falls back to first.
        EXPECT_EQ(&TAllSupportedVersions::GetSupportedVersion(dsZelCommon, 1, 3), &second);
    }
    EXPECT_EQ(&TAllSupportedVersions::GetSupportedVersion(dsZelCommon, 1, 3), &first);
    EXPECT_EQ(errorText([] { TAllSupportedVersions::GetSupportedVersion(dsLokra, 3, 0); }),
              "Could not find supported version 3.0 of Lokra");
}

TEST(StructureUpgrader, CanUpgradeToTheVersionsOfItsClass) {
    // CreateLatest builds the upgrader at the newest Lokra version, 2.2, whose id is 22.
    const auto latest = TDatabaseStructureUpgraderLokra::CreateLatest("Lokra", "LokraSystem", "secret");
    EXPECT_EQ(latest->Version().DisplayString(), "2.2");
    EXPECT_EQ(int(latest->LastNewVersionID()), 22);
    EXPECT_TRUE(latest->CanUpgrade());
    // 2.3 lies above Lokra's range, which ends at 2.2, so an upgrader built for it cannot upgrade.
    EXPECT_FALSE(TDatabaseStructureUpgraderLokra(2, 3, "Lokra", "LokraSystem", "secret").CanUpgrade());
}
