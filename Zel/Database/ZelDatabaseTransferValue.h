#pragma once
// The packed transfer text of results: each field is the NULL marker byte
// 0xBD ("½"), or its packed value followed by the end marker byte 0xA7 ("§").
// Packing works on bytes, so UTF-8 text and raw bytes pack alike.
#include <QByteArray>

enum TPackVersion { PackVersion1, PackVersion2, PackVersion3 };

inline constexpr char TransferNullMarker = char(0xBD);
inline constexpr char TransferEndMarker = char(0xA7);

QByteArray PackTransferValue(const QByteArray& value, TPackVersion packVersion);
QByteArray UnPackTransferValue(const QByteArray& packed, TPackVersion packVersion);
