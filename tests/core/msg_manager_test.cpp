/*
 * Tests a message bus that delivers a numbered message, with an optional bundle of values, to the
 * handlers registered for its id. SendMsg without a delay walks the handlers at once, a delayed
 * send waits in a queue that Update counts down, and a send to a blocked id is held until the
 * release. Recorder handlers write into a shared journal, which shows who was served and in which
 * order. Handlers are registered by pointer, so they have to stay alive while a send can reach
 * them, unless they are engine objects. The last tests check the table of ids and names.
 */
#include "core/msg_manager.h"
#include "core/msg_id.h"

#include "engine/log.h"
#include "engine/object.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using core::Bundle;
using core::BundlePtr;
using core::IMsgHandler;
using core::MsgID;
using core::MsgManager;

// Records what it was given into a shared journal; `onMessage` adds behaviour.
class Recorder : public IMsgHandler {
public:
    // The journal is kept by reference and has to outlive the recorder.
    Recorder(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal) {}
    void HandleMessage(int32_t msgID, const BundlePtr& bundle) override {
        std::string entry = m_name + ":" + std::to_string(msgID);
        // An entry reads name:id, or name:id:n when the bundle has an "n", for example B:33:1.
        if (bundle && bundle->contains("n"))
            entry += ":" + std::to_string(bundle->getValue<int>("n"));
        // Written before onMessage runs, so a handler that throws or sends again has already left
        // its entry.
        m_journal.push_back(entry);
        if (onMessage) onMessage(msgID, bundle);
    }
    std::function<void(int32_t, const BundlePtr&)> onMessage;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

// A handler that is an engine object, destroyed without unregistering.
class ObjectHandler : public engine::Object, public IMsgHandler {
public:
    explicit ObjectHandler(int& calls) : engine::Object("Screen"), m_calls(calls) {}
    void HandleMessage(int32_t, const BundlePtr&) override { ++m_calls; }
    // Sets the engine's destroyed mark but leaves the memory alone, so a test can take the two
    // steps apart.
    void destroy() { markDestroyed(); }

private:
    int& m_calls;
};

BundlePtr numbered(int n) {
    auto b = Bundle::create();
    b->setValue("n", n);
    return b;
}

class MsgManagerTest : public ::testing::Test {
protected:
    // Recorders live in the test body and are gone by now, so the bus with its leftover pointers
    // must be dropped before another test can send.
    void TearDown() override { MsgManager::clearInstance(); }

    // Bound once for each test; after clearInstance this reference no longer names the current
    // bus, and a test has to call Instance() again.
    MsgManager& bus = MsgManager::Instance();
    std::vector<std::string> journal;
    engine::LogCapture log;
};

TEST_F(MsgManagerTest, NewestRegistrationIsServedFirstAndDuplicatesAreRefused) {
    Recorder a("A", journal), b("B", journal);
    EXPECT_TRUE(bus.AddMsgHandler(MsgID::UPDATE_HERO_TEAM, &a));
    EXPECT_TRUE(bus.AddMsgHandler(MsgID::UPDATE_HERO_TEAM, &b));
    EXPECT_FALSE(bus.AddMsgHandler(MsgID::UPDATE_HERO_TEAM, &a));
    EXPECT_FALSE(bus.AddMsgHandler(MsgID::UPDATE_HERO_TEAM, nullptr));
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Info, "already contains : (anonymous namespace)::Recorder"))
        << log.text();

    EXPECT_TRUE(bus.SendMsg(MsgID::UPDATE_HERO_TEAM, numbered(1)));
    EXPECT_EQ(journal, (std::vector<std::string>{"B:33:1", "A:33:1"}));

    // Names that share a value are one message.
    Recorder c("C", journal);
    bus.AddMsgHandler(MsgID::FRIEND_AGREE, &c);
    journal.clear();
    bus.SendMsg(MsgID::AWARDEXCHANGE_GETSHOPGOODS);
    EXPECT_EQ(journal, (std::vector<std::string>{"C:15001"}));
}

