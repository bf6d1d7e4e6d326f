#pragma once
#include <QByteArray>
#include <QString>
#include <QStringListModel>
#include <array>
#include <optional>
#include <vector>

namespace velmor {

class Prompts;
class SettingsStore;
class ComPort;
class PortMap;

inline const QString kAppTitle = QStringLiteral("Velmor CV");
inline const QString kVersionText = QStringLiteral("V07_31x");

// 257 rows (row = CV number 0..256) of 17 text columns; column 0 stays empty.
// 1 CV number, 2 current value, 3 factory value, 4 name, 5..12 further list fields,
// 13 limit expression, 14 marker "rot", 15 value waiting to be written, 16 raw battery reading.
class CvTable {
public:
    static constexpr int kRows = 257;
    static constexpr int kColumns = 17;
    CvTable() : cells_(kRows) {}
    // Out-of-range access reads an empty text and writes nowhere.
    const QString& cell(int row, int col) const;
    void set(int row, int col, const QString& text);
    void clear();

private:
    std::vector<std::array<QString, kColumns>> cells_;
};

// 257 rows of 71 lines; row r is the r-th block of an explanation file, line 0 its header.
class ExplanationTable {
public:
    static constexpr int kRows = 257;
    static constexpr int kLines = 71;
    ExplanationTable() : lines_(kRows) {}
    const QString& line(int row, int i) const;
    void set(int row, int i, const QString& text);
    void clear_row(int row);
    void clear();

private:
    std::vector<std::array<QString, kLines>> lines_;
};

// One UI text table: entry n is line n of its language file, stored whole.
class TextTable {
public:
    explicit TextTable(int last_entry) : entries_(last_entry + 1) {}
    int last_entry() const { return static_cast<int>(entries_.size()) - 1; }
    const QString& entry(int n) const;
    void set_entry(int n, const QString& line);
    // Message reader: the text from the fifth character.
    QString message(int n) const;
    // Caption and menu reader: from the fifth character up to the first TAB from there on;
    // nullopt when there is no such TAB.
    std::optional<QString> tab_text(int n) const;

private:
    std::vector<QString> entries_;
};

enum LanguageCode { German = 1, Dutch = 2, English = 3, Spanish = 4, French = 5 };

// Decoder type code from the two-character type reply; nullopt for an unknown reply.
std::optional<int> decoder_type_from_reply(const QString& reply);

// The memory image of one read, kept with the decoder type it belongs to.
struct DecoderImage {
    QByteArray bytes; // data bytes only; byte p (from 1) is bytes[p-1]
    int decoder_type = -1;
    bool valid() const { return decoder_type >= 0 && !bytes.isEmpty(); }
    // Byte p counted from 1; -1 when outside the image.
    int byte(int p) const {
        return p >= 1 && p <= bytes.size() ? static_cast<unsigned char>(bytes[p - 1]) : -1;
    }
};

struct ProgramSettings {
    int language = 0;
    int com_port = 0;
    QString atmel_path;
    QString location;
    int expert_mode = 0;
};

struct SessionFlags {
    bool initialising = false;
    bool decoder_read = false;
    bool dialog_cancelled = false;
    bool serial_timeout = false;
    bool serial_ok = false;
    bool dialog_writing = false;
    bool writing_busy = false;
};

struct LinkState {
    QByteArray serial_command;
    QByteArray serial_reply;
    QString type_reply;
    QString current_type_reply;
    int decoder_type = -1;
};

struct TextTables {
    TextTable var_texts{1000};
    TextTable menu_texts{500};
    TextTable caption_texts{1000};
};

// The services every form and procedure reaches through the session.
struct Services {
    Prompts* prompts = nullptr;
    SettingsStore* settings = nullptr;
    PortMap* port_map = nullptr;
    ComPort* com = nullptr;
    QString program_folder;
};

// All state shared by the forms for the whole run.
struct Session {
    Services services;
    ProgramSettings settings;
    SessionFlags flags;
    TextTables texts;
    CvTable cv_table;
    ExplanationTable explanation_table;
    DecoderImage image;
    LinkState link;
    int current_cv = 0;
    // The main list (List1): one line per entry.
    QStringListModel main_list;

    QString message_text(int n) const { return texts.var_texts.message(n); }
    QString caption_text(int n) const { return texts.caption_texts.tab_text(n).value_or(QString()); }
    QString menu_text(int n) const { return texts.menu_texts.tab_text(n).value_or(QString()); }
};

} // namespace velmor
