// The smithy's model against the player state and the test server: which heroes, souls and
// awakening items are offered, the rebirth thresholds, the quality check, auto-select, the melt
// and preview requests as the server decodes them, the melt guard and the replies; and the
// purchase replies of the bag, the item screens and energy.
#include <gtest/gtest.h>

#include "assets/scenes/scene_manager.h"

#include <tuple>

#include "app/game_status.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/hero_data/soul_config.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/base/layer_services.h"
#include "features/items/item_config.h"
#include "features/items/items_services.h"
#include "features/items/pack_data.h"
#include "features/shop/shop_install.h"
#include "features/shop/shops/auction.h"
#include "features/shop/shops/purchase_handlers.h"
#include "features/shop/shops/shop_entry.h"
#include "features/shop/shops/shop_popup.h"
#include "features/shop/shop_requests.h"
#include "features/shop/smithy/cache_smith_data.h"
#include "net/net_manager.h"
#include "protocol/module_auction.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"
#include "gui/drag_forwarder.h"
#include "gui/scroll_view.h"
#include "ui/framework/dialogs/alert_common.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/toast.h"

#include "../heroes/popup_fixture.h"

namespace {

namespace mh = module_hero;
namespace ms = module_shop;
using features::shop::CacheSmithData;
using Type = features::shop::CacheSmithData::SmithType;

// Fixture with a small set of configuration tables, a test server and a connected client. The
// helpers fill PlayerData directly, while requests and replies go over the connection. A test can
// therefore check the model on one side and the frames the server received on the other. The hero
// colours and aptitudes set below are the numbers the sort, quality and auto-select tests count
// on.
class SmithyTest : public herowidgetstest::PopupTest {
protected:
    void SetUp() override {
        // Only the texts that tests compare are given. A placeholder is filled by its number, not
        // by its place in the sentence, so "{1} bag places for {0}" puts the second argument
        // first.
        core::LanguageUtil::Init(
            "Smithy_Melt_Alert0 = Choose something\nBag_BuyTip = {1} bag places for {0}\n"
            "Bag_Hero_BuyTip = {1} hero places for {0}\nEquip_SellComplete = Sold for {0}\nShop_Jewel_CantBuy = VIP {0}\n"
            "Shop_Null = This good is sold out.\n");
        // Both configuration instances are dropped first, so the tables of an earlier test are not
        // served in place of the package built here.
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        config::ConfigPackageBuilder b;
        // Heroes 2001..2006 of colours 2, 3, 3, 5, 3, 4 and aptitudes 10, 11, 12, 13, 14, 15;
        // 2007 evolved once; 300201 the heroine.
        for (auto [id, color, apt, evo] :
             {std::tuple{2001, 2, 10, 0}, {2002, 3, 11, 0}, {2003, 3, 12, 0}, {2004, 5, 13, 0},
              {2005, 3, 14, 0}, {2006, 4, 15, 0}, {2007, 2, 9, 1}, {300201, 6, 20, 0}}) {
            db_configs::hero_config r;
            r.set_heroid(id);
            r.set_color(color);
            r.set_aptitude(apt);
            r.set_evolution(evo);
            ASSERT_TRUE(b.add(config::ConfigFile::hero_config, r));
        }
        // Souls 42001..42003 of heroes 2001..2003; 40010 and 40011 two soul items of the heroine.
        for (auto [soulId, heroId] : {std::pair{42001, 2001}, {42002, 2002}, {42003, 2003},
                                      {40010, 300201}, {40011, 300201}}) {
            db_configs::soul_config soul;
            soul.set_soulid(soulId);
            soul.set_heroid(heroId);
            ASSERT_TRUE(b.add(config::ConfigFile::soul_config, soul));
        }
        // Awakening items (type 20), two hero souls (5) and a pet soul (105).
        for (auto [id, color, type] : {std::tuple{50001, 3, 20}, {50002, 2, 20}, {50003, 5, 20}, {10001, 1, 20},
                                       {42001, 2, 5}, {42002, 3, 5}, {42003, 3, 105}}) {
            db_configs::item_config item;
            item.set_itemid(id);
            item.set_itemcolor(color);
            item.set_itemtype(type);
            ASSERT_TRUE(b.add(config::ConfigFile::item_config, item));
        }
        // The package has to be written before load() reads it. ASSERT_NO_FATAL_FAILURE is needed
        // because a failed ASSERT inside a helper leaves only that helper, and the set-up would
        // otherwise go on without tables.
        ASSERT_NO_FATAL_FAILURE(writePackage(b.build()));
        load();
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::SoulConfig>(), true);
        protos.setProto(std::make_shared<features::items::ItemConfig>(), true);
        // The smithy model is a single shared instance, so a selection or a pending melt of the
        // previous test would still be in it.
        CacheSmithData::clearInstance();
        // The shop is installed before the client connects, so its reply handlers are in place
        // when the first answer arrives.
        features::shop::installShop();
        server.awaitConnection();
        ASSERT_NO_FATAL_FAILURE(connectTo(server));
    }
    void TearDown() override { CacheSmithData::clearInstance(); }

    // The position is the hero's key in the package and in requests. Several heroes may share one
    // hero id and differ only in position and level.
    static mh::PBHero hero(int pos, int heroId, int level, bool protect = false) {
        mh::PBHero h;
        h.set_pack_pos(pos);
        h.mutable_base_info()->set_hero_id(heroId);
        h.mutable_base_info()->set_hero_level(level);
        h.mutable_base_info()->set_is_protect(protect);
        return h;
    }
    // Adds to the package without emptying it. A hero at a position already taken replaces the one
    // there, and the others stay.
    static void addHeroes(const std::vector<mh::PBHero>& heroes) {
        for (const auto& h : heroes) app::PlayerData::Instance().heroPackage[h.pack_pos()] = h;
    }
    // Stacks get the positions 1, 2, 3 and so on in list order. An id may be listed more than
    // once, which makes separate stacks of the same soul.
    static void souls(const std::vector<std::pair<int, int>>& stacks) {
        int pos = 1;
        for (auto [id, num] : stacks) {
            module_props::PBPropsGrid2 g;
            g.set_pos(pos);
            g.mutable_props()->mutable_props_info()->set_props_info_id(id);
            g.mutable_props()->mutable_props_info()->set_props_num(num);
            app::PlayerData::Instance().soulPackage[pos++] = g;
        }
    }
    static std::vector<int> positions(const std::vector<mh::PBHero>& heroes) {
        std::vector<int> out;
        for (const auto& h : heroes) out.push_back(h.pack_pos());
        return out;
    }
    static std::vector<int> soulIds(const std::vector<module_props::PBPropsGrid2>& grids) {
        std::vector<int> out;
        for (const auto& g : grids) out.push_back(g.props().props_info().props_info_id());
        return out;
    }
    // Reads the texts of the toasts now under the alert canvas. Children without a toast
    // component, such as an alert, are passed over, and without a canvas the list is empty.
    static std::vector<std::string> toasts() {
        std::vector<std::string> out;
        auto* root = engine::GameObject::find("UIRoot/AlertCanvas");
        for (int i = 0; root && i < root->transform().childCount(); ++i) {
            auto* t = root->transform().child(i)->gameObject()->getComponent<ui::ToastTemplate>();
            if (t && t->mTextContent) out.push_back(t->mTextContent->text());
        }
        return out;
    }
    // Decodes the frames with the given id from all that the server has received so far, in order
    // of arrival. back() is therefore the latest, and older requests of the same kind stay in the
    // list.
    template <typename T>
    std::vector<std::shared_ptr<const T>> received(protocol::MessageId id) {
        std::vector<std::shared_ptr<const T>> out;
        for (const auto& f : server.frames())
            if (f.id == id) out.push_back(f.template as<T>());
        return out;
    }
    // Runs the client for at most 80 rounds: wait up to 25 ms for data, let the network manager
    // work, then draw a frame. The condition is tested before each round and once more on return,
    // so it may be called again after it has come true.
    bool pumpUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 80 && !pred(); ++i) {
            net::NetManager::Instance().socket().waitReadable(25);
            net::NetManager::Instance().Update(0.05);
            frames(1);
        }
        return pred();
    }
    // Sends a server reply and pumps until the client handled it (a local message it posts, or
    // a few frames).
    void reply(protocol::MessageId id, const google::protobuf::Message& message) {
        server.sendTo(0, testserver::TestServer::frame(id, message));
        int n = 0;
        // The condition only counts its own calls. It is false for the first six, so exactly six
        // rounds run, which gives the client time to read the frame and act on it.
        pumpUntil([&] { return ++n > 6; });
    }
    bool waitSent(protocol::MessageId id, std::size_t count) {
        return pumpUntil([&] { return received<google::protobuf::Message>(id).size() >= count; });
    }
    // Adds up the comparisons as 0 or 1 over all frames since the connection, without decoding
    // them. This suits checks that a request was not sent.
    std::size_t count(protocol::MessageId id) {
        std::size_t n = 0;
        for (const auto& f : server.frames()) n += f.id == id;
        return n;
    }
    // The number is a total since the connection and not a number of new frames. A test that sends
    // the same request again has to wait for a higher count.
    bool waitCount(protocol::MessageId id, std::size_t n) {
        return server.waitForFrames(0) && pumpUntil([&] { return count(id) >= n; });
    }

    testserver::TestServer server;
    // As a member, the capture is created before SetUp runs, so the log of the set-up is in its
    // text too.
    engine::LogCapture log;
};

