#pragma once
// Comparing the version names that programs and services publish ("2.1",
// "1.10.0"). Names made of numbers separated by dots compare number by
// number, so that 1.10.0 is newer than 1.9.0 and 10.0 newer than 9.0; a
// missing part counts as 0 ("2.1" equals "2.1.0"). A name that is not of
// that form compares with the other as plain text, character by character.
#include <QString>

// Negative when a is older than b, 0 when they are the same version,
// positive when a is newer.
int CompareVersionNames(const QString& a, const QString& b);
// Whether the text is numbers separated by dots.
bool IsNumericVersionName(const QString& text);
