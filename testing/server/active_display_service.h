// The activity board's document on the test server's loopback HTTP: a login-notice document
// ("RootNotice" with one notice and an "activedisplay" section of the cards set here), as the
// update-information address serves it. Tests may pad the document past the client's size cap
// or give a card a link type the client does not know.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/test_server.h"

namespace testserver {

inline constexpr const char* kActiveDisplayPath = "/notice/login_notice.xml";

struct BoardCard {
    int activeId = 0;
    std::string title, startTime, endTime, content, image;
    int linkType = 0;
    int param = 0;
    int sort = 0;
};

class ActiveDisplayService {
public:
    explicit ActiveDisplayService(TestServer& server);
    // The document's address on the server's loopback HTTP.
    std::string url() const;
    void setCards(std::vector<BoardCard> cards);
    // A comment of this many bytes goes before the cards (0: none).
    void setPadding(std::size_t bytes);
    // How many times the document was asked for.
    int requests() const;
    // The document as served now.
    std::string document() const;

    // Two cards for the demo and the tests: sign-in (link 6, the sign-in award page 8) and the online gift.
    static std::vector<BoardCard> sampleCards();

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<BoardCard> cards;
        std::size_t padding = 0;
        int requests = 0;
    };
    static std::string render(const State& state);
    std::shared_ptr<State> m_state = std::make_shared<State>();
    TestServer& m_server;
};

}  // namespace testserver
