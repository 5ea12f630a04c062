/*
 * Keeps findings in the order they were filed and looks them up by part.
 */
#include "tools/check/findings.h"

#include <algorithm>

namespace keyhole::check {

bool Findings::hasProblems() const {
    return std::any_of(items_.begin(), items_.end(), [](const Finding& finding) {
        return finding.severity == Finding::Severity::Problem;
    });
}

// The pointers lead into the stored list, so filing another finding may invalidate them.
std::vector<const Finding*> Findings::of(const std::string& part) const {
    std::vector<const Finding*> out;
    for (const Finding& finding : items_) {
        if (finding.part == part) out.push_back(&finding);
    }
    return out;
}

}  // namespace keyhole::check
