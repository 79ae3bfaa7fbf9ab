#include "engine/component_types.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <gtest/gtest.h>

using namespace engine;
using nlohmann::json;

namespace {

// A component with one field of each kind; it records what it saw in awake.
class Holder : public Behaviour {
public:
    int count = 0;
    std::string title;
    Vec3 offset;
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<Ref<Transform>> points;

    int countSeenInAwake = -1;
    bool peerSetInAwake = false;
    int runtimeState = 0;  // not a field: never copied

    static void describe(Fields& f) {
        f.value("count", &Holder::count);
        f.value("title", &Holder::title);
        f.value("offset", &Holder::offset);
        f.ref("target", &Holder::target);
        f.ref("peer", &Holder::peer);
        f.refs("points", &Holder::points);
    }
    void awake() override {
        countSeenInAwake = count;
        peerSetInAwake = static_cast<bool>(peer);
    }
};

class Marker : public Component {};

// Keeps its reference inside a member struct, reached through accessors.
class Anchored : public Behaviour {
public:
    struct Side {
        Ref<Transform> target;
        float relative = 0;
    };
    Side left;
    static void describe(Fields& f) {
        f.refProperty<Anchored, Transform>(
            "leftTarget", [](const Anchored& a) { return a.left.target.get(); },
            [](Anchored& a, Transform* t) { a.left.target = t; });
    }
};

class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsoleOutput(false);
        ComponentTypes::add<Holder>("Holder");
        ComponentTypes::add<Marker>("Marker");
        ComponentTypes::add<Anchored>("Anchored");
        engine::resetAllServices();
    }
    void TearDown() override {
        engine::resetAllServices();
    }
    World world;
    LogCapture log;
};

json rowTemplate() {
    return json::parse(R"({
        "name": "Row",
        "components": [{"type": "Marker"}],
        "children": [{"name": "Label", "position": [1, 2, 0]}]
    })");
}

json screenTemplate() {
    return json::parse(R"({
        "name": "Screen", "layer": 5, "position": [10, 0, 0],
        "components": [{"type": "Holder", "count": 3, "title": "hello", "offset": [1, 2, 3],
                        "target": "@Offset/Close", "peer": "@Offset",
                        "points": ["@", "@Offset/Close", null]}],
        "children": [
            {"name": "Offset", "rotation": [0, 0, 90],
             "components": [{"type": "Holder", "count": 7, "peer": "@"}],
             "children": [{"name": "Close", "active": false, "scale": [2, 2, 2]}]},
            {"template": "rows/Row", "name": "FirstRow", "position": [0, -50, 0],
             "children": [{"name": "Extra"}]}
        ]
    })");
}

}  // namespace

