#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmor {

struct Session;
class CvTable;

// One line of the module information: a text and, for the lines naming a CV, its value.
struct InformationLine {
    QString text;
    std::optional<QString> value;
    bool operator==(const InformationLine&) const = default;
};

// The ZR module's settings in words from CV100, CV39, CV98 and CV96 of the table; caption(n)
// gives caption text n. Lines whose settings name nothing are left out.
std::vector<InformationLine> information_lines(const CvTable& table,
                                               const std::function<QString(int)>& caption);

// Shows how the module whose values the table holds is set up; only reads.
class Information : public QDialog {
    Q_OBJECT
  public:
    explicit Information(Session& session, QWidget* parent = nullptr);
    // Only a ZR module of type 80 is explained: for any other data, no window.
    static std::unique_ptr<QDialog> load(Session& session);

    std::vector<QLabel*> lblCV100;
    std::vector<QLineEdit*> txtCV100;
    QPushButton* Command1 = nullptr;

    void Command1_Click();
};

} // namespace velmor
