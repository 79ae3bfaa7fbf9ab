/*
 * Covers shared helpers for quality colours, number texts, hero ids, effect creation, voice lines
 * and item lists, together with the adapter that shifts a panel's parts to fit the screen. The
 * plain lookups run without a world; the other tests build objects in the fixture's world and read
 * errors from its captured log. Effect and voice ids are resolved by functions a test installs
 * with setServices, so the test itself decides what an id means.
 */
#include "core/game_common.h"
#include "core/const_define.h"
#include "core/game_consts.h"
#include "core/language_util.h"
#include "core/qm_panel_adapter.h"
#include "core/ui_layout_root.h"

#include "core_fixture.h"

#include "engine/component_types.h"
#include "engine/templates.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using core::ConstDefine;
using core::GameCommon;

TEST(ConstDefineTest, QualityColoursTagsAndTextures) {
    EXPECT_EQ(ConstDefine::GetColoredString("Lan", 4), "[c800ff]Lan[-]");
    // Outside the coloured levels the two lookups fall back differently: the tag turns grey, while
    // GetColor gives white.
    for (int level : {0, 1, 7, -3}) {
        EXPECT_EQ(ConstDefine::GetColoredString("Lan", level), "[646464]Lan[-]") << level;
        EXPECT_EQ(ConstDefine::GetColor(level), engine::Color::white()) << level;
    }
    EXPECT_EQ(ConstDefine::GetColor(6), engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(
        engine::approx(ConstDefine::GetColor(2), engine::Color(0, 128 / 255.f, 15 / 255.f)));
    // Channels are given as 0 to 255 and divided by 255, so 51 becomes 0.2.
    EXPECT_TRUE(engine::approx(ConstDefine::GetColorByRGBValue(255, 0, 51, 255),
                               engine::Color(1, 0, 0.2f, 1)));

    // Textures keep to the ends of the range instead: level 0 takes the gray background and level
    // 9 the red frame.
    EXPECT_EQ(ConstDefine::GetSmallCardBg(0), "textures/icons/item/frame/card_bg_gray_s.png");
    EXPECT_EQ(ConstDefine::GetSmallCardBg(3), "textures/icons/item/frame/card_bg_blue_s.png");
    EXPECT_EQ(ConstDefine::GetCardFrameSmall(9), "textures/icons/item/frame/card_frame_red_s.png");

    EXPECT_EQ(ConstDefine::GetOrientationSpriteName(0), "icon_gongji");
    EXPECT_EQ(ConstDefine::GetOrientationSpriteName(1), "icon_fa_gongji");
    EXPECT_EQ(ConstDefine::GetOrientationSpriteName(5), "icon_fa_fuzhu");
    // 6 has no sprite of its own and gets the one for 0.
    EXPECT_EQ(ConstDefine::GetOrientationSpriteName(6), "icon_gongji");

    EXPECT_EQ(core::GameConsts::multi_sign, "\xC3\x97");
    EXPECT_EQ(core::GameConsts::invalid_name_chars.size(), 7u);
}

TEST(ConstDefineTest, TenThousandsTextCutsToHundredsFirst) {
    // The unit is read from the language table, so it is loaded here as W and cleared at the end
    // to keep it out of other tests.
    core::LanguageUtil::Init("Common_Ten_Thousand = W\n");
    struct Case {
        int64_t num;
        const char* text;
    };
    // Digits below a hundred are cut, not rounded, and trailing zeros are dropped: 12345 becomes
    // 123 hundreds and reads 1.23W, while 10050 becomes 100 hundreds and reads 1W. Numbers below
    // 10000, negative ones included, stay whole.
    const Case cases[] = {{9999, "9999"},          {-20000, "-20000"}, {10050, "1W"},
                          {12345, "1.23W"},        {12000, "1.2W"},    {30000, "3W"},
                          {123456789, "12345.67W"}};
    for (const Case& c : cases) EXPECT_EQ(ConstDefine::GetNumString(c.num), c.text) << c.num;
    core::LanguageUtil::clearInstance();
}

TEST(GameCommonTest, MainHeroIdsAreThe300000Range) {
    // The range holds 1000 ids, with 300000 and 300999 both inside.
    EXPECT_TRUE(GameCommon::IsMainHero(300000));
    EXPECT_TRUE(GameCommon::IsMainHero(300999));
    EXPECT_FALSE(GameCommon::IsMainHero(301000));
    EXPECT_FALSE(GameCommon::IsMainHero(299999));
    EXPECT_FALSE(GameCommon::IsMainHero(10001));
    EXPECT_FALSE(GameCommon::IsMainHero(-5));
}

// Has no behaviour of its own; it gives MakeSureCount a component type to list.
class Item : public engine::Behaviour {};

class GameCommonWorldTest : public coretest::CoreWorldTest {
protected:
    GameCommonWorldTest() {
        // The template's position and scale differ from zero and one, so the checks can tell that
        // the pose was reset.
        engine::Templates::registerTemplate(
            "effects/ui/fx_glow",
            nlohmann::json{{"name", "fx_glow"}, {"position", {5, 5, 5}}, {"scale", {2, 2, 2}}});
    }
};

TEST_F(GameCommonWorldTest, EffectsAreInstantiatedUnderTheParentInNormalPose) {
    engine::GameObject* parent = engine::GameObject::create("Panel");
    engine::GameObject* fx = GameCommon::AddUIEffectByPath(parent, "effects/ui/fx_glow");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->parent(), parent);
    EXPECT_EQ(fx->transform().localPosition(), engine::Vec3::zero());
    EXPECT_EQ(fx->transform().localScale(), engine::Vec3::one());

    core::GameCommonServices services;
    // Only id 7 has a path; other ids give an empty one, which AddUIEffect reports as an error.
    services.uiEffectUrl = [](int32_t id) {
        return id == 7 ? std::string("effects/ui/fx_glow") : std::string();
    };
    GameCommon::setServices(services);
    EXPECT_NE(GameCommon::AddUIEffect(parent, 7), nullptr);

    log.clear();
    // Three refusals: no parent, an id without a path, and a path without a template. Each returns
    // null and logs its own message.
    EXPECT_EQ(GameCommon::AddUIEffect(nullptr, 7), nullptr);
    EXPECT_EQ(GameCommon::AddUIEffect(parent, 8), nullptr);
    EXPECT_EQ(GameCommon::AddUIEffectByPath(parent, "effects/ui/none"), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Can not assign the null parent."));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Effect path is error."));
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error, "Load effect object failure : effects/ui/none"));
    // Both children come from the successful calls above, so the refused ones left nothing under
    // the parent.
    EXPECT_EQ(parent->childCount(), 2);

    EXPECT_NE(GameCommon::InstByPath("effects/ui/fx_glow"), nullptr);
    EXPECT_EQ(GameCommon::InstByPath("panels/Missing"), nullptr);
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error, "Can not load the GameObject : panels/Missing"));

    engine::GameObject* loose = engine::GameObject::create("Loose");
    loose->transform().setLocalPosition({3, 4, 5});
    GameCommon::SetParentNormal(&loose->transform(), &parent->transform());
    EXPECT_EQ(loose->parent(), parent);
    EXPECT_EQ(loose->transform().localPosition(), engine::Vec3::zero());
    GameCommon::SetParentNormal(nullptr, &parent->transform());
}

