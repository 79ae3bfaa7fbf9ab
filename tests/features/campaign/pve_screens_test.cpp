// The team-mission screens from their shipped templates, with taps through hit testing on the
// driven clock: the hub's guard while the room fights, the room list's rows, filter and
// throttle, the room popup's captain and member controls, fight gating, invites and wave
// marks, the map page's node states, and the battle screen's mission tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "../../assets/folder_paths.h"
#include "assets/textures/texture_loader.h"
#include "campaign_fixture.h"
#include "core/back_key_manager.h"
#include "engine/render/texture.h"
#include "engine/input_script.h"
#include "features/battle/battle_hud.h"
#include "features/campaign/map_lantern_view.h"
#include "features/campaign/pve_mission_config.h"
#include "features/campaign/pve_player_data.h"
#include "features/campaign/pve_buzhen_popup.h"
#include "features/campaign/pve_screens.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/pve_cards.h"
#include "features/chat/chat_popup.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/items/combined_card_maker.h"
#include "features/items/item_card.h"
#include "features/items/item_tips.h"
#include "features/items/register_items.h"
#include "app/hero_data/hero_config.h"
#include "config/npc_hero_config.h"
#include "features/battle/result_screens.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/markup_escape.h"
#include "gui/texture_widget.h"
#include "gui/widget.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_bitch.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hyperlink.pb.h"
#include "testing/server/test_server.h"
#include "ui/widgets/ui_click_sound.h"

namespace campaigntest {
namespace {

namespace bi = module_bitch;
namespace md = module_define;
using features::campaign::PvePlayerData;

// Each of the three prefixes ends with a slash so that a child's name can be appended directly.
// Panels hang under ContentCanvas and popups under PopupCanvas, and an opened screen's object
// carries the "(Clone)" suffix.
constexpr const char* kHub = "UIRoot/ContentCanvas/PvePanel(Clone)/";
constexpr const char* kList = "UIRoot/PopupCanvas/PveTeamInfoPopup(Clone)/Center/";
constexpr const char* kRoom = "UIRoot/PopupCanvas/PveMyTeamPopup(Clone)/Center/";

// A room member as the screens show one: a marked-up name, a main hero and, when given, a guild.
bi::PBBitchRoomMemberInfo shownMember(int32_t roleId, int32_t upper, int32_t guild = 0) {
    // The fixed hero id 1001 matters to the invite test, which expects it after the name in the
    // link's value. Role 5 becomes "[ff0000]role5", a name that reads differently as markup and as
    // plain text, so tests can tell whether a screen escaped it.
    bi::PBBitchRoomMemberInfo m;
    auto* info = m.mutable_member_info();
    // Guild 0 leaves the field unset rather than sending a zero, so such a member has no guild at
    // all.
    if (guild) info->set_guild_id(guild);
    info->mutable_display_info()->set_role_id(roleId);
    info->mutable_display_info()->set_role_name("[ff0000]role" + std::to_string(roleId));
    info->mutable_display_info()->set_main_hero_id(1001);
    m.set_upper_battle_index(upper);
    return m;
}

// Each test starts with a live connection to its own in-process server and with the hub already
// open. Tests push server messages with deliver or joinRoom, drive the screens with scripted taps,
// then look at the objects on screen and at the frames the server received.
class PveScreens : public CampaignTest {
protected:
    // The order matters: the handlers are installed and the connection is open before the hub is
    // shown, because the hub sends a room request as it opens. The check at the end is an EXPECT,
    // since gtest's fatal ASSERT cannot be used in a constructor, so a hub that failed to load
    // does not stop the test body.
    PveScreens() {
        buildUi();
        // The hub's back key leads to this screen, which is replaced by a stub so that the test
        // can see the change of scene without loading the real one.
        for (const char* stub : {"panels/PvpPanel"})
            stubScreen(stub);
        // Set before any screen opens: the room popup compares members with this id to find the
        // player's own place.
        app::PlayerData::Instance().roleId = kMe;
        // The real resource folder, so object paths and positions checked below are those of the
        // shipped templates and change with them.
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        features::campaign::installPveHandlers();
        server.awaitConnection();
        connect(server.port());
        ui::PanelManager::Instance().ChangePanel(features::campaign::kPvePanel);
        EXPECT_TRUE(frameUntil([] { return find(std::string(kHub) + "Buttons/BtnCreate"); }));
        frames(3);
    }
    bool run(const std::string& text) { return runScript(text, 3000); }
    // The ASSERT returns from this helper alone, so a tap that fails marks the test as failed but
    // the test's next line still runs.
    void tap(const std::string& path) { ASSERT_TRUE(run("tap " + path + "\nwait 3\n")); }
    // Waiting for the server to be idle gets the message sent; the frames after it give the client
    // time to handle it and the screens time to redraw. Tests that must act before the redraw send
    // through the server directly instead.
    void deliver(protocol::MessageId id, const google::protobuf::Message& message) {
        server.send(id, message);
        ASSERT_TRUE(server.waitIdle());
        frames(6);
    }
    // Counts from the start of the test, including what the hub sent while opening. Nothing resets
    // it, so later checks use running totals such as before + 1.
    int count(protocol::MessageId id) const {
        int n = 0;
        for (const auto& f : server.frames()) n += f.id == id ? 1 : 0;
        return n;
    }
    // Waits for at least n messages and then demands exactly n, so a double send already received
    // fails too. When n was reached earlier it returns at once, so proving that nothing more is
    // sent needs some frames first and then a plain count.
    bool sentSoon(protocol::MessageId id, int n) {
        return frameUntil([&] { return count(id) >= n; }, 30) && count(id) == n;
    }
    // Sends a full room notice with fixed id 31 and version 4, which later checks expect to find
    // in requests. Calling it again while the room is open replaces members and captain, which is
    // how tests change roles. The lower argument is the next wave to fight, counted from 1.
    void joinRoom(std::vector<bi::PBBitchRoomMemberInfo> members, int32_t captain,
                  int32_t lower = 1) {
        bi::PBMsgBitchRoomInfoRes room;
        room.set_room_id(31);
        room.set_captain_id(captain);
        room.set_room_version(4);
        room.set_room_status(md::E_ROOM_STATUS_CAN_JOIN);
        // A default-made member without a role id is passed on as it is; the screens treat it as
        // an empty place.
        for (auto& m : members) *room.add_member_info() = m;
        deliver(bi::ID_S2C_BITCH_ROOM_INFO_RES, room);
        // Stored as the number of waves already beaten: lower 3 is kept as 2, and the default 1 as
        // 0. It is written after the notice was handled, so a screen drawn from that notice may
        // not show it yet; tests that need it send an update message to force a redraw.
        PvePlayerData::Instance().LowerBattleIndex = lower - 1;
        frameUntil([] { return find(std::string(kRoom) + "BtnFight"); });
        frames(5);
    }
    // False both for a hidden object and for a path that does not exist, so a check that something
    // is not shown says more when the same path is seen shown elsewhere.
    static bool shown(const std::string& path) {
        auto* go = find(path);
        return go && go->activeInHierarchy();
    }
    // The "(none)" answer keeps a missing object or label apart from a label whose text is empty,
    // which one of the rules rows is expected to have.
    static std::string text(const std::string& path) {
        auto* go = find(path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "(none)";
    }

    testserver::TestServer server;
};

TEST_F(PveScreens, WhileTheRoomFightsTheHubButtonsAndTheBackKeyDoNothing) {
    // The total of all frames, not of one message kind, so that any request a button might send
    // would show in the comparison below.
    const auto before = server.frames().size();
    PvePlayerData::Instance().SetFightStatus(features::campaign::E_ROOM_STATUS_IN_BATTE);
    for (const char* button : {"BtnCreate", "BtnQuickJoin", "BtnJoin", "BtnRules", "BtnBack"})
        tap(std::string(kHub) + "Buttons/" + button);
    // The pointer is kept for the second half of the test. It stays usable because the guarded
    // back key must leave the hub open.
    auto* hub = ui::PanelManager::Instance().CheckPanelBase(features::campaign::kPvePanel);
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->onBackKey()) << "handled all the same";
    // Gives a delayed request or panel change the time to appear before the checks that nothing
    // happened.
    frames(10);
    EXPECT_EQ(server.frames().size(), before);
    EXPECT_EQ(ui::PanelManager::Instance().GetCurrentScenePath(), features::campaign::kPvePanel);
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase(features::campaign::kPveTeamInfoPopup),
              nullptr);

