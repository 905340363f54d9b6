#pragma once

#include <absl/hash/hash.h>
#include <absl/strings/string_view.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "core/text/growth_safe_table.h"

namespace lexoscope {

// Texts kept once, each named by a 32-bit reference, for the tables that
// hold one entry per distinct word of a run. A text costs its characters and
// a one-unit length (five bytes past 254 characters); a std::string in a hash
// slot costs 32 bytes and a heap block past 15. Texts stay where they are:
// views of them stay valid while more are added.
template <typename Char>
class TextStore {
  public:
    using Ref = std::uint32_t;
    using View = std::basic_string_view<Char>;

    TextStore() = default;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    Ref Add(View text) {
        const std::size_t units =
            text.size() < kLongMark ? 1 + text.size() : 1 + kLengthUnits + text.size();
        if (blocks_.empty() || lastSize_ - used_ < units) {
            if (blocks_.size() == kMaxBlocks) {
                throw std::bad_alloc();  // past what a reference can name
            }
            // A text longer than a block gets a block of its own.
            lastSize_ = std::max(kBlockUnits, units);
            blocks_.push_back(std::make_unique_for_overwrite<Char[]>(lastSize_));
            used_ = 0;
        }
        Char* at = blocks_.back().get() + used_;
        if (text.size() < kLongMark) {
            *at++ = static_cast<Char>(text.size());
        } else {
            *at++ = static_cast<Char>(kLongMark);
            const auto length = static_cast<std::uint32_t>(text.size());
            std::memcpy(at, &length, sizeof length);
            at += kLengthUnits;
        }
        std::memcpy(at, text.data(), text.size() * sizeof(Char));
        const auto ref = static_cast<Ref>(((blocks_.size() - 1) << kOffsetBits) | used_);
        used_ += units;
        return ref;
    }

    View At(Ref ref) const {
        const Char* at = blocks_[ref >> kOffsetBits].get() + (ref & kOffsetMask);
        std::size_t length = static_cast<std::make_unsigned_t<Char>>(*at++);
        if (length == kLongMark) {
            std::uint32_t longLength = 0;
            std::memcpy(&longLength, at, sizeof longLength);
            length = longLength;
            at += kLengthUnits;
        }
        return {at, length};
    }

  private:
    static constexpr unsigned kOffsetBits = 18;
    static constexpr std::size_t kOffsetMask = (std::size_t{1} << kOffsetBits) - 1;
    static constexpr std::size_t kBlockUnits = std::size_t{1} << kOffsetBits;
    static constexpr std::size_t kMaxBlocks = std::size_t{1} << (32 - kOffsetBits);
    // A length unit of this value is followed by the length in four bytes.
    static constexpr std::size_t kLongMark = sizeof(Char) == 1 ? 0xFF : 0xFFFF;  // fits every Char
    static constexpr std::size_t kLengthUnits =
        (sizeof(std::uint32_t) + sizeof(Char) - 1) / sizeof(Char);

    std::vector<std::unique_ptr<Char[]>> blocks_;
    std::size_t lastSize_ = 0;  // of the last block, in units
    std::size_t used_ = 0;      // of the last block
};

// A hash map from texts to small values whose slots hold a TextStore
// reference and the value: eight bytes a slot for an int32 value. The store
// may be shared by several indexes (it must outlive them); a text is looked
// up by view, and stored only when it is inserted.
template <typename Char, typename Value>
class TextIndex {
  public:
    using Store = TextStore<Char>;
    using Ref = typename Store::Ref;
    using View = typename Store::View;

    explicit TextIndex(Store& store) : store_(&store), map_(0, Hash{&store}, Equal{&store}) {}
    TextIndex(const TextIndex&) = delete;
    TextIndex& operator=(const TextIndex&) = delete;

    struct Entry {
        View text;
        Value* value;
        bool added;
    };
    // The entry of text, added with value when it was not there.
    // The text is stored before its slot is made, so that running out of
    // memory in either leaves the table whole.
    Entry TryEmplace(View text, Value value) {
        if (const auto found = map_.find(text); found != map_.end()) {
            return {store_->At(found->first), &found->second, false};
        }
        const auto at = map_.try_emplace(store_->Add(text), value).first;
        return {store_->At(at->first), &at->second, true};
    }

    // The value of text, or null.
    const Value* Find(View text) const {
        const auto found = map_.find(text);
        return found == map_.end() ? nullptr : &found->second;
    }
    bool Contains(View text) const { return map_.contains(text); }
    void Prefetch(View text) const { map_.prefetch(text); }
    std::size_t Size() const { return map_.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        const Store* store;
        std::size_t operator()(View text) const {
            return absl::Hash<absl::string_view>()(absl::string_view(
                reinterpret_cast<const char*>(text.data()), text.size() * sizeof(Char)));
        }
        std::size_t operator()(Ref ref) const { return (*this)(store->At(ref)); }
    };
    struct Equal {
        using is_transparent = void;
        const Store* store;
        // Each text is stored once, so equal references mean equal texts.
        bool operator()(Ref a, Ref b) const { return a == b; }
        bool operator()(View a, Ref b) const { return a == store->At(b); }
        bool operator()(Ref a, View b) const { return store->At(a) == b; }
    };

    Store* store_;
    SafeHashMap<Ref, Value, Hash, Equal> map_;
};

}  // namespace lexoscope
