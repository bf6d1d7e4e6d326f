#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class QDialog;

namespace velmor {

struct Session;

// Creates a dialog form, freshly loaded, for one modal showing.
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

  private:
    QHash<QString, DialogFactory> factories_;
};

} // namespace velmor
