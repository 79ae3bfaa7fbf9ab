#include "net/net_manager.h"

#include <algorithm>
#include <utility>

#include "core/back_key_manager.h"
#include "core/call_if_set.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "net/event_steps.h"
#include "net/holding_requests.h"
#include "net/layer_services.h"
#include "net/net_game_receive.h"
#include "net/net_game_request.h"
#include "net/net_services.h"
#include "net/wire_frame.h"
#include "protocol/catalogue.h"
#include "protocol/wire.h"

namespace net {

namespace {

double g_waitTimeOut = 6.0;

std::string text(std::string_view key) {
    return core::LanguageUtil::Get(key);
}

}  // namespace

// ---- PBTranslator ----

std::shared_ptr<NetManager::PBTranslator> NetManager::PBTranslator::create(
    protocol::MessageId id, std::string_view body, std::uint64_t sessionId, std::uint32_t sequence,
    protocol::MessageId receiveId, std::function<void()> onSent) {
    std::optional<std::string> frame = buildRequestFrame(id, body, sessionId, sequence);
    if (!frame) return nullptr;
    std::shared_ptr<PBTranslator> translator(new PBTranslator());
    translator->MsgSendFinish = std::move(onSent);
    translator->ReceiveId = receiveId;
    translator->mData = std::move(*frame);
    translator->mProtocolId = id;
    return translator;
}

// ---- NetManager ----

NetManager::NetManager() : mAsyncSocket(AsyncSocket::kGameBufferSize) {
    mAsyncSocket.setConnectStartedHook([this] { EnableLoadingNet(0); });
    mGameReceive = std::make_unique<NetGameReceive>(*this);
    mGameReceive->Initialize();
}

NetManager::~NetManager() {
    releaseBackLock();
}

double NetManager::waitTimeOut() {
    return g_waitTimeOut;
}

void NetManager::setWaitTimeOut(double seconds) {
    if (seconds > 0) g_waitTimeOut = seconds;
}

NetGameRequest& NetManager::GameRequest() {
    if (!mGameRequest) mGameRequest = std::make_unique<NetGameRequest>(*this);
    return *mGameRequest;
}

bool NetManager::startupReady() const {
    const NetServices& services = netServices();
    return services.isProtoInited && services.isProtoInited() && services.isIconInited &&
           services.isIconInited();
}

// ---- sending ----

bool NetManager::SendPbNetMessage(protocol::MessageId id,
                                  const google::protobuf::Message& message) {
    return SendPbNetMessage(id, message, 0, {});
}

bool NetManager::SendPbNetMessage(protocol::MessageId id, const google::protobuf::Message& message,
                                  std::function<void()> onSent) {
    return SendPbNetMessage(id, message, 0, std::move(onSent));
}

bool NetManager::SendPbNetMessage(protocol::MessageId id, const google::protobuf::Message& message,
                                  protocol::MessageId receiveId) {
    return SendPbNetMessage(id, message, receiveId, {});
}

bool NetManager::SendPbNetMessage(protocol::MessageId id, const google::protobuf::Message& message,
                                  protocol::MessageId receiveId, std::function<void()> onSent) {
    std::optional<std::string> body = protocol::encode(message, id);
    if (!body) return false;
    // A request that spends or gains something the player holds awaits its answer whoever
    // sends it, so that an answer the line lost ends in the waiting alert and its retry.
    if (receiveId == 0) receiveId = holdingReplyOf(id);
    // The sequence moves only for a frame that can be built.
    if (body->size() > kMaxRequestBody) {
        engine::Log::errorf("request {}: body of {} bytes exceeds the frame limit of {}; not sent",
                            protocol::describeId(id), body->size(), kMaxRequestBody);
        return false;
    }
    std::uint32_t sequence = static_cast<std::uint32_t>(m_sequence) + 1;
    m_sequence = static_cast<int>(sequence);
    PBTranslatorPtr frame =
        PBTranslator::create(id, *body, sessionId, sequence, receiveId, std::move(onSent));
    if (!frame) return false;
    return SendPBTranslator(frame);
}

bool NetManager::SendPbNetMessage(protocol::MessageId id) {
    engine::Log::info("Send Empty Message : " + std::to_string(id));
    std::uint32_t sequence = static_cast<std::uint32_t>(m_sequence) + 1;
    m_sequence = static_cast<int>(sequence);
    PBTranslatorPtr frame = PBTranslator::create(id, kEmptyMessageBody, sessionId, sequence, 0, {});
    ApplicationProtocolTranslator(frame);
    return true;
}

bool NetManager::SendPBTranslator(const PBTranslatorPtr& frame) {
    if (!frame) return false;
    if (mProtocolTranslators.empty() || mProtocolTranslators.front() != frame) {
        mProtocolTranslators.push_back(frame);
    }
    PBTranslatorPtr head = mProtocolTranslators.front();
    // An ask answered by the very notice a request on its way awaits (the stamina's ask and a
    // charge report both get the currency notice) waits until that answer came: sent before it,
    // its answer would end the other's wait, and a lost answer would pass without a word.
    // The awaited frame's own retry goes out ahead of such an ask.
    if (waitTranslators && waitTranslators != head && waitTranslators->RequireReceive &&
        head->ReceiveId == 0 && clockFiguresNotice(head->GetProtocolId()) == waitTranslators->ReceiveId) {
        if (frame != waitTranslators) return false;
        head = frame;
    }
    if (head->ReceiveId != 0 && head != waitTranslators) waitTranslators = head;
    if (SockState() != NetState::State_Connected) {
        Connect();
        return false;
    }
    // A connection opened before start-up finished carries nothing until it has.
    if (!startupReady()) return false;
    if (!mAsyncSocket.SendOneSocket(head->GetProtocolBytes())) {
        Connect();
        return false;
    }
    ++m_framesWritten;
    m_readAtLastWrite = m_framesRead;
    m_lastWrittenId = head->GetProtocolId();
    if (const protocol::MessageId owed = clockFiguresNotice(m_lastWrittenId)) m_owedAskNotices.push_back(owed);
    if (head == waitTranslators) head->RequireReceive = true;
    if (auto sent = std::find(mProtocolTranslators.begin(), mProtocolTranslators.end(), head);
        sent != mProtocolTranslators.end()) {
        mProtocolTranslators.erase(sent);
    }
    if (head->MsgSendFinish) head->MsgSendFinish();
    return true;
}

void NetManager::ApplicationProtocolTranslator(const PBTranslatorPtr& frame) {
    if (!frame) return;
    if (frame->RequireReceive && std::find(mProtocolTranslators.begin(), mProtocolTranslators.end(),
                                           frame) != mProtocolTranslators.end()) {
        return;
    }
    if (!mAsyncSocket.IsConnected() && frame->GetProtocolId() != kTimeVerifyId) Connect();
    mProtocolTranslators.push_back(frame);
}

// ---- connection ----

void NetManager::reportConnectState(NetState state) {
    std::string_view name = netStateName(state);
    if (name.empty()) return;
    if (auto& report = netServices().actionStatistic) {
        report(event_steps::EVENT_STARTCLIENT, 0, event_steps::loginNetStep(state),
               "Login_Net_Error : " + std::string(name));
    }
}

bool NetManager::Connect() {
    if (chooseIP.empty()) return false;
    reportConnectState(SockState());
    mAsyncSocket.Connect(chooseIP, choosePort);
    m_reConnectTimer = 0;
    m_owedAskNotices.clear();  // the old connection's answers are gone with it
    return mAsyncSocket.IsConnected();
}

void NetManager::DisConnect(NetState state) {
    if (!mAsyncSocket.IsConnected()) return;
    mAsyncSocket.Disconnect(state);
}

void NetManager::Clear() {
    mProtocolTranslators.clear();
    engine::Log::info("mProtocolTranslators.Clear");
    ClearReceive();
    // A pending connect is abandoned too: it may lead to a server that is no longer chosen.
    if (SockState() == NetState::State_TryConnecting) {
        mAsyncSocket.Disconnect(NetState::State_ClientClose);
    }
    DisConnect(NetState::State_ClientClose);
}

void NetManager::ClearReceive() {
    engine::Log::info("ClearReceive.waitTranslators = null");
    waitTranslators = nullptr;
    releaseBackLock();
    DisableLoadingNet(0);
    m_reConnectTimer = 0;
}

// ---- spinner ----

void NetManager::EnableLoadingNet(int flag) {
    _waitorFlag |= flag;
    if (!_isLoadingNet) {
        _isLoadingNet = true;
        core::callIfSet(netServices().showLoadingNet, true);
    }
}

void NetManager::DisableLoadingNet(int flag) {
    _waitorFlag &= ~flag;
    if (_waitorFlag == 0 && _isLoadingNet) {
        _isLoadingNet = false;
        core::callIfSet(netServices().showLoadingNet, false);
    }
}

// ---- the per-frame work ----

void NetManager::Update() {
    engine::World* world = engine::World::currentOrNull();
    Update(world ? world->time().unscaledDeltaTime() : 0.0);
}

void NetManager::Update(double dt) {
    // Keeps this manager alive through handlers that drop the singleton (a logout).
    std::shared_ptr<NetManager> self = keepAlive();

    if (m_verifyPending) {
        m_verifyTimer += dt;
        if (m_verifyTimer + engine::Time::kEpsilon >= waitTimeOut()) {
            engine::Log::warningf(
                "time verification unanswered after {} s; the named timers run again",
                waitTimeOut());
            endTimeVerification();
            core::QMTime::Continue();
        }
    }

    // 1. The awaited request's wait, or the prompt of a failed connect.
    if (waitTranslators) {
        if (startupReady()) {
            PBTranslatorPtr waited = waitTranslators;
            onReceiveTimeOut(*waited, dt);
        }
    } else if (SockState() == NetState::State_ConnectFailed && !mProtocolTranslators.empty()) {
        OnConnectFailed();
        return;
    }

    // 2. A pending connect.
    if (SockState() == NetState::State_TryConnecting) {
        m_reConnectTimer += dt;
        if (m_reConnectTimer > AsyncSocket::ConnectTimeOut()) {
            mAsyncSocket.onConnectTimeOut();
            DisableLoadingNet(0);
            TryConnect();
        } else {
            EnableLoadingNet(0);
        }
        return;
    }

    // 3. Nothing touches the socket before start-up has finished.
    if (!startupReady()) return;

    // 4. Read and dispatch everything that came, then send at most one queued request.
    if (SockState() == NetState::State_Connected) {
        mAsyncSocket.ReceiveMsg();
        protocol::MessageId id = 0;
        while (mAsyncSocket.GetOneMsg(mProtocolAnalyticals, id) != nullptr) {
            ++m_framesRead;
            // The server answers in order: the notice an unanswered ask of the clock's figures is
            // owed is that ask's answer, not the one an awaited request sent after it waits for.
            if (auto owed = std::find(m_owedAskNotices.begin(), m_owedAskNotices.end(), id);
                owed != m_owedAskNotices.end()) {
                m_owedAskNotices.erase(owed);
                continue;
            }
            if (waitTranslators && id == waitTranslators->ReceiveId) {
                DisableLoadingNet(0);
                waitTranslators = nullptr;
                releaseBackLock();
            }
        }
        if (_isLoadingNet && !waitTranslators) DisableLoadingNet(0);
        // A handler that closed the connection leaves the head queued; the send step then
        // starts the reconnect in this update.
        if (!mProtocolTranslators.empty()) {
            PBTranslatorPtr head = mProtocolTranslators.front();
            SendPBTranslator(head);
        }
        return;
    }

    // 5. Down: reconnect when something needs the connection.
    if (waitTranslators || (!mProtocolTranslators.empty() && !bStopRetry)) {
        Connect();
    } else if (_isLoadingNet) {
        DisableLoadingNet(0);
    }
}

void NetManager::onReceiveTimeOut(PBTranslator& waited, double dt) {
    // With the engine's slack: sums of 1/30 s frames fall just short of whole seconds.
    const double waitedSeconds = waited.waitTimer + engine::Time::kEpsilon;
    if (!_isLoadingNet && waitedSeconds >= kSpinnerDelay) EnableLoadingNet(0);
    if (waitedSeconds >= waitTimeOut()) {
        DisableLoadingNet(0);
        // The retry keeps the request guards closed: the same frame is on its way again, and its
        // answer (or a refusal, or this alert once more) follows; a second request meanwhile
        // could spend twice. Giving up opens them.
        auto retry = [this] { retryAwaited(); };
        showNetErrorAlertData(true, SockState(), "", retry, retry, [this] {
            releaseRequestGuards();
            logoutToLoginScreen();
        });
        if (!m_backLocked) {
            core::BackKeyManager::Instance().setLockBack(true);
            m_backLocked = true;
        }
    }
    waited.waitTimer += dt;
}

void NetManager::retryAwaited() {
    releaseBackLock();
    if (waitTranslators) waitTranslators->waitTimer = 0;
    if (!mAsyncSocket.IsConnected()) {
        Connect();
    } else if (waitTranslators && waitTranslators->RequireReceive) {
        PBTranslatorPtr waited = waitTranslators;
        SendPBTranslator(waited);
    }
}

void NetManager::releaseRequestGuards() {
    // The guards and the screens that hold a button until an answer or a refusal open on the
    // refusal's message, so a player who gives up on an answer finds nothing locked.
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR, nullptr);
}

