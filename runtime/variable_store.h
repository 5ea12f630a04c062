#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/access_log.h"
#include "runtime/name_map.h"
#include "runtime/value.h"

namespace keyhole {

// Which reset clears a variable.
enum class VarGroup : std::uint8_t {
    Shell,        // shell state; no reset touches it
    RoomFlag,     // per-room boolean, cleared when a level starts or ends
    PuzzleState,  // set back by its puzzle frame on entry, never by a reset
};

struct VariableDecl {
    std::string name;
    VarType type = VarType::Bool;
    VarGroup group = VarGroup::Shell;
    std::optional<Value> constant;  // value held from launch (e.g. a bottle's weight)
    std::string owner;              // content module that declared it, for messages
};

// The declared set of variables; shared, immutable once the content is built.
class VariableSchema {
public:
    // Returns an error text when the name is declared twice with different meaning.
    std::optional<std::string> declare(VariableDecl decl);

    std::optional<std::size_t> find(std::string_view name) const;
    const VariableDecl& decl(std::size_t index) const { return decls_[index]; }
    std::size_t size() const { return decls_.size(); }

    const std::vector<std::size_t>& roomFlags() const { return roomFlags_; }
    const std::vector<std::size_t>& selectionFlags() const { return selectionFlags_; }
    bool isRoomFlag(std::size_t index) const { return (groups_[index] & kRoomFlag) != 0; }
    bool isSelectionFlag(std::size_t index) const { return (groups_[index] & kSelection) != 0; }

private:
    static constexpr std::uint8_t kRoomFlag = 1;
    static constexpr std::uint8_t kSelection = 2;

    std::vector<VariableDecl> decls_;
    NameMap<std::size_t> byName_;
    std::vector<std::size_t> roomFlags_;
    std::vector<std::size_t> selectionFlags_;
    std::vector<std::uint8_t> groups_;  // per variable: kRoomFlag, kSelection
};

// The values of the declared variables; a plain copyable value.
class VariableStore {
public:
    VariableStore() = default;
    explicit VariableStore(std::shared_ptr<const VariableSchema> schema);

    const VariableSchema& schema() const { return *schema_; }

    const Value& get(std::size_t index) const { return values_[index]; }
    bool flag(std::size_t index) const;
    // Converts the value to the declared type; a real is kept as is, a number given to
    // an unsigned variable is clamped at 0.
    void set(std::size_t index, Value value);

    void clearAll();  // every variable back to its start value
    void clearRoomFlags();
    void clearSelectionFlags();

    // Takes the other store's values of the listed variables; the caller knows that all
    // others already agree.
    void copyFrom(const VariableStore& other, const std::vector<std::uint32_t>& indices);

    // Reads through `flag` and every write are logged there while a log is set.
    void setAccessLog(AccessLog* log) { log_ = log; }
    void logRead(std::size_t index) const {
        if (log_) log_->read.push_back(static_cast<std::uint32_t>(index));
    }

    bool operator==(const VariableStore& other) const { return values_ == other.values_; }

private:
    void assign(std::size_t index, Value value);

    std::shared_ptr<const VariableSchema> schema_;
    std::vector<Value> values_;
    // The room flags now set: the resets clear these alone rather than every room's.
    std::vector<std::uint32_t> raised_;
    AccessLog* log_ = nullptr;
};

bool isSelectionFlagName(std::string_view name);

}  // namespace keyhole
