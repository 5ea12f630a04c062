#pragma once

#include <string>
#include <vector>

namespace keyhole::check {

// One thing the check found, filed under the part of the game it belongs to: "shell",
// "totals" or a room number ("01").
struct Finding {
    enum class Severity { Problem, Note };
    Severity severity = Severity::Problem;
    std::string part;
    std::string text;
};

class Findings {
public:
    void problem(std::string part, std::string text) {
        items_.push_back({Finding::Severity::Problem, std::move(part), std::move(text)});
    }
    void note(std::string part, std::string text) {
        items_.push_back({Finding::Severity::Note, std::move(part), std::move(text)});
    }

    const std::vector<Finding>& items() const { return items_; }
    bool hasProblems() const;
    std::vector<const Finding*> of(const std::string& part) const;

private:
    std::vector<Finding> items_;
};

}  // namespace keyhole::check