    // With the status cleared the same buttons must work. This shows that the silence above came
    // from the guard and not from taps that missed their targets.
    PvePlayerData::Instance().SetFightStatus(features::campaign::E_ROOM_STATUS_NULL);
    tap(std::string(kHub) + "Buttons/BtnCreate");
    tap(std::string(kHub) + "Buttons/BtnQuickJoin");
    EXPECT_TRUE(sentSoon(bi::ID_C2S_BITCH_ROOM_CREATE_REQ, 1));
    EXPECT_TRUE(sentSoon(bi::ID_C2S_BITCH_ROOM_JOIN_REQ, 1));
    EXPECT_TRUE(hub->onBackKey());
    EXPECT_TRUE(frameUntil(
        [] { return ui::PanelManager::Instance().GetCurrentScenePath() == "panels/PvpPanel"; }));
}

TEST_F(PveScreens, TheRoomListShowsTenRowsByStatusAndThrottlesItsRequests) {
    tap(std::string(kHub) + "Buttons/BtnJoin");
    // Opening the popup sends the first list request by itself, and that request also starts the
    // throttle that later steps have to wait out.
    ASSERT_TRUE(sentSoon(bi::ID_C2S_BITCH_ROOM_REQUEST_LIST_REQ, 1));
    // The player's guild is set before the rows are filled, since the guild mark depends on
    // comparing it with the members' guilds of each room.
    app::PlayerData::Instance().guildBase.emplace().set_guild_id(88);
    bi::PBMsgBitchRoomRequestListRes list;
    const md::ERoomStatus statuses[] = {md::E_ROOM_STATUS_CAN_JOIN, md::E_ROOM_STATUS_IS_FULL,
                                        md::E_ROOM_STATUS_IN_BATTE, md::E_ROOM_STATUS_NULL};
    // Twelve rooms are sent, more than the ten rows checked. The status repeats every four rooms,
    // so rows 0 to 3 cover joinable, full, fighting and no status. Room 0 alone has a member of
    // guild 88, and its level is 20 + 0.
    for (int i = 0; i < 12; ++i) {
        auto* room = list.add_room_info();
        room->set_room_id(100 + i);
        room->set_member_num(2);
        room->set_room_status(statuses[i % 4]);
        room->mutable_role_display()->set_role_name("[b]cap" + std::to_string(i));
        room->mutable_role_display()->set_role_lvl(20 + i);
        room->add_member_guild(i == 0 ? 88 : 5);
    }
    deliver(bi::ID_S2C_BITCH_ROOM_REQUEST_LIST_RES, list);
    const std::string rooms = std::string(kList) + "Rooms/Room";
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(shown(rooms + std::to_string(i))) << i;
    EXPECT_EQ(text(rooms + "0/Name"), "Pve_Team_Name");  // the fake text table's key
    EXPECT_EQ(text(rooms + "0/Level"), "20");
    EXPECT_TRUE(shown(rooms + "0/BtnJoin"));
    EXPECT_TRUE(shown(rooms + "0/SameGuild"));
    EXPECT_TRUE(shown(rooms + "1/Full"));
    EXPECT_FALSE(shown(rooms + "1/BtnJoin"));
    EXPECT_TRUE(shown(rooms + "2/Fighting"));
    // Row 3 has the null status and a member of another guild, so the row itself is visible but
    // carries none of the marks and no join button.
    for (const char* mark : {"BtnJoin", "Full", "Fighting", "SameGuild"})
        EXPECT_FALSE(shown(rooms + "3/" + mark)) << mark;

    // A refill without the guild-mate clears the mark; a room without its captain hides.
    list.mutable_room_info(0)->set_member_guild(0, 5);
    // The captain's display data is what a row is drawn from; without it the row hides, even
    // though the room is still in the list.
    list.mutable_room_info(1)->clear_role_display();
    // Removes nine rooms from index 3 on, leaving rooms 0, 1 and 2 of the twelve.
    list.mutable_room_info()->DeleteSubrange(3, 9);
    frames(20);  // past the throttle of the first request
    deliver(bi::ID_S2C_BITCH_ROOM_REQUEST_LIST_RES, list);
    EXPECT_FALSE(shown(rooms + "0/SameGuild"));
    // The hidden row keeps its place: row 2 still shows room 2 instead of moving up, and row 3,
    // filled by the longer list before, is cleared.
    EXPECT_FALSE(shown(rooms + "1"));
    EXPECT_TRUE(shown(rooms + "2"));
    EXPECT_FALSE(shown(rooms + "3"));

    // Two radio clicks inside 0.5 s: one request, and the type of the first.
    const int before = count(bi::ID_C2S_BITCH_ROOM_REQUEST_LIST_REQ);
    // Both taps go in one script because the tap helper adds a wait after its tap, which would use
    // up part of the throttle's time between the two clicks.
    ASSERT_TRUE(run(std::string("tap ") + kList + "RadioCanJoin\ntap " + kList + "RadioAll\nwait 3\n"));
    ASSERT_TRUE(sentSoon(bi::ID_C2S_BITCH_ROOM_REQUEST_LIST_REQ, before + 1));
    auto* popup = dynamic_cast<features::campaign::PveTeamInfoPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::campaign::kPveTeamInfoPopup));
    ASSERT_NE(popup, nullptr);
    // The popup's own state and the request sent must agree on the first type. The second click is
    // dropped whole: it does not change the chosen type while leaving the request out.
    EXPECT_EQ(popup->requestType(), features::campaign::E_REQUEST_TYPE_CAN_JOIN);
    EXPECT_EQ(server.frames().back().as<bi::PBMsgBitchRoomRequestListReq>()->request_type(),
              bi::E_REQUEST_TYPE_CAN_JOIN);
    // Past the throttle's timer.
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    // Once the timer has run out, the refresh button sends again, which shows that the throttle
    // delays requests and does not block them for good.
    tap(std::string(kList) + "BtnRefresh");
    EXPECT_TRUE(sentSoon(bi::ID_C2S_BITCH_ROOM_REQUEST_LIST_REQ, before + 2));
    // Joining a row asks for its room; the room notice then replaces the list by the room.
    tap(rooms + "0/BtnJoin");
    ASSERT_TRUE(sentSoon(bi::ID_C2S_BITCH_ROOM_JOIN_REQ, 1));
    // Row 0 stands for room 100, the first id in the list, so the request carries the room's id
    // and not the row number.
    EXPECT_EQ(server.frames().back().as<bi::PBMsgBitchRoomJoinReq>()->room_id(), 100);
    // The notice carries room 31 and not the 100 asked for. The switch from list to room follows
    // the notice itself and does not need the two ids to match.
    joinRoom({shownMember(kMe, 1), shownMember(5, 1)}, 5);
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase(features::campaign::kPveTeamInfoPopup),
              nullptr);
    EXPECT_NE(ui::PanelManager::Instance().CheckPanelBase(features::campaign::kPveMyTeamPopup),
              nullptr);
}

