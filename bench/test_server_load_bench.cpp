// The test server as a long-running sandbox under load: the executable is started with N
// accounts, N clients log in and each sends, in turn and one at a time, the rank list, the mail
// list, the VIP page and the time check for the run's length (60 s), waiting for each answer
// before the next. It reports the answers a second in the first and the last window (10 s, or a
// third of a shorter run), the server's memory growth after the first window, and the answers'
// latency (p50, p99, longest). The goals at N = 100: the last window at least 80 % of the
// first, at most 10 MB grown, p99 under 20 ms. A second benchmark measures the server's memory
// while clients connect, log in, ask one thing and close, over and over.
//
// Settings from the environment: VERMILION_LOAD_SECONDS (the run's length, for a quick run),
// VERMILION_LOAD_SERVER (another build's server, to compare two builds with the same driver),
// VERMILION_LOAD_STATE (non-empty: the server keeps its accounts in a --state file as well).
#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/async_socket.h"
#include "net/wire_frame.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_mail.pb.h"
#include "protocol/module_rank.pb.h"
#include "protocol/wire.h"
#include "work_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

const fs::path& workFolder() { return benchwork::workFolder("vermilion-load-bench"); }

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

double runSeconds() {
    const std::string text = environment("VERMILION_LOAD_SECONDS");
    const double seconds = text.empty() ? 60.0 : std::atof(text.c_str());
    return seconds > 0 ? seconds : 60.0;
}

// The server's resident memory in bytes, from /proc; 0 when it cannot be read.
std::size_t residentBytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return static_cast<std::size_t>(std::atoll(line.c_str() + 6)) * 1024;
    }
    return 0;
}

// The server executable, started with its output on a pipe that a thread of this one reads (as
// a log file would take it), so that its printing costs what it costs in the sandbox.
class ServerProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& args) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        const int started = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        if (started != 0) {
            m_pid = -1;
            ::close(pipeEnds[0]);
            return;
        }
        m_reader = std::thread([this, fd = pipeEnds[0]] { readOutput(fd); });
    }

    ~ServerProcess() {
        stop();
        if (m_reader.joinable()) m_reader.join();
    }

    pid_t pid() const { return m_pid; }

    // The port from the server's "listening" line; nothing when it ended or said nothing within
    // the bound.
    std::optional<int> waitForPort(std::chrono::seconds bound) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, bound, [this] { return m_port > 0 || m_ended; });
        if (m_port > 0) return m_port;
        return std::nullopt;
    }

    // Ends the server as the scripts do (SIGTERM); its exit status, or -1.
    int stop() {
        if (m_pid <= 0) return m_status;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        m_status = ::waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_pid = -1;
        return m_status;
    }

    // The start of its output, for a failure's message.
    std::string head() {
        std::lock_guard lock(m_mutex);
        return m_head;
    }

private:
    void readOutput(int fd) {
        static constexpr std::string_view kListening = "test server listening on 127.0.0.1:";
        char buffer[65536];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            std::lock_guard lock(m_mutex);
            if (m_port > 0) continue;
            m_head.append(buffer, static_cast<std::size_t>(n));
            if (const auto at = m_head.find(kListening); at != std::string::npos) {
                m_port = std::atoi(m_head.c_str() + at + kListening.size());
                m_changed.notify_all();
            }
        }
        ::close(fd);
        std::lock_guard lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }

    pid_t m_pid = -1;
    int m_status = -1;
    std::thread m_reader;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_head;
    int m_port = 0;
    bool m_ended = false;
};

// One request of the round and the reply that answers it.
struct Request {
    protocol::MessageId id;
    protocol::MessageId reply;
    std::string body;
};

