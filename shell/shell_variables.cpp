#include "actions/name_grammar.h"
#include "shell/modules.h"

namespace keyhole {

namespace {

std::vector<VariableDecl> shellVariables() {
    std::vector<VariableDecl> vars = {
        {"isound", VarType::Bool},      {"imusic", VarType::Bool},
        {"soundVal", VarType::Real},    {"iplayed", VarType::Bool},
        {"currentLevel", VarType::String}, {"nxtGlobal", VarType::Int},
        {"videoLink", VarType::String}, {"itut", VarType::Bool},
        {"timer1", VarType::Int, VarGroup::Shell, Value(std::int64_t{3000})},
    };
    for (int p = 1; p <= 20; ++p) {
        vars.push_back({"ilvl" + names::twoDigits(p), VarType::Bool});
        if (p >= 2) vars.push_back({"testLevel" + names::twoDigits(p), VarType::Bool});
    }
    return vars;
}

}  // namespace

const ContentModule& shellVariablesModule() {
    static const ContentModule module{.name = "shell variables", .variables = shellVariables()};
    return module;
}

}  // namespace keyhole
