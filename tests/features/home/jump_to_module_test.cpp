// Navigation by module key: what every key of the table does, with the world's actions
// recorded; keys outside the table; bundles passed on or rewritten; modules not in the build.
#include <gtest/gtest.h>

#include <google/protobuf/message.h>

#include <set>
#include <string>
#include <vector>

#include "assets/scenes/menu_3d.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/services.h"
#include "engine/world.h"
#include "engine/log.h"
#include "features/home/jump_to_module.h"

namespace {

using features::home::JumpToModuleClass;

// Swaps the world's navigation actions for recorders, so a jump leaves text in done instead of
// opening a screen. Popups and panels also store their bundle, so an index into bundles counts
// those two kinds only, not toasts, requests or entries.
class JumpTest : public ::testing::Test {
protected:
    JumpTest() {
        engine::resetAllServices();
        // Module_Lock takes another text at {0}: with Guild_Module it becomes "Guild opens later",
        // the toast the table expects for MODULE_GUILD. Changing a text here means changing the
        // table too.
        core::LanguageUtil::Init(
            "Module_Lock = {0} opens later\nGuild_Module = Guild\nCommon_Unopened = Not open\n");
        features::home::NavigationActions& a = features::home::navigationActions();
        a.showPopup = [this](const std::string& path, core::BundlePtr b) {
            done.push_back("popup " + path);
            bundles.push_back(b);
        };
        a.changePanel = [this](const std::string& path, core::BundlePtr b) {
            done.push_back("panel " + path);
            bundles.push_back(b);
        };
        a.showToast = [this](const std::string& text, float seconds) {
            // The time is kept in tenths of a second, cut off rather than rounded, so 1.5 s is
            // recorded as 15 and 0.8 s as 8.
            done.push_back("toast " + text + " " + std::to_string(static_cast<int>(seconds * 10)));
        };
        a.sendRequest = [this](int id, const google::protobuf::Message& m) {
            // A message with no fields set prints as nothing, which leaves a space at the end of
            // the line. Entries such as "request 12033 " in the table need that space to match.
            done.push_back("request " + std::to_string(id) + " " + m.ShortDebugString());
        };
        // Reads scenePath through this on each call, so a test may change the scene after the
        // constructor has run.
        a.currentScenePath = [this] { return scenePath; };
        // A path counts as present unless a test lists it in missing.
        a.screenExists = [this](const std::string& path) { return !missing.contains(path); };
    }
    ~JumpTest() override {
        // Runs before the members are destroyed, so done, bundles and log still exist during the
        // reset. The recorders hold this and must not be called once the fixture is gone.
        engine::resetAllServices();
    }

    std::vector<std::string> done;
    std::vector<core::BundlePtr> bundles;
    // Must differ from the lucky cat's own panel, or MODULE_CAT would send no request in the table
    // test.
    std::string scenePath = "panels/MainMenuPanel";
    std::set<std::string> missing;
    engine::LogCapture log;
};

struct KeyCase {
    const char* key;
    const char* action;  // what the handler did, as recorded; "" for nothing
};

// Takes WithParamInterface and not TestWithParam, because JumpTest already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class EveryKey : public JumpTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EveryKey, RunsItsHandler) {
    // Chat, palace and task are reached through installed entries, not through a path. Without
    // these the three keys would record nothing and their cases would fail.
    for (const char* name : {"chat", "palace", "task"}) {
        features::home::ModuleEntries::set(
            name, [this, name](core::BundlePtr) { done.push_back(std::string("entry ") + name); });
    }
    JumpToModuleClass::JumpTo(GetParam().key, core::Bundle::create());
    const std::string expected = GetParam().action;
    if (expected.empty()) {
        EXPECT_TRUE(done.empty());
    } else {
        // Exactly one action per key: a handler that opened a screen and also showed a toast would
        // fail here. The assert also keeps done[0] from reading an empty vector.
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0], expected);
    }
}

