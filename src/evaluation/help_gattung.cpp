#include "help_gattung.h"

#include "frame/session.h"
#include "help/help_files.h"
#include "platform/prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

namespace velmor {

Help_Gattung01::Help_Gattung01(Session& s, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Help_Gattung01"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(s.caption_text(916));
    auto* layout = new QHBoxLayout(this);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(QPixmap(QStringLiteral(":/evaluation/help_gattung01.png")));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(Picture1, 0, Qt::AlignTop);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setFixedWidth(377);
    layout->addWidget(Text1);

    // A file that is missing or cannot be read is named; the window opens all the same.
    const HelpFileRead read = read_help_file(s, kClassHelpFile);
    if (!read.ok) {
        if (s.services.prompts)
            s.services.prompts->message(s.message_text(1) + u' ' + kClassHelpFile + u' ' + s.message_text(2));
        return;
    }
    QString text;
    for (const QString& line : read.lines)
        text += line + u'\n';
    Text1->setPlainText(text);
}

} // namespace velmor
