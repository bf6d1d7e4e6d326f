// Renders forms offscreen to PNG files, to look at them: render_forms OUTDIR
#include "frame/form_geometry.h"
#include "frame/hauptform.h"
#include "frame/session.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    velmor::apply_design_font(app);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    velmor::Session session;
    velmor::Hauptform form(session);
    form.show();
    form.size_window();
    form.adjustSize();
    QApplication::processEvents();
    form.grab().save(out + QStringLiteral("/Hauptform.png"));
    return 0;
}
