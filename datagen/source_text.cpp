/*
 * Reads a UTF-8 source table into lines, checks whether a text can be stored in Windows-1252,
 * encodes lines as Windows-1252 with CR LF, and formats "source:line: message" errors.
 */
#include "source_text.h"

#include "platform/text_codec.h"

#include <QFile>
#include <QStringDecoder>

namespace velmor::datagen {

SourceLines read_source_lines(const QString& path) {
    SourceLines r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    const QByteArray bytes = f.readAll();
    // The whole file is decoded at once; any invalid byte sets hasError and refuses the file.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        r.error = QStringLiteral("not valid UTF-8");
        return r;
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // A lone CR is not a line end here and stays in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    r.lines = text.split(u'\n');
    // Only the empty piece after a final line end is dropped; blank lines inside keep their place
    // and numbering.
    if (!r.lines.isEmpty() && r.lines.last().isEmpty()) r.lines.removeLast();
    r.ok = true;
    return r;
}

std::optional<QString> text_problem(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\t') return QStringLiteral("TAB in the text");
        // The code is padded to four hex digits, e.g. 0x3A9 shows as U+03A9.
        if (is_control_character(c) || !fits_cp1252(QString(c)))
            return QStringLiteral("character U+%1 is not a Windows-1252 text character")
                .arg(QString::number(u, 16).toUpper().rightJustified(4, u'0'));
    }
    return std::nullopt;
}

QByteArray encode_data_lines(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        out += encode_cp1252(line);
        out += "\r\n";
    }
    return out;
}

} // namespace velmor::datagen

namespace velmor::datagen {

// A line of 0 or below gives "source: message" for problems tied to no line.
QString source_error(const QString& source, int line, const QString& message) {
    return line > 0 ? QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message)
                    : QStringLiteral("%1: %2").arg(source, message);
}

} // namespace velmor::datagen
