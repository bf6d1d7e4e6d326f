#pragma once
#include <QFont>

class QWidget;
class QApplication;

namespace velmor {

// Forms are designed in twips for an 8-point sans-serif font; 15 twips make a pixel at 96 dpi.
int twips(int t);
// Puts w at the designed position (left, top, width, height in twips) and names it.
void place(QWidget* w, const char* name, int left, int top, int width, int height);
// The font the forms are designed for; the application uses it so designed sizes hold.
QFont design_font();
void apply_design_font(QApplication& app);

} // namespace velmor
