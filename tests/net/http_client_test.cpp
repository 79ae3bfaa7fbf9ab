// The form-style HTTP client: query and form building, interceptors, the pool of client
// components, failures and failing callbacks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "net/http_client.h"

namespace nettest {
namespace {

using net::HttpClient;

// The client and the web layer are reached through static calls, so their state outlives a single
// test. Resetting on both sides gives each test an empty start, which the exact pool sizes and
// history counts below depend on.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        engine::resetAllServices();
        engine::WebRequests::setRecording(true);
    }
    // This body runs before the members are destroyed, so the services are reset while world and
    // log still exist.
    ~HttpClientTest() override {
        engine::resetAllServices();
    }

    // Steps frames until the predicate holds; at most `frames`.
    bool stepUntil(const std::function<bool()>& pred, int frames = 10) {
        // The predicate is checked before each step, so a condition that already holds costs no
        // frame. The default limit of 10 steps covers 1.0 s of frame time.
        for (int i = 0; i < frames && !pred(); ++i) world.step(0.1);
        return pred();
    }

    // Returns copies in history order, so back() is the latest request. Callers need at least one
    // recorded request before using back().
    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const auto& record : engine::WebRequests::history()) out.push_back(record.url);
        return out;
    }

    // Declared before world and therefore destroyed after it: lines logged while the world goes
    // down still find the capture alive.
    engine::LogCapture log;
    engine::World world;
};

TEST_F(HttpClientTest, QueryIsBuiltInTheGivenOrderAndEncoded) {
    struct Case {
        const char* name;
        std::optional<HttpClient::Parameters> parameters;
        std::string url;
    };
    // No parameters and an empty list both leave the address without a question mark. In the
    // encoded case the space becomes %20, the reserved characters & = / become %26 %3D %2F, and
    // the single byte E5 is escaped as it stands, without conversion to UTF-8.
    const std::vector<Case> cases = {
        {"absent", std::nullopt, "http://svc/q"},
        {"empty", HttpClient::Parameters{}, "http://svc/q"},
        {"in order", HttpClient::Parameters{{"a", "1"}, {"b", "2"}}, "http://svc/q?a=1&b=2"},
        {"reversed order kept", HttpClient::Parameters{{"b", "2"}, {"a", "1"}},
         "http://svc/q?b=2&a=1"},
        {"encoded", HttpClient::Parameters{{"na me", "a&b=c/\xE5"}},
         "http://svc/q?na%20me=a%26b%3Dc%2F%E5"},
    };
    // The fetcher ignores the address it is given, so a wrongly built one is still answered and
    // shows up in the address comparison instead of as a missing answer.
    engine::WebRequests::setFakeFetcher([](std::string_view) {
        engine::FakeWebAnswer answer;
        answer.bytes = {'o', 'k'};
        return answer;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::WebRequests::setRecording(false);
        engine::WebRequests::setRecording(true);
        std::optional<std::string> answer;
        // A separate flag, because an empty optional is also a possible answer and could not be
        // told from no answer yet.
        bool answered = false;
        HttpClient::HttpGet("http://svc/q", c.parameters, [&](std::optional<std::string> text) {
            answered = true;
            answer = std::move(text);
        });
        ASSERT_TRUE(stepUntil([&] { return answered; }));
        EXPECT_EQ(answer, std::optional<std::string>("ok"));
        EXPECT_EQ(urls().back(), c.url);
    }
}

TEST_F(HttpClientTest, AFailingAnswerHandlerIsLoggedWithoutTheQuery) {
    engine::WebRequests::setFakeFetcher([](std::string_view) {
        engine::FakeWebAnswer answer;
        answer.bytes = {'o', 'k'};
        return answer;
    });
    bool answered = false;
    // Sensitive text sits in three places here: the user part, the query already in the address,
    // and the added parameter. The log may show only the address with its query cut to "?...".
    HttpClient::HttpGet("http://user:pw@svc/q?sign=s3cret", HttpClient::Parameters{{"t", "s3cret"}},
                        [&](std::optional<std::string>) {
                            // Set before the throw, otherwise the wait below would never see that
                            // the handler ran.
                            answered = true;
                            throw std::runtime_error("handler broke");
                        });
    ASSERT_TRUE(stepUntil([&] { return answered; }));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "http://svc/q?...")) << log.text();
    EXPECT_FALSE(log.contains("s3cret")) << log.text();
    EXPECT_FALSE(log.contains("pw@")) << log.text();
}

TEST_F(HttpClientTest, PostSendsTheFieldsAsAForm) {
    engine::WebRequests::registerFakeText("http://svc/p", "done");
    std::optional<std::string> answer;
    HttpClient::HttpPost("http://svc/p", HttpClient::Parameters{{"user", "a b"}, {"n", "1"}},
                         [&](std::optional<std::string> text) { answer = std::move(text); });
    // Waiting on the value itself is enough here: a failed request would leave it empty and use up
    // the frames.
    ASSERT_TRUE(stepUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, "done");
    ASSERT_EQ(engine::WebRequests::history().size(), 1u);
    EXPECT_EQ(engine::WebRequests::history()[0].method, "POST");
    // The pairs keep their given order, and the space is sent as %20, not as a plus sign.
    EXPECT_EQ(engine::WebRequests::history()[0].body, "user=a%20b&n=1");
}

