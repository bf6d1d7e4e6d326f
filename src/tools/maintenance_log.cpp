/*
 * Reads the maintenance log of type 7 and 8 images into text lines, and supplies the entry texts
 * and protected header codes the entry dialog uses.
 */
#include "maintenance_log.h"

#include "frame/session.h"
#include "platform/text_codec.h"

namespace velmor {

namespace {
// A first byte of 255 marks an empty header or entry slot.
constexpr int kEmpty = 255;

QString chars(const DecoderImage& image, int first, int count) {
    // first counts from 1, as image positions do, hence first - 1.
    return decode_cp1252(image.bytes.mid(first - 1, count));
}

std::vector<int> entry_texts() {
    std::vector<int> numbers{327, 328, 329};
    for (const auto& [from, to] :
         {std::pair{337, 352}, std::pair{357, 373}, std::pair{377, 380}, std::pair{387, 391}})
        for (int n = from; n <= to; ++n)
            numbers.push_back(n);
    return numbers;
}
} // namespace

bool has_maintenance_log(const DecoderImage& image) {
    return (image.decoder_type == 7 || image.decoder_type == 8) && image.bytes.size() >= kMaintenanceLogEnd;
}

MaintenanceLog read_maintenance_log(const DecoderImage& image) {
    MaintenanceLog log;
    if (!has_maintenance_log(image)) return log;
    if (image.byte(kMaintenanceHeader) < kEmpty)
        log.lines << chars(image, kMaintenanceHeader, 6) + QStringLiteral("       >> ") +
                         chars(image, kMaintenanceHeader + 6, 2);
    log.no_entries = image.byte(kFirstMaintenanceEntry) == kEmpty;
    for (int k = 0; k < kMaintenanceEntries; ++k) {
        const int p = kFirstMaintenanceEntry + 8 * k;
        // The first empty slot ends the list, so later slots are never shown.
        if (image.byte(p) == kEmpty) break;
        // Entry characters "15", "03", "24", "07" give "15.03.2024 >> 07".
        log.lines << chars(image, p, 2) + u'.' + chars(image, p + 2, 2) + QStringLiteral(".20") +
                         chars(image, p + 4, 2) + QStringLiteral(" >> ") + chars(image, p + 6, 2);
    }
    return log;
}

const std::vector<int>& maintenance_entry_texts() {
    // Built once, on the first call, and shared after that.
    static const std::vector<int> numbers = entry_texts();
    return numbers;
}

bool is_protected_maintenance_code(const QString& code) {
    return code == u"00" || code == u"01" || code == u"02";
}

} // namespace velmor
