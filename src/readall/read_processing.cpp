#include "read_processing.h"

#include "readall/decoder_identity_block.h"
#include "readall/explanation_loading.h"
#include "readall/standard_loading.h"

#include "frame/shared_procedures.h"
#include "frame/waiting_marks.h"

#include <algorithm>
#include <utility>

namespace velmor {

void start_read(Session& s, bool inside_listing) {
    s.files.list_file_path.clear();
    s.image = DecoderImage{};
    if (inside_listing) return;
    s.read_all.timer4_write_pending = false;
    s.read_all.deferred_levels = {};
    s.read_all.notices = std::exchange(s.writing.notices, WriteNotices{});
    s.link.ram_reply.clear();
    s.link.ram_tables_read = false;
}

namespace {
// Column 15 holds only what still waits to be written: the listings copy a few values as read
// there, which are nobody's values to write.
void keep_waiting(Session& s, const std::vector<std::pair<int, QString>>& waiting) {
    for (int cv = 0; cv < CvTable::kRows; ++cv)
        s.cv_table.set(cv, 15, QString());
    for (const auto& [cv, value] : waiting)
        s.cv_table.set(cv, 15, value);
}
} // namespace

ImageOutcome process_image(Session& s, const DecoderImage& image, int chooser_count) {
    ImageOutcome out;
    const int type = image.decoder_type;
    const int firmware = type < 80 ? std::max(0, image.byte(73)) : std::max(0, image.byte(479));
    out.listing = choose_listing(type, firmware, std::max(0, image.byte(62)));
    const ListingFunction listing = listing_function(out.listing);

    // Values waiting to be written belong to the decoder they were entered for: another one
    // drops them, and every one is told as dropped but what the batch under way has just put into
    // the very decoder read (the batch the user let write into another decoder, closed by this read).
    std::vector<std::pair<int, QString>> waiting = waiting_values(s.cv_table);
    DecoderKey found = image_decoder_key(image);
    found.type_reply = s.link.type_reply;
    const LinkState::PutElsewhere put = std::exchange(s.link.batch_put_elsewhere, {});
    if (!waiting.empty() && !same_decoder(s.writing.shown_decoder, found)) {
        const bool put_here = put.decoder && same_decoder(*put.decoder, found);
        out.dropped_waiting =
            static_cast<int>(std::count_if(waiting.begin(), waiting.end(), [&](const auto& w) {
                const auto it = put.values.find(w.first);
                return !put_here || it == put.values.end() || whole_value<int>(w.second) != it->second;
            }));
        waiting.clear();
        s.flags.speed_table_changed = false;
    }
    show_decoder(s, found);
    // The table holds this read's values only: nothing an earlier read, list or write left there
    // (a copy as read or as written either) can become a value to write.
    s.cv_table.clear();

    s.image = image;
    s.main_list.setStringList({});
    take_identity(s.decoder, image);
    // The files go by this image's chip and generation, also where no listing runs or one fails.
    s.identity.chip_code = std::max(0, image.byte(192));
    s.identity.speed_range_text = generation_text(image, s.texts);
    out.window.push_back(menus_before_listing(type));
    if (listing) {
        // Battery decoders of firmware 5 and 8 are listed without their check message.
        const bool quiet = out.listing == ListingKind::Battery && (firmware == 5 || firmware == 8);
        if (quiet) s.flags.skip_list_warning = true;
        const bool was_in_listing = s.read_all.in_listing;
        s.read_all.in_listing = true;
        out.window.push_back(listing(s, image, chooser_count));
        keep_waiting(s, waiting);
        if (!out.window.back().failure) mark_waiting_values(s);
        s.read_all.in_listing = was_in_listing;
        if (quiet) s.flags.skip_list_warning = false;
        if (out.window.back().read_again) {
            out.read_again = true;
            return out;
        }
        if (out.window.back().failure) {
            out.listing_failure = out.window.back().failure;
            return out;
        }
    }
    if (!listing) keep_waiting(s, waiting);
    out.window.push_back(menus_after_listing(type, s.decoder.firmware_number));

    QStringList lines = s.main_list.stringList();
    lines.append(QStringLiteral(" "));
    s.main_list.setStringList(lines);
    for (int cv = 1; cv <= 256; ++cv)
        s.link.decoder_values[cv].clear();

    const FileChoiceInputs in = file_choice_inputs(s);
    const ExplanationChoice explanation = choose_explanation_file(in);
    if (explanation.kind == ExplanationChoice::FirmwareMessage) {
        out.firmware_message = true;
        return out;
    }
    out.files = load_explanations(s, explanation);
    if (out.files.failure) return out;
    const LoadReport standard = load_standard_values_for_read(s, choose_standard_file(in));
    out.files.missing.insert(out.files.missing.end(), standard.missing.begin(), standard.missing.end());
    out.files.failure = standard.failure;
    return out;
}

} // namespace velmor
