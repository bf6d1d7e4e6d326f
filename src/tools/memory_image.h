#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The hexadecimal dump of a memory image or RAM block, its Intel HEX export and the reader of
// such files.
namespace velmor {

// One dump row: the address label in 4 hexadecimal digits, two blanks, then 8 bytes of
// 2 hexadecimal digits, each followed by a blank (30 characters).
QString dump_row(int label, const QByteArray& eight_bytes);
// The rows of bytes, 8 a row, the first labelled first_label; a last short row holds what is left.
QStringList dump_rows(const QByteArray& bytes, int first_label = 0);

// The value of two hexadecimal digits; 0 when they are none.
int hex_value(const QString& digits);

// The Intel HEX file of dump rows: data record k (0..last_record) carries the byte fields of rows
// 2k and 2k+1 at the address of row 2k's label (16k for an image dump); then the end record.
// Lines without line ends.
QStringList hex_file_lines(const QStringList& rows, int last_record);
// The index of the last data record for a dump of row_count rows.
constexpr int last_hex_record(int row_count) {
    return row_count / 2 - 1;
}

// The 512 image bytes of an image file: the data digits (characters 10 to length - 2) of every
// line before the end record, paired in file order whatever the records' addresses.
// nullopt unless they are exactly 1024 hexadecimal digits.
std::optional<QByteArray> image_from_hex_lines(const QStringList& lines);

} // namespace velmor
