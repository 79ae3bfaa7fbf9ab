// The owner of the game server connection: the send queue, the one request whose reply is
// awaited, the waiting spinner, the reply and connect time-outs with their prompts, and the
// registration table through which every received frame reaches its handler. Every request of
// every feature goes out through SendPbNetMessage; Update, once per frame, reads, dispatches and
// sends.
#pragma once

#include <google/protobuf/message.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/singleton.h"
#include "net/async_socket.h"
#include "net/layer_services.h"
#include "net/net_state.h"
#include "net/protocol_analytical.h"
#include "protocol/message_id.h"

namespace net {

class NetGameRequest;
class NetGameReceive;

class NetManager : public core::Singleton<NetManager> {
public:
    // One request frame, built once and sent unchanged, also when it is sent again.
    class PBTranslator {
    public:
        // The frame of a request; null (with an error line) when the body is longer than a
        // frame can carry.
        static std::shared_ptr<PBTranslator> create(protocol::MessageId id, std::string_view body,
                                                    std::uint64_t sessionId, std::uint32_t sequence,
                                                    protocol::MessageId receiveId,
                                                    std::function<void()> onSent);

        std::function<void()> MsgSendFinish;  // after each successful write of this frame
        double waitTimer = 0;                 // seconds spent waiting for the reply
        bool RequireReceive = false;          // written and its reply awaited
        protocol::MessageId ReceiveId = 0;    // the awaited reply; 0 = none

        const std::string& GetProtocolBytes() const { return mData; }
        protocol::MessageId GetProtocolId() const { return mProtocolId; }

    private:
        PBTranslator() = default;
        std::string mData;
        protocol::MessageId mProtocolId = 0;
    };
    using PBTranslatorPtr = std::shared_ptr<PBTranslator>;

    static constexpr int kDefaultPort = 20000;
    // The spinner holder bit of the login request.
    static constexpr int kLoginWaiter = 1;
    // The awaited request shows the spinner after this many seconds.
    static constexpr double kSpinnerDelay = 1.0;
    // The message id that queueing never connects for: the time verification is sent after a
    // resume once the connection is up again.
    static constexpr protocol::MessageId kTimeVerifyId = 1067;

    ~NetManager();
    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;

    std::uint64_t sessionId = 0;
    std::string chooseIP;
    int choosePort = kDefaultPort;

    int Sequence() const { return m_sequence; }
    void setSequence(int sequence) { m_sequence = sequence; }
    // Seconds an awaited reply may take before the waiting alert; 6 until set. Values not above
    // 0 are ignored.
    static double waitTimeOut();
    static void setWaitTimeOut(double seconds);

    // ---- sending ----
    bool SendPbNetMessage(protocol::MessageId id, const google::protobuf::Message& message);
    bool SendPbNetMessage(protocol::MessageId id, const google::protobuf::Message& message,
                          std::function<void()> onSent);
    bool SendPbNetMessage(protocol::MessageId id, const google::protobuf::Message& message,
                          protocol::MessageId receiveId);
    // The full form. False when the frame was not written now: it is queued (or, when the
    // message cannot be encoded or framed, refused with an error line and not queued).
    bool SendPbNetMessage(protocol::MessageId id, const google::protobuf::Message& message,
                          protocol::MessageId receiveId, std::function<void()> onSent);
    // Queues a frame whose body is the three bytes 01 03 05, awaiting nothing.
    bool SendPbNetMessage(protocol::MessageId id);

    // The send step: queue F unless it is the head already, make the head the awaited request
    // when it names a reply, write the head. True when the head was written.
    bool SendPBTranslator(const PBTranslatorPtr& frame);
    // Queues a frame without writing it.
    void ApplicationProtocolTranslator(const PBTranslatorPtr& frame);

    // ---- connection ----
    // Starts a connection to chooseIP:choosePort; true when already connected.
    bool Connect();
    // Closes a connected socket, recording the state; nothing when not connected.
    void DisConnect(NetState state);
    NetState SockState() const { return mAsyncSocket.state(); }
    // Drops the queue and the awaited request, and closes the connection as a client close.
    void Clear();
    // Drops the awaited request and hides the spinner unless a holder keeps it.
    void ClearReceive();

