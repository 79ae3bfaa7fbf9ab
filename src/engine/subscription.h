// Registrations as objects. `HookList<T>` is the one ordered list of callbacks (or handler
// records) that every notification source keeps: the message bus, frame hooks, the time
// driver, the toolkit's callback lists and event listeners. `Subscription` is a move-only
// handle on one entry of such a list that removes the entry when it is destroyed or reset, so
// a component that keeps its subscriptions as members is unsubscribed when it goes.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace engine {

namespace detail {

// What a subscription needs of the list it points into, whatever the list holds.
class HookListCore {
public:
    virtual ~HookListCore() = default;
    virtual bool disconnect(int id) = 0;
    virtual bool contains(int id) const = 0;
};
}  // namespace detail

// One registration. Empty when default-made, moved from, reset, or refused by its list.
// Destroying or resetting it removes the entry (inside a walk of the list the entry is not
// reached afterwards); after its list has gone it does nothing. Not thread-safe: main thread.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::HookListCore> list, int id)
        : m_list(std::move(list)), m_id(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : m_list(std::move(other.m_list)), m_id(std::exchange(other.m_id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            m_list = std::move(other.m_list);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    ~Subscription() { reset(); }

    // Removes the entry now; nothing when already empty.
    void reset() {
        if (m_id == 0) return;
        if (auto list = m_list.lock()) list->disconnect(m_id);
        m_list.reset();
        m_id = 0;
    }
    // Gives up the handle and leaves the entry registered for the life of its list.
    int release() {
        m_list.reset();
        return std::exchange(m_id, 0);
    }
    // True while the entry is still in a list that still exists.
    bool connected() const {
        if (m_id == 0) return false;
        auto list = m_list.lock();
        return list && list->contains(m_id);
    }
    explicit operator bool() const { return connected(); }
    // The entry's id in its list (0 when empty), as the list's own remove(id) takes it.
    int id() const { return m_id; }

private:
    std::weak_ptr<detail::HookListCore> m_list;
    int m_id = 0;
};

// Several subscriptions held as one member: `m_subs += bus.subscribe(...)`. Resets all of them
// when it is destroyed or reset.
class Subscriptions {
public:
    Subscriptions& operator+=(Subscription s) {
        if (s.id() != 0) m_items.push_back(std::move(s));
        return *this;
    }
    void reset() {
        // Moved out first: a disconnect may run code that touches this set again.
        std::vector<Subscription> items = std::move(m_items);
        m_items.clear();
    }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

private:
    std::vector<Subscription> m_items;
};

// Entries in the order they were added, each with an id (from 1 up, never reused) and an
// optional owner: an entry whose owner object has been destroyed counts as gone and is never
// reached again. A walk reaches the entries present when it began: one added meanwhile waits
// for the next walk, one removed before it is reached is skipped. Entries stay in memory until
// the last running walk ends, so a callback may remove itself, clear the list or destroy the
// list while it runs (the walk then stops). Copies start empty: entries belong to whoever
// registered them, not to a copy of the object that holds the list.
template <typename T>
class HookList {
public:
    HookList() : m_state(std::make_shared<State>()) {}
    HookList(const HookList&) : HookList() {}
    HookList& operator=(const HookList&) {
        clear();
        return *this;
    }
    ~HookList() {
        m_state->clearAll();
        m_state->dead = true;
    }

    // Appends the entry; gives its id. `owner` (an object's life record) binds it to an object.
    int add(T value, std::shared_ptr<detail::ObjectLife> owner = nullptr) {
        State& s = state();
        auto entry = std::make_unique<Entry>();
        entry->id = s.nextId++;
        entry->value = std::move(value);
        entry->owner = std::move(owner);
        s.entries.push_back(std::move(entry));
        return s.entries.back()->id;
    }
    // As add, returning the subscription that removes the entry.
    Subscription subscribe(T value, std::shared_ptr<detail::ObjectLife> owner = nullptr) {
        int id = add(std::move(value), std::move(owner));
        return Subscription(std::weak_ptr<detail::HookListCore>(m_state), id);
    }
    // A subscription for an entry added earlier with add().
    Subscription subscriptionFor(int id) const {
        if (!contains(id)) return {};
        return Subscription(std::weak_ptr<detail::HookListCore>(m_state), id);
    }

    // Whether the entry was present (and not gone).
    bool remove(int id) { return state().disconnect(id); }
    // Removes every entry; ids keep counting.
    void clear() { state().clearAll(); }
    // Removes the first present entry the predicate accepts; whether there was one.
    template <typename Pred>
    bool removeFirst(Pred&& pred) {
        State& s = state();
        for (auto& e : s.entries) {
            if (!isGone(*e) && pred(e->value)) return s.disconnect(e->id);
        }
        return false;
    }

    // Removes every present entry the predicate accepts; how many.
    template <typename Pred>
    int removeAll(Pred&& pred) {
        State& s = state();
        int count = 0;
        for (auto& e : s.entries) {
            if (isGone(*e) || !pred(static_cast<const T&>(e->value))) continue;
            e->removed = true;
            s.holes = true;
            ++count;
        }
        s.tidy();
        return count;
    }

    bool contains(int id) const { return state().contains(id); }
    // The present entry's value, or null.
    T* find(int id) {
        for (auto& e : state().entries)
            if (e->id == id && !isGone(*e)) return &e->value;
        return nullptr;
    }
    // Present entries (an entry whose owner died is not counted).
    int size() const {
        int n = 0;
        for (const auto& e : state().entries) n += isGone(*e) ? 0 : 1;
        return n;
    }
    bool empty() const { return size() == 0; }
    // True while a walk of this list is running.
    bool walking() const { return state().walkers > 0; }

    // Calls f(value) or f(id, value) on every present entry in order, under the walk rules
    // above. `newestFirst` walks from the last entry back. An exception from f ends the walk
    // and travels to the caller; the list stays consistent.
    template <typename F>
    void walk(F&& f, bool newestFirst = false) {
        std::shared_ptr<State> s = m_state;  // the list may be destroyed during the walk
        WalkGuard guard{*s};
        const size_t count = s->entries.size();
        for (size_t n = 0; n < count; ++n) {
            if (s->dead) return;
            const size_t i = newestFirst ? count - 1 - n : n;
            if (i >= s->entries.size()) continue;
            Entry& e = *s->entries[i];
            if (isGone(e)) continue;
            if constexpr (std::is_invocable_v<F&, int, T&>) {
                f(e.id, e.value);
            } else {
                f(e.value);
            }
        }
    }
    // Present entries in order, for inspection (not for calling into: use walk).
    template <typename F>
    void forEach(F&& f) const {
        for (const auto& e : state().entries)
            if (!isGone(*e)) f(e->id, static_cast<const T&>(e->value));
    }

private:
    struct Entry {
        int id = 0;
        bool removed = false;
        T value{};
        std::shared_ptr<detail::ObjectLife> owner;
    };

    static bool isGone(const Entry& e) { return e.removed || (e.owner && !e.owner->alive); }

    struct State final : detail::HookListCore {
        std::vector<std::unique_ptr<Entry>> entries;
        int nextId = 1;
        int walkers = 0;
        bool holes = false;
        bool dead = false;

        bool disconnect(int id) override {
            for (auto& e : entries) {
                if (e->id != id) continue;
                if (e->removed) return false;
                const bool present = !isGone(*e);
                e->removed = true;
                holes = true;
                tidy();
                return present;
            }
            return false;
        }
        bool contains(int id) const override {
            for (const auto& e : entries)
                if (e->id == id) return !isGone(*e);
            return false;
        }
        void clearAll() {
            for (auto& e : entries) e->removed = true;
            holes = !entries.empty();
            tidy();
        }
        // Frees removed entries once no walk can be standing on one.
        void tidy() {
            if (walkers > 0 || !holes) return;
            std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
            holes = false;
        }
    };

    struct WalkGuard {
        State& s;
        explicit WalkGuard(State& st) : s(st) { ++s.walkers; }
        ~WalkGuard() {
            --s.walkers;
            // Entries whose owner died are dropped here too, so they do not pile up.
            if (s.walkers == 0) {
                for (auto& e : s.entries) {
                    if (!e->removed && isGone(*e)) {
                        e->removed = true;
                        s.holes = true;
                    }
                }
                s.tidy();
            }
        }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
    };

    State& state() const { return *m_state; }

    std::shared_ptr<State> m_state;
};

}  // namespace engine
