/*
 * Implements the session's bounds-checked tables, the text-table readers and helpers the forms
 * share. These helpers start reads, judge whether the unit is busy, find the CVs that wait to be
 * written and map type replies to decoder types. Every table getter returns a reference to one
 * static empty text for out-of-range access, and every setter ignores such access.
 * Session::read_all_cvs hands its ReadNotice to the installed read procedure through
 * read_all.notice and says the notice itself when the procedure leaves it there.
 */
#include "session.h"

#include "platform/com_port.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace velmor {
namespace {
// The one target of every out-of-range getter; callers hold a reference to it, so it lives for the
// whole run.
const QString empty_text;
}

const QString& CvTable::cell(int row, int col) const {
    if (row < 0 || row >= kRows || col < 0 || col >= kColumns) return empty_text;
    return cells_[row][col];
}

void CvTable::set(int row, int col, const QString& text) {
    if (row < 0 || row >= kRows || col < 0 || col >= kColumns) return;
    cells_[row][col] = text;
}

void CvTable::clear() {
    for (auto& r : cells_)
        for (auto& c : r)
            c.clear();
}

const QString& ExplanationTable::line(int row, int i) const {
    if (row < 0 || row >= kRows || i < 0 || i >= kLines) return empty_text;
    return lines_[row][i];
}

void ExplanationTable::set(int row, int i, const QString& text) {
    if (row < 0 || row >= kRows || i < 0 || i >= kLines) return;
    lines_[row][i] = text;
}

void ExplanationTable::clear_row(int row) {
    if (row < 0 || row >= kRows) return;
    for (auto& l : lines_[row])
        l.clear();
}

void ExplanationTable::clear() {
    for (int r = 0; r < kRows; ++r)
        clear_row(r);
}

const QString& TextTable::entry(int n) const {
    if (n < 0 || n >= static_cast<int>(entries_.size())) return empty_text;
    return entries_[n];
}

void TextTable::set_entry(int n, const QString& line) {
    // Entry 0 cannot be set, though entry() reads it, so it stays empty.
    if (n < 1 || n >= static_cast<int>(entries_.size())) return;
    entries_[n] = line;
}

QString TextTable::message(int n) const {
    // The first four characters of each entry are skipped; a shorter or missing entry gives an
    // empty text.
    return entry(n).mid(4);
}

std::optional<QString> TextTable::tab_text(int n) const {
    const QString& e = entry(n);
    // The TAB search starts at the fifth character, so a TAB among the first four is ignored; for
    // example "abcdExit\tX" finds the TAB at 8 and gives "Exit".
    const qsizetype tab = e.indexOf(u'\t', 4);
    if (tab < 0) return std::nullopt;
    return e.mid(4, tab - 4);
}

void Session::end_program() const {
    if (procedures.end_program) {
        procedures.end_program();
        return;
    }
    // With no end procedure installed, flushes every C stream and ends the process with _Exit,
    // which runs no destructors or atexit handlers.
    std::fflush(nullptr);
    std::_Exit(0);
}

QString generation_text(const DecoderImage& image, const TextTables& texts) {
    // A byte missing from the image counts as -1, so an empty image sums to -2 and gives text 298.
    return texts.var_texts.message(image.byte(1) + image.byte(2) == 184 ? 299 : 298);
}

bool Session::read_all_cvs(const ReadNotice& notice) {
    // Cleared first, so the result reflects only what this read's procedure sets.
    read_all.other_device = false;
    read_all.notice = notice;
    if (procedures.read_all_cvs) procedures.read_all_cvs();
    // A read procedure that does not take the notice (none is installed) leaves it to be said here.
    if (const auto untaken = std::exchange(read_all.notice, std::nullopt)) {
        // With no procedure installed, reads is false and message 629 is left out, since nothing
        // is read.
        const QString text = read_notice_text(*this, *untaken, procedures.read_all_cvs != nullptr);
        if (!text.isEmpty() && services.prompts)
            services.prompts->message(text, Buttons::Ok, Icon::None, kAppTitle);
    }
    return !read_all.other_device;
}

QString read_notice_text(const Session& s, const ReadNotice& notice, bool reads) {
    QStringList parts;
    if (!notice.done.isEmpty()) parts << notice.done;
    if (reads && notice.announced) parts << s.message_text(629);
    return parts.join(QStringLiteral("\r\n"));
}

