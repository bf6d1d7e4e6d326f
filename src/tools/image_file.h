#pragma once
#include <QString>

// The memory-image files of the program folder, "EEPROM.hex" and "EEPROM_04.hex".
namespace velmor {

struct DecoderImage;

enum class ImageFileLoad { Loaded, NoSuchFile, Unreadable, Malformed };
// The image file of the selector (0: "EEPROM.hex", 4: "EEPROM_04.hex") in the program folder.
QString image_hex_file_name(int selector);
// Puts the 512 bytes of the selector's image file into bytes 1 to 512 of image; the rest of the
// image stays. On any failure the image is unchanged.
ImageFileLoad load_image_hex(const QString& program_folder, int selector, DecoderImage& image);

} // namespace velmor
