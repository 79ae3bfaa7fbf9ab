// The stack of back-key takers (open screens and masks), newest on top: each press goes to the
// topmost one whose scene object is switched on, and a nesting lock swallows presses while a
// story, a guide or the reply time-out prompt runs.
#pragma once

#include "core/singleton.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
namespace detail {
struct ObjectLife;
}
}  // namespace engine

namespace core {

class IBackKeyHandler {
public:
    virtual ~IBackKeyHandler() = default;
    // True when the press was consumed.
    virtual bool onBackKey() = 0;
    // The scene object whose own active flag decides whether the handler takes presses. By
    // default the object of the component that implements this interface; null (always
    // taking presses) for a handler that is not a component.
    virtual engine::GameObject* backKeyGameObject() const;
};

class BackKeyManager : public Singleton<BackKeyManager> {
public:
    // True while at least one lock is held.
    bool lockBack() const { return mLockBackCount > 0; }
    // true adds a lock, false takes one away. Locks nest; an unlock without a lock is refused
    // with a warning so that it cannot cancel the next lock.
    void setLockBack(bool lock);
    int lockCount() const { return mLockBackCount; }

    // Pushes the handler on top unless it is already in the stack (then its place stays).
    // Drops entries whose objects are gone on the way.
    void AddBackKeyHandler(IBackKeyHandler* handler);
    // Drops every entry of the handler, and entries whose objects are gone.
    void RemoveBackKeyHandler(IBackKeyHandler* handler);
    // Hands the press to the topmost handler whose object is switched on and returns its
    // answer. While locked, or when only switched-off handlers remain, the press is swallowed
    // (true); with an empty stack nobody takes it (false).
    bool onBackKey();

    // Live entries, bottom first (inspection and tests).
    std::vector<IBackKeyHandler*> handlers() const;

private:
    struct Entry {
        IBackKeyHandler* handler = nullptr;
        std::shared_ptr<engine::detail::ObjectLife> life;
    };
    static bool isGone(const Entry& entry);
    void dropGone();

    std::vector<Entry> mHandlers;
    int mLockBackCount = 0;
};

}  // namespace core
