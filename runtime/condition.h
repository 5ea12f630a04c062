#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keyhole {

class VariableSchema;

// A Boolean expression over variables ("!key1_pos_18 && remote2_test_18"), evaluated
// when a tap happens rather than when the binding is made.
class Condition {
public:
    struct Term {
        enum class Op : std::uint8_t { Var, Not, And, Or };
        Op op = Op::Var;
        std::string name;                  // Var
        std::optional<std::size_t> index;  // Var, once linked to the schema
    };

    // Parses "a", "!a", "a && (b || !c)"; "true" and "false" are constants. Returns nullopt and
    // fills error on bad text.
    static std::optional<Condition> parse(std::string_view text, std::string* error);

    // Resolves variable names; returns the names the schema does not declare.
    std::vector<std::string> link(const VariableSchema& schema);

    const std::string& text() const { return text_; }
    const std::vector<Term>& postfix() const { return postfix_; }
    std::vector<std::string> names() const;

    bool operator==(const Condition& other) const { return text_ == other.text_; }

private:
    std::string text_;
    std::vector<Term> postfix_;
};

}  // namespace keyhole
