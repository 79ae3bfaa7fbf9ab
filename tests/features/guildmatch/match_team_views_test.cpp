// A match room's guild cards, their team status views and members bar, and the member list
// popups, for both tournaments: which view each stage shows, what a click on a card asks the
// server for, the inspiration refresh reaching only the player's own guild, the energy pips,
// buffs and bar rules, and the member list's order, empty state and escaped names.
#include "features/guildmatch/match_team_views.h"

#include <gtest/gtest.h>

#include "../guild/guild_popup_fixture.h"
#include "app/player_data.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "features/guildmatch/match_handlers.h"
#include "features/guildmatch/match_paths.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/scroll_view.h"
#include "gui/sprite.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "ui/widgets/card_base.h"

namespace {

namespace gm = module_guild_match;
namespace ggm = pb_ggm;
using features::guildmatch::GuildMatchPlayerGuild;

// The two member list requests have different ids and message types, one for each tournament. The
// role details request is shared: the fight card and the member list rows both send it.
constexpr int kMemberInfoReq = 16419;
constexpr int kGlobalMemberInfoReq = 18457;
constexpr int kRoleDetailsReq = 1072;

// Cards are assembled by hand, without the room's template, so the tests can fill one card or view
// directly. Only the member list popups are opened from their paths.
class MatchTeamViewsTest : public guildtest::GuildPopupTest {
protected:
    MatchTeamViewsTest() {
        features::guildmatch::registerGuildMatchComponents();
        // The wordings tell the views apart: "Power" belongs to the fighter and "Guild power" to
        // the guild. The inspiration lines carry a fixed plus sign, which also stands in front of
        // negative values.
        core::LanguageUtil::Init(
            "Server_Name = Server {0}\nCommon_Num1OfNum2 = {0}/{1}\nGuildMatch_GuildPower = Guild power: {0}\n"
            "GuildMatch_Popup_Player_TotalPower_Fight = Power: {0}\n"
            "GuildMatch_Popup_Player_TotalPower_End = Guild power: {0}\n"
            "GuildMatch_Popup_Player_Inspire_Gold = Gold inspiration +{0}%\n"
            "GuildMatch_Popup_Player_Inspire_Special = Item inspiration +{0}%\n"
            "GuildMatch_MemberInfoPopup_MemberNum = Members: {0}\n");
    }

    template <typename T>
    T* make(const char* name, engine::GameObject* parent) {
        // The component lives on its game object, so the returned pointer is valid only as long as
        // that object is.
        engine::GameObject* go = engine::GameObject::create(name, parent);
        return go->addComponent<T>();
    }
    gui::UILabel* label(const char* name, engine::GameObject* parent) { return make<gui::UILabel>(name, parent); }

