#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

namespace velmor {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageBoxRequest {
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString title;
    int default_button = 1; // 1 = first button, 2 = second, 3 = third
};

struct FileDialogRequest {
    QString title;
    QString folder;    // initial folder
    QString file_name; // initial name
    QString filter;    // Qt filter text, e.g. "CV lists (*.vmr)"
};

// A chosen save path whose file name has no extension gets the filter's, when the filter names
// exactly one pattern "*.ext" (a user typing "bus" under "*.vmr" means "bus.vmr").
QString with_filter_suffix(const QString& path, const QString& filter);

// Every question the program asks the user goes through here, so tests can answer.
class Prompts {
  public:
    virtual ~Prompts() = default;
    virtual Answer message_box(const MessageBoxRequest& request) = 0;
    // Empty optional when the user cancelled.
    virtual std::optional<QString> input_box(const QString& prompt, const QString& title,
                                             const QString& default_text) = 0;
    // An input box whose answer is not shown while it is typed.
    virtual std::optional<QString> password_box(const QString& prompt, const QString& title) {
        return input_box(prompt, title, QString());
    }
    virtual std::optional<QString> open_file(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> save_file(const FileDialogRequest& request) = 0;
    // Shows the print dialog for printer; false when cancelled.
    virtual bool print_dialog(QPrinter& printer) = 0;

    // Convenience for the common case.
    Answer message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                   const QString& title = {}, int default_button = 1) {
        return message_box({text, buttons, icon, title, default_button});
    }
};

// The real boxes and dialogs.
class QtPrompts : public Prompts {
  public:
    explicit QtPrompts(QWidget* parent_window = nullptr) : parent_(parent_window) {}
    void set_parent(QWidget* w) { parent_ = w; }
    QString default_title;

    Answer message_box(const MessageBoxRequest& request) override;
    std::optional<QString> input_box(const QString& prompt, const QString& title,
                                     const QString& default_text) override;
    std::optional<QString> password_box(const QString& prompt, const QString& title) override;
    std::optional<QString> open_file(const FileDialogRequest& request) override;
    std::optional<QString> save_file(const FileDialogRequest& request) override;
    bool print_dialog(QPrinter& printer) override;

  private:
    QWidget* parent_;
};

} // namespace velmor
