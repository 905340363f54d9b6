/*
 * Turns a run's choice of extra tables into counters and drives them page by page. Each page gets
 * one tally per counter, fed fragment by fragment. The tallies are merged into the counters in
 * list order and the counters finished after the last page. When repeated fragments are to be left
 * out, one counter wraps the details and phrase counters and feeds them itself at the end, since
 * the words to keep are not known until the last page has been merged. Otherwise those two stand
 * side by side and take their counts from each page's merge.
 */
#include "core/tables/table_counters.h"

#include <utility>

#include "core/tables/phrase_counts.h"

namespace lexoscope {

namespace {

// The groups' details: every page's name, and unless the phrases take
// their place, its words by spelling (with their fields, when asked).
class DetailsCounter final : public TableCounter {
  public:
    DetailsCounter(GroupDetails& details, bool groups, bool byField)
        : details_(details), groups_(groups), byField_(byField) {}

    // Fields are asked for only together with the groups: byField alone changes nothing here, as
    // Merge then passes on no words to split.
    PageNeeds Needs() const override {
        // The detailed outputs' totals count every word, the short ones too.
        return {.fields = groups_ && byField_, .shortWords = groups_, .holdsWordsBack = false};
    }
    std::unique_ptr<PageTally> StartPage() const override { return nullptr; }
    void Merge(const std::string& path, const PageWords* words, PageTally*) override {
        // Words are null when a table holds them back; the page names then reach the details
        // through that table instead.
        if (words == nullptr) {
            return;
        }
        // Called even without the groups, so the details know each page's name when the phrases
        // take the groups' place.
        details_.StartPage(path);
        if (groups_) {
            details_.AddPage(words->Spellings(), words->Fields());
        }
    }
    void Finish(WordGrouper& grouper) override {
        if (groups_) {
            details_.Finish(grouper);
        }
    }

    // Fed by the repeated fragments instead, after the last page.
    bool Groups() const { return groups_; }
    bool ByField() const { return byField_; }
    GroupDetails& Details() { return details_; }

  private:
    GroupDetails& details_;
    bool groups_;
    bool byField_;
};

// One page's phrases, filled through the word sink rather than from the fragment text. The sink
// points into this tally, so it is usable only while the tally lives.
class PhraseTally final : public PageTally {
  public:
    PhraseTally(Reading reading, int words) : phrases_(reading, words) {}
    WordSink* Words() override { return &phrases_; }
    const PagePhrases& Phrases() const { return phrases_; }

  private:
    PagePhrases phrases_;
};

// The phrase table, which goes to the details at the end.
class PhrasesCounter final : public TableCounter {
  public:
    PhrasesCounter(GroupDetails& details, Reading reading, int words)
        : details_(details), reading_(reading), words_(words), counter_(reading, words) {}

    PageNeeds Needs() const override { return {}; }
    // Pages may start on any thread, so this reads just the two settings and leaves counter_ to
    // Merge, which runs on the ordered step.
    std::unique_ptr<PageTally> StartPage() const override {
        return std::make_unique<PhraseTally>(reading_, words_);
    }
    void Merge(const std::string&, const PageWords*, PageTally* tally) override {
        // The cast is unchecked: it holds because a counter is handed back the tally its own
        // StartPage made.
        counter_.Add(static_cast<PhraseTally&>(*tally).Phrases());
    }
    void Finish(WordGrouper&) override { details_.SetPhrases(counter_.Table()); }

    int Words() const { return words_; }
    PhraseCounter& Counter() { return counter_; }

  private:
    GroupDetails& details_;
    Reading reading_;
    int words_;
    PhraseCounter counter_;
};

// One page's fragments, read from their text by AddFragment. It offers no word sink, so it works
// when the page's words are not counted at all.
class FragmentsTally final : public PageTally {
  public:
    FragmentsTally(Reading reading, bool keepShort, int phraseWords, bool byField)
        : fragments_(reading, keepShort), byField_(byField) {
        // Set in the constructor because KeepPhrases has to come before the first fragment.
        if (phraseWords > 0) {
            fragments_.KeepPhrases(phraseWords);
        }
    }
    void AddFragment(std::string_view fragment, const IgnoreSet& ignored,
                     PageField field) override {
        // One tally uses the same overload throughout: the fields run parallel to the fragments'
        // order only if every fragment brings one.
        if (byField_) {
            fragments_.AddFragment(fragment, ignored, field);
        } else {
            fragments_.AddFragment(fragment, ignored);
        }
    }
    const PageFragments& Fragments() const { return fragments_; }

