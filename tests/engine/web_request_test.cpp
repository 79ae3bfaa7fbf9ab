#include "engine/services.h"
#include "engine/web_request.h"

#include "engine/filesystem.h"
#include "engine/log.h"
#include "testing/http/loopback_server.h"

#include <gtest/gtest.h>

#include <concepts>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "text_bytes.h"

using engine::FakeWebAnswer;
using engine::FileSystem;
using engine::Log;
using engine::LogCapture;
using engine::LogLevel;
using engine::WebRequest;
using engine::WebRequests;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kWaitMs = 10'000;

// Routines wait on requests through the common asynchronous-operation base.
static_assert(std::derived_from<WebRequest, engine::AsyncOperation>);

using enginetest::bytesOf;

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsoleOutput(false);
        std::string pattern = (fs::temp_directory_path() / "vermilion-web-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override {
        engine::resetAllServices();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    fs::path m_root;
};

class WebRequestHttpTest : public WebRequestTest {
protected:
    httptest::LoopbackServer m_server;
};

TEST_F(WebRequestHttpTest, OkAnswerGivesBodyCodeAndDeclaredSize) {
    m_server.answer("/notice.xml", 200, "<RootNotice/>", "text/xml");
    auto request = WebRequest::get(m_server.url("/notice.xml"));
    ASSERT_TRUE(WebRequests::pollUntil(*request, kWaitMs)) << request->error();
    EXPECT_FALSE(request->hasError()) << request->error();
    EXPECT_FALSE(request->failed());
    EXPECT_EQ(request->progress(), 1.0);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "<RootNotice/>");
    EXPECT_EQ(request->bytes(), bytesOf("<RootNotice/>"));
    EXPECT_EQ(request->declaredSize(), 13);
    EXPECT_EQ(WebRequests::pendingCount(), 0u);
}

TEST_F(WebRequestHttpTest, ErrorStatusIsAnErrorWithItsCodeAndBody) {
    m_server.answer("/gone", 404, "not here");
    m_server.answer("/broken", 500, "");
    struct Case {
        const char* path;
        long code;
        const char* body;
    };
    for (const Case& c : {Case{"/gone", 404, "not here"}, Case{"/broken", 500, ""},
                          Case{"/unregistered", 404, nullptr}}) {
        LogCapture capture;
        auto request = WebRequest::get(m_server.url(c.path));
        ASSERT_TRUE(WebRequests::pollUntil(*request, kWaitMs)) << c.path;
        EXPECT_TRUE(request->hasError()) << c.path;
        EXPECT_TRUE(request->failed()) << c.path;
        EXPECT_EQ(request->responseCode(), c.code) << c.path;
        EXPECT_NE(request->error().find(std::to_string(c.code)), std::string::npos)
            << request->error();
        if (c.body) {
            EXPECT_EQ(request->text(), c.body);
        }
        EXPECT_TRUE(capture.contains(LogLevel::Warning, c.path)) << capture.text();
    }
}

TEST_F(WebRequestHttpTest, DeclaredSizeOnlyWhenTheServerAnnouncesOne) {
    m_server.server().Get("/chunked", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [](size_t, httplib::DataSink& sink) {
                                                  sink.write("abc", 3);
                                                  sink.write("defg", 4);
                                                  sink.done();
                                                  return true;
                                              });
    });
    auto request = WebRequest::get(m_server.url("/chunked"));
    ASSERT_TRUE(WebRequests::pollUntil(*request, kWaitMs));
    EXPECT_FALSE(request->hasError()) << request->error();
    EXPECT_EQ(request->text(), "abcdefg");
    EXPECT_EQ(request->declaredSize(), std::nullopt);
}

TEST_F(WebRequestHttpTest, PostSendsItsBodyAndContentType) {
    m_server.server().Post(
        "/submit", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "|" + request.body,
                                 "text/plain");
        });
    auto request = WebRequest::post(m_server.url("/submit"), "a=1&b=%E4%BD%A0");
    ASSERT_TRUE(WebRequests::pollUntil(*request, kWaitMs));
    EXPECT_EQ(request->text(), "application/x-www-form-urlencoded|a=1&b=%E4%BD%A0");
    EXPECT_EQ(request->method(), "POST");
}

