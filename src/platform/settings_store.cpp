/*
 * Keeps per-application settings in one INI file each, in the text form QSettings uses. Section
 * and key names are escaped with '\' and '%'; values use quotes, C-style escapes and ';' comments.
 * Every lookup first checks unsaved_ (changes whose write failed during this run) and then rereads
 * the file. Every change is merged, together with the file's earlier unsaved changes, into the
 * file's current contents and written atomically. On success the pending changes are dropped. On
 * failure they stay, and the failure is recorded for a single report.
 */
#include "settings_store.h"

#include "text_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace velmor {

namespace {

using Section = std::map<QString, std::optional<QString>>;

bool is_hex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Section and key names: '/' is written as '\', other characters than letters, digits, '_', '-'
// and '.' as %XX (or %UXXXX).
QString unescaped_key(const QString& text) {
    // "%UXXXX" needs four hex digits after 'U' and is tried before "%XX". For example, a%20b\c
    // reads as "a b/c". A '%' that does not begin a valid escape is kept as it is.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            out += u'/';
        } else if (c == u'%' && i + 5 < text.size() && text[i + 1] == u'U') {
            bool ok = false;
            const ushort u = text.mid(i + 2, 4).toUShort(&ok, 16);
            out += ok ? QChar(u) : c;
            if (ok) i += 5;
        } else if (c == u'%' && i + 2 < text.size() && is_hex(text[i + 1]) && is_hex(text[i + 2])) {
            out += QChar(text.mid(i + 1, 2).toUShort(nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// The inverse of unescaped_key: "a b/c" becomes a%20b\c, and U+0100 becomes %U0100.
QByteArray escaped_key(const QString& key) {
    QByteArray out;
    for (QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/')
            out += '\\';
        else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                 c == u'_' || c == u'-' || c == u'.')
            out += static_cast<char>(c);
        else if (c <= 0xFF)
            out += '%' + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
        else
            out += "%U" + QByteArray::number(c, 16).rightJustified(4, '0').toUpper();
    }
    return out;
}

// A value: quotes keep blanks, commas and semicolons; backslash escapes; ';' outside quotes
// begins a comment; several comma-separated items are a list, which reads as no text.
QString unescaped_value(const QString& text) {
    QStringList items;
    QString item;
    qsizetype kept = 0; // characters at the item's end that are not cut as blanks
    bool quoted = false;
    // Cuts trailing blanks from an item, but never into characters protected by quotes or escapes.
    // So "a " followed by a blank keeps "a ", because kept covers the quoted blank.
    auto finish = [&] {
        while (item.size() > kept && item.back().isSpace())
            item.chop(1);
        items << item;
        item.clear();
        kept = 0;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            quoted = !quoted;
            kept = item.size();
        } else if (!quoted && c == u';') {
            break;
        } else if (!quoted && c == u',') {
            finish();
        } else if (!quoted && c.isSpace() && item.size() == kept && item.isEmpty()) {
            // leading blank
        } else if (c == u'\\' && i + 1 < text.size()) {
            // Besides the letter escapes, \x reads hex digits until the value exceeds 0xFFF
            // ("\x41" gives 'A'). An octal escape reads up to three digits. Any other escaped
            // character, such as a quote or backslash, is taken literally.
            const QChar e = text[++i];
            static const QString from = QStringLiteral("abfnrtv");
            static const QString to = QStringLiteral("\a\b\f\n\r\t\v");
            if (const qsizetype k = from.indexOf(e); k >= 0) {
                item += to[k];
            } else if (e == u'x') {
                uint v = 0;
                while (i + 1 < text.size() && is_hex(text[i + 1]) && v <= 0xFFF)
                    v = v * 16 + static_cast<uint>(QString(text[++i]).toUInt(nullptr, 16));
                item += QChar(static_cast<char16_t>(v));
            } else if (e >= u'0' && e <= u'7') {
                uint v = e.unicode() - u'0';
                for (int n = 0; n < 2 && i + 1 < text.size() && text[i + 1] >= u'0' && text[i + 1] <= u'7';
                     ++n)
                    v = v * 8 + (text[++i].unicode() - u'0');
                item += QChar(static_cast<char16_t>(v));
            } else {
                item += e;
            }
            // An escaped character, even a blank, is protected from finish's trimming.
            kept = item.size();
        } else {
            item += c;
            if (quoted) kept = item.size();
        }
    }
    finish();
    // Two or more comma-separated items form a list, and a list reads as empty text.
    if (items.size() != 1) return {};
    QString v = items.front();
    // "@@" is the escaped form of a value that starts with '@', as written by escaped_value.
    // "@Invalid()" reads as empty.
    if (v.startsWith(QStringLiteral("@@"))) return v.mid(1);
    if (v == QStringLiteral("@Invalid()")) return {};
    return v;
}

QByteArray escaped_value(const QString& value) {
    // A leading '@' is doubled so the value reads back literally: "@home" is written as "@@home".
    const QString v = value.startsWith(u'@') ? u'@' + value : value;
    QByteArray out;
    bool quote = false;
    bool hex_follows = false; // a hex digit after \x.. or \0 would join the escape
    for (QChar qc : v) {
        const char16_t c = qc.unicode();
        // Any of these characters puts the whole value in quotes, where they read back as text.
        if (c == u';' || c == u',' || c == u'=') quote = true;
        // A hex digit right after a \x or \0 escape is itself written as \x, so the two cannot be
        // read back as one longer escape. For example, NUL followed by 'b' is written as \0\x62.
        if (hex_follows && is_hex(qc)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        hex_follows = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            hex_follows = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            if (c <= 0x1F) {
                out += "\\x" + QByteArray::number(c, 16);
                hex_follows = true;
            } else {
                out += QString(qc).toUtf8();
            }
        }
    }
    // Blanks at either end need quotes, because unescaped_value cuts unquoted blanks at both ends.
    if (quote || v.startsWith(u' ') || v.endsWith(u' ')) out = '"' + out + '"';
    return out;
}

// Keys outside a section belong to "General".
QString section_name(const QString& name) {
    return name == QStringLiteral("General") ? QString() : name;
}

struct FileValues {
    bool ok = true; // false: the file is there but could not be read
    std::map<QString, Section> values;
};

// A missing file reads as ok with no values, so a first save can create it. ok is false only when
// the file exists but cannot be opened.
FileValues read_values(const QString& path) {
    FileValues r;
    QFile f(path);
    if (!f.exists()) return r;
    if (!f.open(QIODevice::ReadOnly)) {
        r.ok = false;
        return r;
    }
    QString section;
    for (const QString& line : split_lines(QString::fromUtf8(f.readAll()))) {
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(u';')) continue;
        // A '[' line sets the section for the keys that follow. The name runs up to the first ']',
        // or to the line end when there is none.
        if (t.startsWith(u'[')) {
            const qsizetype end = t.indexOf(u']');
            section = section_name(unescaped_key(t.mid(1, end < 0 ? -1 : end - 1)));
            continue;
        }
        // The split is at the first '='. A key can hold '=' only as %3D, which is how escaped_key
        // writes it.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString key = unescaped_key(line.left(eq).trimmed());
        // Empty keys are skipped, and a repeated key keeps its last value.
        if (!key.isEmpty()) r.values[section][key] = unescaped_value(line.mid(eq + 1));
    }
    return r;
}

// Sections come out in map order, so the empty General section comes first. Removals (nullopt) and
// sections left without keys are skipped, and a blank line separates sections.
QByteArray file_bytes(const std::map<QString, Section>& values) {
    QByteArray out;
    for (const auto& [section, keys] : values) {
        QByteArray lines;
        for (const auto& [key, value] : keys)
            if (value) lines += escaped_key(key) + '=' + escaped_value(*value) + '\n';
        if (lines.isEmpty()) continue;
        if (!out.isEmpty()) out += '\n';
        out += '[' + (section.isEmpty() ? QByteArray("General") : escaped_key(section)) + "]\n" + lines;
    }
    return out;
}

} // namespace

