#pragma once
// Where long-running work writes coloured lines, and the progress bar it moves.
#include <QString>

#include <functional>
#include <memory>

using TZelColor = quint32;  // 0xRRGGBB
constexpr TZelColor clBlack = 0x000000;
constexpr TZelColor clRed = 0xFF0000;
constexpr TZelColor clGreen = 0x008000;

class IZelLog {
public:
    virtual ~IZelLog() = default;
    virtual int GetLogLevel() const = 0;
    virtual void SetLogLevel(int newLogLevel) = 0;
    virtual void LogText(const QString& infoText) = 0;
    virtual void LogText(const QString& infoText, TZelColor colour) = 0;
    virtual void LogText(const QString& infoText, TZelColor colour, bool newLine) = 0;
    virtual void LogText(bool error, const QString& infoText) = 0;
    virtual void LogInfo(int minimumLogLevel, const QString& infoText) = 0;
    virtual void LogError(const QString& errorText) = 0;
};
using IZelLogPtr = std::shared_ptr<IZelLog>;

// The contract every log shares; an implementation supplies the coloured line.
class TZelLogBase : public IZelLog {
public:
    int GetLogLevel() const override { return mLogLevel; }
    void SetLogLevel(int newLogLevel) override { mLogLevel = newLogLevel; }
    void LogText(const QString& infoText) override { LogText(infoText, clBlack); }
    void LogText(const QString& infoText, TZelColor colour) override { LogText(infoText, colour, true); }
    void LogText(const QString& infoText, TZelColor colour, bool newLine) override = 0;
    void LogText(bool error, const QString& infoText) override {
        if (error)
            LogText(QStringLiteral("Fel:  ") + infoText, clRed, true);
        else
            LogText(QStringLiteral("Info: ") + infoText, clGreen, true);
    }
    void LogInfo(int minimumLogLevel, const QString& infoText) override {
        if (GetLogLevel() >= minimumLogLevel) LogText(infoText);
    }
    void LogError(const QString& errorText) override { LogText(true, errorText); }

private:
    int mLogLevel = 0;
};

class IZelProgress {
public:
    virtual ~IZelProgress() = default;
    virtual bool GetVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual int GetMin() const = 0;
    virtual void SetMin(int value) = 0;
    virtual int GetMax() const = 0;
    virtual void SetMax(int value) = 0;
    virtual int GetPosition() const = 0;
    virtual void SetPosition(int value) = 0;
    virtual void Progress() = 0;
};
using IZelProgressPtr = std::shared_ptr<IZelProgress>;

// The process-wide log window. The widget layer installs the provider; until
// then (and in programs without windows) lines go to the Qt category "lokra.log".
// ShowLogWindow shows the window (a no-op without one) and returns its log.
using TZelLogWindowProvider = std::function<IZelLog*(bool show)>;
void SetLogWindowProvider(TZelLogWindowProvider provider);
IZelLog* LogWindow(bool show = true);
