/*
 * Gives an about dialog fixed-size window flags and creates its icon, title and version labels as
 * children of the dialog, placed in twips.
 */
#include "about_head.h"

#include "frame/form_geometry.h"

#include <QLabel>
#include <QStyle>

namespace velmor {

AboutHead place_about_head(QDialog* dialog, int width) {
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    AboutHead h;
    h.picIcon = new QLabel(dialog);
    place(h.picIcon, "picIcon", 240, 240, 540, 540);
    h.picIcon->setPixmap(dialog->style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    h.lblTitle = new QLabel(dialog);
    place(h.lblTitle, "lblTitle", 1050, 240, width, 480);
    QFont title = h.lblTitle->font();
    // The title is four points larger than the dialog's font, and bold.
    title.setPointSize(title.pointSize() + 4);
    title.setBold(true);
    h.lblTitle->setFont(title);
    h.lblVersion = new QLabel(dialog);
    place(h.lblVersion, "lblVersion", 1050, 780, width, 225);
    return h;
}

} // namespace velmor