SettingsStore::SettingsStore(QString folder) : folder_(std::move(folder)) {
    if (folder_.isEmpty()) folder_ = qEnvironmentVariable("VELMOR_CONFIG_DIR");
    if (folder_.isEmpty())
        folder_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  QStringLiteral("/velmor-cv");
}

SettingsStore::~SettingsStore() = default;

// Characters other than letters, digits, '-' and '_' become '_', so "My App" gives My_App.ini. An
// empty name gives settings.ini.
QString SettingsStore::file_for(const QString& app) const {
    QString name = app;
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_') c = u'_';
    if (name.isEmpty()) name = QStringLiteral("settings");
    return folder_ + u'/' + name + QStringLiteral(".ini");
}

// Unsaved changes take precedence over the file. A pending removal returns its nullopt, so the key
// reads as absent even if the file still holds it.
std::optional<QString> SettingsStore::lookup(const QString& app, const QString& section,
                                             const QString& key) const {
    const QString path = file_for(app);
    const QString s = section_name(section);
    if (const auto file = unsaved_.find(path); file != unsaved_.end()) {
        if (const auto sec = file->second.find(s); sec != file->second.end())
            if (const auto k = sec->second.find(key); k != sec->second.end()) return k->second;
    }
    // The file is reread on every lookup rather than cached.
    const FileValues stored = read_values(path);
    if (const auto sec = stored.values.find(s); sec != stored.values.end())
        if (const auto k = sec->second.find(key); k != sec->second.end()) return k->second;
    return std::nullopt;
}

QString SettingsStore::get_setting(const QString& app, const QString& section, const QString& key,
                                   const QString& fallback) const {
    return lookup(app, section, key).value_or(fallback);
}

bool SettingsStore::has_setting(const QString& app, const QString& section, const QString& key) const {
    return lookup(app, section, key).has_value();
}

bool SettingsStore::save_setting(const QString& app, const QString& section, const QString& key,
                                 const QString& value) {
    return change(app, section, key, value);
}

bool SettingsStore::delete_setting(const QString& app, const QString& section, const QString& key) {
    return change(app, section, key, std::nullopt);
}

bool SettingsStore::change(const QString& app, const QString& section, const QString& key,
                           std::optional<QString> value) {
    const QString path = file_for(app);
    // The change goes into unsaved_ first, so it holds for this run even if the write fails.
    Values& unsaved = unsaved_[path];
    unsaved[section_name(section)][key] = std::move(value);
    QDir().mkpath(folder_);
    FileValues file = read_values(path);
    // If the existing file cannot be read, nothing is written, so its contents are never replaced
    // by the unsaved changes alone. Otherwise all pending changes of this file are merged into
    // what is on disk now.
    if (file.ok) {
        for (const auto& [s, keys] : unsaved)
            for (const auto& [k, v] : keys)
                file.values[s][k] = v;
        if (write_bytes_atomic(path, file_bytes(file.values)).ok) {
            unsaved_.erase(path);
            return true;
        }
    }
    // Only the first failing file is kept for the report, while the handler runs on every failure.
    if (failed_file_.isEmpty()) failed_file_ = path;
    if (failure_handler_) failure_handler_();
    return false;
}

// Hands out the failed file once. Later calls return nullopt, even after further failures.
std::optional<QString> SettingsStore::take_failure_to_report() {
    if (failed_file_.isEmpty() || failure_reported_) return std::nullopt;
    failure_reported_ = true;
    return failed_file_;
}

} // namespace velmor
