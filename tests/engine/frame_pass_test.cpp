// Which components the frame passes walk: a component takes part in the update, late and fixed
// passes its class answers, found from its overrides when it is added; a class the engine can
// not see into (an override it hides, a component made elsewhere) takes part in all of them.
#include "world_fixture.h"

using namespace engine;
using enginetest::Journal;
using enginetest::WorldTest;

namespace {

class FramePass : public WorldTest {};

// Answers update only.
class Updates : public Behaviour {
public:
    explicit Updates(Journal& journal, std::string tag = "updates")
        : m_journal(journal), m_tag(std::move(tag)) {}
    void update() override { m_journal.add(m_tag + ".update"); }

protected:
    Journal& m_journal;
    std::string m_tag;
};

// Inherits the update and adds a late update.
class UpdatesLate : public Updates {
public:
    explicit UpdatesLate(Journal& journal) : Updates(journal, "late") {}
    void lateUpdate() override { m_journal.add(m_tag + ".lateUpdate"); }
};

// Overrides every pass where nobody outside can name it.
class Hidden : public Behaviour {
public:
    explicit Hidden(Journal& journal) : m_journal(journal) {}

private:
    void update() override { m_journal.add("hidden.update"); }
    void lateUpdate() override { m_journal.add("hidden.lateUpdate"); }
    void fixedUpdate() override { m_journal.add("hidden.fixedUpdate"); }
    Journal& m_journal;
};

class Quiet : public Behaviour {};

static_assert(framePassesOf<Quiet>() == 0);
static_assert(framePassesOf<Updates>() == framePass::kUpdate);
static_assert(framePassesOf<UpdatesLate>() == (framePass::kUpdate | framePass::kLate));
static_assert(framePassesOf<Hidden>() == framePass::kAll);

}  // namespace

TEST_F(FramePass, EachComponentGetsThePassesItsClassAnswersInCreationOrder) {
    world.time().setFixedDeltaTime(0.02);
    GameObject* object = GameObject::create("A");
    object->addComponent<Quiet>();
    object->addComponent<UpdatesLate>(journal);
    object->addComponent<Hidden>(journal);
    object->addComponent<Updates>(journal);
    // Made where the engine does not see its class: every pass walks it.
    GameObject::create("B")->attachComponent(std::make_unique<Hidden>(journal));
    world.step(0.02);
    journal.clear();

    world.step(0.02);
    EXPECT_EQ(journal.joined(),
              "hidden.fixedUpdate hidden.fixedUpdate "
              "late.update hidden.update updates.update hidden.update "
              "late.lateUpdate hidden.lateUpdate hidden.lateUpdate");
}

TEST_F(FramePass, ComponentsLeavingDuringAPassAreSkippedAndTheListsCloseUpAfter) {
    // Destroys its victim in its update; made first, so the others' passes come after it.
    struct Destroyer : Behaviour {
        GameObject* victim = nullptr;
        void update() override {
            if (victim) destroy(victim);
            victim = nullptr;
        }
    };
    auto* destroyer = GameObject::create("D")->addComponent<Destroyer>();
    auto* first = GameObject::create("A")->addComponent<Updates>(journal, "first");
    GameObject* b = GameObject::create("B");
    b->addComponent<Updates>(journal, "second");
    b->addComponent<UpdatesLate>(journal);
    world.step(0.02);
    journal.clear();

    destroyer->victim = b;
    world.step(0.02);
    EXPECT_EQ(journal.joined(), "first.update");
    journal.clear();

    // After the lists closed up, a newcomer joins at the end and a later removal finds its
    // own place.
    GameObject* c = GameObject::create("C");
    c->addComponent<Updates>(journal, "third");
    world.step(0.02);
    journal.clear();
    world.step(0.02);
    EXPECT_EQ(journal.joined(), "first.update third.update");
    journal.clear();
    destroyNow(first->gameObject());
    world.step(0.02);
    EXPECT_EQ(journal.joined(), "third.update");
    journal.clear();

    // Disabled, a component stays in its lists without calls; enabled, it is called again.
    auto* third = c->getComponent<Updates>();
    third->setEnabled(false);
    world.step(0.02);
    EXPECT_EQ(journal.joined(), "");
    third->setEnabled(true);
    world.step(0.02);
    EXPECT_EQ(journal.joined(), "third.update");
}
