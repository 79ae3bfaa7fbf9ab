// Toasts through the shipped template: the height a text takes, the stack of three with the
// older ones pushed up by the newer ones' heights, the life of fade-in, stay and fade-out, and
// the sound each toast plays.
#include "framework_config.h"
#include "framework_fixture.h"

#include "assets/audio_config.h"
#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

#include "gui/label.h"
#include "net/net_services.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/net_install.h"

#include <filesystem>

using ui::ToastData;
using ui::ToastManager;
using uitest::FrameworkTest;

namespace {

// Uses the toast template from the content directory and reads each toast's place in the stack
// from its local y.
class ToastTest : public FrameworkTest {
public:
    ToastTest() {
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    }
    // The toast manager outlives a single test, so its stack is dropped here and the next test
    // counts from zero.
    ~ToastTest() override { ToastManager::clearInstance(); }
    static float y(engine::GameObject* go) { return go->transform().localPosition().y; }
    static ui::ToastTemplate* toastOf(engine::GameObject* go) {
        return go->getComponent<ui::ToastTemplate>();
    }
};

// 24-point text wraps at 420 units: ASCII advances are 12, so 35 characters a line.
const std::string kOneLine = "one line";
// 50 characters * 12 = 600 units, more than the 420 of one line, so the text breaks into 35 and 15
// characters.
const std::string kTwoLines(50, 'x');

}  // namespace

// Each line adds 24 and the margin 20: one line gives 24 + 20 = 44, two lines give 48 + 20 = 68.
// The stacking tests below build on these two heights.
TEST_F(ToastTest, AToastIsAsHighAsItsTextPlusTheMargin) {
    engine::GameObject* one = manager().ShowToast({kOneLine, 1});
    engine::GameObject* two = manager().ShowToast({kTwoLines, 1});
    EXPECT_EQ(toastOf(one)->getHeight(), 44);
    EXPECT_EQ(toastOf(two)->getHeight(), 68);
    EXPECT_EQ(one->getComponent<gui::UIPanel>()->depth(), 1020);
    engine::Transform* offset = two->transform().find("offset");
    // The offset is half the height, 68 / 2 = 34, which lifts the centred content until its lower
    // edge meets the origin.
    EXPECT_EQ(offset->localPosition().y, 34) << "the lower edge sits on the toast's origin";
    EXPECT_EQ(offset->find("Background0")->gameObject()->getComponent<gui::UIWidget>()->height(),
              68);
    EXPECT_EQ(one->transform().parent(), &alertRoot->transform());
    EXPECT_EQ(toastOf(two)->bindMisses(), std::vector<std::string>{})
        << "the shipped template holds every node the toast binds";
}

// A toast stands at the sum of the heights of all newer ones. With b at 68 and c at 44, a moves to
// 68 and then to 112. When d evicts a, c stands at 44 and b at 44 + 44 = 88.
TEST_F(ToastTest, OlderToastsMoveUpByTheNewerOnesHeightsAndAFourthPushesTheOldestOut) {
    engine::GameObject* a = manager().ShowToast({kOneLine, 10});
    frames(3);
    engine::GameObject* b = manager().ShowToast({kTwoLines, 10});
    // The newest toast is at the bottom at once; only the older ones need frames to move.
    EXPECT_EQ(y(b), 0);
    frames(3);  // the 0.2 s restack
    EXPECT_EQ(y(a), 68);
    engine::GameObject* c = manager().ShowToast({kOneLine, 10});
    frames(3);
    EXPECT_EQ(y(b), 44);
    EXPECT_EQ(y(a), 44 + 68);
    // Taken before the fourth toast, because a is destroyed inside that call and may not be
    // touched afterwards.
    engine::Ref<engine::GameObject> oldest(a);
    engine::GameObject* d = manager().ShowToast({kOneLine, 10});
    EXPECT_FALSE(oldest) << "the oldest goes at once, without a fade";
    frames(3);
    // The list runs from the newest to the oldest, so eviction takes its last entry.
    EXPECT_EQ(ToastManager::Instance().toasts(), (std::vector<engine::GameObject*>{d, c, b}));
    EXPECT_EQ(y(c), 44);
    EXPECT_EQ(y(b), 88);
}

TEST_F(ToastTest, AShortToastFadesInStaysAndFadesOut) {
    engine::GameObject* go = manager().ShowToast(ToastData::ToastShort("hello"));
    engine::Ref<engine::GameObject> ref(go);
    auto* panel = go->getComponent<gui::UIPanel>();
    EXPECT_EQ(panel->alpha(), 0);
    frames(2, 0.1);  // 0.2 s fade-in
    EXPECT_EQ(panel->alpha(), 1);
    // The stay has not begun to run down during the fade-in: all 1.5 s are left after the first
    // 0.2 s.
    EXPECT_DOUBLE_EQ(toastOf(go)->mLifeTimeLeft, 1.5);
    frames(14, 0.1);  // 1.4 s of the stay
    EXPECT_EQ(panel->alpha(), 1);
    frame(0.1);  // the stay is over: the fade-out starts
    // 0.4 s of the 0.5 s fade-out, so the toast is still there but partly transparent.
    frames(4, 0.1);
    ASSERT_TRUE(ref);
    EXPECT_LT(panel->alpha(), 1);
    frames(2, 0.1);  // 0.5 s fade-out over
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ToastManager::Instance().toasts().empty());
}

