// Static labels: one label filled at start, a list filled one a frame, and the errors.
#include "framework_fixture.h"

#include "core/language_util.h"
#include "gui/label.h"
#include "ui/framework/dialogs/static_label.h"

using uitest::FrameworkTest;

namespace {

// Gives every test a small text table with three keys and a helper that makes labels under a
// chosen parent.
class StaticLabelTest : public FrameworkTest {
public:
    StaticLabelTest() { core::LanguageUtil::Init("K1 = one\nK2 = two\nK3 = three\n"); }
    // The text table is shared by the whole process, so it is dropped here to keep these keys out
    // of other tests.
    ~StaticLabelTest() override { core::LanguageUtil::clearInstance(); }
    gui::UILabel* label(const std::string& name, engine::GameObject* parent) {
        return engine::GameObject::create(name, parent)->addComponent<gui::UILabel>();
    }
    std::vector<std::string> texts(const std::vector<gui::UILabel*>& labels) {
        std::vector<std::string> out;
        for (auto* l : labels) out.push_back(l->text());
        return out;
    }
};

}  // namespace

// Labels and keys are paired by position and one pair is handled in each frame: "one" in the
// first, an error for the empty key in the second, "three" in the third. The failed pair uses up
// its frame but does not stop the list.
TEST_F(StaticLabelTest, AListIsFilledOneLabelAFrameAndAMissingKeyOnlySkipsItsPlace) {
    auto* host = engine::GameObject::create("Captions", sceneRoot);
    std::vector<gui::UILabel*> labels = {label("a", host), label("b", host), label("c", host)};
    auto* script = host->addComponent<ui::StaticLabelsScript>();
    // Both lists are set before the first frame, because the script begins filling in that frame.
    for (auto* l : labels) script->mLabels.emplace_back(l);
    script->mKeys = {"K1", "", "K3"};
    frame();
    EXPECT_EQ(texts(labels), (std::vector<std::string>{"one", "", ""}));
    frame();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "StaticLabelsScript error : [UIRoot/ContentCanvas/Captions]."));
    frame();
    EXPECT_EQ(texts(labels), (std::vector<std::string>{"one", "", "three"}));
}

TEST_F(StaticLabelTest, ListsOfDifferentLengthsFillNothing) {
    auto* host = engine::GameObject::create("Captions", sceneRoot);
    gui::UILabel* a = label("a", host);
    auto* script = host->addComponent<ui::StaticLabelsScript>();
    script->mLabels = {engine::Ref<gui::UILabel>(a)};
    script->mKeys = {"K1", "K2"};
    // Three frames would be enough for both keys, so an empty label means that even the matching
    // first pair was left alone.
    frames(3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "ErrorCaptions"));
    EXPECT_EQ(a->text(), "");
}

TEST_F(StaticLabelTest, ASingleLabelTakesItsTextAtStart) {
    gui::UILabel* a = label("a", sceneRoot);
    a->gameObject()->addComponent<ui::StaticLabel>()->m_textKey = "K2";
    auto* bare = engine::GameObject::create("bare", sceneRoot);
    bare->addComponent<ui::StaticLabel>()->m_textKey = "K1";
    frame();
    EXPECT_EQ(a->text(), "two");
    // Only the object without a label may complain, so the line appears exactly once.
    EXPECT_EQ(log.count("StaticLabel can not find the UILabel."), 1);
}