// Hero 1 is out through the team, 5 through the support team and 6 through its protection. Of the
// rest, positions 3, 8 and 2 have aptitude 10 with levels 3, 3 and 9, and position 4 has aptitude
// 11. Lower values come first, so the cheapest heroes lead the list.
TEST_F(SmithyTest, HeroCandidatesLeaveOutTeamsAndProtectedAndSortByAptitudeThenLevel) {
    addHeroes({hero(1, 2003, 4), hero(2, 2001, 9), hero(3, 2001, 3), hero(4, 2002, 1),
               hero(5, 2005, 1), hero(6, 2002, 1, true), hero(7, 9999, 1), hero(8, 2001, 3)});
    app::PlayerData& player = app::PlayerData::Instance();
    mh::PBHeroTeamList team;
    auto* m = team.add_hero_team();
    m->set_team_pos(0);
    // The team names its member by package position and not by hero id, so another copy of the
    // same hero would remain a candidate.
    m->set_pack_pos(1);
    player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team, &player.heroPackage);
    mh::PBHeroSupportTeamList support;
    auto* s = support.add_support_team();
    s->set_team_pos(0);
    s->set_pack_pos(5);
    player.heroSupportTeam =
        std::make_unique<app::hero_data::HeroSupportTeam>(support, &player.heroPackage);

    CacheSmithData& smith = CacheSmithData::GetCacheSmithData();
    // 3 and 8 tie on aptitude and level: package order. 7 has no hero record: last.
    EXPECT_EQ(positions(smith.CanMeltHeros()), (std::vector<int>{3, 8, 2, 4, 7}));
}

// Level 5 qualifies any hero, and a hero that has evolved qualifies below that, as 2007 does at
// level 4. Hero 2001 at level 4 has neither and is left out.
TEST_F(SmithyTest, RebirthThresholds) {
    struct Case {
        int heroId, level;
        bool offered;
    } cases[] = {{2001, 5, true}, {2007, 4, true}, {2001, 4, false}};
    for (const Case& c : cases) {
        auto list = CacheSmithData::GetBirthHeros({hero(1, c.heroId, c.level)});
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->size(), c.offered ? 1u : 0u) << c.heroId << " level " << c.level;
    }
    // Empty input gives no list at all, whereas input in which nobody qualifies gives an empty
    // list. Callers have to tell the two apart before reading the list.
    EXPECT_FALSE(CacheSmithData::GetBirthHeros({}).has_value());
}

// Both soul items of heroine 300201 are removed, not just the first one found, so five of the
// seven stacks remain. Equal aptitude is decided by count, larger first, and a soul without a
// record is still offered but comes last.
TEST_F(SmithyTest, EveryStackOfTheHeroinesSoulsIsKeptOutAndSoulsSortByAptitudeCountId) {
    souls({{40010, 3}, {42002, 1}, {42001, 2}, {40011, 5}, {42003, 4}, {42002, 7}, {49999, 1}});
    CacheSmithData& smith = CacheSmithData::GetCacheSmithData();
    // Aptitude 10 (42001), 11 (42002: 7 before 1), 12 (42003); no record last.
    EXPECT_EQ(soulIds(smith.CanMeltSouls()), (std::vector<int>{42001, 42002, 42002, 42003, 49999}));
}

// The result is the colour of the last selected hero of quality 4 or more, and 0 when there is
// none. It is not the highest: colours 3, 5, 6 give 6, but 6 followed by 5 gives 5.
TEST_F(SmithyTest, QualityCheckTable) {
    struct Case {
        std::vector<int> heroes;  // hero ids in selection order
        int expected;
    } cases[] = {{{2002, 2006}, 4}, {{2002, 2004, 300201}, 6}, {{300201, 2004}, 5}, {{2001, 2002, 2003}, 0}};
    for (const Case& c : cases) {
        // The cases reuse the positions from 1 on, so the heroes of the previous case are removed
        // first.
        app::PlayerData::Instance().heroPackage.clear();
        std::vector<int> selection;
        int pos = 1;
        for (int id : c.heroes) {
            addHeroes({hero(pos, id, 1)});
            selection.push_back(pos++);
        }
        CacheSmithData& smith = CacheSmithData::GetCacheSmithData();
        // The mode has to be set before the selection, because setType empties the selection even
        // when the mode stays the same.
        smith.setType(Type::MeltHero);
        smith.SetValueToList(selection);
        EXPECT_EQ(smith.IsShowAlertColor(), c.expected);
    }
}

// Hero 4 has colour 5 and ends the walk. Hero 5 has colour 3 and would be acceptable, but it comes
// after the stop and is not taken, so only 1, 2 and 3 are selected.
TEST_F(SmithyTest, AutoSelectTakesTheLowestUntilTheFirstAboveQualityFour) {
    // Colours in aptitude order: 2, 3, 3, 5, 3.
    addHeroes({hero(1, 2001, 1), hero(2, 2002, 1), hero(3, 2003, 1), hero(4, 2004, 1), hero(5, 2005, 1)});
    int refreshed = 0;
    auto sub = core::MsgManager::Instance().subscribe(core::MsgID::SMITHY_REFRESH_SOLT_UI,
                                                      [&](int32_t, const core::BundlePtr&) { ++refreshed; });
    CacheSmithData& smith = CacheSmithData::GetCacheSmithData();
    smith.AutoAddHeroes();
    EXPECT_EQ(smith.TempList(), (std::vector<int>{1, 2, 3}));
    // The whole fill posts one refresh message and not one for each hero added.
    EXPECT_EQ(refreshed, 1);

    // No candidates of a kind: the toast message and an empty selection.
    int toast = 0;
    auto sub2 = core::MsgManager::Instance().subscribe(core::MsgID::SMITHY_SHOW_TOAST,
                                                       [&](int32_t, const core::BundlePtr&) { ++toast; });
    // The player holds no awakening items. The mode still changes to MeltGem and the heroes chosen
    // before are dropped, so the screen shows an empty selection of the new kind.
    smith.AutoAddGem();
    EXPECT_EQ(toast, 1);
    EXPECT_TRUE(smith.TempList().empty());
    EXPECT_EQ(smith.smithType(), Type::MeltGem);
}

TEST_F(SmithyTest, SetTypeEmptiesTheSelectionAndLimitsFollowTheMode) {
    CacheSmithData& smith = CacheSmithData::GetCacheSmithData();
    EXPECT_EQ(smith.smithType(), Type::MeltHero);  // None reads as MeltHero
    smith.SetValueToList({1, 2});
    smith.setType(Type::MeltHero);
    EXPECT_TRUE(smith.TempList().empty());
    // A melt takes up to six entries and a rebirth exactly one. The limit is derived from the
    // current mode, so it changes together with setType.
    EXPECT_EQ(smith.maxAmount(), 6);
    smith.setType(Type::Rebirth);
    EXPECT_EQ(smith.maxAmount(), 1);
}

TEST_F(SmithyTest, TheFeaturesLayerResetDropsTheSmithyModel) {
    CacheSmithData::Instance().setType(Type::MeltGem);
    features::base::services().reset();
    // This has to be asked before Instance() is called, because Instance() creates a new model.
    // The new one starts in the default mode, which shows that MeltGem was not carried over.
    EXPECT_FALSE(CacheSmithData::isInstance());
    EXPECT_EQ(CacheSmithData::Instance().smithType(), Type::MeltHero);
}

// The mode decides which field of the request carries the positions. Pets travel in pet_pos, and
// the sum of the other field sizes is 0, so no position is sent twice under another kind.
TEST_F(SmithyTest, RequestsCarryTheSelectionInTheTagsOfTheMode) {
    CacheSmithData& smith = CacheSmithData::GetCacheSmithData();
    smith.setType(Type::MeltPet);
    smith.SetValueToList({4, 7});
    ASSERT_TRUE(smith.OnClickMelt());
    ASSERT_TRUE(waitCount(mh::ID_MELT_PROPS_REQ, 1));
    auto melt = received<mh::PBMsgMeltPropsReq>(mh::ID_MELT_PROPS_REQ).back();
    EXPECT_EQ(std::vector<int>(melt->pet_pos().begin(), melt->pet_pos().end()), (std::vector<int>{4, 7}));
    EXPECT_EQ(melt->hero_pos_size() + melt->equip_pos_size() + melt->soul_frag_size() +
                  melt->pet_soul_frag_size(), 0);
    // No preview was asked for directly. Setting a selection sends the preview request by itself,
    // so the two chosen pets are already in one.
    auto previews = received<mh::PBMsgMeltPropsPreviewReq>(mh::ID_MELT_PROPS_INFO_REQ);
    ASSERT_FALSE(previews.empty());
    EXPECT_EQ(previews.back()->pet_pos_size(), 2);

    // Souls preview in tag 2 with a count of 0; awakening items in tag 3.
    smith.setType(Type::MeltSoul);
    smith.SetValueToList({3});
    smith.setType(Type::MeltGem);
    smith.SetValueToList({9});
    // The rebirth preview has a message id of its own and is sent last. Frames arrive in the order
    // they were sent, so once it is there the soul and awakening previews have arrived too.
    smith.setType(Type::Rebirth);
    smith.SetValueToList({5});
    ASSERT_TRUE(waitCount(mh::ID_HERO_REBIRTH_PREV_REQ, 1));
    previews = received<mh::PBMsgMeltPropsPreviewReq>(mh::ID_MELT_PROPS_INFO_REQ);
    ASSERT_GE(previews.size(), 3u);
    // The last two melt previews are the soul one and then the awakening one. The rebirth preview
    // is not in this list, because it has another id.
    const auto& soul = *previews[previews.size() - 2];
    ASSERT_EQ(soul.soul_frag_size(), 1);
    EXPECT_EQ(soul.soul_frag(0).soul_pos(), 3);
    EXPECT_EQ(soul.soul_frag(0).num(), 0);
    const auto& gem = *previews.back();
    EXPECT_EQ(std::vector<int>(gem.equip_pos().begin(), gem.equip_pos().end()), (std::vector<int>{9}));
    EXPECT_EQ(received<mh::PBMsgHeroRebirthPrevReq>(mh::ID_HERO_REBIRTH_PREV_REQ).back()->hero_pos(0), 5);
}

