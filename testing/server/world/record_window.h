// A record the test server keeps of one kind of event (a refusal, a pass check, a purchase) for
// the tests and the executable's printer to read. Entries are numbered among every one added;
// a reader that follows the record takes what is new from a number, so that each wake costs
// what came since, and keep(n) holds only the last n, so that a server running for hours holds
// flat memory. Not locked itself: its owner's lock guards it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <iterator>
#include <utility>
#include <vector>

namespace testserver {

template <class T>
class RecordWindow {
public:
    void push(T entry) {
        m_entries.push_back(std::move(entry));
        trim();
    }

    // Every entry still kept, oldest first.
    std::vector<T> all() const { return {m_entries.begin(), m_entries.end()}; }

    // The entries numbered `first` and on, as far as the record still keeps them;
    // `*firstReturned` gets the number of the first one returned: `first`, or the oldest kept
    // when those before it are gone.
    std::vector<T> from(std::size_t first, std::size_t* firstReturned = nullptr) const {
        const std::size_t start = std::max(first, m_dropped);
        if (firstReturned) *firstReturned = start;
        const std::size_t skip = std::min(start - m_dropped, m_entries.size());
        return {std::next(m_entries.begin(), static_cast<std::ptrdiff_t>(skip)), m_entries.end()};
    }

    // From now on only the last `count` entries are kept; 0 keeps every one.
    void keep(std::size_t count) {
        m_kept = count;
        trim();
    }

    // Every entry added, whether still kept or not.
    std::size_t total() const { return m_dropped + m_entries.size(); }

private:
    void trim() {
        while (m_kept != 0 && m_entries.size() > m_kept) {
            m_entries.pop_front();
            ++m_dropped;
        }
    }

    std::deque<T> m_entries;
    std::size_t m_dropped = 0;  // entries the bounded record has let go
    std::size_t m_kept = 0;     // 0: every entry is kept
};

}  // namespace testserver
