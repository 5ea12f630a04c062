#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace keyhole {

// A hash map keyed by name that is looked up with any string view, so that the names
// composed on every tap are found without building a string first.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

template <typename T>
using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

}  // namespace keyhole
