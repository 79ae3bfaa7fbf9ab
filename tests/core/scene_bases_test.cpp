/*
 * Builds small object trees in the fixture's world to check three things: component lookup by
 * path, objects that survive a level load under a unique name, and a message bus that lets go of
 * destroyed handlers. Results are read from returned pointers, from the captured log and from Ref
 * handles, which turn false once their object is destroyed.
 */
#include "core/dont_destroy_component.h"
#include "core/mono_base.h"
#include "core/msg_manager.h"

#include "core_fixture.h"

#include <string>

namespace {

// Two distinct types, so that a lookup on the same object can succeed for one and fail for the
// other.
class Label : public engine::Behaviour {};
class Sprite : public engine::Behaviour {};

class Panel : public core::MonoBase {};

class SceneBasesTest : public coretest::CoreWorldTest {};

TEST_F(SceneBasesTest, MonoBaseCachesItsTransformAndObject) {
    engine::GameObject* go = engine::GameObject::create("HeroPanel");
    Panel* panel = go->addComponent<Panel>();
    EXPECT_EQ(panel->cachedTransform(), &go->transform());
    EXPECT_EQ(panel->cachedGameObject(), go);
    EXPECT_EQ(panel->cachedTransform(), &go->transform());
}

TEST_F(SceneBasesTest, FindChildCompLogsWhatIsMissing) {
    engine::GameObject* go = engine::GameObject::create("HeroPanel");
    engine::GameObject* offset = engine::GameObject::create("Offset", go);
    engine::GameObject* name = engine::GameObject::create("Name", offset);
    Label* label = name->addComponent<Label>();
    name->setActive(false);  // inactive children are found too
    Panel* panel = go->addComponent<Panel>();

    // The path starts below the panel's own object, so HeroPanel is not part of it.
    EXPECT_EQ(panel->FindChildComp<Label>("Offset/Name"), label);
    EXPECT_TRUE(log.lines().empty()) << log.text();

    // Here the path resolves but the component is absent; in the next call the path itself does
    // not resolve. Both give null, and the log text tells the two cases apart.
    EXPECT_EQ(panel->FindChildComp<Sprite>("Offset/Name"), nullptr);
    EXPECT_EQ(panel->FindChildComp<Label>("Offset/Missing"), nullptr);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[0].text, "HeroPanelCan not find the 'Component' at : Offset/Name");
    EXPECT_EQ(lines[1].text, "HeroPanel can not find the 'Transform' at : Offset/Missing");
}

TEST_F(SceneBasesTest, OnePersistentObjectPerName) {
    engine::GameObject* first = engine::GameObject::create("AudioRoot_SceneBases");
    EXPECT_NE(first->addComponent<core::DontDestroyComponent>(), nullptr);
    EXPECT_TRUE(first->isPersistent());

    engine::GameObject* second = engine::GameObject::create("AudioRoot_SceneBases");
    // Taken before the component is added, because the raw pointer can no longer be used once the
    // duplicate has destroyed its object.
    engine::Ref<engine::GameObject> secondRef(second);
    EXPECT_EQ(second->addComponent<core::DontDestroyComponent>(), nullptr);
    EXPECT_FALSE(secondRef);  // destroyed in the same call

    engine::GameObject* other = engine::GameObject::create("Other_SceneBases");
    other->addComponent<core::DontDestroyComponent>();
    world.loadLevelAsync("empty2");
    world.step(0.1);
    EXPECT_NE(engine::GameObject::find("AudioRoot_SceneBases"), nullptr);
    EXPECT_NE(engine::GameObject::find("Other_SceneBases"), nullptr);

    // The name stays taken after the kept object is gone.
    engine::destroyNow(first);
    engine::GameObject* again = engine::GameObject::create("AudioRoot_SceneBases");
    engine::Ref<engine::GameObject> againRef(again);
    again->addComponent<core::DontDestroyComponent>();
    EXPECT_FALSE(againRef);
}

// A screen component registered on the bus that is destroyed without unregistering.
class Screen : public engine::Behaviour, public core::IMsgHandler {
public:
    void HandleMessage(int32_t, const core::BundlePtr&) override { ++calls; }
    int calls = 0;
};

TEST_F(SceneBasesTest, BusDropsScreensWhoseObjectWasDestroyed) {
    auto& bus = core::MsgManager::Instance();
    engine::GameObject* go = engine::GameObject::create("Screen");
    engine::GameObject* child = engine::GameObject::create("Part", go);
    Screen* screen = child->addComponent<Screen>();
    bus.AddMsgHandler(7, screen);
    bus.SendMsg(7);
    EXPECT_EQ(screen->calls, 1);
    // A second registration under the same id is refused, and the log names the object and the
    // handler's type.
    EXPECT_FALSE(bus.AddMsgHandler(7, screen));
    EXPECT_TRUE(log.contains("already contains : Part ((anonymous namespace)::Screen)"))
        << log.text();

    engine::destroy(go);  // the parent: the component goes with it
    EXPECT_FALSE(bus.SendMsg(7));
    // The counter has to be read before the next step, which releases the component's memory and
    // leaves this pointer dangling.
    EXPECT_EQ(screen->calls, 1);
    world.step(0.1);  // the memory goes
    EXPECT_FALSE(bus.SendMsg(7));
}

}  // namespace
