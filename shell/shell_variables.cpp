/*
 * Declares the stage variables the shell works with, among them the sound switches, level state,
 * progress markers and settings. The list is built once, on the first call of
 * shellVariablesModule, from a fixed part and two generated ones.
 */
#include "shell/modules.h"
#include "shell/progress.h"
#include "shell/settings.h"

namespace keyhole {

namespace {

std::vector<VariableDecl> shellVariables() {
    std::vector<VariableDecl> vars = {
        {"isound", VarType::Bool},
        {"imusic", VarType::Bool},
        {"soundVal", VarType::Real},
        {"iplayed", VarType::Bool},
        {"currentLevel", VarType::String},
        {"nxtGlobal", VarType::Int},
        {"videoLink", VarType::String},
        {"itut", VarType::Bool},
        {"timer1", VarType::Int, VarGroup::Shell, Value(std::int64_t{3000})},
        // The promotion page: the running probe and the links of the last feed.
        {"monitor2", VarType::Int},
        {"xml_mang1_link_and", VarType::String},
        {"xml_mang2_link_and", VarType::String},
    };
    for (int p = 1; p <= 20; ++p) {
        vars.push_back({progressMarker(p), VarType::Bool});
        // Position 1 gets no unlocked marker here, so there are 20 progress markers but 19
        // unlocked ones.
        if (p >= 2) vars.push_back({unlockedMarker(p), VarType::Bool});
    }
    // Taken from the settings table, so a new setting with a variable is declared without a change
    // here.
    for (const std::string& name : settingVariables()) vars.push_back({name, VarType::String});
    return vars;
}

}  // namespace

const ContentModule& shellVariablesModule() {
    static const ContentModule module{.name = "shell variables", .variables = shellVariables()};
    return module;
}

}  // namespace keyhole
