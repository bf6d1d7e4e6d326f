#include "module_writes.h"

#include "dialogs/dialog_writes.h"
#include "frame/image_positions.h"
#include "frame/session.h"
#include "link/programmer_link.h"
#include "platform/prompts.h"

namespace velmor {

WriteOutcome run_planned_writes(Session& s, const std::vector<PlannedWrite>& plan, QWidget* busy,
                                QListView* list) {
    std::vector<CvWrite> all;
    for (const PlannedWrite& w : plan)
        all.push_back({w.cv, w.value, w.pause});
    const WriteRun run = write_cv_sequence(s, all, {0, busy, list});
    WriteOutcome out;
    out.complete = run.complete();
    for (int i = 0; i < run.written; ++i)
        if (plan[size_t(i)].counted) ++out.counted;
    report_failed_writes(s, run, all);
    return out;
}

bool zr_module_answers(Session& s) {
    ProgrammerLink* link = s.services.programmer_link;
    if (!link) return false;
    ExchangeSpec identify;
    const ExchangeResult r = link->exchange(identify);
    if (!r.ok()) return false;
    const std::optional<int> type = judge_type_reply(r.identify_reply, TypeCheck::ReadAll);
    if (type && is_zr_module(*type)) return true;
    if (s.services.prompts) s.services.prompts->message(s.message_text(731), Buttons::Ok, Icon::Exclamation);
    return false;
}

} // namespace velmor
