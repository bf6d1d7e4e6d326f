#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmor {

struct Session;

// A saved list's name as the batch dialog shows it after reading: padded to 50 characters (two
// blanks after a longer name) and followed by the model code, the first four characters of line.
QString annotated_list_name(const QString& name, const QString& model_line);

// The line of a saved list that names its model: the last line beginning with "VM".
std::optional<QString> model_line_of(const QStringList& lines);

// Lists the saved vehicle lists and reads the chosen ones, marking each with its model code.
// Its CV and value fields and the change button have no function.
class Change_CV_Listen : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kStoredNames = 200;
    // The names found (1..200; 0 stays empty), annotated once read; they outlive the dialog.
    using SavedListNames = std::array<QString, kStoredNames + 1>;

    Change_CV_Listen(Session& session, SavedListNames& saved_list_names, QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command3 = nullptr; // read the files
    QPushButton* Command1 = nullptr; // change
    QPushButton* Command2 = nullptr; // cancel

    void Form_Load();
    void Command3_Click();
    void Command2_Click();

  private:
    void message(const QString& text);

    Session& s_;
    SavedListNames& saved_list_names_;
    QString folder_;
    QStringList names_; // the file names found, in list order
};

} // namespace velmor
