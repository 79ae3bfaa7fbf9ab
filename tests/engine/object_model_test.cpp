/*
 * Covers the object tree and what hangs on it: paths and lookups, sibling order, component
 * queries, references to destroyed objects, guarded calls and messages. Most tests build a small
 * named tree in the fixture's world and compare returned pointers or whole vectors, so order is
 * checked along with content. Refused operations return or keep the old state and leave an error
 * in the fixture's log, which the tests read back. Frames are stepped where updates, deferred
 * destruction or a delay matter.
 */
#include "world_fixture.h"

#include <stdexcept>

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;
using enginetest::WorldTest;

namespace {

class ObjectModel : public WorldTest {};

// Shared base of Label and Sprite, so that a query for Widget can be checked to find both derived
// types.
struct Widget : Behaviour {};
struct Label : Widget {};
struct Sprite : Widget {};
// Derives from Component directly, which keeps it out of Widget queries and gives it no update.
struct Plain : Component {
    int value = 0;
};

struct Thrower : Behaviour {
    void update() override { throw std::runtime_error("update broke"); }
};

struct Counter : Behaviour {
    int updates = 0;
    void update() override { ++updates; }
};

// A stored handle used after its target died, as a late answer would.
struct StaleUser : Behaviour {
    Ref<Plain> target;
    void update() override { target->value = 1; }
};

// An Object that is neither a GameObject nor a component, so no world owns it and its holder has
// to free it.
struct Texture : Object {
    Texture() : Object("tex") {}
};

}  // namespace

TEST_F(ObjectModel, HierarchyPathsAndLookups) {
    GameObject* root = GameObject::create("Root");
    GameObject* offset = GameObject::create("Offset", root);
    GameObject* win = GameObject::create("WinLabel", offset);
    GameObject* sprite = GameObject::create("Sprite", win);
    GameObject* other = GameObject::create("Other", root);

    EXPECT_EQ(sprite->path(), "Root/Offset/WinLabel/Sprite");
    EXPECT_EQ(root->findPath("Offset/WinLabel/Sprite"), sprite);
    // Empty segments are skipped, so a doubled or trailing slash does not break the path.
    EXPECT_EQ(root->findPath("Offset//WinLabel/"), win);
    // One missing segment fails the whole path, even though a "Sprite" exists further down.
    EXPECT_EQ(root->findPath("Offset/Missing/Sprite"), nullptr);
    EXPECT_EQ(root->findChild("Other"), other);
    EXPECT_EQ(root->findChild("Sprite"), nullptr);  // not a direct child
    EXPECT_EQ(&sprite->transform(), root->transform().find("Offset/WinLabel/Sprite"));
    EXPECT_EQ(sprite->root(), root);
    EXPECT_TRUE(sprite->isChildOf(*offset));
    EXPECT_FALSE(offset->isChildOf(*sprite));

    // Path lookup goes through inactive objects; the global lookup does not.
    offset->setActive(false);
    EXPECT_EQ(root->findPath("Offset/WinLabel/Sprite"), sprite);
    EXPECT_EQ(GameObject::find("Sprite"), nullptr);
    EXPECT_EQ(GameObject::find("Other"), other);
    // The global lookup takes a bare name as well as a path that starts at a root object.
    EXPECT_EQ(GameObject::find("Root/Other"), other);
    EXPECT_EQ(GameObject::find("/Root/Offset/WinLabel"), nullptr);
    offset->setActive(true);
    EXPECT_EQ(GameObject::find("Root/Offset/WinLabel"), win);
}

TEST_F(ObjectModel, FindInChildrenIsDepthFirstRootFirstWithAnInactiveSwitch) {
    GameObject* root = GameObject::create("Root");
    GameObject* a = GameObject::create("A", root);
    // Lies two levels down but in the first branch. A breadth-first search would return the
    // shallow one instead, so the two share a name on purpose.
    GameObject* deep = GameObject::create("Target", GameObject::create("A1", a));
    GameObject* shallow = GameObject::create("Target", root);  // later sibling branch

    EXPECT_EQ(root->findInChildren("Root"), root);
    EXPECT_EQ(root->findInChildren("Target"), deep);
    a->setActive(false);
    // With A inactive its whole branch is skipped, and the search goes on to the later sibling.
    EXPECT_EQ(root->findInChildren("Target"), shallow);
    EXPECT_EQ(root->findInChildren("Target", true), deep);
    root->setActive(false);
    // The inactive root takes both targets out of the search, although the shallow one's own flag
    // is still on.
    EXPECT_EQ(root->findInChildren("Target"), nullptr);
    EXPECT_EQ(root->findInChildren("Target", true), deep);
}

