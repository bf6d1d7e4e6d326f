#include "read_all.h"

#include "readall/read_completion.h"
#include "readall/read_processing.h"

#include "frame/hauptform.h"
#include "frame/main_list_lines.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "link/cv_writes.h"
#include "link/programmer_link.h"
#include "platform/prompts.h"
#include "platform/waits.h"
#include "platform/whole_number.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <utility>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Cell texts carry CR LF from the data files; the fields break lines at LF.
QString shown(QString text) {
    return text.replace(kCrLf, QStringLiteral("\n"));
}

// Counts one read for as long as it runs; a read inside a listing counts again.
class ReadScope {
  public:
    explicit ReadScope(ReadAllState& st) : st_(st), outer_in_listing_(st.in_listing) {
        ++st_.depth;
        st_.in_listing = false;
    }
    ~ReadScope() {
        st_.in_listing = outer_in_listing_;
        --st_.depth;
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

  private:
    ReadAllState& st_;
    bool outer_in_listing_;
};
} // namespace

ReadAll::ReadAll(Hauptform& form) : QObject(&form), form_(form), s_(form.session()) {}

ReadAll::~ReadAll() = default;

bool ReadAll::running() const {
    return s_.read_all.depth > 0;
}

void ReadAll::read_all_cvs() {
    read(false);
}

void ReadAll::read_answering() {
    read(true);
}

void ReadAll::read(bool answering) {
    // The notice is this read's, whether or not it starts.
    const std::optional<ReadNotice> notice =
        answering ? std::nullopt : std::exchange(s_.read_all.notice, std::nullopt);
    // A click, timer or command during a read's waits must not start a second exchange.
    if (running() && !s_.read_all.in_listing) {
        say(notice, false);
        return;
    }
    ReadScope scope(s_.read_all);
    run(answering, notice);
}

void ReadAll::say(const std::optional<ReadNotice>& notice, bool reads) {
    if (!notice) return;
    const QString text = read_notice_text(s_, *notice, reads);
    if (!text.isEmpty()) message(text);
}

void ReadAll::Start_Click() {
    const UnitCommand command(s_);
    if (!command) return;
    s_.flags.skip_list_warning = true;
    for (int i = 0; i <= 500; ++i)
        s_.files.line_buffer[i].clear();
    // A new read starts from nothing: what waited to be written is dropped, and the user told.
    const int waiting = static_cast<int>(waiting_values(s_.cv_table).size());
    s_.cv_table.clear();
    s_.compare.compare_lines.clear();
    s_.compare.compare_cv_table.clear();
    for (QString& v : s_.link.decoder_values)
        v.clear();
    for (QString& v : s_.writing.writeback_values)
        v.clear();
    read_answering();
    s_.flags.skip_list_warning = false;
    tell_dropped_waiting(s_, waiting);
}

void ReadAll::Timer3_Timer() {
    // Not inside a command's work; the timer runs on and reads once the unit is free.
    if (s_.unit_busy()) return;
    read_all_cvs();
}

void ReadAll::Timer4_Timer() {
    Session& s = s_;
    ProgrammerLink* link = s.services.programmer_link;
    // Never inside another exchange, read or command: the timer runs on and tries again.
    if (s.unit_busy() || (link && link->busy())) return;
    form_.Timer4->stop();
    if (!s.read_all.timer4_write_pending || !link) return;
    // The five levels are one batch: it stops at the first write not taken and names those left.
    std::vector<CvWrite> writes;
    for (int cv = 167; cv <= 171; ++cv)
        writes.emplace_back(cv, s.read_all.deferred_levels[cv - 167], cv == 171 ? 0.5 : 0.1);
    WriteSequenceOptions options;
    options.before_write = [this, &s](int cv) {
        form_.Einzelne_speichern->setText(s.caption_text(900) + QStringLiteral(" %1 ").arg(cv) +
                                          s.caption_text(901));
    };
    const WriteRun run = write_cv_sequence(s, writes, options);
    report_failed_writes(s, run, writes);
    s.read_all.timer4_write_pending = false;
    form_.Einzelne_speichern->setText(s.caption_text(900) + u' ' + s.caption_text(901));
    wait_seconds(0.5);
    read_all_cvs();
}

