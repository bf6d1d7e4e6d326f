#pragma once
#include <QWidget>

class QFrame;
class QLabel;

namespace velmor {

struct Session;

inline constexpr int kVersionMajor = 0;
inline constexpr int kVersionMinor = 3;
inline constexpr int kVersionRevision = 1;

// The version window: no title bar, centred; any character key or a click on it closes it.
class frmSplash : public QWidget {
    Q_OBJECT
  public:
    explicit frmSplash(const Session& session, QWidget* parent = nullptr);

    QFrame* Frame1 = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPlatform = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace velmor