TEST_F(WebRequestHttpTest, TimeoutEndsAStalledRequestWithAnError) {
    // Shared with the server's worker, which may wake after this test body has returned.
    struct Gate {
        std::mutex mutex;
        std::condition_variable released;
        bool open = false;
    };
    auto gate = std::make_shared<Gate>();
    m_server.server().Get("/stall", [gate](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(gate->mutex);
        gate->released.wait(lock, [&] { return gate->open; });
        response.set_content("late", "text/plain");
    });
    auto request = WebRequest::get(m_server.url("/stall"), 0.1);
    EXPECT_EQ(request->timeoutSeconds(), 0.1);
    bool done = WebRequests::pollUntil(*request, kWaitMs);
    {
        std::lock_guard lock(gate->mutex);
        gate->open = true;
    }
    gate->released.notify_all();
    ASSERT_TRUE(done);
    EXPECT_TRUE(request->hasError());
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_NE(request->error().find("imed out"), std::string::npos) << request->error();
}

TEST_F(WebRequestHttpTest, CancelStopsAPendingTransferWithoutItsCallback) {
    bool called = false;
    auto request = WebRequest::get(m_server.url("/whatever"));
    request->onDone([&](WebRequest&) { called = true; });
    request->cancel();
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->hasError());
    EXPECT_EQ(request->error(), "Request cancelled");
    EXPECT_EQ(WebRequests::pendingCount(), 0u);
    WebRequests::poll();
    EXPECT_FALSE(called);
    request->cancel();  // a second cancel changes nothing
    EXPECT_EQ(request->error(), "Request cancelled");
}

TEST_F(WebRequestTest, RefusedConnectionIsAnErrorWithoutACode) {
    httptest::RefusingPort port;
    LogCapture capture;
    auto request = WebRequest::get(port.url("/serverlist.xml"));
    ASSERT_TRUE(WebRequests::pollUntil(*request, kWaitMs));
    EXPECT_TRUE(request->hasError());
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_TRUE(request->bytes().empty());
    EXPECT_FALSE(request->error().empty());
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "/serverlist.xml")) << capture.text();
}

TEST_F(WebRequestTest, FileUrlsInEveryFormReadTheFile) {
    fs::path file = m_root / "audio" / "line_01";
    ASSERT_TRUE(FileSystem::writeText(file, "voice bytes"));
    const std::string absolute = file.string();  // begins with "/"
    const std::string urls[] = {
        "file://" + absolute.substr(1),
        "file://" + absolute,
        "file:///" + absolute,
    };
    for (const std::string& url : urls) {
        auto request = WebRequest::get(url);
        EXPECT_FALSE(request->isDone()) << url;
        WebRequests::poll();
        ASSERT_TRUE(request->isDone()) << url;
        EXPECT_FALSE(request->hasError()) << url << ": " << request->error();
        EXPECT_EQ(request->text(), "voice bytes") << url;
        EXPECT_EQ(request->declaredSize(), 11) << url;
        EXPECT_EQ(request->responseCode(), 0) << url;
    }
}

TEST_F(WebRequestTest, UnreadableFilesAndBadUrlsAreErrors) {
    ASSERT_TRUE(FileSystem::createDirectory(m_root / "dir"));
    struct Case {
        std::string url;
        std::string error;
    };
    const Case cases[] = {
        {"file://" + (m_root / "missing.ab").string(), "No such file or directory"},
        {"file://" + (m_root / "dir").string(), "is a directory"},
        {"file:///", "malformed file URL"},
        {"ftp://127.0.0.1/a", "unsupported URL scheme"},
        {"", "empty URL"},
    };
    for (const Case& c : cases) {
        auto request = WebRequest::get(c.url);
        EXPECT_FALSE(request->isDone()) << c.url;
        EXPECT_FALSE(request->hasError()) << c.url;
        WebRequests::poll();
        ASSERT_TRUE(request->isDone()) << c.url;
        EXPECT_TRUE(request->hasError()) << c.url;
        EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
        EXPECT_TRUE(request->bytes().empty());
    }
}