    // A guild card with its bar and three views, each view under a "Views" root so that the
    // block sits two levels above it, as in the room's template.
    template <typename Card, typename Bar, typename SetSquare, typename Fight, typename Finish>
    Card* card() {
        // The side has no parent, and the bar and views hang below it, so destroying this one
        // object takes the whole card with it. The references are wired here because no template
        // is loaded to fill them.
        engine::GameObject* root = engine::GameObject::create("Side");
        auto* c = root->addComponent<Card>();
        engine::GameObject* views = engine::GameObject::create("Views", root);
        auto* bar = make<Bar>("Bar", root);
        bar->_progress = engine::Ref<gui::UIWidget>(make<gui::UIWidget>("Progress", bar->gameObject()));
        bar->_num = engine::Ref<gui::UILabel>(label("Num", bar->gameObject()));
        // The progress widget is as wide as the value times this cell width, so 4 members give a
        // width of 40.
        bar->_cellWidth = 10;
        auto* square = make<SetSquare>("SetSquare", views);
        square->_guildPower = engine::Ref<gui::UILabel>(label("Power", square->gameObject()));
        // The view's own transform serves as the icon root, so hero cards are placed directly
        // under the view.
        square->_leaderIconRoot = engine::Ref<engine::Transform>(&square->transform());
        auto* fight = make<Fight>("Fight", views);
        fight->_playerName = engine::Ref<gui::UILabel>(label("Name", fight->gameObject()));
        fight->_power = engine::Ref<gui::UILabel>(label("Power", fight->gameObject()));
        fight->_inspireGold = engine::Ref<gui::UILabel>(label("Gold", fight->gameObject()));
        fight->_inspireSpecial = engine::Ref<gui::UILabel>(label("Special", fight->gameObject()));
        fight->_iconRoot = engine::Ref<engine::Transform>(&fight->transform());
        fight->_teamView = engine::Ref<gui::UIScrollView>(make<gui::UIScrollView>("Team", fight->gameObject()));
        // Three pips set the upper limit for what the energy can light, whatever the server sends.
        for (int i = 0; i < 3; ++i)
            fight->_hps.emplace_back(make<gui::UISprite>(("Hp" + std::to_string(i)).c_str(), fight->gameObject()));
        auto* finish = make<Finish>("Finish", views);
        finish->_guildPower = engine::Ref<gui::UILabel>(label("Power", finish->gameObject()));
        finish->_leaderIconRoot = engine::Ref<engine::Transform>(&finish->transform());
        finish->_memberIconRoot = engine::Ref<engine::Transform>(&finish->transform());
        finish->_win = engine::Ref<engine::GameObject>(engine::GameObject::create("Win", finish->gameObject()));
        // The card's fields hold the local types. The cross-server bar and views derive from them
        // and fit the same references, which lets the tests handle both tournaments through one
        // card type.
        c->_bar = engine::Ref<features::guildmatch::GuildMatchProgressBar>(bar);
        c->_setSquareView = engine::Ref<features::guildmatch::GuildMatchTeamInfoSetSquare>(square);
        c->_fightView = engine::Ref<features::guildmatch::GuildMatchTeamInfoFight>(fight);
        c->_finishView = engine::Ref<features::guildmatch::GuildMatchTeamInfoFinish>(finish);
        c->_flag = engine::Ref<gui::UISprite>(make<gui::UISprite>("Flag", root));
        c->_name = engine::Ref<gui::UILabel>(label("Name", root));
        c->_myGuild = engine::Ref<engine::GameObject>(engine::GameObject::create("Mine", root));
        return c;
    }
    GuildMatchPlayerGuild* localCard() {
        return card<GuildMatchPlayerGuild, features::guildmatch::GuildMatchProgressBar,
                    features::guildmatch::GuildMatchTeamInfoSetSquare,
                    features::guildmatch::GuildMatchTeamInfoFight,
                    features::guildmatch::GuildMatchTeamInfoFinish>();
    }
    // The return type is the local base class on purpose: callers pick the tournament by the
    // SetData overload, with a list index for local rooms and single messages for cross-server
    // ones.
    GuildMatchPlayerGuild* globalCard() {
        return card<features::guildmatch::GuildGlobalMatchPlayerGuild,
                    features::guildmatch::GuildGlobalMatchProgressBar,
                    features::guildmatch::GuildGlobalMatchTeamInfoSetSquare,
                    features::guildmatch::GuildGlobalMatchTeamInfoFight,
                    features::guildmatch::GuildGlobalMatchTeamInfoFinish>();
    }

    static module_define::PBRoleDisplay role(int32_t id, const std::string& name, int64_t power) {
        module_define::PBRoleDisplay r;
        r.set_role_id(id);
        r.set_role_name(name);
        r.set_power(power);
        // The hero id has to exist in the hero records, because the fight view ignores a fighter
        // whose hero it cannot find.
        r.set_main_hero_id(1001);
        r.set_role_lvl(30);
        return r;
    }

