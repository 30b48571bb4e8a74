// A QCoreApplication for GoogleTest programs whose code needs an event loop
// (network calls, processes). Link this file into the test program once.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {
class TQtTestApplication : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "zel-test";
        static char* argv[] = {name, nullptr};
        mApplication = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { mApplication.reset(); }

private:
    std::unique_ptr<QCoreApplication> mApplication;
};

[[maybe_unused]] ::testing::Environment* const kQtTestApplication =
    ::testing::AddGlobalTestEnvironment(new TQtTestApplication);
}  // namespace
