/*
 * Converts parameter arrays and call results to and from SOAP values. Each parameter becomes a
 * struct with one member per value kind plus its type and out flag; only the member that matches
 * the type carries meaning. AssignFrom and AssignOutsFrom copy variables into records, AssignTo
 * and AssignInsTo copy records back, each limited by the out flags to in- or out-parameters.
 * Currency travels as a double scaled down by 10000. A result set travels as packed transfer text
 * with its field and row counts, and the row count is checked when the text is unpacked.
 */
#include "Zel/Database/WebService/ZelDatabaseRemotable.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Services/ZelSoapError.h"

#include <cmath>

namespace {

const QString kItem = QStringLiteral("item");

// A member's value, or fallback when the member is absent.
template <class Read, class T>
T member(const TZelSoapValue& value, const char* name, Read read, T fallback) {
    const TZelSoapValue* found = value.FindMember(QLatin1String(name));
    // A member that is nil also gives the fallback, just as a missing one does.
    return found && !found->IsNil() ? read(*found) : fallback;
}
}  // namespace

std::optional<QByteArray> TransferBytes(const QString& text) {
    // Returns Latin-1 bytes only when every character fits in one byte; a single character above
    // 0xFF gives none, so wider text is never narrowed.
    for (QChar c : text)
        if (c.unicode() > 0xFF) return std::nullopt;
    return text.toLatin1();
}

TZelSoapValue TZelDatabaseRemotableParam::ToSoap(const QString& name) const {
    // All seven members are written whatever the type, and the reader ignores those that do not
    // match the type.
    return TZelSoapValue::Struct(name, {TZelSoapValue::Int(QStringLiteral("IntegerValue"), IntegerValue),
                                        TZelSoapValue::String(QStringLiteral("StringValue"), StringValue),
                                        TZelSoapValue::Bool(QStringLiteral("BooleanValue"), BooleanValue),
                                        TZelSoapValue::Double(QStringLiteral("DoubleValue"), DoubleValue),
                                        TZelSoapValue::DateTime(QStringLiteral("DateValue"), DateValue),
                                        TZelSoapValue::Int(QStringLiteral("ParamType"), ParamType),
                                        TZelSoapValue::Bool(QStringLiteral("IsOutParameter"), IsOutParameter)});
}

TZelDatabaseRemotableParam TZelDatabaseRemotableParam::FromSoap(const TZelSoapValue& value) {
    TZelDatabaseRemotableParam p;
    p.IntegerValue = member(value, "IntegerValue", [](const TZelSoapValue& v) { return v.ToInt(); }, 0);
    p.StringValue = member(value, "StringValue", [](const TZelSoapValue& v) { return v.ToString(); }, QString());
    p.BooleanValue = member(value, "BooleanValue", [](const TZelSoapValue& v) { return v.ToBool(); }, false);
    p.DoubleValue = member(value, "DoubleValue", [](const TZelSoapValue& v) { return v.ToDouble(); }, 0.0);
    // The fallback is the date the default-constructed record already holds.
    p.DateValue = member(value, "DateValue", [](const TZelSoapValue& v) { return v.ToDateTime(); }, p.DateValue);
    // ParamType is read with Member, unlike the optional members. A value outside 0 to 255 is a
    // protocol error, but a value in range is not checked against the known types.
    const int type = value.Member(QStringLiteral("ParamType")).ToInt();
    if (type < 0 || type > 255) throw EZelSoapError(EZelSoapError::TKind::Protocol, QStringLiteral("Unknown type"));
    p.ParamType = TZelDataType(type);
    p.IsOutParameter = member(value, "IsOutParameter", [](const TZelSoapValue& v) { return v.ToBool(); }, false);
    return p;
}

// Seven types can travel as records; dtBlob and dtGUID, among others, give false.
bool TZelDatabaseRemotableParamArray::Remotable(TZelDataType type) {
    switch (type) {
    case dtInteger: case dtBoolean: case dtDouble: case dtCurrency: case dtString: case dtShortString: case dtDateTime:
        return true;
    default: return false;
    }
}

