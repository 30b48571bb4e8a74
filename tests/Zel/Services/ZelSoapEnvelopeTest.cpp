/*
 * Tests the SOAP 1.1 envelope writer and reader on TZelSoapValue trees. Each scalar type, as well
 * as texts, structs, arrays and nil, is written as one request and must read back unchanged, and
 * the exact bytes of one request are fixed. The text readers are also fed raw element text
 * directly. Malformed scalars and input that is no SOAP 1.1 envelope must raise EZelSoapError of
 * kind Protocol, while values XML cannot carry raise kind Request. The reader's limits on size,
 * depth, attributes and element count are tested one past each limit and exactly at it.
 */
#include "Zel/Services/ZelSoapEnvelope.h"
#include "Zel/Services/ZelSoapError.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {
// The namespace of every round-tripped body element; roundTrip checks that it comes back on the
// element.
const QString kNs = QStringLiteral("http://webservice.zel.example/Test/");
using V = TZelSoapValue;

// Writes the members as the parameters of one request and reads them back.
std::vector<V> roundTrip(std::vector<V> members) {
    // The members become the parameters of an operation named Op. The message must read back as no
    // fault, with the same name and namespace.
    const TZelSoapMessage message = ReadSoapEnvelope(WriteSoapEnvelope(kNs, V::Struct(QStringLiteral("Op"), members)));
    EXPECT_FALSE(message.IsFault);
    EXPECT_EQ(message.Body.Name(), "Op");
    EXPECT_EQ(message.Body.NamespaceUri(), kNs);
    return message.Body.Members();
}

// Builds an element straight from its text without the writer, so the To* readers see text in
// forms the writer never produces.
V scalarWithText(const QString& text) { return V::Element(QStringLiteral("v"), QString(), text, {}, false); }

// Returns the kind of the EZelSoapError the action throws. When nothing is thrown it records a
// failure and returns Address, so the test fails whatever kind it expects.
EZelSoapError::TKind kindOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EZelSoapError& e) {
        return e.Kind();
    }
    ADD_FAILURE() << "no EZelSoapError";
    return EZelSoapError::TKind::Address;
}

// levels elements, each inside the one before, around the text "x".
QByteArray nested(int levels) { return QByteArray("<a>").repeated(levels) + 'x' + QByteArray("</a>").repeated(levels); }

// An envelope whose body element holds content (Envelope, Body and A are three levels).
QByteArray envelopeAround(const QByteArray& content) {
    // Wrapping adds three levels, so nested(n) inside reaches depth n + 3. nested(SoapMaxDepth -
    // 3) is exactly at the limit, and nested(SoapMaxDepth - 2) is one past it; nested(2) itself is
    // "<a><a>x</a></a>".
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><A>" + content +
           "</A></s:Body></s:Envelope>";
}

// count attributes a0="0" a1="1" ..., each preceded by a blank.
QByteArray manyAttributes(int count) {
    // manyAttributes(2) gives ` a0="0" a1="1"`.
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + '"';
    return text;
}

// Returns the thrown error's message. When nothing is thrown it returns a text that no expected
// message starts with, so the comparison fails.
QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EZelSoapError& e) {
        return e.Message();
    }
    return QStringLiteral("no EZelSoapError");
}
}  // namespace

TEST(ZelSoapEnvelope, IntegersRoundTrip) {
    // Zero, minus one and both ends of the 32-bit range.
    const qint32 values[] = {0, -1, 4711, std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min()};
    std::vector<V> sent;
    for (qint32 v : values)
        sent.push_back(V::Int(QStringLiteral("i"), v));
    const std::vector<V> read = roundTrip(sent);
    ASSERT_EQ(read.size(), std::size(values));
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].ToInt(), values[i]);
}

