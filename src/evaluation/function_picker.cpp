/*
 * A modal picker for one grid column's function command, listing numbered commands in an editable
 * combo box. The kind selects the caption numbers and the offset for the CV shown in the second
 * label, and whether it is a transistor picker. Because list entry n is command n, the constructor
 * preselects the opening command by index and the take button reads the choice back as an index.
 * Transistor pickers always open on entry 0 and keep their opening command on take; the caller
 * reads command() after the dialog closes.
 */
#include "function_picker.h"

#include "frame/function_commands.h"
#include "frame/session.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmor {

namespace {
// Caption numbers for window, buttons and the three labels; cv_offset plus the column gives the CV
// in Label2. Example: F_Gattung column 1 shows CV43 and F_Fahrzeugnummer column 1 shows CV60, the
// first command CVs of the two grid layouts.
struct PickerTexts {
    int window, cancel, take, label1, label2, label3;
    int cv_offset;
};

PickerTexts picker_texts(PickerKind kind) {
    switch (kind) {
    case PickerKind::F_Gattung:
        return {205, 206, 207, 208, 209, 210, 42};
    case PickerKind::F_Fahrzeugnummer:
        return {128, 129, 130, 131, 132, 133, 59};
    case PickerKind::T_Gattung:
        return {983, 206, 207, 208, 209, 210, 42};
    case PickerKind::T_Funktion:
        break;
    }
    // T_Funktion breaks out of the switch and lands here, as does any value outside the enum.
    return {984, 206, 207, 208, 209, 210, 42};
}

bool transistor_picker(PickerKind kind) {
    return kind == PickerKind::T_Gattung || kind == PickerKind::T_Funktion;
}
} // namespace

// Entry n sits at index n, which the constructor and Command2_Click both rely on. The number is
// padded to two places, e.g. " 5 = "; a command without a name leaves only the prefix. Transistor
// pickers show caption 985 for entry 0 instead of a command name.
QStringList function_command_list(const Session& s, PickerKind kind) {
    QStringList list;
    for (int n = 0; n <= 68; ++n) {
        const QString name = n == 0 && transistor_picker(kind)
                                 ? s.caption_text(985)
                                 : function_command_name(s, n).value_or(QString());
        list << QStringLiteral("%1 = ").arg(n, 2) + name;
    }
    // Entries 69 and 70 are offered only by non-transistor pickers, and only when module byte 477
    // is above 0.
    if (!transistor_picker(kind) && s.decoder.module_byte_477 > 0)
        for (int n = 69; n <= 70; ++n)
            list << QStringLiteral("%1 =     ").arg(n) + function_command_name(s, n).value_or(QString());
    return list;
}

FunctionPicker::FunctionPicker(Session& s, PickerKind kind, int column, int command, QWidget* parent)
    : QDialog(parent), kind_(kind), command_(command) {
    setObjectName(kind == PickerKind::F_Gattung          ? QStringLiteral("F_Gattung")
                  : kind == PickerKind::F_Fahrzeugnummer ? QStringLiteral("F_Fahrzeugnummer")
                  : kind == PickerKind::T_Gattung        ? QStringLiteral("T_Gattung")
                                                         : QStringLiteral("T_Funktion"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const PickerTexts t = picker_texts(kind);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QFont bold = font();
    bold.setBold(true);
    const auto label = [&](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setFont(bold);
        return l;
    };
    Label1 = label("Label1");
    Label2 = label("Label2");
    top->addWidget(Label1);
    top->addSpacing(40);
    top->addWidget(Label2);
    top->addStretch();
    layout->addLayout(top);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    Label3 = label("Label3");
    layout->addWidget(Label3);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Editable with NoInsert: typed text is never added as a new entry.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMaxVisibleItems(20);
    layout->addWidget(Combo1);
    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);

    setWindowTitle(s.caption_text(t.window));
    Command1->setText(s.caption_text(t.cancel));
    Command2->setText(s.caption_text(t.take));
    // Label1 shows the class or vehicle number, one below the column.
    Label1->setText(s.caption_text(t.label1) + u' ' + QString::number(column - 1));
    Label2->setText(s.caption_text(t.label2) + u' ' + QString::number(column + t.cv_offset));
    Label3->setText(s.caption_text(t.label3));
    Combo1->addItems(function_command_list(s, kind));
    Combo1->setMinimumContentsLength(36);
    // Transistor pickers ignore the opening command and always start on entry 0.
    const int selected = transistor_picker(kind) ? 0 : command;
    if (selected >= 0 && selected < Combo1->count()) {
        Combo1->setCurrentIndex(selected);
    } else {
        // A number without an entry stays as it is unless the user picks one.
        Combo1->setCurrentIndex(-1);
        // A negative command leaves the box blank.
        if (selected >= 0) Combo1->setEditText(QString::number(selected));
    }
    connect(Command1, &QPushButton::clicked, this, &FunctionPicker::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FunctionPicker::Command2_Click);
}

void FunctionPicker::Command1_Click() {
    // Cancel leaves command_ as the dialog was opened with it.
    reject();
}

void FunctionPicker::Command2_Click() {
    // Typed text that names no entry picks nothing.
    if (!transistor_picker(kind_)) command_ = Combo1->findText(Combo1->currentText(), Qt::MatchExactly);
    accept();
}

} // namespace velmor