    // One local room side: brief, fighter and result list at index 0.
    struct LocalRoom {
        google::protobuf::RepeatedPtrField<gm::PBGuildMatchBrief> briefs;
        google::protobuf::RepeatedPtrField<gm::PBGuildMatchHeroSquareInfo> fighters;
        google::protobuf::RepeatedPtrField<gm::PBGuildMatchResultRoleList> results;
    };
    static LocalRoom localRoom() {
        // Index 0 of the three lists describes the same guild 7. Its values are chosen to be
        // traceable: 5 of 12 members remain for the bar, the name contains colour markup to be
        // escaped, and the result 1 marks a win.
        LocalRoom room;
        gm::PBGuildMatchBrief* b = room.briefs.Add();
        b->set_guild_id(7);
        b->set_guild_name("[ff0000]Red[-]");
        b->set_erating_id(1007);
        b->set_member_num(12);
        b->set_remain_num(5);
        b->set_power(900);
        b->set_sqaure_type(1);
        b->set_fight_result(1);
        *b->mutable_role_display() = role(70, "Leader", 500);
        gm::PBGuildMatchHeroSquareInfo* f = room.fighters.Add();
        *f->mutable_role_display() = role(71, "Fighter", 300);
        f->mutable_hero_list()->add_hero_list()->set_hero_id(1001);
        f->mutable_hero_list()->add_hero_list()->set_hero_id(1002);
        f->set_remain_energy(2);
        *room.results.Add()->add_role_list()->mutable_role_display() = role(72, "Member", 100);
        return room;
    }
    static std::string text(const engine::Ref<gui::UILabel>& l) { return l ? l->text() : "<none>"; }
    // Only the object's own flag is read, so a hidden parent does not make a view count as hidden.
    static bool shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
};

TEST_F(MatchTeamViewsTest, EachStageShowsItsViewOnBothTwins) {
    struct Case {
        bool global;
        int stage;
        const char* view;  // "square", "fight", "finish" or "none"
    };
    // The same number means different things in the two tournaments: stage 3 is the fight locally
    // but still the square view across servers. The rows include stages with no view, such as 1
    // and 5 locally or 2 and 14 across servers, where all three must be hidden.
    const Case cases[] = {{false, 1, "none"},   {false, 2, "square"}, {false, 3, "fight"},
                          {false, 4, "finish"}, {false, 5, "none"},   {false, 6, "finish"},
                          {true, 2, "none"},    {true, 3, "square"},  {true, 6, "square"},
                          {true, 7, "fight"},   {true, 10, "fight"},  {true, 11, "finish"},
                          {true, 13, "finish"}, {true, 14, "none"}};
    LocalRoom room = localRoom();
    ggm::PBCGuildFightInfo info;
    // Protobuf matches fields by number and wire type, not by name, so the bytes of one message
    // fill the other. If the numbering of the two drifted apart, the affected fields would be left
    // empty here and the checks below would fail.
    info.ParseFromString(room.briefs.Get(0).SerializeAsString());  // the same field numbers
    ggm::PBCPlayerFightInfo fighter;
    fighter.ParseFromString(room.fighters.Get(0).SerializeAsString());
    ggm::PBCGuildFightResultInfo result;
    *result.add_player_list()->mutable_role_display() = role(72, "Member", 100);
    for (const Case& c : cases) {
        // Each row gets a new card, so a view left over from an earlier stage cannot satisfy the
        // check.
        GuildMatchPlayerGuild* side = c.global ? globalCard() : localCard();
        if (c.global) {
            side->SetData(c.stage, &info, &fighter, &result, true, false);
        } else {
            side->SetData(c.stage, 0, &room.briefs, &room.fighters, &room.results, false);
        }
        const std::string view = shown(side->_setSquareView.get()) ? "square"
                                 : shown(side->_fightView.get()) ? "fight"
                                 : shown(side->_finishView.get()) ? "finish"
                                                                  : "none";
        EXPECT_EQ(view, c.view) << (c.global ? "cross-server" : "local") << " stage " << c.stage;
        // The guild id and the bar are expected at each listed stage, including those that show no
        // view, so they are filled independently of the view choice.
        EXPECT_EQ(side->mGuildId, 7);
        EXPECT_EQ(side->_bar->Value(), 5);
        EXPECT_EQ(side->_bar->Max(), 12);
        // The card is destroyed at once instead of piling up in the scene until the test ends.
        engine::destroyNow(side->gameObject());
    }
}

TEST_F(MatchTeamViewsTest, CardNameFlagAndMissingSide) {
    LocalRoom room = localRoom();
    GuildMatchPlayerGuild* local = localCard();
    local->SetData(2, 0, &room.briefs, &room.fighters, &room.results, true);
    // Server 1007 reads as server 7; the guild's name is shown as written, never as markup.
    EXPECT_EQ(text(local->_name), "Server 7 " + gui::escapeMarkup("[ff0000]Red[-]"));
    // The comparison above would also hold if escaping dropped the text, so this checks that the
    // readable part of the name survives.
    EXPECT_NE(text(local->_name).find("Red"), std::string::npos);
    EXPECT_EQ(local->_flag->spriteName(), "icon_shou");
    EXPECT_TRUE(local->_myGuild->activeSelf());

    // A side the lists lack hides the views and keeps the name, flag and bar.
    local->SetData(3, 1, &room.briefs, &room.fighters, &room.results, false);
    EXPECT_FALSE(shown(local->_fightView.get()));
    EXPECT_FALSE(local->_myGuild->activeSelf());
    EXPECT_EQ(text(local->_name), "Server 7 " + gui::escapeMarkup("[ff0000]Red[-]"));
    // The stage passed was 3, but a missing side returns before the status is stored, so the card
    // still holds the 2 from its last complete fill.
    EXPECT_EQ(local->mStatus, 2);

    ggm::PBCGuildFightInfo info;
    info.ParseFromString(room.briefs.Get(0).SerializeAsString());
    GuildMatchPlayerGuild* global = globalCard();
    // Without a fighter or result the square stage can still be filled, since it needs only the
    // guild's info.
    global->SetData(3, &info, nullptr, nullptr, false, false);
    // The cross-server name follows the server without a space, while the local one puts a space
    // between them.
    EXPECT_EQ(text(global->_name), "Server 7" + gui::escapeMarkup("[ff0000]Red[-]"));
    EXPECT_EQ(global->_flag->spriteName(), "icon_shou");
    // The same info with only the fifth argument changed: that flag, not the message, picks the
    // cross-server card's flag sprite.
    global->SetData(3, &info, nullptr, nullptr, true, false);
    EXPECT_EQ(global->_flag->spriteName(), "icon_gong");
}

TEST_F(MatchTeamViewsTest, ClickingACardAsksByStage) {
    LocalRoom room = localRoom();
    // No room popup is open to set this, and a click takes the room index from the manager, so the
    // test writes it by hand.
    features::guildmatch::GuildMatchManager::Instance().CurrentRoomId = 3;
    GuildMatchPlayerGuild* local = localCard();
    local->SetData(2, 0, &room.briefs, &room.fighters, &room.results, false);
    local->OnClickFrame();
    auto asked = sentOf<gm::PBMsgMemberInfoReq>(kMemberInfoReq);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->guild_id(), 7);
    EXPECT_EQ(asked[0]->guild_match_index(), 3);

