#pragma once
// One element of a SOAP message body (document/literal): a name and either a
// text in its XML Schema form or member elements. Values to send are built
// with the typed factories; values received are read with the To...()
// conversions, which raise EZelSoapError (kind Protocol) on malformed content.
// Arrays are elements whose members repeat one item name.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <vector>

class TZelSoapValue {
public:
    TZelSoapValue() = default;

    static TZelSoapValue Int(const QString& name, qint32 value);
    static TZelSoapValue Double(const QString& name, double value);
    static TZelSoapValue String(const QString& name, const QString& value);
    static TZelSoapValue Bool(const QString& name, bool value);
    // Written without a zone, as the wall-clock value it holds (seconds, and
    // milliseconds when there are any).
    static TZelSoapValue DateTime(const QString& name, const QDateTime& value);
    static TZelSoapValue Base64(const QString& name, const QByteArray& value);
    static TZelSoapValue Struct(const QString& name, std::vector<TZelSoapValue> members = {});
    static TZelSoapValue Array(const QString& name, std::vector<TZelSoapValue> items) {
        return Struct(name, std::move(items));
    }
    static TZelSoapValue Nil(const QString& name);  // xsi:nil="true"
    // An element as read from a message.
    static TZelSoapValue Element(const QString& name, const QString& namespaceUri, const QString& text,
                                 std::vector<TZelSoapValue> members, bool nil);

    const QString& Name() const { return mName; }
    const QString& NamespaceUri() const { return mNamespaceUri; }
    const QString& Text() const { return mText; }  // the lexical form
    bool IsNil() const { return mNil; }

    QString ToString() const { return mText; }
    qint32 ToInt() const;
    double ToDouble() const;
    bool ToBool() const;        // "true"/"false", also "1"/"0"
    QDateTime ToDateTime() const;  // wall clock as written; a zone offset is dropped, not applied
    QByteArray ToBase64() const;

    const std::vector<TZelSoapValue>& Members() const { return mMembers; }
    TZelSoapValue& Add(TZelSoapValue member);
    const TZelSoapValue* FindMember(const QString& name) const;
    const TZelSoapValue& Member(const QString& name) const;  // raises when missing
    std::vector<TZelSoapValue> Items(const QString& itemName) const;  // members of that name, in order

private:
    QString mName;
    QString mNamespaceUri;
    QString mText;
    std::vector<TZelSoapValue> mMembers;
    bool mNil = false;
};
