#pragma once
// Exceptions of the framework. Database back ends report and return false;
// record code and programming errors throw one of these.
#include <QString>
#include <stdexcept>

// A failure the user is told about: the text is the message shown
// (for example "InsertReading misslyckades").
class EZelError : public std::runtime_error {
public:
    explicit EZelError(const QString& message)
        : std::runtime_error(message.toStdString()), mMessage(message) {}
    const QString& Message() const { return mMessage; }
    // The error of a step that failed: "<what> misslyckades".
    static EZelError Failed(const QString& what) { return EZelError(what + QStringLiteral(" misslyckades")); }

private:
    QString mMessage;
};

// A state correct code never reaches. The text is kept exactly as raised
// (most begin with "Internt fel: ").
class EZelInternalError : public EZelError {
public:
    using EZelError::EZelError;
};
