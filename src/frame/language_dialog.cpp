/*
 * The start-up language picker. The constructor lays out a combo box and two buttons from twips
 * positions, then fills them from a guess based on the country name. The guessed code goes into
 * the session at once. OK replaces it with the pick in the box, and Cancel ends the program.
 */
#include "language_dialog.h"

#include "form_geometry.h"
#include "language_guess.h"
#include "session.h"

#include "platform/prompts.h"

#include <QComboBox>
#include <QPushButton>

namespace velmor {

Language::Language(Session& session, const QString& country_name, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Language"));
    setWindowTitle(QStringLiteral("Sprachauswahl - Taal selectie - Language selection"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    Combo1 = new QComboBox(this);
    place(Combo1, "Combo1", 240, 300, 2895, 315);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    place(OKButton, "OKButton", 3480, 120, 2895, 375);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen - Annuleren - Cancel"), this);
    place(CancelButton, "CancelButton", 3480, 600, 2895, 375);
    // The fixed size is 6600 × 1140 twips, which converts to 440 × 76 px at 15 twips per pixel.
    setFixedSize(twips(6600), twips(1140));

    connect(OKButton, &QPushButton::clicked, this, &Language::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Language::CancelButton_Click);
    Form_Load(country_name);
}

void Language::Form_Load(const QString& country_name) {
    const int code = guess_language(country_name);
    Combo1->addItems(language_row(code));
    // guess_language returns 1..5, so code - 1 is always a valid index into the five names.
    Combo1->setCurrentIndex(code - 1);
    // The guess is stored before any button is pressed, so the session holds a language even
    // before OK.
    session_.settings.language = code;
}

void Language::OKButton_Click() {
    // The pick in the box counts, not only the guess.
    if (Combo1->currentIndex() >= 0) session_.settings.language = Combo1->currentIndex() + 1;
    accept();
}

void Language::CancelButton_Click() {
    if (session_.services.prompts)
        session_.services.prompts->message(
            QStringLiteral("Programm wird beendet !\r\n\r\nProgramma sluit !\r\n\r\n"
                           "Program will be closed !"));
    // Set before reject() so that a caller checking cancelled() after exec() returns sees true.
    cancelled_ = true;
    reject();
    session_.end_program();
}

} // namespace velmor
