#pragma once
// The two databases reading review works on, fresh for one test program: a
// product database at the newest structure and a back-office database, both
// installed with the program's own scripts, and this thread's back end
// connected to them (the product database as the standard connection, the
// back office as the alternate one). The back end counts its statements.
#include "tests/support/CountingBackEnd.h"
#include "tests/support/TestDatabase.h"

#include <QStringList>

#include <memory>

class TReviewTestDatabases {
public:
    // Raises std::runtime_error when a database cannot be made or installed.
    TReviewTestDatabases();
    ~TReviewTestDatabases();
    TReviewTestDatabases(const TReviewTestDatabases&) = delete;
    TReviewTestDatabases& operator=(const TReviewTestDatabases&) = delete;

    const TTestDatabase& Product() const { return *mProduct; }
    const TTestDatabase& Kvarn() const { return *mKvarn; }
    TCountingBackEnd& BackEnd() { return *mBackEnd; }

    // What another process passes to Connect to reach the same databases.
    QStringList ConnectionArguments() const;
    // Connects the calling thread of a helper process: a new back end with
    // both connections. False when either connection fails.
    static bool Connect(const QStringList& connectionArguments);

private:
    std::unique_ptr<TTestDatabase> mProduct;
    std::unique_ptr<TTestDatabase> mKvarn;
    std::shared_ptr<TCountingBackEnd> mBackEnd;
};
