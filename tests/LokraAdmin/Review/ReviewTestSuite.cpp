/*
 * Keeps the review tests' databases and rows as single instances, made on first use and held in a
 * gtest environment whose TearDown drops them. Rows are dropped before databases because
 * TReviewData holds a reference to the databases. The file also loads reading infos one at a time
 * and reads a reading's history notes.
 */
#include "tests/LokraAdmin/Review/ReviewTestSuite.h"

#include "Zel/Records/CurrentUserID.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {
// Made on first use; dropped when the tests end, while this thread's back end still exists.
class TReviewEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        rows.reset();
        databases.reset();
    }
    static inline std::unique_ptr<TReviewTestDatabases> databases;
    static inline std::unique_ptr<TReviewData> rows;
};

// Registered during static initialization, so gtest calls TearDown when all tests end.
[[maybe_unused]] ::testing::Environment* const kReviewEnvironment =
    ::testing::AddGlobalTestEnvironment(new TReviewEnvironment);
}  // namespace

// The locale and the current user are set before the databases are made, and only on the first
// call.
TReviewTestDatabases& ReviewDatabases() {
    if (!TReviewEnvironment::databases) {
        // The numbers and dates reviewers see, and a user for the record locks.
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
        SetCurrentUserID(1);
        TReviewEnvironment::databases = std::make_unique<TReviewTestDatabases>();
    }
    return *TReviewEnvironment::databases;
}

const TReviewData& ReviewRows() {
    if (!TReviewEnvironment::rows) TReviewEnvironment::rows = std::make_unique<TReviewData>(ReviewDatabases());
    return *TReviewEnvironment::rows;
}

std::vector<TReadingInfo*> TLoadedReadings::Pointers() const {
    std::vector<TReadingInfo*> pointers;
    for (const auto& info : Infos) pointers.push_back(info.get());
    return pointers;
}

// Each info gets its code and then Load. An empty list gives no infos.
TLoadedReadings LoadReadings(const QList<int>& readingCodes) {
    TLoadedReadings loaded;
    for (int code : readingCodes) {
        loaded.Infos.push_back(std::make_unique<TReadingInfo>());
        loaded.Infos.back()->SetReadingCode(code);
        loaded.Infos.back()->Load();
    }
    return loaded;
}

QStringList ReadingHistoryOf(int readingCode) {
    const QString notes = ReviewDatabases().Product().Value(
        QStringLiteral("select string_agg(Name, '|' order by ZelJournalCode) from ZelJournal "
                       "where TableTypeCode=106 and TableCode=%1 and Subject='Historik' and CreateUserID=1 "
                       "and CreateDate::date=current_date")
            .arg(readingCode));
    // Guards the empty case: splitting an empty string would give one empty note instead of none.
    return notes.isEmpty() ? QStringList() : notes.split(u'|');
}