// An object's own flag and its effective state differ: the effective state needs every ancestor to
// be active, and it follows moves in the tree.
TEST_F(ObjectModel, ActiveInHierarchyFollowsEveryAncestor) {
    GameObject* root = GameObject::create("Root");
    GameObject* child = GameObject::create("Child", root);
    GameObject* grandchild = GameObject::create("Grandchild", child);
    child->setActive(false);
    EXPECT_TRUE(grandchild->activeSelf());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // Created with its own flag on, yet inactive from the start because Child above it is off.
    GameObject* late = GameObject::create("Late", grandchild);
    EXPECT_FALSE(late->activeInHierarchy());
    // Leaves the inactive Child for the active root. The change carries down to Late, which was
    // not moved itself.
    grandchild->setParent(root);
    EXPECT_TRUE(grandchild->activeInHierarchy());
    EXPECT_TRUE(late->activeInHierarchy());
    root->setActive(false);
    EXPECT_FALSE(late->activeInHierarchy());
}

TEST_F(ObjectModel, SiblingOrderAndParentChecks) {
    GameObject* root = GameObject::create("Root");
    GameObject* a = GameObject::create("A", root);
    GameObject* b = GameObject::create("B", root);
    GameObject* c = GameObject::create("C", root);
    c->setAsFirstSibling();
    EXPECT_EQ(root->children(), (std::vector<GameObject*>{c, a, b}));
    // The index is the position after the move: from {c, a, b}, c at 1 gives {a, c, b}.
    c->setSiblingIndex(1);
    EXPECT_EQ(root->children(), (std::vector<GameObject*>{a, c, b}));
    // An index past the end is clamped, so 99 puts a last, at 2.
    a->setSiblingIndex(99);
    EXPECT_EQ(root->children(), (std::vector<GameObject*>{c, b, a}));
    EXPECT_EQ(a->siblingIndex(), 2);

    // A parent inside the object's own subtree is refused and nothing moves.
    GameObject* inner = GameObject::create("Inner", a);
    a->setParent(inner);
    EXPECT_EQ(a->parent(), root);
    // Being its own parent counts as the same kind of cycle and is refused with the same message,
    // hence the count of 2 below.
    root->setParent(root);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(log.count("which is inside it"), 2) << log.text();

    // A null parent is valid: it makes the object a root, placed after the existing ones.
    a->setParent(nullptr);
    EXPECT_EQ(world.roots().back(), a);
    EXPECT_EQ(root->childCount(), 2);
}

TEST_F(ObjectModel, LayersTagsAndNames) {
    EXPECT_EQ(Layers::name(0), "Default");
    EXPECT_EQ(Layers::name(1), "TransparentFX");
    EXPECT_EQ(Layers::fromName("UI"), 5);
    // An unknown name gives -1, which is not a usable layer number, so callers have to check
    // before passing it on.
    EXPECT_EQ(Layers::fromName("Atlas"), -1);
    Layers::setName(30, "Atlas");
    EXPECT_EQ(Layers::fromName("Atlas"), 30);
    // Out of range, so the call registers nothing and the name stays unknown.
    Layers::setName(32, "TooFar");
    EXPECT_EQ(Layers::fromName("TooFar"), -1);

    GameObject* root = GameObject::create("Root");
    GameObject* child = GameObject::create("Child", root);
    EXPECT_EQ(root->layer(), 0);
    root->setLayerRecursively(30);
    EXPECT_EQ(child->layer(), 30);
    // A bad number leaves the layer at 30 instead of clamping it, and the error carries the
    // object's full path.
    child->setLayer(-1);
    EXPECT_EQ(child->layer(), 30);
    EXPECT_TRUE(log.contains(LogLevel::Error, "layer -1 of 'Root/Child' is out of range"));

    EXPECT_EQ(root->tag(), "Untagged");
    root->setTag("MainCamera");
    EXPECT_TRUE(root->compareTag("MainCamera"));
}

