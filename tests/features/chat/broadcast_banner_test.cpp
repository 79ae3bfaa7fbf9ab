// The shipped banners on their lanes, on a driven clock: the text crosses the strip at its
// speed and the banner leaves and makes room; a zero speed is clamped; the 500 s life time
// takes a banner down only while a line waits; the queue keeps its newest lines; and the
// holds over several lanes show the banners again only once no key is left.
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/chat/broadcast_base.h"
#include "features/chat/broadcast_lanes.h"
#include "core/back_key_manager.h"
#include "core/language_util.h"
#include "gui/label.h"
#include "gui/widget.h"
#include "protocol/module_chat.pb.h"
#include "features/chat/chat_handlers.h"
#include "features/chat/chat_mini_manager.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

namespace {

using features::chat::BroadcastBase;
using features::chat::BroadcastManager;
using features::chat::BroadcastOnOff;

class BannerTest : public ::testing::Test {
protected:
    BannerTest() {
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        features::chat::registerChatComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        features::chat::installBroadcastLanes();
        auto* root = engine::GameObject::create("UIRoot");
        auto* scene = engine::GameObject::create("ContentCanvas", root);
        auto* popups = engine::GameObject::create("PopupCanvas", root);
        auto* alerts = engine::GameObject::create("AlertCanvas", root);
        ui::PanelManager::Instance().InitSceneRoot(&scene->transform(), &popups->transform(), &alerts->transform());
    }
    ~BannerTest() override {
        features::chat::ChatMiniManager::Destroy();
        engine::resetAllServices();
    }
    void seconds(double s) {
        for (double t = 0; t < s; t += 0.1) {
            world.step(0.1);
            ui::PanelManager::Instance().Update(0.1);
        }
    }
    // Says `message` on the loudspeaker lane: the one banner shown half a second later, or null.
    features::chat::LoudSpeakerBroadcastTransparent* shownLoud(
        const module_chat::PBChatContent2& message) {
        ui::PanelManager::Instance().ShowLoudSpeakerBroadcast(message);
        seconds(0.5);
        auto shown = features::chat::LoudSpeakerBroadcastManager::Instance().currents();
        return shown.size() == 1
                   ? shown[0]->getComponent<features::chat::LoudSpeakerBroadcastTransparent>()
                   : nullptr;
    }
    static BroadcastManager& system() { return BroadcastManager::Instance(); }
    static BroadcastBase* banner(size_t n) {
        auto shown = system().currents();
        return n < shown.size() ? shown[n]->getComponent<BroadcastBase>() : nullptr;
    }

    engine::LogCapture log;
    engine::World world;
};

TEST_F(BannerTest, TheTextCrossesTheStripThenTheBannerLeavesAndMakesRoom) {
    system().setMaxCount(1);
    system().ShowBroadcast("first");
    system().ShowBroadcast("second");
    seconds(0.2);
    ASSERT_NE(banner(0), nullptr);
    const double crossing = banner(0)->scrollTime();
    EXPECT_GT(crossing, 6.4);  // 640 and the text's width at 100 a second
    EXPECT_EQ(system().queue().size(), 1u);
    seconds(crossing + 0.5);
    ASSERT_NE(banner(0), nullptr);
    EXPECT_EQ(banner(0)->bundle()->getValue<std::string>("content"), "second");
    EXPECT_TRUE(system().queue().empty());
}

// A banner is no screen: with one shown on every lane, the back key still reaches the screen
// that was open under them.
TEST_F(BannerTest, TheBackKeyGoesPastTheBannersToTheScreenUnderThem) {
    struct Screen : core::IBackKeyHandler {
        int presses = 0;
        bool onBackKey() override {
            ++presses;
            return true;
        }
        engine::GameObject* backKeyGameObject() const override { return nullptr; }
    } screen;
    core::BackKeyManager::Instance().AddBackKeyHandler(&screen);
    system().ShowBroadcast("a system line");
    ui::PanelManager::Instance().ShowSystemBroadcast("a GM notice");
    module_chat::PBChatContent2 loud;
    loud.mutable_content()->set_content("a loudspeaker line");
    loud.mutable_role_display()->set_role_name("Su Yun");
    ASSERT_NE(shownLoud(loud), nullptr);
    ASSERT_EQ(system().currents().size(), 1u);
    ASSERT_EQ(features::chat::GMBroadcastManager::Instance().currents().size(), 1u);
    EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
    EXPECT_EQ(screen.presses, 1);
    core::BackKeyManager::Instance().RemoveBackKeyHandler(&screen);
}

TEST_F(BannerTest, AZeroSpeedIsClampedWithAWarning) {
    EXPECT_FLOAT_EQ(BroadcastBase::clampedSpeed(0), BroadcastBase::kMinSpeed);
    EXPECT_FLOAT_EQ(BroadcastBase::clampedSpeed(-3), BroadcastBase::kMinSpeed);
    EXPECT_FLOAT_EQ(BroadcastBase::clampedSpeed(80), 80);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "speed 0"));
}