TEST_F(GameCommonWorldTest, PlayDubChoosesPackagedOrDownloadedVoice) {
    std::vector<std::string> played;
    core::GameCommonServices services;
    services.findDub = [](int32_t id) -> std::optional<core::DubLine> {
        // The second field chooses the player: 1 plays the path from the package, 0 hands the
        // whole line to the external player.
        if (id == 1) return core::DubLine{1, 1, "voice/hello"};
        if (id == 2) return core::DubLine{2, 0, "voice/extra"};
        return std::nullopt;
    };
    services.playTalkSound = [&](const std::string& path) { played.push_back("pack:" + path); };
    services.playTalkSoundExtern = [&](const core::DubLine& dub) {
        played.push_back("extern:" + std::to_string(dub.id));
    };
    GameCommon::PlayDub(1);  // nothing installed yet
    EXPECT_TRUE(played.empty());
    GameCommon::setServices(services);
    GameCommon::PlayDub(1);
    GameCommon::PlayDub(2);
    // Id 3 has no line, so neither player is called.
    GameCommon::PlayDub(3);
    EXPECT_EQ(played, (std::vector<std::string>{"pack:voice/hello", "extern:2"}));
}

TEST_F(GameCommonWorldTest, MakeSureCountSwitchesOffButNeverRemoves) {
    engine::ComponentTypes::add<Item>("CoreTestItem");  // clones copy registered components
    engine::GameObject* proto = engine::GameObject::create("Cell");
    proto->addComponent<Item>();
    std::vector<engine::Ref<Item>> list;

    // Nothing has to be cloned for a count of 0, so the call works without a proto.
    EXPECT_EQ(GameCommon::MakeSureCount(list, nullptr, 0), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(GameCommon::MakeSureCount(list, proto, 5), 5);
    ASSERT_EQ(list.size(), 5u);
    for (auto& item : list) {
        ASSERT_TRUE(item);
        EXPECT_EQ(item->gameObject()->parent(), nullptr);
        EXPECT_NE(item->gameObject(), proto);
    }

    // Asking for fewer keeps all five and switches off those from index 3 on. Asking for five
    // again does not switch them back on, so a caller has to do that itself.
    EXPECT_EQ(GameCommon::MakeSureCount(list, proto, 3), 3);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_FALSE(list[3]->gameObject()->activeSelf());
    EXPECT_FALSE(list[4]->gameObject()->activeSelf());
    EXPECT_TRUE(list[2]->gameObject()->activeSelf());
    EXPECT_EQ(GameCommon::MakeSureCount(list, proto, 5), 5);
    EXPECT_FALSE(list[4]->gameObject()->activeSelf());

    // Destroyed items are skipped; a missing proto is reported with the unchanged length.
    engine::destroyNow(list[4]->gameObject());
    EXPECT_EQ(GameCommon::MakeSureCount(list, proto, 1), 1);
    // A negative count is treated as 0. In the call after it, with no proto to grow from, the
    // result is the list's length, in which the destroyed item still counts.
    EXPECT_EQ(GameCommon::MakeSureCount(list, proto, -2), 0);
    EXPECT_EQ(GameCommon::MakeSureCount(list, nullptr, 7), 5);
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error, "GameCommon.MakeSureCount proto param is null."));
}