TEST_F(TemplatesTest, BuildsTreeWithValuesReferencesAndNestedTemplates) {
    Templates::registerTemplate("rows/Row", rowTemplate());
    Templates::registerTemplate("panels/Screen", screenTemplate());
    GameObject* parent = GameObject::create("UIRoot");

    GameObject* screen = Templates::instantiate("panels/Screen", parent);
    ASSERT_NE(screen, nullptr) << log.text();
    EXPECT_EQ(screen->parent(), parent);
    EXPECT_EQ(screen->name(), "Screen(Clone)");
    EXPECT_EQ(screen->layer(), 5);
    EXPECT_TRUE(approx(screen->transform().localPosition(), Vec3{10, 0, 0}));

    auto* holder = screen->getComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->count, 3);
    EXPECT_EQ(holder->title, "hello");
    EXPECT_TRUE(approx(holder->offset, Vec3{1, 2, 3}));
    GameObject* close = screen->findPath("Offset/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->activeSelf());
    EXPECT_TRUE(holder->target == Ref<GameObject>(close));
    EXPECT_TRUE(holder->peer == Ref<Holder>(screen->findChild("Offset")->getComponent<Holder>()));
    ASSERT_EQ(holder->points.size(), 3u);
    EXPECT_TRUE(holder->points[0] == Ref<Transform>(&screen->transform()));
    EXPECT_TRUE(holder->points[1] == Ref<Transform>(&close->transform()));
    EXPECT_FALSE(holder->points[2]);

    // Awake ran after every field and reference was set.
    EXPECT_EQ(holder->countSeenInAwake, 3);
    EXPECT_TRUE(holder->peerSetInAwake);

    GameObject* row = screen->findChild("FirstRow");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->getComponent<Marker>(), nullptr);
    EXPECT_TRUE(approx(row->transform().localPosition(), Vec3{0, -50, 0}));
    EXPECT_NE(row->findPath("Label"), nullptr);
    EXPECT_NE(row->findPath("Extra"), nullptr);
    EXPECT_EQ(world.rootCount(), 1) << "staging must not stay behind";
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST_F(TemplatesTest, BadTemplatesLogTheFileAndWhatAndLeaveNothing) {
    Resources::registerText("broken/NotJson", "{ this is not json", ResourceKind::Template);
    struct Case {
        const char* name;
        const char* tree;  // null: no template registered at all
        const char* expected;
    };
    const Case cases[] = {
        {"missing/Nothing", nullptr, "no template at that path"},
        {"broken/NotJson", nullptr, "not valid JSON"},
        {"bad/UnknownType", R"({"name":"Root","components":[{"type":"NoSuchThing"}]})",
         "unknown component type 'NoSuchThing'"},
        {"bad/UnknownField", R"({"name":"Root","components":[{"type":"Holder","cnt":1}]})",
         "unknown field 'cnt' of component 'Holder'"},
        {"bad/BadValue", R"({"name":"Root","components":[{"type":"Holder","count":"x"}]})",
         "bad value for field 'count'"},
        {"bad/HugeValue", R"({"name":"Root","components":[{"type":"Holder","count":3e98}]})",
         "bad value for field 'count'"},
        {"bad/WideValue",
         R"({"name":"Root","components":[{"type":"Holder","count":9223372036854775807}]})",
         "bad value for field 'count'"},
        {"bad/HugeLayer", R"({"name":"Root","layer":-3e98})", "bad node attribute"},
        {"bad/BadPath",
         R"({"name":"Root","children":[{"name":"Kid","components":[{"type":"Holder","target":"@Nope"}]}]})",
         "bad reference '@Nope' in Holder.target: no object at that path"},
        {"bad/WrongType", R"({"name":"Root","components":[{"type":"Holder","peer":"@Kid"}],
                             "children":[{"name":"Kid"}]})",
         "bad reference '@Kid' in Holder.peer: the object has no"},
        {"bad/UnknownKey", R"({"name":"Root","colour":[1,1,1]})", "unknown node key 'colour'"},
        {"bad/Cycle", R"({"name":"Root","children":[{"template":"bad/Cycle"}]})",
         "contains itself"},
        {"bad/NumberName", R"({"name":"Root","children":[{"name":7}]})", "bad node attribute"},
        {"bad/RootNumberName", R"({"name":["Root"]})", "bad node attribute"},
        {"bad/TextActive", R"({"name":"Root","active":"yes"})", "bad node attribute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tree) Templates::registerTemplate(c.name, json::parse(c.tree));
        log.clear();
        EXPECT_EQ(Templates::instantiate(c.name), nullptr);
        EXPECT_TRUE(log.contains(LogLevel::Error, c.expected)) << log.text();
        EXPECT_TRUE(log.contains(std::string("'") + c.name + "'")) << log.text();
        EXPECT_FALSE(Templates::check(c.name).empty());
        world.step(1.0 / 30);
        EXPECT_EQ(world.rootCount(), 0);
    }
    // The line names the object where the fault is.
    log.clear();
    Templates::instantiate("bad/BadPath");
    EXPECT_TRUE(log.contains("at 'Root/Kid")) << log.text();
}

TEST_F(TemplatesTest, ParsedTemplatesStayCachedUntilUnusedAssetsAreUnloaded) {
    Resources::registerText("panels/Cached", R"({"name": "Before"})", ResourceKind::Template);
    GameObject* first = Templates::instantiate("panels/Cached");
    ASSERT_NE(first, nullptr) << log.text();
    EXPECT_EQ(first->name(), "Before(Clone)");

    Resources::registerText("panels/Cached", R"({"name": "After"})", ResourceKind::Template);
    GameObject* cached = Templates::instantiate("panels/Cached");
    ASSERT_NE(cached, nullptr) << log.text();
    EXPECT_EQ(cached->name(), "Before(Clone)");

    Resources::unloadUnusedAssets();
    GameObject* reloaded = Templates::instantiate("panels/Cached");
    ASSERT_NE(reloaded, nullptr) << log.text();
    EXPECT_EQ(reloaded->name(), "After(Clone)");
    EXPECT_EQ(first->name(), "Before(Clone)");  // live instances are not touched
}

