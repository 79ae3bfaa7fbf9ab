// A bare client connection to a test server, for tests that play another player against a
// world (or check the world's answers without the whole client): it sends request frames with
// a session id and a rising sequence, and collects the server frames it reads. Every wait is
// bounded.
#pragma once

#include <google/protobuf/message.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/message_id.h"

namespace testserver {

struct ServerFrame {
    protocol::MessageId id = 0;
    std::string body;

    // The body parsed as T; nothing when it does not parse.
    template <typename T>
    std::optional<T> as() const {
        T message;
        if (!message.ParseFromString(body)) return std::nullopt;
        return message;
    }
};

class WorldClient {
public:
    using Millis = std::chrono::milliseconds;

    // Connects to 127.0.0.1 at the port; throws when it cannot.
    explicit WorldClient(int port);
    ~WorldClient();
    WorldClient(const WorldClient&) = delete;
    WorldClient& operator=(const WorldClient&) = delete;

    void send(protocol::MessageId id, const google::protobuf::Message& message);
    // A request frame with these bytes as its body, whatever they are.
    void sendBody(protocol::MessageId id, const std::string& body);
    // Sends the login request for the account and waits for the session notice, whose session
    // id the later requests carry. False when no notice came.
    bool login(const std::string& account, Millis timeout = Millis(5000));
    // The session id the requests carry: the last login's, or one set here, as a client that
    // reconnects carries its session's id on the new connection.
    std::uint64_t session() const { return m_session; }
    void setSession(std::uint64_t session) { m_session = session; }
    // The sequence the next request carries; a client that sends a frame again sends the one
    // it built, sequence and all.
    std::uint32_t nextSequence() const { return m_sequence; }
    void setNextSequence(std::uint32_t sequence) { m_sequence = sequence; }

    // Waits until a frame with the id arrived that no earlier wait took, and takes it.
    std::optional<ServerFrame> waitFor(protocol::MessageId id, Millis timeout = Millis(5000));
    // Reads what arrives within the time, without waiting for anything in particular.
    void drain(Millis time = Millis(50));
    // Every frame read so far, taken or not.
    const std::vector<ServerFrame>& received() const { return m_frames; }
    // The codes of the error notices read so far, in order.
    std::vector<std::int32_t> errorCodes() const;

private:
    void readFor(Millis timeout);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::vector<ServerFrame> m_frames;
    std::vector<bool> m_taken;
    std::uint64_t m_session = 0;
    std::uint32_t m_sequence = 1;
};

}  // namespace testserver
