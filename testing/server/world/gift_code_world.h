// The gift codes of the demo: the hidden easter-egg phrases the game server keeps (12563: a
// known phrase puts its items in the bag and answers with them, once an account; an unknown
// phrase or one found before is refused with the easter-egg codes), and the publisher's gift-code
// web service on the test server's loopback HTTP, which answers a code with a number the
// client's code table turns into a text: a sample code is taken once per user, then answers
// "used"; any other code answers "unknown".
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testing/server/world/game_world.h"
#include "testing/server/world/record_window.h"

namespace testserver {

inline constexpr const char* kGiftCodePath = "/gift/exchangeCode";

struct GiftCodeWorldSettings {
    // The phrases and the items (id, count) each one gives.
    std::map<std::string, std::vector<std::pair<std::int32_t, std::int32_t>>> phrases = {
        {"\xE6\x9C\xB1\xE7\xBA\xA2", {{40001, 2}, {40002, 1}}},  // "vermilion" in ideographs
    };
    // The service's codes and its answers: taken, already used by this user, unknown.
    std::set<std::string> codes = {"VERMILION2026"};
    int answerTaken = 3;
    int answerUsed = 1;
    int answerUnknown = 2;
};

class GiftCodeWorld : public WorldModule {
public:
    static constexpr const char* kName = "giftcodes";
    explicit GiftCodeWorld(GameWorld& world, GiftCodeWorldSettings settings = {});
    std::string name() const override { return kName; }
    // The service's address on the loopback HTTP, as the client's settings name it.
    std::string serviceUrl() const { return m_url; }
    // The phrases the account found, in order.
    std::vector<std::string> foundPhrases(const std::string& account) const;
    // What the service was asked, in order: the code and the number it answered; every answer
    // unless keepServiceAnswers bounds the record.
    std::vector<std::pair<std::string, int>> serviceAnswers() const;
    // The answers numbered `first` and on among every one given, as far as the record keeps
    // them; `*from` gets the number of the first one returned.
    std::vector<std::pair<std::string, int>> serviceAnswersFrom(std::size_t first, std::size_t* from = nullptr) const;
    // Every answer the service gave, kept or not.
    std::size_t serviceAnswerCount() const;
    // From now on the record keeps only the last `count` answers (0: every one).
    void keepServiceAnswers(std::size_t count);

private:
    Reply onEasterEgg(Session&, const ClientFrame&);

    struct State {
        mutable std::mutex mutex;
        std::map<std::string, std::vector<std::string>> found;
        std::set<std::pair<std::string, std::string>> codesTaken;  // user, code
        RecordWindow<std::pair<std::string, int>> answers;
    };
    GiftCodeWorldSettings m_settings;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::string m_url;
};

}  // namespace testserver
