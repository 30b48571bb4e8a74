#pragma once
// The version of a program file. Linux program files carry no version
// resource, so every program of this system holds the text
// "ZEL_FILE_VERSION=" followed by its version (numbers and dots); reading it
// scans the file's bytes and never runs the file.
#include <QByteArray>
#include <QString>

// The version the file carries; empty when the file cannot be read or holds
// no version text. Without a file name: the running program's version.
QString GetFileVersionText(const QString& fileName = QString());
// The bytes a program file of the given version carries (for tools and tests
// that make such files).
QByteArray FileVersionMarker(const QString& version);