namespace {
// A variable's value into the record's member for its type.
void writeValue(TZelDatabaseRemotableParam& p, const void* address) {
    switch (p.ParamType) {
    case dtInteger: p.IntegerValue = *static_cast<const std::int32_t*>(address); break;
    case dtBoolean: p.BooleanValue = *static_cast<const bool*>(address); break;
    case dtDouble: p.DoubleValue = *static_cast<const double*>(address); break;
    // Currency is stored as an integer scaled by 10000, so 125000 travels as 12.5.
    case dtCurrency: p.DoubleValue = double(*static_cast<const TZelCurrency*>(address)) / 10000.0; break;
    case dtString:
    case dtShortString: p.StringValue = *static_cast<const QString*>(address); break;
    case dtDateTime: {
        const QDateTime& date = *static_cast<const QDateTime*>(address);
        p.DateValue = date.isValid() ? date : NullDate();
        break;
    }
    default: throw EZelInternalError(QStringLiteral("Unknown type"));
    }
}

// The record's member for a type into a variable of that type.
void readValue(const TZelDatabaseRemotableParam& p, void* address, TZelDataType type) {
    switch (type) {
    case dtInteger: ParamVariable<std::int32_t>(address) = p.IntegerValue; break;
    case dtBoolean: ParamVariable<bool>(address) = p.BooleanValue; break;
    case dtDouble: ParamVariable<double>(address) = p.DoubleValue; break;
    // The double is scaled back and rounded to the nearest unit: 12.5 gives 125000.
    case dtCurrency: ParamVariable<TZelCurrency>(address) = std::llround(p.DoubleValue * 10000.0); break;
    case dtString: ParamVariable<QString>(address) = p.StringValue; break;
    case dtShortString: ParamVariable<QString>(address) = p.StringValue.left(255); break;
    case dtDateTime: ParamVariable<QDateTime>(address) = p.DateValue; break;
    // Any other type leaves the variable unchanged, whereas writeValue throws for it.
    default: break;
    }
}
}  // namespace

void TZelDatabaseRemotableParamArray::AssignFrom(const TZelDatabaseParamArray& params) {
    ParamArray.clear();
    for (std::size_t i = 0; i < params.Count(); ++i) {
        TZelDatabaseRemotableParam p;
        p.ParamType = params.ParamTypes[i];
        p.IsOutParameter = params.ParamOuts[i];
        // Values are written only for in-parameters with an address; the records for
        // out-parameters keep their default members.
        if (!p.IsOutParameter && params.Params[i]) writeValue(p, params.Params[i]);
        ParamArray.push_back(p);
    }
}

void TZelDatabaseRemotableParamArray::AssignTo(TZelDatabaseParamArray& params) const {
    // The loop stops at the shorter of the two arrays, and a variable with no address is skipped.
    for (std::size_t i = 0; i < params.Count() && i < ParamArray.size(); ++i)
        if (params.ParamOuts[i] && params.Params[i]) readValue(ParamArray[i], params.Params[i], params.ParamTypes[i]);
}

void TZelDatabaseRemotableParamArray::AssignInsTo(TZelDatabaseParamArray& params) const {
    for (std::size_t i = 0; i < params.Count() && i < ParamArray.size(); ++i)
        if (!params.ParamOuts[i]) readValue(ParamArray[i], params.Params[i], params.ParamTypes[i]);
}

void TZelDatabaseRemotableParamArray::AssignOutsFrom(const TZelDatabaseParamArray& params) {
    for (std::size_t i = 0; i < params.Count() && i < ParamArray.size(); ++i)
        if (params.ParamOuts[i]) writeValue(ParamArray[i], params.Params[i]);
}

TZelSoapValue TZelDatabaseRemotableParamArray::ToSoap(const QString& name) const {
    std::vector<TZelSoapValue> items;
    // Each record is written as an element named "item", which FromSoap reads back with the same
    // name.
    for (const TZelDatabaseRemotableParam& p : ParamArray) items.push_back(p.ToSoap(kItem));
    return TZelSoapValue::Struct(name, {TZelSoapValue::Bool(QStringLiteral("ResultOK"), ResultOK),
                                        TZelSoapValue::Array(QStringLiteral("ParamArray"), std::move(items))});
}

