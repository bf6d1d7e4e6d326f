/*
 * Builds the three preset dialogs on top of the session's automatic records. VariantChooser
 * records a variant from 1 to 4 in the bus or fire-brigade record, or hands over to
 * AutomaticSettingsDialog, whose accept or reject becomes the chooser's own result.
 * AutomaticSettingsDialog fills its five pages from column 2 of the CV table. On OK it checks the
 * six numbers and packs every choice into the record's settings with settings_set true; on cancel
 * it clears the variant and settings_set. V_TSOP writes an infrared source choice straight into
 * the session at each click.
 */
#include "automatic_choosers.h"

#include "automatic_record.h"
#include "form_helpers.h"
#include "stop_automatic.h"

#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "platform/prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace velmor {

namespace {

AutomaticRecord& record_of(Session& s, AutomaticKind kind) {
    // Both dialogs keep this reference for their whole life, so the session must outlive them.
    // Each kind has its own record, so a bus dialog never touches the fire-brigade one.
    return kind == AutomaticKind::Bus ? s.automatics.bus : s.automatics.fire;
}

// A text made of the caption texts from first to last, joined without separator.
QString joined(const Session& s, int first, int last) {
    // The result is empty when first is greater than last. The captions are joined exactly as they
    // are, so any spacing between them must already be in the texts.
    QString text;
    for (int n = first; n <= last; ++n)
        text += s.caption_text(n);
    return text;
}

QLabel* description(QWidget* parent, const QString& name) {
    // A wrapped, framed, top-left label for the long variant and light descriptions; the caller
    // puts it into a layout.
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setMargin(3);
    return l;
}

void set_fixed_dialog_flags(QDialog* d) {
    // setWindowFlags replaces all flags: only title, system menu and close button remain, with no
    // minimize, maximize or context-help button.
    d->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint);
}

void tell(const Session& s, int n) {
    // Without a prompt service the message is dropped silently.
    if (s.services.prompts) s.services.prompts->message(s.message_text(n));
}

// The variant options and their descriptions, one row each.
void add_variants(QGridLayout* grid, QWidget* parent, std::array<QRadioButton*, 4>& options,
                  std::array<QLabel*, 4>& texts) {
    // All four radio buttons share one parent, and Qt makes such buttons mutually exclusive, so at
    // most one variant is checked at a time.
    for (int i = 0; i < 4; ++i) {
        options[i] = new QRadioButton(parent);
        options[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        texts[i] = description(parent, QStringLiteral("Text1_%1").arg(i));
        texts[i]->setMinimumWidth(340);
        grid->addWidget(options[i], i, 0, Qt::AlignTop);
        grid->addWidget(texts[i], i, 1);
    }
    // Only the description column stretches, so the buttons stay narrow.
    grid->setColumnStretch(1, 1);
}

// Caption ranges of the four variant descriptions, counted from the first description caption.
constexpr std::array<std::pair<int, int>, 4> kDescriptionRanges = {{{0, 3}, {4, 7}, {8, 13}, {14, 19}}};

} // namespace

// ---- Variant chooser ----

VariantChooser::VariantChooser(Session& session, AutomaticKind kind, QWidget* parent)
    : QDialog(parent), session_(session), kind_(kind), record_(record_of(session, kind)) {
    setObjectName(kind == AutomaticKind::Bus ? QStringLiteral("V_Busautomatik")
                                             : QStringLiteral("V_FWautomatik"));
    set_fixed_dialog_flags(this);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    add_variants(grid, this, Option1, Text1);
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    buttons->addWidget(Command1);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(Command2);
    top->addLayout(buttons);
    for (int i = 0; i < 4; ++i)
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    connect(OKButton, &QPushButton::clicked, this, &VariantChooser::OKButton_Click);
    connect(Command1, &QPushButton::clicked, this, &VariantChooser::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VariantChooser::Command2_Click);
    // Form_Load runs from the constructor, so the captions and the record reset are in place
    // before the caller shows the dialog.
    Form_Load();
}

VariantChooser::~VariantChooser() = default;

