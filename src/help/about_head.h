#pragma once
#include <QDialog>

class QLabel;

namespace velmor {

// The head both about windows share: the picture, the title in a larger bold font and the
// version line, placed in a column of the given width (twips).
struct AboutHead {
    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
};
AboutHead place_about_head(QDialog* dialog, int width);

} // namespace velmor