// A melt locks the model from the tap until its reply. An empty selection never takes the lock, a
// second tap is refused while it is held, and a reply opens it even when it carries no gains.
// Without that last rule one empty answer would block the smithy.
TEST_F(SmithyTest, OneMeltAtATimeAndEveryReplyReleasesIt) {
    addHeroes({hero(1, 2001, 6), hero(2, 2002, 1)});
    CacheSmithData& smith = CacheSmithData::GetCacheSmithData();
    // Nothing selected: the toast, nothing sent, no lock.
    EXPECT_FALSE(smith.OnClickMelt());
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Choose something"}));
    EXPECT_FALSE(smith.meltPending());

    smith.SetValueToList({1, 2});
    ASSERT_TRUE(smith.OnClickMelt());
    EXPECT_FALSE(smith.OnClickMelt());  // the second tap while the first is on its way
    ASSERT_TRUE(waitCount(mh::ID_MELT_PROPS_REQ, 1));
    // The wait above is content with one or more frames, so the exact count is checked separately
    // to show that the refused tap sent nothing.
    EXPECT_EQ(count(mh::ID_MELT_PROPS_REQ), 1u);

    int melted = 0;
    auto sub = core::MsgManager::Instance().subscribe(core::MsgID::SMITHY_MELT_PROPS,
                                                      [&](int32_t, const core::BundlePtr&) { ++melted; });
    // A reply without a list: no gains, nothing posted, but the lock opens and the selection
    // is emptied.
    reply(mh::ID_MELT_PROPS_RES, mh::PBMsgMeltPropsRes{});
    EXPECT_FALSE(smith.meltPending());
    // The gains are optional: a reply without a list leaves them unset, and one with a list fills
    // them and posts the melt message. The counter of that message therefore stays 0 here and
    // becomes 1 after the next reply.
    EXPECT_FALSE(smith.meltGain().has_value());
    EXPECT_EQ(melted, 0);
    EXPECT_TRUE(smith.TempList().empty());

    smith.SetValueToList({2});
    ASSERT_TRUE(smith.OnClickMelt());
    mh::PBMsgMeltPropsRes res;
    auto* gain = res.mutable_props_list()->add_props_info_list();
    gain->set_props_id(1);
    gain->set_props_num(300);
    reply(mh::ID_MELT_PROPS_RES, res);
    EXPECT_EQ(melted, 1);
    ASSERT_TRUE(smith.meltGain().has_value());
    EXPECT_EQ(smith.meltGain()->at(0).props_num(), 300);

    // A rebirth reply without a list keeps the last gains.
    smith.setType(Type::Rebirth);
    smith.SetValueToList({1});
    // Melt and rebirth share this call and its lock. The mode selects the message, so here the
    // rebirth request is awaited and not another melt.
    ASSERT_TRUE(smith.OnClickMelt());
    ASSERT_TRUE(waitCount(mh::ID_HERO_REBIRTH_REQ, 1));
    mh::PBMsgHeroRebirthRes birth;
    birth.mutable_props_list()->add_props_info_list()->set_props_num(5);
    reply(mh::ID_HERO_REBIRTH_RES, birth);
    EXPECT_EQ(smith.brithGain().size(), 1u);
    smith.SetValueToList({1});
    ASSERT_TRUE(smith.OnClickMelt());
    reply(mh::ID_HERO_REBIRTH_RES, mh::PBMsgHeroRebirthRes{});
    // The size of 1 comes from the earlier reply. Unlike a melt, a rebirth answer without a list
    // does not clear what was gained before, though it does open the lock.
    EXPECT_EQ(smith.brithGain().size(), 1u);
    EXPECT_FALSE(smith.meltPending());
}

// Melt and rebirth previews are stored in the same list. A reply with a list replaces it and posts
// the preview message. The rebirth reply without one leaves both the list and the message count as
// they were.
TEST_F(SmithyTest, PreviewReplyReplacesThePreview) {
    CacheSmithData& smith = CacheSmithData::GetCacheSmithData();
    int shown = 0;
    auto sub = core::MsgManager::Instance().subscribe(core::MsgID::SMITHY_PREVIEW,
                                                      [&](int32_t, const core::BundlePtr&) { ++shown; });
    mh::PBMsgMeltPropsPreviewRes res;
    res.mutable_drop_list()->add_props_list()->set_props_num(12000);
    reply(mh::ID_MELT_PROPS_INFO_RES, res);
    ASSERT_EQ(smith.meltPreview().size(), 1u);
    EXPECT_EQ(shown, 1);
    reply(mh::ID_HERO_REBIRTH_PREV_RES, mh::PBMsgHeroRebirthPrevRes{});  // no list: kept
    EXPECT_EQ(smith.meltPreview().size(), 1u);
    EXPECT_EQ(shown, 1);
}