TEST(ZelSoapEnvelope, DoublesRoundTripExactly) {
    // Includes decimal fractions with no exact binary form, magnitudes near both ends of the
    // range, the smallest subnormal and both infinities. Each must read back as the very same
    // double.
    const double values[] = {0.0,
                             -1.0,
                             0.1,
                             98765.4,
                             1234.5678,
                             1e300,
                             -2.5e-308,
                             5e-324,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    std::vector<V> sent;
    for (double v : values)
        sent.push_back(V::Double(QStringLiteral("d"), v));
    // NaN is appended separately because it never compares equal, not even to itself, so it is
    // checked with isnan instead.
    sent.push_back(V::Double(QStringLiteral("d"), std::numeric_limits<double>::quiet_NaN()));
    const std::vector<V> read = roundTrip(sent);
    ASSERT_EQ(read.size(), std::size(values) + 1);
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(read[i].ToDouble(), values[i]) << read[i].Text().toStdString();
    EXPECT_TRUE(std::isnan(read.back().ToDouble()));
    EXPECT_EQ(read[2].Text(), "0.1");  // "." and the shortest form, whatever the locale
}

TEST(ZelSoapEnvelope, TextsRoundTripWithSwedishAndXmlSpecialCharacters) {
    // XML readers turn "\r\n" and a lone "\r" into "\n". These texts come back unchanged only if
    // the carriage returns survive writing, along with the blanks at both ends and the character
    // outside the Basic Multilingual Plane.
    const QString values[] = {
        QString(),
        QStringLiteral("Räkneverk på Östra gården, ÅÄÖ åäö é ü"),
        QStringLiteral("<a href=\"x\">&amp; 'y' ]]> </a>"),
        QStringLiteral("rad 1\r\nrad 2\nrad 3\r"),
        QStringLiteral("  blanka runt om\t"),
        QStringLiteral("tecken utanför BMP: \U0001F600"),
    };
    std::vector<V> sent;
    for (const QString& v : values)
        sent.push_back(V::String(QStringLiteral("s"), v));
    const std::vector<V> read = roundTrip(sent);
    ASSERT_EQ(read.size(), std::size(values));
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].ToString(), values[i]);
}

TEST(ZelSoapEnvelope, BooleansDateTimesAndBinaryRoundTrip) {
    QByteArray binary;
    // All 256 byte values, in order.
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    const QDateTime midnight(QDate(2024, 1, 14), QTime(0, 0), Qt::UTC);
    const QDateTime withMilliseconds(QDate(2023, 12, 31), QTime(23, 59, 59, 123), Qt::UTC);
    const std::vector<V> read =
        roundTrip({V::Bool(QStringLiteral("b"), true), V::Bool(QStringLiteral("b"), false),
                   V::DateTime(QStringLiteral("t"), midnight), V::DateTime(QStringLiteral("t"), withMilliseconds),
                   V::Base64(QStringLiteral("x"), binary), V::Base64(QStringLiteral("x"), QByteArray())});
    ASSERT_EQ(read.size(), 6u);
    EXPECT_TRUE(read[0].ToBool());
    EXPECT_FALSE(read[1].ToBool());
    // Midnight is written with no fraction and no zone suffix.
    EXPECT_EQ(read[2].Text(), "2024-01-14T00:00:00");
    EXPECT_EQ(read[2].ToDateTime(), midnight);
    EXPECT_EQ(read[3].ToDateTime(), withMilliseconds);
    EXPECT_EQ(read[4].ToBase64(), binary);
    // An empty binary reads back as empty.
    EXPECT_EQ(read[5].ToBase64(), QByteArray());
}

TEST(ZelSoapEnvelope, StructsArraysAndNilRoundTrip) {
    const V project = V::Struct(QStringLiteral("TZelDistProject"),
                                {V::String(QStringLiteral("ProjectName"), QStringLiteral("Lokra")),
                                 V::Bool(QStringLiteral("Visible"), true), V::Int(QStringLiteral("Status"), 2)});
    const std::vector<V> read =
        roundTrip({V::Array(QStringLiteral("list"), {project, project, V::Struct(QStringLiteral("TZelDistProject"))}),
                   V::Nil(QStringLiteral("ResultSet"))});
    ASSERT_EQ(read.size(), 2u);
    // Items takes the array's elements by their element name.
    const std::vector<V> items = read[0].Items(QStringLiteral("TZelDistProject"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].Member(QStringLiteral("ProjectName")).ToString(), "Lokra");
    EXPECT_TRUE(items[1].Member(QStringLiteral("Visible")).ToBool());
    EXPECT_EQ(items[1].Member(QStringLiteral("Status")).ToInt(), 2);
    EXPECT_TRUE(items[2].Members().empty());
    EXPECT_TRUE(read[1].IsNil());
    EXPECT_FALSE(read[0].IsNil());
    // Asking a struct for a member it lacks is a Protocol error, not an empty value.
    EXPECT_EQ(kindOf([&] { items[2].Member(QStringLiteral("Status")); }), EZelSoapError::TKind::Protocol);
}

