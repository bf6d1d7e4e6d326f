/*
 * Converts the forms' twip measurements into pixels, scaled up for screens above 96 dpi, and sets
 * the 8-point design font.
 */
#include "form_geometry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace velmor {

namespace {
double screen_scale() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? std::max(1.0, s->logicalDotsPerInchX() / 96.0) : 1.0;
}
} // namespace

int twips(int t) {
    // At 96 dpi, 7380 twips give 492 pixels; at 144 dpi (scale 1.5) they give 738.
    return static_cast<int>(std::lround(t * screen_scale() / 15.0));
}

void place(QWidget* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

QFont design_font() {
    QFont f = QApplication::font();
    f.setPointSizeF(8);
    return f;
}

void apply_design_font(QApplication& app) {
    app.setFont(design_font());
}

} // namespace velmor
