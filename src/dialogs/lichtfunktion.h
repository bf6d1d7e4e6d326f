#pragma once
#include "writing_dialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace velmor {

struct Session;

// The light functions switched on (CV24), the coupled lights (CV60) and the lights that switch
// with "+" (CV61), as check boxes; writes the three CVs and closes.
class Lichtfunktion : public WritingDialog {
    Q_OBJECT
  public:
    explicit Lichtfunktion(Session& session, QWidget* parent = nullptr);

    std::array<QCheckBox*, 9> CV24{};       // in the order of kLightBoxValues
    std::array<QCheckBox*, 4> CV60{};       // members 1 to 3
    std::array<QCheckBox*, 4> CV61{};       // members 1 to 3
    QLabel* Label1 = nullptr;               // heading of the three columns
    std::array<QLabel*, 4> column_titles{}; // the heading's words above the columns (1 to 3)
    QPushButton* Command1 = nullptr;        // cancel
    QPushButton* Command2 = nullptr;        // save

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

  private:
    // The CVs whose stored value the boxes cannot show: written only once the user changes a box.
    struct Unknown {
        bool cv24 = false, cv60 = false, cv61 = false;
    };

    Session& s_;
    Unknown unknown_;
};

} // namespace velmor