TEST_F(TemplatesTest, CloneRemapsReferencesIntoTheCopyAndKeepsOutsideOnes) {
    GameObject* outside = GameObject::create("Outside");
    GameObject* row = GameObject::create("Row");
    GameObject* label = GameObject::create("Label", row);
    label->transform().setLocalPosition({5, 0, 0});
    auto* h = row->addComponent<Holder>();
    h->count = 9;
    h->target = label;
    h->peer = outside->addComponent<Holder>();
    h->points = {&label->transform(), &outside->transform()};
    h->runtimeState = 42;
    GameObject* list = GameObject::create("List");

    GameObject* copy = instantiate(*row, list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Row(Clone)");
    EXPECT_EQ(copy->parent(), list);
    auto* ch = copy->getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->count, 9);
    EXPECT_EQ(ch->runtimeState, 0);
    EXPECT_EQ(ch->countSeenInAwake, 9);
    GameObject* copiedLabel = copy->findChild("Label");
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_NE(copiedLabel, label);
    EXPECT_TRUE(ch->target == Ref<GameObject>(copiedLabel));
    EXPECT_TRUE(ch->peer == h->peer);
    EXPECT_TRUE(ch->points[0] == Ref<Transform>(&copiedLabel->transform()));
    EXPECT_TRUE(ch->points[1] == Ref<Transform>(&outside->transform()));
    EXPECT_TRUE(approx(copiedLabel->transform().localPosition(), Vec3{5, 0, 0}));

    // An inactive row template gives an inactive copy that wakes when activated.
    row->setActive(false);
    GameObject* second = instantiate(*row, list, true);
    EXPECT_EQ(second->name(), "Row");
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(second->getComponent<Holder>()->countSeenInAwake, -1);
    second->setActive(true);
    EXPECT_EQ(second->getComponent<Holder>()->countSeenInAwake, 9);
}

TEST_F(TemplatesTest, DescribesFieldsWithPathsRelativeToARoot) {
    GameObject* root = GameObject::create("Root");
    GameObject* kid = GameObject::create("Kid", root);
    auto* h = root->addComponent<Holder>();
    h->count = 2;
    h->target = kid;
    json d = describeFields(*h, root);
    EXPECT_EQ(d["count"], 2);
    EXPECT_EQ(d["target"], "@Kid");
    EXPECT_TRUE(d["peer"].is_null());
    EXPECT_EQ(ComponentTypes::nameOf(*h), "Holder");
}

TEST_F(TemplatesTest, AccessorReferencesLoadAndCloneLikeMembers) {
    Templates::registerTemplate("panels/Anchored", json::parse(R"({
        "name": "Root", "components": [{"type": "Anchored", "leftTarget": "@Edge"}],
        "children": [{"name": "Edge"}]})"));
    GameObject* root = Templates::instantiate("panels/Anchored");
    ASSERT_NE(root, nullptr) << log.text();
    auto* a = root->getComponent<Anchored>();
    EXPECT_EQ(a->left.target.get(), &root->findChild("Edge")->transform());
    GameObject* copy = instantiate(*root);
    EXPECT_EQ(copy->getComponent<Anchored>()->left.target.get(),
              &copy->findChild("Edge")->transform());
}