std::vector<Request> round() {
    auto body = [](const google::protobuf::Message& message, protocol::MessageId id) {
        std::string bytes = protocol::encode(message, id).value_or(std::string());
        // A message with no field set goes as the empty-message form, as the client sends it.
        return bytes.empty() ? std::string(net::kEmptyMessageBody) : bytes;
    };
    module_rank::PBMsgGetRankInfoReq rank;
    rank.set_rank_type(1);
    module_core::PBMsgGetRoleVipReq vip;
    vip.set_vip_selected(1);
    return {
        {module_rank::ID_C2S_RANK_INFO_REQ, module_rank::ID_S2C_RANK_INFO_RES,
         body(rank, module_rank::ID_C2S_RANK_INFO_REQ)},
        {module_mail::ID_C2S_MAIL_QUERY_LIST_REQ, module_mail::ID_S2C_MAIL_QUERY_LIST_RES,
         body(module_mail::PBMsgC2SQueryMailListReq{}, module_mail::ID_C2S_MAIL_QUERY_LIST_REQ)},
        {module_core::ID_C2S_ROLE_VIP_REQ, module_core::ID_S2C_ROLE_VIP_RES, body(vip, module_core::ID_C2S_ROLE_VIP_REQ)},
        {module_core::ID_C2S_TIME_VERIFY_REQ, module_core::ID_S2C_TIME_VERIFY_RES,
         body(module_core::PBMsgTimeVerifyReq{}, module_core::ID_C2S_TIME_VERIFY_REQ)},
    };
}

// What the clients measured together.
struct Tally {
    Clock::time_point start;
    std::vector<std::uint64_t> perSecond;  // answers by the second of the run they came in
    std::vector<double> latencyMs;
    std::uint64_t refusals = 0;
    std::uint64_t logins = 0;
    bool broken = false;  // a connection closed or sent a frame that describes no frame

    void answered(Clock::time_point sent, Clock::time_point now) {
        const auto second = static_cast<std::size_t>(std::chrono::duration<double>(now - start).count());
        if (second >= perSecond.size()) perSecond.resize(second + 1, 0);
        ++perSecond[second];
        latencyMs.push_back(std::chrono::duration<double, std::milli>(now - sent).count());
    }
};

// One account's connection: the login, then the round's requests one after another, each sent
// once the previous one's reply (or an error notice) came.
class LoadClient {
public:
    LoadClient(asio::io_context& io, int port, std::string account, const std::vector<Request>& requests,
               Tally& tally)
        : m_socket(io), m_account(std::move(account)), m_requests(requests), m_tally(tally) {
        m_socket.connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port)));
        m_socket.set_option(tcp::no_delay(true));
    }

    void start() {
        module_core::PBMsgLoginInfoReq login;
        login.set_username(m_account);
        sendFrame(module_core::ID_LOGIN_INFO_REQ, protocol::encode(login, module_core::ID_LOGIN_INFO_REQ).value_or(""));
        read();
    }

    // Sends the first request of the round: the measured part starts.
    void begin() {
        m_running = true;
        sendNext();
    }
    void finish() { m_running = false; }
    bool loggedIn() const { return m_loggedIn; }

private:
    void sendFrame(protocol::MessageId id, const std::string& body) {
        auto frame = std::make_shared<std::string>(
            net::buildRequestFrame(id, body, m_session, m_sequence++).value_or(std::string()));
        asio::async_write(m_socket, asio::buffer(*frame), [this, frame](const asio::error_code& ec, std::size_t) {
            if (ec) m_tally.broken = true;
        });
    }

    void sendNext() {
        if (!m_running) return;
        const Request& request = m_requests[m_next];
        m_awaited = request.reply;
        m_sentAt = Clock::now();
        sendFrame(request.id, request.body);
    }

    void read() {
        m_socket.async_read_some(asio::buffer(m_received.writePosition(), m_received.freeSpace()),
                                 [this](const asio::error_code& ec, std::size_t n) {
                                     if (ec) {
                                         if (m_running) m_tally.broken = true;
                                         return;
                                     }
                                     m_received.commit(n);
                                     takeFrames();
                                     read();
                                 });
    }

    void takeFrames() {
        protocol::MessageId id = 0;
        std::string_view body;
        std::size_t length = 0;
        while (true) {
            const net::ReceiveBuffer::Take take = m_received.takeFrame(id, body, length);
            if (take == net::ReceiveBuffer::Take::Incomplete) return;
            if (take == net::ReceiveBuffer::Take::Corrupt) {
                m_tally.broken = true;
                return;
            }
            if (id == module_core::ID_PLAYER_SESSION_NOTIFY && !m_loggedIn) {
                module_core::PBMsgPlayerSessionIDNotify notice;
                if (notice.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
                    m_session = notice.session_id();
                    m_sequence = static_cast<std::uint32_t>(notice.msg_sequence());
                }
                m_loggedIn = true;
                ++m_tally.logins;
                continue;
            }
            if (!m_running || m_awaited == 0) continue;
            const bool refused = id == module_core::ID_ERR_CODE_NOTICE;
            if (id != m_awaited && !refused) continue;
            if (refused) ++m_tally.refusals;
            m_tally.answered(m_sentAt, Clock::now());
            m_awaited = 0;
            m_next = (m_next + 1) % m_requests.size();
            sendNext();
        }
    }

    tcp::socket m_socket;
    std::string m_account;
    const std::vector<Request>& m_requests;
    Tally& m_tally;
    net::ReceiveBuffer m_received{2 * 65536};
    std::uint64_t m_session = 0;
    std::uint32_t m_sequence = 1;
    bool m_loggedIn = false;
    bool m_running = false;
    std::size_t m_next = 0;
    protocol::MessageId m_awaited = 0;
    Clock::time_point m_sentAt;
};

