#pragma once
// Helpers of the saved-list tests that run the program a second time.
#include "frame/hauptform.h"
#include "frame/session.h"
#include "lists/saved_lists.h"

#include <QComboBox>
#include <QFile>
#include <memory>

namespace velmor::test {

inline QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A second main window on a fresh session: the program started again.
struct NewRun {
    explicit NewRun(const Session& first) {
        s.services = first.services;
        s.settings = first.settings;
        s.texts = first.texts;
        form = std::make_unique<Hauptform>(s);
        for (int cv = 1; cv <= 139; ++cv)
            form->CV_Nummer->addItem(QString::number(cv));
        form->CV_Nummer->setCurrentIndex(0);
        form->mnu_clear_Click();
        lists = install_lists(*form);
    }
    Session s;
    std::unique_ptr<Hauptform> form;
    SavedLists* lists = nullptr;
};

} // namespace velmor::test