namespace {

// A framed row variant: the frame template is shared; the variant only sets fields of it.
TEST_F(TemplatesTest, NestedTemplateFieldsCanBeOverridden) {
    Templates::registerTemplate("frames/Frame", json::parse(R"({
        "name": "Frame",
        "components": [{"type": "Holder", "count": 1, "title": "plain"}],
        "children": [{"name": "Bg", "components": [{"type": "Holder", "count": 2}]}]
    })"));
    Templates::registerTemplate("rows/Gold", json::parse(R"({
        "name": "GoldRow",
        "children": [
            {"name": "Icon"},
            {"template": "frames/Frame", "name": "Frame",
             "overrides": [{"type": "Holder", "title": "gold"},
                           {"node": "Bg", "type": "Holder", "count": 9, "target": "@Icon"}]}
        ]
    })"));
    GameObject* row = Templates::instantiate("rows/Gold");
    ASSERT_NE(row, nullptr) << log.text();
    auto* frame = row->findPath("Frame")->getComponent<Holder>();
    auto* bg = row->findPath("Frame/Bg")->getComponent<Holder>();
    EXPECT_EQ(frame->title, "gold");
    EXPECT_EQ(frame->count, 1);  // fields not named keep the nested template's values
    EXPECT_EQ(bg->count, 9);
    EXPECT_EQ(bg->countSeenInAwake, 9);  // set before anything woke
    EXPECT_EQ(bg->target.get(), row->findPath("Icon"));
    // The shared template itself is unchanged.
    GameObject* plain = Templates::instantiate("frames/Frame");
    EXPECT_EQ(plain->getComponent<Holder>()->title, "plain");
    EXPECT_EQ(plain->findPath("Bg")->getComponent<Holder>()->count, 2);
}

TEST_F(TemplatesTest, BadOverridesNameWhatWasWrong) {
    Templates::registerTemplate("frames/Frame", json::parse(
        R"({"name": "Frame", "components": [{"type": "Holder"}], "children": [{"name": "Bg"}]})"));
    struct Case {
        const char* overrides;
        const char* error;
    };
    const Case cases[] = {
        {R"([{"node": "Nope", "type": "Holder"}])", "no object at 'Nope' in the nested template"},
        {R"([{"node": "Bg", "type": "Holder"}])", "the object 'Bg' has no such component"},
        {R"([{"type": "Marker"}])", "the object 'Frame' has no such component"},
        {R"([{"type": "Holder", "colour": 1}])", "unknown field 'colour' of component 'Holder'"},
        {R"([{"type": "Nothing"}])", "unknown component type 'Nothing'"},
        {R"([{"count": 1}])", "an override needs a \"type\" name"},
        {R"({"type": "Holder"})", "\"overrides\" must be an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overrides);
        Templates::registerTemplate(
            "rows/Bad", json::parse(std::string(R"({"name": "Row", "children": [{"template":
                "frames/Frame", "overrides": )") + c.overrides + "}]}"));
        log.clear();
        EXPECT_EQ(Templates::instantiate("rows/Bad"), nullptr);
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error)) << log.text();
    }
    Templates::registerTemplate("rows/Plain",
                                json::parse(R"({"name": "Row", "overrides": []})"));
    log.clear();
    EXPECT_EQ(Templates::instantiate("rows/Plain"), nullptr);
    EXPECT_TRUE(log.contains("\"overrides\" needs a \"template\"")) << log.text();
}

}  // namespace

namespace {
// Counts how often its field list is asked for.
class Described : public Behaviour {
public:
    static inline int listings = 0;
    int level = 0;
    static void describe(Fields& f) {
        ++listings;
        f.value("level", &Described::level);
    }
};
}  // namespace

// A class's fields are listed when a template first needs them, once, and a class without a
// list has none.
TEST_F(TemplatesTest, FieldsAreListedOnFirstUseAndOnlyOnce) {
    ComponentTypes::add<Described>("Described");
    const ComponentType* type = ComponentTypes::find("Described");
    ASSERT_NE(type, nullptr);
    const int before = Described::listings;
    EXPECT_LE(before, 1);  // another test of this process may have listed them already

    Templates::registerTemplate(
        "rows/Described", json::parse(R"({"name": "D", "components": [{"type": "Described",
                                          "level": 4}]})"));
    GameObject* made = Templates::instantiate("rows/Described");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getComponent<Described>()->level, 4);
    EXPECT_EQ(type->fields().all().size(), 1u);
    EXPECT_EQ(type->fields().all().size(), 1u);
    EXPECT_EQ(Described::listings, 1);

    EXPECT_TRUE(ComponentTypes::find("Marker")->fields().all().empty());
}
