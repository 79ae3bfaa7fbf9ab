// One request and one reply of every server module against bytes written by hand from their
// field tags, both ways: the filled message encodes to the bytes, and the bytes decode to a
// message equal to it. The cases lean on what is easy to get wrong: tags with gaps or swapped
// between a request and its reply, defaults other than 0, unsigned and 64-bit fields,
// enumeration fields whose first member is not 0, and one field name used at one tag once
// singly and once as a list.
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/log.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_active_battle.pb.h"
#include "protocol/module_active_yy.pb.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_arts_exam.pb.h"
#include "protocol/module_auction.pb.h"
#include "protocol/module_bitch.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_boss.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_find_emperor.pb.h"
#include "protocol/module_friend.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/module_harem.pb.h"
#include "protocol/module_kungfuexam.pb.h"
#include "protocol/module_mail.pb.h"
#include "protocol/module_palace.pb.h"
#include "protocol/module_plunder.pb.h"
#include "protocol/module_rank.pb.h"
#include "protocol/module_shiqin.pb.h"
#include "protocol/module_shop.pb.h"
#include "protocol/module_tower.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "protocol/pb_gsa.pb.h"
#include "protocol/wire.h"
#include "wire_bytes.h"

namespace {

namespace gp = google::protobuf;
using namespace wire_bytes;

struct BytesCase {
    const char* name;
    std::function<std::unique_ptr<gp::Message>()> make;
    std::string expected;
};

template <typename T>
std::function<std::unique_ptr<gp::Message>()> filled(std::function<void(T&)> fill) {
    return [fill] {
        auto message = std::make_unique<T>();
        fill(*message);
        return message;
    };
}

class ModuleBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(ModuleBytes, EncodeToTheTagsAndDecodeBack) {
    const BytesCase& c = GetParam();
    std::unique_ptr<gp::Message> message = c.make();
    std::optional<std::string> bytes = protocol::encode(*message);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(hex(*bytes), hex(c.expected));

