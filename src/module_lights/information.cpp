/*
 * Turns the ZR module's stored values into lines of text and shows them in a read-only dialog.
 * information_lines reads CV100, CV98 and CV96 as bytes and CV39 as text from column 2 of the
 * table. It returns lines that show a CV with its value, and caption-only lines picked by that
 * CV's bits. The Information constructor puts each line in a grid row: a bold label with a
 * read-only field when the line has a value, otherwise a bold label spanning three columns. load
 * gives a window only for decoder type 80.
 */
#include "information.h"

#include "light_events.h"

#include "frame/session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmor {

namespace {
// A missing value counts as a clear bit, so a CV with no stored number adds no caption.
bool bit(std::optional<int> value, int k) {
    return value && (*value >> k & 1);
}
} // namespace

std::vector<InformationLine> information_lines(const CvTable& table,
                                               const std::function<QString(int)>& caption) {
    const QString& cv100_text = table.cell(100, 2);
    const std::optional<int> cv100 = stored_byte(cv100_text);
    std::vector<InformationLine> lines{{QStringLiteral("CV100:"), cv100_text}};
    // An empty CV100, a CV100 that is no number, or a CV100 of 0 gives just the CV100 line,
    // because no event bits means nothing else to explain.
    if (!cv100 || *cv100 <= 0) return lines;
    const std::optional<int> cv98 = stored_byte(table.cell(98, 2));
    const std::optional<int> cv96 = stored_byte(table.cell(96, 2));
    const auto add = [&](std::optional<int> text_number) {
        if (text_number) lines.push_back({caption(*text_number), std::nullopt});
    };

    // The highest light event that moves the servo names it.
    std::optional<int> events;
    // Later bits overwrite earlier ones, so only the highest event bit gives a caption: CV100 = 5
    // (bits 0 and 2) gives caption 939 alone.
    for (int k = 0; k <= 4; ++k)
        if (bit(cv100, k)) events = 937 + k;
    add(events);
    // Unlike bits 0 to 4, each set bit 5 to 7 adds its own caption; for example, bit 7 gives 944.
    for (int k = 5; k <= 7; ++k)
        if (bit(cv100, k)) add(942 + k - 5);

    // CV39 is compared as exact text, so only "2", "3" or "4" add a caption; any other text shows
    // just the CV39 line.
    const QString& kind = table.cell(39, 2);
    lines.push_back({QStringLiteral("CV39"), kind});
    if (kind == u"2") add(945);
    if (kind == u"3") add(946);
    if (kind == u"4") add(947);

    lines.push_back({QStringLiteral("CV98"), table.cell(98, 2)});
    std::optional<int> reset;
    if (bit(cv98, 5)) reset = 948;
    // Bit 6 is checked after bit 5, so with both set only caption 949 appears.
    if (bit(cv98, 6)) reset = 949;
    add(reset);

    std::optional<int> reversed;
    // A direction bit in CV96 counts only when CV100 has the same event bit. The highest such row
    // wins.
    for (int k = 0; k <= 4; ++k)
        if (bit(cv100, k) && bit(cv96, k)) reversed = 950 + k;
    add(reversed);
    return lines;
}

std::unique_ptr<QDialog> Information::load(Session& session) {
    if (session.link.decoder_type != 80) return nullptr;
    return std::make_unique<Information>(session);
}

Information::Information(Session& session, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Information"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(session.caption_text(384));

    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(16);
    QFont bold = font();
    bold.setBold(true);
    const auto lines =
        information_lines(session.cv_table, [&session](int n) { return session.caption_text(n); });
    // The grid row equals the line index. Fields are numbered by their own count, so txtCV100_n
    // and lblCV100_n can belong to different rows once a caption-only line comes before.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = int(i);
        auto* label = new QLabel(lines[i].text, this);
        label->setObjectName(QStringLiteral("lblCV100_%1").arg(row));
        label->setFont(bold);
        lblCV100.push_back(label);
        if (lines[i].value) {
            auto* value = new QLineEdit(*lines[i].value, this);
            value->setObjectName(QStringLiteral("txtCV100_%1").arg(txtCV100.size()));
            value->setReadOnly(true);
            // The width fits four digits plus a margin; the field is right-aligned.
            value->setFixedWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
            value->setAlignment(Qt::AlignRight);
            txtCV100.push_back(value);
            grid->addWidget(label, row, 0);
            grid->addWidget(value, row, 1, Qt::AlignLeft);
        } else {
            grid->addWidget(label, row, 0, 1, 3);
        }
    }
    // Only column 2 stretches, so label and value stay close together and the spanning captions
    // take the extra width.
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid);
    outer->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setMinimumWidth(90);
    buttons->addWidget(Command1);
    outer->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &Information::Command1_Click);
    setMinimumWidth(420);
}

void Information::Command1_Click() {
    accept();
}

} // namespace velmor