  private:
    PageFragments fragments_;
    bool byField_;
};

// Leaves out the page furniture: holds every page's words back and, after
// the last page, hands the kept ones to the grouping and to the tables
// behind it, as their pages would have.
class RepeatedFragmentsCounter final : public TableCounter {
  public:
    // Owns the two wrapped counters, either of which may be null. They are not in the run's own
    // list, so their Needs and Finish are reached only through this class, and their Merge is not
    // called.
    RepeatedFragmentsCounter(const TableChoice& choice, std::unique_ptr<DetailsCounter> details,
                             std::unique_ptr<PhrasesCounter> phrases)
        : repeated_(choice.dropRepeatedShare),
          reading_(choice.reading),
          dropped_(choice.dropped),
          details_(std::move(details)),
          phrases_(std::move(phrases)) {}

    PageNeeds Needs() const override {
        return {.fields = details_ && details_->Needs().fields,
                .shortWords = details_ && details_->Needs().shortWords,
                .holdsWordsBack = true};
    }
    std::unique_ptr<PageTally> StartPage() const override {
        const PageNeeds needs = Needs();
        return std::make_unique<FragmentsTally>(reading_, needs.shortWords,
                                                phrases_ ? phrases_->Words() : 0, needs.fields);
    }
    void Merge(const std::string& path, const PageWords*, PageTally* tally) override {
        const PageFragments& page = static_cast<FragmentsTally&>(*tally).Fragments();
        // AddPage goes first, as AddPagePhrases works on the page just added.
        repeated_.AddPage(path, page);
        if (phrases_) {
            repeated_.AddPagePhrases(page);
        }
    }
    void Finish(WordGrouper& grouper) override {
        // The words go first: the details can be finished only once the grouper has them all.
        const DroppedFragments dropped = HandOnKeptWords(grouper);
        if (phrases_) {
            repeated_.SumKeptPhrases([&](std::string_view phrase, std::int32_t count) {
                phrases_->Counter().AddPhrase(phrase, count);
            });
        }
        if (dropped_ != nullptr) {
            *dropped_ = dropped;
        }
        if (details_) {
            details_->Finish(grouper);
        }
        if (phrases_) {
            phrases_->Finish(grouper);
        }
    }

  private:
    DroppedFragments HandOnKeptWords(WordGrouper& grouper) {
        GroupDetails* details = details_ ? &details_->Details() : nullptr;
        const auto startPage = [&](const std::string& page) {
            if (details != nullptr) {
                details->StartPage(page);
            }
        };
        // Three ways to hand on the words, by what the details need: per occurrence with its
        // field, per page and spelling, or, with no groups to detail, one sum per spelling.
        if (details != nullptr && details_->Groups() && details_->ByField()) {
            // Each kept occurrence's words go under the field it stood in,
            // so the fields add up per occurrence as without the filter.
            return repeated_.MergeKeptWithFields(
                startPage, [&](std::string_view spelling, std::int32_t count, PageField field) {
                    grouper.Add(spelling, count);
                    // The occurrence stood in one field, so its whole count goes there: a spelling
                    // counted 3 times in a heading adds 3 to that field's slot.
                    SpellingFields where{{}, field};
                    where.counts[static_cast<std::size_t>(field)] = count;
                    details->Add(spelling, count, where);
                });
        }
        if (details != nullptr && details_->Groups()) {
            return repeated_.MergeKept(startPage,
                                       [&](std::string_view spelling, std::int32_t count) {
                                           grouper.Add(spelling, count);
                                           details->Add(spelling, count);
                                       });
        }
        return repeated_.SumKept(startPage, [&](std::string_view spelling, std::int32_t count) {
            grouper.Add(spelling, count);
        });
    }

    RepeatedFragments repeated_;
    Reading reading_;
    DroppedFragments* dropped_;
    std::unique_ptr<DetailsCounter> details_;
    std::unique_ptr<PhrasesCounter> phrases_;
};

// Hands each word to every tally that takes words.
class WordSinks final : public WordSink {
  public:
    // Keeps only the address, so the sink must outlive this object.
    void Add(WordSink& sink) { sinks_.push_back(&sink); }
    void StartFragment() override {
        for (WordSink* sink : sinks_) {
            sink->StartFragment();
        }
    }
    void AddWord(std::string_view word, bool ignored) override {
        for (WordSink* sink : sinks_) {
            sink->AddWord(word, ignored);
        }
    }
    void EndFragment() override {
        for (WordSink* sink : sinks_) {
            sink->EndFragment();
        }
    }

