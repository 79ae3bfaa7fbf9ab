#include "core/back_key_manager.h"

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"

#include <algorithm>

namespace core {

engine::GameObject* IBackKeyHandler::backKeyGameObject() const {
    if (auto* component = dynamic_cast<const engine::Component*>(this)) {
        return component->gameObject();
    }
    return nullptr;
}

void BackKeyManager::setLockBack(bool lock) {
    if (lock) {
        ++mLockBackCount;
        return;
    }
    if (mLockBackCount <= 0) {
        engine::Log::warning("back key unlocked without a matching lock; ignored");
        return;
    }
    --mLockBackCount;
}

bool BackKeyManager::isGone(const Entry& entry) {
    if (entry.handler == nullptr || (entry.life && !entry.life->alive)) return true;
    // The handler may answer for another object than its own (a mask for its screen).
    engine::GameObject* go = entry.handler->backKeyGameObject();
    return go && go->isDestroyed();
}

void BackKeyManager::dropGone() {
    std::erase_if(mHandlers, [](const Entry& e) { return isGone(e); });
}

void BackKeyManager::AddBackKeyHandler(IBackKeyHandler* handler) {
    dropGone();
    if (!handler) return;
    for (const Entry& e : mHandlers) {
        if (e.handler == handler) return;
    }
    Entry entry;
    entry.handler = handler;
    // Kept so that a handler whose object was destroyed is recognised without touching it.
    if (auto* object = dynamic_cast<engine::Object*>(handler)) entry.life = object->life();
    mHandlers.push_back(std::move(entry));
}

void BackKeyManager::RemoveBackKeyHandler(IBackKeyHandler* handler) {
    std::erase_if(mHandlers, [&](const Entry& e) { return e.handler == handler || isGone(e); });
}

bool BackKeyManager::onBackKey() {
    if (lockBack()) return true;
    dropGone();
    IBackKeyHandler* chosen = nullptr;
    for (auto it = mHandlers.rbegin(); it != mHandlers.rend(); ++it) {
        engine::GameObject* go = it->handler->backKeyGameObject();
        if (!go || go->activeSelf()) {
            chosen = it->handler;
            break;
        }
    }
    // Called after the scan: the handler usually closes its screen and leaves the stack.
    if (chosen) return chosen->onBackKey();
    return !mHandlers.empty();
}

std::vector<IBackKeyHandler*> BackKeyManager::handlers() const {
    std::vector<IBackKeyHandler*> out;
    for (const Entry& e : mHandlers) {
        if (!isGone(e)) out.push_back(e.handler);
    }
    return out;
}

}  // namespace core