// A layout root with fixed values, standing in for the UI framework's configuration.
class FixedLayoutRoot : public engine::Behaviour, public core::IUILayoutRoot {
public:
    int32_t canvasWidth() const override { return 640; }
    int32_t canvasHeight() const override { return 960; }
    float paddingV() const override { return padding; }
    float padding = 44;
};

TEST_F(GameCommonWorldTest, PanelAdapterBlendsThePaddingsByTheScreenPadding) {
    engine::GameObject* root = engine::GameObject::create("UIRoot");
    FixedLayoutRoot* layout = root->addComponent<FixedLayoutRoot>();
    engine::GameObject* screen = engine::GameObject::create("Screen", root);
    engine::GameObject* top = engine::GameObject::create("Top", screen);
    engine::GameObject* center = engine::GameObject::create("Center", screen);
    engine::GameObject* bottom = engine::GameObject::create("Bottom", screen);
    // Non-zero x and z show that the adapter changes only y.
    top->transform().setLocalPosition({7, 0, 3});
    auto* adapter = screen->addComponent<core::QMPanelAdapter>();
    EXPECT_EQ(adapter->m_ScreenWidth, 320);
    world.step(0.1);  // start: records the screen and lays out

    // Padding 44 is halfway between a 960 and an 1136 high screen: paddings of 20.
    EXPECT_EQ(adapter->m_ScreenHeight, world.screenHeight());
    // The extra height of 1136 over 960 is 176, or 88 per side, and 44 is half of that, which
    // gives 20 out of the full 40. Top is then at 960 + 44 - 20 = 984 and Bottom at 20 - 44 = -24.
    EXPECT_FLOAT_EQ(top->transform().localPosition().y, 960 + 44 - 20);
    EXPECT_EQ(top->transform().localPosition().x, 7);
    EXPECT_EQ(top->transform().localPosition().z, 3);
    EXPECT_FLOAT_EQ(center->transform().localPosition().y, 480);
    EXPECT_FLOAT_EQ(bottom->transform().localPosition().y, 20 - 44);

    // Laid out again only when the screen size changes.
    layout->padding = 88;
    // The new padding alone moves nothing: the screen size is unchanged, so Top stays at 984.
    world.step(0.1);
    EXPECT_FLOAT_EQ(top->transform().localPosition().y, 984);
    world.setScreenSize(640, 1136);
    world.step(0.1);
    // A padding of 88 is the whole extra height per side, so the full 40 applies: Top lands at
    // 1008 and Bottom at -48.
    EXPECT_FLOAT_EQ(top->transform().localPosition().y, 960 + 88 - 40);
    EXPECT_FLOAT_EQ(bottom->transform().localPosition().y, 40 - 88);
    EXPECT_EQ(adapter->m_ScreenHeight, 1136);

    // Without a layout root it logs and leaves everything in place.
    engine::GameObject* orphan = engine::GameObject::create("Orphan");
    orphan->addComponent<core::QMPanelAdapter>();
    world.step(0.1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no UIConfig found !!!"));
}

}  // namespace