TEST_F(SmithyTest, AServerShopTypeMapsToItsBuyTab) {
    using features::shop::ShopType;
    // The server numbers its shops differently from the tabs, so the value cannot simply be cast.
    // Types without a buy tab, such as 5 and 0, give nullopt, and the caller has to handle that.
    struct Case {
        int server;
        std::optional<ShopType> tab;
    } cases[] = {{1, ShopType::Normal}, {2, ShopType::Mystical}, {3, ShopType::Arena},
                 {4, ShopType::Guild},  {8, ShopType::Kungfu},   {9, ShopType::Gem},
                 {10, ShopType::Pet},   {5, std::nullopt},       {0, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(features::shop::tabOfServerShopType(c.server), c.tab) << c.server;
}

// An offer asked for opens the buy popup with what is left of it; one bought out opens nothing
// and says it is sold out; one nobody asked for, or of a shop with no tab, opens nothing silently.
TEST_F(SmithyTest, AnOfferReplyOpensTheBuyPopupWithWhatIsLeftOnlyWhenAsked) {
    // The popup is built from a template whose shop components have to be registered first. The
    // base fixture does not do this.
    features::shop::registerShopComponents();
    // Bought equal to the limit and bought above it both count as sold out, as the rows with 3 of
    // 3 and 4 of 3 show. The last row has plenty left, but shop type 5 has no buy tab, so neither
    // popup nor toast appears.
    struct Case {
        bool asked;
        int shopType, limit, bought;
        bool opens;
        bool soldOut;
    } cases[] = {{true, 9, 5, 2, true, false},
                 {false, 9, 5, 2, false, false},
                 {true, 9, 3, 3, false, true},
                 {true, 9, 3, 4, false, true},
                 {true, 5, 5, 0, false, false}};
    for (const Case& c : cases) {
        // Asking marks the next offer reply as wanted. The second case leaves this out and sends
        // the same reply, which then has to be ignored.
        if (c.asked) features::shop::ShopRequests::ShopGetGoodsInfoByInfoId(50001, c.shopType);
        ms::PBMsgPropsGoodsInfoRes res;
        res.set_shop_type(c.shopType);
        res.mutable_shop_goods()->set_goods_id(7);
        res.mutable_shop_goods()->set_goods_num_limit(c.limit);
        res.mutable_shop_goods()->set_goods_buy_num(c.bought);
        reply(ms::ID_PROPS_GOODS_INFO_RES, res);
        frames(3);
        EXPECT_EQ(manager().CheckPanelBase("panels/ShopBuyItemPopup") != nullptr, c.opens) << c.shopType << " " << c.asked;
        const std::vector<std::string> shown = toasts();
        // Exactly one toast is demanded when the offer is sold out and none otherwise, so a
        // message shown twice would fail as well.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "This good is sold out."), c.soldOut ? 1 : 0)
            << c.shopType << " " << c.asked << " " << c.bought;
        for (int i = 0; i < 300 && !toasts().empty(); ++i) frames(1);  // the toast goes before the next case
        // The popup is closed and the shop entry ended after each case, so that neither an open
        // popup nor a pending entry decides the next one.
        manager().ClosePopup("panels/ShopBuyItemPopup");
        features::shop::ShopEntry::Instance().end();
        frames(2);
    }
}

TEST_F(SmithyTest, EnergyPurchaseWithNoDropsStillPostsItsNotice) {
    int posted = 0;
    auto sub = core::MsgManager::Instance().subscribe(core::MsgID::BUY_ENERGY,
                                                      [&](int32_t, const core::BundlePtr& b) {
                                                          // Only a message whose bundle holds the Notify entry
                                                          // is counted. The reply has no drop list at all, and
                                                          // the notice must be posted all the same.
                                                          posted += b && b->contains("Notify");
                                                      });
    ms::PBMsgBuyEneryGoodsRes res;
    res.mutable_energy_notify()->set_buy_num(2);
    reply(ms::ID_ENERGY_GOODS_BUY_RES, res);
    EXPECT_EQ(posted, 1);
}

// The silver amount is put into the text "Sold for {0}" given in the set-up. The toast is searched
// for among all those shown, so other toasts would not disturb the check.
TEST_F(SmithyTest, BulkSaleShowsTheSilverAndPostsItsNotice) {
    int posted = 0;
    auto sub = core::MsgManager::Instance().subscribe(core::MsgID::MULTI_SELL,
                                                      [&](int32_t, const core::BundlePtr&) { ++posted; });
    mh::PBMsgBulkSellRes res;
    res.set_get_silver(1250);
    reply(mh::ID_BULK_SELL_RES, res);
    EXPECT_EQ(posted, 1);
    const std::vector<std::string> shown = toasts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Sold for 1250"), shown.end());
}

TEST_F(SmithyTest, AuctionRequestsGoOutAsTheServerReadsThemAndRepliesPostTheirNotices) {
    namespace ma = module_auction;
    using features::shop::AuctionRequests;
    // Sort kind 4 is turned down before anything is sent. The single search request counted
    // further down confirms this.
    EXPECT_FALSE(AuctionRequests::GetAuctionList({1}, 4, 1, true));  // no such sort kind
    ASSERT_TRUE(AuctionRequests::GetAuctionList({20001, 40002}, ma::EM_AH_COUNT, 3, true));
    ASSERT_TRUE(AuctionRequests::GetAuctionMySelfList());
    // The number is larger than 32 bits can hold, so a sequence id cut down on its way to the
    // server would not compare equal.
    ASSERT_TRUE(AuctionRequests::AuctionBuyItem(9000000001ULL));
    ASSERT_TRUE(AuctionRequests::AuctionCancelSell(77));
    module_props::PBPropsInfo info;
    info.set_props_info_id(40002);
    info.set_props_num(2);
    ASSERT_TRUE(AuctionRequests::SetAuctionSell(info, 300, 4));
    // The sell request is the last of the five, so when it has arrived the others have too and can
    // be checked without further waiting.
    ASSERT_TRUE(waitCount(ma::ID_C2S_AH_SELL_REQ, 1));
    ASSERT_EQ(count(ma::ID_C2S_AH_SEARCH_REQ), 1u);
    auto search = received<ma::PBMsgAHSearchReq>(ma::ID_C2S_AH_SEARCH_REQ).back();
    EXPECT_EQ(std::vector<int>(search->props_list().begin(), search->props_list().end()),
              (std::vector<int>{20001, 40002}));
    EXPECT_EQ(search->search_type(), ma::EM_AH_COUNT);
    EXPECT_EQ(search->page_req(), 3);
    EXPECT_TRUE(search->be_ascend());
    EXPECT_EQ(count(ma::ID_C2S_AH_SELL_LIST_REQ), 1u);
    EXPECT_EQ(received<ma::PBMsgAHBuyReq>(ma::ID_C2S_AH_BUY_REQ).back()->sequence_id(), 9000000001ULL);
    EXPECT_EQ(received<ma::PBMsgAHCancelReq>(ma::ID_C2S_AH_CANCEL_REQ).back()->sequence_id(), 77u);
    auto sell = received<ma::PBMsgAHSellReq>(ma::ID_C2S_AH_SELL_REQ).back();
    EXPECT_EQ(sell->props_info().props_info_id(), 40002);
    EXPECT_EQ(sell->price(), 300);
    EXPECT_EQ(sell->color(), 4);

    // Each notice becomes one text line: the message number followed by the entries its bundle
    // holds. An entry that is not there adds nothing, so the expected lines also state what a
    // notice does not carry.
    std::vector<std::string> journal;
    engine::Subscriptions subs;
    using M = core::MsgID;
    for (int32_t id : {M::AUCTION_GETSEARCHLIST, M::AUCTION_FINISHTOSHOP, M::AUCTION_GETSELFLIST,
                       M::AUCTION_BUYCOMPLETE, M::AUCTION_CANCELCOMPLETE}) {
        subs += core::MsgManager::Instance().subscribe(id, [&](int32_t msg, const core::BundlePtr& b) {
            std::string line = std::to_string(msg);
            // The key is tested before the value is read, because the same handler serves five
            // messages and each fills its bundle differently.
            if (b && b->contains("HGoods"))
                line += " goods " + std::to_string(b->getValue<std::vector<ma::PBAHGoods>>("HGoods").size());
            if (b && b->contains("tPage"))
                line += " page " + std::to_string(b->getValue<int>("cPage")) + "/" +
                        std::to_string(b->getValue<int>("tPage"));
            if (b && b->contains("tax")) line += " tax " + std::to_string(b->getValue<int>("tax"));
            if (b && b->contains("result")) line += " result " + std::to_string(b->getValue<int>("result"));
            journal.push_back(line);
        });
    }
    ma::PBMsgAHSearchRes found;
    found.add_ah_goods()->set_sequence_id(1);
    found.add_ah_goods()->set_sequence_id(2);
    found.set_page_req(3);
    found.set_page_all(5);
    reply(ma::ID_S2C_AH_SEARCH_RES, found);
    ma::PBMsgAHSellListRes mine;
    mine.add_ah_sell_list()->set_sequence_id(3);
    mine.set_tax(5);
    reply(ma::ID_S2C_AH_SELL_LIST_RES, mine);
    // An empty sell reply is still announced, with the bare number 1351. The same holds for the
    // cancel reply and 1354.
    reply(ma::ID_S2C_AH_SELL_RES, ma::PBMsgAHSellRes{});
    ma::PBMsgAHBuyRes bought;
    bought.set_buy_result(1);
    reply(ma::ID_S2C_AH_BUY_RES, bought);
    reply(ma::ID_S2C_AH_CANCEL_RES, ma::PBMsgAHCancelRes{});
    EXPECT_EQ(journal, (std::vector<std::string>{"1350 goods 2 page 3/5", "1352 goods 1 tax 5", "1351",
                                                 "1353 result 1", "1354"}));
}

// The drop id of the reply tells which kind of place is for sale and so decides both the question
// and the purchase. Id 8 asks about bag places and buys with shop type 8. Id 2 asks about hero
// places and buys with shop type 1.
TEST_F(SmithyTest, BagPurchaseInformationAsksAndBuysThePlacesOfItsKind) {
    struct Case {
        int dropId;
        const char* text;
        uint32_t bought;
    } cases[] = {{8, "5 bag places for 50", 8}, {2, "5 hero places for 50", 1}};
    std::size_t sent = 0;
    for (const Case& c : cases) {
        ms::PBMsgBuyPackGoodsConsumeGetRes res;
        res.mutable_consume()->add_props_list()->set_props_num(50);
        auto* drop = res.mutable_drop_list()->add_props_list();
        drop->set_props_id(c.dropId);
        drop->set_props_num(5);
        reply(ms::ID_GET_PACK_GOODS_CONSUME_RES, res);
        ASSERT_TRUE(manager().AlertExist());
        engine::GameObject& alert = *manager().currentAlert();
        auto* dialog = alert.getComponent<ui::AlertBase>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->data()->content, c.text);
        ASSERT_TRUE(tapAt(alert, "offset/ButtonOK") || tapAt(alert, "ButtonOK"));
        // The counter grows with each case because the server's frames are never cleared. The
        // second case has to wait for two requests in all, or it would read the first one again.
        ASSERT_TRUE(waitCount(ms::ID_PACK_GOODS_BUY_REQ, ++sent));
        EXPECT_EQ(received<ms::PBMsgBuyPackGoodsReq>(ms::ID_PACK_GOODS_BUY_REQ).back()->shop_type(), c.bought);
        // The purchase reply opens the bag guard again.
        reply(ms::ID_PACK_GOODS_BUY_RES, ms::PBMsgBuyPackGoodsRes{});
        frames(5);
    }
}

// The reply names the drop but carries no price, so there is nothing to ask about. The canvas has
// no children at all, which rules out a toast as well as an alert.
TEST_F(SmithyTest, BagPurchaseInformationWithoutAPriceOpensNoAlert) {
    ms::PBMsgBuyPackGoodsConsumeGetRes res;
    res.mutable_drop_list()->add_props_list()->set_props_id(8);
    reply(ms::ID_GET_PACK_GOODS_CONSUME_RES, res);
    auto* alerts = engine::GameObject::find("UIRoot/AlertCanvas");
    ASSERT_NE(alerts, nullptr);
    EXPECT_EQ(alerts->transform().childCount(), 0);
}

}  // namespace

