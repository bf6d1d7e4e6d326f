#pragma once
#include "frame/hauptform.h"
#include "frame/session.h"
#include "frame/used_text_numbers.h"
#include "support/scripted_prompts.h"

#include "platform/com_port.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace velmor::test {

inline QString numbered(int n) {
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// Writes the three language files of stem: message n = "<tag> V<n>", menu n = "<tag> M<n>",
// caption n = "<tag> C<n>" (menu and caption lines end in TAB and a tail), each at least up to
// the last number the program reads.
inline void write_language_files(const QString& folder, const QString& stem, const QString& tag,
                                 int var_lines = 0, int menu_lines = 0, int cap_lines = 0) {
    var_lines = std::max(var_lines, std::ranges::max(used_text_numbers::var));
    menu_lines = std::max(menu_lines, std::ranges::max(used_text_numbers::mnu));
    cap_lines = std::max(cap_lines, std::ranges::max(used_text_numbers::cap));
    QStringList var, mnu, cap;
    for (int n = 1; n <= var_lines; ++n)
        var << numbered(n) + tag + QStringLiteral(" V%1").arg(n);
    for (int n = 1; n <= menu_lines; ++n)
        mnu << numbered(n) + tag + QStringLiteral(" M%1\ttail").arg(n);
    for (int n = 1; n <= cap_lines; ++n)
        cap << numbered(n) + tag + QStringLiteral(" C%1\ttail").arg(n);
    write_text_lines(folder + u'/' + stem + QStringLiteral("_var.txt"), var);
    write_text_lines(folder + u'/' + stem + QStringLiteral("_mnu.txt"), mnu);
    write_text_lines(folder + u'/' + stem + QStringLiteral("_cap.txt"), cap);
}

// An explanation file of cvs blocks "<tag> CV<n>" plus one more line each.
inline void write_explanation_file(const QString& path, const QString& tag, int cvs = 139) {
    QStringList lines;
    for (int cv = 1; cv <= cvs; ++cv) {
        lines << QStringLiteral("%1;2").arg(cv, 3, 10, QLatin1Char('0'));
        lines << tag + QStringLiteral(" CV%1").arg(cv) << QStringLiteral("more");
        lines << QString();
    }
    write_text_lines(path, lines);
}

// A standard-value file: header and one line per CV "n;value;factory;<tag> name n;...;limit;--".
inline void write_standard_file(const QString& path, const QString& tag, int cvs = 256) {
    QStringList lines{QStringLiteral("Header;x")};
    for (int cv = 1; cv <= cvs; ++cv)
        lines << QStringLiteral("%1;%2;%2;%3 name %1;;;;;;;;;0 - 255;--").arg(cv).arg(cv % 7).arg(tag);
    write_text_lines(path, lines);
}

// A program folder with German, Dutch and English files, a settings store and a session
// wired to scripted prompts; ending the program is only counted.
class FrameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QStringLiteral("/program");
        QDir().mkpath(folder);
        write_language_files(folder, QStringLiteral("Deutsch"), QStringLiteral("DE"));
        write_language_files(folder, QStringLiteral("Dutch"), QStringLiteral("NL"));
        write_language_files(folder, QStringLiteral("English"), QStringLiteral("EN"));
        write_explanation_file(folder + QStringLiteral("/CV_exp.txt"), QStringLiteral("DE"));
        write_explanation_file(folder + QStringLiteral("/CV_exp_NL.txt"), QStringLiteral("NL"));
        write_explanation_file(folder + QStringLiteral("/CV_exp_EN.txt"), QStringLiteral("EN"));
        write_standard_file(folder + QStringLiteral("/CV_Standart180.txt"), QStringLiteral("DE"));
        write_standard_file(folder + QStringLiteral("/CV_Standart180_NL.txt"), QStringLiteral("NL"));
        write_standard_file(folder + QStringLiteral("/CV_Standart180_EN.txt"), QStringLiteral("EN"));
        write_standard_file(folder + QStringLiteral("/CV_Standart172.txt"), QStringLiteral("172"));

        store = std::make_unique<SettingsStore>(dir.path() + QStringLiteral("/config"));
        port_map = std::make_unique<PortMap>(store.get(), kAppTitle);
        com = std::make_unique<ComPort>(port_map.get());
        session.services.prompts = &prompts;
        session.services.settings = store.get();
        session.services.port_map = port_map.get();
        session.services.com = com.get();
        session.services.program_folder = folder;
        session.procedures.end_program = [this] { ++ended; };
        session.procedures.CV_Nummer_Click = [this] { ++cv_clicks; };
    }

    QString setting(const QString& key) const {
        return store->get_setting(kAppTitle, "Parameter", key, "<none>");
    }
    void store_setting(const QString& key, const QString& value) {
        store->save_setting(kAppTitle, "Parameter", key, value);
    }
    // The settings of an earlier German run on this COM port.
    void store_german_run(int com_port) {
        store_setting("Language", "1");
        store_setting("Com_Port", QString::number(com_port));
        store_setting("Expert", "0");
    }
    void remove_file(const QString& name) { QFile::remove(folder + u'/' + name); }

    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<PortMap> port_map;
    std::unique_ptr<ComPort> com;
    ScriptedPrompts prompts;
    Session session;
    int ended = 0;
    int cv_clicks = 0;
};

// Answers every modal dialog of type D that opens while it lives.
template <class D> class ModalAnswerer {
  public:
    explicit ModalAnswerer(std::function<void(D&)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
                if (d->property("answered").toBool()) return;
                d->setProperty("answered", true);
                ++count;
                act_(*d);
            }
        });
        timer_.start(5);
    }
    int count = 0;

  private:
    std::function<void(D&)> act_;
    QTimer timer_;
};

} // namespace velmor::test
