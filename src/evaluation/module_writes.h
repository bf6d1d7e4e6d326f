#pragma once
#include "evaluation_grid.h"

#include <vector>

class QListView;
class QWidget;

// Runs of writes into the ZR module.
namespace velmor {

struct Session;

struct WriteOutcome {
    bool complete = false;
    int counted = 0;              // acknowledged writes marked as counted
    std::vector<int> counted_cvs; // their CVs, in the order written
};

// Writes the plan into the ZR module as one dialog write sequence, each write followed by its own
// pause; nothing when no ZR module answers. Stops at the first write that was not acknowledged and
// names the CVs left unwritten. The unit must be free: the sequences take it themselves.
WriteOutcome run_planned_writes(Session& s, const std::vector<PlannedWrite>& plan, QWidget* busy = nullptr,
                                QListView* list = nullptr);

// Identifies what is connected to the unit: true only when a ZR module answers. Says why not
// otherwise (the link reports a port or time-out failure itself).
bool zr_module_answers(Session& s);

} // namespace velmor
