#include "core/words/known_spellings.h"

namespace lexoscope {

KnownSpellings::KnownSpellings(std::size_t publishAfter)
    : publishAfter_(publishAfter), latest_(std::make_shared<const Table>()) {}

KnownSpellings::~KnownSpellings() {
    // Only when the run ends by an error: that error is the one reported.
    try {
        builds_.wait();
    } catch (...) {
    }
}

void KnownSpellings::Add(std::string_view spelling, std::int32_t group) {
    if (publishAfter_ != 0) {
        pending_.emplace_back(spellings_.Add(spelling), group);
    }
}

void KnownSpellings::PublishWhenDue() {
    if (publishAfter_ == 0 || pending_.size() < publishAfter_ || pending_.size() < published_ / 4 ||
        building_.load(std::memory_order_acquire)) {
        return;
    }
    building_.store(true, std::memory_order_relaxed);
    published_ += pending_.size();
    builds_.run([this, batch = std::move(pending_)] {
        // Only this task replaces the table, so the copy is of the latest.
        // Filled element by element: a table's own copy is not safe when
        // memory runs out (see growth_safe_table.h).
        const std::shared_ptr<const Table> latest = Latest();
        auto next = std::make_shared<Table>();
        next->reserve(latest->size() + batch.size());
        for (const auto& [spelling, group] : *latest) {
            next->emplace(spelling, group);
        }
        for (const auto& [spelling, group] : batch) {
            next->emplace(spelling, group);
        }
        latest_.store(std::move(next), std::memory_order_release);
        building_.store(false, std::memory_order_release);
    });
    pending_ = {};
}

void KnownSpellings::Wait() {
    builds_.wait();
}

}  // namespace lexoscope
