// The quiz world: a court quiz of fixed questions that runs whenever asked. A question is
// answered in the reply to the player's choice: the choice is confirmed, the votes follow with
// the player's vote counted, then the answer notice with the right option and the award; the
// next request brings the next question, and after the last one the summary. Choices for
// another question or outside the options are refused with the quiz's error codes.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

struct QuizQuestion {
    std::int32_t id = 0;
    std::string title;
    std::vector<std::string> options;
    std::int32_t right = 1;  // counted from 1
};

struct QuizWorldSettings {
    std::vector<QuizQuestion> questions = {
        {301, "Which flower opens in the coldest month?", {"Peony", "Plum blossom", "Lotus"}, 2},
        {302, "How many seasons has the year?", {"Four", "Three", "Five"}, 1},
    };
    std::vector<std::int32_t> stageTime = {3, 5, 5};  // read, first and second answer phase
    std::int32_t expPerRight = 50;
    std::int32_t awardItem = 40001;
};

class QuizWorld : public WorldModule {
public:
    explicit QuizWorld(GameWorld& world, QuizWorldSettings settings = {});
    std::string name() const override { return "quiz"; }
    // The choices the account committed, in order.
    std::vector<std::int32_t> choices(const std::string& account) const;

private:
    struct Progress {
        std::size_t index = 0;
        std::int32_t right = 0;
        std::int32_t exp = 0;
        std::vector<std::int32_t> choices;
    };
    Reply onCurrent(Session&, const ClientFrame&);
    Reply onCommit(Session&, const ClientFrame&);

    QuizWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::map<std::string, Progress> m_progress;
};

}  // namespace testserver