// ---- the smithy screen and its selection popup, on their shipped templates

#include "features/shop/shops/shop_popup.h"
#include "features/shop/smith_preview_item.h"
#include "features/shop/smithy/item_select_popup.h"
#include "features/shop/smithy/smithy_panel.h"
#include "features/items/selectable_item.h"

namespace {

using features::shop::SmithyPanel;

// Adds the real screen to the model fixture. The five heroes sort by aptitude and level as 1, 2,
// 4, 3, 5. Hero 5 is the only one of colour 5, so auto-select stops there, and at level 6 it is
// the only one that may be reborn.
class SmithyScreenTest : public SmithyTest {
protected:
    void SetUp() override {
        SmithyTest::SetUp();
        // A failed ASSERT in the base set-up returns only from that function. Without this test
        // the screen would be set up on top of a half-built fixture.
        if (HasFatalFailure()) return;
        features::shop::registerShopComponents();
        addHeroes({hero(1, 2001, 1), hero(2, 2002, 1), hero(3, 2003, 1), hero(4, 2002, 2), hero(5, 2004, 6)});
    }
    // Looks under the content and the popup canvas, with and without the suffix of a copied
    // template, and returns the first object that has the wanted component. Null means it is not
    // on show, which some tests expect.
    template <typename T>
    static T* findComponent(const char* name) {
        for (const char* canvas : {"UIRoot/ContentCanvas/", "UIRoot/PopupCanvas/"}) {
            for (const char* suffix : {"", "(Clone)"}) {
                auto* go = engine::GameObject::find(std::string(canvas) + name + suffix);
                if (go && go->getComponent<T>()) return go->getComponent<T>();
            }
        }
        return nullptr;
    }
    // Opens the smithy and gives it four frames to appear. When it does not, the content children
    // and the log are added to the failure, because the null returned would not tell why. Callers
    // assert on the result before using it.
    SmithyPanel* open() {
        manager().changeSceneStart(SmithyPanel::kPath, nullptr, true, false);
        frames(4);
        auto* found = findComponent<SmithyPanel>("SmithyPanel");
        if (!found) {
            auto* root = engine::GameObject::find("UIRoot/ContentCanvas");
            for (int i = 0; root && i < root->transform().childCount(); ++i)
                ADD_FAILURE() << "content: " << root->transform().child(i)->gameObject()->name();
            ADD_FAILURE() << log.text();
        }
        return found;
    }
    features::shop::ItemSelectPopup* selectPopup() {
        frames(4);
        return findComponent<features::shop::ItemSelectPopup>("ItemSelectPopup");
    }
    // An empty slot reads -1 and a slot that does not exist -99, so a comparison tells an emptied
    // slot from a screen built with too few.
    static std::vector<int> slotPositions(SmithyPanel& panel) {
        std::vector<int> out;
        for (int i = 0; i < SmithyPanel::MELT_SLOT_MAX_AMOUNT; ++i)
            out.push_back(panel.slot(i) ? panel.slot(i)->propPos() : -99);
        return out;
    }
};

// Tabs stand 150 apart and are centred on 0, so four begin at -225. Counts are written out up to
// 9999 and then in ten-thousands with at most two decimals and no trailing zeros: 12345 gives
// 1.23w, 10500 gives 1.05w and 120000 gives 12w.
TEST(SmithyLayout, TabsSpreadAroundTheCentreAndCountsInTenThousands) {
    EXPECT_EQ(SmithyPanel::tabPositions(2), (std::vector<float>{-75, 75}));
    EXPECT_EQ(SmithyPanel::tabPositions(3), (std::vector<float>{-150, 0, 150}));
    EXPECT_EQ(SmithyPanel::tabPositions(4), (std::vector<float>{-225, -75, 75, 225}));
    core::LanguageUtil::clearInstance();  // a text table of its own, whatever ran before
    core::LanguageUtil::Init("Common_Ten_Thousand = w\n");
    const std::pair<int, const char*> counts[] = {{9999, "9999"}, {10000, "1w"},   {12000, "1.2w"},
                                                  {12345, "1.23w"}, {10500, "1.05w"}, {120000, "12w"},
                                                  {15000, "1.5w"}};
    for (auto [n, t] : counts) EXPECT_EQ(features::shop::SmithPreviewItem::countText(n), t) << n;
    using T = CacheSmithData::SmithType;
    // The soul modes have no tab of their own. Both are shown under Melt, so the step from mode to
    // tab cannot be reversed without a choice.
    EXPECT_EQ(SmithyPanel::tabOfMode(T::MeltSoul), SmithyPanel::TabIndex::Melt);
    EXPECT_EQ(SmithyPanel::tabOfMode(T::MeltPetSoul), SmithyPanel::TabIndex::Melt);
    EXPECT_EQ(SmithyPanel::tabOfMode(T::MeltGem), SmithyPanel::TabIndex::Gem);
    EXPECT_EQ(SmithyPanel::rebirthCost(), 100);  // no text entry
    core::LanguageUtil::clearInstance();
}

TEST_F(SmithyScreenTest, OpeningInSoulModeShowsTheMeltTabAndMeltsHeroes) {
    CacheSmithData::Instance().setType(Type::MeltSoul);
    SmithyPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->tabIndex(), SmithyPanel::TabIndex::Melt);
    // Opening also resets the mode in the model. The Melt tab starts with heroes even when souls
    // were chosen before.
    EXPECT_EQ(CacheSmithData::Instance().smithType(), Type::MeltHero);
    // Both unlock levels are unknown here: Melt and Rebirth only, at -75 and 75.
    EXPECT_FALSE(panel->m_TabGem->activeSelf());
    EXPECT_FLOAT_EQ(panel->m_TabMelt->transform().localPosition().x, -75);
    EXPECT_FLOAT_EQ(panel->m_TabRebirth->transform().localPosition().x, 75);
}

// The smithy draws over the main scene: it switches to it and builds once it has loaded.
TEST_F(SmithyScreenTest, OpeningSwitchesToTheMainSceneAndBuildsOnceItHasLoaded) {
    // The test moves to another scene and waits until the loader object is gone, so that the
    // switch seen afterwards is the one caused by opening the smithy.
    assets::SceneManager::ChangeScene(assets::SceneManager::SCENE_CLEAR);
    frames(6);
    ASSERT_EQ(engine::GameObject::find(assets::SceneManager::kLoaderName), nullptr);
    manager().changeSceneStart(SmithyPanel::kPath, nullptr, true, false);
    SmithyPanel* panel = nullptr;
    // Frames are run one at a time until the panel exists. Several at once could pass over the
    // short state in which the panel is there but not yet built.
    for (int i = 0; i < 10 && !panel; ++i) {
        frames(1);
        panel = findComponent<SmithyPanel>("SmithyPanel");
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(assets::SceneManager::currentScene(), assets::SceneManager::SCENE_MAIN);
    ASSERT_NE(engine::GameObject::find(assets::SceneManager::kLoaderName), nullptr);
    // A count above 0 means that building is still pending while the scene loads. It falls to 0
    // once the loader has gone, which is checked below.
    EXPECT_GT(panel->initCount(), 0) << "not built over the scene it leaves";
    frames(6);
    EXPECT_EQ(engine::GameObject::find(assets::SceneManager::kLoaderName), nullptr);
    EXPECT_EQ(panel->initCount(), 0);
}

TEST_F(SmithyScreenTest, AutoSelectFillsTheSlotsAndRemovingOneLeavesTheOthers) {
    SmithyPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tapAt(*panel->gameObject(), "PageMelt/meltBtnRoot/AddHero"));
    // By aptitude then level: colours 2, 3, 3, 3, then 5 (hero 2004) ends the walk.
    EXPECT_EQ(slotPositions(*panel), (std::vector<int>{1, 2, 4, 3, -1, -1}));
    // Removing an entry leaves a gap in the slots but closes up the selection in the model. Slot 1
    // becomes -1 while the list goes from 1, 2, 4, 3 to 1, 4, 3, so a slot number is not an index
    // into the list.
    ASSERT_TRUE(tapAt(*panel->slot(1)->gameObject(), "Remove"));
    EXPECT_EQ(slotPositions(*panel), (std::vector<int>{1, -1, 4, 3, -1, -1}));
    EXPECT_EQ(CacheSmithData::Instance().TempList(), (std::vector<int>{1, 4, 3}));
}