TEST_F(PveScreens, TheCaptainSeesFightOrderAndKickAMemberSeesNone) {
    // The fake text service returns a key as its own text, except for this one, which is a
    // comma-separated list with one word per mission number.
    features::campaign::campaignServices().text = [](const std::string& key) {
        return key == "Gift_Day" ? std::string("first,second,third") : key;
    };
    // The third, default-made member leaves place 2 empty. The missions differ, 2 for the player
    // and 3 for role 5, to see which of them the room shows.
    joinRoom({shownMember(kMe, 2), shownMember(5, 3), bi::PBBitchRoomMemberInfo()}, kMe);
    const std::string room = kRoom;
    EXPECT_TRUE(shown(room + "BtnFight"));
    EXPECT_TRUE(shown(room + "BtnSort"));
    // Kick and ready are opposites: the captain can kick others but not himself, and a ready
    // button stands on the player's own place alone.
    EXPECT_FALSE(shown(room + "Places/Place0/Root/BtnKick")) << "not on the own place";
    EXPECT_TRUE(shown(room + "Places/Place1/Root/BtnKick"));
    EXPECT_TRUE(shown(room + "Places/Place0/Root/Me"));
    EXPECT_TRUE(shown(room + "Places/Place0/Root/Captain"));
    EXPECT_TRUE(shown(room + "Places/Place0/Root/BtnReady"));
    EXPECT_FALSE(shown(room + "Places/Place1/Root/BtnReady"));
    EXPECT_TRUE(shown(room + "Places/Place2/Empty"));
    // Names come from players, so the label must hold the escaped form; otherwise a name could
    // colour or break the text around it.
    EXPECT_EQ(text(room + "Places/Place1/Root/Name"), gui::escapeMarkup("[ff0000]role5"))
        << "plain text";
    // The inner courtyard is mission 2, so with members at 2 and 3 the room shows mission 2. The
    // fake text has no slot for the mission's word, so the key appears unchanged before the name.
    EXPECT_EQ(text(room + "Mission"), "Pve_Mession The inner courtyard");

    tap(room + "Places/Place1/Root/BtnKick");
    ASSERT_TRUE(sentSoon(bi::ID_C2S_BITCH_ROOM_KICK_REQ, 1));
    // The request names the role in that place, 5, and not the place's index, 1.
    EXPECT_EQ(server.frames().back().as<bi::PBMsgBitchRoomKickReq>()->member_id(), 5);

    // The same members with the other one as captain: the open popup must take the captain's
    // controls away again, not just leave them out when it is first drawn.
    joinRoom({shownMember(kMe, 2), shownMember(5, 3)}, 5);
    EXPECT_FALSE(shown(room + "BtnFight"));
    EXPECT_FALSE(shown(room + "BtnSort"));
    EXPECT_FALSE(shown(room + "Places/Place1/Root/BtnKick"));
    EXPECT_TRUE(shown(room + "Places/Place1/Root/Captain"));
}

TEST_F(PveScreens, TheFightButtonNeedsTwoMembersAndAMissionToFight) {
    const std::string room = kRoom;
    // A captain alone in the room gets the tip, and the request must not go out.
    joinRoom({shownMember(kMe, 2)}, kMe);
    tap(room + "BtnFight");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], "Pve_Fight_Limit_Tip");
    EXPECT_EQ(count(bi::ID_C2S_BITCH_ENTER_BATTLE_REQ), 0);

    // One past the last mission means that all are passed: with three missions this is 4. The room
    // has no such mission to show and falls back to the last, while the fight button refuses with
    // its own message.
    const int32_t past =
        features::campaign::PveMissionConfigData::Instance().getMaxMissionCount() + 1;
    joinRoom({shownMember(kMe, past), shownMember(5, past)}, kMe);
    EXPECT_EQ(text(room + "Mission").find("Eternal Spring") != std::string::npos, true)
        << "past the last mission the room shows the last one";
    tap(room + "BtnFight");
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[1], "Pve_AllPass");

    // Valid members again in the same popup, so the refusals above are shown to leave nothing
    // behind that blocks a proper start.
    joinRoom({shownMember(kMe, 2), shownMember(5, 2)}, kMe);
    tap(room + "BtnFight");
    ASSERT_TRUE(sentSoon(bi::ID_C2S_BITCH_ENTER_BATTLE_REQ, 1));
    auto start = server.frames().back().as<bi::PBMsgBitchEnterBattleReq>();
    EXPECT_EQ(start->upper_battle_index(), 2);
    // The request counts waves from 1: joinRoom stored 0 beaten waves, and the request asks for
    // wave 1.
    EXPECT_EQ(start->lower_battle_index(), 1);
    EXPECT_EQ(start->room_version(), 4);
    // The room's version is still 4, so the second tap must not start again. Frames are run first
    // because the count is already 1 and a late duplicate would otherwise be missed.
    tap(room + "BtnFight");
    frames(10);
    EXPECT_EQ(count(bi::ID_C2S_BITCH_ENTER_BATTLE_REQ), 1) << "one pending start per version";
}

TEST_F(PveScreens, InvitesCarryTheRoomAndTheCaptainAndTheGuildInviteNeedsAGuild) {
    const std::string room = kRoom;
    joinRoom({shownMember(kMe, 2), shownMember(5, 2)}, kMe);
    tap(room + "BtnGuildInvite");
    // The guild button asks for the room's data again even though the player has no guild, and so
    // the total is two while no chat line is sent.
    EXPECT_TRUE(sentSoon(bi::ID_C2S_BITCH_ROOM_INFO_REQ, 2)) << "the hub's and the invite's";
    EXPECT_EQ(count(module_chat::ID_CHAT_SPEAK_REQ), 0);
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), "Pve_NoGuild");

    tap(room + "BtnWorldInvite");
    ASSERT_TRUE(sentSoon(module_chat::ID_CHAT_SPEAK_REQ, 1));
    auto line = server.frames().back().as<module_chat::PBMsgChatSpeakReq>();
    ASSERT_TRUE(line);
    const auto& content = line->chat_content();
    EXPECT_EQ(content.channel_type(), 1);
    EXPECT_EQ(content.content_type(), 4);
    EXPECT_EQ(content.content(), "Pve_World_Invite_ToChat");
    EXPECT_EQ(content.hyperlink().tpl_id(), 1033);
    ASSERT_EQ(content.hyperlink().jump_param_size(), 1);
    // The room's id from joinRoom, which tells the reader of the chat line which room to enter.
    EXPECT_EQ(content.hyperlink().jump_param(0), "31");
    ASSERT_EQ(content.hyperlink().link_param_size(), 1);
    EXPECT_EQ(content.hyperlink().link_param(0).key(), 110);
    // The value is the captain's name, a semicolon and the main hero's id. Here the name keeps its
    // markup, unlike on the room's labels, where it is escaped for display.
    EXPECT_EQ(content.hyperlink().link_param(0).value(), "[ff0000]role777001;1001")
        << "the name as it is";
    // The value is split at the last semicolon, because a name may contain one itself: "a;b;1001"
    // gives the name "a;b" and hero 1001, where a split at the first would give the name "a".
    const auto split = features::chat::splitInviteLinkValue("a;b;1001");
    EXPECT_EQ(split.name, "a;b");
    EXPECT_EQ(split.heroId, 1001);

    app::PlayerData::Instance().guildBase.emplace().set_guild_id(88);
    joinRoom({shownMember(kMe, 2), shownMember(5, 2)}, 9);  // a captain not among the members
    // With a guild set, the same button now sends a chat line, on channel 2 where the world invite
    // used channel 1.
    tap(room + "BtnGuildInvite");
    ASSERT_TRUE(sentSoon(module_chat::ID_CHAT_SPEAK_REQ, 2));
    line = server.frames().back().as<module_chat::PBMsgChatSpeakReq>();
    EXPECT_EQ(line->chat_content().channel_type(), 2);
    EXPECT_EQ(line->chat_content().hyperlink().link_param(0).key(), 110);
    // Captain 9 is not in the member list, so there is no name or hero to write: the link
    // parameter keeps its key and its value stays unset, not empty.
    EXPECT_FALSE(line->chat_content().hyperlink().link_param(0).has_value());
}

