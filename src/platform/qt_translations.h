#pragma once
#include <QString>
#include <memory>

class QTranslator;

namespace velmor {

// Qt's own words (the standard buttons of message and input boxes, the file dialog) in the
// program's language: Qt's translation qtbase_<language>.qm from Qt's translations folder, installed
// in the application while this object lives. Only one language at a time.
class QtTranslations {
  public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Replaces the installed translation by that of language ("de"); "en" or a language without
    // a file leaves Qt's English. False when the file for a language other than English is missing.
    bool use(const QString& language);

  private:
    std::unique_ptr<QTranslator> translator_;
};

// Qt's translation file for language, e.g. "/usr/share/qt6/translations/qtbase_de.qm".
QString qt_translation_file(const QString& language);

} // namespace velmor
