/*
 * Answers two GET endpoints of the test server's HTTP service from one shared map of player id to
 * questions. Both handlers accept a request only when its MD5String is the lower-case MD5 of a
 * non-empty playerId. Submit appends to the player's list and replies in JSON, while list writes
 * what is stored as XML. questions() and file() reach the same map from the test's side, so the
 * map is read and changed under one mutex.
 */
#include "testing/server/question_service.h"

#include <pugixml.hpp>

#include <sstream>

#include "core/md5.h"
#include "testing/http/loopback_server.h"

namespace testserver {

// Each handler holds its own reference to the state, so the routes keep working on valid data even
// after this object is gone.
QuestionService::QuestionService(TestServer& server) {
    auto state = m_state;
    auto& http = server.http().server();
    http.Get(kQuestionSubmitPath, [state](const httplib::Request& req, httplib::Response& res) {
        const std::string player = req.get_param_value("playerId");
        const bool ok = !player.empty() && req.get_param_value("MD5String") == core::md5LowerHex(player) &&
                        !req.get_param_value("questionText").empty() &&
                        !req.get_param_value("questionTitle").empty();
        if (ok) {
            // The checks above touch only the request, so the lock covers just the append. A
            // question filed here has an empty answer; file() can store one that has an answer.
            std::lock_guard lock(state->mutex);
            state->questions[player].push_back({req.get_param_value("questionTypeId"),
                                                req.get_param_value("questionTitle"),
                                                req.get_param_value("questionText"),
                                                req.get_param_value("gameRole"), ""});
        }
        res.set_content(ok ? R"({"result":1,"msg":null})" : R"({"result":0,"msg":"refused"})",
                        "application/json");
    });
    http.Get(kQuestionListPath, [state](const httplib::Request& req, httplib::Response& res) {
        const std::string player = req.get_param_value("playerId");
        pugi::xml_document doc;
        auto root = doc.append_child("redbarrow");
        // A refused request still gets a document, with a bare root. An accepted one has a
        // "questions" element, which is empty for a player without questions.
        if (!player.empty() && req.get_param_value("MD5String") == core::md5LowerHex(player)) {
            auto list = root.append_child("questions");
            std::lock_guard lock(state->mutex);
            for (const auto& q : state->questions[player]) {
                auto node = list.append_child("question");
                node.append_child("questionTypeId").text().set(q.typeId.c_str());
                node.append_child("questionTitle").text().set(q.title.c_str());
                node.append_child("questionText").text().set(q.text.c_str());
                node.append_child("gameRole").text().set(q.role.c_str());
                node.append_child("answerText").text().set(q.answer.c_str());
            }
        }
        std::ostringstream out;
        doc.save(out);
        res.set_content(out.str(), "text/xml");
    });
}

std::vector<FiledQuestion> QuestionService::questions(const std::string& playerId) const {
    std::lock_guard lock(m_state->mutex);
    auto it = m_state->questions.find(playerId);
    // Looks up with find, not operator[], so asking about an unknown player adds no entry to the
    // map.
    return it == m_state->questions.end() ? std::vector<FiledQuestion>{} : it->second;
}

void QuestionService::file(const std::string& playerId, FiledQuestion question) {
    std::lock_guard lock(m_state->mutex);
    m_state->questions[playerId].push_back(std::move(question));
}

}  // namespace testserver
