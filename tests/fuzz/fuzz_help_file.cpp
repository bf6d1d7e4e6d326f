// The CV help file as the searches and the help window read it: hits under their labels, the CV
// a result line leads to, and the section of a CV, and the check of the file. Checks what the
// readers promise.
#include "help/cv_search.h"
#include "help/help_files.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = velmor::split_lines(velmor::decode_cp1252(bytes));
    // The keyword is the first line's first word, so the corpus steers the search.
    const QString keyword = lines.value(0).section(u' ', 0, 0);
    if (!keyword.isEmpty()) {
        const QStringList hits = velmor::help_file_hits(lines, keyword);
        if (hits.size() > 2 * lines.size()) __builtin_trap();
        for (const QString& hit : hits)
            if (const auto cv = velmor::result_line_cv(hit); cv && (*cv < 1 || *cv > 255)) __builtin_trap();
    }
    for (int cv : {1, 7, 29, 112, 255}) {
        const QStringList section = velmor::help_section(lines, cv);
        if (!section.isEmpty() && !section.first().contains(QStringLiteral("CV %1").arg(cv)))
            __builtin_trap();
        for (qsizetype i = 1; i < section.size(); ++i)
            if (section[i].startsWith(QStringLiteral("CV"))) __builtin_trap();
    }
    (void)velmor::main_list_line_of(lines, 29);
    // A CV help file the check accepts has its sections, in ascending CV order.
    if (!velmor::help_file_fault(velmor::kCvHelpFile, lines, true)) {
        int last = 0;
        for (const QString& line : lines) {
            if (!line.startsWith(QStringLiteral("CV"))) continue;
            const int cv = line.mid(3, 3).trimmed().toInt();
            if (cv <= last) __builtin_trap();
            last = cv;
        }
        if (last == 0) __builtin_trap();
    }
    return 0;
}