TEST_F(HttpClientTest, InterceptorAnswersInTheNextFrameWithoutANetworkCall) {
    std::vector<std::string> seen;
    HttpClient::RegisterGetInterception(
        "http://svc/i", 0,
        [&](const std::string& url, const std::optional<HttpClient::Parameters>& parameters,
            const HttpClient::ResponseCallback& callback) {
            seen.push_back(url + " " + std::to_string(parameters ? parameters->size() : 0));
            callback("intercepted");
        });
    HttpClient::RegisterGetInterception("http://svc/i", 5, nullptr);  // no listener: ignored
    std::optional<std::string> answer;
    HttpClient::HttpGet("http://svc/i", HttpClient::Parameters{{"k", "v"}},
                        [&](std::optional<std::string> text) { answer = std::move(text); });
    // Even with a delay of 0 the answer must not arrive inside HttpGet itself; callers can rely on
    // it coming from a later frame.
    EXPECT_FALSE(answer.has_value());
    world.step(0.1);
    EXPECT_EQ(answer, std::optional<std::string>("intercepted"));
    EXPECT_EQ(seen, std::vector<std::string>{"http://svc/i 1"});
    EXPECT_TRUE(engine::WebRequests::history().empty());
    // An intercepted request takes a client from the pool too, and gives it back once answered.
    EXPECT_EQ(HttpClient::idleCount(), 1u);
}

TEST_F(HttpClientTest, InterceptorWithADelayWaitsRealTime) {
    // Set by the interceptor itself, which never calls its callback: the test measures when the
    // interceptor runs, and the request passes no callback.
    bool answered = false;
    HttpClient::RegisterPostInterception(
        "http://svc/d", 0.5,
        [&](const std::string&, const auto&, const HttpClient::ResponseCallback&) {
            answered = true;
        });
    HttpClient::HttpPost("http://svc/d", std::nullopt, {});
    world.time().setTimeScale(0);  // a paused game does not hold the answer back
    // Four steps make 0.4 s, still short of the 0.5 s delay; the fifth reaches it.
    for (int i = 0; i < 4; ++i) world.step(0.1);
    EXPECT_FALSE(answered);
    world.step(0.1);
    EXPECT_TRUE(answered);
}

TEST_F(HttpClientTest, ClientsArePooledAndReused) {
    engine::FakeWebAnswer held;
    held.bytes = {'x'};
    // Keeps the slow request open while the fast one finishes, so the two overlap and need a
    // client each.
    held.held = true;
    engine::WebRequests::registerFake("http://svc/slow", held);
    engine::WebRequests::registerFakeText("http://svc/fast", "y");
    int answers = 0;
    HttpClient::HttpGet("http://svc/slow", std::nullopt, [&](auto) { ++answers; });
    HttpClient::HttpGet("http://svc/fast", std::nullopt, [&](auto) { ++answers; });
    engine::GameObject* host = HttpClient::hostObject();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->name(), "HttpClient");
    std::vector<HttpClient*> clients = host->getComponents<HttpClient>();
    ASSERT_EQ(clients.size(), 2u);
    ASSERT_TRUE(stepUntil([&] { return answers == 1; }));
    EXPECT_EQ(HttpClient::idleCount(), 1u);  // the fast one is back

    // Registering the address again without the hold lets the request already under way finish.
    held.held = false;
    engine::WebRequests::registerFake("http://svc/slow", held);
    ASSERT_TRUE(stepUntil([&] { return answers == 2; }));
    EXPECT_EQ(HttpClient::idleCount(), 2u);
    // The next request takes the client that came back first: the one of the fast request.
    EXPECT_EQ(HttpClient::getHttpClient(), clients[1]);
}

TEST_F(HttpClientTest, FailureAnswersNothingAndTheClientReturns) {
    engine::WebRequests::registerFake("http://svc/err", {}, std::nullopt, "refused");
    bool called = false;
    // Starts with a value, so an empty result proves that the callback was handed nothing, not
    // that it was never called.
    std::optional<std::string> answer = "unset";
    HttpClient::HttpGet("http://svc/err", std::nullopt, [&](std::optional<std::string> text) {
        called = true;
        answer = std::move(text);
    });
    ASSERT_TRUE(stepUntil([&] { return called; }));
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(HttpClient::idleCount(), 1u);

    HttpClient::HttpGet("http://svc/err", std::nullopt, {});  // no callback at all
    // The count falls to 0 while the request holds the client, so 1 means it came back even
    // without a callback. The single component checked next shows that it was reused.
    ASSERT_TRUE(stepUntil([&] { return HttpClient::idleCount() == 1; }));
    EXPECT_EQ(HttpClient::hostObject()->getComponents<HttpClient>().size(), 1u);
}

TEST_F(HttpClientTest, FailingCallbackIsLoggedAndTheClientReturns) {
    engine::WebRequests::registerFakeText("http://svc/t", "z");
    HttpClient::HttpGet("http://svc/t", std::nullopt,
                        [](auto) { throw std::runtime_error("screen gone"); });
    // Waits on the pool because the callback leaves no flag. The exception must also stay inside
    // the step, or it would end the test here.
    ASSERT_TRUE(stepUntil([] { return HttpClient::idleCount() == 1; }));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "screen gone"));

    // The failure line shows the address without credentials or query values.
    engine::WebRequests::registerFakeText("http://user:pw@svc/t?token=abc", "z");
    // The token is passed as a parameter and the fake is registered under the complete address
    // with its query. The address given here has no query of its own, so the expected log line
    // ends at the path, without "?...".
    HttpClient::HttpGet("http://user:pw@svc/t", HttpClient::Parameters{{"token", "abc"}},
                        [](auto) { throw std::runtime_error("gone again"); });
    ASSERT_TRUE(stepUntil([&] { return log.contains("gone again"); }));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "of http://svc/t failed: gone again"))
        << log.text();
    EXPECT_FALSE(log.contains("abc"));
    EXPECT_FALSE(log.contains("pw@"));
}

}  // namespace
}  // namespace nettest
