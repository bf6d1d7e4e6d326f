/*
 * Builds two memory-image files from simulator devices of type "14" and "04", each the hex-file
 * lines of the first 512 bytes of the device image with a closing record.
 */
#include "image_files.h"

#include "sim/device.h"
#include "tools/memory_image.h"

namespace velmor::datagen {

std::vector<DataFile> image_files() {
    std::vector<DataFile> files;
    for (const auto& [name, kind] : {std::pair{"EEPROM.hex", "14"}, std::pair{"EEPROM_04.hex", "04"}}) {
        const auto device = sim::Device::make(QLatin1String(kind));
        // A type the simulator cannot make is left out without an error.
        if (!device) continue;
        const QStringList rows = dump_rows(device->image.left(512));
        files.push_back({QLatin1String(name),
                         encode_data_lines(hex_file_lines(rows, last_hex_record(int(rows.size()))))});
    }
    return files;
}

} // namespace velmor::datagen