// The room's mission picture and the mission info's stage background and enemy picture are
// downloaded pictures: they come through the texture loader, are held while shown and given
// back when the screen goes.
TEST_F(PveScreens, TheRoomAndTheMissionInfoShowTheirDownloadedPicturesAndGiveThemBack) {
    assetstest::ResourceFolder folder;
    // The hero table has to be in place before the picture path is looked up, as the path is found
    // from the mission's NPC.
    config::ProtoManager::Instance().setProto(std::make_shared<config::NPCHeroConfig>(), true);
    const auto& missions =
        features::campaign::PveMissionConfigData::Instance().getAllMissionConfig();
    ASSERT_FALSE(missions.empty());
    const std::string mission = features::campaign::pveMissionPicture(missions[0].NpcId).path;
    ASSERT_FALSE(mission.empty());
    // Battle 10101's stage background and the battle picture of its picture record 2001.
    const std::string stage = "battle/gate_1";
    const std::string enemy = "textures/heros/npcs/battle_2001";
    // Small blank pictures under the three names are enough, since the test follows who holds a
    // texture and not what it looks like.
    for (const std::string& name : {mission, stage, enemy}) folder.write(name, engine::Texture2D(8, 8).encodeToPNG());
    // The hub's lantern and the cards hold their own copies of some of them: count the screens'.
    auto held = [](const std::string& name) { return std::max(0, assets::TextureLoader::refCount(name)); };
    // The hub's own loads are given time to settle first, so that the counts taken next do not
    // miss a copy it is still fetching.
    frames(10);
    const int missionBefore = held(mission), stageBefore = held(stage), enemyBefore = held(enemy);

    joinRoom({shownMember(kMe, 1), shownMember(5, 1)}, kMe);
    auto* room = dynamic_cast<features::campaign::PveMyTeamPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::campaign::kPveMyTeamPopup));
    ASSERT_NE(room, nullptr);
    // The picture arrives some frames after the popup opens, so the test waits for it before
    // comparing it with the widget's texture.
    ASSERT_TRUE(frameUntil([&] { return room->missionPicture().shown() != nullptr; }));
    EXPECT_EQ(find(std::string(kRoom) + "Picture")->getComponent<gui::UITexture>()->mainTexture(),
              room->missionPicture().shown());
    // Taken while the popup is open, and the check after closing is one less than this, not a
    // return to the first count. Other holders may have taken copies in between: with 3 held while
    // shown, 2 must remain.
    const int missionShown = held(mission);
    EXPECT_GT(missionShown, missionBefore);
    ui::PanelManager::Instance().ClosePopup(features::campaign::kPveMyTeamPopup);
    frames(3);
    EXPECT_EQ(held(mission), missionShown - 1) << "the room gives its picture back";

    tap(std::string(kHub) + "GatePage/Drag/AreaItem1/Card");
    auto* info = dynamic_cast<features::campaign::PveBattleInfoPopup*>(
        ui::PanelManager::Instance().CheckPanelBase("panels/PveBattleInfoPopup"));
    ASSERT_NE(info, nullptr);
    // Both pictures have to be there before the counts are read; a load finishing later would
    // raise a count and spoil the comparison after closing.
    ASSERT_TRUE(frameUntil([&] { return info->stagePicture().shown() && info->enemyPicture().shown(); }));
    const int stageShown = held(stage), enemyShown = held(enemy);
    EXPECT_GT(stageShown, stageBefore);
    EXPECT_GT(enemyShown, enemyBefore);
    ui::PanelManager::Instance().ClosePopup("panels/PveBattleInfoPopup");
    // The release belongs to the popup's going away, so a few frames are run before the counts are
    // read again.
    frames(3);
    EXPECT_EQ(held(stage), stageShown - 1) << "the info gives its pictures back";
    EXPECT_EQ(held(enemy), enemyShown - 1);
}

TEST_F(PveScreens, AfterWaveTwoTheFirstTwoWaveCardsAreGreyWithTheirMarks) {
    // Next wave 3 means two beaten waves, so cards 0 and 1 are passed and card 2 is still to
    // fight.
    joinRoom({shownMember(kMe, 1), shownMember(5, 1)}, kMe, 3);
    auto* popup = dynamic_cast<features::campaign::PveMyTeamPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::campaign::kPveMyTeamPopup));
    ASSERT_NE(popup, nullptr);
    // The beaten waves were written after the room notice had been handled, so the popup needs
    // this message to redraw with them.
    core::MsgManager::Instance().SendMsg(core::MsgID::MULTI_PVE_UPDATE_ROOM_INFO);
    frames(3);
    const std::string waves = std::string(kRoom) + "Waves/Wave";
    for (int i = 0; i < 3; ++i) {
        auto* w = find(waves + std::to_string(i))->getComponent<gui::UIWidget>();
        // Saturation 0 is grey and 1 is full colour. The mark and the greying must go together on
        // every card.
        EXPECT_EQ(w->saturation(), i < 2 ? 0.0f : 1.0f) << i;
        EXPECT_EQ(shown(waves + std::to_string(i) + "/Mark"), i < 2) << i;
    }
}

TEST_F(PveScreens, TheMapMarksPassedNextAndLockedMissionsAndTheTipItsWaves) {
    // Outside a room with one mission passed: mission 1 passed, 2 next, 3 locked and covered.
    bi::PBMsgBitchRequestProgressRes progress;
    // The index names the next mission to fight, so missions below it are passed: 2 means that
    // mission 1 is passed and mission 3 is not yet open.
    progress.set_upper_battle_index(2);
    deliver(bi::ID_S2C_BITCH_REQUEST_PROGRESS_RES, progress);
    auto* hub = dynamic_cast<features::campaign::PvePanel*>(
        ui::PanelManager::Instance().CheckPanelBase(features::campaign::kPvePanel));
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->currentMap(), nullptr);
    auto* map = hub->currentMap();
    // Nodes are numbered from 1 like the missions, while the mission list itself starts at index
    // 0.
    ASSERT_NE(map->node(3), nullptr);
    EXPECT_EQ(map->node(1)->status(), features::campaign::PveMapItem::Pass);
    EXPECT_EQ(map->node(2)->status(), features::campaign::PveMapItem::Next);
    EXPECT_EQ(map->node(3)->status(), features::campaign::PveMapItem::Not);
    const std::string page = std::string(kHub) + "GatePage/Drag/AreaItem";
    // The arrow belongs to the next mission alone, the covering light to the locked one and the
    // defeat mark to the passed one; each is checked on its own node.
    EXPECT_TRUE(shown(page + "2/Arrow"));
    EXPECT_FALSE(shown(page + "1/Arrow"));
    EXPECT_TRUE(shown(page + "3/Light"));
    EXPECT_FALSE(shown(page + "2/Light"));
    EXPECT_TRUE(shown(page + "1/Defeat"));

    // The battle tip during wave 3 of mission 2: two beaten waves.
    bi::PBMsgBitchEnterBattleRes reply;
    reply.set_is_enter_success(true);
    reply.set_upper_battle_index(2);
    // The reply's index is one past the wave being fought: 4 means that wave 3 is on, which leaves
    // two beaten waves and so two grey cards.
    reply.set_lower_battle_index(4);
    reply.add_fight_report()->set_fight_result(1);
    PvePlayerData::Instance().SetEnterBattleRes(reply);
    // A bare object with a label stands in for the battle screen's tip: the service writes the
    // label's text and adds the wave cards as children.
    engine::GameObject* tip = engine::GameObject::create("pveTip");
    tip->addComponent<gui::UILabel>();
    features::battle::hudServices().showTeamPveTip(*tip);
    // The key itself, because the fake text service has no pattern in which to put the numbers.
    EXPECT_EQ(tip->getComponent<gui::UILabel>()->text(), "Common_Num1OfNum2");
    ASSERT_EQ(tip->transform().childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* card = tip->transform().child(i)->gameObject();
        // The cards stand in a row at 0, 100 and 200.
        EXPECT_EQ(card->transform().localPosition().x, 100.0f * i);
        EXPECT_EQ(card->getComponent<gui::UIWidget>()->saturation(), i < 2 ? 0.0f : 1.0f);
        EXPECT_EQ(card->transform().find("Flag")->gameObject()->activeSelf(), i < 2);
    }
    // Drawing again has to remove the earlier cards first; without that the tip would hold six
    // after this call.
    features::battle::hudServices().showTeamPveTip(*tip);
    EXPECT_EQ(tip->transform().childCount(), 3) << "redrawn, not added to";
}

