/*
 * Builds the about dialog. It shows the shared header with icon, title and version, a read-only
 * text naming the supported decoders, a link label, and buttons for OK, the system information
 * tool, the update download and unpacking an update archive. The key made of the version numbers
 * picks the decoder list. Starting a program and opening a browser go through the replaceable
 * start_program and open_url members.
 */
#include "ueber_uns.h"

#include "program_update.h"

#include "about_head.h"
#include "frame/form_geometry.h"
#include "frame/session.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace velmor {

QString version_key(const ProgramVersion& v) {
    // The digits are joined without separators. The default version 0, 3, 1 gives "031", and 1,
    // 10, 0 gives "1100".
    return QString::number(v.major) + QString::number(v.minor) + QString::number(v.revision);
}

QString supported_models(const Session& s, const QString& key) {
    // "031" has its own text. Any other key whose number is at least 478 gets caption 38.
    // Everything else gets the fixed model list, including a key that does not parse, for which
    // toLongLong gives 0.
    if (key == QStringLiteral("031")) return s.caption_text(37);
    if (key.toLongLong() >= 478) return s.caption_text(38);
    return QStringLiteral("VM04, VM05, VM06.");
}

Ueber_uns::Ueber_uns(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Ueber_uns"));
    const AboutHead head = place_about_head(this, 5655);
    picIcon = head.picIcon;
    lblTitle = head.lblTitle;
    lblVersion = head.lblVersion;
    Text1 = new QPlainTextEdit(this);
    place(Text1, "Text1", 1050, 1125, 5655, 1425);
    Text1->setReadOnly(true);
    Label1 = new QLabel(this);
    place(Label1, "Label1", 1050, 2700, 5655, 255);
    Label1->setCursor(Qt::PointingHandCursor);
    // Label1 is a plain label, so its clicks reach Label1_Click only through this event filter.
    Label1->installEventFilter(this);
    cmdOK = new QPushButton(this);
    place(cmdOK, "cmdOK", 3885, 3195, 2820, 375);
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(this);
    place(cmdSysInfo, "cmdSysInfo", 3885, 3675, 2820, 375);
    Command2 = new QPushButton(session.caption_text(50), this);
    place(Command2, "Command2", 1050, 3195, 1455, 375);
    Command1 = new QPushButton(session.caption_text(51), this);
    place(Command1, "Command1", 1050, 3675, 1455, 375);
    setFixedSize(twips(6945), twips(4650));
    connect(Command2, &QPushButton::clicked, this, &Ueber_uns::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Ueber_uns::Command1_Click);
    connect(cmdOK, &QPushButton::clicked, this, &Ueber_uns::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &Ueber_uns::cmdSysInfo_Click);
    Form_Load();
}

void Ueber_uns::Form_Load(const ProgramVersion& version) {
    const Session& s = session_;
    setWindowTitle(s.caption_text(605) + u' ' + kAppTitle);
    lblVersion->setText(s.caption_text(607) + QStringLiteral(" : ") + kVersionText);
    lblTitle->setText(kAppTitle);
    // The constructor calls Form_Load without a version, so the default 0, 3, 1 applies and the
    // key "031" picks caption 37.
    Text1->setPlainText(s.caption_text(608) + QStringLiteral("\n\n") + s.caption_text(613) + u'\n' +
                        supported_models(s, version_key(version)));
    cmdOK->setText(s.caption_text(609));
    cmdSysInfo->setText(s.caption_text(610));
    Label1->setText(s.message_text(580) + QStringLiteral("  ") + s.message_text(581));
}

void Ueber_uns::cmdOK_Click() {
    accept();
}

void Ueber_uns::cmdSysInfo_Click() {
    StartSysInfo(session_, start_program);
}

void Ueber_uns::Label1_Click() {
    const QString address = session_.message_text(581);
    // The link text is message 581. Text without "://" is not treated as an address, and the click
    // does nothing.
    if (!address.contains(QStringLiteral("://"))) return;
    // Only web pages: the address comes from a language file.
    const QUrl url(address.trimmed());
    // Only a valid http or https address is opened; anything else is silently ignored.
    if (!url.isValid() || (url.scheme() != QStringLiteral("https") && url.scheme() != QStringLiteral("http")))
        return;
    // The wait cursor lasts only for the open_url call and is restored whatever that call returns.
    // A null open_url opens nothing.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (open_url) open_url(url);
    QGuiApplication::restoreOverrideCursor();
}

void Ueber_uns::Command2_Click() {
    run_update_download(session_, this);
}

void Ueber_uns::Command1_Click() {
    // Unpacking gets no parent and the default show function, while the download gets this dialog
    // as parent.
    run_unzip(session_);
}

bool Ueber_uns::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) Label1_Click();
    // The event is passed on rather than consumed, so the label still receives the release.
    return QDialog::eventFilter(watched, event);
}

} // namespace velmor