void NetManager::releaseBackLock() {
    if (!m_backLocked) return;
    m_backLocked = false;
    core::BackKeyManager::Instance().setLockBack(false);
}

void NetManager::OnConnectFailed() {
    if (SockState() != NetState::State_ConnectFailed) return;
    showNetErrorAlertData(
        false, NetState::State_ConnectFailed, text("Common_Reconnect"),
        [this] {
            if (SockState() == NetState::State_ConnectFailed) Connect();
            bStopRetry = false;
        },
        [this] {
            mAsyncSocket.setState(NetState::NS_Null);
            bStopRetry = true;
            DisableLoadingNet(0);
            dealWithUnsentProto();
        });
}

void NetManager::dealWithUnsentProto() {
    bool anyAwaits = std::any_of(mProtocolTranslators.begin(), mProtocolTranslators.end(),
                                 [](const PBTranslatorPtr& f) { return f->ReceiveId != 0; });
    if (!anyAwaits) mProtocolTranslators.clear();
}

void NetManager::TryConnect() {
    NetState state = SockState();
    if (state == NetState::State_ServerClose || state == NetState::State_ClientClose) {
        Connect();
        return;
    }
    if (state == NetState::State_TryConnecting || state == NetState::State_Connected) return;
    showNetErrorAlertData(
        false, state, text("Common_Reconnect"),
        [this] {
            core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR, nullptr);
            if (!mAsyncSocket.IsConnected()) Connect();
        },
        [this] {
            m_reConnectTimer = 0;
            bStopRetry = true;
        });
}

