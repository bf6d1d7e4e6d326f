/*
 * Builds the multifunction dialog. There are five tabs, each with a group box of radio buttons and
 * its own save and back buttons, plus a save-all and a cancel button under the tabs. The
 * constructor creates and lays out every widget under a fixed object name. Form_Load, run last,
 * sets every caption from the session's texts, so it needs all those widgets to exist. Only layout
 * and texts are set up here.
 */
#include "multifunktion.h"

#include "frame/session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmor {

namespace {
// Creates a widget with its parent and object name in one step.
template <typename W> W* named(QWidget* parent, const QString& name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}
} // namespace

Multifunktion::Multifunktion(Session& session, QWidget* parent) : QDialog(parent), s_(session) {
    setObjectName(QStringLiteral("Multifunktion"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    SSTab1 = named<QTabWidget>(this, QStringLiteral("SSTab1"));
    outer->addWidget(SSTab1);

    const auto options = [](QGroupBox* frame, auto& array, std::initializer_list<int> members,
                            const char* name) {
        // The cast relies on each frame having been given a QVBoxLayout in the tab loop, which
        // runs before any options call.
        auto* box = static_cast<QVBoxLayout*>(frame->layout());
        for (const int i : members) {
            array[i] = named<QRadioButton>(frame, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
            box->addWidget(array[i]);
        }
    };
    // Five tabs, "MF 1" to "MF 5". Each frame gets its layout here so options and the field rows
    // below can add to it.
    for (int t = 0; t < 5; ++t) {
        auto* page = new QWidget(SSTab1);
        auto* column = new QVBoxLayout(page);
        Frame1[t] = named<QGroupBox>(page, QStringLiteral("Frame1_%1").arg(t));
        new QVBoxLayout(Frame1[t]);
        column->addWidget(Frame1[t]);
        column->addStretch(1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        Speichern[t] = named<QPushButton>(page, QStringLiteral("Speichern%1").arg(t + 1));
        Zurueck[t] = named<QPushButton>(page, QStringLiteral("Zurueck%1").arg(t + 1));
        buttons->addWidget(Speichern[t]);
        buttons->addWidget(Zurueck[t]);
        column->addLayout(buttons);
        SSTab1->addTab(page, QStringLiteral("MF %1").arg(t + 1));
    }
    options(Frame1[0], Option1, {0, 1, 2, 3}, "Option1");
    options(Frame1[1], Option2, {0, 1, 2, 3}, "Option2");
    // Only members 0 and 3 get radio buttons here, and Form_Load texts just those two.
    options(Frame1[2], Option3, {0, 3}, "Option3");
    options(Frame1[3], Option4, {0, 1}, "Option4");
    options(Frame1[4], Option5, {0, 1}, "Option5");
    // Only the first two frames get a row with a CV-sum field and a label: CV11+CV12 on tab 1,
    // CV13+CV14 on tab 2.
    for (int i = 0; i < 2; ++i) {
        auto* box = static_cast<QVBoxLayout*>(Frame1[i]->layout());
        auto* line = new QHBoxLayout;
        QLineEdit* field =
            named<QLineEdit>(Frame1[i], i == 0 ? QStringLiteral("CV1112") : QStringLiteral("CV1314"));
        field->setText(i == 0 ? QStringLiteral("CV11+CV12") : QStringLiteral("CV13+CV14"));
        // The field is as wide as its own text plus a margin, and the label takes the rest of the
        // row.
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(field->text()) + 16);
        Label1[i] = named<QLabel>(Frame1[i], QStringLiteral("Label1_%1").arg(i));
        line->addWidget(field);
        line->addWidget(Label1[i], 1);
        box->addLayout(line);
        (i == 0 ? CV1112 : CV1314) = field;
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Speichern_all = named<QPushButton>(this, QStringLiteral("Speichern_all"));
    Abbrechen = named<QPushButton>(this, QStringLiteral("Abbrechen"));
    buttons->addWidget(Speichern_all);
    buttons->addWidget(Abbrechen);
    outer->addLayout(buttons);
    // Captions come last because every widget they name must already exist.
    Form_Load();
}

void Multifunktion::Form_Load() {
    const Session& s = s_;
    const auto cap = [&](int n) { return s.caption_text(n); };
    setWindowTitle(cap(451));
    for (int t = 0; t < 5; ++t) {
        Zurueck[t]->setText(cap(452));
        // For example, tab 2 reads "MF 2 " followed by caption 453.
        Speichern[t]->setText(QStringLiteral("MF %1 ").arg(t + 1) + cap(453));
        Frame1[t]->setTitle(cap(454));
    }
    for (int i = 0; i < 4; ++i) {
        Option1[i]->setText(cap(455 + i));
        Option2[i]->setText(cap(462 + i));
    }
    Label1[0]->setText(cap(459));
    Abbrechen->setText(cap(460));
    Speichern_all->setText(cap(461));
    Label1[1]->setText(cap(466));
    Option3[0]->setText(cap(467));
    // Two captions are joined into one button text.
    Option3[3]->setText(cap(468) + cap(469));
    Option4[0]->setText(cap(470));
    Option4[1]->setText(cap(471));
    Option5[0]->setText(cap(472));
    Option5[1]->setText(cap(473));
}

} // namespace velmor