TEST_F(MsgManagerTest, SendsWithoutHandlersAndRemovalsReportFalse) {
    Recorder a("A", journal);
    EXPECT_FALSE(bus.SendMsg(MsgID::FIGHT_START));
    EXPECT_FALSE(bus.SendMsg(MsgID::FIGHT_START, numbered(1)));
    EXPECT_FALSE(bus.RemoveMsgHandler(MsgID::FIGHT_START, &a));
    EXPECT_FALSE(bus.RemoveMsgHandler(&a));
    EXPECT_FALSE(bus.RemoveMsgHandler(nullptr));

    bus.AddMsgHandler(1, &a);
    bus.AddMsgHandler(2, &a);
    // Without an id, removal takes the handler out of every id it is registered for.
    EXPECT_TRUE(bus.RemoveMsgHandler(&a));
    EXPECT_EQ(bus.handlerCount(1), 0);
    EXPECT_EQ(bus.handlerCount(2), 0);
    EXPECT_FALSE(bus.SendMsg(1));
    EXPECT_TRUE(journal.empty());
}

TEST_F(MsgManagerTest, FailingHandlerLosesOnlyThatIdAndIsLogged) {
    Recorder failing("F", journal), other("O", journal);
    failing.onMessage = [](int32_t id, const BundlePtr&) {
        if (id == MsgID::UPDATE_HERO_TEAM) throw std::runtime_error("bad team");
    };
    // other is registered first and so served last, which shows that the walk goes on after the
    // exception.
    bus.AddMsgHandler(MsgID::UPDATE_HERO_TEAM, &other);
    bus.AddMsgHandler(MsgID::UPDATE_HERO_TEAM, &failing);
    bus.AddMsgHandler(MsgID::UPDATE_HERO_LIST, &failing);

    EXPECT_TRUE(bus.SendMsg(MsgID::UPDATE_HERO_TEAM));
    EXPECT_EQ(journal, (std::vector<std::string>{"F:33", "O:33"}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "msg id : 33 handler (anonymous namespace)::Recorder failed and is "
                             "removed for this id : bad team"))
        << log.text();

    // Message 33 no longer reaches the failing handler, but its registration for 32 is untouched.
    journal.clear();
    bus.SendMsg(MsgID::UPDATE_HERO_TEAM);
    bus.SendMsg(MsgID::UPDATE_HERO_LIST);
    EXPECT_EQ(journal, (std::vector<std::string>{"O:33", "F:32"}));

    // When the only handler fails, the send reports that nobody is left.
    Recorder lone("L", journal);
    // An int is no std::exception, so the bus has to catch every type and can log only "unknown
    // error".
    lone.onMessage = [](int32_t, const BundlePtr&) { throw 42; };
    bus.AddMsgHandler(MsgID::HERO_SOLD, &lone);
    EXPECT_FALSE(bus.SendMsg(MsgID::HERO_SOLD));
    EXPECT_EQ(bus.handlerCount(MsgID::HERO_SOLD), 0);
    EXPECT_TRUE(log.contains("unknown error"));
}

TEST_F(MsgManagerTest, DestroyedObjectHandlersAreDroppedUncalled) {
    int calls = 0;
    {
        auto screen = std::make_unique<ObjectHandler>(calls);
        bus.AddMsgHandler(MsgID::PACK_UPDATE, screen.get());
        bus.AddMsgHandler(MsgID::HERO_BAG_UPDATE, screen.get());
        bus.SendMsg(MsgID::PACK_UPDATE);
        EXPECT_EQ(calls, 1);
        screen->destroy();
        // The memory goes too: the bus must not touch it.
    }
    // Each send drops the stale entry for its id, is left without a handler and so reports false.
    EXPECT_FALSE(bus.SendMsg(MsgID::PACK_UPDATE));
    EXPECT_FALSE(bus.SendMsg(MsgID::HERO_BAG_UPDATE));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bus.handlerCount(MsgID::PACK_UPDATE), 0);
}

