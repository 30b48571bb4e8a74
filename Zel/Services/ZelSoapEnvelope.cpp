/*
 * Turns TZelSoapValue trees into SOAP 1.1 request and fault envelopes with QXmlStreamWriter, and
 * reads received bytes back into a TZelSoapMessage. Both writers share writeEnvelope, which
 * declares the soap, xsi and xsd prefixes on the envelope and lets a callback write the body.
 * Reading goes through ReadSoapEnvelope in a fixed order: the buffer's size is checked first, then
 * CheckSoapMarkup counts elements, depth and attributes on the raw bytes, and only then
 * TEnvelopeReader parses. TEnvelopeReader sends every token through readToken, so a DTD, invalid
 * XML or excess depth is refused wherever it occurs, in skipped headers and trailing content as
 * well.
 */
#include "Zel/Services/ZelSoapEnvelope.h"

#include "Zel/Core/ZelFormat.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstring>

namespace {
const QString kSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kXsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// Characters XML 1.0 allows in content (surrogate pairs are checked as pairs).
bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// A carriage return goes as a character reference: written raw, a reader
// would turn CR LF into LF and the text would not come back as sent.
void writeText(QXmlStreamWriter& writer, const TZelSoapValue& value) {
    const QString& text = value.Text();
    for (char32_t c : text.toUcs4()) {
        // The whole text is checked before any of it is written. The code point is shown in
        // upper-case hex padded to four digits, so a vertical tab (11) appears as U+000B.
        if (!isXmlChar(c))
            throw EZelSoapError(EZelSoapError::TKind::Request,
                                Format("texten i elementet %s innehåller tecknet U+%s som XML inte kan bära",
                                       value.Name(), QString::number(uint(c), 16).toUpper().rightJustified(4, u'0')));
    }
    // Splits the text at each CR. For "a\r\nb": the first CR is at 1, so "a" is written, then the
    // reference, start becomes 2, no further CR is found, and "\nb" is written.
    qsizetype start = 0;
    for (qsizetype i = text.indexOf(u'\r'); i >= 0; i = text.indexOf(u'\r', start)) {
        if (i > start) writer.writeCharacters(text.mid(start, i - start));
        writer.writeEntityReference(QStringLiteral("#13"));
        start = i + 1;
    }
    if (start < text.size()) writer.writeCharacters(text.mid(start));
}

// A nil value is written as an empty element with xsi:nil, whatever members or text it holds;
// otherwise members win over text, and a value with neither becomes an empty element. Every
// element of the tree gets the same namespace.
void writeValue(QXmlStreamWriter& writer, const QString& namespaceUri, const TZelSoapValue& value) {
    writer.writeStartElement(namespaceUri, value.Name());
    if (value.IsNil()) writer.writeAttribute(kXsi, QStringLiteral("nil"), QStringLiteral("true"));
    else if (!value.Members().empty())
        for (const TZelSoapValue& member : value.Members())
            writeValue(writer, namespaceUri, member);
    else writeText(writer, value);
    writer.writeEndElement();
}

// Writes <soap:Envelope><soap:Body> ... </soap:Body></soap:Envelope> around body.
template <class WriteBody>
QByteArray writeEnvelope(WriteBody writeBody) {
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    // The namespace declarations come before the first start element, so they are declared on
    // Envelope and cover the whole document.
    writer.writeStartDocument();
    writer.writeNamespace(kSoap11, QStringLiteral("soap"));
    writer.writeNamespace(kXsi, QStringLiteral("xsi"));
    writer.writeNamespace(kXsd, QStringLiteral("xsd"));
    writer.writeStartElement(kSoap11, QStringLiteral("Envelope"));
    writer.writeStartElement(kSoap11, QStringLiteral("Body"));
    writeBody(writer);
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    // Errors are checked once, after the whole document has been written.
    if (writer.hasError())
        throw EZelSoapError(EZelSoapError::TKind::Request, QStringLiteral("meddelandet kunde inte skrivas"));
    return xml;
}

EZelSoapError protocolError(const QString& text) { return EZelSoapError(EZelSoapError::TKind::Protocol, text); }

// Read consumes the stream, so each instance reads one document once.
class TEnvelopeReader {
public:
    explicit TEnvelopeReader(const QByteArray& xml) : mReader(xml) {}

