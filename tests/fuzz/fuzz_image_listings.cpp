// Memory images that the read-all accepts, through identity, listing, file choice and the
// reload listings of the CV table.
//
// Input: type, firmware, sublevel, options, list length, then the image bytes (repeated to the
// image's length). The target writes firmware and sublevel into the image and adds the sum byte.
#include "cvtable/main_list_listings.h"
#include "frame/language_files.h"
#include "link/frames.h"
#include "platform/text_file.h"
#include "readall/read_completion.h"
#include "readall/read_processing.h"
#include "readall/read_steps.h"

#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

using namespace velmor;

namespace {

constexpr int kTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 57, 80, 81, 82, 83};
constexpr int kChooserCounts[] = {0, 139, 159, 160, 181, 182, 184, 200};
constexpr int kHeader = 5;

const QString& data_folder() {
    static const QString folder = QStringLiteral(VELMOR_FUZZ_DATA_DIR);
    return folder;
}

// A program folder without any data file: every file step finds nothing.
const QString& empty_folder() {
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

// The language's three text files as they are shipped, read once.
const TextTables& language_texts(int language) {
    static std::array<std::optional<TextTables>, 6> tables;
    auto& t = tables[language];
    if (!t) {
        t.emplace();
        const QString stem = data_folder() + u'/' + QLatin1String(language_info(language)->stem);
        const std::pair<const char*, TextTable*> files[] = {
            {"_var.txt", &t->var_texts}, {"_mnu.txt", &t->menu_texts}, {"_cap.txt", &t->caption_texts}};
        for (const auto& [suffix, table] : files) {
            const TextReadResult read = read_text_lines(stem + QLatin1String(suffix));
            if (!read.ok) __builtin_trap(); // the shipped language files are there
            load_text_table(*table, read.lines);
        }
    }
    return *t;
}

int pick(uint8_t b, int modulo) {
    // Mostly the small values that select listings; with the high bit the byte as it is.
    return (b & 0x80) ? b : b % modulo;
}

void check_window(const ImageOutcome& out) {
    for (const ListingUi& ui : out.window)
        if (ui.chooser_items && (*ui.chooser_items < 1 || *ui.chooser_items > 256)) __builtin_trap();
}

// What a read shows of a decoder: the main list, the labels and chooser of the window, and the
// main list the list commands make again from the held image.
struct Shown {
    QStringList lines;
    QStringList relisted;
    QStringList files; // the explanation and standard-value files the read chose
    std::vector<std::tuple<std::optional<QString>, std::optional<QString>, std::optional<int>>> window;
    bool operator==(const Shown&) const = default;
};

QStringList chosen_files(const Session& s) {
    const FileChoiceInputs in = file_choice_inputs(s);
    const ExplanationChoice e = choose_explanation_file(in);
    const auto standard = choose_standard_file(in);
    return {QString::number(e.kind), e.file, e.companion, standard ? standard->file : QStringLiteral("-"),
            standard ? standard->companion : QString()};
}

QStringList relist_image(Session& s, const DecoderImage& image) {
    s.image = image;
    s.main_list.setStringList({});
    (void)fill_list_type78(s);
    (void)fill_list_module(s);
    return s.main_list.stringList();
}

// The image, accepted as the read-all would, then everything the read does with it.
Shown run_image(Session& s, const DecoderImage& image, int chooser_count) {
    const ImageOutcome out = process_image(s, image, chooser_count);
    check_window(out);
    if (s.image.bytes != image.bytes) __builtin_trap();
    (void)decoder_address(s.cv_table);
    for (int cv = 0; cv < ExplanationTable::kRows; ++cv)
        (void)read_explanation_text(s.explanation_table, cv);
    (void)missing_files_text(s, out.files.missing);
    (void)firmware_message_text(s);
    const QStringList files = chosen_files(s);
    Shown shown{s.main_list.stringList(), relist_image(s, image), files, {}};
    for (const ListingUi& ui : out.window)
        shown.window.emplace_back(ui.programm_kennung, ui.cv_zeile, ui.chooser_items);
    return shown;
}

void start_session(Session& s, int language, bool with_files, int line_count) {
    s.texts = language_texts(language);
    s.settings.language = language;
    s.services.program_folder = with_files ? data_folder() : empty_folder();
    s.files.line_count = line_count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    const int type = kTypes[data[0] % std::size(kTypes)];
    const int firmware = pick(data[1], 10);
    const int sublevel = pick(data[2], 6);
    const int options = data[3];
    const int language = options % 5 + 1;
    const bool with_files = options & 8;
    const bool earlier_read = options & 16;
    const int chooser_count = kChooserCounts[(options >> 5) & 7];

    const int n = image_data_length(type);
    QByteArray reply(n, '\0');
    const size_t body = size - kHeader;
    for (int i = 0; body > 0 && i < n; ++i)
        reply[i] = static_cast<char>(data[kHeader + static_cast<size_t>(i) % body]);
    reply[(type < 80 ? 73 : 479) - 1] = static_cast<char>(firmware);
    if (type < 80) reply[72 - 1] = static_cast<char>(sublevel);
    reply.append(static_cast<char>(byte_sum(reply, n)));

    const auto image = accepted_image(reply, type);
    if (!image) __builtin_trap();
    if (accepted_image(reply.left(n), type) || accepted_image(reply + '\0', type)) __builtin_trap();

    const int line_count = data[4] * ListFiles::kLastLine / 255;
    Session s;
    start_session(s, language, with_files, line_count);
    s.link.decoder_type = type;
    s.link.type_reply = QString::number(type);
    const Shown fresh = run_image(s, *image, chooser_count);

    if (earlier_read) {
        // After a decoder of another type, the read shows this decoder as if it were the first.
        Session again;
        start_session(again, language, with_files, line_count);
        const int other = kTypes[(data[0] / std::size(kTypes) + 1) % std::size(kTypes)];
        DecoderImage earlier;
        earlier.decoder_type = other;
        earlier.bytes = reply.left(image_data_length(other)).leftJustified(image_data_length(other), '\x5a');
        earlier.bytes[73 - 1] = static_cast<char>(data[4] % 10);
        again.link.decoder_type = other;
        (void)run_image(again, earlier, chooser_count);
        again.link.decoder_type = type;
        again.link.type_reply = QString::number(type);
        if (run_image(again, *image, chooser_count) != fresh) __builtin_trap();
    }

    // The list commands that list the CV table.
    (void)fill_list1_lines(s);
    list_standard_values(s);
    if (s.main_list.rowCount() > 4000) __builtin_trap();
    return 0;
}
