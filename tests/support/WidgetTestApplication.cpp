// A QApplication on the offscreen platform for widget tests
// (GoogleTest programs that test widgets on the databases). Link the object
// library zel_test_widget_application once into the test program.
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {
class TWidgetApplication : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "zel-test";
        static char* argv[] = {name, nullptr};
        mApplication = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { mApplication.reset(); }

private:
    std::unique_ptr<QApplication> mApplication;
};

[[maybe_unused]] ::testing::Environment* const kWidgetApplication =
    ::testing::AddGlobalTestEnvironment(new TWidgetApplication);
}  // namespace
