/*
 * Builds the frameless version window from fixed twip positions and centres it on the primary
 * screen's free area. It closes on a typed character or a mouse press on its frame, and deletes
 * itself when closed.
 */
#include "frm_splash.h"

#include "form_geometry.h"
#include "session.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace velmor {

frmSplash::frmSplash(const Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips(7380), twips(4245));

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    place(Frame1, "Frame1", 60, 60, 7260, 4125);
    Frame1->installEventFilter(this);

    auto label = [this](const char* name, const QString& text, int l, int t, int w, int h, int points,
                        bool bold) {
        auto* lb = new QLabel(text, Frame1);
        QFont f = lb->font();
        f.setPointSizeF(points);
        f.setBold(bold);
        lb->setFont(f);
        lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(lb, name, l, t, w, h);
        // Without this, a click on a label would not reach Frame1's event filter.
        lb->setAttribute(Qt::WA_TransparentForMouseEvents);
        return lb;
    };
    lblProductName = label("lblProductName", kAppTitle, 2400, 1000, 4620, 720, 24, true);
    lblPlatform = label("lblPlatform", session.caption_text(340), 2400, 1900, 4620, 420, 14, true);
    // The version number is appended to caption text 279, e.g. " 0.3.1".
    lblVersion =
        label("lblVersion",
              session.caption_text(279) +
                  QStringLiteral(" %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision),
              2400, 2500, 4620, 300, 10, true);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    // Keys without text, such as arrows or bare modifiers, go to the base handler and leave the
    // window open.
    if (!event->text().isEmpty()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Frame1 && event->type() == QEvent::MouseButtonPress) {
        close();
        // The press is consumed once the window has closed.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmor
