/*
 * Lists the CVs of a battery decoder from its memory image and offers repairs where CV162, CV172
 * and the measured voltage disagree. BatteryListing::run picks a first step with cv162_check and
 * voltage_check, then runs a small state machine in which the step methods hand back the next Next
 * value until a tail step ends the loop. State is shared through the Session (CV table, read-all
 * flags, RAM reply) and the writer w_. A write followed by an accepted new read ends the run with
 * read_again set, and a ListingError thrown by any step discards everything written.
 */
#include "battery_listing.h"

#include "decoder_identity_block.h"

#include "frame/shared_procedures.h"
#include "link/programmer_link.h"
#include "platform/prompts.h"
#include "platform/whole_number.h"

#include <cstdint>
#include <vector>

namespace velmor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Texts of this listing that the language files add.
constexpr int kRamTablesMissingText = 672;
constexpr int kCv162RangeText = 673;
constexpr int kNeutralClassText = 674;
constexpr int kNoLevelsText = 675;
constexpr int kLevelsOutOfRangeText = 676;

// The CV162 values the prompt accepts: every value that has a battery window.
constexpr int kLowestCv162 = 1;
constexpr int kHighestCv162 = 6;

// Ends the listing; the read shows the description with its failure texts.
struct ListingError {
    QString description;
};

// Drops group separators, so 1234.5 becomes "1234.5" rather than "1,234.5" or "1.234,5", which
// volts_tenths can read back.
QLocale number_locale(const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

// The locale's text of a number that need not be whole ("300,5", "350").
QString number_text(double v) {
    return number_locale(QLocale()).toString(v, 'g', 15);
}

// A reading from its two image bytes; the decoder keeps it as a signed 16-bit number.
int reading_at(const ListingSource& source, int high_position) {
    // The high byte comes first; for example bytes 1 and 44 give 300. A high byte of 128 or more
    // would be negative as a signed 16-bit number, so the listing stops instead.
    const int high = source.byte(high_position);
    if (high >= 128)
        throw ListingError{
            QStringLiteral("list_battery_cvs: overflow in the battery reading at image byte %1 (%2).")
                .arg(high_position)
                .arg(high)};
    return high * 256 + source.byte(high_position + 1);
}

// Rounds to the nearest int16 value, halves to even; anything beyond that range ends the listing
// through ListingError.
int nearest_whole(double v) {
    if (const auto n = whole_number<std::int16_t>(v, Rounding::Nearest)) return *n;
    throw ListingError{QStringLiteral("list_battery_cvs: overflow.")};
}

// Reads column 2 of the CV table; text that is no number counts as 0, and the value is floored and
// clamped to int.
int cell_number(const CvTable& t, int cv) {
    return clamped_whole<int>(number_value(t.cell(cv, 2)).value_or(0));
}

// One row of the level table: voltages from..to (tenths) make anchor_cv the measured level.
struct TableEntry {
    int from;
    int to;
    int anchor_cv;
    int extra_fixed = 0; // extra term in reading units
    int extra_c = 0;     // extra term in steps of CV173
};

// Rows by CV162 value 1 to 6.
const std::vector<TableEntry> kLevelTable[] = {
    {{11, 11, 171}, {12, 12, 170}, {13, 13, 169}, {14, 14, 168}, {15, 15, 167}},
    {{22, 22, 171, 6},
     {23, 23, 171},
     {24, 24, 170},
     {25, 25, 169},
     {26, 26, 168},
     {27, 27, 167},
     {28, 28, 167, 0, -1},
     {29, 29, 167, 0, -2},
     {30, 30, 167, 0, -3}},
    {{34, 36, 171}, {37, 39, 170}, {40, 41, 169}, {42, 43, 168}, {44, 45, 167}},
    {{27, 29, 171}, {30, 32, 170}, {33, 34, 169}, {35, 36, 168}, {37, 38, 167}},
    {{33, 33, 171}, {34, 35, 170}, {36, 37, 169}, {38, 39, 168}, {40, 42, 167}},
    {{26, 26, 171}, {27, 28, 170}, {29, 30, 169}, {31, 32, 168}, {33, 35, 167}},
};

// Returns the first row whose from..to range holds tenths; for example setting 3 with 38 tenths
// gives the row {37, 39, 170}. Settings outside 1..6 find no row, which keeps compute_levels from
// indexing its reductions table with 0.
std::optional<TableEntry> level_entry(int cv162, int tenths) {
    if (cv162 < 1 || cv162 > 6) return std::nullopt;
    for (const TableEntry& e : kLevelTable[cv162 - 1])
        if (tenths >= e.from && tenths <= e.to) return e;
    return std::nullopt;
}

// CV162's value as one of the exact texts "1" to "6"; 0 for any other text.
int cv162_setting(const QString& text) {
    // Only the exact texts match, so " 3" or "3.0" give 0 and therefore no battery window.
    for (int v = kLowestCv162; v <= kHighestCv162; ++v)
        if (text == QString::number(v)) return v;
    return 0;
}

// Holds one listing run; it lives only inside list_battery_cvs and keeps references to the
// session, image and link it was given.
class BatteryListing {
  public:
    BatteryListing(Session& s, const ListingSource& source, const BatteryLink& link)
        : s_(s), source_(source), link_(link), w_(s, source) {}

    ListingUi run();

  private:
    // The steps of run's state machine; Identification and BlankAndTail end the loop, and
    // ReadAgain ends the whole run.
    enum class Next {
        SectionA,
        SectionB,
        Cv172,
        LevelCheck,
        Closing,
        BlankAndTail,
        Identification,
        ReadAgain
    };

    int byte(int p) const { return source_.byte(p); }
    QString msg(int n) const { return s_.message_text(n); }
    void set(int cv, int col, const QString& v) { s_.cv_table.set(cv, col, v); }
    // Without a prompt service every question answers Cancel, so a Yes/No question counts as No
    // and nothing is written.
    Answer ask(const QString& text, Buttons buttons = Buttons::Ok, const QString& title = {}) {
        Prompts* p = s_.services.prompts;
        return p ? p->message(text, buttons, Icon::None, title) : Answer::Cancel;
    }
    QString zero_reading_text() const;

    void read_ram();
    void head();
    bool cv99_listed() const;
    Next cv162_check();
    Next voltage_check();
    void section_a();
    Next cv172_section();
    Next align(int cv, const QString& value_text);
    Next after_cv162_write();
    void section_b();
    void closing_rows();
    void tail(bool speed_table);
    void stored_tables();

    Session& s_;
    const ListingSource& source_;
    const BatteryLink& link_;
    SourceWriter w_;
    ListingUi ui_;
    // Set by read_ram; true only when the RAM reply is long enough for stored_tables to index.
    bool tables_read_ = false;
    // The battery reading of this image, when it could be taken (an unaligned one cannot).
    std::optional<int> reading_;
    // Tenths of a volt from the text of the battery reading; stays 0 when voltage_check found the
    // image unaligned or the reading 0.
    int tenths_ = 0;
};

QString BatteryListing::zero_reading_text() const {
    return msg(497) + kCrLf + kCrLf + msg(498) + kCrLf + msg(499) + kCrLf + kCrLf + msg(607) + kCrLf +
           msg(608) + kCrLf + msg(609) + kCrLf + msg(610) + kCrLf + msg(611) + kCrLf;
}

void BatteryListing::read_ram() {
    // Nothing of an earlier decoder's block may be listed for this one.
    s_.link.ram_reply.clear();
    const bool read = link_.read_ram && link_.read_ram();
    // stored_tables reads up to index 222 (k = 4, step = 1 gives 168 + 57 - 2 - 1), so 223 bytes
    // are needed.
    tables_read_ = read && s_.link.ram_reply.size() >= 223;
    if (!tables_read_) s_.link.ram_reply.clear();
    s_.link.ram_tables_read = tables_read_;
}

void BatteryListing::head() {
    w_.line(msg(574) + QStringLiteral(":"));
    w_.speed_step_table();
    w_.blank();
    for (int n : {1, 2, 3, 5})
        w_.core_cv(n);
    w_.core_range(11, 69);
    w_.speed_step_cv_lines();
    w_.core_cv(98);
}

bool BatteryListing::cv99_listed() const {
    const DecoderState& d = s_.decoder;
    return (d.image_byte_80 != 0 && d.firmware_sublevel == 4) ||
           (d.image_byte_80 == 0 && d.firmware_sublevel == 3);
}

// Image byte 929 of 255: the decoder has not measured the battery for its setting yet. The user
// sets CV162, and a new read lists the decoder with the reading that setting gives.
BatteryListing::Next BatteryListing::cv162_check() {
    // Any other value at byte 929 means the decoder has a reading, which voltage_check handles.
    if (byte(929) != 255) return Next::SectionA;
    // A read that follows a repair does not ask again: one setting per repair.
    if (s_.read_all.battery_repair_read) return Next::SectionA;
    Prompts* p = s_.services.prompts;
    if (!p) return Next::SectionA;
    ask(QStringLiteral("CV162 ") + s_.caption_text(987));
    int value = 0;
    // Repeats until the answer rounds to a whole number from 1 to 6; text that is no number
    // becomes -1 and is refused the same way.
    for (;;) {
        const auto answer = p->input_box(QStringLiteral("CV162 1-4"), msg(266), QString());
        if (!answer) return Next::SectionA; // Cancel: no repair, the listing goes on
        const auto v = whole_number<int>(number_value(*answer).value_or(-1), Rounding::Nearest);
        if (v && *v >= kLowestCv162 && *v <= kHighestCv162) {
            value = *v;
            break;
        }
        ask(msg(kCv162RangeText));
    }
    ask(msg(478), Buttons::Ok, QStringLiteral("CV162"));
    if (!link_.write || !link_.write(162, value)) return Next::SectionA;
    s_.read_all.battery_repair_read = true;
    // The flag is set only while the new read runs and is cleared afterwards, so later reads ask
    // again.
    const bool fresh = link_.read_again && link_.read_again();
    s_.read_all.battery_repair_read = false;
    return fresh ? Next::ReadAgain : Next::SectionA;
}

BatteryListing::Next BatteryListing::voltage_check() {
    // reading_ stays empty here, so cv172_section never leads to LevelCheck for an unaligned
    // image.
    if (byte(929) == 255) return Next::SectionA; // unaligned: nothing to check
    const int reading = reading_at(source_, 929);
    reading_ = reading;
    if (reading == 0) {
        set(162, 16, QStringLiteral("0"));
        ask(zero_reading_text(), Buttons::Ok, QStringLiteral("CV162"));
        s_.flags.skip_list_warning = false;
        return Next::SectionA;
    }
    set(162, 16, number_text(reading / 2.0));
    const QString volts = volts_text(battery_volts(reading));
    // Tenths come from the cut text, not the raw voltage: a reading of 300 gives 2.5806 V, the
    // text "2.58" and 26 tenths. With CV162 at "3" (window 33..45) that lies below the window and
    // leads to SectionB.
    tenths_ = volts_tenths(volts);
    const QString cv162 = s_.cv_table.cell(162, 2);
    const auto window = battery_window(cv162);
    // A CV162 text other than "1" to "6" has no window, so the voltage is not checked.
    if (!window) return Next::SectionA;
    if (tenths_ < window->low) {
        const QString t514 = msg(514);
        ask(QStringLiteral("CV162 = ") + cv162 + kCrLf + QStringLiteral("Akkuspannung = ") + volts + kCrLf +
            msg(596) + kCrLf + kCrLf + t514.left(20) + kCrLf + t514.mid(21) + kCrLf + msg(521).mid(5) +
            kCrLf);
        s_.read_all.select_cv162_after_read = true;
        return Next::SectionB;
    }
    if (tenths_ > window->high) {
        ask(msg(window->high_text) + kCrLf + kCrLf + msg(607) + kCrLf + msg(608) + kCrLf + msg(609) + kCrLf +
            msg(610) + kCrLf + msg(611));
        return Next::SectionB;
    }
    return Next::SectionA;
}

void BatteryListing::section_a() {
    for (int cv = 163; cv <= 166; ++cv) {
        const int v = byte(cv + 631);
        const QString value = QString::number(v);
        // Values of 128 and more also show their bit 7 split off, for example 130 as "128+2 =
        // 130".
        w_.line(v >= 128 ? cv_line_prefix(cv) + QStringLiteral("128+%1 = %2").arg(v - 128).arg(v)
                         : cv_line(cv, value));
        w_.col2(cv, value);
    }
    w_.blank();
    for (int cv : {171, 174, 175, 176})
        w_.col2(cv, w_.text(cv + 631));
    const int cv174 = cell_number(s_.cv_table, 174);
    const int cv175 = cell_number(s_.cv_table, 175);
    // Each level is its byte plus CV174 minus CV175 from column 2; byte 100 with CV174 = 3 and
    // CV175 = 1 gives level 102, reading 204 and "1.75" Volt.
    for (int cv = 167; cv <= 171; ++cv) {
        const int v = byte(cv + 631);
        const int level = v + cv174 - cv175;
        // A level of 0 stands for 0 V (the voltage formula would divide by it).
        const QString volts = level == 0 ? QStringLiteral("0") : volts_text(battery_volts(2 * level));
        w_.line(cv_line_prefix(cv) + volts + QStringLiteral(" Volt (") + QString::number(level) + u')');
        // CV171's column 2 was already filled from the image text in the loop above.
        if (cv != 171) w_.col2(cv, QString::number(v));
    }
    w_.blank();
}

// Writes CV162's value into CV172 or the reverse after a single write of one of them. Tried once:
// the flag goes before the write, so neither a refusal nor the new read asks again.
BatteryListing::Next BatteryListing::align(int cv, const QString& value_text) {
    const QString name = QStringLiteral("CV") + QString::number(cv);
    ask(name + u' ' + s_.caption_text(987));
    const auto value = whole_number<int>(number_value(value_text).value_or(-1));
    if (cv == 172)
        s_.read_all.notices.cv172_notice_due = false;
    else
        s_.read_all.notices.cv162_notice_due = false;
    // Only a whole number from 0 to 255 is written; otherwise the listing simply goes on with
    // CV172.
    if (!value || *value < 0 || *value > 255) return Next::Cv172;
    ask(msg(478), Buttons::Ok, name);
    if (!link_.write || !link_.write(cv, *value)) return Next::Cv172; // the link has said why
    return link_.read_again && link_.read_again() ? Next::ReadAgain : Next::Cv172;
}

BatteryListing::Next BatteryListing::cv172_section() {
    w_.col2(172, w_.text(803));
    // CV172 is aligned to CV162 first; CV162 is aligned to CV172 only when that did not end in a
    // new read and its own notice is still due.
    if (s_.cv_table.cell(172, 2) != s_.cv_table.cell(162, 2)) {
        if (s_.read_all.notices.cv172_notice_due && align(172, s_.cv_table.cell(162, 2)) == Next::ReadAgain)
            return Next::ReadAgain;
        if (s_.read_all.notices.cv162_notice_due && align(162, s_.cv_table.cell(172, 2)) == Next::ReadAgain)
            return Next::ReadAgain;
    }
    const int second = reading_at(source_, 865);
    const QString cv172 = s_.cv_table.cell(172, 2);
    auto cv173_row = [this] {
        w_.col2(172, w_.text(803));
        w_.cv(173, 804);
    };
    // A second reading of 0 skips the closing rows and lists the tail without the speed table.
    if (second == 0) {
        set(172, 16, QStringLiteral("0"));
        w_.line(cv_line(172, cv172) + QStringLiteral("   || 0 Volt"));
        cv173_row();
        w_.blank();
        ask(zero_reading_text(), Buttons::Ok, QStringLiteral("CV172"));
        s_.flags.skip_list_warning = false;
        return Next::Identification;
    }
    set(172, 16, number_text(second / 2.0));
    w_.line(cv_line(172, cv172) + QStringLiteral("   || ") + volts_text(battery_volts(second)) +
            QStringLiteral(" Volt (") + QString::number(nearest_whole(second / 2.0)) + u')');
    cv173_row();
    // The level check runs only after a single write of CV162 and only when voltage_check took a
    // reading.
    return s_.read_all.notices.special_cv_written == 162 && reading_ ? Next::LevelCheck : Next::Closing;
}

// After a single write of CV162: the levels CV167 to CV171 moved to the measured voltage, on request.
BatteryListing::Next BatteryListing::after_cv162_write() {
    const QString cv162 = s_.cv_table.cell(162, 2);
    const auto window = battery_window(cv162);
    // The check uses tenths_ from voltage_check against the window of CV162's current text.
    if (window && tenths_ < window->low) {
        ask(msg(514) + kCrLf + msg(521));
        return Next::SectionB;
    }
    const int label = voltage_class_text(tenths_);
    w_.line(msg(label ? label : kNeutralClassText) + QStringLiteral(" = ") +
            QString::number(nearest_whole(*reading_ / 2.0)));
    // A No or a missing prompt service leaves special_cv_written as it is, so a later read asks
    // again.
    if (ask(msg(594) + kCrLf + msg(595), Buttons::YesNo) != Answer::Yes) return Next::Closing;

    // Answered: whatever follows, the next read does not ask again.
    s_.read_all.notices.special_cv_written = 0;
    // For setting 3, 38 tenths, reading 400, CV173 = 5, CV174 = CV175 = 0: anchor CV170 gets 382 /
    // 2 = 191, and the levels step by 5, giving CV167 to CV171 = 206, 201, 196, 191, 186.
    const auto levels = compute_levels({cv162, *reading_, tenths_, cell_number(s_.cv_table, 173),
                                        cell_number(s_.cv_table, 174), cell_number(s_.cv_table, 175)});
    if (!levels) {
        ask(msg(kNoLevelsText));
        return Next::Closing;
    }
    if (!levels->in_byte_range()) {
        ask(msg(kLevelsOutOfRangeText));
        return Next::Closing;
    }
    w_.line(msg(472));
    // The message follows the anchor: CV171 gives 473, CV167 gives 477.
    w_.line(msg(473 + (171 - levels->anchor_cv)));
    // The levels are only stored here; writing them is left to whatever handles
    // timer4_write_pending.
    s_.read_all.deferred_levels = levels->values;
    s_.read_all.timer4_write_pending = true;
    return Next::Closing;
}

void BatteryListing::section_b() {
    w_.cvs(163, 184, 631);
    ask(msg(598));
}

void BatteryListing::closing_rows() {
    w_.cvs(174, 175, 631);
    if (s_.decoder.image_byte_80 == 1) {
        w_.cvs(176, 184, 631);
        if ((cell_number(s_.cv_table, 56) & 2) && s_.decoder.lane_control_on == 0) {
            w_.cvs(185, 200, 631);
            // The chooser keeps 175 entries, set in run, unless image byte 80 is 1.
            ui_.chooser_items = 200;
        } else {
            ui_.chooser_items = 184;
        }
    }
    ui_.value_field_white = true;
}

void BatteryListing::tail(bool speed_table) {
    // Bit 5 of CV22 is value 32.
    const bool cv22_bit5 = cell_number(s_.cv_table, 22) & 32;
    std::optional<QString> caption_end;
    if (cv22_bit5 || s_.decoder.firmware_number == 5) caption_end = msg(600);
    list_tail(w_, ui_,
              {.opening_blank = false,
               .speed_table = speed_table,
               .caption_end = caption_end,
               .checked_maintenance = true});
}

void BatteryListing::stored_tables() {
    if (!tables_read_) {
        // The link has told of the failed read; everything else of the decoder stands.
        w_.blank();
        w_.line(msg(kRamTablesMissingText));
        return;
    }
    const QByteArray& ram = s_.link.ram_reply;
    for (int k = 1; k <= 4; ++k) {
        w_.blank();
        w_.line(msg(575));
        w_.line(msg(576) + QStringLiteral(" CV%1:").arg(162 + k));
        w_.blank();
        // Each table has 28 bytes spaced two apart, read from step 28 down; table 1, step 28 reads
        // index 0, and table 4, step 1 reads index 222.
        for (int step = 28; step >= 1; --step)
            w_.line(msg(301) + reset_step_label(step) +
                    QString::number(static_cast<unsigned char>(ram[56 * (k - 1) + 57 - 2 * step - 1])));
    }
}

ListingUi BatteryListing::run() {
    // An incomplete image would let byte() read outside it, so nothing is listed.
    if (!source_.complete()) {
        ui_.failure = QStringLiteral("list_battery_cvs: the memory image is incomplete.");
        return ui_;
    }
    try {
        reset_stamp_parts(s_.identity);
        // Cleared up front so only this run's voltage check can request a CV162 selection after
        // the read.
        s_.read_all.select_cv162_after_read = false;
        s_.read_all.select_cv172_after_read = false;
        ui_.chooser_items = 175;
        // Taken before closing_rows, which decides on it whether CVs 185 to 200 are listed.
        s_.decoder.lane_control_on = byte(792);
        read_ram();
        head();
        if (cv99_listed()) w_.cv99_line();
        w_.core_range(100, 116);
        w_.core_range(120, 137);
        w_.cvs(138, 162, 631);

        Next next = cv162_check();
        // A ReadAgain from the repair skips the voltage check and goes straight to the discard
        // below.
        if (next != Next::ReadAgain) next = voltage_check();
        for (;;) {
            switch (next) {
            case Next::SectionA:
                section_a();
                next = Next::Cv172;
                continue;
            case Next::Cv172:
                next = cv172_section();
                continue;
            case Next::LevelCheck:
                next = after_cv162_write();
                continue;
            case Next::SectionB:
                section_b();
                next = Next::BlankAndTail;
                continue;
            case Next::Closing:
                closing_rows();
                next = Next::BlankAndTail;
                continue;
            case Next::BlankAndTail:
                w_.blank();
                tail(true);
                break;
            case Next::Identification:
                tail(false);
                break;
            case Next::ReadAgain: {
                // The new read has listed the decoder and finished; this run keeps nothing.
                w_.discard();
                ListingUi superseded;
                superseded.read_again = true;
                return superseded;
            }
            }
            // The break in a switch case leaves only the switch; this one leaves the loop, which
            // continue skips.
            break;
        }
        stored_tables();
    } catch (const ListingError& e) {
        // Any partial listing is dropped, so the failure text is all the caller gets.
        w_.discard();
        ListingUi failed;
        failed.failure = e.description;
        return failed;
    }
    return ui_;
}

} // namespace

