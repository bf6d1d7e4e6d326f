/*
 * Loads a 512-byte memory image from one of two HEX files in the program folder into a
 * DecoderImage, telling apart a missing, unreadable or malformed file.
 */
#include "image_file.h"

#include "frame/session.h"
#include "platform/text_file.h"
#include "tools/memory_image.h"

#include <QFileInfo>

namespace velmor {

QString image_hex_file_name(int selector) {
    if (selector == 0) return QStringLiteral("EEPROM.hex");
    if (selector == 4) return QStringLiteral("EEPROM_04.hex");
    return {};
}

ImageFileLoad load_image_hex(const QString& program_folder, int selector, DecoderImage& image) {
    const QString name = image_hex_file_name(selector);
    // Selectors other than 0 and 4 have no file.
    if (name.isEmpty()) return ImageFileLoad::NoSuchFile;
    const QString path = find_file_ci(program_folder, name);
    if (!QFileInfo::exists(path)) return ImageFileLoad::NoSuchFile;
    const TextReadResult read = read_text_lines(path);
    if (!read.ok) return ImageFileLoad::Unreadable;
    const auto bytes = image_from_hex_lines(read.lines);
    if (!bytes) return ImageFileLoad::Malformed;
    // A shorter image is first extended with zero bytes; only its leading bytes are then replaced.
    if (image.bytes.size() < bytes->size()) image.bytes.resize(bytes->size(), '\0');
    image.bytes.replace(0, bytes->size(), *bytes);
    return ImageFileLoad::Loaded;
}

} // namespace velmor