void VariantChooser::Form_Load() {
    const Session& s = session_;
    // Caption numbering for the bus base 616: title 616, options 617 to 620, descriptions from 621
    // (variant 1 621..624, variant 3 629..634, variant 4 635..640), buttons 641 to 643. The
    // fire-brigade kind uses the same layout shifted by 30, from 646.
    const int base = kind_ == AutomaticKind::Bus ? 616 : 646;
    setWindowTitle(s.caption_text(base));
    for (int i = 0; i < 4; ++i) {
        Option1[i]->setText(s.caption_text(base + 1 + i));
        const auto [first, last] = kDescriptionRanges[i];
        Text1[i]->setText(joined(s, base + 5 + first, base + 5 + last));
    }
    Command1->setText(s.caption_text(base + 25));
    Command2->setText(s.caption_text(base + 26));
    OKButton->setText(s.caption_text(base + 27));
    // Each opening starts afresh: no variant, and no advanced settings left from an earlier one.
    record_.variant = 0;
    record_.settings_set = false;
    // The window is sized only after the texts are set, so it fits them.
    adjustSize();
}

void VariantChooser::Option1_Click(int index) {
    // The 1-based variant is stored at the click itself; OK only checks that some button is
    // checked.
    record_.variant = index + 1;
}

void VariantChooser::OKButton_Click() {
    // Without a checked button, message 291 is shown and the dialog stays open. The record keeps
    // whatever the clicks left in it.
    for (QRadioButton* o : Option1)
        if (o->isChecked()) {
            accept();
            return;
        }
    tell(session_, 291);
}

void VariantChooser::Command1_Click() {
    // The chooser hides, and the settings dialog gets the chooser's parent rather than the hidden
    // chooser. settings_set is raised first; the settings dialog's reject lowers it again and
    // clears the variant, while its OK sets both. Its Accepted or Rejected goes to done, so the
    // caller's exec of the chooser returns that result. done does not call the overridden reject,
    // so the record stays as the settings dialog left it.
    hide();
    record_.settings_set = true;
    AutomaticSettingsDialog settings(session_, kind_, parentWidget());
    settings.exec();
    QDialog::done(settings.result());
}

void VariantChooser::Command2_Click() {
    reject();
}

void VariantChooser::reject() {
    record_.variant = 0;
    QDialog::reject();
}

// ---- Advanced settings ----

AutomaticSettingsDialog::AutomaticSettingsDialog(Session& session, AutomaticKind kind, QWidget* parent)
    : QDialog(parent), session_(session), kind_(kind), record_(record_of(session, kind)) {
    setObjectName(kind == AutomaticKind::Bus ? QStringLiteral("VA_Busautomatik")
                                             : QStringLiteral("VA_FWautomatik"));
    set_fixed_dialog_flags(this);
    // build must come first: Form_Load and set_captions dereference every control it creates.
    build();
    Form_Load();
}

AutomaticSettingsDialog::~AutomaticSettingsDialog() = default;

