/*
 * Supplies the sources a type 7/8 listing can read from and the tail those listings share.
 * ListingSource turns positions into bytes and text. ImageSource answers from a read's image.
 * SourceWriter hands the base writer an empty image and sends every byte read to the source, and
 * the source also decides whether the listing records. list_tail writes the optional stored speed
 * table and then the identification block. After that it adds the optional end lines and the
 * decoder menus, in that order.
 */
#include "listing_tail.h"

#include "decoder_identity_block.h"

#include "link/frames.h"
#include "platform/text_codec.h"

namespace velmor {

// Collects one byte per position from first to first + count - 1 and decodes them in code page
// 1252. text(545, 8) reads bytes 545..552, and positions the source lacks add byte 0.
QString ListingSource::text(int first, int count) const {
    QByteArray bytes;
    for (int p = first; p < first + count; ++p)
        bytes.append(static_cast<char>(byte(p)));
    return decode_cp1252(bytes);
}

// Complete once the image holds at least the data length of decoder type 7.
bool ImageSource::complete() const {
    return image_.bytes.size() >= image_data_length(7);
}

void ImageSource::read_identity(const TextTables& texts, DecoderIdentity& id) const {
    read_identity_fields(image_, texts, id);
}

namespace {
// The base writer is given this empty image; every byte read goes through SourceWriter::byte to
// the source.
const DecoderImage kNoImage;
} // namespace

// The source's use() decides whether this writer records into the tables or only shows lines.
SourceWriter::SourceWriter(Session& s, const ListingSource& source)
    : ListingWriter(s, kNoImage, source.use()), source_(source) {}

void list_identification(SourceWriter& w, ListingUi& ui, const std::optional<QString>& caption_end,
                         bool checked_maintenance) {
    Session& s = w.session();
    DecoderIdentity& id = s.identity;
    w.source().read_identity(s.texts, id);
    const auto decoded = stamp_line(id.identity_stamp, s.texts);
    for (const QString& l : identity_list_lines(id, decoded, s.texts))
        w.line(l);
    ui.cv_zeile = summary_line(s.cv_table);
    QString caption = QStringLiteral("| ") + id.identity_line2 + QStringLiteral(" | ") + id.identity_line4;
    if (decoded) {
        // stamp_text is the decoded stamp up to " #". Without " #", indexOf gives -1, and left(-1)
        // keeps the whole text.
        id.stamp_text = decoded->left(decoded->indexOf(QStringLiteral(" #")));
        // caption_end is added only after a decoded stamp; without one the caption keeps the two
        // identity lines alone.
        if (caption_end) caption += QStringLiteral(" | ") + *decoded + QStringLiteral(" | ") + *caption_end;
    }
    ui.programm_kennung = caption;
    decode_stamp_parts(id.identity_stamp, s.texts, id);

    if (w.byte(545) != 255) {
        const int b553 = w.byte(553);
        // Unchecked, both 8-byte halves are always listed. Checked, the second half from byte 553
        // is listed only when that byte is 32 to 122; 10 would drop it.
        const bool second_half = !checked_maintenance || (b553 >= 32 && b553 <= 122);
        w.line(w.source().text(545, 8) + (second_half ? w.source().text(553, 8) : QString()));
    }
}

void list_tail(SourceWriter& w, ListingUi& ui, const TailOptions& o) {
    if (o.speed_table) {
        if (o.opening_blank) w.blank();
        for (int n : {303, 304, 305, 306})
            w.line(w.message(n));
        w.blank();
        w.reversed_steps(speed_step_position);
    }
    list_identification(w, ui, o.caption_end, o.checked_maintenance);
    if (o.end_lines) {
        const std::pair<QString, int> ends[] = {
            {QStringLiteral("Sublevel = "), 72},
            {QStringLiteral("Firmware = "), 73},
            {w.message(312) + QStringLiteral(" = "), 74},
            {QStringLiteral("CV11 - CV14 ") + w.message(313) + QStringLiteral(" = "), 77}};
        // These end lines omit the correction-2 line that the type 7/8 image listing adds.
        for (const auto& [name, p] : ends)
            w.line(name + w.text(p));
    }
    decoder_menus(ui);
}

} // namespace velmor
