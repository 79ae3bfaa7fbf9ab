/*
 * Delivers messages to the handlers listed under an id, either at once or from a queue whose
 * delays Update counts down before passing each due record to the immediate SendMsg. A blocked id
 * collects its bundles until releaseBlockMsg sends them on. Handlers may change all of this while
 * a send runs, so a list is erased only when it is empty and not being walked, and delivered queue
 * records are dropped only when the outermost Update ends.
 */
#include "core/msg_manager.h"

#include "core/type_name.h"
#include "engine/log.h"
#include "engine/object.h"

#include <algorithm>
#include <exception>

namespace core {

using engine::Log;

std::string IMsgHandler::ToString() const {
    // A cross-cast: it succeeds when the concrete handler also derives from engine::Object, though
    // IMsgHandler itself need not.
    if (auto* object = dynamic_cast<const engine::Object*>(this)) {
        return object->name() + " (" + typeNameOf(*this) + ")";
    }
    return typeNameOf(*this);
}

std::string MsgManager::slotName(const Slot& slot) {
    return slot.handler ? typeNameOf(*slot.handler) : slot.name;
}

// Creates the list when the id has none, so a caller that then adds nothing has to call tidy or an
// empty list stays behind.
MsgManager::HandlerList& MsgManager::listOf(int32_t msgID) {
    std::unique_ptr<HandlerList>& list = mMsgsDict[msgID];
    if (!list) list = std::make_unique<HandlerList>();
    return *list;
}

// Erasing a list during its own walk would destroy it under the running loop; SendMsg therefore
// calls this again once its walk is over.
void MsgManager::tidy(int32_t msgID) {
    auto it = mMsgsDict.find(msgID);
    if (it != mMsgsDict.end() && !it->second->walking() && it->second->empty()) {
        mMsgsDict.erase(it);
    }
}

// Gives the new entry's id, or 0 for a null handler or one already listed under this id.
int MsgManager::addHandler(int32_t msgID, IMsgHandler* handler) {
    if (!handler) return 0;
    HandlerList& list = listOf(msgID);
    bool present = false;
    list.forEach([&](int, const Slot& slot) { present = present || slot.handler == handler; });
    if (present) {
        Log::info("already contains : " + handler->ToString());
        return 0;
    }
    // Kept so a handler whose object was destroyed is recognised without touching it.
    std::shared_ptr<engine::detail::ObjectLife> life;
    if (auto* object = dynamic_cast<engine::Object*>(handler)) life = object->life();
    return list.add(Slot{handler, {}, {}}, std::move(life));
}

bool MsgManager::AddMsgHandler(int32_t msgID, IMsgHandler* handler) {
    const bool added = addHandler(msgID, handler) != 0;
    if (!added && handler) tidy(msgID);
    return added;
}

engine::Subscription MsgManager::subscribe(int32_t msgID, IMsgHandler* handler) {
    const int id = addHandler(msgID, handler);
    if (id == 0) {
        if (handler) tidy(msgID);
        return {};
    }
    return mMsgsDict.at(msgID)->subscriptionFor(id);
}

engine::Subscription MsgManager::subscribe(int32_t msgID, MsgFn fn, const engine::Object* owner,
                                           std::string name) {
    // Tested before listOf, so that an empty function leaves no empty list in the table.
    if (!fn) return {};
    return listOf(msgID).subscribe(Slot{nullptr, std::move(fn), std::move(name)},
                                   owner ? owner->life() : nullptr);
}

bool MsgManager::RemoveMsgHandler(int32_t msgID, IMsgHandler* handler) {
    if (!handler) return false;
    auto it = mMsgsDict.find(msgID);
    if (it == mMsgsDict.end()) return false;
    const bool removed =
        it->second->removeFirst([handler](const Slot& s) { return s.handler == handler; });
    tidy(msgID);
    return removed;
}

bool MsgManager::RemoveMsgHandler(IMsgHandler* handler) {
    if (!handler) return false;
    bool removed = false;
    // The ids are collected first because tidy may erase from the table, which would invalidate
    // the iterator of the loop over it.
    std::vector<int32_t> touched;
    for (auto& [id, list] : mMsgsDict) {
        if (list->removeFirst([handler](const Slot& s) { return s.handler == handler; })) {
            removed = true;
            touched.push_back(id);
        }
    }
    for (int32_t id : touched) tidy(id);
    return removed;
}

// The result tells whether the id still has handlers after the send, not whether one ran: a sole
// handler that removes itself gives false, as does a bundle held by a block.
bool MsgManager::SendMsg(int32_t msgID, const BundlePtr& bundle) {
    auto guard = keepAlive();
    auto blocked = mBlockMsgs.find(msgID);
    if (blocked != mBlockMsgs.end()) {
        blocked->second.push_back(bundle);
        return false;
    }
    auto it = mMsgsDict.find(msgID);
    if (it == mMsgsDict.end()) return false;

    // Newest first. The list stays in the table while the walk runs (tidy waits for it), so
    // handlers may remove themselves or others and register anew; see HookList's walk rules.
    HandlerList& list = *it->second;
    list.walk(
        [&](int entryId, Slot& slot) {
            const std::string name = slotName(slot);  // the handler may destroy itself
            const char* error = nullptr;
            std::string text;
            try {
                if (slot.handler) {
                    slot.handler->HandleMessage(msgID, bundle);
                } else {
                    slot.fn(msgID, bundle);
                }
                return;
            } catch (const std::exception& e) {
                // Copied because the exception, and the text what() points to, may be gone once
                // the catch block ends.
                text = e.what();
                error = text.c_str();
            } catch (...) {
                error = "unknown error";
            }
            // The handler may have removed or destroyed itself before it threw.
            const bool gone = !list.contains(entryId);
            Log::errorf("msg id : {} handler {} failed and is removed for this id : {}", msgID,
                        gone ? std::string("(gone)") : name, error);
            list.remove(entryId);
        },
        /*newestFirst=*/true);
    tidy(msgID);

    // Looked up afresh, since tidy may just have erased the list that `it` and `list` refer to.
    auto after = mMsgsDict.find(msgID);
    return after != mMsgsDict.end() && !after->second->empty();
}

void MsgManager::SendMsg(int32_t msgID, const BundlePtr& bundle, double delay) {
    MsgQueneItem item;
    item.Delay = delay;
    item.MsgId = msgID;
    item.mBundle = bundle;
    // Lets Update recognise a record queued since the clock last advanced, whose delay must not
    // yet be counted down.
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
        // With a delay of 0.5 and steps of 0.2, the first Update skips the record, the next two
        // leave 0.3 and 0.1, and the fourth delivers it. A delay of zero or less is not held back
        // and goes out in the first walk that reaches it.
        if (item.AddedTime == mCurTime && item.Delay > 0) continue;  // queued in this tick
        item.Delay -= delta;
        if (item.Delay > 0) continue;
        // Marked before the send, so that a handler calling Update itself does not deliver the
        // record a second time.
        item.taken = true;
        m_queueHasTaken = true;
        // Id and bundle are taken out first; `item` is not touched after the send, during which
        // handlers may append to the queue.
        const int32_t id = item.MsgId;
        BundlePtr bundle = std::move(item.mBundle);
        SendMsg(id, bundle);
    }
    // A nested Update leaves the sweep to the outermost one, whose position would otherwise point
    // at the wrong record.
    if (--m_updateDepth == 0 && m_queueHasTaken) {
        std::erase_if(mQuene, [](const MsgQueneItem& i) { return i.taken; });
        m_queueHasTaken = false;
    }
    mCurTime += delta;
}

// Records already delivered but not yet swept are left out, so the count is also right when asked
// from within a handler.
size_t MsgManager::queuedCount() const {
    size_t count = 0;
    for (const MsgQueneItem& item : mQuene) count += item.taken ? 0 : 1;
    return count;
}

void MsgManager::traceAll() const {
    std::vector<int32_t> ids;
    ids.reserve(mMsgsDict.size());
    for (const auto& [id, list] : mMsgsDict) ids.push_back(id);
    // Sorted so that the log lists the ids in ascending order, whatever order the table yields.
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids) {
        mMsgsDict.at(id)->forEach([id](int, const Slot& slot) {
            Log::warning("msg id : " + std::to_string(id) + "    handler : " + slotName(slot));
        });
    }
}

int MsgManager::handlerCount(int32_t msgID) const {
    auto it = mMsgsDict.find(msgID);
    return it == mMsgsDict.end() ? 0 : it->second->size();
}

}  // namespace core