// The server's command line: every feature world, a free port, and `clients` accounts named
// prefix0, prefix1, ...; VERMILION_LOAD_SERVER names another build's server.
std::vector<std::string> serverArguments(int clients, const std::string& prefix) {
    const std::string serverPath = environment("VERMILION_LOAD_SERVER").empty()
                                       ? VERMILION_TEST_SERVER_PATH
                                       : environment("VERMILION_LOAD_SERVER");
    std::vector<std::string> args = {serverPath, "--port", "0", "--world", "all"};
    for (int i = 0; i < clients; ++i) {
        args.push_back("--account");
        args.push_back(prefix + std::to_string(i));
    }
    return args;
}

// The port of a server just started; nothing, with the benchmark skipped, when it did not start.
std::optional<int> startedPort(ServerProcess& server, benchmark::State& state) {
    const std::optional<int> port = server.waitForPort(std::chrono::seconds(60));
    if (!port)
        state.SkipWithError(("the server did not start: " + server.head().substr(0, 400)).c_str());
    return port;
}

double percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

void BM_TestServerUnderLoad(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const double seconds = runSeconds();
    // The first and the last window of the run: 10 s, or a third of a shorter run.
    const double window = std::min(10.0, seconds / 3);
    std::vector<std::string> args = serverArguments(clients, "load");
    const fs::path stateFile = workFolder() / ("state-" + std::to_string(clients) + ".json");
    if (!environment("VERMILION_LOAD_STATE").empty()) {
        fs::remove(stateFile);
        args.push_back("--state");
        args.push_back(stateFile.string());
    }
    for (auto _ : state) {
        ServerProcess server(args);
        const std::optional<int> port = startedPort(server, state);
        if (!port) return;
        asio::io_context io;
        Tally tally;
        const std::vector<Request> requests = round();
        std::vector<std::unique_ptr<LoadClient>> connections;
        for (int i = 0; i < clients; ++i) {
            connections.push_back(std::make_unique<LoadClient>(io, *port, "load" + std::to_string(i), requests, tally));
            connections.back()->start();
        }
        // The logins first, bounded; the measured run starts once every client is logged in.
        const auto loginBound = Clock::now() + std::chrono::seconds(60);
        while (tally.logins < static_cast<std::uint64_t>(clients) && !tally.broken && Clock::now() < loginBound)
            io.run_for(std::chrono::milliseconds(50));
        if (tally.logins < static_cast<std::uint64_t>(clients)) {
            state.SkipWithError("not every client logged in");
            return;
        }
        tally.start = Clock::now();
        for (auto& c : connections) c->begin();
        std::size_t residentAtWindow = 0;
        asio::steady_timer windowTimer(io, std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(window)));
        windowTimer.async_wait([&](const asio::error_code& ec) {
            if (!ec) residentAtWindow = residentBytes(server.pid());
        });
        io.run_for(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
        const std::size_t residentAtEnd = residentBytes(server.pid());
        for (auto& c : connections) c->finish();
        const int status = server.stop();
        if (tally.broken) state.SkipWithError("a connection broke during the run");
        if (status != 0) state.SkipWithError(("the server ended with status " + std::to_string(status)).c_str());

        // Whole seconds of the run only: the answers of its last, partial second are left out.
        const auto windowSeconds = static_cast<std::size_t>(std::max(1.0, std::floor(window)));
        const auto runWhole = static_cast<std::size_t>(std::floor(seconds));
        tally.perSecond.resize(std::max(tally.perSecond.size(), runWhole), 0);
        auto rate = [&](std::size_t from) {
            std::uint64_t n = 0;
            for (std::size_t s = from; s < from + windowSeconds; ++s) n += tally.perSecond[s];
            return static_cast<double>(n) / static_cast<double>(windowSeconds);
        };
        const double first = rate(0);
        const double last = rate(runWhole - windowSeconds);
        std::uint64_t answered = 0;
        for (std::uint64_t n : tally.perSecond) answered += n;
        state.counters["answered"] = static_cast<double>(answered);
        state.counters["refused"] = static_cast<double>(tally.refusals);
        state.counters["first_per_s"] = first;
        state.counters["last_per_s"] = last;
        state.counters["last_over_first"] = first > 0 ? last / first : 0;
        state.counters["mb_at_window"] = static_cast<double>(residentAtWindow) / 1e6;
        state.counters["mb_grown"] =
            (static_cast<double>(residentAtEnd) - static_cast<double>(residentAtWindow)) / 1e6;
        state.counters["p50_ms"] = percentile(tally.latencyMs, 0.50);
        state.counters["p99_ms"] = percentile(tally.latencyMs, 0.99);
        state.counters["max_ms"] = tally.latencyMs.empty()
                                       ? 0
                                       : *std::max_element(tally.latencyMs.begin(), tally.latencyMs.end());
    }
}
BENCHMARK(BM_TestServerUnderLoad)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One reconnecting client on a thread of its own, blocking: it connects, logs in, asks for the
// time check, waits for its answer and closes, as a client that comes back over and over.
class ReconnectingClient {
public:
    ReconnectingClient(int port, std::string account)
        : m_port(port), m_account(std::move(account)) {}

