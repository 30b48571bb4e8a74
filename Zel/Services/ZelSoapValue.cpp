/*
 * Builds TZelSoapValue elements from C++ values in their XML Schema lexical form, and converts
 * received text back, raising Protocol errors on malformed content. Every factory ends in Element
 * with an empty namespace, which the envelope writer later replaces with the service's own. Member
 * lookups compare local names only.
 */
#include "Zel/Services/ZelSoapValue.h"

#include "Zel/Core/ZelFormat.h"
#include "Zel/Services/ZelSoapError.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {
TZelSoapValue scalar(const QString& name, const QString& text) {
    return TZelSoapValue::Element(name, QString(), text, {}, false);
}

// Quotes at most the first 80 characters of the offending text.
EZelSoapError malformed(const TZelSoapValue& value, const char* what) {
    return EZelSoapError(EZelSoapError::TKind::Protocol,
                         Format("elementet %s har inte %s: \"%s\"", value.Name(), QString::fromLatin1(what),
                                value.Text().left(80)));
}

QString doubleText(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // The shortest text that reads back as the same double, with "." whatever the locale.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
}  // namespace

TZelSoapValue TZelSoapValue::Int(const QString& name, qint32 value) { return scalar(name, QString::number(value)); }

TZelSoapValue TZelSoapValue::Double(const QString& name, double value) { return scalar(name, doubleText(value)); }

TZelSoapValue TZelSoapValue::String(const QString& name, const QString& value) { return scalar(name, value); }

TZelSoapValue TZelSoapValue::Bool(const QString& name, bool value) {
    return scalar(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

// An invalid QDateTime raises a Request error. The time spec is not written. For example, 08:05:03
// with 250 ms gives "08:05:03.250", and without milliseconds "08:05:03".
TZelSoapValue TZelSoapValue::DateTime(const QString& name, const QDateTime& value) {
    if (!value.isValid())
        throw EZelSoapError(EZelSoapError::TKind::Request, Format("elementet %s har ingen giltig tidpunkt", name));
    const QTime time = value.time();
    return scalar(name, value.date().toString(QStringLiteral("yyyy-MM-dd")) + u'T' +
                            time.toString(time.msec() != 0 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss")));
}

TZelSoapValue TZelSoapValue::Base64(const QString& name, const QByteArray& value) {
    return scalar(name, QString::fromLatin1(value.toBase64()));
}

TZelSoapValue TZelSoapValue::Struct(const QString& name, std::vector<TZelSoapValue> members) {
    return Element(name, QString(), QString(), std::move(members), false);
}

TZelSoapValue TZelSoapValue::Nil(const QString& name) { return Element(name, QString(), QString(), {}, true); }

TZelSoapValue TZelSoapValue::Element(const QString& name, const QString& namespaceUri, const QString& text,
                                     std::vector<TZelSoapValue> members, bool nil) {
    TZelSoapValue value;
    value.mName = name;
    value.mNamespaceUri = namespaceUri;
    value.mText = text;
    value.mMembers = std::move(members);
    value.mNil = nil;
    return value;
}

// Surrounding blanks are allowed. Empty text or a value outside qint32, such as "2147483648",
// fails.
qint32 TZelSoapValue::ToInt() const {
    bool ok = false;
    const qint32 value = mText.trimmed().toInt(&ok);
    if (!ok) throw malformed(*this, "ett heltal");
    return value;
}

double TZelSoapValue::ToDouble() const {
    const QString text = mText.trimmed();
    if (text == u"INF") return std::numeric_limits<double>::infinity();
    if (text == u"-INF") return -std::numeric_limits<double>::infinity();
    if (text == u"NaN") return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double value = text.toDouble(&ok);  // always "." as decimal separator
    if (!ok) throw malformed(*this, "ett flyttal");
    return value;
}

// The comparisons are case-sensitive, so "True" is refused.
bool TZelSoapValue::ToBool() const {
    const QString text = mText.trimmed();
    if (text == u"true" || text == u"1") return true;
    if (text == u"false" || text == u"0") return false;
    throw malformed(*this, "ett sanningsvärde");
}

QDateTime TZelSoapValue::ToDateTime() const {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(?:Z|[+-]\d{2}:\d{2})?$)"));
    const QRegularExpressionMatch match = pattern.match(mText.trimmed());
    if (!match.hasMatch()) throw malformed(*this, "en tidpunkt");
    // The fraction is cut to milliseconds, not rounded: "5" becomes "500" and 500 ms, while
    // "123456" becomes 123 ms; no fraction gives 0.
    const int msec = match.captured(7).leftJustified(3, u'0').left(3).toInt();
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), msec);
    // The pattern only checks digit counts; this refuses values such as month 13 or hour 25.
    if (!date.isValid() || !time.isValid()) throw malformed(*this, "en tidpunkt");
    // The result is labelled UTC while holding the wall-clock digits as written.
    return QDateTime(date, time, Qt::UTC);
}

QByteArray TZelSoapValue::ToBase64() const {
    // Whitespace is stripped because encoded data may be line-wrapped; a character outside Latin-1
    // becomes "?" and makes decoding fail.
    QByteArray text = mText.toLatin1();
    text.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) throw malformed(*this, "base64-data");
    return *decoded;
}

// The returned reference points into mMembers and is invalidated by the next Add, which may
// reallocate the vector.
TZelSoapValue& TZelSoapValue::Add(TZelSoapValue member) {
    mMembers.push_back(std::move(member));
    return mMembers.back();
}

// The first member with that local name wins; its namespace is not compared.
const TZelSoapValue* TZelSoapValue::FindMember(const QString& name) const {
    for (const TZelSoapValue& member : mMembers)
        if (member.mName == name) return &member;
    return nullptr;
}

const TZelSoapValue& TZelSoapValue::Member(const QString& name) const {
    if (const TZelSoapValue* member = FindMember(name)) return *member;
    throw EZelSoapError(EZelSoapError::TKind::Protocol, Format("elementet %s saknar %s", mName, name));
}

// Returns copies, in document order; members with other names are skipped.
std::vector<TZelSoapValue> TZelSoapValue::Items(const QString& itemName) const {
    std::vector<TZelSoapValue> items;
    for (const TZelSoapValue& member : mMembers)
        if (member.mName == itemName) items.push_back(member);
    return items;
}