TEST(ZelSoapEnvelope, RequestWireShape) {
    const QByteArray xml = WriteSoapEnvelope(
        kNs, V::Struct(QStringLiteral("LokraSaveCounterReadingNormal"),
                       {V::Int(QStringLiteral("userID"), 0), V::Int(QStringLiteral("syncLogCode"), 7),
                        V::Int(QStringLiteral("counterCode"), 4711), V::Double(QStringLiteral("reading"), 1234.5),
                        V::DateTime(QStringLiteral("readingDate"), QDateTime(QDate(2024, 1, 14), QTime(), Qt::UTC)),
                        V::Bool(QStringLiteral("wrapAround"), false)}));
    // These are the exact bytes. The soap, xsi and xsd prefixes are on the envelope, and the
    // operation element carries the namespace as its default. Doubles use a point, dates have no
    // zone, false is in lower case, and a line break closes the text.
    EXPECT_EQ(QString::fromUtf8(xml),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
              "<soap:Body><LokraSaveCounterReadingNormal xmlns=\"http://webservice.zel.example/Test/\">"
              "<userID>0</userID><syncLogCode>7</syncLogCode><counterCode>4711</counterCode><reading>1234.5</reading>"
              "<readingDate>2024-01-14T00:00:00</readingDate><wrapAround>false</wrapAround>"
              "</LokraSaveCounterReadingNormal></soap:Body></soap:Envelope>\n");
}

TEST(ZelSoapEnvelope, BodyWithoutNamespaceAndResponseWithOutParameter) {
    const QByteArray xml = WriteSoapEnvelope(
        QString(),
        V::Struct(QStringLiteral("ConnectResponse"), {V::String(QStringLiteral("ConnectResult"), QStringLiteral("OK")),
                                                      V::Int(QStringLiteral("ZelDatabaseSessionID"), 42)}));
    // With no namespace the operation element gets no default xmlns at all, and reading it back
    // gives an empty namespace URI.
    EXPECT_FALSE(xml.contains("xmlns=\"")) << xml.toStdString();
    const TZelSoapMessage message = ReadSoapEnvelope(xml);
    EXPECT_TRUE(message.Body.NamespaceUri().isEmpty());
    EXPECT_EQ(message.Body.Member(QStringLiteral("ConnectResult")).ToString(), "OK");
    EXPECT_EQ(message.Body.Member(QStringLiteral("ZelDatabaseSessionID")).ToInt(), 42);
}

TEST(ZelSoapEnvelope, DateTimesAreReadAsWrittenWithoutZoneConversion) {
    const struct {
        const char* text;
        QTime time;
    } cases[] = {
        {"2024-01-14T00:00:00", QTime(0, 0)},
        {"2024-01-14T00:00:00Z", QTime(0, 0)},
        {"2024-01-14T00:00:00+01:00", QTime(0, 0)},
        {"2024-01-14T00:00:00.5-05:00", QTime(0, 0, 0, 500)},
        {" 2024-01-14T00:00:00.1234567 ", QTime(0, 0, 0, 123)},
    };
    // Zone suffixes are dropped, not applied, so +01:00 and -05:00 still read as 00:00. Fractions
    // are cut to milliseconds (.1234567 gives 123 and .5 gives 500), and the blanks around the
    // text are trimmed.
    for (const auto& c : cases)
        EXPECT_EQ(scalarWithText(QString::fromLatin1(c.text)).ToDateTime(),
                  QDateTime(QDate(2024, 1, 14), c.time, Qt::UTC))
            << c.text;
}

TEST(ZelSoapEnvelope, BooleansAlsoReadAsDigits) {
    // Besides true and false, XML Schema booleans allow 1 and 0.
    EXPECT_TRUE(scalarWithText(QStringLiteral("1")).ToBool());
    EXPECT_FALSE(scalarWithText(QStringLiteral("0")).ToBool());
}

