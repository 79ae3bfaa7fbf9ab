#include "core/msg_manager.h"

#include "core/type_name.h"
#include "engine/log.h"
#include "engine/object.h"

#include <algorithm>
#include <exception>

namespace core {

using engine::Log;

std::string IMsgHandler::ToString() const {
    if (auto* object = dynamic_cast<const engine::Object*>(this)) {
        return object->name() + " (" + typeNameOf(*this) + ")";
    }
    return typeNameOf(*this);
}

bool MsgManager::isGone(const Slot& slot) const {
    return slot.handler == nullptr || (slot.life && !slot.life->alive);
}

std::string MsgManager::failedHandlerName(const Slot& slot) const {
    // The handler may have removed or destroyed itself before it threw.
    if (isGone(slot)) return "(gone)";
    return typeNameOf(*slot.handler);
}

void MsgManager::clearSlot(HandlerList& list, size_t index) {
    Slot& slot = list.slots[index];
    if (slot.handler == nullptr) return;
    slot.handler = nullptr;
    slot.life.reset();
    --list.live;
    list.hasHoles = true;
}

void MsgManager::tidy(int32_t msgID, const ListPtr& list) {
    if (list->walkers > 0) return;
    if (list->hasHoles) {
        std::erase_if(list->slots, [](const Slot& s) { return s.handler == nullptr; });
        list->hasHoles = false;
    }
    if (list->live == 0) {
        auto it = mMsgsDict.find(msgID);
        if (it != mMsgsDict.end() && it->second == list) mMsgsDict.erase(it);
    }
}

bool MsgManager::AddMsgHandler(int32_t msgID, IMsgHandler* handler) {
    if (!handler) return false;
    ListPtr& list = mMsgsDict[msgID];
    if (!list) list = std::make_shared<HandlerList>();
    for (const Slot& slot : list->slots) {
        if (slot.handler == handler && !isGone(slot)) {
            Log::info("already contains : " + handler->ToString());
            return false;
        }
    }
    Slot slot;
    slot.handler = handler;
    // Kept so a handler whose object was destroyed is recognised without touching it.
    if (auto* object = dynamic_cast<engine::Object*>(handler)) slot.life = object->life();
    list->slots.push_back(std::move(slot));
    ++list->live;
    return true;
}

bool MsgManager::RemoveMsgHandler(int32_t msgID, IMsgHandler* handler) {
    if (!handler) return false;
    auto it = mMsgsDict.find(msgID);
    if (it == mMsgsDict.end()) return false;
    ListPtr list = it->second;
    bool removed = false;
    for (size_t i = 0; i < list->slots.size(); ++i) {
        if (list->slots[i].handler == handler && !isGone(list->slots[i])) {
            clearSlot(*list, i);
            removed = true;
            break;
        }
    }
    tidy(msgID, list);
    return removed;
}

bool MsgManager::RemoveMsgHandler(IMsgHandler* handler) {
    if (!handler) return false;
    bool removed = false;
    std::vector<std::pair<int32_t, ListPtr>> touched;
    for (auto& [id, list] : mMsgsDict) {
        for (size_t i = 0; i < list->slots.size(); ++i) {
            if (list->slots[i].handler == handler && !isGone(list->slots[i])) {
                clearSlot(*list, i);
                removed = true;
                touched.emplace_back(id, list);
                break;
            }
        }
    }
    for (auto& [id, list] : touched) tidy(id, list);
    return removed;
}

bool MsgManager::SendMsg(int32_t msgID, const BundlePtr& bundle) {
    auto guard = keepAlive();
    auto blocked = mBlockMsgs.find(msgID);
    if (blocked != mBlockMsgs.end()) {
        blocked->second.push_back(bundle);
        return false;
    }
    auto it = mMsgsDict.find(msgID);
    if (it == mMsgsDict.end()) return false;

    // The walk keeps its own handle on the list: handlers may drop the id (and so the list)
    // and register anew while it runs. Removals leave holes until the walk ends, so positions
    // stay put; additions go behind the starting length and are not reached.
    ListPtr list = it->second;
    ++list->walkers;
    for (size_t i = list->slots.size(); i-- > 0;) {
        Slot& slot = list->slots[i];
        if (isGone(slot)) {
            clearSlot(*list, i);
            continue;
        }
        IMsgHandler* handler = slot.handler;
        try {
            handler->HandleMessage(msgID, bundle);
        } catch (const std::exception& e) {
            Log::errorf("msg id : {} handler {} failed and is removed for this id : {}", msgID,
                        failedHandlerName(list->slots[i]), e.what());
            clearSlot(*list, i);
        } catch (...) {
            Log::errorf("msg id : {} handler {} failed and is removed for this id : unknown error",
                        msgID, failedHandlerName(list->slots[i]));
            clearSlot(*list, i);
        }
    }
    --list->walkers;
    tidy(msgID, list);

    auto after = mMsgsDict.find(msgID);
    return after != mMsgsDict.end() && after->second->live > 0;
}

void MsgManager::SendMsg(int32_t msgID, const BundlePtr& bundle, double delay) {
    MsgQueneItem item;
    item.Delay = delay;
    item.MsgId = msgID;
    item.mBundle = bundle;
    item.AddedTime = mCurTime;
    mQuene.push_back(std::move(item));
}

bool MsgManager::blockMsg(int32_t msgId) {
    return mBlockMsgs.try_emplace(msgId).second;
}

bool MsgManager::releaseBlockMsg(int32_t msgId) {
    auto guard = keepAlive();
    auto it = mBlockMsgs.find(msgId);
    if (it == mBlockMsgs.end()) return false;
    // The block ends before the first held bundle goes out, so a handler that blocks the id
    // again collects the rest in the new block, in order.
    std::deque<BundlePtr> held = std::move(it->second);
    mBlockMsgs.erase(it);
    for (const BundlePtr& bundle : held) SendMsg(msgId, bundle);
    return true;
}

void MsgManager::Update(double delta) {
    auto guard = keepAlive();
    // Records appended by handlers during the walk are reached in the same walk. Delivered
    // records are only marked while walks run, so positions stay put, and are dropped in one
    // sweep at the end.
    ++m_updateDepth;
    for (size_t position = 0; position < mQuene.size(); ++position) {
        MsgQueneItem& item = mQuene[position];
        if (item.taken) continue;
        if (item.AddedTime == mCurTime && item.Delay > 0) continue;  // queued in this tick
        item.Delay -= delta;
        if (item.Delay > 0) continue;
        item.taken = true;
        m_queueHasTaken = true;
        const int32_t id = item.MsgId;
        BundlePtr bundle = std::move(item.mBundle);
        SendMsg(id, bundle);
    }
    if (--m_updateDepth == 0 && m_queueHasTaken) {
        std::erase_if(mQuene, [](const MsgQueneItem& i) { return i.taken; });
        m_queueHasTaken = false;
    }
    mCurTime += delta;
}

size_t MsgManager::queuedCount() const {
    size_t count = 0;
    for (const MsgQueneItem& item : mQuene) count += item.taken ? 0 : 1;
    return count;
}

void MsgManager::traceAll() const {
    std::vector<int32_t> ids;
    ids.reserve(mMsgsDict.size());
    for (const auto& [id, list] : mMsgsDict) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids) {
        for (const Slot& slot : mMsgsDict.at(id)->slots) {
            if (isGone(slot)) continue;
            Log::warning("msg id : " + std::to_string(id) +
                         "    handler : " + typeNameOf(*slot.handler));
        }
    }
}

int MsgManager::handlerCount(int32_t msgID) const {
    auto it = mMsgsDict.find(msgID);
    if (it == mMsgsDict.end()) return 0;
    int count = 0;
    for (const Slot& slot : it->second->slots) count += isGone(slot) ? 0 : 1;
    return count;
}

}  // namespace core