bool Session::unit_busy() const {
    // A missing port counts as idle; any held UnitCommand or nested read counts as busy.
    return unit_commands > 0 || read_all.depth > 0 || (services.com && services.com->busy());
}

bool no_decoder_yet(const Session& s) {
    return !s.flags.decoder_read && s.link.decoder_type == -1;
}

bool read_decoder_instead(Session& s, int title) {
    if (!no_decoder_yet(s) || !s.services.prompts) return false;
    const QString crlf = QStringLiteral("\r\n");
    const QString text = s.message_text(20) + crlf + s.message_text(21) + crlf + crlf + s.message_text(22) +
                         crlf + s.message_text(23) + crlf;
    if (s.services.prompts->message(text, Buttons::YesNo, Icon::None, s.message_text(title)) != Answer::Yes)
        return false;
    s.read_answering();
    return true;
}

QString write_all_caption(const Session& s) {
    if (s.writing.write_all_mode == WriteAllMode::PendingValues) return s.caption_text(873);
    // A loaded list is written back after the values that wait.
    return s.caption_text(has_unwritten_values(s) ? 885 : 887);
}

bool same_decoder(const DecoderKey& a, const DecoderKey& b) {
    // An unknown value on either side matches anything, but only for firmware and month; for
    // example firmware 12 matches kUnknown but not 13, while type and stamp must always be equal.
    const auto fits = [](int x, int y) {
        return x == DecoderKey::kUnknown || y == DecoderKey::kUnknown || x == y;
    };
    return a.type == b.type && a.stamp == b.stamp && fits(a.firmware, b.firmware) && fits(a.month, b.month);
}

QString shown_type_reply(const Session& s) {
    const QString& reply = s.writing.shown_decoder.type_reply;
    // A reply the type table does not know, an empty one included, gives an empty text.
    return decoder_type_from_reply(reply) ? reply : QString();
}

void show_decoder(Session& s, const DecoderKey& key, bool model_list) {
    s.writing.shown_decoder = key;
    s.writing.model_list_shown = model_list;
}

bool value_waits(const CvTable& t, int cv) {
    // An empty column 15 means nothing waits, and a value equal to the current one does not wait
    // either.
    return !t.cell(cv, 15).isEmpty() && t.cell(cv, 15) != t.cell(cv, 2);
}

std::vector<std::pair<int, QString>> waiting_values(const CvTable& t) {
    std::vector<std::pair<int, QString>> waiting;
    for (int cv = 1; cv < CvTable::kRows; ++cv)
        if (value_waits(t, cv)) waiting.emplace_back(cv, t.cell(cv, 15));
    return waiting;
}

bool has_unwritten_values(const Session& s) {
    // Only rows up to the loaded list's line count, at most 256, are checked, unlike
    // waiting_values, which scans every row from 1.
    const int last = std::min(s.files.line_count, 256);
    for (int i = 1; i <= last; ++i)
        if (value_waits(s.cv_table, i)) return true;
    return false;
}

void tell_dropped_waiting(const Session& s, int count) {
    // Example: a count of 3 shows message 746 followed by a blank and "3"; a count of 0 shows
    // nothing.
    if (count > 0 && s.services.prompts)
        s.services.prompts->message(s.message_text(746) + u' ' + QString::number(count), Buttons::Ok,
                                    Icon::None, QString());
}

std::optional<int> decoder_type_from_reply(const QString& reply) {
    static const std::array<std::pair<const char*, int>, 12> table = {{{"04", 0},
                                                                       {"14", 0},
                                                                       {"15", 1},
                                                                       {"16", 2},
                                                                       {"24", 4},
                                                                       {"25", 5},
                                                                       {"26", 6},
                                                                       {"27", 7},
                                                                       {"28", 8},
                                                                       {"80", 80},
                                                                       {"81", 81},
                                                                       {"A7", 57}}};
    // An exact, case-sensitive match, so "a7" is unknown; "04" and "14" both give type 0.
    for (const auto& [r, t] : table)
        if (reply == QLatin1String(r)) return t;
    return std::nullopt;
}

} // namespace velmor
