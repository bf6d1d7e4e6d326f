#pragma once
#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QLineEdit;
class QLabel;
class QNetworkReply;
class QPushButton;
class QWidget;

namespace velmor {

struct Session;

// The folder updates are downloaded and unpacked into: the user's folder.
QString update_folder(const Session& s);

// The update address: $VELMOR_UPDATE_URL, else setting [Update] Address, else message text 581.
QString update_address(const Session& s);
// The download's file name: the address's last 12 characters, of which only the part after the
// last slash; nullopt when that leaves no usable name.
std::optional<QString> download_file_name(const QString& address);

struct DownloadResult {
    enum Kind { Done, Failed, Cancelled } kind = Failed;
    QString error;
};
// Fetches url into target (through a temporary file beside it, so a failed or cancelled download
// leaves no part behind) while a progress window with a Cancel button shows; returns when ended.
// Only http and https are fetched; an HTTP error status is a failure.
DownloadResult download_to_file(const QUrl& url, const QString& target, const QString& progress_text,
                                const QString& cancel_text, QWidget* parent = nullptr);

// Download command of the main window and the about window: message text 620, or 621 to 623.
void run_update_download(Session& s, QWidget* parent = nullptr);

struct UnzipResult {
    enum Kind { Done, Failed, Refused } kind = Failed;
    QString error;            // why the archive could not be read or written: what it concerns
    int error_text = 0;       // the message text put before error; 0 when error holds the system's words
    QStringList refused;      // entries whose path leaves the folder
    QStringList named_twice;  // entries that name a file another entry names too
    QStringList written;      // files written
    bool restored = false;    // unpacking failed and the folder is as before: nothing had moved yet,
                              // or every move into place was undone
    QStringList not_put_back; // otherwise the replaced files that could not be put back and wait
    QString kept_in;          // in this folder
};
// The most an update archive may unpack to.
constexpr qint64 kMaxUnpackedBytes = 128LL * 1024 * 1024;

// A failure of reading or writing an archive as shown: message text (none for 0), a blank, what.
QString archive_failure_message(const Session& s, int text, const QString& what);

// Unpacks every entry of archive into folder, replacing files of the same name. An archive with an
// absolute entry path or one with "..", or with two entries for one file (their paths compared once
// cleaned), is refused whole, before anything is written, and so is one whose entries hold more
// than max_total bytes or more than the folder's disk has free. The entries are streamed into a
// temporary folder inside folder and moved into place only once the whole archive was read, so a
// damaged archive, or an entry that cannot be unpacked (one below a file entry, say), replaces
// nothing; a move into place that fails (a folder of the name, say) puts back every file replaced
// before it and removes the files and folders added, so the folder is as before. Nothing unpacked
// is made executable or run.
UnzipResult unzip_archive(const QString& archive, const QString& folder,
                          qint64 max_total = kMaxUnpackedBytes);

// Writes the empty archive (the 22-byte end record of a ZIP file without entries) to path; a
// failure is shown in a warning box titled "Error" and gives false.
bool write_empty_zip(Session& s, const QString& path);

// Unpacks or packs by mode (in any case): "UNZIP" unpacks the archive source into the folder
// destination (unzip_archive); "ZIPFILE" packs the file source, "ZIPFOLDER" every item of the
// folder source, into the archive destination, which is first written empty (write_empty_zip).
// The archive's name gets ".ZIP" when it has no such ending. Then the completion text naming
// destination, or the failure in a box titled "error" (with message text 805 when the folder is
// as before); another mode packs nothing and says done
// after two seconds. Nothing at all when source or destination is empty.
void zip_unzip(Session& s, const QString& mode, const QString& source, const QString& destination);

// Chooses the archive (file dialog in the program folder) and shows it with the target folder.
// Only OK accepts; Cancel and the close box leave nothing to unpack.
class Unzip_Dialog : public QDialog {
    Q_OBJECT
  public:
    explicit Unzip_Dialog(Session& session, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Zip_File = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Zip_Ordner = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The file dialog; message text 223 when nothing was chosen.
    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click();

    QString zip_source;
    QString zip_destination;

  private:
    Session& session_;
};

// Unzip command of the main window and the about window: the dialog, then the unpacking with its
// message ("error" box on failure, the completion text naming the folder). show runs the dialog.
void run_unzip(Session& s, const std::function<int(Unzip_Dialog&)>& show = {});

} // namespace velmor
