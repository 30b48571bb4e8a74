#pragma once
// A log that any window can place: coloured lines in a read-only text box.
#include "Zel/Core/ZelLog.h"

#include <QWidget>

class QTextEdit;

class TFrameZelLog : public QWidget, public TZelLogBase {
    Q_OBJECT
public:
    explicit TFrameZelLog(QWidget* parent = nullptr);

    // One line per call, whatever newLine says; never throws.
    using TZelLogBase::LogText;
    void LogText(const QString& infoText, TZelColor colour, bool newLine) override;

    bool IncludeDateTime() const { return mIncludeDateTime; }
    void SetIncludeDateTime(bool include) { mIncludeDateTime = include; }

    QTextEdit* RichEditLog = nullptr;

private:
    void AppendLine(const QString& line, TZelColor colour);

    bool mIncludeDateTime = false;
    int mLineCount = 0;
};