TEST_F(WebRequestTest, CompletionIsNeverInsideTheStartingCall) {
    WebRequests::registerFakeText("http://fake.test/a", "fake");
    ASSERT_TRUE(FileSystem::writeText(m_root / "f.txt", "file"));
    httptest::RefusingPort port;
    const std::string urls[] = {
        "http://fake.test/a",
        "file://" + (m_root / "f.txt").string(),
        "file://" + (m_root / "missing").string(),
        "gopher://x",
        port.url("/"),
    };
    std::vector<std::string> completed;
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const std::string& url : urls) {
        auto request = WebRequest::get(url);
        EXPECT_FALSE(request->isDone()) << url;
        request->onDone([&](WebRequest& r) { completed.push_back(r.url()); });
        requests.push_back(request);
    }
    EXPECT_TRUE(completed.empty());
    for (const auto& request : requests) ASSERT_TRUE(WebRequests::pollUntil(*request, kWaitMs));
    EXPECT_EQ(completed.size(), std::size(urls));

    // A request started from a completion callback waits for the next poll too.
    std::shared_ptr<WebRequest> second;
    auto first = WebRequest::get("http://fake.test/a");
    first->onDone([&](WebRequest&) { second = WebRequest::get("http://fake.test/a"); });
    WebRequests::poll();
    ASSERT_TRUE(first->isDone());
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isDone());
    WebRequests::poll();
    EXPECT_TRUE(second->isDone());
}

TEST_F(WebRequestTest, FakesWinOverNetworkAndFiles) {
    ASSERT_TRUE(FileSystem::writeText(m_root / "real.txt", "real"));
    const std::string fileUrl = "file://" + (m_root / "real.txt").string();
    httptest::RefusingPort port;
    const std::string httpUrl = port.url("/res/res.txt");

    WebRequests::registerFake(httpUrl, bytesOf("short"), 9);
    WebRequests::registerFakeText(fileUrl, "faked file");
    auto http = WebRequest::get(httpUrl);
    auto file = WebRequest::get(fileUrl);
    WebRequests::poll();
    ASSERT_TRUE(http->isDone());
    EXPECT_FALSE(http->hasError());
    EXPECT_EQ(http->text(), "short");
    EXPECT_EQ(http->declaredSize(), 9) << "a declared size lets callers see truncation";
    EXPECT_EQ(http->responseCode(), 200);
    EXPECT_EQ(file->text(), "faked file");
    EXPECT_EQ(file->declaredSize(), std::nullopt);

    // An exact fake may be asked for again; an error fake fails like a lost connection.
    WebRequests::registerFake(httpUrl, {}, std::nullopt, "Could not connect");
    auto failed = WebRequest::get(httpUrl);
    WebRequests::poll();
    EXPECT_TRUE(failed->hasError());
    EXPECT_EQ(failed->error(), "Could not connect");
    EXPECT_EQ(failed->responseCode(), 0);

    FakeWebAnswer notFound;
    notFound.responseCode = 404;
    WebRequests::registerFake(httpUrl, notFound);
    auto missing = WebRequest::get(httpUrl);
    WebRequests::poll();
    EXPECT_TRUE(missing->hasError());
    EXPECT_EQ(missing->responseCode(), 404);

    // Without fakes the real file is read again.
    WebRequests::clearFakes();
    auto real = WebRequest::get(fileUrl);
    WebRequests::poll();
    EXPECT_EQ(real->text(), "real");
}