BatteryLink session_battery_link(Session& s) {
    BatteryLink link;
    // The lambdas keep a reference to the session, so the link is usable only while that session
    // exists.
    link.read_ram = [&s] {
        ProgrammerLink* l = s.services.programmer_link;
        return l && l->read_ram_values() == RamStatus::Read;
    };
    link.write = [&s](int cv, int value) {
        ProgrammerLink* l = s.services.programmer_link;
        if (!l) return false;
        // write_cv takes only the value; the CV number reaches it through current_cv.
        s.current_cv = cv;
        return l->write_cv(value) == WriteStatus::Written;
    };
    link.read_again = [&s] {
        // Only an image the new read accepted counts; a failed read leaves this one's.
        const DecoderImage before = s.image;
        s.image = DecoderImage{};
        s.read_all_cvs();
        if (s.image.valid()) return true;
        s.image = before;
        return false;
    };
    return link;
}

double battery_volts(int reading) {
    // A reading of 1023 gives q = 1, r = 1.1 and 8.8 V; a reading of 0 makes q infinite and gives
    // 0 V.
    const double q = 1023.0 / reading;
    const double r = 1.1 / q;
    return r * 8;
}

QString volts_text(double volts, const QLocale& locale) {
    const QLocale l = number_locale(locale);
    const QString text = l.toString(volts, 'g', 15);
    const qsizetype point = text.indexOf(l.decimalPoint());
    // The text is cut, not rounded: 2.5806 becomes "2.58", and a text without a decimal separator
    // such as "4" stays whole.
    return point < 0 ? text : text.left(point + l.decimalPoint().size() + 2);
}

