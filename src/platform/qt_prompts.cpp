/*
 * Implements the prompts with Qt's modal dialogs. Every dialog is parented to parent_ and uses
 * default_title when the request has no title. message_box turns a Buttons value into an ordered
 * list of standard buttons, each paired with an Answer, and maps the clicked button back through
 * that same list. Cancelling a dialog gives an empty optional or false. save_file passes the
 * chosen path through with_filter_suffix.
 */
#include "prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace velmor {
namespace {

struct ButtonSpec {
    QMessageBox::StandardButton button;
    Answer answer;
};

// Returns the buttons in display order. message_box uses this order both to add the buttons and to
// choose the default button by its index.
QList<ButtonSpec> buttons_of(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return {{QMessageBox::Ok, Answer::Ok}};
    case Buttons::OkCancel:
        return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes},
                {QMessageBox::No, Answer::No},
                {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::RetryCancel:
        return {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, Answer::Abort},
                {QMessageBox::Retry, Answer::Retry},
                {QMessageBox::Ignore, Answer::Ignore}};
    }
    return {{QMessageBox::Ok, Answer::Ok}};
}

QMessageBox::Icon qt_icon(Icon i) {
    switch (i) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// A box closed without a button gives the answer of its escape button, as the
// classic boxes do: Cancel where there is one, No for Yes/No, OK for OK only.
Answer escape_answer(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    default:
        return Answer::Cancel;
    }
}

} // namespace

// The box starts with no buttons and gets those of the request in order. It marks one as default,
// runs modally, and reports the Answer paired with the clicked button.
Answer QtPrompts::message_box(const MessageBoxRequest& r) {
    QMessageBox box(qt_icon(r.icon), r.title.isEmpty() ? default_title : r.title, r.text,
                    QMessageBox::NoButton, parent_);
    const auto specs = buttons_of(r.buttons);
    for (const auto& s : specs)
        box.addButton(s.button);
    // default_button counts from 1 and is clamped to the number of buttons. With YesNo (two
    // buttons), 0 becomes 1 and gives Yes, and 5 becomes 2 and gives No.
    const int def = qBound(1, r.default_button, static_cast<int>(specs.size())) - 1;
    box.setDefaultButton(specs[def].button);
    box.exec();
    auto* clicked = box.clickedButton();
    for (const auto& s : specs)
        if (clicked && box.standardButton(clicked) == s.button) return s.answer;
    return escape_answer(r.buttons);
}

std::optional<QString> QtPrompts::input_box(const QString& prompt, const QString& title,
                                            const QString& default_text) {
    bool ok = false;
    // The text can be empty when the user accepts. Only ok, which stays false on cancel, tells
    // cancelling apart from accepting an empty field.
    const QString v = QInputDialog::getText(parent_, title.isEmpty() ? default_title : title, prompt,
                                            QLineEdit::Normal, default_text, &ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<QString> QtPrompts::password_box(const QString& prompt, const QString& title) {
    bool ok = false;
    // This overrides the base version, which would show the typed text. It hides the echo and
    // gives no default text.
    const QString v = QInputDialog::getText(parent_, title.isEmpty() ? default_title : title, prompt,
                                            QLineEdit::Password, QString(), &ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<QString> QtPrompts::open_file(const FileDialogRequest& r) {
    // The dialog starts at folder/file_name when a name is given, otherwise at the folder alone.
    // An empty result means the user cancelled.
    const QString start = r.file_name.isEmpty() ? r.folder : r.folder + u'/' + r.file_name;
    const QString f = QFileDialog::getOpenFileName(parent_, r.title, start, r.filter);
    if (f.isEmpty()) return std::nullopt;
    return f;
}

std::optional<QString> QtPrompts::save_file(const FileDialogRequest& r) {
    const QString start = r.file_name.isEmpty() ? r.folder : r.folder + u'/' + r.file_name;
    // The program asks its own overwrite questions.
    const QString f = QFileDialog::getSaveFileName(parent_, r.title, start, r.filter, nullptr,
                                                   QFileDialog::DontConfirmOverwrite);
    if (f.isEmpty()) return std::nullopt;
    // A name typed without an extension gets the filter's extension. For example, "/home/u/bus"
    // under "CV lists (*.vmr)" becomes "/home/u/bus.vmr".
    return with_filter_suffix(f, r.filter);
}

QString with_filter_suffix(const QString& path, const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    QRegularExpressionMatchIterator it = pattern.globalMatch(filter);
    if (!it.hasNext()) return path;
    const QString suffix = it.next().captured(1);
    // The suffix is used only when the filter names exactly one pattern. With "Lists (*.vmr
    // *.txt)" a second match exists, so the path comes back unchanged. The same happens when the
    // path is empty or already has a suffix.
    if (it.hasNext() || path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + u'.' + suffix;
}

bool QtPrompts::print_dialog(QPrinter& printer) {
    QPrintDialog dlg(&printer, parent_);
    return dlg.exec() == QDialog::Accepted;
}

} // namespace velmor