    TZelSoapMessage Read() {
        // The first start element is the root; prolog tokens such as a DTD have already gone
        // through readToken.
        if (!nextStartElement()) throw notXml(QStringLiteral("meddelandet har inget element"));
        if (mReader.name() != u"Envelope" || mReader.namespaceUri() != kSoap11) {
            if (mReader.name() == u"Envelope" && mReader.namespaceUri() == kSoap12)
                throw protocolError(QStringLiteral("meddelandet är ett SOAP 1.2-kuvert, tjänsten talar SOAP 1.1"));
            throw protocolError(
                Format("meddelandet är inte ett SOAP-kuvert (rotelementet är %s)", mReader.qualifiedName().toString()));
        }
        TZelSoapMessage message;
        bool haveBody = false;
        // Walks the children of Envelope; nextStartElement returns false at Envelope's own end
        // tag.
        while (nextStartElement()) {
            if (mReader.namespaceUri() == kSoap11 && mReader.name() == u"Body") {
                haveBody = true;
                // Moves to Body's first child; false means Body closed with no element inside.
                if (!nextStartElement()) throw protocolError(QStringLiteral("meddelandets Body är tom"));
                const TZelSoapValue body = readElement();
                // The fault test needs both the local name and the SOAP 1.1 namespace, so a
                // service element that is merely called Fault stays a normal body.
                if (body.NamespaceUri() == kSoap11 && body.Name() == u"Fault") {
                    message.IsFault = true;
                    message.Fault = faultOf(body);
                } else {
                    message.Body = body;
                }
                // readElement has consumed the body element's end tag, so mDepth is Body's level
                // and this reads through Body's end tag, dropping any further body elements.
                skipElement();  // anything after the first body element
            } else {
                skipElement();  // Header
            }
        }
        while (!mReader.atEnd())
            readToken();  // the rest must be well-formed too
        if (mReader.hasError()) throw notXml(mReader.errorString());
        // Well-formedness is settled before the Body test, so a broken document is reported as
        // invalid XML rather than as lacking a Body.
        if (!haveBody) throw protocolError(QStringLiteral("meddelandet saknar Body"));
        return message;
    }

private:
    // Line and column are the reader's position at the moment of failure.
    EZelSoapError notXml(const QString& what) const {
        return protocolError(Format("meddelandet är inte giltig XML: %s (rad %d, kolumn %d)", what,
                                    int(mReader.lineNumber()), int(mReader.columnNumber())));
    }

    // Every token passes here, so the depth counts the whole document,
    // skipped parts included.
    QXmlStreamReader::TokenType readToken() {
        const QXmlStreamReader::TokenType token = mReader.readNext();
        if (token == QXmlStreamReader::DTD)
            throw protocolError(QStringLiteral("meddelandet har en DTD, vilket SOAP inte tillåter"));
        if (token == QXmlStreamReader::Invalid) throw notXml(mReader.errorString());
        // The depth is raised before the test, so the envelope counts as level 1 and the 33rd
        // nested element is refused when SoapMaxDepth is 32.
        if (token == QXmlStreamReader::StartElement && ++mDepth > SoapMaxDepth)
            throw protocolError(Format("meddelandet är nästlat i mer än %d nivåer", SoapMaxDepth));
        if (token == QXmlStreamReader::EndElement) --mDepth;
        return token;
    }

    // Reads past the end of the element whose start was the last token.
    void skipElement() {
        // The captured depth is the level of the element just opened; reading stops when its end
        // tag drops mDepth below it. For an element at level 3, it stops when mDepth returns to 2,
        // or at the end of input.
        for (const int depth = mDepth; mDepth >= depth && !mReader.atEnd();)
            readToken();
    }

    // Moves to the next start element at this level; false at the end of the parent.
    bool nextStartElement() {
        // Text, comments and processing instructions between elements are passed over.
        while (!mReader.atEnd()) {
            const QXmlStreamReader::TokenType token = readToken();
            if (token == QXmlStreamReader::StartElement) return true;
            if (token == QXmlStreamReader::EndElement) return false;
        }
        return false;
    }

    // Precondition: the current token is this element's StartElement; on return its EndElement has
    // been consumed. Recursion is bounded by the depth limit in readToken.
    TZelSoapValue readElement() {
        const QString name = mReader.name().toString();
        const QString namespaceUri = mReader.namespaceUri().toString();
        const QStringView nil = mReader.attributes().value(kXsi, QStringLiteral("nil"));
        // Both boolean spellings of XML Schema mark the element as nil.
        const bool isNil = nil == u"true" || nil == u"1";
        QString text;
        std::vector<TZelSoapValue> members;
        for (;;) {
            const QXmlStreamReader::TokenType token = readToken();
            if (token == QXmlStreamReader::EndElement) break;
            if (token == QXmlStreamReader::StartElement) members.push_back(readElement());
            else if (token == QXmlStreamReader::Characters) text += mReader.text();
            else if (token == QXmlStreamReader::EndDocument)
                throw notXml(QStringLiteral("meddelandet tar slut för tidigt"));
        }
        if (!members.empty()) text.clear();  // layout between member elements
        return TZelSoapValue::Element(name, namespaceUri, text, std::move(members), isNil);
    }

    // The texts of an element and its descendants, separated by blanks.
    static QString allText(const TZelSoapValue& value) {
        // For <detail><a> x </a><b>y</b></detail> this yields "x y"; an empty leaf still adds its
        // empty string to the join.
        if (value.Members().empty()) return value.Text().trimmed();
        QStringList texts;
        for (const TZelSoapValue& member : value.Members())
            texts << allText(member);
        return texts.join(u' ');
    }