// A query matches derived types too, and its results follow the order in which the components were
// added.
TEST_F(ObjectModel, ComponentQueriesMatchBaseTypesAndKeepOrder) {
    GameObject* root = GameObject::create("Root");
    auto* label = root->addComponent<Label>();
    auto* sprite = root->addComponent<Sprite>();
    auto* second = root->addComponent<Label>();

    // The Transform comes with the object and holds index 0, so added components start at 1.
    EXPECT_EQ(root->componentAt(0), &root->transform());
    EXPECT_EQ(root->getComponent<Transform>(), &root->transform());
    EXPECT_EQ(root->getComponent<Widget>(), label);
    EXPECT_EQ(root->getComponent<Sprite>(), sprite);
    EXPECT_EQ(root->getComponents<Widget>(), (std::vector<Widget*>{label, sprite, second}));
    EXPECT_EQ(root->getComponents<Label>().size(), 2u);
    EXPECT_EQ(root->getComponent<Plain>(), nullptr);
    auto* plain = root->getOrAddComponent<Plain>();
    EXPECT_NE(plain, nullptr);
    // The second call finds the component made by the first and returns the same pointer instead
    // of adding another.
    EXPECT_EQ(root->getOrAddComponent<Plain>(), plain);
    // Queries on a component are answered by its object, so siblings can be reached from any of
    // them.
    EXPECT_EQ(label->getComponent<Plain>(), plain);
    EXPECT_EQ(label->gameObject(), root);
    EXPECT_EQ(&label->transform(), &root->transform());

    // A second Transform is refused.
    EXPECT_EQ(root->addComponent<Transform>(), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "'Root' already has its Transform"));
    EXPECT_EQ(root->getComponents<Transform>().size(), 1u);
}

TEST_F(ObjectModel, ComponentsInChildrenAndParent) {
    GameObject* root = GameObject::create("Root");
    GameObject* a = GameObject::create("A", root);
    GameObject* a1 = GameObject::create("A1", a);
    GameObject* b = GameObject::create("B", root);
    // Added in an order that differs from the tree's on purpose: the child before its parent and
    // the root last. This keeps hierarchy order and creation order apart in the checks below.
    auto* wa1 = a1->addComponent<Label>();
    auto* wa = a->addComponent<Sprite>();
    auto* wb = b->addComponent<Label>();
    auto* wroot = root->addComponent<Label>();

    // Hierarchy order: object before its children.
    EXPECT_EQ(root->getComponentsInChildren<Widget>(), (std::vector<Widget*>{wroot, wa, wa1, wb}));
    // A has no Label of its own, so the search goes down to A1.
    EXPECT_EQ(a->getComponentInChildren<Label>(), wa1);
    a->setActive(false);
    EXPECT_EQ(root->getComponentsInChildren<Widget>(), (std::vector<Widget*>{wroot, wb}));
    EXPECT_EQ(root->getComponentsInChildren<Widget>(true).size(), 4u);
    // Starting at an inactive object finds nothing unless inactive ones are asked for.
    EXPECT_EQ(a->getComponentInChildren<Label>(), nullptr);
    EXPECT_EQ(a->getComponentInChildren<Label>(true), wa1);

    EXPECT_EQ(a1->getComponentInParent<Widget>(), wa1);  // self first
    // The upward search passes through inactive objects by default, unlike the downward one;
    // passing false turns that off.
    EXPECT_EQ(a1->getComponentInParent<Sprite>(), wa);
    EXPECT_EQ(b->getComponentInParent<Sprite>(), nullptr);
    EXPECT_EQ(a1->getComponentInParent<Sprite>(false), nullptr);  // A is inactive

    // The world-wide search returns creation order, so wb comes before wroot although the root
    // stands above it in the tree.
    EXPECT_EQ(world.findObjectsOfType<Label>(), (std::vector<Label*>{wb, wroot}));
    EXPECT_EQ(world.findObjectsOfType<Label>(true), (std::vector<Label*>{wa1, wb, wroot}));
    EXPECT_EQ(findObjectsOfType<Sprite>().size(), 0u);
    // First in creation order, which is why the grandchild's label wins over the root's.
    EXPECT_EQ(world.findObjectOfType<Widget>(true), wa1);
}