TEST_F(BannerTest, TheLifeTimeTakesABannerDownOnlyWhileALineWaits) {
    system().setMaxCount(1);
    system().ShowBroadcast("long");
    seconds(0.2);
    BroadcastBase* first = banner(0);
    ASSERT_NE(first, nullptr);
    // Frozen by a hold, it outlives its 500 s without being replaced: nothing waits.
    BroadcastOnOff::Instance().Disable("NpcTalk", BroadcastOnOff::ModifyAll);
    first->StartLifeTimer(0.5, [](engine::GameObject*) { return false; });
    BroadcastOnOff::Instance().Enable("NpcTalk", BroadcastOnOff::ModifyAll);
    seconds(1);
    EXPECT_TRUE(first->lifeTimerRunning());  // asked again each frame while nothing waits
    EXPECT_TRUE(system().LifeTimeEndCallback(first->gameObject()) == false);
    system().ShowBroadcast("waiting");
    EXPECT_TRUE(system().LifeTimeEndCallback(first->gameObject()));
    seconds(0.2);
    ASSERT_NE(banner(0), nullptr);
    EXPECT_EQ(banner(0)->bundle()->getValue<std::string>("content"), "waiting");
}

TEST_F(BannerTest, TheQueueKeepsItsNewestLinesWhileHeld) {
    system().SetBroadcastDisableKey("fight");
    for (size_t i = 0; i < BroadcastManager::kMaxQueue + 5; ++i) system().ShowBroadcast("line " + std::to_string(i));
    EXPECT_EQ(system().queue().size(), BroadcastManager::kMaxQueue);
    EXPECT_EQ(system().queue().front(), "line 5");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "the oldest is dropped"));
}

TEST_F(BannerTest, ShownBannersComeBackOnlyWhenNoKeyHoldsTheirLane) {
    system().ShowBroadcast("shown");
    seconds(0.2);
    ASSERT_NE(banner(0), nullptr);
    features::chat::ChatMiniManager::Create().ShowChatMini("chat_init");
    BroadcastOnOff& holds = BroadcastOnOff::Instance();
    holds.Disable("StoryComic", BroadcastOnOff::ModifyAll);
    holds.Disable("NpcTalk", BroadcastOnOff::ModifyAll);
    EXPECT_FALSE(banner(0)->gameObject()->activeSelf());
    EXPECT_FALSE(features::chat::ChatMiniManager::Instance()->IsVisible());
    holds.Enable("NpcTalk", BroadcastOnOff::ModifyAll);
    EXPECT_FALSE(banner(0)->gameObject()->activeSelf());  // "StoryComic" still holds the lane
    system().ShowBroadcast("waits");
    EXPECT_EQ(system().queue().size(), 1u);
    holds.Enable("StoryComic", BroadcastOnOff::ModifyAll);
    EXPECT_TRUE(banner(0)->gameObject()->activeSelf());
    EXPECT_TRUE(features::chat::ChatMiniManager::Instance()->IsVisible());
    // Clearing every lane leaves the mini chat's holds alone.
    holds.Disable("guide", BroadcastOnOff::ModifyChat);
    holds.Clear(BroadcastOnOff::ModifyAll);
    EXPECT_TRUE(system().currents().empty());
    EXPECT_TRUE(features::chat::ChatMiniManager::Instance()->isHeld("guide"));
}

}  // namespace