void AutomaticSettingsDialog::build() {
    const bool bus = kind_ == AutomaticKind::Bus;
    auto* top = new QVBoxLayout(this);
    tbsOptions = new QTabBar(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    tbsOptions->setExpanding(false);
    // Every tab in sight: the dialog is as wide as the five of them.
    tbsOptions->setUsesScrollButtons(false);
    tbsOptions->setElideMode(Qt::ElideNone);
    // Stack page i belongs to tab i; show_page and the tab handlers rely on the two indices
    // matching.
    pages = new QStackedWidget(this);
    top->addWidget(tbsOptions);
    top->addWidget(pages, 1);
    for (int i = 0; i < 5; ++i) {
        // Tabs start without text; set_captions fills them in.
        tbsOptions->addTab(QString());
        // The page has no parent until addWidget on the stack takes it over.
        picOptions[i] = new QWidget;
        picOptions[i]->setObjectName(QStringLiteral("picOptions_%1").arg(i));
        auto* page = new QVBoxLayout(picOptions[i]);
        fraSample[i] = new QGroupBox(picOptions[i]);
        fraSample[i]->setObjectName(QStringLiteral("fraSample%1").arg(i + 1));
        page->addWidget(fraSample[i]);
        page->addStretch(1);
        pages->addWidget(picOptions[i]);
    }

    // Page 1: the variants.
    auto* variants = new QGridLayout(fraSample[0]);
    // These options are parented to the first frame, which makes them mutually exclusive among
    // themselves.
    add_variants(variants, fraSample[0], Option1, Text1);

    // Page 2: the lights during the stop.
    auto* lighting = new QGridLayout(fraSample[1]);
    Frame1 = new QGroupBox(fraSample[1]);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* extra = new QVBoxLayout(Frame1);
    const auto box = [](QWidget* parent, const char* name) {
        auto* c = new QCheckBox(parent);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    Licht1 = box(Frame1, "Licht1");
    Frontblitzer = box(Frame1, "Frontblitzer");
    Blaulicht = box(Frame1, "Blaulicht");
    Licht4 = box(Frame1, "Licht4");
    Licht3 = box(Frame1, "Licht3");
    for (QCheckBox* c : {Licht1, Frontblitzer, Blaulicht, Licht4, Licht3})
        extra->addWidget(c);
    // Frame1 spans two rows of column 0, beside the indicator buttons and, in the bus dialog only,
    // Text2 below them.
    lighting->addWidget(Frame1, 0, 0, 2, 1);
    auto* indicators = new QVBoxLayout;
    // The group makes the three indicator buttons exclusive; ids 0 to 2 follow the array index.
    blinker_group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Blinker[i] = new QRadioButton(fraSample[1]);
        Blinker[i]->setObjectName(QStringLiteral("Blinker_%1").arg(i));
        blinker_group->addButton(Blinker[i], i);
        indicators->addWidget(Blinker[i]);
    }
    Licht2 = box(fraSample[1], "Licht2");
    indicators->addSpacing(8);
    indicators->addWidget(Licht2);
    indicators->addStretch(1);
    lighting->addLayout(indicators, 0, 1);
    // The fire-brigade dialog leaves Text2 null, and set_captions tests for that.
    if (bus) {
        Text2 = description(fraSample[1], QStringLiteral("Text2"));
        lighting->addWidget(Text2, 1, 1);
    }

    // Pages 3 and 4: the times and the speed steps, each field under its explanation.
    const auto number = number_field;
    auto* times = new QGridLayout(fraSample[2]);
    Rechts_Blinken = number(fraSample[2], "Rechts_Blinken");
    Haltezeit = number(fraSample[2], "Haltezeit");
    Links_Blinken_1 = number(fraSample[2], "Links_Blinken_1");
    Links_Blinken_2 = number(fraSample[2], "Links_Blinken_2");
    const std::array<QLineEdit*, 4> time_fields = {Rechts_Blinken, Haltezeit, Links_Blinken_1,
                                                   Links_Blinken_2};
    // The array order pairs the fields with the explanation rows: Text4[0] belongs to
    // Rechts_Blinken, Text4[1] to Haltezeit, and so on.
    for (int i = 0; i < 4; ++i) {
        Text4[i] = new QLabel(fraSample[2]);
        Text4[i]->setObjectName(QStringLiteral("Text4_%1").arg(i));
        Text4[i]->setWordWrap(true);
        times->addWidget(Text4[i], i, 0);
        times->addWidget(time_fields[i], i, 1, Qt::AlignTop);
    }
    times->setColumnStretch(0, 1);
    auto* steps = new QGridLayout(fraSample[3]);
    Fahrstufe_1 = number(fraSample[3], "Fahrstufe_1");
    Fahrstufe_2 = number(fraSample[3], "Fahrstufe_2");
    const std::array<QLineEdit*, 2> step_fields = {Fahrstufe_1, Fahrstufe_2};
    for (int i = 0; i < 2; ++i) {
        Text3[i] = new QLabel(fraSample[3]);
        Text3[i]->setObjectName(QStringLiteral("Text3_%1").arg(i));
        Text3[i]->setWordWrap(true);
        steps->addWidget(Text3[i], i, 0);
        steps->addWidget(step_fields[i], i, 1, Qt::AlignTop);
    }
    steps->setColumnStretch(0, 1);

    // Page 5: the infrared control source; the fire-brigade dialog has no Tessivo mode.
    auto* sources = new QVBoxLayout(fraSample[4]);
    tsop_group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        // The fire-brigade dialog leaves TSOP[1] null. Form_Load and cmdOK_Click test for null,
        // and set_captions touches that button only in the bus branch.
        if (!bus && i == 1) continue;
        TSOP[i] = new QRadioButton(fraSample[4]);
        TSOP[i]->setObjectName(QStringLiteral("TSOP_%1").arg(i));
        tsop_group->addButton(TSOP[i], i);
        sources->addWidget(TSOP[i]);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(Command1);
    top->addLayout(buttons);

    for (int i = 0; i < 4; ++i)
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    // A tab click sets the index and shows the page. If the index changed, currentChanged calls
    // the handler a second time, which shows the same page again.
    connect(tbsOptions, &QTabBar::tabBarClicked, this, [this](int index) {
        tbsOptions->setCurrentIndex(index);
        tbsOptions_Click();
    });
    connect(tbsOptions, &QTabBar::currentChanged, this, [this] { tbsOptions_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &AutomaticSettingsDialog::cmdOK_Click);
    connect(Command1, &QPushButton::clicked, this, &AutomaticSettingsDialog::Command1_Click);
    // Ctrl+Tab wherever the focus is: every control's keys pass the dialog first.
    installEventFilter(this);
    // The filter goes on each child that exists at this point, and build has just created them
    // all.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void AutomaticSettingsDialog::set_captions() {
    const Session& s = session_;
    const auto cap = [&](int n) { return s.caption_text(n); };
    const bool bus = kind_ == AutomaticKind::Bus;
    setWindowTitle(cap(bus ? 684 : 753));
    Command1->setText(cap(bus ? 685 : 754));
    cmdOK->setText(cap(bus ? 708 : 755));
    const std::array<int, 5> tabs =
        bus ? std::array{709, 710, 711, 690, 686} : std::array{805, 806, 807, 808, 809};
    for (int i = 0; i < 5; ++i)
        tbsOptions->setTabText(i, cap(tabs[i]));
    // The fire-brigade dialog has no texts of its own for the lighting and times frames and the
    // four lights; the bus dialog's say the same.
    const std::array<int, 5> frames =
        bus ? std::array{703, 692, 691, 690, 686} : std::array{756, 692, 691, 765, 766};
    for (int i = 0; i < 5; ++i)
        fraSample[i]->setTitle(cap(frames[i]));
    Frame1->setTitle(cap(693));
    for (int i = 0; i < 4; ++i) {
        Option1[i]->setText(cap((bus ? 704 : 757) + i));
        const auto [first, last] = kDescriptionRanges[i];
        const int base = bus ? 712 : 768;
        // Example: bus base 712 gives variant 1 captions 712..715 and variant 4 captions 726..731.
        // Fire-brigade base 768 gives 768..771 and 782..787. The next captions, 732 and 788, start
        // Text2 and Text3.
        Text1[i]->setText(joined(s, base + first, base + last));
    }
    Licht1->setText(cap(694));
    Licht2->setText(cap(702));
    Licht3->setText(cap(698));
    Licht4->setText(cap(697));
    Frontblitzer->setText(cap(bus ? 695 : 767));
    Blaulicht->setText(cap(bus ? 696 : 761));
    const std::array<int, 3> blinker = bus ? std::array{701, 700, 699} : std::array{762, 763, 764};
    for (int i = 0; i < 3; ++i)
        Blinker[i]->setText(cap(blinker[i]));
    if (Text2) Text2->setText(joined(s, 732, 735));
    Text3[0]->setText(cap(bus ? 736 : 788));
    Text3[1]->setText(cap(bus ? 737 : 789));
    const int t4 = bus ? 738 : 790;
    // Bus t4 = 738 gives Text4[0] 738..742, Text4[1] 743..745, Text4[2] 746..749 and Text4[3] 750;
    // the fire-brigade dialog shifts all of these by 52, to 790..802.
    Text4[0]->setText(joined(s, t4, t4 + 4));
    Text4[1]->setText(joined(s, t4 + 5, t4 + 7));
    Text4[2]->setText(joined(s, t4 + 8, t4 + 11));
    Text4[3]->setText(cap(t4 + 12));
    if (bus) {
        TSOP[0]->setText(cap(689));
        TSOP[1]->setText(cap(688));
        TSOP[2]->setText(cap(687));
    } else {
        TSOP[0]->setText(cap(803));
        TSOP[2]->setText(cap(804));
    }
}

void AutomaticSettingsDialog::Form_Load() {
    const Session& s = session_;
    const CvTable& t = s.cv_table;
    set_captions();
    // Column 2 of each CV row goes into the number fields as plain text, unchecked here; only OK
    // validates them.
    Haltezeit->setText(t.cell(103, 2));
    Links_Blinken_1->setText(t.cell(104, 2));
    Fahrstufe_2->setText(t.cell(105, 2));
    Links_Blinken_2->setText(t.cell(106, 2));
    Rechts_Blinken->setText(t.cell(109, 2));
    Fahrstufe_1->setText(t.cell(110, 2));

    // CV21 and CV112 are compared whole: a further bit set chooses no option.
    const std::optional<double> cv21 = number_value(t.cell(21, 2));
    // CV21 = 4 checks TSOP[0], 8 checks TSOP[1] and 24 checks TSOP[2]. In the fire-brigade dialog
    // 8 checks nothing, because TSOP[1] is null. Unreadable or other values leave all three
    // unchecked.
    const std::pair<int, int> sources[] = {{4, 0}, {8, 1}, {24, 2}};
    for (const auto& [value, option] : sources)
        if (cv21 && *cv21 == value && TSOP[option]) TSOP[option]->setChecked(true);
    const std::optional<double> cv112 = number_value(t.cell(112, 2));
    // CV112 values 1 to 3 also pick the indicator button Blinker[value - 1]; any other value
    // leaves all three unchecked.
    if (cv112 && *cv112 >= 1 && *cv112 <= 3) Blinker[static_cast<int>(*cv112) - 1]->setChecked(true);
    // An unreadable or out-of-range CV112 counts as 0 and clears every light box. Example: 200 =
    // 128 + 64 + 8 checks Licht1, Frontblitzer and Licht3. Example: 6 contains weight 4, so
    // light2_bit_ becomes true while no indicator button is picked.
    const int lights = cv112 && *cv112 >= 0 && *cv112 <= 255 ? static_cast<int>(*cv112) : 0;
    const std::pair<int, QCheckBox*> boxes[] = {
        {128, Licht1}, {64, Frontblitzer}, {32, Blaulicht}, {16, Licht4}, {8, Licht3}};
    for (const auto& [weight, b] : boxes)
        b->setChecked((lights & weight) != 0);
    // Light 2 during the stop is CV111 = 123, as the dialog stores it; CV112's own light-2 bit has
    // no box and is kept as it was.
    Licht2->setChecked(number_value(t.cell(111, 2)) == 123.0);
    light2_bit_ = (lights & 4) != 0;

    // Page 0 is shown and enabled first, and the dialog is sized to it before the hidden pages are
    // laid out.
    show_page(0);
    layout()->activate();
    adjustSize();
    // The pages out of sight are laid out too, so that each stands ready in the size of the strip.
    for (QWidget* page : picOptions) {
        page->resize(pages->size());
        page->layout()->activate();
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->layout()) w->layout()->activate();
    }
}

void AutomaticSettingsDialog::show_page(int index) {
    // Reached from both tab handlers and from the key filter. The tab index is set only when it
    // differs; disabling every other page leaves only the shown page's controls usable.
    if (tbsOptions->currentIndex() != index) tbsOptions->setCurrentIndex(index);
    pages->setCurrentIndex(index);
    for (int i = 0; i < 5; ++i)
        picOptions[i]->setEnabled(i == index);
}

void AutomaticSettingsDialog::tbsOptions_Click() {
    show_page(tbsOptions->currentIndex());
}

void AutomaticSettingsDialog::Option1_Click(int index) {
    record_.variant = index + 1;
    // Choosing a variant overrides the loaded lights. Variants 2 and 4 (index 1 and 3) check
    // Licht2, variants 1 and 3 uncheck it, and every variant selects the third indicator button,
    // whatever CV111 and CV112 held.
    Licht2->setChecked(index == 1 || index == 3);
    Blinker[2]->setChecked(true);
}

bool AutomaticSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            // The pages wrap around: from index 4, (4 + 1) % 5 = 0. Returning true swallows the
            // key so the focused control never sees it. Ctrl+Shift+Tab and other combinations pass
            // through, because the modifiers must be exactly Control.
            show_page((tbsOptions->currentIndex() + 1) % tbsOptions->count());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AutomaticSettingsDialog::cmdOK_Click() {
    Session& s = session_;
    // record_.variant may still hold a pick made in the chooser, while Form_Load checks no option
    // here, so a checked option is required as well.
    if (record_.variant == 0 ||
        std::none_of(Option1.begin(), Option1.end(), [](auto* o) { return o->isChecked(); })) {
        tell(s, 291);
        return;
    }
    // The numbers go into the CV table and from there to the decoder: the same checks as in the
    // automatic dialogs, on the page that holds the field.
    const std::pair<QLineEdit*, int> numbers[] = {{Fahrstufe_1, 110},     {Fahrstufe_2, 105},
                                                  {Rechts_Blinken, 109},  {Haltezeit, 103},
                                                  {Links_Blinken_1, 104}, {Links_Blinken_2, 106}};
    AutomaticSettings r{};
    // Checked values fill six consecutive slots from kBrakeStep, in the order of the table: CV110,
    // 105, 109, 103, 104, 106. The first failing field stops everything. Its page is shown (3 for
    // the speed steps CV110 and 105, otherwise 2 for the times), the message is told, the
    // replacement text is put in, the field gets focus, and the record stays unchanged.
    int element = kBrakeStep;
    for (const auto& [field, cv] : numbers) {
        const FieldCheck check = check_automatic_field(automatic_field(cv), field->text());
        if (!check.ok()) {
            show_page(cv == 110 || cv == 105 ? 3 : 2);
            tell(s, check.message);
            field->setText(check.replacement);
            field->setFocus();
            return;
        }
        r[element++] = check.value;
    }
    // Radio buttons store kChosen or 0, with a null TSOP[1] counting as 0; boxes store 1 or 0.
    const auto option = [](const QRadioButton* b) { return b && b->isChecked() ? kChosen : 0; };
    const auto box = [](const QCheckBox* b) { return b->isChecked() ? 1 : 0; };
    r[kLight2Auto] = box(Licht2);
    r[kIndicatorLeft] = option(Blinker[0]);
    r[kIndicatorRight] = option(Blinker[1]);
    r[kHazard] = option(Blinker[2]);
    // CV112's light-2 bit goes back exactly as loaded, since no box can change it.
    r[kLight2Bit] = light2_bit_ ? 1 : 0;
    r[kLight3] = box(Licht3);
    r[kLight4] = box(Licht4);
    r[kBlueLight] = box(Blaulicht);
    r[kFrontFlasher] = box(Frontblitzer);
    r[kLight1] = box(Licht1);
    r[kSourceBooster] = option(TSOP[0]);
    r[kSourceTessivo] = option(TSOP[1]);
    r[kSourceVelmor] = option(TSOP[2]);
    // The record changes only here, after every number has passed its check.
    record_.settings = r;
    record_.settings_set = true;
    accept();
}

void AutomaticSettingsDialog::Command1_Click() {
    reject();
}

void AutomaticSettingsDialog::reject() {
    // Cancelled: no variant is loaded and no settings are laid over it.
    record_.variant = 0;
    record_.settings_set = false;
    QDialog::reject();
}

// ---- Infrared control source chooser ----

V_TSOP::V_TSOP(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("V_TSOP"));
    set_fixed_dialog_flags(this);
    auto* top = new QVBoxLayout(this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QVBoxLayout(Frame1);
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        options->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    top->addWidget(Frame1);
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    top->addWidget(Command2, 0, Qt::AlignRight);
    connect(Command2, &QPushButton::clicked, this, &V_TSOP::Command2_Click);
    // Captions come from 676 to 681: title, frame, the three options, then OK.
    Form_Load();
}

void V_TSOP::Form_Load() {
    const Session& s = session_;
    setWindowTitle(s.caption_text(676));
    Frame1->setTitle(s.caption_text(677));
    for (int i = 0; i < 3; ++i)
        Option1[i]->setText(s.caption_text(678 + i));
    Command2->setText(s.caption_text(681));
    adjustSize();
}

void V_TSOP::Option1_Click(int index) {
    // The choice is written at each click, not on OK. Closing with the window's close box keeps
    // the last click, and closing without any click leaves ir_source_choice as it was.
    session_.automatics.ir_source_choice = index + 1;
}

void V_TSOP::Command2_Click() {
    // OK only closes; the value is already stored.
    accept();
}

} // namespace velmor
