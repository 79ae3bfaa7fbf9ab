// The reply handlers: the network client's own (the error notice, the server's close notice, the
// time verification answer) and the table that gives every message id the server may send a
// decoder and a handler. Subsystems install their handlers before the table is built; an id
// whose owner installed none gets a least handler that decodes the frame into its body class
// and drops it.
#pragma once

#include <functional>
#include <memory>

#include "engine/log.h"
#include "protocol/message_id.h"
#include "net/reply_table.h"
#include "protocol/module_core.pb.h"

namespace net {

class NetManager;

class NetGameReceive {
public:
    // Registers one owner's handlers on the manager being built (NetManager::Register).
    using Installer = std::function<void(NetManager&)>;

    explicit NetGameReceive(NetManager& manager) : m_manager(manager) {}

    // Fills the manager's table: owner by owner in ascending order, first the installed
    // handlers, then least handlers for the owner's remaining ids of the table. The first
    // registration of an id wins.
    void Initialize();

    // Handlers installed later take effect in the next manager that is built. An owner may
    // install several times; its installers run in order.
    static void installHandlers(ReplyOwner owner, Installer installer);
    static void clearInstalledHandlers();

    // 1039: the server refused a request or ended the session.
    void OnErrorNotice(protocol::MessageId id,
                       std::shared_ptr<module_core::PBMsgCommonErrorCode> notice);
    // The offer to buy silver that a refusal for too little silver shows: no title, a Cancel
    // button, OK opening the silver purchase. Screens that test the price themselves show it too.
    static void ShowInsufficientSilver(NetManager& manager);
    // One statistics event for an error code.
    static void AddAnalysisEvent(int errorCode);
    // 1038: the server closes the connection.
    void OnServerCloseSocket(protocol::MessageId id,
                             std::shared_ptr<module_core::PBMsgServerCloseSocketNotice> notice);
    // 1068: the server time for the verification sent after a resume.
    void onVerifyTime(protocol::MessageId id,
                      std::shared_ptr<module_core::PBMsgTimeVerifyRes> reply);
    // 1042, until the login subsystem installs its own: the session id and sequence base that
    // every later request carries.
    void OnSessionNotify(protocol::MessageId id,
                         std::shared_ptr<module_core::PBMsgPlayerSessionIDNotify> notice);

    // True for a present message; an absent one is logged.
    template <typename T>
    static bool DataNullChecker(const std::shared_ptr<T>& message) {
        if (message) return true;
        engine::Log::error("@service manager, please check data of send!!!");
        return false;
    }

private:
    void registerOwn();
    void registerLeastForms(ReplyOwner owner);
    void endSession();

    NetManager& m_manager;
    // The session-end prompt is up or waits behind another alert: the refusals that follow a
    // lost session (one for each request still going out) raise no second one.
    bool m_sessionEndAsked = false;
};

}  // namespace net