TEST(ZelSoapEnvelope, MalformedScalarsRaiseProtocolErrors) {
    const struct {
        const char* text;
        std::function<void(const V&)> read;
    } cases[] = {
        {"abc", [](const V& v) { v.ToInt(); }},
        {"2147483648", [](const V& v) { v.ToInt(); }},
        {"", [](const V& v) { v.ToInt(); }},
        {"1,5", [](const V& v) { v.ToDouble(); }},
        {"yes", [](const V& v) { v.ToBool(); }},
        {"2024-13-01T00:00:00", [](const V& v) { v.ToDateTime(); }},
        {"14/01/2024", [](const V& v) { v.ToDateTime(); }},
        {"!!!", [](const V& v) { v.ToBase64(); }},
    };
    // 2147483648 is one past the largest qint32, and an empty text is not read as zero. A decimal
    // comma makes no double, a month 13 or a day-first date makes no dateTime, and "!!!" is no
    // base64.
    for (const auto& c : cases) {
        const V value = scalarWithText(QString::fromLatin1(c.text));
        EXPECT_EQ(kindOf([&] { c.read(value); }), EZelSoapError::TKind::Protocol) << c.text;
    }
    // The message names the element and quotes its text.
    EXPECT_EQ(messageOf([] { scalarWithText(QStringLiteral("abc")).ToInt(); }),
              "elementet v har inte ett heltal: \"abc\"");
}

TEST(ZelSoapEnvelope, TextXmlCannotCarryIsRefusedWhenWriting) {
    // U+0001 is not allowed in XML 1.0, not even as a character reference, so the writer refuses
    // it with kind Request.
    const V value = V::String(QStringLiteral("namn"), QStringLiteral("a") + QChar(0x01) + QStringLiteral("b"));
    EXPECT_EQ(kindOf([&] { WriteSoapEnvelope(kNs, V::Struct(QStringLiteral("Op"), {value})); }),
              EZelSoapError::TKind::Request);
    EXPECT_EQ(messageOf([&] { WriteSoapEnvelope(kNs, V::Struct(QStringLiteral("Op"), {value})); }),
              "texten i elementet namn innehåller tecknet U+0001 som XML inte kan bära");
    // An invalid date-time is refused already when the value is made.
    EXPECT_EQ(kindOf([] { V::DateTime(QStringLiteral("t"), QDateTime()); }), EZelSoapError::TKind::Request);
}

TEST(ZelSoapEnvelope, FaultsRoundTrip) {
    // Markup characters and Swedish letters in the fault string must come back literally.
    const TZelSoapMessage message = ReadSoapEnvelope(
        WriteSoapFault({QStringLiteral("soap:Server"), QStringLiteral("Räkneverket <4711> finns inte & är okänt"),
                        QStringLiteral("x")}));
    ASSERT_TRUE(message.IsFault);
    EXPECT_EQ(message.Fault.Code, "soap:Server");
    EXPECT_EQ(message.Fault.String, "Räkneverket <4711> finns inte & är okänt");
    EXPECT_EQ(message.Fault.Detail, "x");
}

TEST(ZelSoapEnvelope, ReadsFaultDetailAndSkipsHeader) {
    // The Header before the Body is passed over. The detail's texts, spread over nested elements
    // and whitespace, read back as one line joined by single blanks.
    const QByteArray xml =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header><a>1</a></s:Header>"
        "<s:Body><s:Fault><faultcode>s:Client</faultcode><faultstring>Fel</faultstring>"
        "<detail><e><m>Räkneverket saknas</m>\n <code>4711</code></e></detail></s:Fault></s:Body></s:Envelope>";
    const TZelSoapMessage message = ReadSoapEnvelope(xml);
    ASSERT_TRUE(message.IsFault);
    EXPECT_EQ(message.Fault.Code, "s:Client");
    EXPECT_EQ(message.Fault.Detail, "Räkneverket saknas 4711");
}

