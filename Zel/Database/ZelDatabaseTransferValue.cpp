/*
 * Packs field values into the transfer text and reads them back. Each pack version escapes the
 * marker bytes with "~" sequences, so a packed value never holds a marker. AppendTransferField
 * writes one field with its marker, and ReadTransferField finds the next marker and unpacks only
 * values that contain "~".
 */
#include "Zel/Database/ZelDatabaseTransferValue.h"

#include "Zel/Core/ZelErrors.h"

#include <initializer_list>
#include <utility>

namespace {
using TReplacement = std::pair<QByteArray, QByteArray>;

QByteArray replaced(QByteArray text, std::initializer_list<TReplacement> steps) {
    for (const TReplacement& step : steps) text.replace(step.first, step.second);
    return text;
}

const QByteArray nullMarker(1, TransferNullMarker);
const QByteArray endMarker(1, TransferEndMarker);

// In pack version 3, bytes below 32, "~" and both markers are written as "~" followed by two
// uppercase hex digits.
bool needsHexEscape(char c) {
    return static_cast<unsigned char>(c) < 32 || c == '~' || c == TransferNullMarker || c == TransferEndMarker;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // -1 marks a byte that is not a hex digit.
    return -1;
}

QByteArray packVersion3(const QByteArray& value) {
    bool any = false;
    for (char c : value) any = any || needsHexEscape(c);
    // A value with nothing to escape is returned unchanged, without building a copy.
    if (!any) return value;
    static constexpr char digits[] = "0123456789ABCDEF";
    QByteArray packed;
    packed.reserve(value.size() + 16);
    for (char c : value) {
        if (needsHexEscape(c)) {
            const auto byte = static_cast<unsigned char>(c);
            packed += '~';
            // For example, a newline (byte 10) becomes "~0A", and "~" itself (byte 126) becomes
            // "~7E".
            packed += digits[byte >> 4];
            packed += digits[byte & 15];
        } else {
            packed += c;
        }
    }
    return packed;
}

// "~" and two hexadecimal digits, the second of them "0"-"9" or "A"-"F", is
// that byte; any other "~" stays as it is.
QByteArray unPackVersion3(const QByteArray& packed) {
    QByteArray value;
    value.reserve(packed.size());
    for (qsizetype i = 0; i < packed.size(); ++i) {
        if (packed[i] == '~' && i + 2 < packed.size() && hexDigit(packed[i + 1]) >= 0) {
            const char second = packed[i + 2];
            if (second >= '0' && second <= 'F' && hexDigit(second) >= 0) {
                value += char(hexDigit(packed[i + 1]) * 16 + hexDigit(second));
                i += 2;
                continue;
            }
        }
        value += packed[i];
    }
    return value;
}
}  // namespace

QByteArray PackTransferValue(const QByteArray& value, TPackVersion packVersion) {
    switch (packVersion) {
    case PackVersion1:
        // "~" is doubled first so that the "~" of the escapes added after it is not doubled again.
        return replaced(value, {{"~", "~~"}, {"\"", "~3"}, {"\\", "~4"}, {endMarker, "~2"}, {nullMarker, "~1"}});
    case PackVersion2: return replaced(value, {{"~", "~0"}, {endMarker, "~2"}, {nullMarker, "~1"}});
    case PackVersion3: return packVersion3(value);
    }
    return value;
}

QByteArray UnPackTransferValue(const QByteArray& packed, TPackVersion packVersion) {
    switch (packVersion) {
    case PackVersion1:
        return replaced(packed,
                        {{"~~", "~0"}, {"~3", "\""}, {"~4", "\\"}, {"~1", nullMarker}, {"~2", endMarker}, {"~0", "~"}});
    case PackVersion2: return replaced(packed, {{"~1", nullMarker}, {"~2", endMarker}, {"~0", "~"}});
    case PackVersion3: return unPackVersion3(packed);
    }
    return packed;
}

void AppendTransferField(QByteArray& packed, bool isNull, const QByteArray& value, TPackVersion packVersion) {
    if (isNull) {
        packed += TransferNullMarker;
        return;
    }
    packed += PackTransferValue(value, packVersion);
    packed += TransferEndMarker;
}

bool ReadTransferField(const QByteArray& packed, qsizetype& position, TPackVersion packVersion, QByteArrayView& value,
                       QByteArray& scratch, bool& isNull) {
    const qsizetype size = packed.size();
    if (position >= size) return false;
    // The first marker decides: an end marker closes a value, a NULL marker is a NULL field.
    qsizetype marker = position;
    while (marker < size && packed[marker] != TransferNullMarker && packed[marker] != TransferEndMarker) ++marker;
    // Any bytes left with no marker after them are refused rather than read as a last field.
    if (marker == size) throw EZelInternalError(QStringLiteral("No delimiter found at all"));
    isNull = packed[marker] == TransferNullMarker;
    value = QByteArrayView(packed.constData() + position, marker - position);
    // A value without "~" needs no unpacking and stays a view into packed, with no copy.
    if (!isNull && value.contains('~')) {
        scratch = UnPackTransferValue(value.toByteArray(), packVersion);
        value = scratch;
    }
    // A NULL field reads as an empty view, whatever bytes stand before its marker.
    if (isNull) value = QByteArrayView();
    // Moving past the marker leaves position at the next field's first byte.
    position = marker + 1;
    return true;
}
