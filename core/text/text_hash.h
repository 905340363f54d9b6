#pragma once

#include <absl/hash/hash.h>
#include <absl/strings/string_view.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "core/text/growth_safe_table.h"

namespace lexoscope {

// Hashing and equality of texts that let a table of std::string be searched
// with a std::string_view (abseil's own string_view may be a type of its own).
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return absl::Hash<absl::string_view>()(absl::string_view(text.data(), text.size()));
    }
};

struct TextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

template <typename Value>
using TextMap = SafeHashMap<std::string, Value, TextHash, TextEqual>;
using TextSet = SafeHashSet<std::string, TextHash, TextEqual>;
template <typename Value>
using TextViewMap = SafeHashMap<std::string_view, Value, TextHash, TextEqual>;

// abseil's tables take a slot before they build the element in it and keep it
// taken when building throws: a key copied in as memory runs out leaves a slot
// that the table later destroys as if it held a key, and the heap is
// corrupted. So a key that must be copied is made first and moved in, which
// cannot throw. A key already there costs one probe, a new one two.
template <typename Table, typename Key, typename... Value>
auto TryEmplaceCopy(Table& table, const Key& key, Value&&... value) {
    if (const auto found = table.find(key); found != table.end()) {
        return std::pair{found, false};
    }
    return table.try_emplace(typename Table::key_type(key), std::forward<Value>(value)...);
}

}  // namespace lexoscope