TEST_F(PveScreens, ANodeOpensItsMissionInfoAndTheRulesListEveryMission) {
    // Just two words for three missions, so that the third row of the rules list finds no word and
    // the case of a list too short is covered.
    features::campaign::campaignServices().text = [](const std::string& key) {
        return key == "Gift_Day" ? std::string("first,second") : key;
    };
    bi::PBMsgBitchRequestProgressRes progress;
    progress.set_upper_battle_index(2);  // mission 1 passed
    deliver(bi::ID_S2C_BITCH_REQUEST_PROGRESS_RES, progress);
    tap(std::string(kHub) + "GatePage/Drag/AreaItem1/Card");
    const std::string info = "UIRoot/PopupCanvas/PveBattleInfoPopup(Clone)/Center/";
    // Waiting for the third enemy makes sure that the cards checked below have been built.
    ASSERT_TRUE(frameUntil([&] { return find(info + "Enemies/Enemy2"); }));
    EXPECT_EQ(text(info + "Title"), "Pve_Mession The gate at dusk");
    EXPECT_EQ(find(info + "Enemies/Enemy2")->transform().localPosition().x, 240.0f);
    // The boss mark stands at the same x as the last enemy, so it moves with the number of
    // enemies.
    EXPECT_EQ(find(info + "Enemies/Boss")->transform().localPosition().x, 240.0f);
    EXPECT_NE(find(info + "Drops/Award1"), nullptr);
    EXPECT_TRUE(shown(info + "Defeated")) << "mission 1 is passed";
    // All enemies of a passed mission are beaten, hence the first card is grey here.
    EXPECT_EQ(find(info + "Enemies/Enemy0")->getComponent<gui::UIWidget>()->saturation(), 0.0f);
    tap(info + "BtnClose");
    // Both the manager's entry and the object must be gone before the next popup opens. It uses
    // the same path, so a leftover object would satisfy the next wait and the old title would be
    // read.
    ASSERT_TRUE(frameUntil([] {
        return !ui::PanelManager::Instance().CheckPanelBase("panels/PveBattleInfoPopup") &&
               !find("UIRoot/PopupCanvas/PveBattleInfoPopup(Clone)");
    }));
    tap(std::string(kHub) + "GatePage/Drag/AreaItem2/Card");
    ASSERT_TRUE(frameUntil([&] { return find(info + "Enemies/Enemy0"); }));
    EXPECT_EQ(text(info + "Title"), "Pve_Mession The inner courtyard");
    // Mission 2 is the next one and not passed, so the same popup now shows no defeat mark.
    EXPECT_FALSE(shown(info + "Defeated"));
    tap(info + "BtnClose");
    ASSERT_TRUE(frameUntil([] { return !find("UIRoot/PopupCanvas/PveBattleInfoPopup(Clone)"); }));

    tap(std::string(kHub) + "Buttons/BtnRules");
    const std::string rules = "UIRoot/PopupCanvas/PveExplainPopup(Clone)/Center/";
    // The third row is the last mission's, so once it is there the rows before it can be read as
    // well.
    ASSERT_TRUE(frameUntil([&] { return find(rules + "Rows/Row2"); }));
    EXPECT_EQ(find(rules + "Rows/Row2")->transform().localPosition().y, -280.0f);
    EXPECT_EQ(text(rules + "Rows/Row1/Name"), "The inner courtyard");
    EXPECT_EQ(text(rules + "Rows/Row1/Mission"), "Pve_Mession");
    EXPECT_EQ(text(rules + "Rows/Row2/Mission"), "") << "no word: left as it was";
    EXPECT_EQ(text(rules + "OpenTime"),
              features::campaign::PveMissionConfigData::Instance().getExplainData().Opentime);
}

TEST_F(PveScreens, TheWinPopupPairsRowsWithDropsAndPagesAStripOfFive) {
    app::PlayerData::Instance().guildBase.emplace().set_guild_id(88);
    // The empty member sits between the two real ones on purpose: rows and drops have to skip it
    // together, so that role 5 in place 2 gets the second drop entry and not none.
    joinRoom({shownMember(kMe, 2), bi::PBBitchRoomMemberInfo(), shownMember(5, 2, 88)}, kMe);
    auto drops = std::make_shared<std::vector<module_battle::PBBattleDrop>>(2);
    // Five drops for the first row make its strip longer than the three that fit; the second row
    // gets a single drop and so has nothing to page.
    for (int i = 0; i < 5; ++i) (*drops)[0].mutable_drop_list()->add_props_list()->set_props_num(12000 + i);
    (*drops)[1].mutable_drop_list()->add_props_list()->set_props_num(3);
    auto bundle = core::Bundle::create();
    // The popup reads the drops from the bundle under this key, as a shared list with one entry
    // per row.
    bundle->setValue("award", drops);
    std::vector<std::pair<int32_t, int32_t>> levelChecks;
    // Records what the popup asks and answers no. The popup is expected to ask once.
    features::battle::resultServices().checkLevelUp = [&](int32_t a, int32_t b) {
        levelChecks.emplace_back(a, b);
        return false;
    };
    ui::PanelManager::Instance().ShowPopup(features::campaign::kPveBattleWinPopup, bundle);
    const std::string rows = "UIRoot/PopupCanvas/PveBattleWinPopup(Clone)/Center/Rows/";
    ASSERT_TRUE(frameUntil([&] { return find(rows + "Row1"); }));
    EXPECT_EQ(levelChecks, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    // The opening: the rows' panel starts clear, the title rises from 160 to 280 while the
    // scroll opens, the face shows after 0.5 s and the rows fade in from 0.9 s.
    const std::string win = "UIRoot/PopupCanvas/PveBattleWinPopup(Clone)/";
    auto* rowsPanel = find(win + "Center")->getComponent<gui::UIPanel>();
    ASSERT_NE(rowsPanel, nullptr);
    EXPECT_EQ(rowsPanel->alpha(), 0.0f);
    EXPECT_FALSE(shown(win + "Offset/FaceAni"));
    // Part of the way through the opening the game times.
    ASSERT_TRUE(run("wait 0.6s\n"));
    // At 0.6 s the rise and the scroll are complete. The scroll's width and the width of the clip
    // region have to match, since the clip uncovers the words as the scroll opens.
    EXPECT_FLOAT_EQ(find(win + "Offset/Title")->transform().localPosition().y, 280);
    EXPECT_EQ(find(win + "Offset/Title/Scroll")->getComponent<gui::UIWidget>()->width(), 280);
    EXPECT_EQ(find(win + "Offset/Title/TittleGo/Root/WordCliping")
                  ->getComponent<gui::UIPanel>()
                  ->baseClipRegion(),
              (engine::Vec4{0, 0, 280, 80}));
    EXPECT_TRUE(shown(win + "Offset/FaceAni"));
    EXPECT_TRUE(shown(win + "Offset/Title/Glow"));
    // The rest of the opening: the popup steps its own timeline, so the wait is for the rows.
    ASSERT_TRUE(frameUntil([&] { return rowsPanel->alpha() == 1.0f; }));
    EXPECT_EQ(find(rows + "Row2"), nullptr) << "the empty entry makes no row";
    EXPECT_TRUE(shown(rows + "Row0/Me"));
    EXPECT_TRUE(shown(rows + "Row1/SameGuild"));
    EXPECT_NE(find(rows + "Row0/Strip/Drop4"), nullptr);
    EXPECT_NE(find(rows + "Row1/Strip/Drop0"), nullptr) << "row 1 takes drop 1";
    auto* strip = &find(rows + "Row0/Strip")->transform();
    const float x0 = strip->localPosition().x;
    auto* row = find(rows + "Row0")->getComponent<features::campaign::PveResultItem>();
    // The number of steps is the drops beyond the three that fit: 5 - 3 = 2. One drop gives no
    // step.
    EXPECT_EQ(row->maxStep, 2);
    // The row moves its strip itself: a wait for the strip at rest.
    const std::string still = "waitstill " + rows + "Row0/Strip\n";
    // The second tap comes while the strip still moves, so two taps make one step of 100.
    ASSERT_TRUE(run("tap " + rows + "Row0/BtnNext\ntap " + rows + "Row0/BtnNext\n" + still));
    EXPECT_FLOAT_EQ(strip->localPosition().x, x0 - 100) << "a tap while moving is ignored";
    // Two more taps, each after the strip has come to rest: the first goes from step 1 to step 2,
    // and the second finds the last step reached and changes nothing.
    ASSERT_TRUE(run("tap " + rows + "Row0/BtnNext\n" + still + "tap " + rows + "Row0/BtnNext\n" + still));
    EXPECT_FLOAT_EQ(strip->localPosition().x, x0 - 200) << "two steps at most";
    EXPECT_EQ(row->index, 2);
    auto* short_ = find(rows + "Row1")->getComponent<features::campaign::PveResultItem>();
    ASSERT_TRUE(run("tap " + rows + "Row1/BtnNext\nwaitstill " + rows + "Row1/Strip\n"));
    EXPECT_EQ(short_->index, 0) << "three drops or fewer do not page";
}

TEST_F(PveScreens, DraggingAnOrderCardOntoAnotherSlotSwapsAndClosingSendsTheOrder) {
    joinRoom({shownMember(kMe, 2), shownMember(5, 2)}, kMe);
    bi::PBMsgBitchBattleSequenceRes order;
    // The server's order fills the slots from the first on, so the popup opens with the player,
    // role 5 and an empty third slot.
    order.add_role_id(kMe);
    order.add_role_id(5);
    deliver(bi::ID_S2C_BITCH_BATTLE_SEQUENCE_RES, order);
    tap(std::string(kRoom) + "BtnSort");
    const std::string popup = "UIRoot/PopupCanvas/PveBuZhenPopup(Clone)/Center/";
    ASSERT_TRUE(frameUntil([&] { return find(popup + "Point2/Item2"); }));
    EXPECT_FALSE(shown(popup + "Point2/Item2/Card")) << "the third slot is empty";
    // The first card onto the empty third slot, then the card now second onto the first.
    ASSERT_TRUE(run("drag " + popup + "Point0/Item0/Card 360 0 0.5\nwaitidle UIRoot\n"));
    // Slots stand 180 apart. The drag above moved two slots and swapped with the empty one:
    // player, 5, empty became empty, 5, player. This one gives 5, empty, player. A card keeps its
    // item name but moves under the slot it landed on, so the same card is Point0/Item1 in the
    // next drag.
    ASSERT_TRUE(run("drag " + popup + "Point1/Item1/Card -180 0 0.5\nwaitidle UIRoot\n"));
    // A release far from every slot glides back and changes nothing.
    ASSERT_TRUE(run("drag " + popup + "Point0/Item1/Card 0 250 0.5\nwaitidle UIRoot\n"));
    EXPECT_EQ(count(bi::ID_C2S_BITCH_BATTLE_SEQUENCE_REQ), 0) << "nothing before the close";
    tap(popup + "BtnClose");
    ASSERT_TRUE(sentSoon(bi::ID_C2S_BITCH_BATTLE_SEQUENCE_REQ, 1));
    // The gap in the middle slot is dropped when the order is read from left to right, so 5,
    // empty, player is sent as two ids.
    auto sent = server.frames().back().as<bi::PBMsgBitchBattleSequenceReq>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(std::vector<int32_t>(sent->role_id().begin(), sent->role_id().end()),
              (std::vector<int32_t>{5, kMe})) << "the empty slot left out";

    // A room change closes an open order popup with a notice and sends nothing.
    tap(std::string(kRoom) + "BtnSort");
    ASSERT_TRUE(frameUntil([&] { return find(popup + "Point0/Item0"); }));
    // A third member joins while the order popup is open, so the order being edited no longer fits
    // the room.
    joinRoom({shownMember(kMe, 2), shownMember(5, 2), shownMember(6, 2)}, kMe);
    frames(10);
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase("panels/PveBuZhenPopup"), nullptr);
    EXPECT_EQ(toasts.back(), "Pve_Team_Info_Change");
    // Still the one request from the earlier close: being closed by a room change must not send an
    // order made for the old team.
    EXPECT_EQ(count(bi::ID_C2S_BITCH_BATTLE_SEQUENCE_REQ), 1);
}

