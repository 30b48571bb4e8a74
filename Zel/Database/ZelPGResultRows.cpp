/*
 * Serves a libpq result's cells as field values in place, with 1-based field numbers. Make builds
 * the object and prepare chooses, from each column's type OID and its text or binary format, how
 * that column is read. Integers, bools, doubles, timestamps and raw texts are read from libpq's
 * buffer on each Cell call. Float4, numeric, date, time, jsonb, uuid and timestamptz values are
 * turned once, in prepare, into per-row texts or date-times kept in mConverted. Cell relies on
 * prepare having run, which Make ensures.
 */
#include "Zel/Database/ZelPGResultRows.h"

#include "Zel/Database/DatabaseFormatSettings.h"

#include <QTimeZone>
#include <QUuid>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

namespace {
// The type OIDs of PostgreSQL's catalogue (pg_type.dat) that results meet.
enum : Oid {
    oidBool = 16, oidBytea = 17, oidChar = 18, oidName = 19, oidInt8 = 20, oidInt2 = 21, oidInt4 = 23, oidText = 25,
    oidOid = 26, oidJson = 114, oidXml = 142, oidFloat4 = 700, oidFloat8 = 701, oidUnknown = 705, oidBpchar = 1042,
    oidVarchar = 1043, oidDate = 1082, oidTime = 1083, oidTimestamp = 1114, oidTimestampTz = 1184, oidNumeric = 1700,
    oidVoid = 2278, oidUuid = 2950, oidJsonb = 3802,
};

// Binary timestamps and dates count from 2000-01-01.
constexpr std::int64_t microseconds1970To2000 = 946684800LL * 1000000LL;
// Used by dateText to turn a day count into microseconds.
constexpr std::int64_t microsecondsPerDay = 86400LL * 1000000LL;

// The binary wire form is big-endian; this reads a T from the first sizeof(T) bytes at value.
template <class T>
T bigEndian(const char* value) {
    return qFromBigEndian<T>(value);
}

// Reinterprets the 8 big-endian bytes as a double through memcpy, not a pointer cast.
double binaryDouble(const char* value) {
    const auto bits = bigEndian<quint64>(value);
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// A float4 as its shortest exact text, as the server writes it.
QByteArray floatText(const char* value) {
    // NaN and the infinities go to DatabaseDoubleText, so they read as that formatter writes
    // doubles. Other values try precisions 1 to 9 until the text parses back to the same float; 9
    // significant digits always round-trip a float, so the loop always ends with an exact text.
    // Example: 0.1f stops at precision 1 with "0.1", not "0.100000001".
    const auto bits = bigEndian<quint32>(value);
    float number;
    std::memcpy(&number, &bits, sizeof number);
    if (number != number || number == std::numeric_limits<float>::infinity() ||
        number == -std::numeric_limits<float>::infinity())
        return DatabaseDoubleText(double(number));
    char text[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, double(number));
        if (std::strtof(text, nullptr) == number) break;
    }
    return QByteArray(text);
}

// numeric's binary form: digit count, weight of the first digit, sign, display scale, then base-10000 digits.
QByteArray numericText(const char* value) {
    // Example: 12345.678 with scale 3 comes as digits [1, 2345, 6780] and weight 1, giving "1" +
    // "2345", then "." + "6780".left(3), so "12345.678". For 0.00005 (weight -2, digits [5000],
    // scale 5) the integer part is "0" and the fraction starts at index -1: "0000" + "5000",
    // left(5) gives "00005".
    const auto count = bigEndian<qint16>(value);
    const auto weight = bigEndian<qint16>(value + 2);
    const auto sign = bigEndian<quint16>(value + 4);
    const auto scale = bigEndian<qint16>(value + 6);
    // These sign codes mark the special values, which carry no digits.
    if (sign == 0xC000) return QByteArrayLiteral("NaN");
    if (sign == 0xD000) return QByteArrayLiteral("Infinity");
    if (sign == 0xF000) return QByteArrayLiteral("-Infinity");
    // Indexes outside the stored digits read as 0; the binary form leaves out leading and trailing
    // zero groups.
    const auto digit = [&](int index) {
        return index >= 0 && index < count ? int(bigEndian<qint16>(value + 8 + 2 * index)) : 0;
    };
    // 0x4000 is the negative sign; 0x0000, positive, adds nothing.
    QByteArray text = sign == 0x4000 ? QByteArrayLiteral("-") : QByteArray();
    if (weight < 0) {
        text += '0';
    } else {
        text += QByteArray::number(digit(0));
        for (int i = 1; i <= weight; ++i) text += QByteArray::number(digit(i)).rightJustified(4, '0');
    }
    if (scale > 0) {
        QByteArray fraction;
        for (int i = weight + 1; fraction.size() < scale; ++i) fraction += QByteArray::number(digit(i)).rightJustified(4, '0');
        text += '.' + fraction.left(scale);
    }
    return text;
}

// Pads to at least two digits; longer numbers are kept whole.
QByteArray twoDigits(std::int64_t value) { return QByteArray::number(qlonglong(value)).rightJustified(2, '0'); }

QByteArray dateText(const char* value) {
    // A day count from 2000-01-01; the int32 extremes are the infinite dates.
    const auto days = bigEndian<qint32>(value);
    if (days == std::numeric_limits<qint32>::max()) return QByteArrayLiteral("infinity");
    if (days == std::numeric_limits<qint32>::min()) return QByteArrayLiteral("-infinity");
    TZelFieldValue midnight;
    midnight.Kind = TZelColumnKind::DateTime;
    // Midnight of that day as microseconds since 1970, formatted by DatabaseValueText, of which
    // the first ten characters are kept.
    midnight.Integer = (std::int64_t(days) * microsecondsPerDay) + microseconds1970To2000;
    return DatabaseValueText(midnight).left(10);
}

QByteArray timeText(const char* value) {
    // Microseconds since midnight. Example: 3723500000 gives seconds 3723 and fraction 500000, so
    // "01:02:03" + ".500000", trimmed to "01:02:03.5". A nonzero fraction has a nonzero digit, so
    // the trimming never reaches the dot.
    const auto microseconds = bigEndian<qint64>(value);
    const std::int64_t seconds = microseconds / 1000000, fraction = microseconds % 1000000;
    QByteArray text = twoDigits(seconds / 3600) + ':' + twoDigits(seconds / 60 % 60) + ':' + twoDigits(seconds % 60);
    if (fraction != 0) {
        text += '.' + QByteArray::number(qlonglong(fraction)).rightJustified(6, '0');
        while (text.endsWith('0')) text.chop(1);
    }
    return text;
}

// A uuid in the upper-case form the ODBC driver gives.
QByteArray uuidText(QByteArrayView value) {
    // Sixteen bytes are the binary form; any other length is taken as the text form.
    if (value.size() == 16) return QUuid::fromRfc4122(value).toByteArray(QUuid::WithoutBraces).toUpper();
    return value.toByteArray().toUpper();  // text form
}
}  // namespace