void ReadAll::message(const QString& text) {
    if (Prompts* p = s_.services.prompts) p->message(text, Buttons::Ok, Icon::None, QString());
}

void ReadAll::ready_for_next(bool enable_start) {
    form_.unsetCursor();
    form_.Start->setText(s_.caption_text(884));
    if (enable_start) form_.Start->setEnabled(true);
}

void ReadAll::clear_labels() {
    for (QLabel* l : {form_.Programm_Kennung, form_.CV_Zeile}) {
        l->setText(QString());
        l->setVisible(false);
    }
}

// The window without a decoder: nothing half-read can be edited, written or saved.
void ReadAll::abandon() {
    form_.mnu_clear_Click();
}

// Another device answers than the one meant: nothing is read (what the device shown took shows as
// written already). The user learns why the window did not change (unless this action has said so)
// and what the device meant still needs.
void ReadAll::not_read(const std::optional<ReadNotice>& notice) {
    Session& s = s_;
    s.read_all.other_device = true;
    ProgrammerLink* link = s.services.programmer_link;
    QStringList said;
    if (notice && !notice->done.isEmpty()) said << notice->done;
    if (link && !link->other_device_told()) said << s.message_text(767);
    QString text = said.join(kCrLf);
    if (notice && !notice->left.empty())
        text += (text.isEmpty() ? QString() : kCrLf + kCrLf) + s.message_text(768) + u' ' +
                cv_names(notice->left);
    if (!text.isEmpty()) {
        if (Prompts* p = s.services.prompts) p->message(text, Buttons::Ok, Icon::Exclamation, kAppTitle);
    }
    if (link) link->told_other_device();
    ready_for_next(true);
}

void ReadAll::run(bool answering, const std::optional<ReadNotice>& notice) {
    Session& s = s_;
    ProgrammerLink* link = s.services.programmer_link;
    if (!link || link->busy()) { // another exchange holds the port: this read is not started
        say(notice, false);
        return;
    }
    form_.Timer3->stop();
    // The identification is judged before the image is asked for.
    const WriteDevice meant = answering ? WriteDevice{WriteTarget::Any} : meant_device(s);
    ExchangeSpec ex = read_all_spec();
    if (meant.target != WriteTarget::Any)
        ex.device_fits = [&s, &meant](int type, const QByteArray& reply) {
            return device_fits(s, meant, type, reply);
        };
    ExchangeResult r;
    std::optional<ReadNotice> unsaid = notice; // what the refusal of another device still says
    if (notice && notice->announced) {
        // The read is announced only once the device meant answers; one swapped in during the
        // announcement is judged again by the read itself.
        ExchangeSpec who;
        who.type_check = TypeCheck::ReadAll;
        who.sets_decoder_type = false;
        who.device_fits = ex.device_fits;
        who.report_port_failure = false; // the read asks the user about the port, as it would
        r = link->exchange(who);
        if (r.status != ExchangeStatus::OtherDevice) {
            say(notice, r.ok());
            unsaid->done.clear();
        }
    } else if (notice) {
        say(notice, false);
        unsaid->done.clear();
    }
    if (r.ok()) r = link->exchange(ex);
    if (r.status == ExchangeStatus::OtherDevice) {
        not_read(unsaid);
        return;
    }

    start_read(s, s.read_all.depth > 1);
    // A read that stops short leaves no levels queued for a later read to write.
    bool finished = false;
    const auto stopped = qScopeGuard([&s, &finished] {
        if (!finished) s.read_all.timer4_write_pending = false;
    });
    form_.CV_Zeile->setVisible(false);
    form_.Enter_Taste->setVisible(false);
    form_.Timer2->stop();
    form_.Start->setText(s.caption_text(884));
    if (r.decoder_type) {
        s.link.type_reply = QString::fromLatin1(r.identify_reply);
        if (const auto code = reply_number(s.link.type_reply)) s.read_all.reply_type_code = *code;
    }
    switch (r.status) {
    case ExchangeStatus::Done:
        break;
    case ExchangeStatus::Busy:
        return;
    case ExchangeStatus::PortFailed: {
        Prompts* p = s.services.prompts;
        const Answer a =
            p ? p->message(r.port_error + kCrLf + kCrLf + s.message_text(35), Buttons::YesNo) : Answer::No;
        if (a == Answer::No) s.end_program();
        return;
    }
    default: // time-out or unknown device: the link has said so
        ready_for_next(true);
        return;
    }

    const auto image = accepted_image(r.reply, s.link.decoder_type);
    if (!image) {
        ready_for_next(false);
        message(s.message_text(273));
        s.main_list.setStringList({});
        clear_labels();
        return;
    }

    // Writes that are part of this read (the battery listing's) go into the device read.
    const WriteDeviceScope device(s, device_of_type(image->decoder_type, s.link.type_reply));
    const ImageOutcome out = process_image(s, *image, form_.CV_Nummer->count());
    // Said once the window shows the decoder read (or why it cannot).
    auto dropped = qScopeGuard([this, n = out.dropped_waiting] {
        if (n > 0) message(s_.message_text(743) + u' ' + QString::number(n));
    });
    if (out.read_again) { // the read from inside the listing has shown the decoder
        finished = true;
        return;
    }
    if (out.listing_failure) {
        ready_for_next(true);
        s.main_list.setStringList({});
        clear_labels();
        message(*out.listing_failure + kCrLf + kCrLf + s.message_text(94) + kCrLf + kCrLf +
                s.message_text(100));
        abandon();
        return;
    }
    clear_labels();
    for (const ListingUi& ui : out.window)
        apply_listing_ui(form_, ui);
    form_.fit_labels(); // the identification labels get their texts' width
    ready_for_next(false);

    if (out.firmware_message) {
        dropped.dismiss();
        if (Prompts* p = s.services.prompts)
            p->message(firmware_message_text(s), Buttons::Ok, Icon::None, kAppTitle);
        s.end_program();
        return;
    }
    if (out.files.failure) {
        error_exit(*out.files.failure);
        return;
    }
    show_details();
    complete();
    finished = true;
    if (!out.files.missing.empty()) message(missing_files_text(s, out.files.missing));
}

