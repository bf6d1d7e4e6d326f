/*
 * Turns planned writes into CV writes for the ZR module, runs them, counts the acknowledged writes
 * marked as counted, and checks which device answers.
 */
#include "module_writes.h"

#include "link/cv_writes.h"

namespace velmor {

WriteOutcome run_planned_writes(Session& s, const std::vector<PlannedWrite>& plan, QWidget* busy,
                                QListView* list) {
    std::vector<CvWrite> all;
    for (const PlannedWrite& w : plan)
        all.push_back({w.cv, w.value, w.pause});
    const WriteRun run = write_cv_sequence(s, all, {0, busy, list, WriteTarget::ZrModule});
    WriteOutcome out;
    out.complete = run.complete();
    // Only the first run.written writes were acknowledged; plan and all share indexes.
    for (int i = 0; i < run.written; ++i)
        if (plan[size_t(i)].counted) {
            ++out.counted;
            out.counted_cvs.push_back(plan[size_t(i)].cv);
        }
    report_failed_writes(s, run, all);
    return out;
}

bool zr_module_answers(Session& s) {
    return identify_target(s, WriteTarget::ZrModule) == DeviceAnswer::Target;
}

} // namespace velmor
