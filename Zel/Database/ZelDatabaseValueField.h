#pragma once
// A field of the current row, read on first access after each move and
// converted when read, with the NULL conventions of every back end. A value
// arrives as text (UTF-8) or raw bytes, or typed (an integer, a double, a
// date-time) from the columns a back end reads typed; a typed value asked
// for in another form reads as its text would, so the back ends agree.
#include "Zel/Database/ZelDatabase.h"
#include "Zel/Database/ZelDatabaseRows.h"

class TZelDatabaseValueField : public IZelDatabaseField {
public:
    void Reset() override { mLoaded = false; }
    bool IsNull() override { return value().IsNull; }
    int AsInteger() override;                // -1 for NULL
    QString AsString() override;             // empty for NULL
    QString AsBlobString() override;         // the value as text
    QByteArray AsBlobAnsiString() override;  // the raw bytes, empty for NULL
    bool AsBoolean() override;               // neither 0 nor -1 (so NULL is false)
    QString AsBooleanString() override;      // "Ja" / "Nej"
    double AsFloat() override;               // -1.0 for NULL
    QDateTime AsDate() override;             // NullDate for NULL
    QUuid AsGUID() override;                 // NullGUID for NULL

protected:
    // The current row's value; text stays valid until the next Reset.
    virtual void LoadValue(TZelFieldValue& value) = 0;

private:
    const TZelFieldValue& value() {
        if (!mLoaded) {
            mValue = TZelFieldValue();
            LoadValue(mValue);
            mLoaded = true;
            mRendered = false;
        }
        return mValue;
    }
    // The value as the server's text: a typed value written as the server writes it.
    QByteArrayView text();

    bool mLoaded = false;
    bool mRendered = false;
    TZelFieldValue mValue;
    QByteArray mText;  // a typed value's text, made on demand
};
