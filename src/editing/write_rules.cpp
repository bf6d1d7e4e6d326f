#include "write_rules.h"

#include "editing/text_pieces.h"
#include "frame/image_positions.h"
#include "frame/session.h"

namespace velmor {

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
        const double v = pieces::val(text);
        if (v < range->low || v > range->high) outside.push_back(cv);
    }
    return outside;
}

bool single_write_allowed(const Session& s, int cv) {
    if (is_zr_module(s.link.decoder_type)) return cv >= 1 && cv <= 256;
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
        if (n) text += s.message_text(n);
    }
    return text + crlf + crlf + s.message_text(215);
}

} // namespace velmor
