/*
 * Serves a notice document over the test server's loopback HTTP and lets a test change its cards
 * and size between requests. The constructor registers a GET handler that counts the request and
 * renders the document from a shared State. The setters and getters work on that same State under
 * its mutex, because the HTTP server answers on threads of its own. A change therefore shows in
 * the next request.
 */
#include "testing/server/active_display_service.h"

#include <pugixml.hpp>

#include <sstream>

#include "testing/http/loopback_server.h"

namespace testserver {

ActiveDisplayService::ActiveDisplayService(TestServer& server) : m_server(server) {
    // The handler keeps its own reference to the state and never uses this, so the route stays
    // valid on the HTTP server after the service object is gone.
    auto state = m_state;
    server.http().server().Get(kActiveDisplayPath, [state](const httplib::Request&, httplib::Response& res) {
        std::string body;
        {
            // Counting and rendering share one lock, so a concurrent setCards() cannot change the
            // list halfway through a document.
            std::lock_guard lock(state->mutex);
            ++state->requests;
            body = render(*state);
        }
        res.set_content(body, "text/xml");
    });
}

std::string ActiveDisplayService::url() const { return m_server.http().url(kActiveDisplayPath); }

void ActiveDisplayService::setCards(std::vector<BoardCard> cards) {
    std::lock_guard lock(m_state->mutex);
    m_state->cards = std::move(cards);
}

void ActiveDisplayService::setPadding(std::size_t bytes) {
    std::lock_guard lock(m_state->mutex);
    m_state->padding = bytes;
}

int ActiveDisplayService::requests() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->requests;
}

// Renders without raising the request count.
std::string ActiveDisplayService::document() const {
    std::lock_guard lock(m_state->mutex);
    return render(*m_state);
}

std::vector<BoardCard> ActiveDisplayService::sampleCards() {
    return {
        {8, "Sign-in festival", "From the first day", "To the last day", "Sign in daily for double gifts.", "", 6, 8, 5},
        {40, "Online gift", "", "", "Stay online for gifts.", "", 0, 0, 0},
    };
}

std::string ActiveDisplayService::render(const State& state) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child("RootNotice");
    auto notice = root.append_child("loginnotice").append_child("notice");
    notice.append_child("title").text().set("Welcome");
    notice.append_child("content").text().set("The court opens its gates.");
    notice.append_child("image");
    notice.append_child("url");
    // The filler is one comment node, so the document grows without gaining a card.
    if (state.padding > 0) root.append_child(pugi::node_comment).set_value(std::string(state.padding, 'x').c_str());
    auto board = root.append_child("activedisplay");
    // Cards go out in the order they were set; sort is written as data and does not reorder them
    // here.
    for (const BoardCard& c : state.cards) {
        auto item = board.append_child("activeitem");
        item.append_child("activeId").text().set(c.activeId);
        item.append_child("title").text().set(c.title.c_str());
        item.append_child("startTime").text().set(c.startTime.c_str());
        item.append_child("endTime").text().set(c.endTime.c_str());
        item.append_child("content").text().set(c.content.c_str());
        item.append_child("image").text().set(c.image.c_str());
        item.append_child("LinkType").text().set(c.linkType);
        item.append_child("Param").text().set(c.param);
        item.append_child("sort").text().set(c.sort);
    }
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

}  // namespace testserver