// mResult is declared first, so it is set before the other members read it. The field count is
// capped at the result's own column count, and both per-field vectors get one slot per field.
TZelPGResultRows::TZelPGResultRows(TZelPGResult result, int numberOfFields)
    : mResult(std::move(result)), mNumberOfFields(std::min(numberOfFields, PQnfields(mResult.get()))),
      mNumberOfRows(PQntuples(mResult.get())), mDecode(std::size_t(mNumberOfFields)),
      mConverted(std::size_t(mNumberOfFields)) {}

std::unique_ptr<TZelPGResultRows> TZelPGResultRows::Make(TZelPGResult result, int numberOfFields, PGconn* conn,
                                                         QString& error) {
    // The constructor is private; Make is the only way in, so no object escapes without prepare.
    std::unique_ptr<TZelPGResultRows> rows(new TZelPGResultRows(std::move(result), numberOfFields));
    if (!rows->prepare(conn, error)) return nullptr;
    return rows;
}

// Bool and uuid are matched before the format check, as they are handled in both formats. Every
// other text-format column is read as the server's text, and a binary column of any type not
// listed fails the whole result with error set.
bool TZelPGResultRows::prepare(PGconn* conn, QString& error) {
    PGresult* result = mResult.get();
    for (int column = 0; column < mNumberOfFields; ++column) {
        const Oid type = PQftype(result, column);
        const bool binary = PQfformat(result, column) == 1;
        TDecode& decode = mDecode[std::size_t(column)];
        TConverted& converted = mConverted[std::size_t(column)];
        // How a value of this column becomes a text once; none for the columns read directly.
        std::function<QByteArray(QByteArrayView)> toText;
        std::function<std::int64_t(const char*)> toDateTime;
        switch (type) {
        case oidBool: decode = binary ? TDecode::Bool : TDecode::BoolText; break;
        // Converted in either format; uuidText tells the two apart by length.
        case oidUuid: toText = uuidText; break;
        default:
            if (!binary) {
                decode = TDecode::Bytes;  // the server's own text
                break;
            }
            switch (type) {
            case oidBytea: case oidChar: case oidName: case oidText: case oidJson: case oidXml: case oidUnknown:
            // For these types the binary form is the value's own bytes.
            case oidBpchar: case oidVarchar: case oidVoid: decode = TDecode::Bytes; break;
            case oidInt2: decode = TDecode::Int2; break;
            case oidInt4: decode = TDecode::Int4; break;
            case oidInt8: decode = TDecode::Int8; break;
            // An oid is an unsigned 32-bit number, so values above 2^31 stay positive.
            case oidOid: decode = TDecode::UInt4; break;
            case oidFloat8: decode = TDecode::Float8; break;
            case oidTimestamp: decode = TDecode::Timestamp; break;
            case oidFloat4: toText = [](QByteArrayView v) { return floatText(v.data()); }; break;
            case oidNumeric: toText = [](QByteArrayView v) { return numericText(v.data()); }; break;
            case oidDate: toText = [](QByteArrayView v) { return dateText(v.data()); }; break;
            case oidTime: toText = [](QByteArrayView v) { return timeText(v.data()); }; break;
            // Binary jsonb starts with a one-byte version before the JSON text; min keeps an empty
            // value from being sliced past its end.
            case oidJsonb: toText = [](QByteArrayView v) { return v.sliced(std::min<qsizetype>(1, v.size())).toByteArray(); }; break;
            case oidTimestampTz: {
                // The session's TimeZone setting is read once per column. If Qt cannot resolve the
                // zone, the offset is 0 and times stay UTC.
                const QTimeZone zone(QByteArray(PQparameterStatus(conn, "TimeZone")));
                toDateTime = [zone](const char* v) {
                    // Binary timestamptz is UTC microseconds since 2000. The zone's offset at that
                    // instant is added, so the value reads as the session's wall clock. Example: a
                    // zone one hour ahead of UTC at that instant adds 3600 * 1000000.
                    const std::int64_t utc = bigEndian<qint64>(v) + microseconds1970To2000;
                    const int offset = zone.isValid()
                                           ? zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utc / 1000, Qt::UTC))
                                           : 0;
                    return utc + std::int64_t(offset) * 1000000;
                };
                break;
            }
            default:
                // Columns are counted from 1 in the message.
                error = QStringLiteral("Kolumn %1 (%2) har en typ som inte kan läsas (oid %3)")
                            .arg(column + 1)
                            .arg(QString::fromUtf8(PQfname(result, column)))
                            .arg(type);
                return false;
            }
        }
        // Columns read on each Cell call need no conversion.
        if (!toText && !toDateTime) continue;
        decode = TDecode::Converted;
        converted.Kind = toText ? TZelColumnKind::Text : TZelColumnKind::DateTime;
        // Every row is converted now, so Cell can index by row. A NULL row gets an empty text or 0
        // to keep the indexes aligned; its NULL state is looked up again in Cell.
        for (int row = 0; row < mNumberOfRows; ++row) {
            const bool null = PQgetisnull(result, row, column);
            const char* value = PQgetvalue(result, row, column);
            if (toText)
                converted.Texts.push_back(null ? QByteArray() : toText(QByteArrayView(value, PQgetlength(result, row, column))));
            else
                converted.Values.push_back(null ? 0 : toDateTime(value));
        }
    }
    return true;
}

