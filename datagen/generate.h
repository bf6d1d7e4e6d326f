#pragma once
#include "source_text.h"

#include <vector>

namespace velmor::datagen {

struct Generated {
    std::vector<DataFile> files;
    QStringList errors;  // any error: nothing may be written
    QStringList skipped; // sources not there yet, and the files left unmade for it
};

// Everything data-src/ describes: the language files from lang/<code>.tsv and the
// standard-value and explanation files from cv/, and the memory-image files from the
// simulator's factory images.
Generated generate_all(const QString& source_dir);

} // namespace velmor::datagen
