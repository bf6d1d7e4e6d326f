/*
 * Small helpers: the bit text of a number, prefix search in a string list, reading stored text as
 * numbers and CV bytes, lists of CV names, and port failure messages built from the session's
 * message texts. The list search on a Session writes its hit into session.found_index. The two
 * correction helpers only open their named dialog modally through session.dialogs.
 */
#include "shared_procedures.h"

#include "session.h"

#include "platform/com_port.h"

#include <cmath>

namespace velmor {

QString format_bits(double value) {
    if (!std::isfinite(value) || value < 0) value = 0;
    QString bits;
    // The do-while emits at least one digit, so 0 gives "0" before the padding turns it into
    // "00000000".
    do {
        const double half = value / 2;
        // Each step takes the lowest bit, so the digits come out last first. For 5: 2.5 gives 1,
        // then 1 gives 0, then 0.5 gives 1, which makes "101", padded to "00000101".
        bits.prepend(half == std::floor(half) ? u'0' : u'1');
        value = std::floor(half);
    } while (value != 0);
    while (bits.size() < 8)
        bits.prepend(u'0');
    return bits;
}

int find_list_entry(const QStringList& items, const QString& key, int& found_index) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Only a prefix is compared, so "CV1" matches an item "CV12" if that item comes first.
        if (items[i].left(key.size()) == key) {
            found_index = static_cast<int>(i);
            return found_index;
        }
    }
    // On a miss found_index keeps whatever value it had before.
    return 999;
}

int find_list_entry(Session& session, const QString& key) {
    return find_list_entry(session.main_list.stringList(), key, session.found_index);
}

void show_korrektur40(Session& session) {
    session.dialogs.show_modal(session, QStringLiteral("Korrektur40"));
}
void show_korrektur41(Session& session) {
    session.dialogs.show_modal(session, QStringLiteral("Korrektur41"));
}

std::optional<double> number_value(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> stored_byte(const QString& text) {
    // Rounding comes before the range check, so "255.4" is accepted as 255 and "255.6" is
    // rejected.
    const std::optional<int> n = whole_value<int>(text, Rounding::Nearest);
    if (!n || *n < 0 || *n > 255) return std::nullopt;
    return n;
}

QString cv_names(const std::vector<int>& cvs) {
    QStringList names;
    for (const int cv : cvs)
        names << QStringLiteral("CV") + QString::number(cv);
    return names.join(QStringLiteral(", "));
}

QString port_failure_message(const Session& s, const PortFailure& f) {
    // An empty detail adds no empty brackets to the message.
    const QString detail = f.detail.isEmpty() ? QString() : QStringLiteral(" (") + f.detail + u')';
    switch (f.kind) {
    case PortFailure::None:
        return {};
    case PortFailure::Unassigned:
        return s.message_text(750) + QStringLiteral(" COM") + QString::number(f.com_number);
    case PortFailure::Missing:
        return s.message_text(751) + u' ' + f.device + detail;
    case PortFailure::NoPermission:
        return s.message_text(752) + u' ' + f.device + detail;
    case PortFailure::InUse:
        return s.message_text(753) + u' ' + f.device + detail;
    case PortFailure::NotSerial:
        return s.message_text(754) + u' ' + f.device + detail;
    case PortFailure::Settings:
        return s.message_text(755) + u' ' + f.device + u' ' + f.settings + detail;
    }
    // Reached only for a kind value that matches none of the cases above.
    return {};
}

} // namespace velmor
