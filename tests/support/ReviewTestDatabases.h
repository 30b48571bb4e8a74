#pragma once
// The two databases reading review works on, fresh for one test program
// (TProductTestDatabases), and this thread's back end connected to them as
// their owner: the product database as the standard connection, the back
// office as the alternate one. The back end counts its statements.
#include "tests/support/CountingBackEnd.h"
#include "tests/support/ProductTestDatabases.h"

class TReviewTestDatabases : public TProductTestDatabases {
public:
    // Raises std::runtime_error when a database cannot be made or reached.
    TReviewTestDatabases();

    TCountingBackEnd& BackEnd() { return *mCounter; }

private:
    std::shared_ptr<TCountingBackEnd> mCounter;
    TTestBackEnd mBackEnd;
};
