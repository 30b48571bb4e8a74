// A QGuiApplication (offscreen unless a platform is chosen) for GoogleTest
// programs whose code measures or paints text. Link this file once.
#include <QGuiApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

namespace {
class TGuiTestApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "zel-test";
        static char* argv[] = {name, nullptr};
        mApplication = std::make_unique<QGuiApplication>(argc, argv);
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    }
    void TearDown() override { mApplication.reset(); }

private:
    std::unique_ptr<QGuiApplication> mApplication;
};

[[maybe_unused]] ::testing::Environment* const kGuiTestApplication =
    ::testing::AddGlobalTestEnvironment(new TGuiTestApplication);
}  // namespace
