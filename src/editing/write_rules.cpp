/*
 * Gathers the rules the write commands share: the CV40/CV41 range that a turnout mode in CV39
 * allows, the correction loop that asks for and writes fitting positions, the companion write that
 * a ZR module's CV24 brings along, the CVs a single write may reach, and the decoder mismatch
 * message. The correction loop reads and resets the correction dialogs' results in the Session and
 * writes through the caller's `write`. The other functions only read the session or the CV table.
 */
#include "write_rules.h"

#include "editing/text_pieces.h"
#include "frame/image_positions.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"

namespace velmor {

// The comparison is by exact text, so " 3" or "03" match no mode and give nullopt.
// turnout_cvs_outside then reports nothing.
std::optional<TurnoutRange> turnout_range(const QString& cv39) {
    if (cv39 == QStringLiteral("2")) return TurnoutRange{0, 1};
    if (cv39 == QStringLiteral("3")) return TurnoutRange{2, 8};
    if (cv39 == QStringLiteral("4")) return TurnoutRange{16, 128};
    return std::nullopt;
}

std::vector<int> turnout_cvs_outside(const QString& cv39, const QString& cv40, const QString& cv41) {
    std::vector<int> outside;
    const auto range = turnout_range(cv39);
    if (!range) return outside;
    for (const auto& [cv, text] : {std::pair{40, cv40}, std::pair{41, cv41}}) {
        // Both ends are included. For example, mode "3" with CV40 "9" gives 9 > 8, so CV40 is
        // listed, and CV40 is always checked before CV41.
        const double v = pieces::val(text);
        if (v < range->low || v > range->high) outside.push_back(cv);
    }
    return outside;
}

CorrectionEnd correct_turnout_positions(Session& s, const std::vector<int>& cvs,
                                        const std::function<WriteStatus(int cv, int value)>& write,
                                        bool stop_when_not_taken,
                                        const std::function<bool(int cv)>& named_elsewhere) {
    Prompts* p = s.services.prompts;
    for (std::size_t i = 0; i < cvs.size(); ++i) {
        const int cv = cvs[i];
        if (p) p->message(s.message_text(cv == 40 ? 178 : 179), Buttons::Ok, Icon::None, kAppTitle);
        if (cv == 40)
            show_korrektur40(s);
        else
            show_korrektur41(s);
        // std::exchange reads the flag and clears it in one step, so a change from one dialog is
        // not counted again on the next CV's turn. Without a read decoder, the new position is
        // left unwritten and the loop goes on.
        if (!std::exchange(s.results.correction_changed, false) || !s.flags.decoder_read) continue;
        const WriteStatus status =
            write(cv, cv == 40 ? s.results.cv40_correction : s.results.cv41_correction);
        if (another_device_answered(status)) {
            std::vector<int> needed;
            // The list starts at i, so the CV whose write failed is named along with every CV not
            // yet asked. For example, cvs {40, 41} failing at 40 names both, unless
            // named_elsewhere claims one.
            for (std::size_t k = i; k < cvs.size(); ++k)
                if (!named_elsewhere || !named_elsewhere(cvs[k])) needed.push_back(cvs[k]);
            if (p && !needed.empty())
                p->message(s.message_text(768) + u' ' + cv_names(needed), Buttons::Ok, Icon::Exclamation,
                           kAppTitle);
            return CorrectionEnd::DeviceGone;
        }
        // Without stop_when_not_taken, a write that was not taken is passed over and the next CV
        // is still asked.
        if (status != WriteStatus::Written && stop_when_not_taken) return CorrectionEnd::NotTaken;
    }
    return CorrectionEnd::Done;
}

std::vector<CvWrite> companion_writes(const CvTable& table, int decoder_type, int cv, int value) {
    // Masking with 253 ignores bit 1, so only the values 1 and 3 match. Masking with 207 clears
    // bits 4 and 5 of CV98's column-2 text, read as a whole number.
    if (is_zr_module(decoder_type) && cv == 24 && (value & 253) == 1)
        return {CvWrite{98, pieces::whole(table.cell(98, 2)) & 207}};
    return {};
}

bool single_write_allowed(const Session& s, int cv) {
    if (is_zr_module(s.link.decoder_type)) return cv >= 1 && cv <= 256;
    // Image byte 80 equal to 1 raises the top from 161 to 184; CV0 is never allowed.
    return cv >= 1 && cv <= (s.decoder.image_byte_80 == 1 ? 184 : 161);
}

QString mismatch_message(const Session& s) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = s.message_text(201) + crlf + s.message_text(202) + u' ';
    const QString& code = s.preset.decoder_code;
    if (code == u"04")
        text += s.message_text(203);
    else if (code == u"14")
        text += s.message_text(204);
    else if (code == u"15" || code == u"25")
        text += QStringLiteral("VM05");
    else if (code == u"16" || code == u"26")
        text += QStringLiteral("VM06");
    else if (code == u"27")
        text += QStringLiteral("VM07");
    else if (code == u"28")
        text += QStringLiteral("VM08");
    else if (code == u"80")
        text += QStringLiteral("VM-ZR");
    text += crlf + crlf;
    // Which column of kModels applies depends on whether the reply's model name equals message
    // text 299.
    const bool new_generation = s.link.reply_model_name == s.message_text(299);
    const QString& reply = s.link.type_reply;
    struct Model {
        const char* reply;
        int when_299;
        int otherwise;
    };
    constexpr Model kModels[] = {{"04", 205, 211}, {"15", 206, 206}, {"16", 207, 207},
                                 {"24", 208, 208}, {"25", 209, 209}, {"26", 209, 210},
                                 {"27", 0, 212},   {"28", 0, 213},   {"80", 0, 214}};
    for (const Model& m : kModels) {
        if (reply != QLatin1String(m.reply)) continue;
        const int n = new_generation ? m.when_299 : m.otherwise;
        // An entry of 0 adds nothing, and a reply code missing from the table adds nothing either,
        // so the text goes straight on to the blank lines.
        if (n) text += s.message_text(n);
    }
    return text + crlf + crlf + s.message_text(215);
}

} // namespace velmor