TEST_F(MsgManagerTest, BlockedIdsHoldBundlesUntilRelease) {
    Recorder a("A", journal);
    bus.AddMsgHandler(MsgID::GUIDE_TRIGGER, &a);
    EXPECT_TRUE(bus.blockMsg(MsgID::GUIDE_TRIGGER));
    EXPECT_FALSE(bus.blockMsg(MsgID::GUIDE_TRIGGER));
    // A held send returns false just like one without handlers, so the result alone does not tell
    // the caller which of the two happened.
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(bus.SendMsg(MsgID::GUIDE_TRIGGER, numbered(n)));
    EXPECT_FALSE(bus.SendMsg(MsgID::GUIDE_TRIGGER));  // absent bundles are held too
    EXPECT_TRUE(journal.empty());

    // Release hands out the held messages in the order they were sent and lifts the block, so a
    // second release has nothing to do.
    EXPECT_TRUE(bus.releaseBlockMsg(MsgID::GUIDE_TRIGGER));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:2200:1", "A:2200:2", "A:2200:3", "A:2200"}));
    EXPECT_FALSE(bus.releaseBlockMsg(MsgID::GUIDE_TRIGGER));
    EXPECT_FALSE(bus.isBlocked(MsgID::GUIDE_TRIGGER));
}

TEST_F(MsgManagerTest, HandlerThatBlocksAgainDuringReleaseMovesTheRestIntoTheNewBlock) {
    Recorder a("A", journal);
    bool reblocked = false;
    // Blocks only once, at the first held message: message 1 is delivered, 2 and 3 go to the new
    // block, and the second release delivers these.
    a.onMessage = [&](int32_t id, const BundlePtr&) {
        if (!reblocked) reblocked = bus.blockMsg(id);
    };
    bus.AddMsgHandler(MsgID::GUIDE_TRIGGER, &a);
    bus.blockMsg(MsgID::GUIDE_TRIGGER);
    for (int n = 1; n <= 3; ++n) bus.SendMsg(MsgID::GUIDE_TRIGGER, numbered(n));

    // True means that a block was lifted, not that the id is free now: the handler has blocked it
    // again.
    EXPECT_TRUE(bus.releaseBlockMsg(MsgID::GUIDE_TRIGGER));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:2200:1"}));
    EXPECT_TRUE(bus.isBlocked(MsgID::GUIDE_TRIGGER));
    EXPECT_TRUE(bus.releaseBlockMsg(MsgID::GUIDE_TRIGGER));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:2200:1", "A:2200:2", "A:2200:3"}));
}

TEST_F(MsgManagerTest, DelayedMessagesFallDueOnScaledFrameTime) {
    struct Case {
        double delay;
        double frame;
        int dueInUpdate;  // the first Update that delivers it
    };
    // The first Update after the send does not count, so a delay needs one more than the frames
    // that cover it. For 0.25 with frames of 0.1, three frames make 0.3, so the fourth Update
    // delivers; for 0.5 with 0.125, four frames make exactly 0.5, and the fifth does.
    const Case cases[] = {
        {0.0, 0.125, 1},   // delay 0: the next Update
        {0.5, 0.125, 5},   // the first Update does not count down; remaining 0 is due
        {0.01, 0.016, 2},  // the resume message: one frame later than its delay
        {0.25, 0.1, 4},   {1.0, 1.0, 2},
    };
    for (const Case& c : cases) {
        MsgManager::clearInstance();
        MsgManager& fresh = MsgManager::Instance();
        Recorder a("A", journal);
        journal.clear();
        fresh.AddMsgHandler(MsgID::ON_APPLICATION_RESUME, &a);
        fresh.SendMsg(MsgID::ON_APPLICATION_RESUME, nullptr, c.delay);
        EXPECT_TRUE(journal.empty());
        int delivered = 0;
        for (int update = 1; update <= 10 && delivered == 0; ++update) {
            fresh.Update(c.frame);
            if (!journal.empty()) delivered = update;
        }
        EXPECT_EQ(delivered, c.dueInUpdate) << "delay " << c.delay << " frame " << c.frame;
        EXPECT_EQ(journal.size(), 1u);
        // The recorder ends with this iteration while the bus lives on, so its pointer is taken
        // out first.
        fresh.RemoveMsgHandler(&a);
    }
}