    local->SetData(3, 0, &room.briefs, &room.fighters, &room.results, false);
    // The fight stage remembers the fighter's role id, 71 and not the leader's 70, and a click
    // then asks for that role's details instead of the member list.
    EXPECT_EQ(local->mCurrentRoleId, 71);
    local->OnClickFrame();
    EXPECT_EQ(sent(kRoleDetailsReq), 1);
    // A fight-stage fill without a fighter keeps the fighter it had.
    local->SetData(3, 0, &room.briefs, nullptr, nullptr, false);
    EXPECT_EQ(local->mCurrentRoleId, 71);

    // The size of the whole queue is compared, not the count of one id, so a request of any type
    // at the finish stage would be noticed.
    const size_t before = net::NetManager::Instance().queue().size();
    local->SetData(4, 0, &room.briefs, &room.fighters, &room.results, false);
    local->OnClickFrame();
    EXPECT_EQ(net::NetManager::Instance().queue().size(), before);

    // Room 5 differs from the local manager's 3, so a cross-server card that read the wrong
    // manager would show up in the request.
    features::guildmatch::GuildGlobalMatchManager::Instance().CurrentRoomId = 5;
    ggm::PBCGuildFightInfo info;
    info.ParseFromString(room.briefs.Get(0).SerializeAsString());
    GuildMatchPlayerGuild* global = globalCard();
    global->SetData(4, &info, nullptr, nullptr, true, false);
    global->OnClickFrame();
    auto globalAsked = sentOf<ggm::PBC2SMsgMemberInfoReq>(kGlobalMemberInfoReq);
    ASSERT_EQ(globalAsked.size(), 1u);
    EXPECT_EQ(globalAsked[0]->match_group_idx(), 5);
    EXPECT_EQ(globalAsked[0]->guild_id(), 7);
    // Both managers outlive the test, so the room indexes are put back to -1 for the tests that
    // follow.
    features::guildmatch::GuildMatchManager::Instance().CurrentRoomId = -1;
    features::guildmatch::GuildGlobalMatchManager::Instance().CurrentRoomId = -1;
}

