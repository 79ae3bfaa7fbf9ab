#include "core/back_key_manager.h"

#include "core_fixture.h"

#include <string>
#include <vector>

namespace {

using core::BackKeyManager;

// A screen that takes back presses and writes them down.
class Screen : public engine::Behaviour, public core::IBackKeyHandler {
public:
    bool onBackKey() override {
        if (journal) journal->push_back(gameObject()->name());
        return consumes;
    }
    std::vector<std::string>* journal = nullptr;
    bool consumes = true;
};

class BackKeyTest : public coretest::CoreWorldTest {
protected:
    Screen* open(const std::string& name) {
        auto* screen = engine::GameObject::create(name)->addComponent<Screen>();
        screen->journal = &presses;
        keys.AddBackKeyHandler(screen);
        return screen;
    }
    BackKeyManager& keys = BackKeyManager::Instance();
    std::vector<std::string> presses;
};

TEST_F(BackKeyTest, TheTopmostSwitchedOnHandlerTakesThePress) {
    Screen* a = open("A");
    Screen* b = open("B");
    EXPECT_TRUE(keys.onBackKey());
    EXPECT_EQ(presses, (std::vector<std::string>{"B"}));

    b->gameObject()->setActive(false);
    EXPECT_TRUE(keys.onBackKey());
    EXPECT_EQ(presses, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(keys.handlers().size(), 2u);  // B stays in the stack

    // Only switched-off handlers: swallowed, nobody called.
    a->gameObject()->setActive(false);
    EXPECT_TRUE(keys.onBackKey());
    EXPECT_EQ(presses.size(), 2u);

    // The chosen handler's answer is passed through.
    b->gameObject()->setActive(true);
    b->consumes = false;
    EXPECT_FALSE(keys.onBackKey());
}

TEST_F(BackKeyTest, EmptyStackLetsTheCallerAskToQuit) {
    EXPECT_FALSE(keys.onBackKey());
    Screen* a = open("A");
    keys.RemoveBackKeyHandler(a);
    EXPECT_FALSE(keys.onBackKey());
    EXPECT_TRUE(presses.empty());
}

TEST_F(BackKeyTest, PushingAgainKeepsThePlaceAndDestroyedHandlersAreDropped) {
    Screen* a = open("A");
    Screen* b = open("B");
    keys.AddBackKeyHandler(a);
    EXPECT_EQ(keys.handlers(), (std::vector<core::IBackKeyHandler*>{a, b}));

    // B destroyed without removing itself: never called, dropped on the next press.
    engine::destroyNow(b->gameObject());
    EXPECT_TRUE(keys.onBackKey());
    EXPECT_EQ(presses, (std::vector<std::string>{"A"}));
    EXPECT_EQ(keys.handlers(), (std::vector<core::IBackKeyHandler*>{a}));
}

// A taker that is no component itself and answers for the object of the screen it guards.
class Guard : public core::IBackKeyHandler {
public:
    explicit Guard(engine::GameObject* screen) : m_screen(screen) {}
    bool onBackKey() override { return ++presses, true; }
    engine::GameObject* backKeyGameObject() const override { return m_screen; }
    int presses = 0;

private:
    engine::GameObject* m_screen;
};

TEST_F(BackKeyTest, AHandlerWhoseObjectIsDestroyedIsGoneBeforeItsMemoryIs) {
    open("A");
    engine::GameObject* screen = engine::GameObject::create("Guarded");
    Guard guard(screen);
    keys.AddBackKeyHandler(&guard);
    EXPECT_TRUE(keys.onBackKey());
    EXPECT_EQ(guard.presses, 1);

    engine::destroy(screen);  // deferred: the object still exists, marked destroyed
    EXPECT_TRUE(keys.onBackKey());
    EXPECT_EQ(guard.presses, 1);
    EXPECT_EQ(presses, (std::vector<std::string>{"A"}));
    EXPECT_EQ(keys.handlers().size(), 1u);
}

TEST_F(BackKeyTest, LocksNestAndAStrayUnlockIsRefused) {
    open("A");
    keys.setLockBack(true);
    keys.setLockBack(true);
    keys.setLockBack(false);
    EXPECT_TRUE(keys.lockBack());
    EXPECT_TRUE(keys.onBackKey());
    EXPECT_TRUE(presses.empty());
    keys.setLockBack(false);
    EXPECT_FALSE(keys.lockBack());
    keys.onBackKey();
    EXPECT_EQ(presses.size(), 1u);

    // An unlock without a lock is logged and cannot cancel the next lock.
    keys.setLockBack(false);
    EXPECT_EQ(keys.lockCount(), 0);
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Warning, "back key unlocked without a matching lock"));
    keys.setLockBack(true);
    EXPECT_TRUE(keys.lockBack());
    keys.onBackKey();
    EXPECT_EQ(presses.size(), 1u);
}

}  // namespace
