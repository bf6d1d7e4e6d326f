/*
 * Free functions that derive what the CV panel shows for one CV from the session's tables,
 * identity and link state. They change nothing in the session. Multi-line texts are joined with CR
 * LF.
 */
#include "cv_details.h"

#include "editing/text_pieces.h"
#include "frame/image_positions.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

QString single_write_caption(const Session& s, int cv) {
    const QString n = QString::number(cv);
    // The checks run in order: an open speed editor wins over a decoder type of 80 or more, which
    // wins over the servo-pair captions.
    if (s.flags.speed_editor_open) return QStringLiteral("CV ") + n + s.caption_text(930);
    if (s.link.decoder_type >= 80) return s.caption_text(902) + u' ' + n + u' ' + s.caption_text(903);
    // With a maintenance byte, the caption names both CVs of the pair, so CV11 and CV12 share one
    // caption.
    if (s.decoder.maintenance_byte > 0 && (cv == 11 || cv == 12))
        return s.caption_text(900) + QStringLiteral("11, CV12 ") + s.caption_text(901);
    if (s.decoder.maintenance_byte > 0 && (cv == 13 || cv == 14))
        return s.caption_text(900) + QStringLiteral("13, CV14 ") + s.caption_text(901);
    return s.caption_text(900) + u' ' + n + u' ' + s.caption_text(901);
}

QString red_note(const Session& s, int cv) {
    // The marker must be exactly "rot", case included.
    if (s.cv_table.cell(cv, 14) != QStringLiteral("rot")) return {};
    if (cv == 22) return s.caption_text(931) + s.caption_text(932);
    return s.caption_text(933) + s.caption_text(934) + s.caption_text(935) + s.caption_text(936);
}

QString explanation_text(const Session& s, int cv) {
    // For CV7 the explanation table is not consulted at all; the text is the first six characters
    // of the firmware text.
    if (cv == 7) return QStringLiteral("Firmware ") + s.identity.firmware_text.left(6);
    const ExplanationTable& e = s.explanation_table;
    QString text = e.line(cv, 1) + kCrLf + kCrLf + e.line(cv, 2) + kCrLf;
    for (int i = 3; i <= 70 && !e.line(cv, i).isEmpty(); ++i)
        text += e.line(cv, i) + kCrLf;
    return text;
}

std::optional<QString> special_name(const Session& s, int cv) {
    const int type = s.link.decoder_type;
    // Only decoder types 0..8 and those is_zr_module accepts get a special name.
    if (!((type >= 0 && type <= 8) || is_zr_module(type))) return std::nullopt;
    if (cv == 7) return QStringLiteral("Decoder = ") + s.identity.decoder_id_text.left(8);
    if (cv < 11 || cv > 14) return std::nullopt;
    // The pair's first CV is 11 for CV11/CV12 and 13 for CV13/CV14. With current values 3 and 232,
    // the address is 3 × 256 + 232 = 1000.
    const int first = cv <= 12 ? 11 : 13;
    const long long address = static_cast<long long>(pieces::whole(s.cv_table.cell(first, 2))) * 256 +
                              pieces::whole(s.cv_table.cell(first + 1, 2));
    return s.cv_table.cell(cv, 4) + kCrLf + kCrLf + s.message_text(cv <= 12 ? 449 : 450) +
           QString::number(address);
}

AlternativeDetails alternative_details(const Session& s, int cv) {
    AlternativeDetails d;
    const ExplanationTable& e = s.explanation_table;
    const int count = pieces::whole(pieces::mid(e.line(cv, 0), 5));
    if (cv == 20) {
        // CV20 gets an explanation only while its current value's bits are all zero. It then shows
        // just the lines starting "000", each without its first four characters, and stays empty
        // otherwise.
        if (format_bits(pieces::val(s.cv_table.cell(cv, 2))) == QStringLiteral("00000000"))
            for (int i = 1; i <= count && i <= 70; ++i)
                if (e.line(cv, i).left(3) == QStringLiteral("000"))
                    d.explanation += e.line(cv, i).mid(4) + kCrLf;
    } else {
        for (int i = 1; i <= count && i <= 70; ++i)
            d.explanation += e.line(cv, i) + kCrLf;
    }
    if (cv >= 11 && cv <= 18) {
        // CV11..14 use note 426, CV15..16 use 427, and CV17..18 use 428.
        d.note_text = cv <= 14 ? 426 : cv <= 16 ? 427 : 428;
        // The pair starts at the odd CV: CV12 gives 11 and CV17 gives 17. Column 3 holds the
        // factory values.
        const int first = cv % 2 == 1 ? cv : cv - 1;
        d.pair_number =
            pieces::whole(s.cv_table.cell(first, 3)) * 256 + pieces::whole(s.cv_table.cell(first + 1, 3));
    }
    return d;
}

// With a maintenance byte, CV11/12 and CV13/14 pick their servo, and other CVs pick a normal
// layout, with servo 2's address when the port is open. Without one, CV11..14 only relabel.
ServoView servo_view(int maintenance_byte, int cv, bool port_open) {
    const bool servo_cv = cv >= 11 && cv <= 14;
    if (maintenance_byte > 0) {
        if (cv == 11 || cv == 12) return ServoView::Servo1;
        if (cv == 13 || cv == 14) return ServoView::Servo2;
        return port_open ? ServoView::NormalServo2 : ServoView::Normal;
    }
    return servo_cv ? ServoView::LabelOnly : ServoView::Normal;
}

} // namespace velmor