TEST_F(MatchTeamViewsTest, InspirationRefreshReachesOnlyTheOwnGuild) {
    LocalRoom room = localRoom();
    *room.briefs.Add() = room.briefs.Get(0);
    // The second side is a copy of the first apart from the guild id, so a difference between the
    // two cards can only come from whose guild it is.
    room.briefs.Mutable(1)->set_guild_id(8);
    *room.fighters.Add() = room.fighters.Get(0);
    module_core::PBRoleGuildBase base;
    base.set_guild_id(8);
    app::PlayerData::Instance().guildBase = base;
    GuildMatchPlayerGuild* left = localCard();
    GuildMatchPlayerGuild* right = localCard();
    left->SetData(3, 0, &room.briefs, &room.fighters, &room.results, false);
    right->SetData(3, 1, &room.briefs, &room.fighters, &room.results, true);
    google::protobuf::RepeatedPtrField<gm::PBGuildMatchBuff> buffs;
    gm::PBGuildMatchBuff* gold = buffs.Add();
    gold->set_inspire_type(1);
    // The value is in hundredths of a percent and is cut to whole percent: 250 reads as 2.
    gold->set_role_buff_value(250);
    // Both cards receive the same buffs, as the refresh itself has to drop them for the other
    // guild. The left card belongs to guild 7 while the player is in 8, so its label stays empty.
    left->RefreshInspire(buffs);
    right->RefreshInspire(buffs);
    EXPECT_EQ(text(left->_fightView->_inspireGold), "");
    EXPECT_EQ(text(right->_fightView->_inspireGold), "Gold inspiration +2%");
    app::PlayerData::Instance().guildBase.reset();
}