TEST_F(MsgManagerTest, DelayedMessagesStandStillAtTimeScaleZeroAndKeepTheirOrder) {
    Recorder a("A", journal);
    bus.AddMsgHandler(1, &a);
    bus.SendMsg(1, numbered(1), 0.2);
    bus.SendMsg(1, numbered(2), 0.1);
    bus.SendMsg(1, numbered(3), 0.2);
    bus.Update(0.1);  // queued in this tick: not counted
    for (int i = 0; i < 20; ++i) bus.Update(0.0);
    EXPECT_TRUE(journal.empty());
    bus.Update(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:1:2"}));
    // Messages due in the same tick come out in the order they were sent: 1 before 3.
    bus.Update(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:1:2", "A:1:1", "A:1:3"}));
    EXPECT_EQ(bus.queuedCount(), 0u);
}

TEST_F(MsgManagerTest, ZeroDelaySentFromAHandlerServedByUpdateArrivesInTheSameUpdate) {
    Recorder a("A", journal), b("B", journal);
    // The message is queued while Update is still serving the queue, and the same Update picks it
    // up; sent from outside, it would wait for the next one.
    a.onMessage = [&](int32_t, const BundlePtr&) { bus.SendMsg(2, nullptr, 0.0); };
    bus.AddMsgHandler(1, &a);
    bus.AddMsgHandler(2, &b);
    bus.SendMsg(1, nullptr, 0.0);
    bus.Update(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:1", "B:2"}));
}

TEST_F(MsgManagerTest, DelayedMessageToABlockedIdWaitsForTheRelease) {
    Recorder a("A", journal);
    bus.AddMsgHandler(MsgID::STORY_TRIGGER, &a);
    bus.SendMsg(MsgID::STORY_TRIGGER, numbered(7), 0.0);
    // Blocked after the send: the block is tested when the message falls due, not when it is
    // queued.
    bus.blockMsg(MsgID::STORY_TRIGGER);
    bus.Update(0.1);
    bus.Update(0.1);
    EXPECT_TRUE(journal.empty());
    // It has left the delay queue and is held by the block, so later Updates do not count it
    // again.
    EXPECT_EQ(bus.queuedCount(), 0u);
    bus.releaseBlockMsg(MsgID::STORY_TRIGGER);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:2400:7"}));
}

TEST_F(MsgManagerTest, RegistrationsChangedDuringADeliveryFollowTheWalkRules) {
    Recorder a("A", journal), b("B", journal), c("C", journal), d("D", journal);
    bus.AddMsgHandler(1, &a);
    bus.AddMsgHandler(1, &b);
    bus.AddMsgHandler(1, &c);

    // C (served first) removes itself and A, and registers D: B still gets the message once,
    // A (removed before it was reached) and D (added during the walk) do not.
    c.onMessage = [&](int32_t, const BundlePtr&) {
        bus.RemoveMsgHandler(1, &c);
        bus.RemoveMsgHandler(1, &a);
        bus.AddMsgHandler(1, &d);
    };
    EXPECT_TRUE(bus.SendMsg(1));
    EXPECT_EQ(journal, (std::vector<std::string>{"C:1", "B:1"}));

    journal.clear();
    bus.SendMsg(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"D:1", "B:1"}));
}

TEST_F(MsgManagerTest, HandlerRegisteredAfterTheListEmptiedGetsOnlyTheNextMessage) {
    Recorder a("A", journal), b("B", journal);
    a.onMessage = [&](int32_t, const BundlePtr&) {
        // The removal empties the list in the middle of the walk. The handler added after that
        // must not be taken for part of the running delivery.
        bus.RemoveMsgHandler(1, &a);
        EXPECT_EQ(bus.handlerCount(1), 0);
        bus.AddMsgHandler(1, &b);
    };
    bus.AddMsgHandler(1, &a);
    EXPECT_TRUE(bus.SendMsg(1));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:1"}));
    EXPECT_TRUE(bus.SendMsg(1));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:1", "B:1"}));
}

TEST_F(MsgManagerTest, NestedSendsAndDroppingTheBusFromAHandlerStaySafe) {
    Recorder a("A", journal), b("B", journal);
    int depth = 0;
    // Only the first call sends again. The nested send runs to its end, A and B, before the outer
    // walk goes on to B, which gives A, A, B, B.
    a.onMessage = [&](int32_t, const BundlePtr&) {
        if (depth++ == 0) bus.SendMsg(1);
    };
    bus.AddMsgHandler(1, &b);
    bus.AddMsgHandler(1, &a);
    bus.SendMsg(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:1", "A:1", "B:1", "B:1"}));

    // Quitting from inside a delivery: the bus being walked stays alive until the walk ends.
    Recorder quitter("Q", journal);
    quitter.onMessage = [](int32_t, const BundlePtr&) { MsgManager::clearInstance(); };
    bus.AddMsgHandler(2, &b);
    // Registered last, so the bus is cleared before the other handler is reached; that one must
    // still be served by the walk in progress.
    bus.AddMsgHandler(2, &quitter);
    bus.SendMsg(2, nullptr, 0.0);
    bus.Update(0.1);
    // isInstance only asks; Instance() would create a new bus here.
    EXPECT_FALSE(MsgManager::isInstance());
    EXPECT_EQ(journal.back(), "B:2");
}

TEST_F(MsgManagerTest, TraceAllListsEveryRegistration) {
    Recorder a("A", journal);
    bus.AddMsgHandler(MsgID::FIGHT_END, &a);
    bus.AddMsgHandler(MsgID::FIGHT_START, &a);
    log.clear();
    bus.traceAll();
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    // Lines come in order of id, not of registration: 1211 was added second.
    EXPECT_EQ(lines[0].text, "msg id : 1211    handler : (anonymous namespace)::Recorder");
    EXPECT_EQ(lines[1].text, "msg id : 1212    handler : (anonymous namespace)::Recorder");
}

// A screen-like handler that keeps its registrations as members and never removes them.
class Subscriber : public IMsgHandler {
public:
    Subscriber(MsgManager& bus, std::vector<std::string>& journal) : m_journal(journal) {
        // Each subscription goes into m_subs, whose destruction ends the registrations. The second
        // handler is a function that captures this, so it must not outlast the object.
        m_subs += bus.subscribe(1, this);
        m_subs += bus.subscribe(2, [this](int32_t id, const BundlePtr&) {
            m_journal.push_back("fn:" + std::to_string(id));
        });
    }
    void HandleMessage(int32_t msgID, const BundlePtr&) override {
        m_journal.push_back("S:" + std::to_string(msgID));
    }

private:
    std::vector<std::string>& m_journal;
    engine::Subscriptions m_subs;
};

TEST_F(MsgManagerTest, SubscriptionsEndWithTheirHolder) {
    {
        Subscriber screen(bus, journal);
        EXPECT_EQ(bus.handlerCount(1), 1);
        bus.SendMsg(1);
        bus.SendMsg(2);
        // The subscribing form refuses a duplicate as AddMsgHandler does.
        EXPECT_FALSE(bus.subscribe(1, &screen).connected());
        EXPECT_FALSE(bus.AddMsgHandler(1, &screen));
    }
    EXPECT_EQ(bus.handlerCount(1), 0);
    EXPECT_EQ(bus.handlerCount(2), 0);
    EXPECT_FALSE(bus.SendMsg(1));
    EXPECT_EQ(journal, (std::vector<std::string>{"S:1", "fn:2"}));

    // A subscription whose handler RemoveMsgHandler took out, or whose bus was cleared, is
    // inert when it goes.
    Recorder a("A", journal);
    engine::Subscription sub = bus.subscribe(3, &a);
    EXPECT_TRUE(bus.RemoveMsgHandler(3, &a));
    EXPECT_FALSE(sub.connected());
    sub = bus.subscribe(3, &a);
    // sub is still connected here, so reset has to notice that its bus no longer exists.
    MsgManager::clearInstance();
    sub.reset();
}

TEST_F(MsgManagerTest, FunctionHandlersFollowTheWalkRulesAndTheirOwner) {
    int calls = 0, unused = 0;
    ObjectHandler owner(unused);
    engine::Subscription older = bus.subscribe(4, [&](int32_t, const BundlePtr&) { calls += 100; });
    engine::Subscription newer = bus.subscribe(4, [&](int32_t, const BundlePtr&) {
        ++calls;
        older.reset();  // served after this one (newest first): removed before it is reached
    });
    EXPECT_TRUE(bus.SendMsg(4));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bus.handlerCount(4), 1);

    // The owner argument ties a function to an engine object: once the owner is destroyed, the
    // function is dropped without being called. The last argument is the name used in the log.
    engine::Subscription bound = bus.subscribe(
        5, [&](int32_t, const BundlePtr&) { calls = -1; }, &owner, "bound");
    engine::Subscription thrower = bus.subscribe(
        5, [](int32_t, const BundlePtr&) { throw std::runtime_error("bad"); }, nullptr, "thrower");
    log.clear();
    bus.SendMsg(5);
    // thrower is newer and runs first, so -1 shows that bound is still served after the failure.
    EXPECT_EQ(calls, -1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text,
              "msg id : 5 handler thrower failed and is removed for this id : bad");
    EXPECT_FALSE(thrower.connected());
    calls = 0;
    owner.destroy();
    bus.SendMsg(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(bus.handlerCount(5), 0);
}

TEST(MsgIDTest, HasEveryNameWithItsSharedValues) {
    const auto& all = core::MsgID::all();
    std::set<std::string_view> names;
    std::set<int32_t> values;
    for (const auto& named : all) {
        names.insert(named.name);
        values.insert(named.value);
    }
    // As many distinct names as entries means no name is listed twice; 507 values for 514 names
    // means that some names share a number.
    EXPECT_EQ(all.size(), 514u);
    EXPECT_EQ(names.size(), 514u);
    EXPECT_EQ(values.size(), 507u);
    EXPECT_EQ(MsgID::FIGHT_START, 1211);
    EXPECT_EQ(MsgID::AUTO_SKIP, 22100);
    EXPECT_EQ(MsgID::GUILD_MATCH_INSPIRE, 190003);
    EXPECT_EQ(MsgID::JEWEL_CHANGE_REFRESH, MsgID::EQUIP_CHANGE_REFRESH);
    // The scheme results share no number with the jewel results.
    EXPECT_NE(MsgID::XINJI_CHANGE_NOTIFY, MsgID::JEWEL_COMPOSE_RES);
    EXPECT_NE(MsgID::XINJI_REPLACE_NOTIFY, MsgID::JEWEL_BUY_REFRESH);
    EXPECT_EQ(core::MsgID::nameOf(1337), "JEWEL_COMPOSE_RES");
    EXPECT_EQ(core::MsgID::nameOf(1211), "FIGHT_START");
    EXPECT_EQ(core::MsgID::nameOf(3), "");
}

TEST(MsgIDTest, EveryNameAndItsValueRoundTrip) {
    // A value reports the first name listed for it; every name's value reports a name that
    // carries that same value, and the list runs in ascending order of value.
    std::map<int32_t, std::string_view> firstName;
    // The smallest value, so the first comparison holds for whatever comes first.
    int32_t previous = INT32_MIN;
    for (const auto& named : core::MsgID::all()) {
        SCOPED_TRACE(std::string(named.name));
        EXPECT_GE(named.value, previous);
        previous = named.value;
        // emplace leaves an existing entry alone, so the map keeps the first name for each value,
        // the one nameOf must return.
        firstName.emplace(named.value, named.name);
        EXPECT_EQ(core::MsgID::nameOf(named.value), firstName.at(named.value));
    }
    EXPECT_EQ(core::MsgID::nameOf(MsgID::EQUIP_CHANGE_REFRESH),
              core::MsgID::nameOf(MsgID::JEWEL_CHANGE_REFRESH));
    EXPECT_EQ(core::MsgID::nameOf(MsgID::ON_SERVER_ERROR), "ON_SERVER_ERROR");
}

}  // namespace
