/*
 * Helpers for dialog writes: reading a CV's current value, sending one write through the
 * programmer link, and mirroring an acknowledged value into the CV table and the main list.
 */
#include "dialog_writes.h"

#include "editing/main_list_lines.h"
#include "frame/main_list_lines.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "platform/whole_number.h"

#include <QListView>

namespace velmor {

std::optional<int> current_value(const Session& s, int cv) {
    const auto v = number_value(s.cv_table.cell(cv, 2));
    if (!v) return std::nullopt;
    return clamped_whole<int>(*v);
}

WriteStatus write_dialog_cv(Session& s, int cv, int value) {
    // write_cv takes only the value, so the CV to write is passed through the session first.
    s.current_cv = cv;
    ProgrammerLink* link = s.services.programmer_link;
    // Without a link, the write counts as a port failure.
    return link ? link->write_cv(value) : WriteStatus::PortFailed;
}

void record_written_value(Session& s, int cv, int value, QListView* list) {
    const QString text = QString::number(value);
    s.cv_table.set(cv, 15, text);
    s.cv_table.set(cv, 2, text);
    const int index = cv_line_index(s.main_list.stringList(), cv);
    // A CV with no line in the main list is updated in the table only.
    if (index < 0) return;
    s.main_list.setData(s.main_list.index(index), cv_line(cv, text));
    if (list) list->setCurrentIndex(s.main_list.index(index));
}

} // namespace velmor