void ReadAll::error_exit(const ReadFailure& failure) {
    s_.main_list.setStringList({});
    clear_labels();
    message(failure_text(s_, failure));
    abandon();
}

void ReadAll::show_cv_fields(int cv) {
    const CvTable& t = s_.cv_table;
    form_.CV_Wert->setText(t.cell(cv, 2));
    form_.CV_Fabrik->setText(t.cell(cv, 3));
    form_.Grenzwert->setText(t.cell(cv, 13));
    form_.Bezeichnung->setPlainText(shown(t.cell(cv, 4)));
    form_.Zusatz_Text->setPlainText(shown(read_explanation_text(s_.explanation_table, cv)));
}

void ReadAll::show_details() {
    s_.flags.filling_fields = true;
    s_.current_cv = form_.CV_Nummer->currentIndex() + 1;
    show_cv_fields(s_.current_cv);
}

// Setting the chooser from code runs its selection handler.
void ReadAll::select_chooser(int index) {
    if (index < 0 || index >= form_.CV_Nummer->count()) return;
    form_.CV_Nummer->setCurrentIndex(index);
    if (s_.procedures.CV_Nummer_Click) {
        s_.procedures.CV_Nummer_Click();
    } else {
        s_.current_cv = index + 1;
        show_cv_fields(s_.current_cv);
    }
}

void ReadAll::select_list_line(int row) {
    if (row < 0 || row >= s_.main_list.rowCount()) return;
    const QModelIndex i = s_.main_list.index(row);
    form_.List1->setCurrentIndex(i);
    form_.List1->scrollTo(i);
}