    // Members are found by local name only, so both unqualified and qualified faultcode match; a
    // missing member leaves its field empty. The code is trimmed, the faultstring kept as written.
    static TZelSoapFault faultOf(const TZelSoapValue& fault) {
        TZelSoapFault result;
        if (const TZelSoapValue* code = fault.FindMember(QStringLiteral("faultcode")))
            result.Code = code->Text().trimmed();
        if (const TZelSoapValue* text = fault.FindMember(QStringLiteral("faultstring"))) result.String = text->Text();
        if (const TZelSoapValue* detail = fault.FindMember(QStringLiteral("detail"))) result.Detail = allText(*detail);
        return result;
    }

    QXmlStreamReader mReader;
    int mDepth = 0;  // elements open at the current token
};
}  // namespace

EZelSoapError SoapTooLargeError(qint64 maxSize) {
    // Whole MiB, rounded down: the default 16 * 1024 * 1024 shows as 16.
    return protocolError(Format("meddelandet är större än %d MiB", int(maxSize / (1024 * 1024))));
}

QString SoapEnvelopeNamespace() { return kSoap11; }

QByteArray WriteSoapEnvelope(const QString& namespaceUri, const TZelSoapValue& body) {
    return writeEnvelope([&](QXmlStreamWriter& writer) {
        // With an empty namespaceUri no default namespace is declared and the body elements are
        // unqualified.
        if (!namespaceUri.isEmpty()) {
            // Close <soap:Body> first, so the declaration lands on the body element itself.
            writer.writeCharacters(QString());
            writer.writeDefaultNamespace(namespaceUri);
        }
        writeValue(writer, namespaceUri, body);
    });
}

QByteArray WriteSoapFault(const TZelSoapFault& fault) {
    return writeEnvelope([&](QXmlStreamWriter& writer) {
        writer.writeStartElement(kSoap11, QStringLiteral("Fault"));
        // faultcode, faultstring and detail are unqualified (SOAP 1.1, 4.4).
        writeValue(writer, QString(), TZelSoapValue::String(QStringLiteral("faultcode"), fault.Code));
        writeValue(writer, QString(), TZelSoapValue::String(QStringLiteral("faultstring"), fault.String));
        // An empty detail is left out entirely; a non-empty one is written as a single text
        // element.
        if (!fault.Detail.isEmpty())
            writeValue(writer, QString(), TZelSoapValue::String(QStringLiteral("detail"), fault.Detail));
        writer.writeEndElement();
    });
}

// A scan of the bytes, not a parser: it only counts what the reader would otherwise have to hold.
// Every jump moves forward, so each byte is visited a bounded number of times.
void CheckSoapMarkup(const QByteArray& xml) {
    const qsizetype size = xml.size();
    const char* bytes = xml.constData();
    qsizetype at = 0;
    // Moves past the next occurrence of end; to the end of the text when there is none.
    const auto skipPast = [&](const char* end) {
        const qsizetype found = xml.indexOf(end, at);
        // When the terminator is missing, at goes to the end and the outer loop's next search
        // finds nothing.
        at = found < 0 ? size : found + qsizetype(std::strlen(end));
    };
    const auto follows = [&](const char* text) {
        const qsizetype length = qsizetype(std::strlen(text));
        return at + length <= size && std::memcmp(bytes + at, text, size_t(length)) == 0;
    };
    int elements = 0;
    int depth = 0;
    // For "<a><b/></a>", elements reaches 2 and depth peaks at 2, then falls back to 0.
    for (qsizetype open = xml.indexOf('<'); open >= 0; open = xml.indexOf('<', at)) {
        at = open + 1;
        if (follows("!--")) {
            skipPast("-->");
        } else if (follows("![CDATA[")) {
            skipPast("]]>");
        } else if (follows("?")) {
            skipPast("?>");
        } else if (follows("!")) {
            skipPast(">");  // a DTD, which the reader refuses
        } else if (follows("/")) {
            --depth;
            skipPast(">");
        } else {
            // A start tag: its attributes are its "=" outside quoted values.
            if (++elements > SoapMaxElements)
                throw protocolError(Format("meddelandet har fler än %d element", SoapMaxElements));
            if (++depth > SoapMaxDepth)
                throw protocolError(Format("meddelandet är nästlat i mer än %d nivåer", SoapMaxDepth));
            int attributes = 0;
            // Quoted values are jumped over, so an "=" or ">" inside an attribute value neither
            // counts nor ends the tag.
            for (; at < size; ++at) {
                const char c = bytes[at];
                if (c == '"' || c == '\'') {
                    const qsizetype close = xml.indexOf(c, at + 1);
                    if (close < 0) return;  // the reader tells what is wrong
                    at = close;
                } else if (c == '=' && ++attributes > SoapMaxAttributes) {
                    throw protocolError(Format("ett element i meddelandet har fler än %d attribut", SoapMaxAttributes));
                } else if (c == '>') {
                    if (bytes[at - 1] == '/') --depth;  // an empty element ends where it starts
                    ++at;
                    break;
                }
            }
        }
    }
}

TZelSoapMessage ReadSoapEnvelope(const QByteArray& xml, qint64 maxSize) {
    // The cheap size test comes first, then the linear markup scan, and the reader runs only on
    // input that passed both.
    if (xml.size() > maxSize) throw SoapTooLargeError(maxSize);
    CheckSoapMarkup(xml);
    return TEnvelopeReader(xml).Read();
}
