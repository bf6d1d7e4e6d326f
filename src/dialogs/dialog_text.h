#pragma once
#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace velmor {

// A caption broken into lines at blanks so that each line fits `width` pixels.
QString wrapped_caption(const QFontMetrics& metrics, const QString& text, int width);

} // namespace velmor