TEST_F(SmithyScreenTest, TheMeltAnimationSkippedByTheMaskShowsTheGainsAtOnce) {
    SmithyPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tapAt(*panel->gameObject(), "PageMelt/meltBtnRoot/AddHero"));
    ASSERT_TRUE(tapAt(*panel->gameObject(), "PageMelt/Melt"));
    ASSERT_TRUE(waitCount(mh::ID_MELT_PROPS_REQ, 1));
    auto melt = received<mh::PBMsgMeltPropsReq>(mh::ID_MELT_PROPS_REQ).back();
    // Four heroes are sent. Hero 5 has quality 5 and was not selected, and no quality question
    // comes up because the others have colours 2 and 3.
    EXPECT_EQ(melt->hero_pos_size(), 4);
    mh::PBMsgMeltPropsRes res;
    res.mutable_props_list()->add_props_info_list()->set_props_num(40);
    // The reply is sent directly, and the client is run only until the animation starts. The reply
    // helper would run six full rounds and carry the animation further on.
    server.sendTo(0, testserver::TestServer::frame(mh::ID_MELT_PROPS_RES, res));
    ASSERT_TRUE(pumpUntil([&] { return panel->animating(); }));
    // The fire starts after a second; the results would wait until 3.2 s.
    frames(12);
    ASSERT_NE(panel->fireCopy(), nullptr);
    // The gains popup must not be open before the tap, or finding it afterwards would prove
    // nothing about the skip.
    EXPECT_FALSE(manager().CheckPanelBase("panels/GainPropPopup"));
    ASSERT_TRUE(tapAt(*panel->gameObject(), "Mask"));
    // The skip has to do at once what the end of the animation would do: stop it, show the gains,
    // empty all six slots and remove the copy of the fire effect.
    EXPECT_FALSE(panel->animating());
    EXPECT_TRUE(manager().CheckPanelBase("panels/GainPropPopup"));
    EXPECT_EQ(slotPositions(*panel), (std::vector<int>(6, -1)));
    EXPECT_EQ(panel->fireCopy(), nullptr);
}

TEST_F(SmithyScreenTest, RebirthAsksFirstAndSendsOnlyOnOk) {
    SmithyPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // Choosing the tab also puts the model into rebirth mode. It has to come before the selection,
    // because a change of mode empties the selection.
    panel->SetTabIndex(SmithyPanel::TabIndex::Rebirth);
    CacheSmithData::Instance().SetValueToList({5});
    // The selection was written straight into the model, so the screen is told by message to bring
    // its slot up to date.
    core::MsgManager::Instance().SendMsg(core::MsgID::SMITHY_REFRESH_SOLT_UI);
    ASSERT_EQ(panel->rebirthSlot()->propPos(), 5);
    ASSERT_TRUE(tapAt(*panel->gameObject(), "PageRebirth/Rebirth"));
    ASSERT_TRUE(manager().AlertExist());
    frames(3);
    // The tap alone must not send anything. The frames run before this check give an early request
    // the time to show up.
    EXPECT_EQ(count(mh::ID_HERO_REBIRTH_REQ), 0u);
    engine::GameObject& alert = *manager().currentAlert();
    // The OK button sits under "offset" in some alert templates and at the top in others, so the
    // second path is tried when the first is not there.
    ASSERT_TRUE(tapAt(alert, "offset/ButtonOK") || tapAt(alert, "ButtonOK"));
    ASSERT_TRUE(waitCount(mh::ID_HERO_REBIRTH_REQ, 1));
    EXPECT_EQ(received<mh::PBMsgHeroRebirthReq>(mh::ID_HERO_REBIRTH_REQ).back()->hero_pos(0), 5);
}

// The popup works on its own copy of the mode and the selection. The model changes only on
// confirm, so closing the popup is the same as never having opened it.
TEST_F(SmithyScreenTest, TheSelectionPopupSwitchesKindsOnlyInItsOwnStateUntilConfirm) {
    souls({{42001, 3}, {42003, 1}, {42002, 1}});
    SmithyPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    CacheSmithData::Instance().SetValueToList({1, 2});
    core::MsgManager::Instance().SendMsg(core::MsgID::SMITHY_REFRESH_SOLT_UI);
    ASSERT_TRUE(tapAt(*panel->slot(0)->gameObject(), ""));
    features::shop::ItemSelectPopup* popup = selectPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->heroItems().size(), 5u) << "proto " << bool(popup->_heroProto) << " candidates "
                                             << CacheSmithData::Instance().CanMeltHeros().size() << " mode "
                                             << int(popup->workingMode());  // 2004 is of quality 5 but still listed
    ASSERT_EQ(popup->soulItems().size(), 2u);  // the pet soul is left out, its row kept empty
    // The two heroes already in the model are ticked when the popup opens, and 6 is the limit of
    // the melt mode.
    EXPECT_EQ(popup->_labelAmount->text(), "2/6");

    // A soul: only it is ticked, in the popup's own mode; the model is untouched.
    popup->ClickItem(Type::MeltSoul, *popup->soulItems()[0]);
    // Clicking an entry of another kind switches the popup to that kind and drops the ticks of the
    // old one, because a melt request holds one kind only. Two heroes become one soul.
    EXPECT_EQ(popup->workingMode(), Type::MeltSoul);
    EXPECT_EQ(popup->workingSelection().size(), 1u);
    EXPECT_FALSE(popup->heroItems()[0]->Selected());
    EXPECT_EQ(CacheSmithData::Instance().smithType(), Type::MeltHero);
    EXPECT_EQ(CacheSmithData::Instance().TempList(), (std::vector<int>{1, 2}));
    // And back to a hero.
    popup->ClickItem(Type::MeltHero, *popup->heroItems()[2]);
    // Going back to heroes does not bring back the earlier ticks. Only the hero just clicked is
    // selected.
    EXPECT_EQ(popup->workingSelection(), (std::vector<int>{popup->heroItems()[2]->getPropPos()}));

    // Closing without confirm keeps the model and the slots as they were.
    popup->close();
    frames(2);
    EXPECT_EQ(CacheSmithData::Instance().TempList(), (std::vector<int>{1, 2}));
    EXPECT_EQ(slotPositions(*panel), (std::vector<int>{1, 2, -1, -1, -1, -1}));

    // Confirm hands over the mode and the selection; the slots follow.
    ASSERT_TRUE(tapAt(*panel->slot(0)->gameObject(), ""));
    // The popup has to be looked up again, since the earlier pointer belongs to the one that was
    // closed.
    popup = selectPopup();
    ASSERT_NE(popup, nullptr);
    popup->ClickItem(Type::MeltSoul, *popup->soulItems()[1]);
    popup->confirm();
    frames(2);
    EXPECT_EQ(CacheSmithData::Instance().smithType(), Type::MeltSoul);
    EXPECT_EQ(CacheSmithData::Instance().TempList().size(), 1u);
    // The slot shows the position of the confirmed soul and not its item id, just as the model
    // stores it.
    EXPECT_EQ(slotPositions(*panel)[0], CacheSmithData::Instance().TempList()[0]);
}

TEST_F(SmithyScreenTest, TheSelectionLimitIsSixAndOneForARebirth) {
    // Five heroes are not enough to go past the limit of six, so three more bring the list to
    // eight. Their level of 2 keeps them out of the rebirth list checked later.
    addHeroes({hero(6, 2001, 2), hero(7, 2002, 2), hero(8, 2003, 2)});
    SmithyPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tapAt(*panel->slot(0)->gameObject(), ""));
    features::shop::ItemSelectPopup* popup = selectPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_GE(popup->heroItems().size(), 7u);
    for (int i = 0; i < 7; ++i) popup->ClickItem(Type::MeltHero, *popup->heroItems()[i]);
    // The seventh click is ignored. It neither pushes out an earlier choice nor ticks the cell, so
    // selection and display stay in step.
    EXPECT_EQ(popup->workingSelection().size(), 6u);
    EXPECT_FALSE(popup->heroItems()[6]->Selected());
    popup->close();
    frames(2);

    panel->SetTabIndex(SmithyPanel::TabIndex::Rebirth);
    ASSERT_TRUE(tapAt(*panel->rebirthSlot()->gameObject(), ""));
    popup = selectPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->heroItems().size(), 1u);  // only hero 5 is level 5 or more
    popup->ClickItem(Type::Rebirth, *popup->heroItems()[0]);
    EXPECT_EQ(popup->_labelAmount->text(), "1/1");
}

}  // namespace

// ---- the jewel shop popup

#include "features/shop/shops/jewel_shop_popup.h"
#include "protocol/module_jewel.pb.h"