TZelDatabaseRemotableParamArray TZelDatabaseRemotableParamArray::FromSoap(const TZelSoapValue& value) {
    TZelDatabaseRemotableParamArray array;
    array.ResultOK = member(value, "ResultOK", [](const TZelSoapValue& v) { return v.ToBool(); }, false);
    // A missing ParamArray member leaves the array empty rather than failing.
    if (const TZelSoapValue* items = value.FindMember(QStringLiteral("ParamArray")))
        for (const TZelSoapValue& item : items->Items(kItem)) array.ParamArray.push_back(TZelDatabaseRemotableParam::FromSoap(item));
    return array;
}

std::unique_ptr<TZelDatabaseResult> TZelDatabaseRemotableResult::AsZelDatabaseResult(TPackVersion packVersion) const {
    auto result = std::make_unique<TZelDatabaseResult>();
    result->ResultOK = ResultOK;
    if (ResultSet) {
        // The rows are unpacked from a copy of the transfer text, which is cleared afterwards. A
        // row count that differs from the stated count raises an internal error.
        auto rows = std::make_unique<TZelDatabaseResultSet>(ResultSet->NumberOfFields);
        rows->TransferValue = ResultSet->TransferValue;
        rows->UnPackTransferValue(packVersion);
        rows->TransferValue.clear();
        if (rows->NumberOfRows() != ResultSet->NumberOfRows)
            throw EZelInternalError(QStringLiteral("Internt fel: svaret har %1 rader, inte %2")
                                        .arg(rows->NumberOfRows())
                                        .arg(ResultSet->NumberOfRows));
        result->ResultSet = std::move(rows);
    }
    return result;
}

TZelSoapValue TZelDatabaseRemotableResult::ToSoap(const QString& name) const {
    std::vector<TZelSoapValue> members{TZelSoapValue::Bool(QStringLiteral("ResultOK"), ResultOK)};
    // With no result set, a nil ResultSet member is written; ErrorText is added only when it is
    // non-empty.
    if (ResultSet)
        members.push_back(TZelSoapValue::Struct(
            QStringLiteral("ResultSet"),
            {TZelSoapValue::String(QStringLiteral("TransferValue"), TransferText(ResultSet->TransferValue)),
             TZelSoapValue::Int(QStringLiteral("NumberOfFields"), ResultSet->NumberOfFields),
             TZelSoapValue::Int(QStringLiteral("NumberOfRows"), ResultSet->NumberOfRows)}));
    else
        members.push_back(TZelSoapValue::Nil(QStringLiteral("ResultSet")));
    if (!ErrorText.isEmpty()) members.push_back(TZelSoapValue::String(QStringLiteral("ErrorText"), ErrorText));
    return TZelSoapValue::Struct(name, std::move(members));
}

TZelDatabaseRemotableResult TZelDatabaseRemotableResult::FromSoap(const TZelSoapValue& value) {
    TZelDatabaseRemotableResult result;
    // ResultOK is required, while ResultSet and ErrorText may be missing.
    result.ResultOK = value.Member(QStringLiteral("ResultOK")).ToBool();
    const TZelSoapValue* set = value.FindMember(QStringLiteral("ResultSet"));
    if (set && !set->IsNil()) {
        TZelDatabaseRemotableResultSet rows;
        const std::optional<QByteArray> bytes = TransferBytes(set->Member(QStringLiteral("TransferValue")).ToString());
        // The transfer text must fit in one byte per character, or the answer is rejected as a
        // protocol error.
        if (!bytes) throw EZelSoapError(EZelSoapError::TKind::Protocol, QStringLiteral("resultatet är ingen packad text"));
        rows.TransferValue = *bytes;
        rows.NumberOfFields = set->Member(QStringLiteral("NumberOfFields")).ToInt();
        rows.NumberOfRows = set->Member(QStringLiteral("NumberOfRows")).ToInt();
        result.ResultSet = std::move(rows);
    }
    result.ErrorText = member(value, "ErrorText", [](const TZelSoapValue& v) { return v.ToString(); }, QString());
    return result;
}