void ReadAll::complete() {
    Session& s = s_;
    auto act = [this](const char* name) { return form_.action(QLatin1String(name)); };
    auto enable = [&act](const char* name, bool on) {
        if (QAction* a = act(name)) a->setEnabled(on);
    };
    auto show = [&act](const char* name, bool on) {
        if (QAction* a = act(name)) a->setVisible(on);
    };
    auto caption = [&act](const char* name, const QString& text) {
        if (QAction* a = act(name)) a->setText(text);
    };

    const DecoderAddress address = decoder_address(s.cv_table);
    form_.DCC1->setText(address.first);
    if (address.second) form_.DCC2->setText(*address.second);
    form_.Label4[1]->setVisible(address.second.has_value());
    form_.DCC2->setVisible(address.second.has_value());

    for (const char* m : {"mnu_fahrstufen", "mnu_standart", "mnu_reset", "mnu_fzg"})
        enable(m, true);
    form_.Alle_speichern->setEnabled(true);
    form_.Einzelne_speichern->setEnabled(true);
    enable("mnu_FzCVdrucken", true);
    form_.CV_Nummer->setEnabled(true);
    select_chooser(0);
    for (QWidget* w : std::initializer_list<QWidget*>{form_.CV_Wert, form_.CV_Fabrik, form_.Grenzwert})
        w->setEnabled(true);
    form_.CV_Wert->setReadOnly(false);
    enable("mnu_save", true);
    enable("mnu_save_as", true);
    show("mnu_cv_datei", true);
    s.flags.filling_fields = false;

    const bool module = s.link.decoder_type >= 80;
    form_.setWindowTitle(s.caption_text(module ? 890 : 899));
    // The decoder's own values are shown: the button writes what the user changes.
    s.writing.write_all_mode = WriteAllMode::PendingValues;
    form_.Alle_speichern->setText(write_all_caption(s));
    form_.Alle_speichern->setEnabled(true);
    s.link.current_type_reply = s.link.type_reply;

    if (module) {
        select_list_line(0);
        show("mnu_fahrstufen", false);
        caption("mnu_reset", s.caption_text(891));
        caption("mnu_FzCVdrucken", s.caption_text(892));
    } else {
        if (s.main_list.rowCount() > 1) {
            select_list_line(58);
            wait_seconds(0.1);
            const bool cv22_bit5 = clamped_whole<int>(number_value(s.cv_table.cell(22, 2)).value_or(0)) & 32;
            select_list_line(cv22_bit5 ? 211 : 29);
            wait_seconds(0.1);
        }
        // The battery listing's requests hold for this read only; the CV's line is found by its
        // prefix, wherever the listing's path put it.
        for (auto [request, cv] : {std::pair{&s.read_all.select_cv162_after_read, 162},
                                   std::pair{&s.read_all.select_cv172_after_read, 172}}) {
            if (!*request) continue;
            *request = false;
            select_list_line(cv_line_index(s.main_list.stringList(), cv));
            select_chooser(cv - 1);
        }
        show("mnu_fahrstufen", true);
        caption("mnu_reset", s.caption_text(896));
        caption("mnu_FzCVdrucken", s.caption_text(897));
    }
    caption("mnu_read_all", QStringLiteral(" ") + s.menu_text(33));
    caption("mnu_write_all", QStringLiteral(" ") + s.menu_text(34));
    caption("mnu_write_single", QStringLiteral(" ") + s.menu_text(35));

    s.flags.decoder_read = true;
    for (const char* m : {"mnu_suchen", "mnu_index", "mnu_suchen_generell", "mnu_vergleichen"})
        show(m, true);
    if (s.decoder.firmware_number < 4) {
        enable("mnu_Firmware", false);
        show("mnu_Firmware", false);
    }
    if (s.read_all.timer4_write_pending) form_.Timer4->start();
}

ReadAll* install_read_all(Hauptform& form) {
    Session& s = form.session();
    auto* read_all = new ReadAll(form);
    QObject::connect(form.Start, &QPushButton::clicked, read_all, &ReadAll::Start_Click);
    QObject::connect(form.Timer3, &QTimer::timeout, read_all, &ReadAll::Timer3_Timer);
    QObject::connect(form.Timer4, &QTimer::timeout, read_all, &ReadAll::Timer4_Timer);
    QPointer<ReadAll> guard(read_all);
    s.procedures.read_all_cvs = [guard] {
        if (guard) guard->read_all_cvs();
    };
    s.procedures.read_answering = [guard] {
        if (guard) guard->read_answering();
    };
    return read_all;
}

} // namespace velmor
