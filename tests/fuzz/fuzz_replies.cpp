// Replies of the programming unit: type replies, image sums and the CV values taken from images.
#include "frame/session.h"
#include "link/frames.h"
#include "link/image_values.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (auto check : {velmor::TypeCheck::ReadAll, velmor::TypeCheck::WriteCv, velmor::TypeCheck::LiveValue})
        (void)velmor::judge_type_reply(bytes, check);
    for (int length : {512, 1024})
        (void)velmor::image_sum_ok(bytes, length);
    // Short or odd images must never be read past their end.
    velmor::ImageMapInputs in;
    in.firmware_number = size > 0 ? data[0] % 10 : 0;
    in.firmware_sublevel = size > 1 ? data[1] % 6 : 0;
    in.lane_control_on = size > 2 ? data[2] % 3 : 0;
    in.image_byte_80 = 1;
    for (int type : {0, 7, 8, 57, 80, 81}) {
        in.decoder_type = type;
        velmor::DecoderValueTable values;
        velmor::extract_image_cvs(bytes, in, values);
    }
    return 0;
}
