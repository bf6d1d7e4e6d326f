#include "scripted_prompts.h"

#include <gtest/gtest.h>

namespace velmor::test {

std::optional<ScriptedPrompts::Reply> ScriptedPrompts::next(const char* what) {
    if (replies_.empty()) {
        ADD_FAILURE() << "unexpected " << what;
        return std::nullopt;
    }
    Reply r = replies_.front();
    replies_.pop_front();
    return r;
}

Answer ScriptedPrompts::message_box(const MessageBoxRequest& request) {
    shown_.push_back({Shown::Message, request, {}});
    const auto r = next(qPrintable(QStringLiteral("message box: ") + request.text));
    if (r && std::holds_alternative<Answer>(*r)) return std::get<Answer>(*r);
    if (r) ADD_FAILURE() << "message box answered with a non-answer: " << request.text.toStdString();
    switch (request.buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    default: return Answer::Cancel;
    }
}

std::optional<QString> ScriptedPrompts::input_box(const QString& prompt, const QString&, const QString&) {
    shown_.push_back({Shown::Input, {}, prompt});
    const auto r = next(qPrintable(QStringLiteral("input box: ") + prompt));
    if (r && std::holds_alternative<std::optional<QString>>(*r)) return std::get<std::optional<QString>>(*r);
    return std::nullopt;
}

std::optional<QString> ScriptedPrompts::open_file(const FileDialogRequest& request) {
    shown_.push_back({Shown::Open, {}, request.title});
    const auto r = next("open-file dialog");
    if (r && std::holds_alternative<std::optional<QString>>(*r)) return std::get<std::optional<QString>>(*r);
    return std::nullopt;
}

std::optional<QString> ScriptedPrompts::save_file(const FileDialogRequest& request) {
    shown_.push_back({Shown::Save, {}, request.title});
    const auto r = next("save-file dialog");
    if (r && std::holds_alternative<std::optional<QString>>(*r)) return std::get<std::optional<QString>>(*r);
    return std::nullopt;
}

bool ScriptedPrompts::print_dialog(QPrinter&) {
    shown_.push_back({Shown::Print, {}, {}});
    const auto r = next("print dialog");
    return r && std::holds_alternative<bool>(*r) && std::get<bool>(*r);
}

QStringList ScriptedPrompts::messages() const {
    QStringList out;
    for (const auto& s : shown_)
        if (s.kind == Shown::Message) out.append(s.message.text);
    return out;
}

} // namespace velmor::test