TEST_F(MatchTeamViewsTest, FightViewPipsCardsAndBuffs) {
    LocalRoom room = localRoom();
    GuildMatchPlayerGuild* side = localCard();
    features::guildmatch::GuildMatchTeamInfoFight& fight = *side->_fightView;
    gm::PBGuildMatchHeroSquareInfo info = room.fighters.Get(0);
    // Each pair is the energy sent and the pips expected: 0 lights none, 2 lights two, and 9 is
    // capped at the three pips there are.
    for (auto [energy, lit] : {std::pair{0, 0}, {2, 2}, {9, 3}}) {
        info.set_remain_energy(energy);
        fight.SetData(&info);
        int coloured = 0;
        // A lit pip has full saturation, and the comparison adds 1 for each of them.
        for (const auto& pip : fight._hps) coloured += pip->saturation() == 1.0f;
        EXPECT_EQ(coloured, lit) << "energy " << energy;
    }
    // The view was filled three times above and still holds two cards, one for each hero, so a
    // fill replaces the cards instead of adding to them. They stand 80 units apart, which puts the
    // second at x 80.
    ASSERT_EQ(fight.cards().size(), 2u);
    EXPECT_EQ(fight.cards()[1]->transform().localPosition().x, 80);
    EXPECT_EQ(text(fight._power), "Power: 300");

    // One buff alone leaves the labels and binds no click.
    gm::PBGuildMatchBuff* one = info.mutable_buff_list()->add_buff_list();
    one->set_inspire_type(1);
    one->set_role_buff_value(900);
    // 900 would read as +9%, so the empty label shows that a list of one buff is skipped as a
    // whole.
    fight.SetData(&info);
    EXPECT_EQ(text(fight._inspireGold), "");
    EXPECT_FALSE(fight.clickBound());
    // Two: both applied, a later buff of a type overwrites, and negatives truncate toward zero.
    gm::PBGuildMatchBuff* two = info.mutable_buff_list()->add_buff_list();
    two->set_inspire_type(2);
    two->set_role_buff_value(-250);
    // 900 becomes 9, and -250 becomes -2 where rounding down would give -3. The template's fixed
    // plus sign then produces "+-2%".
    fight.SetData(&info);
    EXPECT_EQ(text(fight._inspireGold), "Gold inspiration +9%");
    EXPECT_EQ(text(fight._inspireSpecial), "Item inspiration +-2%");
    EXPECT_TRUE(fight.clickBound());

    // Without the hero list the name changes but cards and pips stay.
    info.clear_hero_list();
    info.mutable_role_display()->set_role_name("Other");
    fight.SetData(&info);
    EXPECT_EQ(fight.cards().size(), 2u);
    // Without a hero record nothing changes.
    info.mutable_role_display()->set_main_hero_id(424242);
    info.mutable_role_display()->set_role_name("Ghost");
    fight.SetData(&info);
    EXPECT_EQ(text(fight._playerName).find("Ghost"), std::string::npos);
}

TEST_F(MatchTeamViewsTest, FinishViewAndBar) {
    LocalRoom room = localRoom();
    GuildMatchPlayerGuild* side = localCard();
    features::guildmatch::GuildMatchTeamInfoFinish& finish = *side->_finishView;
    // The brief already says the guild won, yet the win mark stays hidden and no member cards
    // appear until a result list is passed as well. The leader's card needs the brief alone.
    finish.SetData(&room.briefs.Get(0), nullptr);
    EXPECT_NE(finish.leaderCard(), nullptr);
    EXPECT_TRUE(finish.memberCards().empty());
    EXPECT_FALSE(finish._win->activeSelf());
    finish.SetData(&room.briefs.Get(0), &room.results.Get(0));
    EXPECT_EQ(finish.memberCards().size(), 1u);
    EXPECT_TRUE(finish._win->activeSelf());
    EXPECT_EQ(text(finish._guildPower), "Guild power: 900");

    features::guildmatch::GuildMatchProgressBar& bar = *side->_bar;
    // This card was never filled, so 10 is the bar's own default maximum.
    EXPECT_EQ(bar.Max(), 10);
    bar.setValue(3);
    EXPECT_EQ(text(bar._num), "3/10");
    bar.setMax(10);
    // At 0 the progress widget is switched off instead of being drawn with no width, and a later
    // value above 0 has to switch it on again.
    bar.setValue(0);
    EXPECT_FALSE(bar._progress->gameObject()->activeSelf());
    EXPECT_EQ(text(bar._num), "0/10");
    bar.setMax(12);
    bar.setValue(4);
    EXPECT_TRUE(bar._progress->gameObject()->activeSelf());
    // The width is 4 times the cell width of 10. It depends on the value only, so raising the
    // maximum to 12 does not shrink it.
    EXPECT_EQ(bar._progress->width(), 40);
    EXPECT_EQ(text(bar._num), "4/12");
}

