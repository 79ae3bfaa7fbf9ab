// The title screen from the shipped templates and tables: tabs and pages from the title list,
// owned and locked rows laid out apart, the stepping buttons at the ends, a choice answered by
// the server turning the old row back to "use" and the new one to "in use" on every page, the
// figure's line, the shared background texture, the depths, and the feature links of a locked
// title. The profile's title button asks the server for the list and its answer opens the screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/session_handlers.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "engine/physics.h"
#include "features/social/player_info_popup.h"
#include "config/db_configs.pb.h"
#include "config/address_config.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "assets/textures/texture_loader.h"
#include "engine/render/texture.h"
#include "engine/web_request.h"
#include "gui/texture_widget.h"
#include "features/social/title_config.h"
#include "features/social/title_manager.h"
#include "features/social/title_tab_config.h"
#include "features/social/title_popup.h"
#include "gui/panel.h"
#include "gui/toggle.h"
#include "protocol/module_title.pb.h"
#include "features/items/item_navigation.h"
#include "features/items/items_services.h"
#include "social_fixture.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/title_world.h"

namespace socialtest {
namespace {

namespace mt = module_title;

// Builds one entry of the title list as the server would send it. The type decides the tab the
// title goes to, and `remain` is left at 0 by the tests that do not look at the remaining time.
mt::PBRoleTitle title(int id, int type, bool owned, int remain = 0) {
    mt::PBRoleTitle t;
    t.mutable_title()->set_title_id(id);
    t.mutable_title()->set_title_type(type);
    t.set_is_get(owned ? 1 : 0);
    t.set_reamin_time(remain);
    return t;
}

// Registers a bare popup, just a UIPanel and a PanelBase, so that a link can open or close a panel
// at this path and the test can look it up without the real popup's content.
void registerStub(const char* path, const char* name) {
    engine::Templates::registerTemplate(
        path, {{"name", name}, {"layer", 5}, {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
}

// The title pages' shared state, emptied so that no test sees another's.
void resetTitleState() {
    // These are statics of the class handed out by reference, so they outlive a screen. That is
    // also why the id below can be reset by assigning to the call.
    features::social::TitleTemplate::texCache().clear();
    features::social::TitleTemplate::Titles().clear();
    features::social::TitleTemplate::titleID() = 0;
}

// Drives the screen without a server: `open` shows the popup with a hand-built list answer, and
// `choose` sends the message that follows a choice.
class TitleScreenTest : public SocialTest {
protected:
    TitleScreenTest() {
        registerStub("panels/AwardPopup", "AwardPopup");
        registerStub("panels/TaskPopup", "TaskPopup");
    }
    // Built after the SocialTest base, whose world it needs, and before this class's constructor
    // body. It is destroyed before that world as well.
    ShippedTitles tables{world};
    // A destructor's body runs before the members and the base are torn down, so the shared rows
    // and textures are dropped while the world and the services still exist.
    ~TitleScreenTest() override { resetTitleState(); }

    // Shows the title screen for the given list and worn title, and returns it once it is up. The
    // reference is good only until the popup is closed and destroyed.
    features::social::TitlePopup& open(std::vector<mt::PBRoleTitle> titles, int worn) {
        auto res = std::make_shared<mt::PBMsgTitleListRes>();
        for (auto& t : titles) *res->mutable_title_list()->add_title_list() = t;
        // The worn id goes both into the answer and into the player's data, so the two sources
        // agree when the screen opens.
        res->mutable_title_list()->set_choose_title_id(worn);
        app::PlayerData::Instance().titleId = worn;
        auto bundle = core::Bundle::create();
        bundle->setValue("res", std::shared_ptr<const mt::PBMsgTitleListRes>(res));
        ui::PanelManager::Instance().ShowPopup(features::social::TitlePopup::kPath, bundle);
        frames(2);
        // The cast gives null for a missing panel as well as for one of another type, so the
        // single check below covers both.
        auto* screen = dynamic_cast<features::social::TitlePopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::social::TitlePopup::kPath));
        // ASSERT macros need a function that returns void. Throwing stops the test here instead,
        // with the captured log as the explanation.
        if (!screen) throw std::runtime_error("no title screen:\n" + log.text());
        return *screen;
    }
    // Looks the row up in the map shared by the pages, so it finds a title whichever tab it
    // belongs to. Null means that no row was made for the id.
    static features::social::TitleItem* row(int id) {
        auto it = features::social::TitleTemplate::Titles().find(id);
        return it == features::social::TitleTemplate::Titles().end() ? nullptr : it->second.get();
    }
    // Stands in for the server's answer to a choice by sending the refresh message directly. Id 0
    // means that no title is worn. The tests step a frame before they look at the rows.
    static void choose(int id) {
        mt::PBMsgChooseTitleRes res;
        res.set_choose_title_id(id);
        auto bundle = core::Bundle::create();
        bundle->setValue("res", std::shared_ptr<const mt::PBMsgChooseTitleRes>(
                                    std::make_shared<mt::PBMsgChooseTitleRes>(res)));
        core::MsgManager::Instance().SendMsg(core::MsgID::TITLE_REFRESH, bundle);
    }
};

// Of the five titles, 1, 21, 22 and 99 have type 1 and 23 has type 2. Title 1 is worn, 1 and 21
// are owned and have records, 22 and 23 are locked, and 99 has no record.
TEST_F(TitleScreenTest, TabsPagesRowsAndTheEndsOfTheTabStrip) {
    features::social::TitlePopup& screen =
        open({title(1, 1, true), title(21, 1, true), title(22, 1, false, 3), title(23, 2, false),
              title(99, 1, true)},
             1);
    // Two types give two tabs, however many titles each holds. An ASSERT, because the lines below
    // index both tabs.
    ASSERT_EQ(screen.mTabItems.size(), 2u) << log.text();
    EXPECT_EQ(screen.mCurAwardId, 1);
    EXPECT_TRUE(screen.mTabItems[0]->selected());
    EXPECT_EQ(screen.mTabItems[0]->_awardName->text(), "Court");
    EXPECT_FLOAT_EQ(screen.mTabItems[1]->transform().localPosition().x, screen.mIconSize);
    // Without this check the position test above would also pass if both the offset and the size
    // were 0.
    EXPECT_GT(screen.mIconSize, 0);

    features::social::TitleTemplate* court = screen.preItem.get();
    ASSERT_NE(court, nullptr);
    EXPECT_EQ(court->TitleDic.count(99), 0u) << "a title without a record has no row";
    // Owned rows are ordered by item order (21 before 1) and laid out 105 apart; the locked
    // row starts again at 0.
    ASSERT_NE(row(21), nullptr);
    ASSERT_NE(row(1), nullptr);
    EXPECT_FLOAT_EQ(row(21)->transform().localPosition().y, 0);
    EXPECT_FLOAT_EQ(row(1)->transform().localPosition().y, -105);
    // Row 22 can share position 0 with row 21 because it hangs under the locked root, which the
    // next line checks.
    EXPECT_FLOAT_EQ(row(22)->transform().localPosition().y, 0);
    EXPECT_EQ(row(22)->transform().parent(), court->_itemLockRoot.get());
    // This page has owned rows, so it opens on them. The second tab, which has none, opens on its
    // locked sub-page further down.
    EXPECT_EQ(court->shownTab, features::social::TitleTemplate::TabIndex::unlock);
    // The worn title shows its mark, another owned one its use button, a locked one go-get
    // and its remaining time.
    EXPECT_TRUE(row(1)->_titleUsed->activeSelf());
    EXPECT_FALSE(row(1)->_useBtn->activeSelf());
    EXPECT_TRUE(row(21)->_useBtn->activeSelf());
    EXPECT_TRUE(row(22)->_goGetBtn->activeSelf());
    // Title 22 was sent with a remaining time of 3, title 21 with 0.
    EXPECT_TRUE(row(22)->_remainTime->activeSelf());
    EXPECT_FALSE(row(21)->_remainTime->activeSelf());
    EXPECT_EQ(screen._talk->text(), "You wear the title Newcomer");

    // Stepping does not wrap around: going back from the first tab stays on it, just as going
    // forward from the last does below.
    screen.selectItem(false);  // at the first tab
    EXPECT_EQ(screen.mCurAwardId, 1);
    EXPECT_FALSE(screen.onTabClick(*screen.mTabItems[0], true)) << "the selected tab again";
    screen.selectItem(true);
    EXPECT_EQ(screen.mCurAwardId, 2);
    // A page is hidden by a scale of 0 and not destroyed, so `court` stays usable and can be
    // compared again at the end.
    EXPECT_FLOAT_EQ(court->transform().localScale().x, 0) << "the previous page is hidden";
    features::social::TitleTemplate* deeds = screen.preItem.get();
    ASSERT_NE(deeds, court);
    // Every title of this tab is locked: the locked sub-page shows with its button checked.
    EXPECT_EQ(deeds->shownTab, features::social::TitleTemplate::TabIndex::locked);
    EXPECT_TRUE(deeds->_tabLock->value());
    EXPECT_FALSE(deeds->_tabUnlock->value());
    EXPECT_FLOAT_EQ(deeds->_pageLock->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(deeds->_pageUnlock->transform().localScale().x, 0);
    screen.selectItem(true);  // at the last tab
    EXPECT_EQ(screen.mCurAwardId, 2);
    screen.selectItem(false);
    EXPECT_EQ(screen.preItem.get(), court) << "a tab's page is made once";
}

TEST_F(TitleScreenTest, AChoiceTurnsTheOldRowBackToUseAndTheNewOneToInUse) {
    features::social::TitlePopup& screen = open({title(1, 1, true), title(21, 1, true)}, 1);
    choose(21);
    frames(1);
    EXPECT_TRUE(row(1)->_useBtn->activeSelf());
    EXPECT_FALSE(row(1)->_titleUsed->activeSelf());
    EXPECT_TRUE(row(21)->_titleUsed->activeSelf());
    EXPECT_FALSE(row(21)->_useBtn->activeSelf());
    // The worn id is shared by the pages, so it has to move along with the marks on the rows.
    EXPECT_EQ(features::social::TitleTemplate::titleID(), 21);
    EXPECT_EQ(screen._talk->text(), "You wear the title Lady of the Lanterns");
    // Taking the title off turns the last worn row back to "use" and gives the mark to no other
    // row.
    choose(0);
    frames(1);
    EXPECT_TRUE(row(21)->_useBtn->activeSelf());
    EXPECT_EQ(screen._talk->text(), "You wear no title");
}

TEST_F(TitleScreenTest, AnEmptyListOpensWithoutTabsAndTheDepthsFollowThePopup) {
    features::social::TitlePopup& empty = open({}, 0);
    EXPECT_TRUE(empty.mTabItems.empty());
    EXPECT_EQ(empty.preItem.get(), nullptr);
    // The first screen has to be gone before the next is opened, since `open` looks the popup up
    // by the same path. `empty` must not be used after this.
    empty.close();
    frames(2);

    features::social::TitlePopup& screen = open({title(1, 1, true)}, 0);
    // From a base of 20 the talk and the page's texture panel lie at +5, the page at +6, its
    // locked sub-page at +7, the screen's own mDepth at +8 and the award panel at +9. Moving one
    // offset can put a layer behind its neighbour.
    screen.SetDepth(20);
    EXPECT_EQ(screen.mDepth, 28);
    EXPECT_EQ(screen._awardPanel->depth(), 29);
    EXPECT_EQ(screen._npcTalk->depth(), 25);
    features::social::TitleTemplate* page = screen.preItem.get();
    EXPECT_EQ(page->gameObject()->getComponent<gui::UIPanel>()->depth(), 26);
    EXPECT_EQ(page->_pageLock->getComponent<gui::UIPanel>()->depth(), 27);
    EXPECT_EQ(page->TexturePanel->depth(), 25);
}

TEST_F(TitleScreenTest, PagesSharingABackgroundShowOneTextureAndReleaseItWithTheLastPage) {
    config::AddressConfig::installPlatformPaths(std::make_shared<FakeImagePaths>());
    engine::WebRequests::registerFake("fake://textures/backgrounds/bg_role", engine::Texture2D(8, 8).encodeToPNG());
    // One title of each type, so that there are two tabs and thus two pages.
    features::social::TitlePopup& screen = open({title(1, 1, true), title(23, 2, true)}, 0);
    features::social::TitleTemplate* court = screen.preItem.get();
    screen.selectItem(true);  // the second page asks for the same background
    features::social::TitleTemplate* deeds = screen.preItem.get();
    frames(3);
    auto& cache = features::social::TitleTemplate::texCache();
    ASSERT_EQ(cache.count("textures/backgrounds/bg_role"), 1u) << log.text();
    // Two counts are kept: the cache counts the pages that show the texture, here 2, while the
    // loader counts loads and stays at 1 because the second page reuses the cached entry.
    EXPECT_EQ(cache["textures/backgrounds/bg_role"].mRefCount, 2);
    ASSERT_NE(court->_background1->mainTexture(), nullptr);
    EXPECT_EQ(court->_background1->mainTexture(), deeds->_background1->mainTexture());
    EXPECT_EQ(assets::TextureLoader::refCount("textures/backgrounds/bg_role"), 1) << "loaded once";
    screen.close();
    frames(3);
    EXPECT_EQ(cache.count("textures/backgrounds/bg_role"), 0u) << "released with the last page";
    EXPECT_EQ(assets::TextureLoader::refCount("textures/backgrounds/bg_role"), 0);
    // Closing the screen empties the shared rows by itself, before the fixture's own reset could
    // hide a leftover.
    EXPECT_TRUE(features::social::TitleTemplate::Titles().empty());
    config::AddressConfig::installPlatformPaths(nullptr);
}

// Unlike the test above, this one registers no answer for the background, so the request made by
// the page cannot succeed.
TEST_F(TitleScreenTest, ABackgroundThatFailsToLoadLeavesNothingCached) {
    features::social::TitlePopup& screen = open({title(1, 1, true)}, 0);
    frames(3);
    EXPECT_EQ(features::social::TitleTemplate::texCache().count("textures/backgrounds/bg_role"),
              0u);
    // Closing has to work for a page that never got a texture and so has nothing to release.
    screen.close();
    frames(3);
}

TEST_F(TitleScreenTest, TabBackgroundsAreResourcePathsAndAMissingTabFallsBackToTheFirst) {
    auto tabs = config::ProtoManager::Instance().getProto<features::social::TitleTabConfig>();
    ASSERT_NE(tabs, nullptr);
    auto all = tabs->getAllTitleTabConfigData();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->backgroundpath(), "textures/backgrounds/bg_role");
    // Tab 2 was already handed out by the call for the whole list. A path rewritten again on this
    // second read would no longer match.
    EXPECT_EQ(tabs->getTitleTabConfigData(2)->backgroundpath(), "textures/backgrounds/bg_role")
        << "rewritten once, not twice";
    // An unknown tab gives the first tab's record and a log line, not null, so a caller cannot
    // detect a missing tab by testing the pointer.
    auto missing = tabs->getTitleTabConfigData(99);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->titletabid(), 1);
    EXPECT_TRUE(log.contains("@Cehua, can not find the titleTab : 99 in title_tab_config.txt"));
}

TEST_F(TitleScreenTest, ALockedTitleLinksToTheFeatureThatGrantsIt) {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    // Opened first so that its closing by the link can be seen.
    panels.ShowPopup("panels/TaskPopup");
    frames(2);
    features::social::TitleManager::TitleLink(23);  // link 6: the award popup of parameter 55
    frames(2);
    EXPECT_NE(panels.CheckPanelBase("panels/AwardPopup"), nullptr);
    EXPECT_EQ(panels.CheckPanelBase("panels/TaskPopup"), nullptr) << "every link closes the task list";
    // The result tells whether the link led anywhere: false for an unknown type as well as for a
    // module number outside the table.
    EXPECT_FALSE(features::social::TitleManager::Link(7, 1));
    EXPECT_FALSE(features::social::TitleManager::Link(2, 42)) << "outside the module table";
    features::social::TitleManager::TitleLink(999);  // no record: nothing
}

// Each link row reaches its feature's entry (features above the titles register them), with the
// values the feature expects; rows without a feature only close the task list.
TEST_F(TitleScreenTest, LinkRowsReachTheirFeaturesEntries) {
    using features::items::ItemEntries;
    namespace entry = features::items::entry;
    std::vector<std::string> calls;
    for (const char* name : {entry::Arena, entry::LuckyCatBuy, entry::Plunder, entry::Kungfu, entry::FaceChange,
                             entry::Charge, entry::Palace, entry::Guild, entry::Quiz, entry::SnowMan,
                             entry::SingleArena, entry::Dumpling, entry::CampaignBattleInfo}) {
        // `name` is captured by value because the loop variable has moved on by the time the entry
        // is called, while `calls` is shared by reference so that the entries write to one list.
        ItemEntries::set(name, [&calls, name](core::BundlePtr b) {
            std::string call = name;
            // Only the keys present are added, in this fixed order. Link 1/5101 therefore records
            // "campaignBattleInfo battleId=5101 clientParam=1", and an entry called without values
            // records just its name.
            for (const char* key : {"value", "item", "battleId", "clientParam"})
                if (b && b->contains(key)) call += std::string(" ") + key + "=" + std::to_string(b->getValue<int>(key));
            calls.push_back(call);
        });
    }
    // The shop is reached through a service callback and not through a named entry, so it is
    // recorded separately. Link 2/7 gives "shop 1/7", with the link's parameter as the page.
    features::items::itemsServices().shopGetInfo = [&](int shopType, int page) {
        calls.push_back("shop " + std::to_string(shopType) + "/" + std::to_string(page));
    };
    // One link and the single call it should cause; an empty `call` means that no feature may be
    // reached.
    struct Case {
        int type, param;
        std::string call;
    };
    // The guild, 2/35, is left out because its outcome depends on the player's level. It is tested
    // after the loop.
    const Case cases[] = {
        {1, 5101, "campaignBattleInfo battleId=5101 clientParam=1"},
        {2, 3, "arena"},
        {2, 6, "luckyCatBuy value=1"},
        {2, 7, "shop 1/7"},
        {2, 8, "plunder item=0"},
        {2, 9, "kungfu"},
        {2, 12, "faceChange"},
        {2, 13, "charge"},
        {2, 20, "palace"},
        {2, 36, "quiz"},
        {2, 37, "snowman"},
        {2, 40, "singleArena"},
        {2, 41, "dumpling"},
        {2, 10, ""},
        {2, 0, ""},
        {7, 3, ""},
    };
    ui::PanelManager& panels = ui::PanelManager::Instance();
    for (const Case& c : cases) {
        // Both are needed in each round: the previous link's call is still recorded, and that link
        // closed the task list.
        calls.clear();
        panels.ShowPopup("panels/TaskPopup");
        frames(2);
        features::social::TitleManager::Link(c.type, c.param);
        frames(2);
        // The whole list is compared, so a feature reached twice fails too. The empty case needs
        // an empty vector, because one holding an empty string would not match.
        EXPECT_EQ(calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << "link " << c.type << "/" << c.param;
        EXPECT_EQ(panels.CheckPanelBase("panels/TaskPopup"), nullptr) << "link " << c.type << "/" << c.param;
    }

    // The guild: below its unlock level only the refusal's toast, above it the guild's entry.
    config::ProtoManager::Instance().setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
    app::PlayerData& player = app::PlayerData::Instance();
    calls.clear();
    // Levels 1 and 200 lie on either side of the guild's unlock level, which comes from the
    // shipped table loaded above.
    player.level = 1;
    features::social::TitleManager::Link(2, 35);
    EXPECT_TRUE(calls.empty()) << "below the guild's level";
    player.level = 200;
    features::social::TitleManager::Link(2, 35);
    // Nothing was cleared since the refused attempt, so this also confirms that the refusal
    // recorded no call.
    EXPECT_EQ(calls, std::vector<std::string>{"guild"});
}

// Runs the same screen against a test server over a real connection, so that the list and the
// choice travel as messages in both directions.
class TitleServerTest : public SocialTest {
public:
    static features::social::TitleItem* row(int id) {
        auto it = features::social::TitleTemplate::Titles().find(id);
        return it == features::social::TitleTemplate::Titles().end() ? nullptr : it->second.get();
    }

protected:
    // The order matters: handlers first, then the server's account and titles, and the connection
    // last, so that whatever arrives after connecting finds both sides ready.
    TitleServerTest() {
        features::social::installTitleHandlers();
        // The role's values, which carry the title worn.
        app::installSessionHandlers();
        game = testserver::GameWorld::create(server);
        game->addAccount(testserver::sampleAccount("me", "Lan Xi", 7001));
        auto module = std::make_unique<testserver::TitleWorld>(*game);
        // The raw pointer is taken before the module is moved into the game, which owns it from
        // then on. It is valid only as long as the game keeps the module.
        titles = module.get();
        titles->addTitle(1, 1, "me");
        titles->addTitle(21, 1, "me");
        // Added without an account, so "me" does not own it and its row shows as locked.
        titles->addTitle(22, 1);
        game->addModule(std::move(module));
        // Has to come before connectClient below, so that the connection it makes is the one tied
        // to the account.
        game->bindNextConnection("me");
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, m_subs, server.port()));
    }
    ShippedTitles tables{world};
    // Declared before `game`, which is created on it. Members are destroyed in reverse order, so
    // the fixture lets go of the game before the server goes.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> game;
    testserver::TitleWorld* titles = nullptr;
    ~TitleServerTest() override { resetTitleState(); }
};

TEST_F(TitleServerTest, TheProfileOpensTheTitlesAndTheUseButtonWearsOne) {
    ui::PanelManager::Instance().ShowPopup(
        features::social::PlayerInfoPopup::kPath);  // the HUD's player area
    const std::string page = "UIRoot/PopupCanvas/TitlePopup(Clone)/offset/ItemRoot/TitlePage(Clone)/";
    ASSERT_TRUE(run("waitfor UIRoot/PopupCanvas/PlayerInfoPopup(Clone)/offset/BtnTitle 5\n"
                    "tap UIRoot/PopupCanvas/PlayerInfoPopup(Clone)/offset/BtnTitle\n"
                    "waitfor " + page + "PageUnlock/Rows/Item(Clone)/UseBtn 5\n"));
    // Exactly one request: the tap asks once, and opening the screen from the answer does not ask
    // again.
    EXPECT_EQ(sent(server, mt::ID_GET_TITLE_LIST_REQ), 1);
    // Kept across the later tap, which relies on the choice updating the existing row and not
    // building a new one.
    features::social::TitleItem* lanterns = row(21);
    ASSERT_NE(lanterns, nullptr);
    ASSERT_NE(row(22), nullptr);
    EXPECT_TRUE(row(22)->_goGetBtn->activeSelf()) << "not owned";

    // The title screen's frame lies over the whole profile it opened from, below its own pages.
    auto* profile = dynamic_cast<features::social::PlayerInfoPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::social::PlayerInfoPopup::kPath));
    auto* screen = dynamic_cast<features::social::TitlePopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::social::TitlePopup::kPath));
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->_framePanel);
    // Finds the highest depth among the profile's own panel and those of its children, because the
    // frame has to lie above the topmost of them and not just above the root.
    int profileTop = 0;
    for (gui::UIPanel* panel : profile->gameObject()->getComponentsInChildren<gui::UIPanel>(true))
        profileTop = std::max(profileTop, panel->depth());
    EXPECT_GT(screen->_framePanel->depth(), profileTop);
    // The talk lies 3 below mDepth (25 against 28 in the depth test above), level with the lowest
    // panel of the pages, so the frame must stay strictly under that.
    EXPECT_LT(screen->_framePanel->depth(), screen->mDepth - 3) << "below the talk and the pages";

    // Worn by a tap on the first owned row (the lanterns, first by item order).
    ASSERT_TRUE(run("tap " + page + "PageUnlock/Rows/Item(Clone)/UseBtn\n"));
    // The mark appears only once the server has answered, so frames are stepped until it shows,
    // 300 at most. The check after the loop reports a timeout.
    for (int i = 0; i < 300 && !lanterns->_titleUsed->activeSelf(); ++i) frames(1);
    EXPECT_TRUE(lanterns->_titleUsed->activeSelf());
    // The server's record and the client's own id are both checked, so a client that only changed
    // its display would not pass.
    EXPECT_EQ(titles->worn("me"), 21);
    EXPECT_EQ(app::PlayerData::Instance().titleId, 21);
    // The role's values brought the title before the answer: the profile shows its picture.
    ASSERT_TRUE(app::PlayerData::Instance().titleDisplay);
    EXPECT_EQ(app::PlayerData::Instance().titleDisplay->title_id(), 21);
    ASSERT_TRUE(profile->m_titleSprite);
    EXPECT_TRUE(profile->m_titleSprite->gameObject()->activeSelf());
    EXPECT_EQ(profile->m_titleSprite->spriteName(), "icons/title_21");
}

}  // namespace
}  // namespace socialtest