// The toast b leaves the stack by its own short life, not by eviction. The gap it leaves is kept:
// a does not drop down by the height of b, and c stays at the bottom.
TEST_F(ToastTest, WhenTheMiddleToastGoesFirstTheOthersKeepTheirPlaces) {
    engine::GameObject* a = manager().ShowToast({kOneLine, 10});
    engine::GameObject* b = manager().ShowToast({kOneLine, 0.1f});
    engine::GameObject* c = manager().ShowToast({kOneLine, 10});
    frames(3);
    // The places are noted after the restack has ended, so a later difference can only come from
    // the removal of b.
    const float ya = y(a), yc = y(c);
    engine::Ref<engine::GameObject> middle(b);
    frames(10);
    EXPECT_FALSE(middle);
    EXPECT_EQ(y(a), ya);
    EXPECT_EQ(y(c), yc);
    EXPECT_EQ(ToastManager::Instance().toasts(), (std::vector<engine::GameObject*>{c, a}));
}

// A parameter object in the scene overrides the stay times. Only the long one is changed here, so
// the medium and short toasts show the defaults of 3 and 1.5 s.
TEST_F(ToastTest, ToastTimesComeFromTheTimingParameters) {
    auto* params = engine::GameObject::create("Params")->addComponent<ui::TestParam>();
    params->toast_stay_long = 9;
    EXPECT_FLOAT_EQ(ToastData::ToastLong("x").duration, 9);
    EXPECT_FLOAT_EQ(ToastData::ToastMedium("x").duration, 3);
    EXPECT_FLOAT_EQ(ToastData::ToastShort("x").duration, 1.5);
}

TEST_F(ToastTest, TheNetworkClientsToastsReachTheStack) {
    // The network layer shows toasts through a replaceable hook. Installing the framework's hooks
    // joins it to the toast stack, and the reset at the end takes them out again for later tests.
    ui::installFrameworkNetServices();
    net::netServices().showToast("saved", net::ToastLength::Medium);
    ASSERT_EQ(ToastManager::Instance().toasts().size(), 1u);
    engine::GameObject* go = ToastManager::Instance().toasts().front();
    EXPECT_EQ(go->transform()
                  .find("offset/TextContent")
                  ->gameObject()
                  ->getComponent<gui::UILabel>()
                  ->text(),
              "saved");
    EXPECT_DOUBLE_EQ(toastOf(go)->mLifeTime, 3.0);
    net::resetNetServices();
}

// The toast's sound: audio-table entry 8088 of the configuration, played once as the toast starts.
TEST_F(ToastTest, EachToastPlaysItsSoundOnceWhenItStarts) {
    // The table row, its clip and the audio manager are all set up before the first toast, since
    // the toast finds its sound by key through them.
    uitest::FrameworkConfig config;
    db_configs::DBAudio row;
    row.set_audiokey(ui::ToastTemplate::kToastSound);
    row.set_audiotype(3);
    row.set_soundpath("audio/sound/toast");
    config.builder.add(config::ConfigFile::audio_config, row);
    config.load(world);
    config::ProtoManager::Instance().setProto(std::make_shared<assets::AudioConfig>(), true);
    engine::Resources::registerAsset("audio/sound/toast",
                                     std::make_shared<engine::AudioClip>("toast", 0.5));
    ASSERT_NE(assets::AudioManager::Init(engine::Vec3::zero()), nullptr);
    engine::AudioSource::clearPlayed();
    // Counts by path, so any other sound played in the meantime does not disturb the result.
    auto toastSounds = [] {
        int n = 0;
        for (const auto& p : engine::AudioSource::played()) n += p.path == "audio/sound/toast";
        return n;
    };

    manager().ShowToast({kOneLine, 1});
    EXPECT_EQ(toastSounds(), 0);  // not before the start
    frame();
    EXPECT_EQ(toastSounds(), 1);
    frames(5);
    // Further frames add nothing: the sound belongs to the start of the toast and is not repeated
    // while it stays.
    EXPECT_EQ(toastSounds(), 1);
    manager().ShowToast({kTwoLines, 1});
    frame();
    EXPECT_EQ(toastSounds(), 2);
    // Registered assets and the list of played sounds are shared between tests, so both are
    // emptied here.
    engine::Resources::clearRegistered();
    engine::AudioSource::clearPlayed();
}
