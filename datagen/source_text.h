#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Reading the UTF-8 source tables and checking the texts that go into the 8-bit data files.
namespace velmor::datagen {

struct SourceLines {
    bool ok = false;
    QStringList lines; // without line ends
    QString error;
};

// Reads a UTF-8 file (CR LF or LF); refuses bytes that are not UTF-8.
SourceLines read_source_lines(const QString& path);

// Why text cannot stand in a data file line (a character outside Windows-1252, a TAB,
// another control character); nullopt when it can.
std::optional<QString> text_problem(const QString& text);

// The data files' bytes: every line in Windows-1252 followed by CR LF.
QByteArray encode_data_lines(const QStringList& lines);

} // namespace velmor::datagen

namespace velmor::datagen {

// One generated file of data/: its name and exact bytes.
struct DataFile {
    QString name;
    QByteArray bytes;
};

// Error text with its place in a source: "file:line: message".
QString source_error(const QString& source, int line, const QString& message);

} // namespace velmor::datagen
