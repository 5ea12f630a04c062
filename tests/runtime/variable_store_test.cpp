/*
 * Exercises the variable store against a small schema holding each variable type plus one declared
 * default. Each store test builds its own store, finds variables by name through at(), then writes
 * and reads them by index, so no state passes between tests. The last test works on the schema
 * alone and pins when a second declaration of the same name is accepted.
 */
#include "runtime/variable_store.h"

#include <gtest/gtest.h>

namespace keyhole {
namespace {

std::shared_ptr<VariableSchema> schema() {
    auto s = std::make_shared<VariableSchema>();
    const VariableDecl decls[] = {
        {"ring_pos_01", VarType::Bool, VarGroup::RoomFlag},
        {"ring_foc_01", VarType::Bool, VarGroup::RoomFlag},
        {"iord_01", VarType::Bool, VarGroup::RoomFlag},
        {"ch_01", VarType::Int, VarGroup::PuzzleState},
        {"is1_01", VarType::Unsigned, VarGroup::PuzzleState},
        {"ch_17", VarType::String, VarGroup::PuzzleState},
        {"soundVal", VarType::Real},
        {"weight_19", VarType::Unsigned, VarGroup::PuzzleState, Value(std::int64_t{420})},
    };
    // A false result from declare means success; a conflict yields an error text instead.
    for (const VariableDecl& decl : decls) EXPECT_FALSE(s->declare(decl));
    return s;
}

// Dereferences the lookup unchecked, so the name must be one that schema() declares.
std::size_t at(const VariableStore& store, const char* name) { return *store.schema().find(name); }

TEST(VariableStore, NeverAssignedVariablesReadTheClearValueOfTheirType) {
    VariableStore store(schema());
    EXPECT_EQ(store.get(at(store, "ring_pos_01")), Value(false));
    EXPECT_EQ(store.get(at(store, "ch_01")), Value(std::int64_t{0}));
    EXPECT_EQ(store.get(at(store, "ch_17")), Value(std::string{}));
    EXPECT_EQ(store.get(at(store, "soundVal")), Value(0.0));
    EXPECT_EQ(store.get(at(store, "weight_19")), Value(std::int64_t{420}));
}

TEST(VariableStore, ValuesAreConvertedToTheDeclaredType) {
    VariableStore store(schema());
    // A negative number stored in an unsigned variable becomes 0 instead of wrapping round to a
    // huge value.
    store.set(at(store, "is1_01"), -3.0);
    EXPECT_EQ(store.get(at(store, "is1_01")), Value(std::int64_t{0}));
    store.set(at(store, "ch_01"), 2.0);
    EXPECT_EQ(store.get(at(store, "ch_01")), Value(std::int64_t{2}));
    store.set(at(store, "ring_pos_01"), std::int64_t{1});
    EXPECT_EQ(store.get(at(store, "ring_pos_01")), Value(true));
}

TEST(VariableStore, ResetsClearOnlyTheirGroup) {
    VariableStore store(schema());
    for (const char* name : {"ring_pos_01", "ring_foc_01", "iord_01"})
        store.set(at(store, name), true);
    store.set(at(store, "ch_01"), std::int64_t{3});

    // Both ring flags share the RoomFlag group, yet this narrower reset must tell them apart.
    store.clearSelectionFlags();
    EXPECT_FALSE(store.flag(at(store, "ring_foc_01")));
    EXPECT_TRUE(store.flag(at(store, "ring_pos_01")));  // taken stays taken

    store.clearRoomFlags();
    EXPECT_FALSE(store.flag(at(store, "ring_pos_01")));
    EXPECT_FALSE(store.flag(at(store, "iord_01")));
    EXPECT_EQ(store.get(at(store, "ch_01")), Value(std::int64_t{3}));  // puzzle state kept
}

TEST(VariableSchema, ADeclarationMayRepeatButNotChangeMeaning) {
    VariableSchema s;
    EXPECT_FALSE(s.declare({"ring_pos_01", VarType::Bool, VarGroup::RoomFlag, {}, "a"}));
    EXPECT_FALSE(s.declare({"ring_pos_01", VarType::Bool, VarGroup::RoomFlag, {}, "b"}));
    // Only the type differs from the accepted declaration. The refusal must name the newcomer,
    // "c", and leave the schema at one entry.
    const auto error = s.declare({"ring_pos_01", VarType::Int, VarGroup::RoomFlag, {}, "c"});
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("declared by c"), std::string::npos);
    EXPECT_EQ(s.size(), 1u);
}

}  // namespace
}  // namespace keyhole