    std::shared_ptr<gp::Message> decoded = protocol::decode(*message->GetDescriptor(), c.expected);
    ASSERT_NE(decoded, nullptr);
    // Equivalent: a field set to its default reads back as an absent one.
    EXPECT_TRUE(gp::util::MessageDifferencer::Equivalent(*decoded, *message))
        << decoded->DebugString() << "\nagainst\n"
        << message->DebugString();
}

INSTANTIATE_TEST_SUITE_P(
    Protocol, ModuleBytes,
    testing::Values(
        // Mail: deletion numbers its fields 1, 2 and 4; the award reply swaps tags 2 and 3.
        BytesCase{"MailDeleteRequest", filled<module_mail::PBMsgC2SDeleteMailReq>([](auto& m) {
                      m.set_mailid(7);
                      m.set_mailtype(module_mail::EM_TYPE_GM2);
                      m.set_sub_type(2);
                  }),
                  number(1, 7) + number(2, 35) + number(4, 2)},
        BytesCase{
            "MailAwardReply", filled<module_mail::PBMsgS2CMailGetAwardRes>([](auto& m) {
                m.set_mailid(7);
                m.set_sequence_id(0x1'0000'0001ull);
                m.set_mailtype(1);
                m.mutable_drop_list();
            }),
            number(1, 7) + unsignedNumber(2, 0x1'0000'0001ull) + number(3, 1) + delimited(5, "")},
        // Friends.
        BytesCase{"FriendAddRequest",
                  filled<module_friend::PBMsgC2SAddPeopleReq>([](auto& m) { m.set_role_id(-3); }),
                  number(1, -3)},
        BytesCase{"FriendSendPropsReply", filled<module_friend::PBMsgS2CSendPropsRes>([](auto& m) {
                      m.set_role_id(1001);
                      m.set_remain_times(0);
                      m.set_status(module_friend::E_GO_QINGAN_STATUS);
                  }),
                  number(1, 1001) + number(3, 2)},
        // Activities: box 1 is the default and is left out; a lantern has no tag 2.
        BytesCase{"ActiveHappyRollBoxOneRequest",
                  filled<module_active::PBMsgHappyRollGetBoxAwardReq>([](auto& m) {
                      m.set_box_index(1);
                  }),
                  ""},
        BytesCase{"ActiveHappyRollBoxZeroRequest",
                  filled<module_active::PBMsgHappyRollGetBoxAwardReq>([](auto& m) {
                      m.set_box_index(0);
                  }),
                  number(1, 0)},
        BytesCase{"ActiveOpenLanternReply", filled<module_active::PBMsgOpenLanternRes>([](auto& m) {
                      m.mutable_lantern()->set_is_opened(true);
                      m.mutable_lantern()->set_word_id(12);
                      m.set_index(3);
                      m.set_poetry_id(4);
                  }),
                  delimited(1, number(1, 1) + number(4, 12)) + number(2, 3) + number(3, 4)},
        // Activity battles: damage is 64-bit; the reply's survived rounds default to 1.
        BytesCase{"ActiveBattleMogeFightRequest",
                  filled<module_active_battle::PBMsgTiaoZhanMogeFightReq>([](auto& m) {
                      m.set_damage(5'000'000'000ll);
                  }),
                  number(1, 5'000'000'000ll)},
        BytesCase{"ActiveBattleTerraceReply",
                  filled<module_active_battle::PBMsgQingLiangTaiFightRes>([](auto& m) {
                      m.set_survive_round(0);
                  }),
                  number(1, 0)},
        // Operation activities: a goal's kind defaults to 11, so kind 0 is written.
        BytesCase{"ActiveYYGetRewardRequest",
                  filled<module_active_yy::PBMsgXiaohaoActiveGetRewardReq>([](auto& m) {
                      m.set_active_id(9);
                      m.set_goal_id(2);
                  }),
                  number(1, 9) + number(2, 2)},
        BytesCase{"ActiveYYGoalRecord", filled<module_active_yy::PBXiaohaoGoalInfo>([](auto& m) {
                      m.set_goal_id(1);
                      m.set_status(module_active_yy::GOAL_COMPLETE);
                      m.set_goal_type(module_active_yy::XIAOHAO_DUOBAO);
                  }),
                  number(1, 1) + number(2, 1) + number(3, 0)},
        // Shops: the bag pack type travels unsigned; a buy reply's code is unsigned, so a
        // server failure code arrives as a large positive number.
        BytesCase{"ShopBagSpaceRequest",
                  filled<module_shop::PBMsgBuyPackGoodsConsumeGetReq>([](auto& m) {
                      m.set_shop_type(8);
                  }),
                  number(1, 8)},
        BytesCase{"ShopBuyReplyFailureCode", filled<module_shop::PBMsgShopBuyRes>([](auto& m) {
                      m.set_code(0xFFFF'FC18u);  // -1000 as the server writes it
                      m.set_shop_type(module_shop::SHOP_TYPE_MYSTICAL);
                      m.set_goods_id(5);
                  }),
                  unsignedNumber(1, 0xFFFF'FC18u) + number(2, 2) + number(3, 5)},
        // Auction: the sort key defaults to the price, and the enumeration has no 0.
        BytesCase{"AuctionSearchByPriceRequest",
                  filled<module_auction::PBMsgAHSearchReq>([](auto& m) {
                      m.add_props_list(4);
                      m.add_props_list(5);
                      m.set_search_type(module_auction::EM_AH_PRICE);
                      m.set_be_ascend(true);
                  }),
                  number(1, 4) + number(1, 5) + number(4, 1)},
        BytesCase{"AuctionBuyReply", filled<module_auction::PBMsgAHBuyRes>([](auto& m) {
                      m.set_sequence_id(~0ull);
                      m.set_buy_result(1);
                  }),
                  unsignedNumber(1, ~0ull) + number(2, 1)},
        // Ranks: the other reply set numbers its tail 10, 11 and 20; own ranks default to -1.
        BytesCase{"RankInfoRequest",
                  filled<module_rank::PBMsgGetRankInfoReq>([](auto& m) { m.set_rank_type(2); }),
                  number(1, 2)},
        BytesCase{"RankListReply", filled<module_rank::PBMsgRankListRes>([](auto& m) {
                      m.mutable_rank_role_level()->set_self_cur_rank(0);
                      m.mutable_rank_role_level()->set_self_pre_rank(-1);
                      m.set_rank_list_type(1);
                      m.set_begin_index(1);
                      m.set_client_param(3);
                  }),
                  delimited(1, number(2, 0)) + number(10, 1) + number(11, 1) + number(20, 3)},
        // Arena: the log id that a replay asks for is 64-bit.
        BytesCase{"ArenaFightRequest", filled<module_arena::PBMsgArenaFightReq>([](auto& m) {
                      m.set_fight_type(module_arena::E_ARENA_FIGHT_COMMON);
                      m.set_arena_rank(12);
                  }),
                  number(3, 12)},
        BytesCase{"ArenaFightLogReply", filled<module_arena::PBMsgArenaFightLogRes>([](auto& m) {
                      auto* log = m.mutable_battle_log()->add_log_list();
                      log->set_log_id(1ll << 40);
                      log->set_is_win(true);
                      log->set_rank_change(-2);
                  }),
                  delimited(1, delimited(1, number(1, 1ll << 40) + number(2, 1) + number(4, -2)))},
        // Plunder: the target kind defaults to a player (1), not to the member of value 0.
        BytesCase{"PlunderChallengeNpcRequest",
                  filled<module_plunder::PBPlunderChallengeResultReq>([](auto& m) {
                      m.set_role_id(88);
                      m.set_target_type(module_plunder::EM_NPC);
                      m.set_plunder_frag_id(3);
                  }),
                  number(1, 88) + number(2, 2) + number(3, 3)},
        BytesCase{"PlunderChallengePlayerRequest",
                  filled<module_plunder::PBPlunderChallengeResultReq>([](auto& m) {
                      m.set_target_type(module_plunder::EM_ROLE);
                  }),
                  ""},
        BytesCase{"PlunderChallengeReply",
                  filled<module_plunder::PBPlunderChallengeResultRes>([](auto& m) {
                      m.set_plunder_frag_id(3);
                      m.mutable_challenge_award();
                  }),
                  number(1, 3) + delimited(2, "")},
        // Guild: a card's title defaults to 2; the boss reply has no tag 4.
        BytesCase{"GuildCreateRequest", filled<module_guild::PBMsgCreateGuildReq>([](auto& m) {
                      m.set_guild_name("Lotus");
                  }),
                  delimited(1, "Lotus")},
        BytesCase{"GuildCardReply", filled<module_guild::PBMsgGuildBriefInfoCardRes>([](auto& m) {
                      m.set_guild_title(0);
                  }),
                  number(2, 0)},
        BytesCase{"GuildBossReply", filled<module_guild::PBMsgEnterGuildBossRes>([](auto& m) {
                      m.set_boss_id(3);
                      m.set_remain_num(2);
                  }),
                  number(3, 3) + number(5, 2)},
        // Guild match of one server and across servers.
        BytesCase{"GuildMatchBidRequest",
                  filled<module_guild_match::PBMsgGuildMatchBidReq>([](auto& m) {
                      m.set_guild_materials(500);
                  }),
                  number(1, 500)},
        BytesCase{"GuildMatchStatReply",
                  filled<module_guild_match::PBMsgGetGuildMatchStatRes>([](auto& m) {
                      m.set_guild_match_version(1);
                      m.set_match_type(2);
                      m.set_match_stat(4);
                  }),
                  number(1, 1) + number(4, 2) + number(5, 4)},
        BytesCase{"GlobalGuildMatchBiddingRequest",
                  filled<pb_ggm::PBC2SMsgBiddingReq>([](auto& m) { m.set_guild_materials(7); }),
                  number(1, 7)},
        BytesCase{"GlobalGuildMatchStatReply", filled<pb_ggm::PBS2CMsgStatRes>([](auto& m) {
                      m.mutable_stat()->set_match_version(1ll << 33);
                      m.mutable_stat()->set_stat(12);
                  }),
                  delimited(1, number(2, 1ll << 33) + number(4, 12))},
        // Cross-server single arena: a stage waits (1) unless it says otherwise.
        BytesCase{"GlobalArenaBuyFightTimesRequest",
                  filled<pb_gsa::PBMsgC2SBuyFightTimesReq>([](auto& m) { m.set_buy_times(2); }),
                  number(1, 2)},
        BytesCase{"GlobalArenaSignUpInfoReply", filled<pb_gsa::PBMsgS2CSignUpInfoRes>([](auto& m) {
                      m.set_is_sign_up(true);
                      m.set_role_stage(pb_gsa::E_STAGE_MIDDLE);
                      m.add_stage_data()->set_stage_status(pb_gsa::E_STAGE_UI_STATUS_WATING);
                      m.add_stage_data()->set_stage_status(pb_gsa::E_STAGE_UI_STATUS_FIGHTING);
                  }),
                  number(1, 1) + number(3, 2) + delimited(4, "") + delimited(4, number(5, 2))},
        // World boss.
        BytesCase{"WorldBossInspireRequest", filled<module_boss::PBMsgInspireReq>([](auto& m) {
                      m.set_inspire_type(module_boss::E_WORLD_BOSS_PROPS_INSPIRE);
                  }),
                  number(1, 2)},
        BytesCase{"WorldBossFightReply", filled<module_boss::PBMsgWorldBossFightRes>([](auto& m) {
                      m.set_fight_win(true);
                      m.set_role_damage(3'000'000'000ll);
                  }),
                  number(1, 1) + number(3, 3'000'000'000ll)},
        // Palace: the enter reply numbers its fields 1, 2, 3, 6 and 7.
        BytesCase{"PalaceRequest", filled<module_palace::PBMsgPalaceReq>([](auto& m) {
                      m.set_role_id(5);
                      m.set_palace_id(2);
                  }),
                  number(1, 5) + number(2, 2)},
        BytesCase{"PalaceEnterReply", filled<module_palace::PBMsgEnterPalaceRes>([](auto& m) {
                      m.mutable_explore_consume();
                      m.mutable_bless_consume();
                      m.mutable_curse_consume();
                  }),
                  delimited(3, "") + delimited(6, "") + delimited(7, "")},
        // Harem events: the explore request has no tag 3.
        BytesCase{"HaremExploreEventRequest",
                  filled<module_harem::PBHaremExploreEventReq>([](auto& m) {
                      m.set_event_id(4);
                      m.set_cur_step_id(2);
                      m.add_param3(1);
                      m.add_param3(-1);
                  }),
                  number(2, 4) + number(4, 2) + number(7, 1) + number(7, -1)},
        BytesCase{"HaremInfoReply", filled<module_harem::PBHaremInfoRes>([](auto& m) {
                      m.add_explore_point(6);
                      m.mutable_cur_step_data();
                  }),
                  number(1, 6) + delimited(3, "")},
        // Emperor search.
        BytesCase{"FindEmperorBattleResultRequest",
                  filled<module_find_emperor::PBEmperorFightBattleResultReq>([](auto& m) {
                      m.set_difficulty(1);
                      m.set_battle_id(1005);
                      m.set_fight_result(2);
                  }),
                  number(1, 1) + number(2, 1005) + number(3, 2)},
        BytesCase{"FindEmperorResetReply",
                  filled<module_find_emperor::PBEmperorResetRes>([](auto& m) {
                      m.set_remain_reset_num(0);
                      m.set_next_reset_cost(50);
                  }),
                  number(3, 50)},
        // Attending the emperor.
        BytesCase{"ShiqinSelectCustomerRequest",
                  filled<module_shiqin::PBMsgShiqinSelectCustomerReq>([](auto& m) {
                      m.set_customer_id(3);
                  }),
                  number(1, 3)},
        BytesCase{"ShiqinReply", filled<module_shiqin::PBMsgShiqinRes>([](auto& m) {
                      m.mutable_shiqin_info()->set_service_time(60);
                      m.mutable_shiqin_info()->set_left_time(30);
                  }),
                  delimited(1, number(3, 60) + number(4, 30))},
        // Team rooms: the filter and the room state default to 1, so 1 is left out.
        BytesCase{"BitchRoomListCanJoinRequest",
                  filled<module_bitch::PBMsgBitchRoomRequestListReq>([](auto& m) {
                      m.set_request_type(module_bitch::E_REQUEST_TYPE_CAN_JOIN);
                  }),
                  number(1, 2)},
        BytesCase{"BitchRoomInfoReply", filled<module_bitch::PBMsgBitchRoomInfoRes>([](auto& m) {
                      m.set_room_id(9);
                      m.set_room_status(module_define::E_ROOM_STATUS_NULL);
                  }),
                  number(1, 9) + number(4, 0)},
        // Military exam: the fight result has no tag 4; 13396 carries a square reply one way.
        BytesCase{"KungfuFightResultRequest",
                  filled<module_kungfuexam::PBMsgKungfuFightResultReq>([](auto& m) {
                      m.set_fight_result(1);
                      auto* hp = m.mutable_role_hp()->add_cur_hp();
                      hp->set_hero_index(2);
                      hp->set_cur_hp(900);
                      m.set_owner_id(77);
                  }),
                  number(1, 1) + delimited(2, delimited(1, number(1, 2) + number(3, 900))) +
                      number(5, 77)},
        BytesCase{"KungfuCureHeroInfoRequest",
                  filled<module_kungfuexam::PBMsgKungfuCureHeroInfoReq>([](auto& m) {
                      m.set_cure_type(1);
                      m.set_hero_index(4);
                  }),
                  number(1, 1) + number(2, 4)},
        BytesCase{"KungfuSquareReply", filled<module_kungfuexam::PBMsgKungfuSquareRes>([](auto& m) {
                      m.mutable_square();
                  }),
                  delimited(1, "")},
        // Arts exam.
        BytesCase{"ArtsExamOptionCommitRequest",
                  filled<module_arts_exam::PBMsgOptionCommitReq>([](auto& m) {
                      m.set_cur_quest_id(31);
                      m.set_commit_option(2);
                  }),
                  number(1, 31) + number(2, 2)},
        BytesCase{"ArtsExamCurQuestReply", filled<module_arts_exam::PBMsgCurQuestRes>([](auto& m) {
                      m.mutable_cur_exam_info()->add_stage_time(10);
                      m.mutable_cur_exam_info()->add_stage_time(20);
                      m.mutable_cur_exam_info()->set_remain_time(5);
                  }),
                  delimited(1, number(2, 10) + number(2, 20) + number(3, 5))},
        // Tower: tag 2 is one drop in a stage sweep and a list in a chapter sweep.
        BytesCase{
            "TowerEnterBattleRequest",
            filled<module_tower::PBMsgTowerEnterBattleReq>([](auto& m) { m.set_stage_id(17); }),
            number(1, 17)},
        BytesCase{"TowerStageSweepReply", filled<module_tower::PBMsgTowerSDStageRes>([](auto& m) {
                      m.mutable_battle_drop()->mutable_drop_list();
                  }),
                  delimited(2, delimited(1, ""))},
        BytesCase{"TowerChapterSweepReply",
                  filled<module_tower::PBMsgTowerSDChapterRes>([](auto& m) {
                      m.add_battle_drop();
                      m.add_battle_drop()->mutable_drop_list();
                  }),
                  delimited(2, "") + delimited(2, delimited(1, ""))}),
    [](const testing::TestParamInfo<BytesCase>& info) { return info.param.name; });

// Defaults of the wire contract as a reader sees them: fields absent from the body.
TEST(ModuleDefaults, AbsentFieldsReadAsTheirDefaults) {
    auto box = protocol::decode<module_active::PBMsgHappyRollGetBoxAwardReq>("");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->box_index(), 1);
    auto goal = protocol::decode<module_active_yy::PBXiaohaoGoalInfo>("");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->goal_type(), module_active_yy::XIAOHAO_GOAL_COUNT);
    EXPECT_EQ(goal->status(), module_active_yy::GOAL_ING);
    auto search = protocol::decode<module_auction::PBMsgAHSearchReq>("");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->search_type(), module_auction::EM_AH_PRICE);
    auto rank = protocol::decode<module_rank::PBRankList_RoleLevel>("");
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->self_cur_rank(), -1);
    EXPECT_EQ(rank->self_pre_rank(), -1);
    auto card = protocol::decode<module_guild::PBMsgGuildBriefInfoCardRes>("");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->guild_title(), 2);
    auto stage = protocol::decode<pb_gsa::PBStageData>("");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->stage_status(), pb_gsa::E_STAGE_UI_STATUS_WATING);
    auto prepare = protocol::decode<module_bitch::PBMsgBitchMemberPrepareStatusReq>("");
    ASSERT_NE(prepare, nullptr);
    EXPECT_EQ(prepare->prepare_status(), module_bitch::E_PREPARE_STATUS_NOT);
    auto terrace = protocol::decode<module_active_battle::PBMsgQingLiangTaiFightRes>("");
    ASSERT_NE(terrace, nullptr);
    EXPECT_EQ(terrace->survive_round(), 1);
}

// An enumeration field typed directly fails the whole message on a value it does not list, so
// the stage status 0, which its enumeration lacks, is refused.
TEST(ModuleDefaults, StageStatusZeroIsNoMember) {
    engine::LogCapture log;
    EXPECT_EQ(protocol::decode<pb_gsa::PBStageData>(number(5, 0)), nullptr);
    EXPECT_EQ(protocol::decode<pb_gsa::PBMsgS2CSignUpInfoRes>(delimited(4, number(5, 0))), nullptr);
    EXPECT_EQ(protocol::decode<module_auction::PBMsgAHSearchReq>(number(2, 0)), nullptr);
}

// A role reply the size of a real one, with defaults set explicitly at every depth (a hero
// whose whole base record holds defaults, lists whose entries shrink, 64-bit and -1 defaults):
// its bytes are the library's bytes of the same reply with those fields never set, and the
// reply without them encodes to exactly the library's bytes.
TEST(ModuleBytes, ARoleReplyEncodesAsTheLibraryWritesItWithoutItsDefaults) {
    module_core::PBMsgRoleBaseInfoRes withDefaults;
    module_core::PBMsgRoleBaseInfoRes reference;
    for (auto* role : {&withDefaults, &reference}) {
        role->set_rolename("Lady of the Court");
        role->set_roleid(100234);
        role->set_server_time(1'700'000'000'123u);
        role->mutable_numerical()->set_level(42);
        role->mutable_numerical()->mutable_energy()->set_energy(80);
    }
    withDefaults.mutable_numerical()->set_silver(-1);
    withDefaults.mutable_numerical()->set_gold(0);
    reference.mutable_numerical()->set_gold(0);  // gold's default is not 0: it is written
    for (int i = 1; i <= 120; ++i) {
        module_hero::PBHero* explicitHero =
            withDefaults.mutable_all_hero_info()->mutable_hero_list()->add_hero();
        module_hero::PBHero* plainHero =
            reference.mutable_all_hero_info()->mutable_hero_list()->add_hero();
        for (auto* hero : {explicitHero, plainHero}) {
            hero->set_pack_pos(i);
            hero->mutable_fight_info()->set_hp(5000 + i);
            for (int k = 1; k <= 3; ++k) {
                auto* scheme = hero->mutable_xinji()->add_xinji();
                if (k != 2) scheme->set_xinji_pos(k);
                scheme->set_xinji_id(300 + k);
            }
        }
        // Every third hero's base record holds only defaults: it stays, but empty.
        explicitHero->mutable_base_info()->set_hero_id(i % 3 == 0 ? 0 : 10000 + i);
        explicitHero->mutable_base_info()->set_hero_level(i % 60);
        if (i % 3 != 0) plainHero->mutable_base_info()->set_hero_id(10000 + i);
        if (i % 3 == 0) plainHero->mutable_base_info();
        if (i % 60 != 0) plainHero->mutable_base_info()->set_hero_level(i % 60);
        explicitHero->mutable_xinji()->mutable_xinji(1)->set_xinji_pos(0);
        explicitHero->mutable_fight_info()->set_atk(i % 2 == 0 ? 0 : 800 + i);
        if (i % 2 != 0) plainHero->mutable_fight_info()->set_atk(800 + i);
    }
    for (int i = 1; i <= 200; ++i) {
        auto* explicitGrid = withDefaults.mutable_props_pack()->mutable_player_pack_()->add_grid_list();
        auto* plainGrid = reference.mutable_props_pack()->mutable_player_pack_()->add_grid_list();
        for (auto* grid : {explicitGrid, plainGrid}) {
            grid->set_pos(i);
            grid->mutable_props()->mutable_props_info()->set_props_id(20000 + i);
        }
        explicitGrid->mutable_props()->mutable_props_info()->set_props_num(i % 5);
        if (i % 5 != 0) plainGrid->mutable_props()->mutable_props_info()->set_props_num(i % 5);
    }
    std::string library;
    ASSERT_TRUE(reference.SerializePartialToString(&library));
    std::string explicitLibrary;
    ASSERT_TRUE(withDefaults.SerializePartialToString(&explicitLibrary));
    ASSERT_NE(explicitLibrary, library);  // the explicit defaults are on the library's wire

    std::optional<std::string> encoded = protocol::encode(withDefaults);
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(hex(*encoded), hex(library));
    std::optional<std::string> plain = protocol::encode(reference);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(hex(*plain), hex(library));
    auto decoded = protocol::decode<module_core::PBMsgRoleBaseInfoRes>(*encoded);
    ASSERT_NE(decoded, nullptr);
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*decoded, reference));
}

}  // namespace
