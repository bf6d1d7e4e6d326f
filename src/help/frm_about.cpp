/*
 * Builds the plain about window: the shared head in a 4335-twip column, a description, OK and a
 * system-information button. Its captions come from the session's caption texts.
 */
#include "frm_about.h"

#include "about_head.h"
#include "frame/form_geometry.h"
#include "frame/session.h"

#include <QLabel>
#include <QPushButton>

namespace velmor {

frmAbout::frmAbout(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("frmAbout"));
    // The head's labels belong to this dialog; the fields only point to them.
    const AboutHead head = place_about_head(this, 4335);
    picIcon = head.picIcon;
    lblTitle = head.lblTitle;
    lblVersion = head.lblVersion;
    lblDescription = new QLabel(this);
    place(lblDescription, "lblDescription", 1050, 1125, 4335, 570);
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdOK = new QPushButton(this);
    place(cmdOK, "cmdOK", 2565, 1920, 2820, 375);
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(this);
    place(cmdSysInfo, "cmdSysInfo", 2565, 2400, 2820, 375);
    setFixedSize(twips(5625), twips(3015));
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    Form_Load();
}

// The constructor passes a default ProgramVersion, so the version line shows its default numbers
// until Form_Load is called with a real version.
void frmAbout::Form_Load(const ProgramVersion& version) {
    const Session& s = session_;
    setWindowTitle(s.caption_text(277) + u' ' + kAppTitle);
    lblVersion->setText(
        s.caption_text(279) +
        QStringLiteral(" %1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision));
    lblTitle->setText(s.caption_text(278) + u' ' + kAppTitle);
    lblDescription->setText(s.caption_text(280));
    cmdOK->setText(s.caption_text(281));
    cmdSysInfo->setText(s.caption_text(282));
}

void frmAbout::cmdOK_Click() {
    accept();
}

void frmAbout::cmdSysInfo_Click() {
    // start_program is public and starts as start_detached, so another starter can be set before
    // the button is pressed.
    StartSysInfo(session_, start_program);
}

} // namespace velmor
