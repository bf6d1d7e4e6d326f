#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What a standard-value or explanation file must hold for the loader that reads it: the CVs of
// its lines or blocks in file order (a companion goes to CV160 onwards, a firmware-6 file to
// CV182 or CV183 onwards, a firmware-7 file to CV25, CV56 and CV183 onwards, a replacement file
// to CV28 and CV30), and the decoder its values are checked for.
namespace velmor::datatest {

struct FileLayout {
    bool standard = false;     // a standard-value file; else an explanation file
    std::vector<int> cvs;      // CVs of its lines (standard) or blocks (explanation), in file order
    bool heading = false;      // standard file whose line 1 is a heading
    bool cv160_record = false; // explanation file of one record with the header "CV160nn"
    int decoder_type = 0;      // the decoder whose limit check reads the file
    int sublevel = 3;
    int firmware = 0;
    QString language; // "de", "nl", "en", "es", "fr"
    QString family;   // the name without its language suffix
};

// nullopt for a name that is no standard-value or explanation file name.
std::optional<FileLayout> layout_of(const QString& file_name);

// The names of data-src/cv/required-files.txt.
QStringList required_file_names();

// A file of data/ as lines (Windows-1252, CR LF); nullopt when it is not there under exactly
// this name.
std::optional<QStringList> data_file_lines(const QString& name);

} // namespace velmor::datatest
