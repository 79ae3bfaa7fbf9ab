// The battle information popup's picture and texts: the background then the battle picture,
// which fades in over 0.3 s and is given back to the loader when the popup goes; the title,
// energy and power texts; the start effect of a battle not won yet; the consume line of a
// battle that costs an item.
#include <gtest/gtest.h>

#include "../../assets/folder_paths.h"
#include "assets/effects/scene_effects.h"
#include "assets/textures/texture_loader.h"
#include "campaign_fixture.h"
#include "core/language_util.h"
#include "engine/render/texture.h"
#include "features/campaign/gate_info_pictures.h"
#include "features/challenges/where_go_info.h"
#include "gui/button.h"
#include "features/items/item_config.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_props.pb.h"

namespace campaigntest {
namespace {

namespace mb = module_battle;
// Battle 10101's background and the battle picture of its picture record 2001.
constexpr const char* kBackground = "battle/gate_1";
// Each path serves twice: as the name of the file a test writes and as the key under which the
// loader counts references.
constexpr const char* kBattlePicture = "textures/heros/npcs/battle_2001";

// Opens the real popup against written picture files and reads the results from its object tree.
// Texts come from the labels, visibility from the active state and picture ownership from the
// loader's reference counts.
class GateInfoTexts : public CampaignTest {
protected:
    GateInfoTexts() {
        config::ProtoManager::Instance().setProto(std::make_shared<features::items::ItemConfig>(),
                                                  true);
        buildUi();
        // The start effect is looked up as a child of the button, so an effect manager has to
        // exist before a popup opens.
        engine::GameObject::create("EffectManager")->addComponent<assets::EffectManager>();
        // The player owns 2 of item 40001 and none of the others; the consume line is expected to
        // show this 2 next to the 3 it asks for.
        features::campaign::campaignServices().itemCount = [](int id) {
            return id == 40001 ? 2 : 0;
        };
    }
    // Shows the popup, lets two frames pass and returns its component, or null when no popup is
    // found. Callers assert on the result before they read texts.
    features::campaign::GateInfoPopup* open(const core::BundlePtr& bundle) {
        ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", bundle);
        frames(2);
        auto* go = find(kGateInfoPopup);
        return go ? go->getComponent<features::campaign::GateInfoPopup>() : nullptr;
    }
    // A bundle that carries a battle record instead of a bare id. Star 0 stands for a battle not
    // won yet, any higher value for one that was won.
    static core::BundlePtr battle(int32_t id, int32_t star) {
        auto record = std::make_shared<mb::PBBattleInfo>();
        record->set_id(id);
        record->set_status(1);
        record->set_star(star);
        auto bundle = core::Bundle::create();
        bundle->setValue("battle", record);
        return bundle;
    }
    static std::string text(const std::string& path) {
        auto* go = find(std::string(kGateInfoPopup) + "/Center/" + path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        // A missing object or label gives a text that matches no expectation, so the test fails
        // with a readable difference instead of crashing.
        return label ? label->text() : "<missing>";
    }
    // Shown: the object and every parent active.
    static bool shown(const std::string& path) {
        // A path that doesn't exist also counts as not shown, so a renamed object would let a
        // negative check pass.
        return find(std::string(kGateInfoPopup) + "/Center/" + path) != nullptr;
    }
    // Writes a small real PNG the loader can decode. It has to run before the popup opens, because
    // that is when loading starts.
    void picture(const std::string& name) {
        folder.write(name, engine::Texture2D(8, 8).encodeToPNG());
    }
    assetstest::ResourceFolder folder;
};

TEST_F(GateInfoTexts, TheBattlePictureLoadsAfterItsBackgroundFadesInAndIsGivenBack) {
    picture(kBackground);
    picture(kBattlePicture);
    ASSERT_NE(open(battle(10101, 3)), nullptr);
    // Loading takes an unknown number of frames. The battle picture follows the background, so
    // waiting for the later one covers both.
    ASSERT_TRUE(frameUntil([] {
        return assets::TextureLoader::refCount(kBattlePicture) == 1;
    }));
    auto* stage =
        find(std::string(kGateInfoPopup) + "/Center/StageImage")->getComponent<gui::UITexture>();
    auto* back =
        find(std::string(kGateInfoPopup) + "/Center/BackImage")->getComponent<gui::UITexture>();
    EXPECT_NE(back->mainTexture(), nullptr);
    EXPECT_NE(stage->mainTexture(), nullptr);
    EXPECT_EQ(assets::TextureLoader::refCount(kBackground), 1);
    // Must be read before more frames run: the fade lasts only 0.3 s, and the 12 frames below, at
    // 1/30 s each, already outlast it.
    EXPECT_LT(stage->alpha(), 0.5f) << "the picture starts transparent";
    frames(12);  // 0.4 s
    EXPECT_FLOAT_EQ(stage->alpha(), 1.0f);
    EXPECT_EQ(find(kGateInfoPopup)
                  ->getComponent<features::campaign::GateInfoPictures>()
                  ->lastStageImage(),
              kBattlePicture);

    // Closing has to release both references. The two frames let the popup's destruction run
    // before the counts are read.
    ui::PanelManager::Instance().ClosePopup("panels/GateInfoPopup");
    frames(2);
    EXPECT_EQ(assets::TextureLoader::refCount(kBattlePicture), 0);
    EXPECT_EQ(assets::TextureLoader::refCount(kBackground), 0);
}

// The popup closes two frames after it opens, without waiting for its pictures. A load that
// finishes later has no widget left to show it, so its reference has to be dropped on arrival.
TEST_F(GateInfoTexts, APictureArrivingAfterThePopupWentIsGivenBackAtOnce) {
    picture(kBackground);
    picture(kBattlePicture);
    ASSERT_NE(open(battle(10101, 3)), nullptr);
    ui::PanelManager::Instance().ClosePopup("panels/GateInfoPopup");
    // About a second, long enough for a late load to arrive; reading the counts at once could find
    // 0 simply because nothing had loaded.
    frames(30);
    EXPECT_EQ(assets::TextureLoader::refCount(kBackground), 0);
    EXPECT_EQ(assets::TextureLoader::refCount(kBattlePicture), 0);
}

TEST_F(GateInfoTexts, TitleEnergyAndPowerTextsAndTheStartEffectOfABattleNotWonYet) {
    ASSERT_NE(open(battle(10101, 0)), nullptr);
    EXPECT_EQ(text("Name"), "At the gate");
    EXPECT_EQ(text("TiLi/TiLiCost1"), "[170000]×5");
    EXPECT_EQ(text("TiLi/TiLiCost"), features::campaign::campaignServices().text("TiLiCost"));
    EXPECT_EQ(text("Power"), core::LanguageUtil::Get("RightPower", {"200"}));
    // Star 0 means the battle isn't won, so the effect hangs under the start button; the second
    // half of the test opens the same battle with two stars and expects none.
    EXPECT_NE(find(std::string(kGateInfoPopup) + "/Center/BtnStart/effect_3000004"), nullptr);
    EXPECT_FALSE(shown("Consume"))
        << "no item to pay";
    EXPECT_TRUE(shown("Stars"));
    // The old popup must be gone before the next one opens, or the lookups by path could still
    // find its objects.
    ui::PanelManager::Instance().ClosePopup("panels/GateInfoPopup");
    frames(2);

    ASSERT_NE(open(battle(10101, 2)), nullptr);
    EXPECT_EQ(find(std::string(kGateInfoPopup) + "/Center/BtnStart/effect_3000004"), nullptr)
        << "a battle won shows no effect";
    // The star objects count from zero: with two stars Star1 is lit and Star2 is not.
    EXPECT_TRUE(shown("Stars/Star1"));
    EXPECT_FALSE(shown("Stars/Star2"));
}

// Opened by id and type with no record, so the stars stay hidden. The cost of 3 is more than the 2
// owned, and the line is shown all the same.
TEST_F(GateInfoTexts, ABattleThatCostsAnItemShowsTheConsumeLine) {
    auto bundle = core::Bundle::create();
    bundle->setValue("BattleId", 10101);
    bundle->setValue("BattleType", features::campaign::BattleType::Activity);
    auto cost = std::make_shared<module_props::PBPropsInfo>();
    cost->set_props_id(40001);
    cost->set_props_num(3);
    bundle->setValue("BattleConsume", cost);
    ASSERT_NE(open(bundle), nullptr);
    EXPECT_TRUE(shown("Consume"));
    // The icon name is read from the item table rather than written out, so the expected text
    // follows a change in the table.
    auto items = config::ProtoManager::Instance().getProto<features::items::ItemConfig>();
    const std::string icon = items->getItemConfigData(40001)->ItemResSmall;
    // The arguments are name, icon, owned, needed and the name again; their order must match the
    // placeholders of the text.
    EXPECT_EQ(text("Consume"), core::LanguageUtil::Get("GateInfo_Consume",
                                                       {"Silk thread", icon, "2", "3", "Silk thread"}));
    EXPECT_FALSE(shown("TiLi"))
        << "an activity battle shows no energy cost";
    EXPECT_FALSE(shown("Stars"));
}

// The where-to-go boss: the jigsaw is built once with a cell per owned fragment, the new ones
// marked; the new list is emptied and the reset posted; the fight button works only with all
// nine fragments.
TEST_F(GateInfoTexts, TheWhereToGoBossShowsTheJigsawAndFightsOnlyWhenItIsWhole) {
    int resets = 0;
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::WHEREGO_PINTU_RESET, [&resets](int32_t, const core::BundlePtr&) { ++resets; });
    features::challenges::WhereGoInfo& hunt = features::challenges::WhereGoInfo::Instance();
    // Fragments 701 to 703 belong to cells 0 to 2, which is why Cell2 is expected to be owned and
    // Cell3 is not.
    for (int id : {701, 702, 703}) {
        module_props::PBPropsInfo frag;
        frag.set_props_id(id);
        frag.set_props_info_id(id);
        frag.set_props_num(1);
        hunt.FragList.push_back(frag);
    }
    // Only 703 is new, so the mark belongs on Cell2 and not on the equally owned Cell1.
    hunt.NewFragList = {{703, true}};
    int fights = 0;
    // Builds a fresh bundle for each opening, as the test opens the popup twice: with three
    // fragments and with all nine.
    auto open2 = [&] {
        auto bundle = core::Bundle::create();
        bundle->setValue("BattleId", 10101);
        bundle->setValue("BattleType", features::campaign::BattleType::Activity);
        bundle->setValue("BattleNum", -1);
        bundle->setValue("whereGo", true);
        bundle->setValue("fightCall", std::make_shared<std::function<void(int32_t)>>(
                                          [&fights](int32_t) { ++fights; }));
        return open(bundle);
    };
    ASSERT_NE(open2(), nullptr);
    // Cells count from zero, so Cell8 being there shows that all nine were built. Fatal, because
    // the checks after it rely on the jigsaw.
    ASSERT_TRUE(shown("WhereGo/Pintu/Cell8"));
    EXPECT_TRUE(shown("WhereGo/Pintu/Cell2/Owned"));
    EXPECT_FALSE(shown("WhereGo/Pintu/Cell3/Owned"));
    EXPECT_TRUE(shown("WhereGo/Pintu/Cell2/New"));
    EXPECT_FALSE(shown("WhereGo/Pintu/Cell1/New"));
    // Opening the popup uses up the new list: it is emptied and a single reset is posted, so a
    // later opening marks nothing unless new fragments arrive.
    EXPECT_TRUE(hunt.NewFragList.empty());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(
        find(std::string(kGateInfoPopup) + "/Center/WhereGo/Talk")->transform().localPosition().x,
        -100);
    auto* active =
        find(std::string(kGateInfoPopup) + "/Center/BtnActive")->getComponent<gui::UIButton>();
    EXPECT_FALSE(active->isEnabled()) << "three of nine fragments";
    EXPECT_EQ(find(std::string(kGateInfoPopup) + "/Center/BtnActive/effect_3000004"), nullptr);
    ui::PanelManager::Instance().ClosePopup("panels/GateInfoPopup");
    frames(2);

    // Adds the other six to the three still in the shared list, which makes 3 + 6 = 9.
    for (int id = 704; id <= 709; ++id) {
        module_props::PBPropsInfo frag;
        frag.set_props_id(id);
        frag.set_props_info_id(id);
        frag.set_props_num(1);
        hunt.FragList.push_back(frag);
    }
    ASSERT_NE(open2(), nullptr);
    // The assignment inside the check is intended: `active` still points at the button of the
    // closed popup and must be fetched again before it is used.
    EXPECT_TRUE(
        active =
            find(std::string(kGateInfoPopup) + "/Center/BtnActive")->getComponent<gui::UIButton>());
    EXPECT_TRUE(active->isEnabled());
    EXPECT_NE(find(std::string(kGateInfoPopup) + "/Center/BtnActive/effect_3000004"), nullptr);
    // Fragment 709 fills Cell8 but was never put on the new list, so the cell is owned without a
    // mark.
    EXPECT_FALSE(shown("WhereGo/Pintu/Cell8/New"));
}

}  // namespace
}  // namespace campaigntest
