#pragma once
// A field whose value arrives as text (UTF-8) or raw bytes, converted only
// when it is read, with the NULL conventions of every back end.
#include "Zel/Database/ZelDatabase.h"

#include <QByteArrayView>

class TZelDatabaseTextField : public IZelDatabaseField {
public:
    void Reset() override { mLoaded = false; }
    bool IsNull() override;
    int AsInteger() override;             // -1 for NULL
    QString AsString() override;          // empty for NULL
    QString AsBlobString() override;      // the value as text
    QByteArray AsBlobAnsiString() override;  // the raw bytes, empty for NULL
    bool AsBoolean() override;            // neither 0 nor -1 (so NULL is false)
    QString AsBooleanString() override;   // "Ja" / "Nej"
    double AsFloat() override;            // -1.0 for NULL
    QDateTime AsDate() override;          // NullDate for NULL
    QUuid AsGUID() override;              // NullGUID for NULL

protected:
    // The current row's value; the bytes stay valid until the next Reset.
    virtual QByteArrayView LoadValue(bool& isNull) = 0;

private:
    QByteArrayView value();

    bool mLoaded = false;
    bool mIsNull = true;
    QByteArrayView mValue;
};