int volts_tenths(const QString& text, const QLocale& locale) {
    bool ok = false;
    const double v = number_locale(locale).toDouble(text, &ok);
    if (!ok) return 0;
    // 25.8 becomes 26; text that is no number gives 0.
    return whole_number<std::int16_t>(v * 10, Rounding::Nearest).value_or(0);
}

std::optional<BatteryWindow> battery_window(const QString& cv162) {
    static const BatteryWindow windows[] = {{5, 15, 515},  {15, 30, 516}, {33, 45, 517},
                                            {26, 38, 518}, {33, 42, 519}, {26, 35, 520}};
    const int setting = cv162_setting(cv162);
    if (setting == 0) return std::nullopt;
    // The setting is 1 to 6 here, so the index stays inside the six windows.
    return windows[setting - 1];
}

int voltage_class_text(int tenths) {
    static const std::pair<int, int> classes[] = {
        {11, 505}, {12, 504}, {13, 452}, {14, 453}, {15, 454}, {20, 506}, {21, 506}, {22, 507},
        {23, 508}, {24, 455}, {25, 456}, {26, 457}, {27, 458}, {28, 459}, {29, 460}, {30, 461},
        {31, 509}, {32, 510}, {33, 511}, {34, 512}, {35, 462}, {37, 463}, {38, 464}, {39, 465},
        {40, 466}, {41, 467}, {42, 468}, {43, 469}, {44, 470}, {45, 471}};
    // A linear search for an exact match; tenths without an entry, such as 16 or 36, give 0.
    for (const auto& [t, text] : classes)
        if (t == tenths) return text;
    return 0;
}

