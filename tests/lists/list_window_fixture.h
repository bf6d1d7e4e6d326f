#pragma once
// The main window with read-all, editing and the saved lists, a simulated unit and a home of its own:
// a decoder is read, its list saved and opened as a user does.
#include "../readall/read_fixture.h"

#include "editing/cv_editor.h"
#include "lists/saved_lists.h"
#include "platform/text_file.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace velmor::test {

class ListWindowFixture : public ReadWindowFixture {
  protected:
    ListWindowFixture() {
        qputenv("VELMOR_HOME", home.path().toUtf8());
        s.services.user_folder = dir.path();
        editor = install_editing(*form, s);
        s.flags.edit_events_enabled = true;
    }
    ~ListWindowFixture() override { qunsetenv("VELMOR_HOME"); }

    // The saved lists; installed after the windows that add menu entries of their own.
    void install_saved_lists() { lists = install_lists(*form); }

    void read(const char* kind) {
        connect_device(QLatin1String(kind));
        read_connected();
    }
    void read_connected() {
        prompts.clear();
        form->Start->click();
        ASSERT_TRUE(prompts.shown().empty()) << prompts.messages().join(" | ").toStdString();
        ASSERT_GT(s.main_list.rowCount(), 0);
        unit->clear_received();
    }
    QString save_list(const QString& name) {
        const QString path = vehicle_list_folder() + u'/' + name;
        prompts.expect_text(path);
        lists->mnu_save_as_Click();
        return path;
    }
    // The list of the module read, saved with the module's mark and with values of its own.
    QString save_module_list(const QString& name, const std::map<int, QString>& values) {
        const QString path = save_list(name);
        TextReadResult saved = read_text_lines(path);
        EXPECT_TRUE(saved.ok);
        for (QString& l : saved.lines) {
            QStringList fields = l.split(u';');
            if (fields.size() < 4) continue;
            if (fields[0] == u"1") fields[3].prepend(QStringLiteral("DE05-VU ")); // CV1's name
            if (const auto it = values.find(fields[0].toInt()); it != values.end()) fields[1] = it->second;
            l = fields.join(u';');
        }
        EXPECT_TRUE(write_text_lines(path, saved.lines).ok);
        return path;
    }
    // rows_differ: the list holds another number of CVs than the window shows; opening goes on.
    void open_list(const QString& path, bool rows_differ = false) {
        prompts.expect_text(path);
        if (rows_differ) prompts.expect_answer(Answer::No);
        lists->mnu_open_Click();
        ASSERT_EQ(s.files.list_file_path, path) << prompts.messages().join(" | ").toStdString();
    }

    // A value typed for the CV and confirmed, as a user does: it waits to be written.
    void type_value(int cv, const QString& value) {
        editor->select_cv_index(cv - 1);
        form->CV_Wert->clear();
        QTest::keyClicks(form->CV_Wert, value);
        QTest::keyClick(form->CV_Wert, Qt::Key_Return);
        ASSERT_EQ(s.cv_table.cell(cv, 15), value);
    }
    // A value for CV cv that differs from the one the window shows.
    QString other_value(int cv) const {
        return s.cv_table.cell(cv, 2) == u"17" ? QStringLiteral("18") : QStringLiteral("17");
    }
    // The line of CV cv in a saved list file.
    static QString file_line(const QString& path, int cv) {
        const TextReadResult saved = read_text_lines(path);
        for (const QString& l : saved.lines)
            if (l.section(u';', 0, 0) == QString::number(cv)) return l;
        return QString();
    }

    QTemporaryDir home;
    CvEditor* editor = nullptr;
    SavedLists* lists = nullptr;
};

} // namespace velmor::test
