/*
 * Installs Qt's own qtbase translation for one language into the application. The translator is
 * owned by this object. It is removed before a replacement is loaded, and again when the object is
 * destroyed.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmor {

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations() {
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
}

QString qt_translation_file(const QString& language) {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") + language +
           QStringLiteral(".qm");
}

bool QtTranslations::use(const QString& language) {
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    // English needs no file. The previous translator has already been removed, so Qt's built-in
    // English shows.
    if (language == u"en") return true;
    auto translator = std::make_unique<QTranslator>();
    const QString file = qt_translation_file(language);
    if (!QFileInfo::exists(file) || !translator->load(file)) return false;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    return true;
}

} // namespace velmor
