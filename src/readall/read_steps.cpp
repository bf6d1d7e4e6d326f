/*
 * Turns the two replies of a whole-decoder read into session data. reply_number parses the type
 * reply, and accepted_image checks the "ER" reply against the type's data length and sum byte.
 * take_identity then copies identity bytes of that image into DecoderState. choose_listing picks a
 * ListingKind from type, firmware and image byte 62, and listing_function maps that kind to the
 * function that fills the main list, with the menu helpers giving the window changes before and
 * after it. file_choice_inputs then gathers from the session the values the file choices test.
 */
#include "read_steps.h"

#include "readall/battery_listing.h"
#include "readall/image_listings.h"
#include "readall/module_listing.h"

#include "frame/cv_list_format.h"
#include "link/frames.h"

namespace velmor {

std::optional<int> reply_number(const QString& reply) {
    bool ok = false;
    // Base 10 makes hex-looking text fail; the optional keeps a failed parse apart from a genuine
    // 0.
    const int n = reply.toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<DecoderImage> accepted_image(const QByteArray& reply, int decoder_type) {
    const int n = image_data_length(decoder_type);
    // A length of 0 is refused outright. Otherwise the reply must be the data bytes plus exactly
    // one sum byte: for n = 512 only a 513-byte reply passes.
    if (n == 0 || reply.size() != n + 1 || !image_sum_ok(reply, n)) return std::nullopt;
    DecoderImage image;
    // The sum byte is dropped, so bytes holds only the n data bytes.
    image.bytes = reply.left(n);
    image.decoder_type = decoder_type;
    return image;
}

void take_identity(DecoderState& d, const DecoderImage& image) {
    // Any negative result of image.byte becomes 0, so every state field taken here is 0 or above.
    auto byte = [&image](int p) { return std::max(0, image.byte(p)); };
    // Lane control is this decoder's, also where no listing reads it.
    const bool lanes = image.decoder_type == 7 || image.decoder_type == 8;
    d.lane_choice = lanes ? byte(814) : 0;
    d.lane_control_on = lanes ? byte(815) : 0;
    // Types from 80 up use a different layout, with identity at 477 to 480 instead of 72 to 80.
    if (image.decoder_type < 80) {
        d.firmware_sublevel = byte(72);
        d.firmware_number = byte(73);
        d.maintenance_byte = byte(74);
        d.module_version = 0;
        d.image_byte_77 = byte(77);
        d.image_byte_78 = byte(78);
        d.image_byte_80 = byte(80);
    } else {
        // The sublevel of these types is fixed at 3, not read from the image.
        d.firmware_sublevel = 3;
        d.firmware_number = byte(479);
        d.maintenance_byte = 0;
        d.module_hw_code = byte(478);
        d.module_version = byte(480);
        d.module_byte_477 = byte(477);
        // A module has none of a vehicle decoder's state; none may stay from an earlier read.
        d.image_byte_77 = 0;
        d.image_byte_78 = 0;
        d.image_byte_80 = 0;
    }
}

ListingKind choose_listing(int decoder_type, int firmware_number, int image_byte_62) {
    // The exact types are tested first; only 7 and 8 reach the firmware switch, and every other
    // type gets None.
    if (decoder_type >= 0 && decoder_type <= 6) return ListingKind::Type0to6;
    if (decoder_type == 57) return ListingKind::Type57;
    if (decoder_type == 80) return ListingKind::Module;
    if (decoder_type == 81) return ListingKind::Type81;
    if (decoder_type != 7 && decoder_type != 8) return ListingKind::None;
    switch (firmware_number) {
    case 0:
    case 1:
    case 2:
    case 3:
        // Bit 5 is value 32: image_byte_62 = 36 has it set and gives Battery, while 4 gives
        // Type78.
        return (image_byte_62 & 32) ? ListingKind::Battery : ListingKind::Type78;
    case 4:
        return ListingKind::Fw4;
    case 5:
    case 8:
        return ListingKind::Battery;
    case 6:
        return ListingKind::Fw6;
    case 7:
        return ListingKind::Type78;
    // Firmware 9 and above, or a negative number, leaves types 7 and 8 without a listing.
    default:
        return ListingKind::None;
    }
}

// Gives each kind's listing function name; a value outside the enum falls through to the empty
// string.
QString listing_kind_name(ListingKind kind) {
    switch (kind) {
    case ListingKind::None:
        return QStringLiteral("none");
    case ListingKind::Type0to6:
        return QStringLiteral("list_type0to6_cvs");
    case ListingKind::Type57:
        return QStringLiteral("list_type57_cvs");
    case ListingKind::Type78:
        return QStringLiteral("list_type7_8_cvs");
    case ListingKind::Fw4:
        return QStringLiteral("list_fw4_cvs");
    case ListingKind::Fw6:
        return QStringLiteral("list_fw6_cvs");
    case ListingKind::Battery:
        return QStringLiteral("list_battery_cvs");
    case ListingKind::Module:
        return QStringLiteral("list_module_cvs");
    case ListingKind::Type81:
        return QStringLiteral("list_type81_cvs");
    }
    return {};
}

// Lambdas adapt listings with fewer parameters to the common signature, dropping chooser_count;
// Fw6 and Battery wrap the image in ImageSource, and Battery also gets the session's battery link.
// Type78, Module and Type81 already match and are returned as they are.
ListingFunction listing_function(ListingKind kind) {
    switch (kind) {
    case ListingKind::Type0to6:
        return [](Session& s, const DecoderImage& image, int) { return list_type0to6_cvs(s, image); };
    case ListingKind::Type57:
        return [](Session& s, const DecoderImage& image, int) { return list_type57_cvs(s, image); };
    case ListingKind::Type78:
        return list_type7_8_cvs;
    case ListingKind::Fw4:
        return [](Session& s, const DecoderImage& image, int) { return list_fw4_cvs(s, image); };
    case ListingKind::Fw6:
        return [](Session& s, const DecoderImage& image, int) { return list_fw6_cvs(s, ImageSource(image)); };
    case ListingKind::Battery:
        return [](Session& s, const DecoderImage& image, int) {
            return list_battery_cvs(s, ImageSource(image), session_battery_link(s));
        };
    case ListingKind::Module:
        return list_module_cvs;
    case ListingKind::Type81:
        return list_type81_cvs;
    case ListingKind::None:
        break;
    }
    // Kind None yields an empty std::function; calling it would throw std::bad_function_call, so
    // callers must test it first.
    return {};
}

// mnu_hilfe_ZR is disabled for every type. Types 7/8 enable maintenance, 80 enables maintenance
// and the EEPROM view but disables save, read and firmware, and 81 disables maintenance; any other
// type changes only the first entry.
ListingUi menus_before_listing(int decoder_type) {
    ListingUi ui;
    ui.menu(QStringLiteral("mnu_hilfe_ZR"), false);
    if (decoder_type == 7 || decoder_type == 8) {
        ui.menu(QStringLiteral("mnu_wartung"), true);
    } else if (decoder_type == 80) {
        ui.menu(QStringLiteral("mnu_wartung"), true);
        ui.menu(QStringLiteral("mnu_eeprom_show"), true);
        for (const char* m : {"mnu_wartung_save", "mnu_wartung_read", "mnu_Firmware"})
            ui.menu(QLatin1String(m), false);
    } else if (decoder_type == 81) {
        ui.menu(QStringLiteral("mnu_wartung"), false);
    }
    return ui;
}

// Every other type or firmware yields an empty ListingUi.
ListingUi menus_after_listing(int decoder_type, int firmware_number) {
    ListingUi ui;
    // The memory view entry is shown for firmware 7; it stays disabled.
    if ((decoder_type == 7 || decoder_type == 8) && firmware_number == 7)
        ui.menu(QStringLiteral("mnu_RAM"), true);
    return ui;
}

FileChoiceInputs file_choice_inputs(const Session& s) {
    FileChoiceInputs in;
    in.chip_code = s.identity.chip_code;
    in.decoder_type = s.link.decoder_type;
    in.firmware_sublevel = s.decoder.firmware_sublevel;
    in.firmware_number = s.decoder.firmware_number;
    in.lane_control_on = s.decoder.lane_control_on;
    in.module_version = s.decoder.module_version;
    in.language = s.settings.language;
    // generation_180 is true only when the speed-range text equals message text 299 exactly.
    in.generation_180 = s.identity.speed_range_text == s.message_text(299);
    return in;
}

QString program_data_path(const Session& s, const QString& name) {
    // The folder comes from the session services, so the result follows whatever folder those
    // hold.
    return data_file_path(s.services.program_folder, name);
}

} // namespace velmor
