/*
 * Implements the scripted prompts: each prompt method first records what was shown, then takes the
 * oldest queued reply through next, which runs that reply's meanwhile action before the answer
 * goes back. A reply of the wrong kind, or an empty queue, gets the answer a user who dismissed
 * the dialog would give.
 */
#include "scripted_prompts.h"

#include <gtest/gtest.h>

namespace velmor::test {

// An empty queue fails the running test and returns a default Reply whose kind Nothing leads each
// caller to its escape answer.
ScriptedPrompts::Reply ScriptedPrompts::next(const char* what) {
    if (replies_.empty()) {
        ADD_FAILURE() << "unexpected " << what;
        return {};
    }
    Reply r = replies_.front();
    replies_.pop_front();
    // The reply is dequeued before meanwhile runs, so a prompt that meanwhile opens takes the next
    // queued reply, not this one.
    if (r.meanwhile) r.meanwhile();
    return r;
}

Answer ScriptedPrompts::message_box(const MessageBoxRequest& request) {
    shown_.push_back({Shown::Message, request, {}, {}});
    const auto r = next(qPrintable(QStringLiteral("message box: ") + request.text));
    if (r.kind == Reply::ButtonAnswer) return r.answer;
    // An empty queue has already been reported in next and arrives here as Nothing; only a queued
    // reply of another kind fails here.
    if (r.kind != Reply::Nothing)
        ADD_FAILURE() << "message box answered with a non-answer: " << request.text.toStdString();
    // Escape answers: Ok for an Ok box, No for Yes/No, Cancel for anything else.
    switch (request.buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> ScriptedPrompts::input_box(const QString& prompt, const QString&, const QString&) {
    shown_.push_back({Shown::Input, {}, prompt, {}});
    const auto r = next(qPrintable(QStringLiteral("input box: ") + prompt));
    // A Text reply queued from std::nullopt has has_text false and counts as Cancel.
    if (r.kind == Reply::Text && r.has_text) return r.text;
    return std::nullopt;
}

std::optional<QString> ScriptedPrompts::open_file(const FileDialogRequest& request) {
    shown_.push_back({Shown::Open, {}, request.title, request});
    const auto r = next("open-file dialog");
    if (r.kind == Reply::Text && r.has_text) return r.text;
    return std::nullopt;
}

std::optional<QString> ScriptedPrompts::save_file(const FileDialogRequest& request) {
    shown_.push_back({Shown::Save, {}, request.title, request});
    const auto r = next("save-file dialog");
    if (r.kind == Reply::Text && r.has_text) return r.text;
    return std::nullopt;
}

bool ScriptedPrompts::print_dialog(QPrinter&) {
    shown_.push_back({Shown::Print, {}, {}, {}});
    const auto r = next("print dialog");
    // Only a Print reply with accept set confirms the dialog.
    return r.kind == Reply::Print && r.accept;
}

QStringList ScriptedPrompts::messages() const {
    QStringList out;
    for (const auto& s : shown_)
        if (s.kind == Shown::Message) out.append(s.message.text);
    return out;
}

} // namespace velmor::test