// A NULL reads as length 0, which no value of a fixed-size binary type has:
// the length alone tells NULL there, and a text of some length is no NULL.
void TZelPGResultRows::Cell(int row, int field, TZelFieldValue& value) const {
    PGresult* result = mResult.get();
    // Fields are numbered from 1, libpq's columns from 0.
    const int column = field - 1;
    const int length = PQgetlength(result, row, column);
    const TDecode decode = mDecode[std::size_t(column)];
    // Sets the kind and NULL state from the length. It returns null for a NULL, so the typed read
    // that follows is skipped.
    const auto fixed = [&](TZelColumnKind kind) {
        value.Kind = kind;
        value.IsNull = length == 0;
        return value.IsNull ? nullptr : PQgetvalue(result, row, column);
    };
    switch (decode) {
    case TDecode::Bytes:
        value.Kind = TZelColumnKind::Text;
        // A text may be empty without being NULL, so an empty one also asks libpq.
        value.IsNull = length == 0 && PQgetisnull(result, row, column);
        value.Text = QByteArrayView(PQgetvalue(result, row, column), length);
        return;
    case TDecode::Int2:
        if (const char* data = fixed(TZelColumnKind::Integer)) value.Integer = bigEndian<qint16>(data);
        return;
    case TDecode::Int4:
        if (const char* data = fixed(TZelColumnKind::Integer)) value.Integer = bigEndian<qint32>(data);
        return;
    case TDecode::Int8:
        if (const char* data = fixed(TZelColumnKind::Integer)) value.Integer = bigEndian<qint64>(data);
        return;
    case TDecode::UInt4:
        if (const char* data = fixed(TZelColumnKind::Integer)) value.Integer = bigEndian<quint32>(data);
        return;
    case TDecode::Bool:
        // A binary bool is one byte, nonzero for true.
        if (const char* data = fixed(TZelColumnKind::Integer)) value.Integer = data[0] != 0;
        return;
    case TDecode::BoolText:
        // The text form of a bool is "t" or "f".
        if (const char* data = fixed(TZelColumnKind::Integer)) value.Integer = data[0] == 't';
        return;
    case TDecode::Float8:
        if (const char* data = fixed(TZelColumnKind::Double)) value.Double = binaryDouble(data);
        return;
    case TDecode::Timestamp: {
        const char* data = fixed(TZelColumnKind::DateTime);
        if (!data) return;
        const auto microseconds = bigEndian<qint64>(data);
        // The int64 extremes mark infinite timestamps, which are returned as text.
        if (microseconds == std::numeric_limits<qint64>::max() || microseconds == std::numeric_limits<qint64>::min()) {
            value.Kind = TZelColumnKind::Text;
            value.Text = microseconds > 0 ? QByteArrayView("infinity") : QByteArrayView("-infinity");
            return;
        }
        // Moves the count from the 2000 epoch to the 1970 one.
        value.Integer = microseconds + microseconds1970To2000;
        return;
    }
    case TDecode::Converted: {
        const TConverted& converted = mConverted[std::size_t(column)];
        value.Kind = converted.Kind;
        // A converted text can also be empty without being NULL.
        value.IsNull = length == 0 && PQgetisnull(result, row, column);
        if (converted.Kind == TZelColumnKind::Text)
            value.Text = converted.Texts[std::size_t(row)];
        else
            value.Integer = converted.Values[std::size_t(row)];
        return;
    }
    }
}

