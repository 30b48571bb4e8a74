#pragma once
// The packed transfer text of results: each field is the NULL marker byte
// 0xBD ("½"), or its packed value followed by the end marker byte 0xA7 ("§").
// Packing works on bytes, so UTF-8 text and raw bytes pack alike.
#include <QByteArray>
#include <QByteArrayView>

enum TPackVersion { PackVersion1, PackVersion2, PackVersion3 };

inline constexpr char TransferNullMarker = char(0xBD);
inline constexpr char TransferEndMarker = char(0xA7);

QByteArray PackTransferValue(const QByteArray& value, TPackVersion packVersion);
QByteArray UnPackTransferValue(const QByteArray& packed, TPackVersion packVersion);

// Appends one field to a packed text: the NULL marker, or the packed value and the end marker.
void AppendTransferField(QByteArray& packed, bool isNull, const QByteArray& value, TPackVersion packVersion);
// Reads the field that begins at position and moves position past it;
// false at the end of the text. The value is a view into packed, or into
// scratch when it had to be unpacked. A field without any marker raises
// the internal error "No delimiter found at all".
bool ReadTransferField(const QByteArray& packed, qsizetype& position, TPackVersion packVersion, QByteArrayView& value,
                       QByteArray& scratch, bool& isNull);
