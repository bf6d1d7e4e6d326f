#include "turnout_install.h"

#include "korrektur.h"
#include "weiche.h"

#include "frame/hauptform.h"
#include "frame/session.h"

namespace velmor {

void install_turnout(Hauptform& form) {
    DialogRegistry& d = form.session().dialogs;
    d.add(QStringLiteral("Weiche"), [](Session& s) { return std::make_unique<Weiche>(s); });
    for (const int cv : {40, 41})
        d.add(QStringLiteral("Korrektur%1").arg(cv),
              [cv](Session& s) { return std::make_unique<Korrektur>(s, cv); });
}

} // namespace velmor
