// The in-process message bus: handlers register per local message id (see msg_id.h), sends
// are immediate or delayed on scaled game time, and an id can be blocked (its bundles held in
// order) and released. The newest registration is served first.
#pragma once

#include "core/bundle.h"
#include "core/singleton.h"
#include "engine/subscription.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Object;
}

namespace core {

// A receiver of local messages. A handler that is an engine object (a screen component) is
// dropped, uncalled, once that object is destroyed; any other handler must remove itself
// before it dies.
class IMsgHandler {
public:
    virtual ~IMsgHandler() = default;
    virtual void HandleMessage(int32_t msgID, const BundlePtr& bundle) = 0;
    // How the handler appears in the bus's log lines: "name (Type)" for an engine object,
    // else its type.
    virtual std::string ToString() const;
};

class MsgManager : public Singleton<MsgManager> {
public:
    using MsgFn = std::function<void(int32_t msgID, const BundlePtr& bundle)>;

    struct MsgQueneItem {  // the name other code uses
        double Delay = 0;  // seconds still to wait
        int32_t MsgId = 0;
        BundlePtr mBundle;
        double AddedTime = 0;  // the bus clock when the record was queued
        bool taken = false;    // delivered by a running Update; dropped when it ends
    };

    MsgManager() = default;
    MsgManager(const MsgManager&) = delete;
    MsgManager& operator=(const MsgManager&) = delete;

    // False for a null handler, and (with an information line) for one already registered
    // under the id.
    bool AddMsgHandler(int32_t msgID, IMsgHandler* handler);
    // Whether the handler was registered under the id.
    bool RemoveMsgHandler(int32_t msgID, IMsgHandler* handler);
    // Removes the handler from every id; whether it was registered under any.
    bool RemoveMsgHandler(IMsgHandler* handler);

    // The subscribing forms: the registration lasts as long as the returned subscription (a
    // member of the screen), and goes with the bus when it is cleared. The first registers like
    // AddMsgHandler and gives an empty subscription where AddMsgHandler would give false (and
    // RemoveMsgHandler still removes it). The second registers a function; `owner` binds it to
    // an object (it is dropped, uncalled, once the owner is destroyed) and `name` names it in
    // the bus's log lines. An empty function gives an empty subscription.
    [[nodiscard]] engine::Subscription subscribe(int32_t msgID, IMsgHandler* handler);
    [[nodiscard]] engine::Subscription subscribe(int32_t msgID, MsgFn fn,
                                                 const engine::Object* owner = nullptr,
                                                 std::string name = "function");

    // Delivers at once to the id's handlers, newest first; handlers added during the delivery
    // do not get it, handlers removed before they are reached do not get it. A handler that
    // throws is logged and loses its registration for this id. True when the id still has
    // handlers afterwards; false when it is blocked (the bundle is held) or has none.
    bool SendMsg(int32_t msgID, const BundlePtr& bundle = nullptr);
    // Queues the message for the Update() in which `delay` seconds of game time have passed
    // after the one that follows; never delivers at once, also for a delay of 0.
    void SendMsg(int32_t msgID, const BundlePtr& bundle, double delay);

    // Starts holding the id's sends; false when it is already blocked.
    bool blockMsg(int32_t msgId);
    // Ends the block, then sends every held bundle, oldest first; false when not blocked.
    bool releaseBlockMsg(int32_t msgId);

    // Delivers the delayed messages that fall due; called once per frame with the scaled frame
    // time in seconds.
    void Update(double delta);

    // One warning line per registration: "msg id : <id>    handler : <type>".
    void traceAll() const;

    // Inspection for tools and tests.
    int handlerCount(int32_t msgID) const;
    bool isBlocked(int32_t msgId) const { return mBlockMsgs.count(msgId) != 0; }
    size_t queuedCount() const;
    double currentTime() const { return mCurTime; }

private:
    struct Slot {
        IMsgHandler* handler = nullptr;  // or a function:
        MsgFn fn;
        std::string name;
    };
    using HandlerList = engine::HookList<Slot>;

    // The id's list, made when missing.
    HandlerList& listOf(int32_t msgID);
    // Adds the handler unless it is null or already registered; the entry's id, or 0.
    int addHandler(int32_t msgID, IMsgHandler* handler);
    // Drops the id once its list is empty and no delivery walks it.
    void tidy(int32_t msgID);
    static std::string slotName(const Slot& slot);

    // Node-based: a list keeps its address while other ids come and go.
    std::unordered_map<int32_t, std::unique_ptr<HandlerList>> mMsgsDict;
    std::vector<MsgQueneItem> mQuene;  // the name other code uses
    double mCurTime = 0;
    std::map<int32_t, std::deque<BundlePtr>> mBlockMsgs;
    int m_updateDepth = 0;
    bool m_queueHasTaken = false;
};

}  // namespace core