TEST_F(ObjectModel, DescribeListsTheSubtree) {
    GameObject* root = GameObject::create("Root");
    GameObject* offset = GameObject::create("Offset", root);
    auto* label = offset->addComponent<Label>();
    offset->addComponent<Plain>();
    GameObject* hidden = GameObject::create("Hidden", offset);
    hidden->setActive(false);
    label->setEnabled(false);
    // Two spaces of indent per level, with components in the order they were added. Inactive
    // objects and disabled behaviours are marked.
    EXPECT_EQ(root->describe(),
              "Root : Transform\n"
              "  Offset : Transform, Label (disabled), Plain\n"
              "    Hidden [inactive] : Transform\n");
    destroy(hidden);
    // Destruction is deferred and no step has run, so the object can still be read and shows its
    // destroyed mark.
    EXPECT_EQ(hidden->describe(), "Hidden [inactive] (destroyed) : Transform\n");
}

TEST_F(ObjectModel, TypeNamesDropTheOuterNamespaceOnly) {
    EXPECT_EQ(typeName(typeid(Transform)), "Transform");
    // The leading std:: goes, but the one inside the template arguments stays. The exact spelling
    // of such a name depends on the compiler and standard library.
    EXPECT_EQ(typeName(typeid(std::vector<int>)), "vector<int, std::allocator<int> >");
    GameObject* root = GameObject::create("Root");
    // Label is declared in an unnamed namespace, and that prefix is dropped as well.
    EXPECT_EQ(root->addComponent<Label>()->typeName(), "Label");
}

// The throwing behaviour sits between two counters, so a frame that was cut short would show up as
// a lower count in the later one.
TEST_F(ObjectModel, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    GameObject* root = GameObject::create("Root");
    auto* before = GameObject::create("Before", root)->addComponent<Counter>();
    GameObject::create("Bad", root)->addComponent<Thrower>();
    auto* after = GameObject::create("After", root)->addComponent<Counter>();
    world.runFrames(2, 0.1);  // frame 1 starts them, both frames update
    EXPECT_EQ(before->updates, 2);
    EXPECT_EQ(after->updates, 2);
    // One line per frame: the behaviour is not switched off after its first exception and throws
    // again in the second.
    EXPECT_EQ(log.count("Exception in update of Thrower on 'Root/Bad': update broke"), 2)
        << log.text();
    // Log receivers get the line's stack trace too: the callback, then the object it ran on.
    std::vector<LogLine> errors;
    for (const LogLine& l : log.lines())
        if (l.level == LogLevel::Error) errors.push_back(l);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().stackTrace, "Thrower.update\nRoot/Bad");
}

TEST_F(ObjectModel, ADeadRefReadsFalseAndThrowsWhenUsed) {
    GameObject* target = GameObject::create("Target");
    auto* plain = target->addComponent<Plain>();
    Ref<Plain> ref(plain);
    Ref<GameObject> objectRef(target);
    // Lives on a separate root so that it outlasts the target and still updates while holding the
    // dead reference.
    auto* user = GameObject::create("User")->addComponent<StaleUser>();
    user->target = ref;
    // The reference is alive in this frame, so the update writes 1 through it.
    world.step(0.1);
    EXPECT_EQ(plain->value, 1);

    destroy(target);
    // Dead from the call on, although the memory stays until the frame's end.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_THROW((void)ref->value, MissingReference);
    // Target is marked but not yet removed, so both roots still count.
    EXPECT_EQ(world.rootCount(), 2);

    world.step(0.1);  // the user's update throws; the engine logs and goes on
    EXPECT_EQ(world.rootCount(), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Exception in update of StaleUser on 'User': the object of type"))
        << log.text();
    // The object's memory is released by now, and the reference still reports this with an
    // exception instead of reading it.
    EXPECT_THROW((void)objectRef->name(), MissingReference);
}

// safeCall returns whether the callable finished without throwing. A failure becomes one error
// line made of the given label and, where it can be told, the component's type and path.
TEST_F(ObjectModel, SafeCallNamesWhatFailed) {
    EXPECT_TRUE(safeCall("loader answer", [] {}));
    EXPECT_FALSE(safeCall("loader answer", [] { throw std::runtime_error("no file"); }));
    // A thrown value that is not a std::exception carries no text to print, so the line says
    // "unknown exception".
    EXPECT_FALSE(safeCall("tween step", [] { throw 42; }));
    GameObject* root = GameObject::create("Root");
    auto* label = GameObject::create("Name", root)->addComponent<Label>();
    // Passing the component adds "of Label on 'Root/Name'" to the line.
    EXPECT_FALSE(safeCall(label, "message handler", [] { throw std::logic_error("bad"); }));
    // The target freeing itself inside the call is fine: the line then names no object.
    EXPECT_FALSE(safeCall(label, "self destroy", [label] {
        destroyNow(label->gameObject());
        throw std::runtime_error("after");
    }));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Exception in loader answer: no file"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Exception in tween step: unknown exception"));
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "Exception in message handler of Label on 'Root/Name': bad"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Exception in self destroy: after"));
    // Whether the target survived is not asked after another object was freed during the call;
    // the line then names no object either.
    auto* other = GameObject::create("Other", root);
    auto* survivor = GameObject::create("Survivor", root)->addComponent<Label>();
    EXPECT_FALSE(safeCall(survivor, "other freed", [other] {
        destroyNow(other);
        throw std::runtime_error("later");
    }));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Exception in other freed: later"));
}

