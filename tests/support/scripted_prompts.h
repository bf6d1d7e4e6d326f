#pragma once
#include "platform/prompts.h"

#include <QPrinter>
#include <deque>
#include <functional>

namespace velmor::test {

// Answers prompts from a queue and records what was shown.
// A prompt with no queued answer fails the running test and gets the escape answer.
class ScriptedPrompts : public Prompts {
  public:
    struct Shown {
        enum Kind { Message, Input, Open, Save, Print } kind;
        MessageBoxRequest message;
        QString prompt; // input box prompt or file dialog title
        FileDialogRequest file;
    };
    struct Reply {
        enum Kind { Nothing, ButtonAnswer, Text, Print } kind = Nothing;
        Answer answer = Answer::Ok;
        QString text;
        bool has_text = false; // false: the dialog was cancelled
        bool accept = false;
        std::function<void()> meanwhile; // runs while the prompt is shown
    };

    void expect_answer(Answer a) { replies_.push_back({Reply::ButtonAnswer, a, {}, false, false, {}}); }
    // The answer, given after meanwhile has run (a user who does something before answering).
    void expect_answer(Answer a, std::function<void()> meanwhile) {
        replies_.push_back({Reply::ButtonAnswer, a, {}, false, false, std::move(meanwhile)});
    }
    void expect_text(const std::optional<QString>& text) {
        replies_.push_back({Reply::Text, Answer::Ok, text.value_or(QString()), text.has_value(), false, {}});
    }
    void expect_print(bool accept) { replies_.push_back({Reply::Print, Answer::Ok, {}, false, accept, {}}); }

    Answer message_box(const MessageBoxRequest& request) override;
    std::optional<QString> input_box(const QString& prompt, const QString& title,
                                     const QString& def) override;
    std::optional<QString> open_file(const FileDialogRequest& request) override;
    std::optional<QString> save_file(const FileDialogRequest& request) override;
    bool print_dialog(QPrinter& printer) override;

    const std::vector<Shown>& shown() const { return shown_; }
    // Texts of the message boxes shown so far.
    QStringList messages() const;
    bool all_answered() const { return replies_.empty(); }
    void clear() {
        shown_.clear();
        replies_.clear();
    }

  private:
    Reply next(const char* what);
    std::deque<Reply> replies_;
    std::vector<Shown> shown_;
};

} // namespace velmor::test