// The room screen redraws a little after each room notice. An order popup opened in between
// has seen that notice: it stays open without the team-changed notice, and one back key then
// closes it alone, sending the order; the room under it neither asks to leave nor misses the
// next tap. The room's own back key still asks.
TEST_F(PveScreens, TheOrderPopupOpenedRightAfterARoomNoticeStaysAndTakesTheBackKeyAlone) {
    std::vector<std::string> alerts;
    // Catches the room's leave question as text, so the test can count how often it was asked and
    // by which key press.
    features::campaign::campaignServices().showAlert = [&](const features::campaign::CampaignAlert& a) {
        alerts.push_back(a.content);
        return true;
    };
    joinRoom({shownMember(kMe, 2), shownMember(5, 2)}, kMe);
    bi::PBMsgBitchBattleSequenceRes order;
    order.add_role_id(kMe);
    order.add_role_id(5);
    deliver(bi::ID_S2C_BITCH_BATTLE_SEQUENCE_RES, order);
    // The setup may have caused notices of its own, so the later checks compare with this number
    // and not with zero.
    const size_t toastsBefore = toasts.size();
    // The same room again (as the answer to a room request), the order popup opened at once.
    bi::PBMsgBitchRoomInfoRes again;
    again.set_room_id(31);
    again.set_captain_id(kMe);
    // One above the version joinRoom sends, which lets the wait below tell that this notice, and
    // not the first one, has been handled.
    again.set_room_version(5);
    again.set_room_status(md::E_ROOM_STATUS_CAN_JOIN);
    *again.add_member_info() = shownMember(kMe, 2);
    *again.add_member_info() = shownMember(5, 2);
    // Sent directly and not through deliver, whose extra frames would let the room's delayed
    // redraw pass before the order popup is open.
    server.send(bi::ID_S2C_BITCH_ROOM_INFO_RES, again);
    ASSERT_TRUE(server.waitIdle());
    ASSERT_TRUE(frameUntil([] { return PvePlayerData::Instance().getMyRoomVersion() == 5; }));
    // Opened through the manager because a tap on the sort button would add waiting frames and
    // lose the moment between notice and redraw.
    ui::PanelManager::Instance().ShowPopup("panels/PveBuZhenPopup");
    const std::string popup = "UIRoot/PopupCanvas/PveBuZhenPopup(Clone)/Center/";
    ASSERT_TRUE(frameUntil([&] { return find(popup + "Point2/Item2"); }));
    // Long enough for the redraw to arrive with the popup open, which is the case under test.
    frames(10);
    ASSERT_NE(ui::PanelManager::Instance().CheckPanelBase("panels/PveBuZhenPopup"), nullptr)
        << "the redraw of the notice it opened on leaves the order popup open";
    EXPECT_EQ(toasts.size(), toastsBefore) << "no team-changed notice";

    // The key goes through the manager that picks the receiver, not to a popup directly, so the
    // test covers which of the two open popups takes it.
    auto& keys = core::BackKeyManager::Instance();
    EXPECT_TRUE(keys.onBackKey());
    ASSERT_TRUE(sentSoon(bi::ID_C2S_BITCH_BATTLE_SEQUENCE_REQ, 1));
    auto sent = server.frames().back().as<bi::PBMsgBitchBattleSequenceReq>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(std::vector<int32_t>(sent->role_id().begin(), sent->role_id().end()),
              (std::vector<int32_t>{kMe, 5})) << "the order as it was";
    // The closing and any wrongly passed-on key need a few frames to show before the checks that
    // follow.
    frames(5);
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase("panels/PveBuZhenPopup"), nullptr);
    EXPECT_TRUE(alerts.empty()) << "no leave question from the same key";

    // The room is on top again: a tap on ready goes out, and its back key asks to leave.
    tap(std::string(kRoom) + "Places/Place0/Root/BtnReady");
    // The request going out shows that no part of the closed popup still covers the room or takes
    // its taps.
    EXPECT_TRUE(sentSoon(bi::ID_C2S_BITCH_MEMBER_PREPARE_STATUS_REQ, 1));
    EXPECT_TRUE(keys.onBackKey());
    // One question after two key presses: the first press went to the order popup and the second
    // to the room.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back(), "Pve_Leave_Team_Tips");
    // The second key must not send the order again, as its popup is already gone.
    EXPECT_EQ(count(bi::ID_C2S_BITCH_BATTLE_SEQUENCE_REQ), 1);
    EXPECT_EQ(toasts.size(), toastsBefore);
}

