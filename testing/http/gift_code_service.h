// The gift-code service's stand-in: a handler on a loopback HTTP server at the path of the
// gift address. It records the decoded query of every request, so a test can check what the
// client put on the wire, and answers with a fixed text.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "testing/http/loopback_server.h"

namespace httptest {

class GiftCodeService {
public:
    using Query = std::multimap<std::string, std::string>;

    GiftCodeService(LoopbackServer& http, std::string path, std::string answer)
        : m_http(http), m_path(std::move(path)), m_answer(std::move(answer)) {
        m_http.server().Get(m_path, [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(m_mutex);
                m_queries.emplace_back(req.params.begin(), req.params.end());
                m_rawQueries.push_back(req.target);
            }
            res.set_content(m_answer, "text/plain");
        });
    }

    std::string url() const { return m_http.url(m_path); }
    std::vector<Query> queries() const {
        std::lock_guard lock(m_mutex);
        return m_queries;
    }
    // The request targets as they arrived (path and the encoded query).
    std::vector<std::string> targets() const {
        std::lock_guard lock(m_mutex);
        return m_rawQueries;
    }

private:
    LoopbackServer& m_http;
    std::string m_path;
    std::string m_answer;
    mutable std::mutex m_mutex;
    std::vector<Query> m_queries;
    std::vector<std::string> m_rawQueries;
};

}  // namespace httptest
