#pragma once
#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace velmor {

struct Session;

// A view of a memory block as dump rows with two buttons that save the rows as an Intel HEX
// file: into the program's own folder for such files, or into the "ATMELpath" folder.
class DumpDialog : public QDialog {
    Q_OBJECT
  public:
    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr; // save into the own folder
    QPushButton* Command3 = nullptr; // save into the ATMEL folder
    QPushButton* Command2 = nullptr; // cancel

    void Command1_Click();
    void Command3_Click();
    void Command2_Click() { reject(); }

    // The rows shown.
    QStringList rows() const;

  protected:
    // folder: the user folder's subfolder Command1 saves into ("EEPROM", "RAM"); the window title
    // and that button's caption are caption texts.
    DumpDialog(Session& session, const char* form, int title_caption, int own_folder_caption, QString folder,
               QWidget* parent);
    void show_rows(const QStringList& rows);
    // Whether saving may go on; the memory-image view refuses module data.
    virtual bool may_save() { return true; }
    void showEvent(QShowEvent* e) override;

    Session& session_;

  private:
    void save(bool into_atmel_folder);
    void save_image_hex(const QString& path);
    QString folder_;
};

} // namespace velmor
