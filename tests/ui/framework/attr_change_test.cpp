// The floating combat-power changes and bond messages on the toast stacker.
#include "framework_fixture.h"

#include "ui/framework/dialogs/attr_change.h"
#include "ui/framework/dialogs/toast.h"

#include <filesystem>

using ui::ToastManager;
using uitest::FrameworkTest;

namespace {

class FloatingTest : public FrameworkTest {
public:
    FloatingTest() {
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        // The hook receives the sound's path in place of playback, so the journal shows which
        // sound was asked for, or that none was.
        ui::AttrChangeCommon::setSoundHook([this](const std::string& p) { journal.push_back(p); });
    }
    ui::AttrChangeCommon* attr(int delta, float duration) {
        auto* go = engine::Templates::instantiate("panels/AttrChangeCommon", alertRoot);
        auto* item = go->getComponent<ui::AttrChangeCommon>();
        // The amount and the stay are set before the stacker takes the item over.
        item->InitData({delta, duration});
        ToastManager::Instance().ShowAttrChange(item);
        return item;
    }
};

}  // namespace

TEST_F(FloatingTest, AnIncreaseCountsUpFromPlusZeroAndEndsOnTheFullValue) {
    ui::AttrChangeCommon* item = attr(250, 1.2f);
    engine::Ref<engine::GameObject> ref(item->gameObject());
    EXPECT_EQ(item->mLabelAdd->text(), "+0");
    EXPECT_EQ(journal, (std::vector<std::string>{"audio/sound/power_up"}));
    frames(2);  // the 0.2 s fade-in ends; the 0.6 s count-up starts and takes its first step
    // Two frames of 0.1 s use up the fade-in, and the count-up's first step takes 0.6 to 0.5. The
    // text is then 250 * (1 - 0.5) = 125.
    EXPECT_NEAR(item->mChangeTime, 0.5, 1e-6);
    EXPECT_EQ(item->mLabelAdd->text(), "+125") << "t = 1 - 0.5: it starts part way up";
    // Five steps use up the remaining 0.5; the sixth shows that the text stops at the full value
    // and does not run past it.
    frames(6);
    EXPECT_EQ(item->mLabelAdd->text(), "+250");
    // This makes 1.6 s in all. The fade-out ends at 0.2 + 1.2 + 0.5 = 1.9 s, so the item still
    // exists here and is gone at 2.0 s.
    frames(8);  // 1.2 s of stay after the fade-in, then the 0.5 s fade-out
    EXPECT_TRUE(ref);
    frames(4);
    EXPECT_FALSE(ref) << "faded out after its stay";
}

TEST_F(FloatingTest, ADecreaseIsShownPlainWithoutSound) {
    ui::AttrChangeCommon* item = attr(-80, 1);
    EXPECT_TRUE(item->mGoDesPart->activeSelf());
    EXPECT_FALSE(item->mGoAddPart->activeSelf());
    // There is no count-up: the full value stands before any frame is stepped.
    EXPECT_EQ(item->mLabelDes->text(), "-80");
    EXPECT_TRUE(journal.empty());
}

TEST_F(FloatingTest, ANewChangeSitsLowAndPushesTheOlderOneUp) {
    // The stay of 5 s keeps the older item alive through both waits.
    ui::AttrChangeCommon* old = attr(10, 5);
    frames(3);
    ui::AttrChangeCommon* fresh = attr(20, 5);
    EXPECT_EQ(fresh->transform().localPosition(), (engine::Vec3{0, -120, 0}));
    frames(3);
    // The older item ends at 140, which is 260 above the place the new one took.
    EXPECT_EQ(old->transform().localPosition().y, -120 + 60 + 200);
}

TEST_F(FloatingTest, ABondMessageWithoutTextFadesRightAfterItsFadeIn) {
    auto* go = engine::Templates::instantiate("panels/JoinAndResonateCommon", alertRoot);
    auto* item = go->getComponent<ui::JoinAndResonateCommon>();
    // The 3 s stay is not used when the text is empty: the item is gone within 0.9 s.
    item->InitData({"", 3});
    ToastManager::Instance().ShowJoinAndResonate(item);
    EXPECT_EQ(go->transform().localPosition(), (engine::Vec3{0, -300, 0}));
    engine::Ref<engine::GameObject> ref(go);
    frames(3);
    EXPECT_TRUE(ref);
    frames(6);
    EXPECT_FALSE(ref);
}
