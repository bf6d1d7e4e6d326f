/*
 * Builds a Session that looks as it does after a decoder read. The text tables are filled, prompts
 * go to the scripted answerer, the decoder is flagged as read, the 28 speed steps are stored both
 * in the decoder and in CV table column 2, and the main list shows the step lines, a blank line,
 * then CVs 1–99. step_lines, cv_lines and steps_first_list rebuild the expected main list, so
 * tests can compare it with lines().
 */
#pragma once
#include "frame/main_list_lines.h"
#include "frame/session.h"
#include "support/scripted_prompts.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace velmor::test {

// A session after a read: message text n reads "m<n>", caption text n "c<n>", menu text n "u<n>";
// speed steps read as 45 + 4 (k - 1), in the CV table and the main list.
class SpeedSession : public ::testing::Test {
  protected:
    SpeedSession() {
        for (int n = 1; n <= 1000; ++n) {
            // Each entry begins with its number zero-padded to three digits, e.g. n = 5 gives "005
            // m5". Caption and menu entries also end in a tab.
            s.texts.var_texts.set_entry(n, QStringLiteral("%1 m%2").arg(n, 3, 10, QLatin1Char('0')).arg(n));
            s.texts.caption_texts.set_entry(
                n, QStringLiteral("%1 c%2\t").arg(n, 3, 10, QLatin1Char('0')).arg(n));
            // Menu texts exist only up to 500.
            if (n <= 500)
                s.texts.menu_texts.set_entry(
                    n, QStringLiteral("%1 u%2\t").arg(n, 3, 10, QLatin1Char('0')).arg(n));
        }
        s.services.prompts = &prompts;
        s.flags.decoder_read = true;
        s.link.decoder_type = 7;
        for (int k = 1; k <= 28; ++k) {
            s.decoder.speed_steps_read[k] = read(k);
            // Step k lives in CV 98 - k, so step 1 is CV97 = 45 and step 28 is CV70 = 153.
            s.cv_table.set(98 - k, 2, QString::number(read(k)));
        }
        // Column 1 holds the CV number for CVs 1–200. A test that clears cell (1, 1) gets the
        // commands' no-data messages.
        for (int cv = 1; cv <= 200; ++cv)
            s.cv_table.set(cv, 1, QString::number(cv));
        s.main_list.setStringList(steps_first_list());
    }
    static int read(int step) { return 45 + 4 * (step - 1); }
    // Builds each line as label, speed_step_label(k), then the read value, e.g. "m301  1 = 45".
    QStringList step_lines(const QString& label = QStringLiteral("m301")) const {
        QStringList lines;
        for (int k = 1; k <= 28; ++k)
            lines << label + speed_step_label(k) + QString::number(read(k));
        return lines;
    }
    // A CV with an empty value cell is listed as 0.
    QStringList cv_lines(int from, int to) const {
        QStringList lines;
        for (int cv = from; cv <= to; ++cv)
            lines << cv_line(cv,
                             s.cv_table.cell(cv, 2).isEmpty() ? QStringLiteral("0") : s.cv_table.cell(cv, 2));
        return lines;
    }
    // 28 step lines, one line holding a single space, and 99 CV lines: 128 lines in all.
    QStringList steps_first_list() const {
        return step_lines() + QStringList{QStringLiteral(" ")} + cv_lines(1, 99);
    }
    QStringList lines() const { return s.main_list.stringList(); }

    Session s;
    ScriptedPrompts prompts;
};

} // namespace velmor::test
