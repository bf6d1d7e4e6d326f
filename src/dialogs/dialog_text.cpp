/*
 * Wraps greedily: words join the current line until the next one would pass width. A single word
 * wider than width stays alone on its line, and runs of blanks are dropped.
 */
#include "dialog_text.h"

namespace velmor {

QString wrapped_caption(const QFontMetrics& metrics, const QString& text, int width) {
    QString result;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            result += line + u'\n';
            line = word;
        } else {
            line = longer;
        }
    }
    return result + line;
}

} // namespace velmor
