/*
 * Turns condition text into a postfix list by recursive descent, so operands come before their
 * operator: "a && !b" becomes a, b, Not, And. Parsing needs no schema; link() must run afterwards
 * to give the variables their indexes.
 */
#include "runtime/condition.h"

#include <cctype>

#include "runtime/variable_store.h"

namespace keyhole {

namespace {

class Parser {
public:
    Parser(std::string_view text, std::vector<Condition::Term>& out) : text_(text), out_(out) {}

    bool parseAll(std::string* error) {
        if (!parseOr()) return fail(error);
        // An expression can end before the text does: "a b" parses as a, and the leftover b is
        // reported here. Trailing spaces are allowed.
        skipSpace();
        if (pos_ != text_.size()) {
            message_ = "unexpected '" + std::string(1, text_[pos_]) + "'";
            return fail(error);
        }
        return true;
    }

private:
    using Op = Condition::Term::Op;

    bool fail(std::string* error) {
        if (error) *error = "in condition \"" + std::string(text_) + "\": " + message_;
        return false;
    }
    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    // Leading space is consumed even when the token does not match, which does not disturb the
    // next attempt. Near the end substr gives a shorter view, so the comparison simply fails.
    bool eat(std::string_view token) {
        skipSpace();
        if (text_.substr(pos_, token.size()) != token) return false;
        pos_ += token.size();
        return true;
    }
    // Binds loosest, since each operand is a whole && chain: "a || b && c" gives a, b, c, And, Or.
    bool parseOr() {
        if (!parseAnd()) return false;
        while (eat("||")) {
            if (!parseAnd()) return false;
            out_.push_back({Op::Or, {}, {}});
        }
        return true;
    }
    bool parseAnd() {
        if (!parseUnary()) return false;
        while (eat("&&")) {
            if (!parseUnary()) return false;
            out_.push_back({Op::And, {}, {}});
        }
        return true;
    }
    bool parseUnary() {
        if (eat("!")) {
            // Recursing here rather than into parseAnd makes ! cover only the next operand: "!a &&
            // b" gives a, Not, b, And.
            if (!parseUnary()) return false;
            out_.push_back({Op::Not, {}, {}});
            return true;
        }
        if (eat("(")) {
            if (!parseOr()) return false;
            if (!eat(")")) {
                message_ = "missing ')'";
                return false;
            }
            return true;
        }
        skipSpace();
        const std::size_t start = pos_;
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
            ++pos_;
        }
        if (start == pos_) {
            message_ = "a variable name is missing";
            return false;
        }
        // The words true and false are stored as Var too; link() and names() tell them apart by
        // name.
        out_.push_back({Op::Var, std::string(text_.substr(start, pos_ - start)), {}});
        return true;
    }

    std::string_view text_;
    std::vector<Condition::Term>& out_;
    std::size_t pos_ = 0;
    std::string message_;
};

}  // namespace

std::optional<Condition> Condition::parse(std::string_view text, std::string* error) {
    Condition condition;
    condition.text_ = std::string(text);
    Parser parser(text, condition.postfix_);
    if (!parser.parseAll(error)) return std::nullopt;
    return condition;
}

std::vector<std::string> Condition::link(const VariableSchema& schema) {
    std::vector<std::string> unknown;
    for (Term& term : postfix_) {
        // Constants keep an empty index, so an empty index alone does not mean an unknown name.
        if (term.op != Term::Op::Var || term.name == "true" || term.name == "false") continue;
        term.index = schema.find(term.name);
        if (!term.index) unknown.push_back(term.name);
    }
    return unknown;
}

// Names come in the order written, repeated as often as they occur.
std::vector<std::string> Condition::names() const {
    std::vector<std::string> result;
    for (const Term& term : postfix_) {
        if (term.op == Term::Op::Var && term.name != "true" && term.name != "false") {
            result.push_back(term.name);
        }
    }
    return result;
}

}  // namespace keyhole
