#pragma once
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <QDialog>

namespace velmor {

struct Session;

// Creates a dialog form, freshly loaded, for one showing; a form whose load failed (and said why)
// gives none.
using DialogFactory = std::function<std::unique_ptr<QDialog>(Session&)>;

// The dialog forms by their form names ("Bremsen", "Generell", ...). A form that no part of
// the program has registered yet cannot be shown.
class DialogRegistry {
  public:
    void add(const QString& form, DialogFactory factory) { factories_.insert(form, std::move(factory)); }
    bool has(const QString& form) const { return factories_.contains(form); }
    // Shows the form modally without an owner and returns when it has closed;
    // false (and nothing shown) when the form is not registered.
    bool show_modal(Session& session, const QString& form) const;
    // The same, giving the dialog's result (QDialog::Accepted or Rejected); nullopt when nothing was shown.
    std::optional<int> exec_modal(Session& session, const QString& form) const;
    // Shows the form without blocking and returns at once; a form already open this way is raised
    // instead of opening a second one. False when the form is not registered or did not load.
    bool show_modeless(Session& session, const QString& form);
    // The form shown without blocking, while it is open.
    QDialog* open_modeless(const QString& form) const { return open_.value(form).data(); }

  private:
    QHash<QString, DialogFactory> factories_;
    QHash<QString, QPointer<QDialog>> open_;
};

} // namespace velmor
