#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Reading and writing the program's text files: Windows-1252, CR LF.
namespace velmor {

struct TextReadResult {
    bool ok = false;
    QStringList lines;           // without line ends
    QString error;               // the system's words when !ok
    bool last_line_ended = true; // false: the last line has no line end (a file cut short)
};

// Splits at CR LF (a lone CR or LF also ends a line); a last line without a line end still counts.
QStringList split_lines(const QString& text);
TextReadResult read_text_lines(const QString& path);

struct TextWriteResult {
    bool ok = false;
    QString error;
};

// Every line gets CR LF. Written atomically: on failure the old file stays whole
// and the error holds the system's words.
TextWriteResult write_text_lines(const QString& path, const QStringList& lines);
// Same for raw bytes already encoded.
TextWriteResult write_bytes_atomic(const QString& path, const QByteArray& bytes);

// A write beyond the process's file-size limit then fails with an error the program reports,
// instead of the signal ending the program (SIGXFSZ is ignored).
void fail_writes_beyond_size_limit();

// The data and list files come from a system whose file names ignore case:
// finds `relative` (parts separated by '/' or '\') below `folder` whatever the case of each part.
// Returns the real path, or folder/relative unchanged when nothing matches.
QString find_file_ci(const QString& folder, const QString& relative);

} // namespace velmor
