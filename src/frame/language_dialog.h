#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;

namespace velmor {

struct Session;

// The language choice shown at start-up while no language is stored. Its texts are fixed:
// no language file is loaded yet. It guesses the language from the abbreviated country name
// of the user's locale and leaves the code in session.settings.language.
class Language : public QDialog {
    Q_OBJECT
  public:
    Language(Session& session, const QString& country_name, QWidget* parent = nullptr);

    QComboBox* Combo1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // True after Cancel, which has ended the program.
    bool cancelled() const { return cancelled_; }

    void OKButton_Click();
    void CancelButton_Click();

  private:
    void Form_Load(const QString& country_name);

    Session& session_;
    bool cancelled_ = false;
};

} // namespace velmor