void NetManager::logoutToLoginScreen() {
    releaseBackLock();
    const NetServices& services = netServices();
    core::callIfSet(services.clearBroadcasts, 15);
    core::callIfSet(services.clearDataByLogout);
    core::callIfSet(services.changeLoginPanel, LoginFrom::Return);
}

void NetManager::showNetErrorAlertData(bool waiting, NetState state, const std::string& labelOK,
                                       std::function<void()> onOK, std::function<void()> onClose,
                                       std::function<void()> onCancel) {
    std::string contentKey;
    if (waiting) {
        contentKey = "Conmon_Reconnect_Content";
    } else {
        if (state == NetState::State_Connected || state == NetState::State_TryConnecting) return;
        contentKey = std::string(netStateName(state));
    }
    const NetServices& services = netServices();
    if (services.alertExist && services.alertExist()) return;
    DisableLoadingNet(0);
    AlertRequest alert;
    alert.title = text("Conmon_Disconnect_Title");
    alert.content = text(contentKey);
    alert.containsCancel = true;
    alert.mode = AlertMode::None;
    alert.focusOK = true;
    alert.labelOK = labelOK;
    alert.labelCancel = text("Label_Logout");
    alert.onOK = std::move(onOK);
    alert.onClose = std::move(onClose);
    alert.onCancel = onCancel ? std::move(onCancel) : [this] { logoutToLoginScreen(); };
    core::callIfSet(services.showAlert, std::move(alert));
}

// ---- registration ----

bool NetManager::Register(protocol::MessageId id, ProtocolAnalytical::MsgCallBack callback) {
    return Register(std::make_unique<ProtocolAnalytical>(id, std::move(callback)));
}

bool NetManager::Register(std::unique_ptr<ProtocolAnalytical> decoder) {
    if (!decoder) return false;
    protocol::MessageId id = decoder->GetProtocolId();
    return mProtocolAnalyticals.try_emplace(id, std::move(decoder)).second;
}

// ---- time verification ----

void NetManager::beginTimeVerification() {
    m_verifyPending = true;
    m_verifyTimer = 0;
}

void NetManager::endTimeVerification() {
    m_verifyPending = false;
    m_verifyTimer = 0;
}

}  // namespace net

// Back to its defaults with the rest of the layer (net::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledNet_Manager0 = net::services().onReset(
    "net::NetManager wait time-out", [] { net::NetManager::setWaitTimeOut(6.0); });
}  // namespace