TEST(ZelSoapEnvelope, WhatIsNotASoap11EnvelopeRaisesProtocolErrors) {
    // The cases cover input that is not XML or is cut off, and a root other than Envelope. They
    // cover the SOAP 1.2 namespace, a missing or empty Body, and a DTD. They cover nesting one
    // level past SoapMaxDepth in the body and in a header, and nesting 200000 levels deep. The
    // last cases exceed SoapMaxMessageSize, put 40000 attributes on one element, and add
    // SoapMaxElements B elements, which with Envelope, Body and A pass the element limit by three.
    const struct {
        QByteArray xml;
        const char* message;
    } cases[] = {
        {"inte xml", "meddelandet är inte giltig XML"},
        {"", "meddelandet är inte giltig XML"},
        {"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><A>",
         "meddelandet är inte giltig XML"},
        {"<html><body>502 Bad Gateway</body></html>", "meddelandet är inte ett SOAP-kuvert (rotelementet är html)"},
        {"<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body><A/></s:Body></s:Envelope>",
         "meddelandet är ett SOAP 1.2-kuvert, tjänsten talar SOAP 1.1"},
        {"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"></s:Envelope>", "meddelandet saknar Body"},
        {"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body/></s:Envelope>",
         "meddelandets Body är tom"},
        {"<!DOCTYPE s:Envelope [<!ENTITY a \"aaaa\">]><s:Envelope "
         "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><A>&a;</A></s:Body></s:Envelope>",
         "meddelandet har en DTD, vilket SOAP inte tillåter"},
        // One level too deep, in the body and in a header that is skipped.
        {envelopeAround(nested(SoapMaxDepth - 2)), "meddelandet är nästlat i mer än 32 nivåer"},
        {"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header>" + nested(SoapMaxDepth - 1) +
             "</s:Header><s:Body><A/></s:Body></s:Envelope>",
         "meddelandet är nästlat i mer än 32 nivåer"},
        // Deep enough to exhaust the stack of a reader that follows it.
        {envelopeAround(nested(200000)), "meddelandet är nästlat i mer än 32 nivåer"},
        {envelopeAround("<A>" + QByteArray(SoapMaxMessageSize, ' ') + "</A>"), "meddelandet är större än 16 MiB"},
        // What the reader would take seconds or gigabytes over is counted first.
        {envelopeAround("<A" + manyAttributes(40000) + "/>"), "ett element i meddelandet har fler än 64 attribut"},
        {envelopeAround(QByteArray(SoapMaxElements, 'x').replace("x", "<B/>")),
         "meddelandet har fler än 50000 element"},
    };
    for (const auto& c : cases) {
        // Messages are compared by their start only, so more text may follow.
        const QString message = messageOf([&] { ReadSoapEnvelope(c.xml); });
        EXPECT_EQ(kindOf([&] { ReadSoapEnvelope(c.xml); }), EZelSoapError::TKind::Protocol)
            << c.xml.left(200).toStdString();
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << message.toStdString();
    }
}

TEST(ZelSoapEnvelope, MarkupUpToTheLimitsIsRead) {
    // Equals signs in values, markup in CDATA and comments are no attributes or elements.
    const QByteArray values = "<A" + manyAttributes(SoapMaxAttributes - 1) + " t=\"a=b='c'\">" + "<![CDATA[" +
                              QByteArray(SoapMaxElements, '<') + "]]><!-- <B/><B/> --></A>";
    const TZelSoapMessage message = ReadSoapEnvelope(envelopeAround(values));
    ASSERT_EQ(message.Body.Members().size(), 1u);
    // The CDATA content becomes the element's text, one character for each "<".
    EXPECT_EQ(message.Body.Members().front().Text().size(), SoapMaxElements);
    // Envelope, Body and A are three of the elements.
    const QByteArray elements = QByteArray(SoapMaxElements - 3, 'x').replace("x", "<B/>");
    EXPECT_EQ(ReadSoapEnvelope(envelopeAround(elements)).Body.Members().size(), size_t(SoapMaxElements - 3));
}

TEST(ZelSoapEnvelope, NestingUpToTheLimitIsRead) {
    const TZelSoapMessage message = ReadSoapEnvelope(envelopeAround(nested(SoapMaxDepth - 3)));
    const V* innermost = &message.Body;
    int depth = 3;  // Envelope, Body, the body element
    // Follows the first member down until an element has none. With three levels of wrapping plus
    // SoapMaxDepth - 3 a elements, that element sits exactly at SoapMaxDepth and holds the text x.
    while (!innermost->Members().empty()) {
        innermost = &innermost->Members().front();
        ++depth;
    }
    EXPECT_EQ(depth, SoapMaxDepth);
    EXPECT_EQ(innermost->Text(), "x");
}