TEST_F(PveScreens, TheHubLanternFollowsTheMapTurnsByDragAndFlickAndOpensTheFacingMission) {
    std::vector<std::string> sounds;
    ui::UIClickSound::install([&](const std::string& path) { sounds.push_back(path); });
    config::ProtoManager::Instance().setProto(std::make_shared<config::NPCHeroConfig>(), true);
    const std::string lantern = std::string(kHub) + "Lantern/";
    const std::string drum = lantern + "DrumCurrent/";
    // Faces count from 0 and missions from 1, so face 1 belongs to mission 2.
    auto face = [&](int i) { return drum + "Body/FaceTemplate" + std::to_string(i); };
    ASSERT_NE(find(drum), nullptr) << "the hub fills a working copy of the lantern";
    EXPECT_FALSE(shown(lantern + "Drum")) << "the template stays hidden";
    auto* view = find(drum)->getComponent<features::campaign::MapLanternView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->amount(), 3);
    EXPECT_EQ(view->currentIndex(), 0);
    EXPECT_TRUE(shown(face(0)));
    EXPECT_TRUE(shown(face(1)));
    EXPECT_FALSE(shown(face(2))) << "only the facing stage and its neighbours";
    const auto& missions =
        features::campaign::PveMissionConfigData::Instance().getAllMissionConfig();
    EXPECT_EQ(text(face(1) + "/Name"), missions[1].Name);

    // One mission passed: the old lantern slides out to the left, the refilled one comes in on
    // mission 2 with mission 3 locked, and the unlock effect flashes.
    bi::PBMsgBitchRequestProgressRes progress;
    progress.set_upper_battle_index(2);
    deliver(bi::ID_S2C_BITCH_REQUEST_PROGRESS_RES, progress);
    auto* controller = find(lantern)->getComponent<features::campaign::MapLanternControllerView>();
    ASSERT_NE(controller, nullptr);
    // The switch is still running after the frames that deliver ran, so the next line waits for
    // its end, with a limit, before looking at the new lantern.
    EXPECT_TRUE(controller->controller().switching());
    ASSERT_TRUE(frameUntil([&] { return !controller->controller().switching(); }, 120));
    // Looked up again rather than using the pointer from before the switch, since the lantern at
    // this path has been refilled meanwhile.
    view = find(drum)->getComponent<features::campaign::MapLanternView>();
    EXPECT_EQ(view->currentIndex(), 1);
    EXPECT_EQ(find(drum)->transform().localPosition(), (engine::Vec3{0, 0, 0})) << "back home";
    // Face 2 was hidden while mission 1 faced the viewer. With mission 2 in front it is a
    // neighbour and becomes visible, with its lock.
    EXPECT_TRUE(shown(face(2)));
    EXPECT_TRUE(shown(face(2) + "/Lock"));
    EXPECT_FALSE(shown(face(1) + "/Lock"));
    EXPECT_NE(find(lantern + "DrumCurrent/UnlockEffect(Clone)"), nullptr);
    // Each face asks for its enemy leader's portrait; the sample has no such picture, so the
    // frame stays up without a texture.
    const auto picture = features::campaign::pveMissionPicture(missions[1].NpcId);
    EXPECT_FALSE(picture.path.empty());
    EXPECT_EQ(view->surface(1)->face().heroRes(), picture.path);
    EXPECT_EQ(view->surface(1)->face().texture(), nullptr);
    frames(3);
    // The faces beside the viewer are darker than the facing one.
    EXPECT_LT(view->surface(2)->color().r, view->surface(1)->color().r);

    // A short slow drag turns the drum a little and snaps back to the same stage.
    ASSERT_TRUE(run("drag " + lantern + "SlideArea -40 0 1\nwait 30\n"));
    EXPECT_EQ(view->currentIndex(), 1);
    // One stage is a sixth of a turn, so stage 1 rests at 60 degrees and stage 2 at 120. The drag
    // covered 40 in one second, too slow for a flick, and the drum returns to 60.
    EXPECT_NEAR(view->lantern().shownAngle(), 60, 0.01);
    EXPECT_TRUE(sounds.empty()) << "no flick";

    // A quick drag to the left flicks on to the last stage; the map follows the facing node.
    ASSERT_TRUE(run("drag " + lantern + "SlideArea -300 0 0.2\nwait 40\n"));
    // This drag is much faster, 300 in 0.2 s, and moves on one stage. The sound is played for the
    // flick and not for the snap back above.
    EXPECT_EQ(view->currentIndex(), 2);
    EXPECT_FALSE(view->lantern().snapping());
    EXPECT_NEAR(view->lantern().shownAngle(), 120, 0.01);
    EXPECT_EQ(sounds,
              (std::vector<std::string>{features::campaign::MapLanternController::kFlickSound}));
    auto* hub = dynamic_cast<features::campaign::PvePanel*>(
        ui::PanelManager::Instance().CheckPanelBase(features::campaign::kPvePanel));
    ASSERT_NE(hub, nullptr);
    auto* node3 = hub->currentMap()->node(3);
    ASSERT_NE(node3, nullptr);
    // The map scrolls by the node's height with the sign turned, kept between 253 and 892 so that
    // it does not run past its ends: a node at -500 gives 500, and one at -100 gives 253.
    EXPECT_EQ(find(std::string(kHub) + "GatePage/Drag")->transform().localPosition().y,
              std::clamp(-node3->transform().localPosition().y, 253.0f, 892.0f));

    // A tap opens the facing mission's info with the button sound; not while the room fights.
    PvePlayerData::Instance().SetFightStatus(features::campaign::E_ROOM_STATUS_IN_BATTE);
    // The same tap is made twice, first with the fight status set and then with it cleared, so the
    // guard and not a missed target explains the missing popup.
    tap(lantern + "ClickArea");
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase("panels/PveBattleInfoPopup"), nullptr);
    PvePlayerData::Instance().SetFightStatus(features::campaign::E_ROOM_STATUS_NULL);
    tap(lantern + "ClickArea");
    EXPECT_NE(ui::PanelManager::Instance().CheckPanelBase("panels/PveBattleInfoPopup"), nullptr);
    EXPECT_EQ(sounds.back(), features::campaign::MapLanternController::kClickSound);
    // The installed function refers to this test's local list, so it is taken out before the list
    // goes away.
    ui::UIClickSound::install(nullptr);
}