    // One round; false with the reason when the connection failed or the server did not answer.
    bool round(std::string& why) {
        asio::error_code ec;
        tcp::socket socket(m_io);
        socket.connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"),
                                     static_cast<unsigned short>(m_port)),
                       ec);
        if (ec) return fail(why, "connect: " + ec.message());
        socket.set_option(tcp::no_delay(true), ec);
        // A server that stops answering ends the run instead of holding it.
        const timeval bound{5, 0};
        ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        m_received.reset();
        module_core::PBMsgLoginInfoReq login;
        login.set_username(m_account);
        std::uint32_t sequence = 1;
        if (!write(socket, module_core::ID_LOGIN_INFO_REQ,
                   protocol::encode(login, module_core::ID_LOGIN_INFO_REQ).value_or(""), 0,
                   sequence++))
            return fail(why, "the login could not be written");
        std::string body;
        if (!readUntil(socket, module_core::ID_PLAYER_SESSION_NOTIFY, body))
            return fail(why, "no session notice");
        module_core::PBMsgPlayerSessionIDNotify notice;
        if (!notice.ParseFromString(body)) return fail(why, "the session notice does not decode");
        sequence = static_cast<std::uint32_t>(notice.msg_sequence());
        if (!write(socket, module_core::ID_C2S_TIME_VERIFY_REQ, std::string(net::kEmptyMessageBody),
                   notice.session_id(), sequence))
            return fail(why, "the time check could not be written");
        if (!readUntil(socket, module_core::ID_S2C_TIME_VERIFY_RES, body))
            return fail(why, "no time check answer");
        socket.shutdown(tcp::socket::shutdown_both, ec);
        socket.close(ec);
        return true;
    }