// Deliver addresses one object and broadcast its whole subtree. Both return how many components
// received the message, and both pass over inactive objects by default.
TEST_F(ObjectModel, MessagesReachEveryComponentOfActiveObjects) {
    GameObject* root = GameObject::create("Root");
    GameObject* child = GameObject::create("Child", root);
    GameObject* hidden = GameObject::create("Hidden", root);
    auto* r1 = root->addComponent<Recorder>(journal, "r1");
    root->addComponent<Recorder>(journal, "r2");
    child->addComponent<Recorder>(journal, "c");
    hidden->addComponent<Recorder>(journal, "h");
    GameObject::create("Nobody", root);  // no receiver: nothing happens
    hidden->setActive(false);
    r1->setEnabled(false);  // disabled behaviours still receive messages
    journal.clear();

    EXPECT_EQ(deliver(*root, Message::click()), 2);
    // "OnPress" ends up in the onPress handler, whereas a name without a handler of its own, such
    // as OnReadyToActive, is recorded under that name.
    EXPECT_EQ(deliver(*root, Message::named("OnPress", true)), 2);
    EXPECT_EQ(deliver(*child, Message::named("OnReadyToActive", false)), 1);
    EXPECT_EQ(deliver(*hidden, Message::click()), 0);
    EXPECT_EQ(journal.joined(),
              "r1.onClick r2.onClick r1.onPress(true) r2.onPress(true) c.OnReadyToActive(false)");
    journal.clear();

    // Reaches r1, r2 and c. Hidden is inactive and Nobody has no receiver, so the count is 3.
    EXPECT_EQ(broadcast(*root, Message::readyToDestroy()), 3);
    EXPECT_EQ(journal.joined(), "r1.onReadyToDestroy r2.onReadyToDestroy c.onReadyToDestroy");
    journal.clear();
    // The flag includes inactive objects, which adds h and makes 4.
    EXPECT_EQ(broadcast(*root, Message::named("Initialize"), true), 4);
    EXPECT_EQ(journal.count("h.Initialize"), 1);
}

TEST_F(ObjectModel, AHandlerThatDestroysDuringDeliveryStopsOnlyWhatIsGone) {
    GameObject* root = GameObject::create("Root");
    // Frees its own object, and so the recorder added after it, while delivery is still going
    // through that object's components.
    struct Closer : Behaviour {
        void onClick() override { destroyNow(gameObject()); }
    };
    root->addComponent<Closer>();
    root->addComponent<Recorder>(journal, "after");
    journal.clear();
    // Closer is counted because it received the click. The recorder is gone before its turn, so
    // the journal holds its teardown entries and no onClick.
    EXPECT_EQ(deliver(*root, Message::click()), 1);
    EXPECT_EQ(world.rootCount(), 0);
    EXPECT_EQ(journal.joined(), "after.onDisable after.onDestroy");
}

TEST_F(ObjectModel, AssetsAreMarkedDestroyedOnly) {
    // The unique_ptr owns the texture. Destroying it must therefore stop at the mark, since a free
    // by the engine would be followed by a second one here.
    auto texture = std::make_unique<Texture>();
    Ref<Texture> ref(texture.get());
    destroy(texture.get());
    EXPECT_TRUE(texture->isDestroyed());
    EXPECT_FALSE(ref);
    world.step(0.1);
    EXPECT_EQ(texture->name(), "tex");  // still owned by its holder
    auto delayed = std::make_unique<Texture>();
    destroy(delayed.get(), 0.5);
    world.step(0.4);
    EXPECT_FALSE(delayed->isDestroyed());
    // Brings the time to 0.4 + 0.1 = 0.5, the requested delay, and the mark is set within this
    // step.
    world.step(0.1);
    EXPECT_TRUE(delayed->isDestroyed());
}
