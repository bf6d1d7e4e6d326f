// Reading every simulated device in every language with the data files of data/: read-all finds
// its explanation and standard-value files, says nothing about missing files, and every row it
// loads belongs to its CV and has a limit the value check reads.
#include "data_files.h"
#include "limit_forms.h"

#include "frame/hauptform.h"
#include "frame/language_files.h"
#include "link/link_controls.h"
#include "link/programmer_link.h"
#include "platform/com_port.h"
#include "readall/explanation_loading.h"
#include "readall/file_choice.h"
#include "readall/read_all.h"
#include "readall/read_steps.h"
#include "readall/standard_loading.h"
#include "sim/simulated_unit.h"
#include "support/scripted_prompts.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::datatest;

namespace {

// Time-outs of a read that goes wrong: 5000 ms become 200 ms (read before the first timer starts).
const bool timer_scale_set = [] {
    qputenv("VELMOR_TIMER_SCALE", "0.04");
    return true;
}();

const char* const kStems[] = {"Deutsch", "Dutch", "English", "Spanisch", "Franz"};

class DeviceReads : public ::testing::Test {
  protected:
    static constexpr int kCom = 5;

    DeviceReads() {
        EXPECT_TRUE(timer_scale_set);
        s.services.program_folder = data_dir();
        s.services.prompts = &prompts;
        s.services.com = &com;
        s.settings.com_port = kCom;
        s.procedures.end_program = [this] { ++ended; };
        form = std::make_unique<Hauptform>(s);
        for (int cv = 1; cv <= 139; ++cv)
            form->CV_Nummer->addItem(QString::number(cv));
        form->CV_Nummer->setCurrentIndex(0);
        controls = std::make_unique<WidgetLinkControls>(form.get());
        link = std::make_unique<ProgrammerLink>(s, form->Timer1, controls.get());
        s.services.programmer_link = link.get();
        install_read_all(*form);
    }
    ~DeviceReads() override {
        com.close();
        s.services.programmer_link = nullptr;
        link.reset();
        form.reset();
    }

    void connect_device(const QString& kind) {
        com.close();
        const auto device = sim::Device::make(kind);
        ASSERT_TRUE(device) << qPrintable(kind);
        unit = std::make_unique<sim::SimulatedUnit>(*device);
        ASSERT_TRUE(unit->ok());
        unit->map_to_com(kCom);
    }

    void use_language(int language) {
        s.settings.language = language;
        const auto fault = load_language_tables(s.texts, data_dir(), QLatin1String(kStems[language - 1]));
        ASSERT_FALSE(fault) << qPrintable(language_file_message(*fault));
    }

    PortMap port_map{nullptr, {}};
    ComPort com{&port_map};
    test::ScriptedPrompts prompts;
    Session s;
    int ended = 0;
    std::unique_ptr<Hauptform> form;
    std::unique_ptr<WidgetLinkControls> controls;
    std::unique_ptr<ProgrammerLink> link;
    std::unique_ptr<sim::SimulatedUnit> unit;
};

// Why a device cannot show its files yet: its listing is not built, or the file choice names
// no file for it (as for a VM08 of firmware 6 with lane control off). Empty when it can.
QString cannot_read_files(const sim::Device& d, int language) {
    const int firmware = d.firmware();
    const ListingKind listing = choose_listing(d.decoder_type, firmware, d.byte(62));
    if (listing != ListingKind::None && !listing_function(listing))
        return listing_kind_name(listing) + QStringLiteral(" is not built");
    FileChoiceInputs in;
    in.chip_code = d.byte(192);
    in.decoder_type = d.decoder_type;
    in.firmware_sublevel = d.is_module() ? 3 : d.sublevel();
    in.firmware_number = firmware;
    in.lane_control_on = d.byte(d.decoder_type == 7 || d.decoder_type == 8 ? 815 : 0);
    in.module_version = d.is_module() ? d.byte(480) : 0;
    in.language = language;
    in.generation_180 = d.byte(1) + d.byte(2) == 184;
    if (choose_explanation_file(in).kind != ExplanationChoice::File || !choose_standard_file(in))
        return QStringLiteral("the file choice names no file");
    return {};
}

bool title_of(const QString& title, int cv) {
    return QRegularExpression(QStringLiteral("^CV%1 ?:").arg(cv)).match(title).hasMatch();
}

// Every row the read loaded belongs to its CV, in the CV table and in the explanation table, and
// its limit takes its factory value in the program's own check.
void expect_rows_of_their_cvs(const Session& s) {
    const int type = s.link.decoder_type;
    const int firmware = s.decoder.firmware_number;
    ASSERT_GT(s.files.line_count, 138);
    for (int cv = 1; cv <= s.files.line_count; ++cv) {
        EXPECT_EQ(s.cv_table.cell(cv, 1), QString::number(cv)) << "standard row " << cv;
        EXPECT_TRUE(title_of(s.explanation_table.line(cv, 1), cv))
            << "explanation row " << cv << ": " << qPrintable(s.explanation_table.line(cv, 1));
        // Read-all writes limits of its own into the CV22 and CV56 lines (the CV22 list of
        // firmware 2 on is no expression the general form of types 0 to 6 and 57 reads).
        if (cv == 22 || cv == 56) continue;
        const QString& limit = s.cv_table.cell(cv, 13);
        EXPECT_TRUE(program_accepts(limit, cv, s.cv_table.cell(cv, 3).toInt(), type,
                                    s.decoder.firmware_sublevel, firmware))
            << "CV" << cv << " \"" << qPrintable(limit) << "\" refuses the factory value "
            << qPrintable(s.cv_table.cell(cv, 3));
    }
}

} // namespace