bool Levels::in_byte_range() const {
    for (int v : values)
        if (v < 0 || v > 255) return false;
    return true;
}

std::optional<Levels> compute_levels(const LevelInputs& in) {
    const int setting = cv162_setting(in.cv162);
    // Only the low seven bits of CV173 form the step; for example 133 gives 5.
    const int c = in.cv173 & 127;
    const auto entry = level_entry(setting, in.tenths);
    if (!entry) return std::nullopt;
    // Indexed by setting; the level_entry test above has already refused settings outside 1..6.
    static const int reductions[] = {6, 12, 18, 21, 0, 0};
    const int reduced = in.reading - reductions[setting - 1];
    const double extra = entry->extra_fixed + entry->extra_c * c;
    const auto anchor =
        whole_number<std::int16_t>(reduced / 2.0 + extra + in.cv174 - in.cv175, Rounding::Nearest);
    if (!anchor) return std::nullopt;
    // Settings 4 to 6 step by a fixed 12 instead of CV173.
    const int step = setting <= 3 ? c : 12;
    Levels levels;
    levels.anchor_cv = entry->anchor_cv;
    for (int j = 167; j <= 171; ++j)
        levels.values[j - 167] = *anchor + (entry->anchor_cv - j) * step;
    return levels;
}

ListingUi list_battery_cvs(Session& s, const ListingSource& source, const BatteryLink& link) {
    return BatteryListing(s, source, link).run();
}

} // namespace velmor
