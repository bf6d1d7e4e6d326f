/*
 * A dialog of check boxes for the light settings held in CV24, CV60 and CV61. The constructor
 * places the widgets in twips, wires the boxes and buttons, then calls Form_Load. Form_Load takes
 * captions from the session and ticks the boxes from the decoder's values in column 2 of the CV
 * table; for CV24 a value waiting in column 15 can be shown instead. A CV whose value the boxes
 * cannot show stays flagged unknown until one of its boxes is clicked. Command2 writes the known
 * CVs through the link and closes on success, and Command1 cancels.
 */
#include "lichtfunktion.h"

#include "form_helpers.h"
#include "vehicle_settings.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "link/cv_writes.h"
#include "platform/waits.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace velmor {

namespace {
constexpr int kRow = 330; // twips between box rows
} // namespace

Lichtfunktion::Lichtfunktion(Session& session, QWidget* parent) : WritingDialog(parent), s_(session) {
    setObjectName(QStringLiteral("Lichtfunktion"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Label1 = new QLabel(this);
    place(Label1, "Label1", 120, 120, 2340, 255);
    // Index 0 is unused so that column c sits at columns[c] and widths[c], matching column_titles
    // and the 1-based CV60 and CV61 arrays.
    const int columns[] = {0, 120, 2580, 6750};
    const int widths[] = {0, 2340, 4050, 3720};
    for (int c = 1; c <= 3; ++c) {
        column_titles[c] = new QLabel(this);
        place(column_titles[c], qPrintable(QStringLiteral("Label1_%1").arg(c)), columns[c], 480, widths[c],
              255);
    }
    // The nine CV24 boxes stack one row apart from 840 in the first column; CV60 and CV61 boxes 1
    // to 3 start at the same top in columns 2 and 3.
    for (int k = 0; k < 9; ++k) {
        CV24[k] = new QCheckBox(this);
        place(CV24[k], qPrintable(QStringLiteral("CV24_%1").arg(k)), columns[1], 840 + k * kRow, widths[1],
              285);
    }
    for (int k = 1; k <= 3; ++k) {
        CV60[k] = new QCheckBox(this);
        place(CV60[k], qPrintable(QStringLiteral("CV60_%1").arg(k)), columns[2], 840 + (k - 1) * kRow,
              widths[2], 285);
        CV61[k] = new QCheckBox(this);
        place(CV61[k], qPrintable(QStringLiteral("CV61_%1").arg(k)), columns[3], 840 + (k - 1) * kRow,
              widths[3], 285);
    }
    Command1 = new QPushButton(this);
    place(Command1, "Command1", 6450, 3480, 1455, 435);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", 8010, 3480, 2460, 435);
    setFixedSize(twips(10590), twips(4080));

    // A box the user changes makes the boxes of its CV the value to write.
    for (QCheckBox* b : CV24)
        connect(b, &QCheckBox::clicked, this, [this] { unknown_.cv24 = false; });
    for (int k = 1; k <= 3; ++k) {
        connect(CV60[k], &QCheckBox::clicked, this, [this] { unknown_.cv60 = false; });
        connect(CV61[k], &QCheckBox::clicked, this, [this] { unknown_.cv61 = false; });
    }
    connect(Command1, &QPushButton::clicked, this, &Lichtfunktion::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Lichtfunktion::Command2_Click);
    // Form_Load runs after the connections, and setChecked does not emit clicked, so loading never
    // clears an unknown flag.
    Form_Load();
}

void Lichtfunktion::Form_Load() {
    const Session& s = s_;
    const CvTable& t = s.cv_table;
    setWindowTitle(s.caption_text(431));
    const QString heading = s.caption_text(432);
    const QStringList words = heading_columns(heading);
    // Only a heading that splits into exactly four words fills Label1 and the three column titles;
    // otherwise Label1 gets the whole heading and the titles stay empty.
    Label1->setText(words.size() == 4 ? words[0] : heading);
    for (int c = 1; c <= 3; ++c)
        column_titles[c]->setText(words.size() == 4 ? words[c] : QString());
    for (int k = 0; k < 9; ++k)
        CV24[k]->setText(s.caption_text(433 + k));
    for (int k = 1; k <= 3; ++k) {
        CV60[k]->setText(s.caption_text(441 + k));
        CV61[k]->setText(s.caption_text(444 + k));
    }
    Command1->setText(s.caption_text(448));
    Command2->setText(s.caption_text(449));

    // CV24: a value waiting to be written shows, unless the decoder holds 0.
    const auto current = cv_byte(t.cell(24, 2));
    // With the decoder holding 0, 0 is shown even if a value waits; an unreadable current value
    // falls through to the waiting one, and if that is empty too nothing is shown, the flag is set
    // and the boxes are ticked as for 0.
    const auto shown = current == 0 || t.cell(24, 15).isEmpty() ? current : cv_byte(t.cell(24, 15));
    unknown_.cv24 = !shown;
    const LightBoxes lights = light_boxes(shown.value_or(0));
    for (int k = 0; k < 9; ++k)
        CV24[k]->setChecked(lights[k]);

    const auto show_pair = [&](int cv, const std::array<QCheckBox*, 4>& boxes, bool& unknown) {
        const auto value = cv_byte(t.cell(cv, 2));
        // A stored value that pair_boxes cannot express leaves all three boxes clear and the CV
        // flagged unknown.
        const auto ticked = value ? pair_boxes(*value) : std::nullopt;
        unknown = !ticked;
        for (int k = 1; k <= 3; ++k)
            boxes[k]->setChecked(ticked && (*ticked)[k - 1]);
    };
    show_pair(60, CV60, unknown_.cv60);
    show_pair(61, CV61, unknown_.cv61);
}

void Lichtfunktion::Command2_Click() {
    // Clicks while a save runs or the unit is busy are ignored.
    if (saving() || s_.unit_busy()) return;
    LightBoxes lights{};
    for (int k = 0; k < 9; ++k)
        lights[k] = CV24[k]->isChecked();
    const auto pair = [](const std::array<QCheckBox*, 4>& boxes) {
        return pair_value({boxes[1]->isChecked(), boxes[2]->isChecked(), boxes[3]->isChecked()});
    };
    // The link confirms each write itself. A stored value the boxes could not show and the user
    // left alone is not overwritten.
    const std::pair<int, std::optional<int>> values[] = {
        {24, unknown_.cv24 ? std::nullopt : std::optional(light_value(lights))},
        {60, unknown_.cv60 ? std::nullopt : std::optional(pair(CV60))},
        {61, unknown_.cv61 ? std::nullopt : std::optional(pair(CV61))},
    };
    std::vector<CvWrite> writes;
    for (const auto& [cv, value] : values)
        if (value) writes.emplace_back(cv, *value);
    // With every CV unknown there is nothing to send, and the dialog closes as accepted.
    if (writes.empty()) {
        accept();
        return;
    }
    // No write follows the last one, so it needs no pause after it.
    writes.back().pause_seconds = 0.0; // 0.1 s between two writes
    WriteRun run;
    {
        // The Saving guard lives only for the writes, so saving() is true while they run and
        // Command2 is ignored meanwhile.
        const Saving during(*this);
        run = write_cv_sequence(
            s_, writes,
            {.pause_seconds = 0.1, .busy_widget = this, .target = target(), .confirm_each = true});
    }
    // On an incomplete run the dialog stays open with the boxes as the user left them.
    if (!run.complete()) {
        // After writes that went in, what was left is named.
        if (run.written > 0) report_failed_writes(s_, run, writes);
        return;
    }
    accept();
}

void Lichtfunktion::Command1_Click() {
    reject();
}

} // namespace velmor
