#pragma once
#include <QByteArray>
#include <QString>

// Windows-1252: the 8-bit code page of every data and list file.
namespace velmor {

QString decode_cp1252(const QByteArray& bytes);
// Characters outside the code page become '?'.
QByteArray encode_cp1252(const QString& text);
// True when every character of text has a Windows-1252 byte.
bool fits_cp1252(const QString& text);
// C0 and C1 control characters and DEL: no text of the data files holds one.
bool is_control_character(QChar c);
// True when a line holds a control character other than TAB: what binary data decodes to.
bool has_control_character(const QString& line);

} // namespace velmor
