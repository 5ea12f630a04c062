/*
 * Holds the declared variables in a schema and their values in a store, both addressed by the same
 * index. Values pass through `convert` on their way in by `set`, so that they fit the declared
 * type. The store also keeps `raised_`, the list of room flags that are currently true. It lets
 * the room and selection flags be cleared without a walk over every variable, and each method that
 * changes a room flag has to keep it in step.
 */
#include "runtime/variable_store.h"

#include <cmath>

namespace keyhole {

bool isSelectionFlagName(std::string_view name) {
    return name.find("_foc_") != std::string_view::npos;
}

// Returns nothing on success and a message on a conflict, in which case the schema is unchanged. A
// repeated declaration must agree in type, group and constant; the first one's owner is kept.
std::optional<std::string> VariableSchema::declare(VariableDecl decl) {
    if (auto found = find(decl.name)) {
        const VariableDecl& old = decls_[*found];
        if (old.type == decl.type && old.group == decl.group && old.constant == decl.constant) {
            return std::nullopt;  // the same variable named by two modules
        }
        return "variable " + decl.name + " declared by " + decl.owner + " as " +
               std::string(typeName(decl.type)) + " is already declared by " + old.owner + " as " +
               std::string(typeName(old.type));
    }
    const std::size_t index = decls_.size();
    byName_.emplace(decl.name, index);
    std::uint8_t group = 0;
    if (decl.group == VarGroup::RoomFlag) {
        roomFlags_.push_back(index);
        group |= kRoomFlag;
        // The name marks a selection flag only within the room flag group; elsewhere "_foc_" has
        // no effect.
        if (isSelectionFlagName(decl.name)) {
            selectionFlags_.push_back(index);
            group |= kSelection;
        }
    }
    groups_.push_back(group);
    // Moved last, because the name is still read above. `decls_` and `groups_` grow together, so
    // one index serves both.
    decls_.push_back(std::move(decl));
    return std::nullopt;
}

std::optional<std::size_t> VariableSchema::find(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return std::nullopt;
    return it->second;
}

VariableStore::VariableStore(std::shared_ptr<const VariableSchema> schema)
    : schema_(std::move(schema)) {
    clearAll();
}

bool VariableStore::flag(std::size_t index) const {
    logRead(index);
    return isTruthy(values_[index]);
}

namespace {

double asReal(const Value& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&value)) return *d;
    // Text is not parsed: "12" gives 0.
    return 0.0;
}

// Fits a value to the declared type. Reals are floored, not truncated: -2.5 becomes -3 as Int and
// 0 as Unsigned, which stops at zero.
Value convert(VarType type, Value value) {
    switch (type) {
        case VarType::Bool:
            return isTruthy(value);
        case VarType::Int:
            return static_cast<std::int64_t>(std::floor(asReal(value)));
        case VarType::Unsigned: {
            const double real = std::floor(asReal(value));
            return static_cast<std::int64_t>(real < 0 ? 0 : real);
        }
        case VarType::Real:
            return asReal(value);
        case VarType::String:
            if (auto* s = std::get_if<std::string>(&value)) return std::move(*s);
            return formatValue(value);
    }
    return value;
}

}  // namespace

void VariableStore::set(std::size_t index, Value value) {
    assign(index, convert(schema_->decl(index).type, std::move(value)));
}

// Stores the value as given, without conversion. A room flag enters `raised_` only when it turns
// from false to true and leaves when it turns back, so setting it twice does not list it twice.
void VariableStore::assign(std::size_t index, Value value) {
    if (log_) log_->written.push_back(static_cast<std::uint32_t>(index));
    if (schema_->isRoomFlag(index)) {
        const bool was = isTruthy(values_[index]);
        const bool now = isTruthy(value);
        if (now && !was) {
            raised_.push_back(static_cast<std::uint32_t>(index));
        } else if (was && !now) {
            std::erase(raised_, static_cast<std::uint32_t>(index));
        }
    }
    values_[index] = std::move(value);
}

// Constants return to their declared value instead of the clear one. The list of raised flags is
// rebuilt along the way, since a constant may make a room flag true from the start.
void VariableStore::clearAll() {
    values_.clear();
    values_.reserve(schema_->size());
    raised_.clear();
    for (std::size_t i = 0; i < schema_->size(); ++i) {
        const VariableDecl& decl = schema_->decl(i);
        values_.push_back(decl.constant ? convert(decl.type, *decl.constant)
                                        : clearValue(decl.type));
        if (schema_->isRoomFlag(i) && isTruthy(values_.back())) {
            raised_.push_back(static_cast<std::uint32_t>(i));
        }
    }
}

void VariableStore::clearRoomFlags() {
    // Flags not in the list are already false, so they are neither written nor logged.
    for (std::uint32_t index : raised_) {
        if (log_) log_->written.push_back(index);
        values_[index] = false;
    }
    raised_.clear();
}

void VariableStore::clearSelectionFlags() {
    // The predicate does the clearing as it picks what to remove; raised flags that are not
    // selection flags stay listed in their order.
    std::erase_if(raised_, [&](std::uint32_t index) {
        if (!schema_->isSelectionFlag(index)) return false;
        if (log_) log_->written.push_back(index);
        values_[index] = false;
        return true;
    });
}

// Both stores must share the same variable indices. The raised list is taken whole, so `indices`
// has to include every room flag that differs, or the list would disagree with the values.
void VariableStore::copyFrom(const VariableStore& other,
                             const std::vector<std::uint32_t>& indices) {
    for (std::uint32_t index : indices) values_[index] = other.values_[index];
    raised_ = other.raised_;
}

}  // namespace keyhole
