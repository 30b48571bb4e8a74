/*
 * Builds and reads the packed rows of a procedure call that has no result set, on both the client
 * and the server side. The input side writes the procedure name, the parameter count, the type
 * letters and the in-values as transfer fields, and its UnPackTransferValue splits a request into
 * three parallel vectors. The output side writes the result flag, the out-values and an optional
 * error text; the client's UnPackTransferValue reads them back in the same order straight into the
 * caller's variables. EncodedParameterText and ReadEncodedParameter convert one value between a
 * variable and its text. Fields carry no names, so both ends must walk the parameters in the same
 * index order.
 */
#include "Zel/Database/WebService/ZelDatabaseParamArrayEncoded.h"

#include "Zel/Database/DatabaseFormatSettings.h"
#include "Zel/Core/ZelErrors.h"

#include <cmath>

namespace {
// Gives the upper-case letter only; callers make the out-parameter form by shifting by 'a' - 'A',
// so an out dtDouble becomes 'c'.
char typeLetter(TZelDataType type) {
    switch (type) {
    case dtInteger: return 'A';
    case dtCurrency: return 'B';
    case dtDouble: return 'C';
    case dtBoolean: return 'D';
    case dtDateTime: return 'E';
    case dtShortString: return 'F';
    case dtBlob: return 'G';
    case dtString: return 'H';
    default: throw EZelInternalError(QStringLiteral("Unknown type"));
    }
}

TZelDataType letterType(char letter) {
    static const TZelDataType types[] = {dtInteger, dtCurrency,    dtDouble, dtBoolean,
                                         dtDateTime, dtShortString, dtBlob,   dtString};
    // Folds lower case onto upper case with the same offset, so 'c' and 'C' both give index 2,
    // which is dtDouble; anything outside A to H after folding throws.
    const char upper = letter >= 'a' ? char(letter - 'a' + 'A') : letter;
    if (upper < 'A' || upper > 'H') throw EZelInternalError(QStringLiteral("Unknown type"));
    // The table order must match typeLetter's switch, because the index is the letter's distance
    // from 'A'.
    return types[upper - 'A'];
}

// The next field of a request or response, which must be there.
QByteArray nextField(const QByteArray& packed, qsizetype& position, TPackVersion packVersion, bool& isNull) {
    QByteArrayView view;
    QByteArray scratch;
    // A missing field throws, so a truncated row stops the read instead of filling in defaults;
    // toByteArray copies the bytes before scratch goes out of scope.
    if (!ReadTransferField(packed, position, packVersion, view, scratch, isNull))
        throw EZelInternalError(QStringLiteral("No delimiter found at all"));
    return view.toByteArray();
}
}  // namespace

QByteArray EncodedParameterText(const void* variable, TZelDataType type) {
    switch (type) {
    case dtInteger: return QByteArray::number(ParamValue<std::int32_t>(variable));
    case dtCurrency: return DatabaseCurrencyText(ParamValue<TZelCurrency>(variable));
    case dtDouble: return DatabaseDoubleText(ParamValue<double>(variable));
    case dtBoolean: return ParamValue<bool>(variable) ? "1" : "0";
    case dtDateTime: {
        const QDateTime& date = ParamValue<QDateTime>(variable);
        // An invalid date is written as the text of NullDate, so the receiver reads the null date
        // rather than an empty field.
        return DatabaseDateTimeToStr(date.isValid() ? date : NullDate()).toUtf8();
    }
    case dtShortString:
    // Both string types are sent whole; the 255-character cut happens only when a short string is
    // read back.
    case dtString: return ParamValue<QString>(variable).toUtf8();
    case dtBlob: return ParamValue<QByteArray>(variable);
    default: throw EZelInternalError(QStringLiteral("Unknown type"));
    }
}

void ReadEncodedParameter(QByteArrayView text, void* address, TZelDataType type) {
    switch (type) {
    case dtInteger: ParamVariable<std::int32_t>(address) = DatabaseStrToInt(QString::fromUtf8(text)); break;
    case dtCurrency: {
        const std::optional<TZelCurrency> exact = DatabaseTextToCurrency(text);
        ParamVariable<TZelCurrency>(address) =
            exact ? *exact : std::llround(DatabaseStrToFloat(QString::fromUtf8(text)) * 10000.0);
        break;
    }
    case dtDouble: ParamVariable<double>(address) = DatabaseStrToFloat(QString::fromUtf8(text)); break;
    // Only the low byte of the integer decides: "1" reads as true and "256" as false, since 256 &
    // 0xFF is 0.
    case dtBoolean: ParamVariable<bool>(address) = (DatabaseStrToInt(QString::fromUtf8(text)) & 0xFF) != 0; break;
    case dtDateTime: ParamVariable<QDateTime>(address) = DatabaseUtf8ToDateTime(text); break;
    case dtShortString: ParamVariable<QString>(address) = QString::fromUtf8(text).left(255); break;
    case dtString: ParamVariable<QString>(address) = QString::fromUtf8(text); break;
    case dtBlob: ParamVariable<QByteArray>(address) = text.toByteArray(); break;
    default: throw EZelInternalError(QStringLiteral("Unknown type"));
    }
}

