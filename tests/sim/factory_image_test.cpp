#include "frame/image_positions.h"
#include "link/image_values.h"
#include "readall/file_choice.h"
#include "sim/device.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <map>

using velmor::sim::Device;

namespace {

// CV -> factory value (third field) of a standard-value file of the data folder.
std::map<int, int> factory_values(const QString& name) {
    std::map<int, int> values;
    QFile file(QDir(qEnvironmentVariable("VELMOR_DATA_DIR")).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(';');
        bool ok = false;
        const int cv = f[0].toInt(&ok);
        if (ok && f.size() > 2) values[cv] = f[2].toInt();
    }
    return values;
}

} // namespace

// A simulated device holds its model's factory values where the program's own position tables read
// them, apart from what the kind itself sets (lane control, battery mode, firmware 6's empty bytes).
TEST(FactoryImage, EveryKindShowsItsModelsFactoryValuesAtTheirPositions) {
    struct Case {
        const char* kind;
        const char* file;       // the model's standard-value file
        std::map<int, int> own; // CVs the kind holds apart from the file
    };
    std::map<int, int> fw6_gap; // CV162 to CV179 have no byte on firmware 6
    for (int cv = 162; cv <= 179; ++cv)
        fw6_gap[cv] = 0;
    auto with = [](std::map<int, int> m, std::map<int, int> more) {
        m.insert(more.begin(), more.end());
        return m;
    };
    const Case cases[] = {
        {"04", "CV_Standart172.txt", {}},
        {"14", "CV_Standart180.txt", {}},
        {"15", "CV_Standart172_v1_5.txt", {}},
        {"16", "CV_Standart172_v1_6.txt", {}},
        {"24", "CV_Standart180.txt", {}},
        {"25", "CV_Standart_November12_5.txt", {}},
        {"26", "CV_Standart_November12_6.txt", {}},
        {"27", "CV_Standart_vm07_F5.txt", {}},
        {"28", "CV_Standart_vm08_F3.txt", {}},
        {"A7", "CV_Standart_an07.txt", {}},
        {"80", "CV_Standart_Receiver_240216.txt", {}},
        {"81", "CV_Standart_Receiver_240216.txt", {}},
        {"27-fw0", "CV_Standart_vm07.txt", {}},
        {"27-fw4", "CV_Standart_vm07_F3.txt", {}},
        {"27-lane", "CV_Standart_vm07_F5.txt", {{161, 1}}},
        {"27-byte80", "CV_Standart_vm07_F4.txt", {{56, 2}}},
        {"27-battery", "CV_Standart_vm07.txt", {{22, 32}}},
        {"28-fw1", "CV_Standart_vm08.txt", {}},
        {"28-fw4", "CV_Standart_vm08_F3.txt", {}},
        // Read-all has no standard file for firmware 6 on sublevel 4 of a VM08: its sublevel-4 file.
        {"28-fw6", "CV_Standart_vm08_F4.txt", fw6_gap},
        {"27-fw6", "CV_Standart_vm07_F4.txt", with(fw6_gap, {{161, 1}})},
        {"28-fw6-lane", "CV_Standart_vm07_F4.txt", with(fw6_gap, {{161, 1}})},
        {"28-battery", "CV_Standart_vm08_F5.txt", {{22, 32}}},
        {"28-battery-fw8", "CV_Standart_vm08_F5.txt", {{22, 32}}},
        {"28-lane", "CV_Standart_vm07_F4.txt", {{161, 1}}},
        {"80-hw43", "CV_Standart_Receiver_240216.txt", {}},
    };
    ASSERT_EQ(std::size(cases), size_t(Device::kinds().size())) << "every kind has a row";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto device = Device::make(QLatin1String(c.kind));
        ASSERT_TRUE(device);
        const Device& d = *device;
        const bool type78 = d.decoder_type == 7 || d.decoder_type == 8;

        // The file is the one read-all chooses for the decoder.
        velmor::FileChoiceInputs choice;
        choice.chip_code = d.byte(192);
        choice.decoder_type = d.decoder_type;
        choice.firmware_sublevel = d.is_module() ? 3 : d.sublevel();
        choice.firmware_number = d.firmware();
        choice.lane_control_on = type78 ? d.byte(815) : 0;
        choice.module_version = d.is_module() ? d.byte(480) : 0;
        choice.generation_180 = !d.is_module() && d.byte(1) + d.byte(2) == 184;
        if (const auto chosen = velmor::choose_standard_file(choice)) {
            EXPECT_EQ(chosen->file, QLatin1String(c.file));
        }

        // The CVs as the program takes them from the image.
        velmor::DecoderValueTable values;
        if (d.is_module()) {
            const auto map = velmor::module_map_for(d.decoder_type, d.byte(480));
            for (const velmor::CvPosition& p : velmor::module_cv_positions(map, d.byte(480), d.byte(478)))
                values[p.cv] = QString::number(d.byte(p.position));
        } else {
            velmor::ImageMapInputs in;
            in.decoder_type = d.decoder_type;
            in.firmware_number = d.firmware();
            in.firmware_sublevel = d.sublevel();
            in.lane_control_on = choice.lane_control_on;
            in.image_byte_80 = d.byte(80);
            velmor::extract_image_cvs(d.image, in, values);
        }

        const std::map<int, int> factory = factory_values(QLatin1String(c.file));
        ASSERT_GT(factory.size(), 100u);
        int compared = 0;
        for (int cv = 1; cv <= 256; ++cv) {
            if (values[cv].isEmpty() || !factory.count(cv)) continue;
            const auto own = c.own.find(cv);
            const int expected = own != c.own.end() ? own->second : factory.at(cv);
            EXPECT_EQ(values[cv], QString::number(expected)) << "CV" << cv;
            ++compared;
        }
        EXPECT_GT(compared, 100);
    }
}
