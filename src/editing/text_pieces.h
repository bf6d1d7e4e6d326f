#pragma once
#include <QString>

// Cutting and reading the texts of the CV table the way the limit expressions were written for:
// positions count from 1, 0 means "not found"; a number is read from the start of a text.
namespace velmor::pieces {

// Position of the first t in s from position from on; 0 when there is none.
int pos(const QString& s, const QString& t, int from = 1);
// Characters 1 to n (none for n below 1).
QString left(const QString& s, int n);
// The text from position start, at most n characters (all for n below 0).
QString mid(const QString& s, int start, int n = -1);

// The number a text begins with: blanks are skipped anywhere, then an optional sign, digits and
// a decimal point; it stops at the first other character. 0 when there are no digits.
double val(const QString& s);
// val's whole-number part, kept within -32768 to 32767.
int whole(const QString& s);

} // namespace velmor::pieces