// libpq's column name as UTF-8, for a 1-based field.
QString TZelPGResultRows::FieldName(int field) const { return QString::fromUtf8(PQfname(mResult.get(), field - 1)); }

// Types not listed, numeric, date, uuid and bool among them, report dtOther.
TZelDataType TZelPGResultRows::FieldDataType(int field) const {
    switch (PQftype(mResult.get(), field - 1)) {
    case oidInt2: case oidInt4: case oidInt8: case oidOid: return dtInteger;
    case oidChar: case oidBpchar: return dtChar;
    case oidFloat4: case oidFloat8: return dtDouble;
    case oidText: case oidVarchar: case oidName: return dtString;
    case oidTimestamp: case oidTimestampTz: return dtDateTime;
    default: return dtOther;
    }
}

// The type modifier of varchar and bpchar includes a 4-byte header, so varchar(20) has modifier 24
// and gives 20. Other types use PQfsize, which is negative for variable-length types; that case is
// clamped to 0.
int TZelPGResultRows::FieldSize(int field) const {
    const Oid type = PQftype(mResult.get(), field - 1);
    const int modifier = PQfmod(mResult.get(), field - 1);
    if ((type == oidVarchar || type == oidBpchar) && modifier >= 4) return modifier - 4;
    return std::max(PQfsize(mResult.get(), field - 1), 0);
}
