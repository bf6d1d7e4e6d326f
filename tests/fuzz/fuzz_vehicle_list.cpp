// Saved vehicle lists: the reader, and a save of what it accepted read back again.
#include "frame/cv_list_format.h"
#include "lists/vehicle_list_file.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = velmor::split_lines(velmor::decode_cp1252(bytes));
    const velmor::VehicleListRead r = velmor::parse_vehicle_list(lines);
    if (!r.ok()) return 0;
    if (r.list.row_count < 1 || r.list.row_count > velmor::kMaxCvRows) __builtin_trap();
    // Every row it took names its own CV (or none, a row past the writer's template).
    for (int row = 1; row <= r.list.row_count && row < lines.size(); ++row) {
        const QString cv = lines[row].section(u';', 0, 0);
        if (!cv.isEmpty() && cv != QString::number(row)) __builtin_trap();
    }
    velmor::Session s;
    velmor::commit_vehicle_list(s, r.list);
    const velmor::VehicleListText saved =
        velmor::vehicle_list_text(s.cv_table, s.files, velmor::vehicle_list_save(s));
    const velmor::VehicleListRead again = velmor::parse_vehicle_list(saved.lines);
    if (!again.ok() && again.fault != velmor::VehicleListFault::TooManyLines) __builtin_trap();
    if (again.ok() && saved.footer_copied && again.list.row_count != r.list.row_count) __builtin_trap();
    return 0;
}
