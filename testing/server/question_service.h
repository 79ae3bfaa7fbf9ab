// The player-question service of the tests and the demo, on the test server's loopback HTTP:
// the submit endpoint files a question under the player id (answering {"result":1}, or
// {"result":0} for a request missing a field or whose MD5String does not match the player
// id) and the list endpoint answers the player's questions as a "redbarrow" XML document.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/test_server.h"

namespace testserver {

inline constexpr const char* kQuestionSubmitPath = "/question/insert";
inline constexpr const char* kQuestionListPath = "/question/query";

struct FiledQuestion {
    std::string typeId, title, text, role, answer;
};

class QuestionService {
public:
    explicit QuestionService(TestServer& server);
    // The questions filed for a player id, in order.
    std::vector<FiledQuestion> questions(const std::string& playerId) const;
    // Files a question directly (with an answer), as earlier sessions would have.
    void file(const std::string& playerId, FiledQuestion question);

private:
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, std::vector<FiledQuestion>> questions;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace testserver
