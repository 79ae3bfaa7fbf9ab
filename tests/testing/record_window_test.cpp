// The bounded record the test server's worlds keep: entries numbered among every one added, the
// last ones kept once bounded (also when the bound comes after the entries), and reads from a
// number before, inside and past what is kept.
#include "testing/server/world/record_window.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

TEST(RecordWindow, KeepsTheLastEntriesAndReadsFromTheirNumbers) {
    struct Case {
        const char* what;
        std::size_t keepBefore;  // bound set before the ten entries 0..9 are added
        std::size_t keepAfter;   // and after them (0: left as it is)
        std::size_t first;       // the number a reader reads from
        std::vector<int> all;
        std::vector<int> read;
        std::size_t from;
    };
    const std::vector<int> every{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<Case> cases = {
        {"unbounded: every entry, from the start", 0, 0, 0, every, every, 0},
        {"unbounded: from the middle", 0, 0, 7, every, {7, 8, 9}, 7},
        {"bounded: the gone ones are skipped", 4, 0, 2, {6, 7, 8, 9}, {6, 7, 8, 9}, 6},
        {"bounded: from inside what is kept", 4, 0, 8, {6, 7, 8, 9}, {8, 9}, 8},
        {"bounded: nothing new", 4, 0, 10, {6, 7, 8, 9}, {}, 10},
        {"bounded: a number not reached yet", 4, 0, 12, {6, 7, 8, 9}, {}, 12},
        {"bounded after the entries", 0, 3, 0, {7, 8, 9}, {7, 8, 9}, 7},
        {"a lower bound later", 5, 2, 6, {8, 9}, {8, 9}, 8},
        {"a higher bound later keeps what was kept", 2, 6, 0, {8, 9}, {8, 9}, 8},
    };
    for (const Case& c : cases) {
        testserver::RecordWindow<int> record;
        record.keep(c.keepBefore);
        for (int i : every) record.push(i);
        if (c.keepAfter != 0) record.keep(c.keepAfter);
        EXPECT_EQ(record.all(), c.all) << c.what;
        EXPECT_EQ(record.total(), every.size()) << c.what;
        std::size_t from = 99;
        EXPECT_EQ(record.from(c.first, &from), c.read) << c.what;
        EXPECT_EQ(from, c.from) << c.what;
    }
}

// A reader that follows the record from the number after what it read sees every entry once while
// it keeps up, and learns where it lost some when it does not.
TEST(RecordWindow, AFollowingReaderSeesEachEntryOnceAndWhereItFellBehind) {
    testserver::RecordWindow<int> record;
    record.keep(3);
    std::vector<int> seen;
    std::size_t next = 0;
    auto follow = [&] {
        std::size_t from = 0;
        const std::vector<int> fresh = record.from(next, &from);
        const std::size_t lost = from - next;
        seen.insert(seen.end(), fresh.begin(), fresh.end());
        next = from + fresh.size();
        return lost;
    };
    for (int i = 0; i < 6; ++i) {
        record.push(i);
        EXPECT_EQ(follow(), 0u);
    }
    for (int i = 6; i < 11; ++i) record.push(i);  // five while the reader sleeps
    EXPECT_EQ(follow(), 2u);
    EXPECT_EQ(follow(), 0u);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 8, 9, 10}));
    EXPECT_EQ(next, record.total());
}

}  // namespace