TEST_F(PveScreens, TheHubLanternsFacesStandRoundTheDrumSideBySide) {
    const std::string drum = std::string(kHub) + "Lantern/DrumCurrent";
    ASSERT_NE(find(drum), nullptr);
    frames(2);
    // In the drum's own frame (not turned): where a face's background stands and what it covers
    // seen from the front.
    const engine::Mat4 toDrum = find(drum)->transform().worldToLocalMatrix();
    // Where a face's background stands and how far it reaches from left to right, both in the
    // drum's frame, so the place of the lantern on the screen plays no part.
    struct Seen {
        engine::Vec3 centre;
        float left, right;
    };
    auto seen = [&](int index) {
        engine::GameObject* go = find(drum + "/Body/FaceTemplate" + std::to_string(index) + "/Background");
        EXPECT_NE(go, nullptr) << index;
        // Left starts at the largest float and right at the lowest, so the first corner replaces
        // both. A missing face returns these start values after the failed check.
        Seen s{{}, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
        if (!go) return s;
        s.centre = toDrum.multiplyPoint3x4(go->transform().position());
        // A turned face may have its corners in any left-to-right order, so the extent is the
        // smallest and largest x of them all.
        for (const engine::Vec3& corner : go->getComponent<gui::UIWidget>()->worldCorners()) {
            const float x = toDrum.multiplyPoint3x4(corner).x;
            s.left = std::min(s.left, x);
            s.right = std::max(s.right, x);
        }
        return s;
    };
    const Seen facing = seen(0), next = seen(1);
    // Both faces on the drum's rim, a sixth of a turn apart; the facing one square to the front.
    EXPECT_NEAR(std::hypot(facing.centre.x, facing.centre.z), 139, 0.01);
    // Height is left out: the distance in x and z from the drum's axis is its radius.
    EXPECT_NEAR(std::hypot(next.centre.x, next.centre.z), 139, 0.01);
    EXPECT_NEAR(facing.centre.x, 0, 0.01);
    // A sixth of a turn gives 139 times the sine of 60 degrees, about 120.4. The absolute value
    // allows the neighbour to stand on either side.
    EXPECT_NEAR(std::abs(next.centre.x), 139 * std::sin(std::numbers::pi / 3), 0.01);
    // From the front the neighbour shows beside the facing face, edge to edge, not over it.
    EXPECT_NEAR(facing.right - facing.left, 160, 0.01);
    // The facing face covers -80 to 80. The neighbour, turned by 60 degrees, looks 80 wide and
    // covers about 80.4 to 160.4, which leaves a gap of roughly 0.4: no overlap and no visible
    // hole. The choice of side keeps the gap's sign the same for a neighbour on the left.
    const float gap = next.centre.x > 0 ? next.left - facing.right : facing.left - next.right;
    EXPECT_GE(gap, -0.01f);
    EXPECT_LT(gap, 1.0f);
}

TEST_F(PveScreens, TheRoomTheMapTheInfoTheTipAndTheWinPopupShowTheirCards) {
    // The card parts and tables must be in place before a screen draws its cards. The hub was
    // opened earlier, in the fixture, so its map gets real cards when it is rebuilt after the room
    // notice.
    features::heroes::registerHeroesComponents();
    features::items::registerItemsComponents();
    features::items::registerItemTipsComponents();
    config::ProtoManager::Instance().setProto(std::make_shared<config::NPCHeroConfig>(), true);
    config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
    features::heroes::installHeroCardServices();
    features::items::installCombinedCardMaker();
    // Gives null both when no card was made and when the card is of another kind, so one check for
    // null covers presence and type.
    auto heroCard = [](const std::string& path) {
        return dynamic_cast<features::heroes::HeroCard*>(features::campaign::pveCardOf(find(path)));
    };
    const auto& missions = features::campaign::PveMissionConfigData::Instance();
    joinRoom({shownMember(kMe, 1), shownMember(5, 1)}, kMe, 3);
    core::MsgManager::Instance().SendMsg(core::MsgID::MULTI_PVE_UPDATE_ROOM_INFO);
    frames(3);
    // The room: one card per wave showing its team's leader, the passed two grey; a face card
    // per member.
    const features::campaign::PveMissionItem* first = missions.getMissionItemById(1);
    // Missions are looked up by their number from 1; members at index 1 put the room on this
    // mission.
    ASSERT_NE(first, nullptr);
    const std::string waves = std::string(kRoom) + "Waves/Wave";
    for (int i = 0; i < 3; ++i) {
        auto* card = heroCard(waves + std::to_string(i));
        ASSERT_NE(card, nullptr) << i;
        EXPECT_EQ(card->npcId(), features::campaign::pveNpcLeader(first->npcList[i])) << i;
        // Guards the comparison above: if the leader lookup gave 0 on both sides, the two would be
        // equal without any hero shown.
        EXPECT_NE(card->npcId(), 0);
        // The name under the card is the wave team's own name from the NPC table, while the
        // picture is that of the team's leader.
        EXPECT_EQ(text(waves + std::to_string(i) + "/Name"),
                  config::ProtoManager::Instance()
                      .getProto<config::NPCConfig>()
                      ->getNPCConfigData(first->npcList[i])
                      ->npcName());
    }
    EXPECT_NE(heroCard(std::string(kRoom) + "Places/Place0/Root/Card"), nullptr);
    EXPECT_NE(heroCard(std::string(kRoom) + "Places/Place1/Root/Card"), nullptr);

    // The rebuilt map: each node holds its mission's enemy leader.
    auto* node = heroCard(std::string(kHub) + "GatePage/Drag/AreaItem1/Card");
    ASSERT_NE(node, nullptr);
    // The node uses the mission's own NPC, not one of its three wave teams.
    EXPECT_EQ(node->npcId(), features::campaign::pveNpcLeader(first->NpcId));

    // The mission info: enemy cards with the hero tip on press, award cards with the item tip.
    ui::PanelManager::Instance().PopupVisible(features::campaign::kPveMyTeamPopup, false);
    frames(2);
    // The room popup was hidden above and not closed, so the tap can reach the map while the
    // room's data stays for the steps below.
    tap(std::string(kHub) + "GatePage/Drag/AreaItem1/Card");
    const std::string info = "UIRoot/PopupCanvas/PveBattleInfoPopup(Clone)/Center/";
    ASSERT_TRUE(frameUntil([&] { return find(info + "Enemies/Enemy0"); }));
    auto* enemy = heroCard(info + "Enemies/Enemy0");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->npcId(), features::campaign::pveNpcLeader(first->npcList[0]));
    ASSERT_FALSE(first->awardList.empty());
    auto* award = dynamic_cast<features::items::ItemCard*>(
        features::campaign::pveCardOf(find(info + "Drops/Award0")));
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->ItemId(), first->awardList[0]);
    // The hero tip belongs to a hold, so the script presses for half a second; a short tap would
    // not test it.
    ASSERT_TRUE(run("press " + info + "Enemies/Enemy0 0.5\nwait 3\n"));
    auto* tips = features::items::TipManager::Instance().Tips();
    ASSERT_NE(tips, nullptr) << "the hold showed the hero tip";
    ASSERT_TRUE(run("tap " + info + "BtnClose\nwait 10\n"));

    // The battle tip's wave cards show the teams' leaders.
    engine::GameObject* tip = engine::GameObject::create("pveTip");
    tip->addComponent<gui::UILabel>();
    features::battle::hudServices().showTeamPveTip(*tip);
    ASSERT_NE(tip->transform().find("Wave0"), nullptr);
    auto* waveCard = dynamic_cast<features::heroes::HeroCard*>(
        features::campaign::pveCardOf(tip->transform().find("Wave0")->gameObject()));
    ASSERT_NE(waveCard, nullptr);
    EXPECT_EQ(waveCard->npcId(), features::campaign::pveNpcLeader(first->npcList[0]));

    // The win popup: a face card per row, an item card per drop.
    auto drops = std::make_shared<std::vector<module_battle::PBBattleDrop>>(2);
    // Just the first entry gets a drop. The second stays empty, yet Row1 is still expected,
    // because rows are made for members and not for drops.
    auto* prop = (*drops)[0].mutable_drop_list()->add_props_list();
    prop->set_props_info_id(first->awardList[0]);
    prop->set_props_num(2);
    auto bundle = core::Bundle::create();
    bundle->setValue("award", drops);
    ui::PanelManager::Instance().ShowPopup(features::campaign::kPveBattleWinPopup, bundle);
    const std::string rows = "UIRoot/PopupCanvas/PveBattleWinPopup(Clone)/Center/Rows/";
    ASSERT_TRUE(frameUntil([&] { return find(rows + "Row1"); }));
    EXPECT_NE(heroCard(rows + "Row0/Face"), nullptr);
    auto* drop = dynamic_cast<features::items::ItemCard*>(
        features::campaign::pveCardOf(find(rows + "Row0/Strip/Drop0")));
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->ItemId(), first->awardList[0]);
}

TEST_F(PveScreens, TheWavePopupFadesInStrikesThePassedWaveAndAsksForTheNextWave) {
    std::vector<std::string> sounds;
    features::campaign::campaignServices().playSound = [&](const std::string& path) {
        sounds.push_back(path);
    };
    joinRoom({shownMember(kMe, 1), shownMember(5, 1)}, kMe, 2);  // wave 1 won: next wave 2
    // The popup appears between two waves of a running fight, so the room is put in that status
    // before it opens.
    PvePlayerData::Instance().SetFightStatus(features::campaign::E_ROOM_STATUS_IN_BATTE);
    ui::PanelManager::Instance().ShowPopup(features::campaign::kPvePassMissionPopup);
    const std::string popup = "UIRoot/PopupCanvas/PvePassMissionPopup(Clone)/";
    ASSERT_TRUE(frameUntil([&] { return find(popup + "Center/Waves/Wave2"); }));
    auto* panel = find(popup + "Center")->getComponent<gui::UIPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->alpha(), 0.0f) << "the waves fade in later";
    auto saturation = [&](int i) {
        return find(popup + "Center/Waves/Wave" + std::to_string(i))
            ->getComponent<gui::UIWidget>()
            ->saturation();
    };
    // The popup's timeline is the game's: fade, mark, grey and strike, each looked at in turn.
    ASSERT_TRUE(run("wait 2.05s\n"));
    // The waits add up to 2.05, 2.6 and 3.0 s, and the checks between them lie between the events:
    // the panel is visible with one sound played, then the strike has sounded, then the card is
    // grey. Changing a wait can move a check past an event.
    EXPECT_EQ(panel->alpha(), 1.0f);
    EXPECT_EQ(saturation(0), 1.0f) << "greyed a second after the mark";
    EXPECT_EQ(sounds.size(), 1u) << "the win sound; the strike's sound follows after 0.7 s";
    ASSERT_TRUE(run("wait 0.55s\n"));
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds.back(), "audio/sound/dj_04");
    ASSERT_TRUE(run("wait 0.4s\n"));
    EXPECT_EQ(saturation(0), 0.0f);
    // One wave is beaten, so just the first card loses its colour.
    EXPECT_EQ(saturation(1), 1.0f);
    EXPECT_EQ(saturation(2), 1.0f);

    // The countdown's end (timed by the game) asks for the next wave once and closes the popup.
    ASSERT_TRUE(run("wait 2.5s\n"));
    EXPECT_TRUE(frameUntil([] { return !find("UIRoot/PopupCanvas/PvePassMissionPopup(Clone)"); }));
    // Exactly one request: the countdown's end and the closing of the popup must not both ask for
    // the wave.
    EXPECT_TRUE(sentSoon(bi::ID_C2S_BITCH_ENTER_BATTLE_REQ, 1));
}

}  // namespace
}  // namespace campaigntest