TEST_F(DeviceReads, EveryDeviceReadsWithItsOwnFilesInEveryLanguage) {
    QStringList passed_over;
    for (const QString& kind : sim::Device::kinds()) {
        connect_device(kind);
        const int type = unit->device().decoder_type;
        for (int language = 1; language <= 5; ++language) {
            SCOPED_TRACE(QStringLiteral("%1, language %2").arg(kind).arg(language).toStdString());
            if (const QString why = cannot_read_files(unit->device(), language); !why.isEmpty()) {
                passed_over << QStringLiteral("%1 (%2)").arg(kind, why);
                break;
            }
            use_language(language);
            prompts.clear();
            form->Start->click();
            EXPECT_EQ(ended, 0);
            ASSERT_TRUE(prompts.shown().empty()) << qPrintable(prompts.messages().join(u'\n'));
            ASSERT_TRUE(s.flags.decoder_read);
            EXPECT_TRUE(QFileInfo::exists(s.files.help_file_name) || type < 7 || type == 57)
                << qPrintable(s.files.help_file_name);
            EXPECT_TRUE(QFileInfo::exists(s.files.standard_file_path))
                << qPrintable(s.files.standard_file_path);

            expect_rows_of_their_cvs(s);
        }
    }
    passed_over.removeDuplicates();
    if (!passed_over.isEmpty())
        std::printf("not read: %s\n", qPrintable(passed_over.join(QStringLiteral(", "))));
    EXPECT_LT(passed_over.size(), sim::Device::kinds().size() / 2);
}

// The file side of a read for every device, its listing built or not: the choice from the
// device's image, the explanation and standard-value loads, no file missing.
TEST_F(DeviceReads, EveryDeviceFindsItsFilesInEveryLanguage) {
    for (const QString& kind : sim::Device::kinds()) {
        const auto device = sim::Device::make(kind);
        ASSERT_TRUE(device);
        DecoderImage image;
        image.bytes = device->image;
        image.decoder_type = device->decoder_type;
        for (int language = 1; language <= 5; ++language) {
            SCOPED_TRACE(QStringLiteral("%1, language %2").arg(kind).arg(language).toStdString());
            use_language(language);
            s.cv_table = CvTable();
            s.link.decoder_type = device->decoder_type;
            take_identity(s.decoder, image);
            const bool type78 = device->decoder_type == 7 || device->decoder_type == 8;
            s.decoder.lane_control_on = type78 ? device->byte(815) : 0;
            s.decoder.module_version = device->is_module() ? device->byte(480) : 0;
            s.identity.chip_code = device->byte(192);
            s.identity.speed_range_text =
                s.message_text(device->byte(1) + device->byte(2) == 184 ? 299 : 298);
            s.cv_table.set(22, 2, QString::number(device->cv_value(22).value_or(0)));

            const FileChoiceInputs in = file_choice_inputs(s);
            const ExplanationChoice explanation = choose_explanation_file(in);
            const auto standard = choose_standard_file(in);
            if (explanation.kind != ExplanationChoice::File || !standard) {
                // A VM08 of firmware 6 with lane control off: no choice names a file for it.
                EXPECT_EQ(kind, QStringLiteral("28-fw6"));
                break;
            }
            const LoadReport explained = load_explanations(s, explanation);
            const LoadReport standards = load_standard_values_for_read(s, standard);
            for (const LoadReport* report : {&explained, &standards}) {
                EXPECT_FALSE(report->failure)
                    << qPrintable(report->failure ? report->failure->path : QString());
                for (const MissingFile& m : report->missing)
                    ADD_FAILURE() << "missing " << qPrintable(m.path);
            }
            expect_rows_of_their_cvs(s);
        }
    }
}