  private:
    std::vector<WordSink*> sinks_;
};

}  // namespace

TableCounters::TableCounters(const TableChoice& choice) : reading_(choice.reading) {
    std::unique_ptr<DetailsCounter> details;
    std::unique_ptr<PhrasesCounter> phrases;
    if (choice.details != nullptr) {
        // Without the fields, the phrase table takes the place of the
        // groups' details.
        const bool groups = choice.phrases == 0 || choice.byField;
        // Made even when groups is false, for the page names. With phrases = 2 and byField false,
        // groups is false and only phrases are detailed; with byField true, both are.
        details = std::make_unique<DetailsCounter>(*choice.details, groups, choice.byField);
        if (choice.phrases > 0) {
            phrases =
                std::make_unique<PhrasesCounter>(*choice.details, choice.reading, choice.phrases);
        }
    }
    if (choice.dropRepeatedShare > 0) {
        // Both pointers may be null here, when no details are asked for; the repeated fragments
        // are then still left out of the word table.
        counters_.push_back(std::make_unique<RepeatedFragmentsCounter>(choice, std::move(details),
                                                                       std::move(phrases)));
    } else {
        // Details go before phrases, the order in which Finish then runs them, as in the wrapping
        // counter.
        if (details) {
            counters_.push_back(std::move(details));
        }
        if (phrases) {
            counters_.push_back(std::move(phrases));
        }
    }
    // One word pass serves all tables, so it keeps whatever at least one of them needs.
    for (const std::unique_ptr<TableCounter>& counter : counters_) {
        const PageNeeds needs = counter->Needs();
        needs_.fields = needs_.fields || needs.fields;
        needs_.shortWords = needs_.shortWords || needs.shortWords;
        needs_.holdsWordsBack = needs_.holdsWordsBack || needs.holdsWordsBack;
    }
}

void TableCounters::Merge(const std::string& path, CountedPage& page) {
    for (std::size_t i = 0; i < counters_.size(); ++i) {
        // Tally i was made by counter i, which the casts in the counters rely on. It is null for a
        // counter that reads only the page's words.
        counters_[i]->Merge(path, page.Words(), page.tallies_[i].get());
    }
}

void TableCounters::Finish(WordGrouper& grouper) {
    for (const std::unique_ptr<TableCounter>& counter : counters_) {
        counter->Finish(grouper);
    }
}

CountedPage::CountedPage(const TableCounters& tables) : fields_(tables.Needs().fields) {
    // Left empty when a table holds the words back, which makes Words() return null in Merge.
    if (!tables.Needs().holdsWordsBack) {
        words_.emplace(tables.GetReading(), tables.Needs().shortWords);
    }
    tallies_.reserve(tables.counters_.size());
    std::vector<WordSink*> sinks;
    for (const std::unique_ptr<TableCounter>& counter : tables.counters_) {
        tallies_.push_back(counter->StartPage());
        // The sinks point into tallies held on the heap, so they stay valid as tallies_ grows.
        if (tallies_.back() != nullptr && tallies_.back()->Words() != nullptr) {
            sinks.push_back(tallies_.back()->Words());
        }
    }
    // A single sink is called directly, without the fan-out; with none, sink_ stays null.
    if (sinks.size() == 1) {
        sink_ = sinks.front();
    } else if (sinks.size() > 1) {
        auto all = std::make_unique<WordSinks>();
        for (WordSink* sink : sinks) {
            all->Add(*sink);
        }
        // Take the raw pointer before the move, which leaves all empty.
        sink_ = all.get();
        sinks_ = std::move(all);
    }
}

void CountedPage::AddFragment(std::string_view fragment, const IgnoreSet& ignored,
                              PageField field) {
    if (words_) {
        // The word pass splits the fragment once, for the page's own count and for the tallies'
        // sinks. A null field means that fields are not kept.
        words_->AddFragment(fragment, ignored, fields_ ? &field : nullptr, sink_);
    }
    for (const std::unique_ptr<PageTally>& tally : tallies_) {
        if (tally != nullptr) {
            // Reaches every tally, but those fed through the sink inherit the empty AddFragment,
            // so nothing is counted twice.
            tally->AddFragment(fragment, ignored, field);
        }
    }
}

}  // namespace lexoscope