    // ---- spinner ----
    void EnableLoadingNet(int flag);
    void DisableLoadingNet(int flag);

    // The per-frame work on the engine's unscaled frame time, so that a paused game does not
    // stretch the waits.
    void Update();
    // The same with the frame time given in seconds.
    void Update(double deltaSeconds);

    NetGameRequest& GameRequest();

    // ---- registration ----
    // The first registration of an id wins; later ones are dropped (false).
    template <typename T>
    bool Register(protocol::MessageId id,
                  typename ProtocolAnalyticalWithT<T>::MsgCallBackWithT callback) {
        return Register(std::make_unique<ProtocolAnalyticalWithT<T>>(id, std::move(callback)));
    }
    // The raw form: the handler receives the undecoded body.
    bool Register(protocol::MessageId id, ProtocolAnalytical::MsgCallBack callback);
    bool Register(std::unique_ptr<ProtocolAnalytical> decoder);
    const ProtocolAnalyticals& protocolAnalyticals() const { return mProtocolAnalyticals; }

    // ---- time verification ----
    // The named timers stop while a time verification is unanswered; they resume with its
    // answer, or once waitTimeOut seconds have passed without one.
    void beginTimeVerification();
    void endTimeVerification();
    bool timeVerificationPending() const { return m_verifyPending; }

    // ---- inspection ----
    AsyncSocket& socket() { return mAsyncSocket; }
    const std::deque<PBTranslatorPtr>& queue() const { return mProtocolTranslators; }
    const PBTranslatorPtr& awaited() const { return waitTranslators; }
    bool isLoadingNet() const { return _isLoadingNet; }
    int waitorFlag() const { return _waitorFlag; }
    double reConnectTimer() const { return m_reConnectTimer; }
    bool stopRetry() const { return bStopRetry; }
    bool holdsBackLock() const { return m_backLocked; }
    // Frames written and read since the manager was made, and the id of the last request
    // written; whether any frame was read after it was written (its answer or a notice).
    std::uint64_t framesWritten() const { return m_framesWritten; }
    std::uint64_t framesRead() const { return m_framesRead; }
    protocol::MessageId lastWrittenId() const { return m_lastWrittenId; }
    bool readSinceLastWrite() const { return m_framesRead > m_readAtLastWrite; }

private:
    friend class core::Singleton<NetManager>;
    NetManager();

    bool startupReady() const;
    void onReceiveTimeOut(PBTranslator& waited, double dt);
    void retryAwaited();
    void OnConnectFailed();
    void TryConnect();
    void dealWithUnsentProto();
    void logoutToLoginScreen();
    // The connection alert; its cancel logs out (onCancel runs instead when given).
    void showNetErrorAlertData(bool waiting, NetState state, const std::string& labelOK,
                               std::function<void()> onOK, std::function<void()> onClose,
                               std::function<void()> onCancel = {});
    // Posts the refusal's message that opens every request guard.
    void releaseRequestGuards();
    void releaseBackLock();
    void reportConnectState(NetState state);

    int m_sequence = 0;
    AsyncSocket mAsyncSocket;
    ProtocolAnalyticals mProtocolAnalyticals;
    std::deque<PBTranslatorPtr> mProtocolTranslators;
    std::unique_ptr<NetGameRequest> mGameRequest;
    std::unique_ptr<NetGameReceive> mGameReceive;
    double m_reConnectTimer = 0;
    PBTranslatorPtr waitTranslators;
    bool bStopRetry = false;
    int _waitorFlag = 0;
    bool _isLoadingNet = false;
    // The waiting alert's back-key lock is held (taken once per time-out).
    bool m_backLocked = false;
    bool m_verifyPending = false;
    double m_verifyTimer = 0;
    std::uint64_t m_framesWritten = 0;
    std::uint64_t m_framesRead = 0;
    std::uint64_t m_readAtLastWrite = 0;
    protocol::MessageId m_lastWrittenId = 0;
    // The notices owed to asks of the clock's figures written and not yet answered, in the order
    // the asks went out (the server answers in order).
    std::deque<protocol::MessageId> m_owedAskNotices;
};

}  // namespace net