namespace {

namespace mj = module_jewel;

// Builds one jewel offer. All offers share the item id 50001 and differ in props_id, which is what
// tells them apart. A limit of -1 means no limit, and an unlock value of 0 means locked until the
// given VIP level. The parameter 3 and the price 80 are the values read back from the cell texts.
mj::PBJewelInfo jewel(int propsId, int limit, int bought, int unlock, int vip = 5) {
    mj::PBJewelInfo j;
    j.mutable_jewel_props()->set_props_id(propsId);
    j.mutable_jewel_props()->set_props_info_id(50001);
    j.mutable_jewel_props()->set_props_param1(3);
    j.mutable_jewel_consume()->add_props_list()->set_props_num(80);
    j.set_jewel_num_limit(limit);
    j.set_jewel_buy_num(bought);
    j.set_jewel_unlock(unlock);
    j.set_next_vip_lvl(vip);
    return j;
}

class JewelShopTest : public SmithyScreenTest {
protected:
    // Shows the popup straight from a local reply in a bundle, without the server. The cells
    // follow the order of the offers, so items()[i] belongs to offers[i].
    features::shop::JewelShopPopup* open(const std::vector<mj::PBJewelInfo>& offers) {
        auto res = std::make_shared<mj::PBMsgJewelShopRes>();
        for (const auto& o : offers) *res->mutable_jewel_list()->add_shop_jewel() = o;
        auto bundle = core::Bundle::create();
        bundle->setValue("res", std::shared_ptr<const mj::PBMsgJewelShopRes>(res));
        manager().ShowPopup(features::shop::JewelShopPopup::kPath, bundle);
        frames(4);
        return findComponent<features::shop::JewelShopPopup>("JewelShopPopup");
    }
};

// The four offers are one without a limit, one locked, one bought up at 2 of 2, and one with 4 of
// 5 left. They show that "locked" and "bought up" are separate states, although neither can be
// bought.
TEST_F(JewelShopTest, LimitsLocksAndWhatAClickLeadsTo) {
    features::shop::JewelShopPopup* popup =
        open({jewel(1, -1, 4, 1), jewel(2, 0, 0, 0, 7), jewel(3, 2, 2, 1), jewel(4, 5, 1, 1)});
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->items().size(), 4u);
    auto lockShown = [&](int i) { return popup->items()[i]->m_soldOut->gameObject()->activeSelf(); };
    // The unlimited offer reports 9999 left however many have been bought, here 4, so the sum
    // limit minus bought (-1 - 4 = -5) is never shown.
    EXPECT_EQ(features::shop::jewelLeft(*popup->items()[0]->JewelInfo()), 9999);
    EXPECT_FALSE(lockShown(0));
    // Locked with no limit left: the lock text with its VIP level.
    EXPECT_TRUE(lockShown(1));
    EXPECT_EQ(popup->items()[1]->m_soldOut->text(), "VIP 7");
    // Unlocked but bought up: never the lock text, and a click asks for the VIP offer.
    EXPECT_FALSE(lockShown(2));
    EXPECT_FALSE(features::shop::jewelBuyable(*popup->items()[2]->JewelInfo()));
    EXPECT_EQ(popup->items()[3]->m_textLevel->text(), "+3");
    EXPECT_EQ(popup->items()[3]->m_textPrice->text(), "80");

    const std::size_t before = server.frames().size();
    // A click on the bought-up offer sends a request to the server, and the buy popup stays
    // closed. The frame count is taken beforehand, because the connection may already have carried
    // other frames.
    popup->ClickJewelShopItemCallback(*popup->items()[2]);
    ASSERT_TRUE(pumpUntil([&] { return server.frames().size() > before; }));
    EXPECT_FALSE(manager().CheckPanelBase("panels/ShopBuyItemPopup"));
    // The unlimited offer can be bought, so the same click handler opens the buy popup for it.
    popup->ClickJewelShopItemCallback(*popup->items()[0]);
    frames(3);
    EXPECT_TRUE(manager().CheckPanelBase("panels/ShopBuyItemPopup"));
}

// A recorder of the presses and drags an object receives.
class PressDragRecorder : public engine::Behaviour {
public:
    void onPress(bool pressed) override { journal.push_back(pressed ? "press" : "release"); }
    // Only the vertical part of a drag is written down, as a whole number, so the drag {0, 12}
    // reads "drag 12".
    void onDrag(engine::Vec2 delta) override { journal.push_back("drag " + std::to_string(int(delta.y))); }
    std::vector<std::string> journal;
};

// A cell passes presses and drags on to another object, so that a list can scroll when a finger
// starts on a cell. The recorder takes the place of the list to show what arrives and in which
// order.
TEST_F(JewelShopTest, CellsForwardPressesAndDragsToTheListAndStopWhenDisabled) {
    features::shop::JewelShopPopup* popup = open({jewel(1, 5, 1, 1), jewel(2, 5, 1, 1)});
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->items().size(), 2u);
    features::shop::JewelShopItem& cell = *popup->items()[1];
    // The shipped popup forwards to its scrolling list.
    ASSERT_NE(cell.dragObject(), nullptr);
    EXPECT_EQ(cell.dragObject()->name(), "Scroll");
    auto* target = engine::GameObject::create("DragTarget");
    auto* recorder = target->addComponent<PressDragRecorder>();
    cell.SetDragEnable(true, target);
    engine::deliver(*cell.gameObject(), engine::Message::press(true));
    engine::deliver(*cell.gameObject(), engine::Message::drag({0, 12}));
    engine::deliver(*cell.gameObject(), engine::Message::press(false));
    // Disabling drops the target altogether, even though one is passed in. The drag of 5 sent
    // afterwards leaves no entry, and dragObject() is null.
    cell.SetDragEnable(false, target);
    engine::deliver(*cell.gameObject(), engine::Message::drag({0, 5}));
    EXPECT_EQ(recorder->journal, (std::vector<std::string>{"press", "drag 12", "release"}));
    EXPECT_EQ(cell.dragObject(), nullptr);
    engine::destroyNow(target);
}

TEST_F(JewelShopTest, APurchaseReplyUpdatesItsCellAndShowsTheGains) {
    features::shop::JewelShopPopup* popup = open({jewel(1, 5, 1, 1), jewel(2, 5, 1, 1)});
    ASSERT_NE(popup, nullptr);
    // Posts a purchase result as a local message, the way the popup learns of it, without a
    // request or a server reply. The single drop gives the popup a gain to show.
    auto post = [](const mj::PBJewelInfo& info) {
        auto res = std::make_shared<mj::PBMsgJewelBuyRes>();
        *res->mutable_jewel_info() = info;
        res->mutable_drop_list()->add_props_list()->set_props_num(1);
        auto bundle = core::Bundle::create();
        bundle->setValue("res", std::shared_ptr<const mj::PBMsgJewelBuyRes>(res));
        core::MsgManager::Instance().SendMsg(core::MsgID::JEWEL_BUY_REFRESH, bundle);
    };
    // No cell has props id 9. The cells keep their numbers, but the gains are still shown, because
    // they do not depend on finding the cell.
    post(jewel(9, 5, 5, 1));  // not in the list
    frames(2);
    EXPECT_EQ(popup->items()[0]->JewelInfo()->jewel_buy_num(), 1);
    EXPECT_EQ(popup->items()[1]->JewelInfo()->jewel_buy_num(), 1);
    EXPECT_TRUE(manager().CheckPanelBase("panels/GainPropPopup"));
    // The cell is found by props_id, as both offers have the same item id. With 5 of 5 bought the
    // second cell then counts as sold out.
    post(jewel(2, 5, 5, 1));
    EXPECT_EQ(popup->items()[1]->JewelInfo()->jewel_buy_num(), 5);
    EXPECT_TRUE(popup->items()[1]->soldOut());
    // A bundle of the other kind this message number carries changes nothing.
    core::MsgManager::Instance().SendMsg(core::MsgID::JEWEL_BUY_REFRESH, core::Bundle::create());
    EXPECT_EQ(popup->items()[0]->JewelInfo()->jewel_buy_num(), 1);
}

}  // namespace

// ---- the currency shops

#include "features/shop/shop_requests.h"
#include "features/shop/shops/arena_shop_popup.h"
#include "features/shop/shops/shop_item.h"
#include "core/time_util.h"