// Several keys share a popup and look alike here, such as MODULE_JEWEL, MODULE_HEROTEAM and
// MODULE_UPGRADE. What sets them apart is the bundle, which BundlesArePassedOnOrRewritten checks.
// The key doubles as the test's name, so it must stay unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, EveryKey,
    ::testing::Values(KeyCase{"MODULE_CHAT", "entry chat"},
                      KeyCase{"MODULE_FIGHT", "panel panels/HeDengPanel"},
                      KeyCase{"MODULE_MAIL", "popup panels/MailPopup"},
                      KeyCase{"MODULE_PARTNER", "popup panels/partner/PartnerPopup"},
                      KeyCase{"MODULE_MUSIC", "toast Open Soon 8"},
                      KeyCase{"MODULE_JEWEL", "popup panels/HeroTeamPopup"},
                      KeyCase{"MODULE_ZHENBAO", "toast Open Soon 8"},
                      KeyCase{"MODULE_FRIEND", "toast Open Soon 8"},
                      KeyCase{"MODULE_GUILD", "toast Guild opens later 15"},
                      KeyCase{"MODULE_RANK", "request 1281 rank_type: 1"},
                      KeyCase{"MODULE_LEVELAWARD", "popup panels/AwardPopup"},
                      KeyCase{"MODULE_CHARGE", "request 12033 "},
                      KeyCase{"MODULE_ONLINEGIFT", "popup panels/OnLineGiftPanel"},
                      KeyCase{"MODULE_NEWHANDGIFT", ""},
                      KeyCase{"MODULE_BAG", "popup panels/PackPopup"},
                      KeyCase{"MODULE_DRAWCARD", "panel panels/DrawCardTenPanel"},
                      KeyCase{"MODULE_SHOP",
                              "request 2561 shop_type: SHOP_TYPE_COMMON refresh_flag: 0 tags_flag: 8"},
                      KeyCase{"MODULE_HOUGONG", "entry palace"},
                      KeyCase{"MODULE_TASK", "entry task"},
                      KeyCase{"MODULE_CAT", "request 2576 "},
                      KeyCase{"MODULE_VIP", "request 1048 vip_selected: -9999"},
                      KeyCase{"MODULE_PLAYERINFO", "popup panels/PlayerInfoPopup"},
                      KeyCase{"MODULE_MELT", "panel panels/SmithyPanel"},
                      KeyCase{"MODULE_HEROTEAM", "popup panels/HeroTeamPopup"},
                      KeyCase{"MODULE_UPGRADE", "popup panels/HeroTeamPopup"},
                      KeyCase{"MODULE_PLUNDER", "request 11009 props_id: 0"},
                      KeyCase{"MODULE_ARENA", "request 10241 "},
                      KeyCase{"MODULE_KONGFU", "request 13393 "},
                      KeyCase{"MODULE_IMPERIALEXAMINATION", "toast Not open 15"},
                      KeyCase{"MODULE_NEIWUFU", "popup panels/ActiveBattlePopup"},
                      KeyCase{"MODULE_YUSHANFANG", "popup panels/ActiveBattlePopup"},
                      KeyCase{"MODULE_WHEREGO", "popup panels/ActiveBattlePopup"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.key); });

TEST_F(JumpTest, TheTableHoldsThirtyTwoKeysInHandlerOrder) {
    const std::vector<std::string>& keys = JumpToModuleClass::keys();
    ASSERT_EQ(keys.size(), 32u);
    EXPECT_EQ(keys.front(), "MODULE_CHAT");
    // Counted from zero, so this is the twentieth key. Together with the first and last it catches
    // a key inserted or moved across the middle while the size stays at 32.
    EXPECT_EQ(keys[19], "MODULE_CAT");
    EXPECT_EQ(keys.back(), "MODULE_WHEREGO");
}