TEST_F(WebRequestTest, FetcherAnswersUrlsWithoutAnExactFake) {
    WebRequests::setFakeFetcher([](std::string_view url) -> std::optional<FakeWebAnswer> {
        if (url.rfind("http://gift.test/exchange?", 0) != 0) return std::nullopt;
        FakeWebAnswer answer;
        answer.bytes = bytesOf("0");
        return answer;
    });
    WebRequests::registerFakeText("http://gift.test/exchange?keyCode=exact", "exact");
    auto fetched = WebRequest::get("http://gift.test/exchange?userName=a&keyCode=b");
    auto exact = WebRequest::get("http://gift.test/exchange?keyCode=exact");
    auto other = WebRequest::get("gift://elsewhere");
    WebRequests::poll();
    EXPECT_EQ(fetched->text(), "0");
    EXPECT_EQ(exact->text(), "exact");
    EXPECT_TRUE(other->hasError());
}

TEST_F(WebRequestTest, HeldFakeStaysPendingUntilReleased) {
    FakeWebAnswer held;
    held.held = true;
    WebRequests::registerFake("http://slow.test/notice", held);
    auto request = WebRequest::get("http://slow.test/notice");
    for (int frame = 0; frame < 3; ++frame) WebRequests::poll();
    EXPECT_FALSE(request->isDone());
    EXPECT_FALSE(WebRequests::pollUntil(*request, kWaitMs)) << "returns at once";
    EXPECT_EQ(WebRequests::pendingCount(), 1u);

    WebRequests::registerFakeText("http://slow.test/notice", "at last");
    WebRequests::poll();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), "at last");

    // A held request whose fake disappears fails instead of hanging for ever.
    WebRequests::registerFake("http://slow.test/notice", held);
    auto orphan = WebRequest::get("http://slow.test/notice");
    WebRequests::poll();
    WebRequests::clearFakes();
    WebRequests::poll();
    EXPECT_TRUE(orphan->hasError());

    WebRequests::registerFake("http://slow.test/held-again", held);
    auto cancelled = WebRequest::get("http://slow.test/held-again");
    WebRequests::poll();
    cancelled->cancel();
    EXPECT_EQ(WebRequests::pendingCount(), 0u);
    EXPECT_EQ(cancelled->error(), "Request cancelled");
}

TEST_F(WebRequestTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    WebRequests::registerFakeText("http://fake.test/x", "x");
    auto first = WebRequest::get("http://fake.test/x");
    auto second = WebRequest::get("http://fake.test/x");
    bool secondCalled = false;
    first->onDone([](WebRequest&) { throw std::runtime_error("handler broke"); });
    second->onDone([&](WebRequest&) { secondCalled = true; });
    LogCapture capture;
    WebRequests::poll();
    EXPECT_TRUE(capture.contains(LogLevel::Error, "handler broke")) << capture.text();
    EXPECT_TRUE(secondCalled);
}

TEST_F(WebRequestTest, HistoryRecordsRequestsAndLogsHideQueryValues) {
    httptest::RefusingPort port;
    const std::string url = port.url("/invite?sign=0123abcd&user=me");
    auto unrecorded = WebRequest::get("gopher://before");
    WebRequests::setRecording(true);
    LogCapture capture;
    auto request = WebRequest::get(url);
    auto post = WebRequest::post("gopher://x", "body");
    ASSERT_TRUE(WebRequests::pollUntil(*request, kWaitMs));
    WebRequests::poll();
    EXPECT_TRUE(capture.contains("/invite")) << capture.text();
    EXPECT_FALSE(capture.contains("0123abcd")) << capture.text();
    WebRequests::setRecording(false);
    auto withLogin =
        WebRequest::get("http://agent:hunter2@127.0.0.1:" + std::to_string(port.port()) + "/roles");
    ASSERT_TRUE(WebRequests::pollUntil(*withLogin, kWaitMs));
    EXPECT_TRUE(capture.contains("127.0.0.1")) << capture.text();
    EXPECT_FALSE(capture.contains("hunter2")) << capture.text();

    auto history = WebRequests::history();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].method, "GET");
    EXPECT_EQ(history[0].url, url);
    EXPECT_EQ(history[1].method, "POST");
    EXPECT_EQ(history[1].body, "body");
    WebRequests::reset();
    EXPECT_TRUE(WebRequests::history().empty());
}

}  // namespace