namespace {

TEST(LoudSpeakerRow, ThePiecesFollowTheNameAndTheTextSplitsAtTheRoomLeft) {
    using Row = features::chat::LoudSpeakerBroadcastTransparent;
    std::string text = "Hello ";
    for (int i = 0; i < 8; ++i) text += "\xE4\xB8\x96";  // eight wide characters
    // Name 60 wide at 0, a month-card mark of 30, VIP 12 (90), a separator of 10: 176 left,
    // which holds "Hello " (66) and five wide characters (110).
    const Row::Row row = Row::layoutRow(0, 60, 30, 12, 1, 10, text, 22);
    EXPECT_FLOAT_EQ(row.markX, 60);
    EXPECT_FLOAT_EQ(row.vipX, 90);
    EXPECT_FLOAT_EQ(row.separatorX, 180);
    EXPECT_FLOAT_EQ(row.room, 176);
    EXPECT_EQ(row.line1, "Hello \xE4\xB8\x96\xE4\xB8\x96\xE4\xB8\x96\xE4\xB8\x96\xE4\xB8\x96");
    EXPECT_EQ(row.line2, "\xE4\xB8\x96\xE4\xB8\x96\xE4\xB8\x96");
    // Without VIP and mark the whole text fits one line.
    const Row::Row plain = Row::layoutRow(0, 60, 0, 0, 1, 10, text, 22);
    EXPECT_FLOAT_EQ(plain.separatorX, 60);
    EXPECT_TRUE(plain.line2.empty());
}

TEST_F(BannerTest, TheLoudSpeakerBannerDrawsTheSpeakersRowAndASecondLine) {
    auto message = std::make_shared<module_chat::PBChatContent2>();
    message->set_speaker_id(4242);
    message->set_speaker_vip(7);
    message->set_month_card_active(true);
    message->mutable_role_display()->set_role_name("[e10000]Su");
    std::string text(40, 'x');  // wider than the first line's room
    message->mutable_content()->set_content(text);
    message->mutable_content()->set_content_type(5);
    auto* banner = shownLoud(*message);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->mNameLabel->text().find("[e10000]"), std::string::npos) << "escaped";
    EXPECT_TRUE(banner->mDiamond->activeSelf());
    EXPECT_TRUE(banner->mVipRoot->activeSelf());
    EXPECT_TRUE(banner->mLine2->gameObject()->activeSelf());
    EXPECT_EQ(banner->row().line1.size() + banner->row().line2.size(), text.size());
    EXPECT_EQ(banner->mLabelBg->height(), 92) << "doubled for the second line";
    EXPECT_EQ(banner->mMaoHao->text(), core::LanguageUtil::Get("LoudLinkSign"));
    // The second speaker icon stands right after the last line's text.
    engine::GameObject* icon = banner->mLoudIcon2.get();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(icon->parent(), banner->mLine2->gameObject());
    EXPECT_FLOAT_EQ(icon->transform().localPosition().x,
                    std::floor(banner->mLine2->printedSize().x) / 2 +
                        features::chat::LoudSpeakerBroadcastTransparent::kIconGap);
    // The row's helpers: a text fits a width as the split counts it (ASCII half as wide);
    // the background copied beside itself; no content of its own.
    struct Fit {
        const char* text;
        float width;
        bool fits;
    };
    for (Fit f : {Fit{"abcd", 44, true}, Fit{"abcd", 43, false}, Fit{"\xE4\xB8\x96\xE4\xB8\x96", 44, true},
                  Fit{"\xE4\xB8\x96\xE4\xB8\x96" "a", 44, false}, Fit{"", 0, true}})
        EXPECT_EQ(banner->GetIsLineAllView(f.text, f.width), f.fits) << f.text << " in " << f.width;
    engine::GameObject* copy = banner->CreateLabelBg({0, -46, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), banner->mLabelBg->gameObject()->parent());
    EXPECT_FLOAT_EQ(copy->transform().localPosition().y, -46);
    EXPECT_TRUE(banner->GetContent().empty());
}

TEST_F(BannerTest, AOneLineLoudSpeakerTextCarriesTheSecondIconAlong) {
    auto message = std::make_shared<module_chat::PBChatContent2>();
    message->set_speaker_id(4242);
    message->mutable_role_display()->set_role_name("Su");
    message->mutable_content()->set_content("short");
    message->mutable_content()->set_content_type(5);
    auto* banner = shownLoud(*message);
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->mLine2->gameObject()->activeSelf());
    engine::GameObject* icon = banner->mLoudIcon2.get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->parent(), banner->_label->gameObject()) << "it moves with the text";
    EXPECT_TRUE(icon->activeSelf());
}

}  // namespace

namespace {

TEST_F(BannerTest, ALoneLoudSpeakerLineLingersAndANewOneCutsTheLingerShort) {
    using Loud = features::chat::LoudSpeakerBroadcastTransparent;
    using Phase = Loud::Phase;
    module_chat::PBChatContent2 message;
    message.set_speaker_id(4242);
    message.mutable_role_display()->set_role_name("Su");
    message.mutable_content()->set_content("hello");
    auto& lane = features::chat::LoudSpeakerBroadcastManager::Instance();
    const auto current = [&]() -> Loud* {
        auto shown = lane.currents();
        return shown.empty() ? nullptr : shown[0]->getComponent<Loud>();
    };
    ui::PanelManager::Instance().ShowLoudSpeakerBroadcast(message);
    seconds(0.1);
    Loud* first = current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->phase(), Phase::Entering);
    seconds(3.1);
    EXPECT_EQ(first->phase(), Phase::Waiting);
    EXPECT_FLOAT_EQ(first->_label->gameObject()->transform().localPosition().x, 0);
    seconds(1.1);
    EXPECT_EQ(first->phase(), Phase::Lingering);
    EXPECT_TRUE(first->deleteState);
    seconds(30);
    EXPECT_EQ(first->phase(), Phase::Lingering);

    // A second line makes the lingering one leave at once; then it comes in.
    message.mutable_content()->set_content("second");
    ui::PanelManager::Instance().ShowLoudSpeakerBroadcast(message);
    EXPECT_EQ(first->phase(), Phase::Leaving);
    EXPECT_FALSE(first->deleteState);
    seconds(3.6);
    Loud* second = current();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->phase(), Phase::Entering);

    // Alone again, it lingers its minute and leaves in three seconds.
    seconds(3.2 + 1.1 + 60);
    ASSERT_EQ(current(), second);
    EXPECT_EQ(second->phase(), Phase::Leaving);
    seconds(3.6);
    EXPECT_EQ(current(), nullptr);
}

}  // namespace