private:
    static bool fail(std::string& why, std::string what) {
        why = std::move(what);
        return false;
    }

    static bool write(tcp::socket& socket, protocol::MessageId id, const std::string& body,
                      std::uint64_t session, std::uint32_t sequence) {
        const std::optional<std::string> frame =
            net::buildRequestFrame(id, body, session, sequence);
        asio::error_code ec;
        return frame && asio::write(socket, asio::buffer(*frame), ec) == frame->size() && !ec;
    }

    // Reads until a frame with the id came (its body in `body`); the frames before it are skipped.
    bool readUntil(tcp::socket& socket, protocol::MessageId wanted, std::string& body) {
        while (true) {
            protocol::MessageId id = 0;
            std::string_view view;
            std::size_t length = 0;
            const net::ReceiveBuffer::Take take = m_received.takeFrame(id, view, length);
            if (take == net::ReceiveBuffer::Take::Corrupt) return false;
            if (take == net::ReceiveBuffer::Take::Frame) {
                if (id != wanted) continue;
                body.assign(view);
                return true;
            }
            if (m_received.freeSpace() == 0) m_received.ReflushReceiveBuffer();
            asio::error_code ec;
            const std::size_t n = socket.read_some(
                asio::buffer(m_received.writePosition(), m_received.freeSpace()), ec);
            if (ec || n == 0) return false;
            m_received.commit(n);
        }
    }

    asio::io_context m_io;
    int m_port;
    std::string m_account;
    net::ReceiveBuffer m_received{2 * 65536};
};

// The test server's memory while clients reconnect: four clients log in, ask for the time check
// and close, over and over, for 25,000 rounds in all. It reports the rounds a second, the
// server's memory once the first 5,000 are done (by then its record of the last 8,192 frames is
// full) and what it grew by over the other 20,000, per thousand rounds. The goal: flat (well
// under 1 MB a thousand; a server that kept every closed connection with its 64 KB read buffer
// grew by about 65 MB).
void BM_TestServerReconnects(benchmark::State& state) {
    constexpr int kClients = 4;
    constexpr std::uint64_t kRounds = 25000;
    constexpr std::uint64_t kWarmUp = 5000;
    const std::vector<std::string> args = serverArguments(kClients, "again");
    for (auto _ : state) {
        ServerProcess server(args);
        const std::optional<int> port = startedPort(server, state);
        if (!port) return;
        std::atomic<std::uint64_t> rounds{0};
        std::atomic<bool> broken{false};
        std::atomic<std::size_t> residentAtWarmUp{0};
        std::mutex whyMutex;
        std::string firstWhy;
        Clock::time_point warmedUp;
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < kClients; ++i) {
            threads.emplace_back([&, i] {
                ReconnectingClient client(*port, "again" + std::to_string(i));
                std::string why;
                while (!broken && rounds < kRounds) {
                    if (!client.round(why)) {
                        std::lock_guard lock(whyMutex);
                        if (!broken.exchange(true)) firstWhy = why;
                        return;
                    }
                    if (++rounds == kWarmUp) {
                        // Only one client's round is the last of the warm-up: it alone samples.
                        residentAtWarmUp = residentBytes(server.pid());
                        warmedUp = Clock::now();
                    }
                }
            });
        }
        for (std::thread& t : threads) t.join();
        const auto end = Clock::now();
        const std::size_t residentAtEnd = residentBytes(server.pid());
        const int status = server.stop();
        if (broken) state.SkipWithError(("a round failed: " + firstWhy).c_str());
        if (status != 0)
            state.SkipWithError(("the server ended with status " + std::to_string(status)).c_str());
        const double measured = static_cast<double>(rounds.load() - kWarmUp);
        const double grownMb =
            (static_cast<double>(residentAtEnd) - static_cast<double>(residentAtWarmUp.load())) /
            1e6;
        state.counters["rounds"] = static_cast<double>(rounds.load());
        state.counters["rounds_per_s"] =
            static_cast<double>(rounds.load()) / std::chrono::duration<double>(end - start).count();
        state.counters["mb_at_warm_up"] = static_cast<double>(residentAtWarmUp.load()) / 1e6;
        state.counters["mb_grown"] = grownMb;
        state.counters["mb_per_1000"] = measured > 0 ? grownMb / measured * 1000 : 0;
        state.counters["warm_up_s"] = std::chrono::duration<double>(warmedUp - start).count();
    }
}
BENCHMARK(BM_TestServerReconnects)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return benchwork::runAndRemove(argc, argv, workFolder()); }
