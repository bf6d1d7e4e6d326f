/*
 * A fixed-size help dialog. The constructor places a question icon, two read-only text boxes and a
 * default OK button at twip coordinates, then calls Form_Load to fill every caption from the
 * session's caption texts. OK only accepts the dialog.
 */
#include "firmware_hilfe.h"

#include "frame/form_geometry.h"
#include "frame/session.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace velmor {

Firmware_Hilfe::Firmware_Hilfe(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Firmware_Hilfe"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Picture1 = new QLabel(this);
    place(Picture1, "Picture1", 240, 240, 480, 480);
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    Text1 = new QPlainTextEdit(this);
    place(Text1, "Text1", 960, 240, 5655, 735);
    Text2 = new QPlainTextEdit(this);
    place(Text2, "Text2", 960, 1095, 5655, 2535);
    // Both boxes only show text, so the user cannot change the explanation.
    for (QPlainTextEdit* t : {Text1, Text2})
        t->setReadOnly(true);
    cmdOK = new QPushButton(this);
    place(cmdOK, "cmdOK", 2880, 3840, 1215, 375);
    cmdOK->setDefault(true);
    setFixedSize(twips(6855), twips(4395));
    connect(cmdOK, &QPushButton::clicked, this, &Firmware_Hilfe::cmdOK_Click);
    // Form_Load runs last because it writes into cmdOK, Text1 and Text2, which must exist by then.
    Form_Load();
}

void Firmware_Hilfe::Form_Load() {
    const Session& s = session_;
    setWindowTitle(s.caption_text(862));
    cmdOK->setText(s.caption_text(266));
    Text1->setPlainText(s.caption_text(266) + s.caption_text(267));
    QString answer;
    // The answer is captions 268 through 275, eight texts, joined with no separator.
    for (int n = 268; n <= 275; ++n)
        answer += s.caption_text(n);
    Text2->setPlainText(answer);
}

void Firmware_Hilfe::cmdOK_Click() {
    accept();
}

} // namespace velmor