QByteArray TZelDatabaseParamArrayEncodedInput::TransferEncodeTypesAndOuts(const TZelDatabaseParamArray& params) {
    QByteArray letters;
    for (std::size_t i = 0; i < params.Count(); ++i) {
        const char letter = typeLetter(params.ParamTypes[i]);
        // An out-parameter gets its type letter in lower case, an in-parameter in upper case.
        letters += params.ParamOuts[i] ? char(letter - 'A' + 'a') : letter;
    }
    return letters;
}

QByteArray TZelDatabaseParamArrayEncodedInput::Encode(const QString& name, const TZelDatabaseParamArray& params,
                                                      TPackVersion packVersion) {
    QByteArray row;
    AppendTransferField(row, false, name.toUtf8(), packVersion);
    // The count repeats the length of the letter string, so the reader can check one against the
    // other before it reads any values.
    AppendTransferField(row, false, QByteArray::number(qulonglong(params.Count())), packVersion);
    AppendTransferField(row, false, TransferEncodeTypesAndOuts(params), packVersion);
    // Only in-parameters get a value field. For example, an in integer 5 followed by an out string
    // gives the fields name, "2", "Ah", "5".
    for (std::size_t i = 0; i < params.Count(); ++i)
        if (!params.ParamOuts[i])
            AppendTransferField(row, false, EncodedParameterText(params.Params[i], params.ParamTypes[i]), packVersion);
    return row;
}

void TZelDatabaseParamArrayEncodedInput::UnPackTransferValue(const QByteArray& transferValue, TPackVersion packVersion) {
    qsizetype position = 0;
    bool isNull = false;
    // Fields are read in the order Encode wrote them: name, count, letters, then one value per
    // upper-case letter.
    mProcedureName = QString::fromUtf8(nextField(transferValue, position, packVersion, isNull));
    const QByteArray count = nextField(transferValue, position, packVersion, isNull);
    const QByteArray letters = nextField(transferValue, position, packVersion, isNull);
    // A count that is not a number reads as 0 and fails unless there are no letters. The error is
    // raised after the name is stored but before the vectors are cleared.
    if (count.toLongLong() != letters.size())
        throw EZelInternalError(QStringLiteral("Internt fel: %1 parametrar men %2 typer").arg(QString::fromLatin1(count)).arg(letters.size()));
    mTypes.clear();
    mOuts.clear();
    mValues.clear();
    // Type, out flag and value are pushed together for each letter, so the three vectors stay the
    // same length; an out-parameter consumes no field and gets an empty value.
    for (char letter : letters) {
        mTypes.push_back(letterType(letter));
        mOuts.push_back(letter >= 'a');
        mValues.push_back(letter >= 'a' ? QByteArray() : nextField(transferValue, position, packVersion, isNull));
    }
}

QByteArray TZelDatabaseParamArrayEncodedOutput::Encode(bool resultOK, const TZelDatabaseParamArray& params,
                                                       TPackVersion packVersion, const QString& errorText) {
    QByteArray row;
    // The result flag is always the first field, written as "1" or "0".
    AppendTransferField(row, false, resultOK ? "1" : "0", packVersion);
    // Out-values follow in index order; the client reads them against its own array, so both sides
    // must have the same out flags in the same places.
    for (std::size_t i = 0; i < params.Count(); ++i)
        if (params.ParamOuts[i])
            AppendTransferField(row, false, EncodedParameterText(params.Params[i], params.ParamTypes[i]), packVersion);
    // The error text is appended only when it is non-empty, so the reader takes a missing trailing
    // field to mean no error.
    if (!errorText.isEmpty()) AppendTransferField(row, false, errorText.toUtf8(), packVersion);
    return row;
}

void TZelDatabaseParamArrayEncodedOutput::UnPackTransferValue(const QByteArray& transferValue, TPackVersion packVersion,
                                                              TZelDatabaseParamArray& params) {
    qsizetype position = 0;
    bool isNull = false;
    const QByteArray result = nextField(transferValue, position, packVersion, isNull);
    // A NULL result field counts as failure; otherwise the low byte of the number decides, as for
    // booleans.
    mResultOK = !isNull && (DatabaseStrToInt(QString::fromUtf8(result)) & 0xFF) != 0;
    for (std::size_t i = 0; i < params.Count(); ++i) {
        if (!params.ParamOuts[i]) continue;
        const QByteArray text = nextField(transferValue, position, packVersion, isNull);
        // A NULL field sets the variable to its type's NULL value instead of parsing the text.
        if (isNull)
            SetParamToNull(params.Params[i], params.ParamTypes[i]);
        else
            ReadEncodedParameter(text, params.Params[i], params.ParamTypes[i]);
    }
    QByteArrayView rest;
    QByteArray scratch;
    // The trailing field is optional. When ReadTransferField finds no more fields, or the field is
    // NULL, the error text is left empty; the text is converted before scratch goes out of scope.
    mErrorText = ReadTransferField(transferValue, position, packVersion, rest, scratch, isNull) && !isNull
                     ? QString::fromUtf8(rest)
                     : QString();
}