TEST_F(JumpTest, KeysOutsideTheTableDoNothing) {
    // The near misses show that a key must match exactly: lower case is not folded and a trailing
    // space is not trimmed.
    for (const char* key : {"", "module_bag", "MODULE_BAG ", "Open Soon", "MODULE_NOPE"})
        JumpToModuleClass::JumpTo(key, nullptr);
    EXPECT_TRUE(done.empty());
    // An unknown key is silent, unlike a known key whose screen is missing, which logs a warning.
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

// The numbers passed to bundles.at follow the order of the jumps below, so a jump added in between
// shifts all later ones.
TEST_F(JumpTest, BundlesArePassedOnOrRewritten) {
    // The stage picker gets the caller's stage.
    core::BundlePtr fight = core::Bundle::create();
    fight->setValue("stage_id", 1203);
    JumpToModuleClass::JumpTo("MODULE_FIGHT", fight);
    EXPECT_EQ(bundles.at(0)->getValue<int>("stage_id"), 1203);

    // The team popup opens at position 0 in the caller's own bundle, its other entries kept.
    core::BundlePtr team = core::Bundle::create();
    team->setValue("teamPos", 3);
    team->setValue("from", std::string("task"));
    JumpToModuleClass::JumpTo("MODULE_HEROTEAM", team);
    // The same bundle comes back, not a copy: the handler overwrites the caller's teamPos, 3
    // becoming 0, and adds no type.
    EXPECT_EQ(bundles.at(1), team);
    EXPECT_EQ(team->getValue<int>("teamPos"), 0);
    EXPECT_EQ(team->getValue<std::string>("from"), "task");
    EXPECT_FALSE(team->contains("type"));

    // With no bundle from the caller the handler still has to supply one, since the popup reads
    // its position and type from it.
    JumpToModuleClass::JumpTo("MODULE_UPGRADE", nullptr);
    EXPECT_EQ(bundles.at(2)->getValue<int>("teamPos"), 0);
    EXPECT_EQ(bundles.at(2)->getValue<int>("type"), 2);

    JumpToModuleClass::JumpTo("MODULE_JEWEL", team);
    EXPECT_NE(bundles.at(3), team) << "the jewel tab opens with a bundle of its own";
    EXPECT_EQ(bundles.at(3)->getValue<int>("type"), 3);

    JumpToModuleClass::JumpTo("MODULE_WHEREGO", nullptr);
    EXPECT_EQ(bundles.at(4)->getValue<int>("ActiveId"), 24);
}

// The table test shows the same key sending request 2576 from the main menu, so the scene path
// alone makes the difference.
TEST_F(JumpTest, LuckyCatSendsNothingWhileItsPanelIsTheScene) {
    scenePath = "panels/LuckyCatPanel";
    JumpToModuleClass::JumpTo("MODULE_CAT", nullptr);
    EXPECT_TRUE(done.empty());
}

TEST_F(JumpTest, ModulesNotInTheBuildLogThatTheyAreNotAvailable) {
    // Replaces the whole set, so these two paths are the only screens reported as absent.
    missing = {"panels/PackPopup", "panels/HeDengPanel"};
    JumpToModuleClass::JumpTo("MODULE_BAG", nullptr);
    JumpToModuleClass::JumpTo("MODULE_FIGHT", nullptr);
    JumpToModuleClass::JumpTo("MODULE_TASK", nullptr);  // no task entry installed
    EXPECT_TRUE(done.empty());
    // The expected text stops after the path, so whatever the message says behind it is left open.
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "MODULE_BAG: the module is not available (panels/PackPopup"));
    EXPECT_TRUE(log.contains("MODULE_FIGHT: the module is not available (panels/HeDengPanel"));
    EXPECT_TRUE(log.contains("MODULE_TASK: the module is not available (the entry 'task'"));
    // A screen calling a handler directly is named generically.
    JumpToModuleClass::onClickBag(nullptr);
    EXPECT_TRUE(log.contains("navigation: the module is not available (panels/PackPopup"));
}

TEST_F(JumpTest, ChatHidesTheRotatingMenuFirst) {
    // Local to this test, as the other tests create no game objects. It is destroyed before the
    // fixture's reset runs.
    engine::World world;
    engine::GameObject* menu = engine::GameObject::create("Menu");
    menu->addComponent<assets::Menu3D>();
    // Looks at the menu at the moment the entry is called, so the recorded text tells the order:
    // hiding the menu only afterwards would record "chat over the menu".
    features::home::ModuleEntries::set("chat", [this, menu](core::BundlePtr) {
        done.push_back(menu->activeSelf() ? "chat over the menu" : "chat");
    });
    JumpToModuleClass::JumpTo("MODULE_CHAT", nullptr);
    EXPECT_EQ(done, std::vector<std::string>{"chat"});
}

}  // namespace
