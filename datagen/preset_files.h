#pragma once
#include "source_text.h"

#include <vector>

namespace velmor::datagen {

// The speed-step and brake preset lists from the drive characteristics (presets/drives.tsv).
std::vector<DataFile> preset_files(const QStringList& source, const QString& source_name,
                                   QStringList& errors);

} // namespace velmor::datagen