TEST_F(MatchTeamViewsTest, MemberListSortsByPowerAndShowsTheEmptyState) {
    // The roles are added so that neither their order nor their ids match the expected result: by
    // falling power 900, 500, 100 the ids come out as 2, 3, 1.
    auto res = std::make_shared<gm::PBMsgMemberInfoRes>();
    res->set_guild_id(7);
    *res->add_role_display() = role(1, "[-]weak", 100);
    *res->add_role_display() = role(2, "strong", 900);
    *res->add_role_display() = role(3, "mid", 500);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Res", std::shared_ptr<const gm::PBMsgMemberInfoRes>(res));
    auto* popup = open<features::guildmatch::GuildMatchMemberInfoPopup>(
        features::guildmatch::match_paths::kMemberInfoPopup.c_str(), bundle);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->mItems.size(), 3u);
    EXPECT_EQ(popup->mItems[0]->mRoleId, 2);
    EXPECT_EQ(popup->mItems[1]->mRoleId, 3);
    EXPECT_EQ(popup->mItems[2]->mRoleId, 1);
    EXPECT_EQ(popup->mItems[2]->_name->text(), gui::escapeMarkup("[-]weak"));
    // Rows go downwards, so the second one sits one row height below zero. The check that mSizeY
    // is positive gives this its meaning, because with a height of 0 all rows would lie on each
    // other and the comparison would still hold.
    EXPECT_FLOAT_EQ(popup->mItems[1]->transform().localPosition().y, -popup->mSizeY);
    EXPECT_GT(popup->mSizeY, 0);
    EXPECT_EQ(popup->_memberNum->text(), "Members: 3");
    EXPECT_TRUE(popup->_hasMember->activeSelf());
    popup->mItems[0]->onClick();
    EXPECT_EQ(sent(kRoleDetailsReq), 1);

    // A second reply rebuilds; an empty one shows the empty state.
    core::BundlePtr empty = core::Bundle::create();
    // A default response has no roles, which is enough for the empty state; the popup needs no
    // separate signal for it.
    empty->setValue("Res", std::shared_ptr<const gm::PBMsgMemberInfoRes>(std::make_shared<gm::PBMsgMemberInfoRes>()));
    // The same open popup is refreshed, so its three old rows must be removed before the new list
    // is laid out.
    popup->refreshPanel(empty);
    EXPECT_TRUE(popup->mItems.empty());
    EXPECT_EQ(popup->_memberNum->text(), "Members: 0");
    EXPECT_TRUE(popup->_noneMember->activeSelf());
    EXPECT_FALSE(popup->_hasMember->activeSelf());
}

TEST_F(MatchTeamViewsTest, CrossServerMemberListOpensFromItsPath) {
    // The cross-server popup is filled with the local tournament's response type, although its
    // request has a type of its own, so the bundle must hold this one.
    auto res = std::make_shared<gm::PBMsgMemberInfoRes>();
    *res->add_role_display() = role(2, "strong", 900);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Res", std::shared_ptr<const gm::PBMsgMemberInfoRes>(res));
    auto* popup = open<features::guildmatch::GuildGlobalMatchMemberInfoPopup>(
        features::guildmatch::match_paths::kGlobalMemberInfoPopup.c_str(), bundle);
    ASSERT_NE(popup, nullptr);
    // The type shows that the path opened the cross-server variant and not the local popup, which
    // would list the same role.
    EXPECT_EQ(popup->twin().type, features::guildmatch::Global);
    EXPECT_EQ(popup->mItems.size(), 1u);
}

}  // namespace