namespace {

// Builds one offer of a currency shop. By default five may be bought and none has been, so a good
// is sold out only where a test says so. The price kind and the price are sort keys of the shop.
ms::PBShopGoodsInfo good(int goodsId, int itemId, int kind, int price, int limit = 5, int bought = 0) {
    ms::PBShopGoodsInfo g;
    g.set_goods_id(goodsId);
    g.mutable_goods_props()->set_props_type(2);
    g.mutable_goods_props()->set_props_id(itemId);
    g.mutable_goods_props()->set_props_info_id(itemId);
    auto* p = g.mutable_goods_consume()->add_props_list();
    p->set_props_type(kind);
    p->set_props_num(price);
    g.set_goods_num_limit(limit);
    g.set_goods_buy_num(bought);
    return g;
}

std::vector<int> goodsIds(const std::vector<ms::PBShopGoodsInfo>& goods) {
    std::vector<int> out;
    for (const auto& g : goods) out.push_back(g.goods_id());
    return out;
}

class CurrencyShopTest : public SmithyScreenTest {
protected:
    // Opens a shop the way the client does: the request marks the reply as wanted, and the reply
    // builds the popup. With asked set to false the same reply arrives unrequested, and the result
    // is expected to be null. The third good has 1 of 1 bought, so one sold-out cell is on show
    // each time.
    features::shop::ArenaShopPopup* openShop(int shopType, int refreshCurrency, bool asked = true) {
        if (asked) features::shop::ShopRequests::currencyShopGoods(shopType);
        ms::PBMsgArenaShopGoodsRes res;
        res.set_shop_type(static_cast<ms::eShopType>(shopType));
        *res.mutable_arena_goods()->add_shop_goods() = good(1, 50002, 1, 10);
        *res.mutable_arena_goods()->add_shop_goods() = good(2, 50003, 1, 10);
        *res.mutable_arena_goods()->add_shop_goods() = good(3, 50001, 1, 30, 1, 1);
        // The client's time is in milliseconds and the reply's in seconds, hence the division. The
        // refresh lies a minute ahead, so it does not fall due while the test runs.
        res.set_refresh_time(static_cast<int32_t>(core::TimeUtil::getUTCTimeNow() / 1000 + 60));
        auto* price = res.mutable_refresh_consume()->add_props_list();
        price->set_props_info_id(refreshCurrency);
        price->set_props_num(20);
        reply(ms::ID_ARENA_SHOP_GOODS_RES, res);
        frames(3);
        return findComponent<features::shop::ArenaShopPopup>("ArenaShopPopup");
    }
};

// With equal colour, kind and price the higher goods id comes first here, so 6 stands before 3.
// This is the opposite of the normal and mystical orders, where the lower id leads.
TEST_F(CurrencyShopTest, GoodsSortByColourThenPriceKindThenPriceThenGoodsId) {
    std::vector<ms::PBShopGoodsInfo> goods{good(1, 50002, 1, 10), good(2, 50001, 2, 10), good(3, 50001, 1, 10),
                                           good(4, 50001, 1, 50), good(5, 99999, 1, 10), good(6, 50001, 1, 10)};
    features::shop::sortCurrencyGoods(goods);
    // Colour 3 (50001) first: kind 1 before 2, dearer first, then the higher goods id; colour 2
    // (50002); no record (colour 0) last.
    EXPECT_EQ(goodsIds(goods), (std::vector<int>{4, 6, 3, 2, 1, 5}));
}

TEST_F(CurrencyShopTest, TheGemShopOpensFromItsRequestAndLeadsIntoTheSmithy) {
    features::shop::ArenaShopPopup* popup = openShop(ms::SHOP_TYPE_GEM, 20816);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(goodsIds(popup->goods()), (std::vector<int>{2, 3, 1}));  // colours 5, 3, 2
    EXPECT_TRUE(popup->_meltButton->activeSelf());
    // The text table of the set-up has no entry of this name, so the label shows the key itself.
    EXPECT_EQ(popup->_meltLabel->text(), "Melt_Gem");
    // The sold-out good shows its mask and no cell a count.
    for (const auto& cell : popup->cells()) EXPECT_FALSE(cell->_count->gameObject()->activeSelf());
    // The button leads to the smithy with awakening items already chosen as the kind to melt. The
    // model therefore has to change its mode on the way.
    popup->enterMelt();
    frames(3);
    EXPECT_EQ(CacheSmithData::Instance().smithType(), Type::MeltGem);
}

TEST_F(CurrencyShopTest, TheGoodsSitInAScrollingFrameAndTheGoodsTabShowsTheGoldLine) {
    features::shop::ArenaShopPopup* popup = openShop(ms::SHOP_TYPE_GEM, 20816);
    ASSERT_NE(popup, nullptr);
    ui::ScrollFrame* frame = popup->scrollFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->m_textTitle.get(), nullptr);
    EXPECT_EQ(frame->m_textTitle->text(), popup->_title->text());
    // The fashion page's tab is never offered; the cells scroll their list.
    EXPECT_FALSE(popup->dressTab->activeSelf());
    for (const auto& cell : popup->cells())
        EXPECT_NE(cell->gameObject()->getComponent<gui::UIDragScrollView>(), nullptr);
    // The token line shows the gem shop's token until the goods tab is chosen, then gold.
    const std::string tokens = popup->m_textLingPai->text();
    popup->OnChangeTab();
    EXPECT_NE(popup->m_textLingPai->text(), tokens);
    EXPECT_EQ(popup->m_spriteLingPai->spriteName(), "icon_jinding");
    // The refresh button stays available on the goods tab, although the line beside it now shows
    // gold.
    EXPECT_TRUE(popup->_btnRefresh->activeSelf());
    // The frame's close button closes the popup.
    ASSERT_NE(frame->m_btnClose.get(), nullptr);
    // The click is delivered to the frame's own button and not to the popup, so this also covers
    // the connection between the two.
    engine::deliver(*frame->m_btnClose, engine::Message::click());
    frames(3);
    EXPECT_EQ(findComponent<features::shop::ArenaShopPopup>("ArenaShopPopup"), nullptr);
}

TEST_F(CurrencyShopTest, AGoldPricedRefreshShowsTheGoldLineAndAnUnaskedReplyOpensNothing) {
    // The unrequested reply has to come first. Once a shop is open the lookup would find that
    // popup and could not show that nothing was opened.
    EXPECT_EQ(openShop(ms::SHOP_TYPE_ARENA, 20813, false), nullptr);
    features::shop::ArenaShopPopup* popup = openShop(ms::SHOP_TYPE_ARENA, 3);
    ASSERT_NE(popup, nullptr);
    // Here the price of the refresh is in gold, so the gold sprite is on show from the start,
    // without any change of tab.
    EXPECT_EQ(popup->m_spriteLingPai->spriteName(), "icon_jinding");
    EXPECT_FALSE(popup->_meltButton->activeSelf());
}

// The guild screen's and the item sources' guild shop asks with the currency shops' goods
// request for the guild, whose reply opens the shop; and the bag's way to one item's offer is
// the offer request of the item in the common shop.
TEST_F(CurrencyShopTest, TheGuildShopAndTheBagsItemOfferSendTheRequestsTheirRepliesAnswer) {
    ASSERT_TRUE(features::shop::ShopRequests::GuildShopReq());
    ASSERT_TRUE(waitCount(ms::ID_ARENA_SHOP_GOODS_REQ, 1));
    // A separate guild goods request exists in the protocol but must not be used. The shared
    // request with the guild's shop type is the one whose reply opens the popup.
    EXPECT_EQ(count(ms::ID_GUILD_SHOP_GOODS_REQ), 0u);
    auto goods = received<ms::PBMsgArenaShopGoodsReq>(ms::ID_ARENA_SHOP_GOODS_REQ);
    // The decoded pointer is checked before it is read, so a frame that cannot be decoded ends the
    // test here.
    ASSERT_TRUE(goods.back());
    EXPECT_EQ(goods.back()->shop_type(), ms::SHOP_TYPE_GUILD);

    // The bag reaches the shop through this replaceable function. It has to be filled in before it
    // can be called, so an empty one fails here with a clear message.
    ASSERT_TRUE(features::items::itemsServices().shopGoodsInfoByInfoId);
    features::items::itemsServices().shopGoodsInfoByInfoId(20003, ms::SHOP_TYPE_COMMON);
    ASSERT_TRUE(waitCount(ms::ID_PROPS_GOODS_INFO_REQ, 1));
    auto offer = received<ms::PBMsgPropsGoodsInfoReq>(ms::ID_PROPS_GOODS_INFO_REQ);
    ASSERT_TRUE(offer.back());
    EXPECT_EQ(offer.back()->info_id(), 20003);
    EXPECT_EQ(offer.back()->shop_type(), ms::SHOP_TYPE_COMMON);
    // Asking for one item's offer must not fetch the whole goods list as well.
    EXPECT_EQ(count(ms::ID_SHOP_GOODS_REQ), 0u);
}

TEST_F(CurrencyShopTest, BuyAndRefreshRepliesRebuildThePage) {
    features::shop::ArenaShopPopup* popup = openShop(ms::SHOP_TYPE_KUNGFU, 20814);
    ASSERT_NE(popup, nullptr);
    ms::PBMsgArenaShopGoodsBuyRes buy;
    // The negative code holds back the gains popup, although the reply contains a drop. The
    // changed good is still taken over.
    buy.set_code(-1);
    auto* changed = buy.mutable_goods_info()->add_shop_goods();
    // The reply names only the good and its new bought number. The matching entry is found by
    // goods id, and the list as a whole is not replaced.
    changed->set_goods_id(1);
    changed->set_goods_buy_num(5);
    buy.mutable_drop_list()->add_props_list()->set_props_num(1);
    reply(ms::ID_ARENA_SHOP_GOODS_BUY_RES, buy);
    // The good is searched for by id because the shop sorts by colour. Goods 1 was sent first but
    // stands last in the list.
    auto it = std::find_if(popup->goods().begin(), popup->goods().end(),
                           [](const ms::PBShopGoodsInfo& g) { return g.goods_id() == 1; });
    ASSERT_NE(it, popup->goods().end());
    EXPECT_EQ(it->goods_buy_num(), 5);
    EXPECT_FALSE(manager().CheckPanelBase("panels/GainPropPopup"));  // a negative code shows no gains

    // A refresh reply without goods is ignored; one with goods and a price replaces them.
    reply(ms::ID_ARENA_SHOP_REFRESH_RES, ms::PBMsgArenaShopRefreshRes{});
    EXPECT_EQ(popup->goods().size(), 3u);
    ms::PBMsgArenaShopRefreshRes refresh;
    *refresh.mutable_arena_goods()->add_shop_goods() = good(9, 50001, 1, 10);
    refresh.mutable_refresh_consume()->add_props_list()->set_props_num(40);
    reply(ms::ID_ARENA_SHOP_REFRESH_RES, refresh);
    // The old three goods are gone, not merged with the new one, and the cells are rebuilt to
    // match the single good left.
    EXPECT_EQ(goodsIds(popup->goods()), (std::vector<int>{9}));
    EXPECT_EQ(popup->cells().size(), 1u);
}

}  // namespace
