// Real protocol messages against bytes written by hand from their field tags: defaults that
// are not 0, tags with gaps or swapped between a request and its reply, 64-bit and unsigned
// fields, and the two messages of the login road whose every tag is pinned.
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/log.h"
#include "protocol/catalogue.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_change_info.pb.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_dumpling.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_jewel.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_red_packet.pb.h"
#include "protocol/module_report.pb.h"
#include "protocol/module_snowman.pb.h"
#include "protocol/module_task.pb.h"
#include "protocol/module_title.pb.h"
#include "protocol/wire.h"
#include "wire_bytes.h"

namespace {

using namespace wire_bytes;
using google::protobuf::util::MessageDifferencer;

// Turns a function that fills a T into one that returns the encoded bytes, so a case table can
// hold messages of unrelated classes under one type. T has to be named at each use, because it
// cannot be deduced from a generic lambda.
template <typename T>
std::function<std::string()> encoded(std::function<void(T&)> fill) {
    // The filler is captured by copy, since the returned function is called long after the
    // argument of encoded is gone. Each call starts from a fresh message.
    return [fill] {
        T message;
        fill(message);
        std::optional<std::string> bytes = protocol::encode(message);
        // A refused encode becomes a marker text, so the case fails on the comparison instead of
        // dereferencing an empty optional.
        return bytes ? *bytes : std::string("<refused>");
    };
}

// One row of the table: a message to build and encode, and the exact bytes it must give.
struct SchemaCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // characters that gtest accepts there, such as letters and digits.
    const char* name;
    std::function<std::string()> encode;
    std::string expected;
};

class SchemaBytes : public testing::TestWithParam<SchemaCase> {};

// Both sides go through hex, so a mismatch prints as digits instead of raw, partly unprintable
// bytes.
TEST_P(SchemaBytes, MatchTheTags) {
    EXPECT_EQ(hex(GetParam().encode()), hex(GetParam().expected));
}

// The rule behind these rows is that protocol::encode leaves out an optional scalar whose value
// equals its schema default, even when a setter was called. A zero is therefore written wherever
// the default is something else. Elements of repeated fields, records that are present and
// required scalars are written regardless of their value. Fields come out in tag order, whatever
// the order of the setters.
INSTANTIATE_TEST_SUITE_P(
    Protocol, SchemaBytes,
    testing::Values(
        // Defaults other than 0.
        SchemaCase{"RoomStatusCanJoinIsTheDefault",
                   encoded<module_define::PBRoomBriefInfo>([](auto& m) {
                       m.set_room_status(module_define::E_ROOM_STATUS_CAN_JOIN);
                   }),
                   ""},
        SchemaCase{"RoomStatusNullIsWritten", encoded<module_define::PBRoomBriefInfo>([](auto& m) {
                       // Null is 0 but not the default of this field, so it has to travel. If it
                       // were dropped, the reader would take the room as open to join.
                       m.set_room_status(module_define::E_ROOM_STATUS_NULL);
                   }),
                   number(5, 0)},
        SchemaCase{"RoleLevelOneIsTheDefault", encoded<module_define::PBRoleDisplay>([](auto& m) {
                       // The two defaults differ: 1 for the level and 0 for the power. Both values
                       // match, so the whole message shrinks to no bytes.
                       m.set_role_lvl(1);
                       m.set_power(0);
                   }),
                   ""},
        SchemaCase{"PartialUpdateGoldZeroIsWritten",
                   encoded<module_core::PBRoleNumericalValue>([](auto& m) {
                       // The numbers of this record do not default to 0; level and silver default
                       // to -1. A gold of 0 is thus a real value that must be written, while the
                       // two fields at -1 vanish.
                       m.set_gold(0);
                       m.set_level(-1);
                       m.set_silver(-1);
                   }),
                   number(5, 0)},
        SchemaCase{"PartialUpdateEnergyRecord",
                   encoded<module_core::PBRoleNumericalValue>([](auto& m) {
                       // The default rule also holds inside a nested record: the energy of 0 is
                       // written and the refresh time of -1 is dropped. The result is 32 02 08 00,
                       // which is tag 6, length 2, then tag 1 with 0.
                       m.mutable_energy()->set_energy(0);
                       m.mutable_energy()->set_refresh_time(-1);
                   }),
                   delimited(6, number(1, 0))},
        SchemaCase{"GuildRecordDefaults", encoded<module_core::PBRoleGuildBase>([](auto& m) {
                       // Three fields of one record with three different defaults: -1, 1 and 0.
                       // Changing any of them in the schema would make bytes appear here.
                       m.set_guild_contribution(-1);
                       m.set_guild_level(1);
                       m.set_guild_id(0);
                   }),
                   ""},
        SchemaCase{"RoleBaseRoomStatusDefaultsToNull",
                   encoded<module_core::PBMsgRoleBaseInfoRes>([](auto& m) {
                       // The same enumeration has another default here than in PBRoomBriefInfo.
                       // There the can-join value is dropped; here it is written as 1, while the
                       // title flag of 1 is the default and disappears.
                       m.set_bitch_room_status(module_define::E_ROOM_STATUS_CAN_JOIN);
                       m.set_is_show_title(1);
                   }),
                   number(28, 1)},
        SchemaCase{"ShowSettingCarriesOnlyItsType",
                   encoded<module_core::PBMsgPlayerSettingsReq>([](auto& m) {
                       // The type goes out as 2. The param of 1 equals its default, so the reader
                       // gets it back from the schema and not from the bytes.
                       m.set_settings_type(module_core::E_PLAYER_SETTINGS_IS_SHOW_TITLE);
                       m.set_param(1);
                   }),
                   number(1, 2)},
        SchemaCase{
            "VipRequestAlwaysMinus9999",
            encoded<module_core::PBMsgGetRoleVipReq>([](auto& m) { m.set_vip_selected(-9999); }),
            number(1, -9999)},
        SchemaCase{
            "ClientDataFirstBattleStateZeroIsWritten",
            encoded<module_core::PBRoleClientData>([](auto& m) { m.set_first_bat_state(0); }),
            number(4, 0)},
        SchemaCase{"HeroTeamSlotZeroIsWritten", encoded<module_hero::PBHeroTeam>([](auto& m) {
                       // Slot 0 is a real slot and is written, while -1 is the default of both
                       // positions. A reader can therefore tell the first slot from a missing one.
                       m.set_team_pos(0);
                       m.set_pack_pos(-1);
                       m.set_square_pos(-1);
                   }),
                   number(1, 0)},
        SchemaCase{"HeroBondTypeIsTheDefault", encoded<module_hero::PBJoin>([](auto& m) {
                       // Only the type is dropped. The id is an element of a repeated field, and
                       // such elements are always written, here at tag 2.
                       m.set_join_type(module_hero::E_HERO_JOIN);
                       m.add_join_id(3);
                   }),
                   number(2, 3)},
        SchemaCase{"EquipmentBondCarriesItsType", encoded<module_hero::PBJoin>([](auto& m) {
                       // The equipment type is 2, which differs from the default, so it appears at
                       // tag 3.
                       m.set_join_type(module_hero::E_EQUIP_JOIN);
                   }),
                   number(3, 2)},
        SchemaCase{"HeroComposeTypeOneIsTheDefault",
                   encoded<module_hero::PBMsgHeroComposeReq>([](auto& m) {
                       // The compose type of 1 is dropped and only the position is left. The pet
                       // case below sends type 2 and so keeps it.
                       m.set_soul_pos(4);
                       m.set_compose_type(1);
                   }),
                   number(1, 4)},
        SchemaCase{
            "PetComposeCarriesItsType",
            encoded<module_hero::PBMsgHeroComposeRes>([](auto& m) { m.set_compose_type(2); }),
            number(2, 2)},
        SchemaCase{"OnePillIsTheDefault", encoded<module_hero::PBMsgHeroUseExpPillReq>([](auto& m) {
                       m.set_use_type(module_hero::USE_1_EXP_PILL);
                   }),
                   ""},
        SchemaCase{"SellPackDefaultsToStuff", encoded<module_hero::PBMsgSellPropsReq>([](auto& m) {
                       // The stuff pack is the default of the sell request, so selling from it
                       // needs no bytes. The pack size notice below has another default and must
                       // write the same value as 4.
                       m.set_pack_type(module_define::E_STUFF_PACK);
                   }),
                   ""},
        SchemaCase{"PackSizePackDefaultsToNone",
                   encoded<module_hero::PBMsgPackSizeNotify>([](auto& m) {
                       m.set_pack_type(module_define::E_STUFF_PACK);
                   }),
                   number(1, 4)},
        SchemaCase{"UpgradeOneLevelIsTheDefault",
                   encoded<module_hero::PBMsgUpgradeEquipReq>([](auto& m) {
                       // The default type leaves an empty body, which is still a valid request.
                       m.set_type(module_hero::E_UPGRADE_EQUIP_COMMON);
                   }),
                   ""},
        SchemaCase{"AutomaticUpgradeCarriesItsType",
                   encoded<module_hero::PBMsgUpgradeEquipRes>([](auto& m) {
                       // The automatic type is 2, so it is written at tag 1 of the reply.
                       m.set_type(module_hero::E_UPGRADE_EQUIP_AUTO);
                   }),
                   number(1, 2)},
        SchemaCase{
            "LoginAwardPageOfTenIsTheDefault",
            encoded<module_active::PBMsgLoginAwardSubListReq>([](auto& m) { m.set_num(10); }), ""},
        SchemaCase{"GuildFightRoleThreeIsTheDefault",
                   encoded<module_chat::PBChatContent2>([](auto& m) {
                       m.set_guild_match_chat_role_type(3);
                   }),
                   ""},
        SchemaCase{"SquareHeroNoneIsTheDefaultAdviserIsWritten",
                   encoded<module_fight::PBClientHeroInfo>([](auto& m) {
                       // The adviser is 2 and differs from the default, so it is written at tag 9.
                       m.set_square_hero_type(module_fight::SQUARE_HERO_ADVISER);
                   }),
                   number(9, 2)},
        // Negative values take ten bytes.
        SchemaCase{"LostBattleReturnCode", encoded<module_battle::PBMsgPassBattle>([](auto& m) {
                       // A negative int32 is sign-extended to 64 bits before it becomes a varint.
                       // With its tag, -1 takes eleven bytes: 08, nine times ff, then 01. The star
                       // count of 0 is the default and is left out.
                       m.set_returncode(-1);
                       m.set_result_star(0);
                   }),
                   number(1, -1)},
        SchemaCase{"WonBattleSendsNoReturnCode",
                   encoded<module_battle::PBMsgPassBattle>([](auto& m) {
                       // A return code of 0 is the default, so a won battle carries only its
                       // stars. The reader sees a win by the absence of tag 1.
                       m.set_returncode(0);
                       m.set_result_star(3);
                   }),
                   number(2, 3)},
        SchemaCase{"JewelWithoutLimit",
                   encoded<module_jewel::PBJewelInfo>([](auto& m) { m.set_jewel_num_limit(-1); }),
                   number(3, -1)},
        SchemaCase{
            "SnowmanProgressTakenAway",
            encoded<module_snowman::PBMsgSnowmanUsepropsRes>([](auto& m) { m.set_progress(-3); }),
            number(4, -3)},
        SchemaCase{"ErrorCodeTakesTenBytes",
                   encoded<module_core::PBMsgCommonErrorCode>([](auto& m) {
                       // The code of -10010 takes ten bytes after its tag. The two parameters are
                       // elements of repeated fields, so even 0 and the empty text are written, as
                       // 10 00 and 1a 00. Dropping them would change the number of parameters.
                       m.set_err_code(err_code::ERR_SILVER_NOT_ENOUGH);
                       m.add_err_para(0);
                       m.add_err_para_str("");
                   }),
                   number(1, -10010) + number(2, 0) + delimited(3, "")},
        SchemaCase{"RedPacketSourceMinusOne", encoded<module_red_packet::PBRedPacket>([](auto& m) {
                       // Enumeration values are encoded like int32, so a member of -1 also takes
                       // the ten-byte form.
                       m.set_from(module_red_packet::E_RED_PACKET_SRC_ERR);
                   }),
                   number(1, -1)},
        // Tags with gaps.
        SchemaCase{"BulkSellHasOnlyTagTwo", encoded<module_hero::PBMsgBulkSellReq>([](auto& m) {
                       // Repeated numbers are not packed: each element repeats the tag, giving 10
                       // 03 10 08. The packed form would be 12 02 03 08.
                       m.add_pack_pos(3);
                       m.add_pack_pos(8);
                   }),
                   number(2, 3) + number(2, 8)},
        SchemaCase{
            "EquipRefineReplyHasOnlyTagTwo",
            encoded<module_hero::PBMsgEquipRefineRes>([](auto& m) { m.mutable_change_value(); }),
            delimited(2, "")},
        SchemaCase{"JewelInlayReplyAtTagTwo",
                   encoded<module_jewel::PBMsgInlayJewelRes>([](auto& m) {
                       // The same record sits at tag 2 in the inlay reply and at tag 1 in the
                       // demount reply below, so the two replies are not interchangeable on the
                       // wire.
                       m.mutable_jewel_notify()->set_team_pos(1);
                   }),
                   delimited(2, number(1, 1))},
        SchemaCase{
            "JewelDemountReplyAtTagOne",
            encoded<module_jewel::PBMsgDemountJewelRes>([](auto& m) { m.mutable_jewel_notify(); }),
            delimited(1, "")},
        SchemaCase{"CommandActionsAtTagTwo", encoded<module_fight::PBCmdActAll>([](auto& m) {
                       // Three levels deep, built from the inside out: 1002 is the varint ea 07,
                       // so the action is 10 ea 07, its list 0a 03 10 ea 07, and the whole message
                       // 12 05 0a 03 10 ea 07.
                       m.add_all_cmd_list()->add_cmd_list()->set_actionid(1002);
                   }),
                   delimited(2, delimited(1, number(2, 1002)))},
        SchemaCase{"StageAwardsAtTagEight", encoded<module_battle::PBStageInfo>([](auto& m) {
                       m.set_star_max(3);
                       // Calling the mutable accessor is enough to make a record present. It is
                       // written as its tag and a length of 0 (42 00), since an empty record is
                       // not the same as a missing one.
                       m.mutable_star_award_list();
                       m.set_open_level(5);
                   }),
                   number(6, 3) + delimited(8, "") + number(10, 5)},
        SchemaCase{"BattleDailyAttemptsAtTagSix", encoded<module_battle::PBBattleInfo>([](auto& m) {
                       m.set_star(2);
                       m.set_basic_num(1);
                   }),
                   number(4, 2) + number(6, 1)},
        SchemaCase{"EquipmentRefiningAtTagThree", encoded<module_props::PBEquipObj2>([](auto& m) {
                       // The empty record at tag 1 is written because it is present; the refine
                       // degree follows at tag 3, with nothing at tag 2.
                       m.mutable_melt_info();
                       m.set_refine_degree(1);
                   }),
                   delimited(1, "") + number(3, 1)},
        SchemaCase{"TitleOwnedAtTagSeven", encoded<module_title::PBRoleTitle>([](auto& m) {
                       m.set_reamin_time(5);
                       m.set_is_get(1);
                   }),
                   number(2, 5) + number(7, 1)},
        SchemaCase{"TitleShowPropertyAtTagThree",
                   encoded<module_title::PBTitleShow>([](auto& m) { m.mutable_property(); }),
                   delimited(3, "")},
        SchemaCase{"GrowthFundBoughtAtTagFour",
                   encoded<module_active::PBMsgGrowUpAwardNotify>([](auto& m) {
                       m.set_is_open(2);
                       m.set_buy_flag(1);
                   }),
                   number(2, 2) + number(4, 1)},
        SchemaCase{"ChargeInfoSkipsTagsTwoAndThree",
                   encoded<module_charge::PBChargeInfo>([](auto& m) {
                       // The level is written at tag 1 and the empty award record at tag 4, with
                       // no bytes for the tags between them.
                       m.set_vip_level(1);
                       m.mutable_first_charge_awards();
                   }),
                   number(1, 1) + delimited(4, "")},
        SchemaCase{"ChatLineSkipsTagEleven", encoded<module_chat::PBChatContent2>([](auto& m) {
                       // Tag 10 is followed directly by tag 12; a text placed at tag 11 would not
                       // reach the speaker name.
                       m.set_government_lvl(2);
                       m.set_to_speaker_name("a");
                   }),
                   number(10, 2) + delimited(12, "a")},
        SchemaCase{"LoginActivityNoticeSkipsTagTwo",
                   encoded<module_core::PBMsgActiveListNotifyOnLogin>([](auto& m) {
                       m.mutable_active_list();
                       m.mutable_sign_in();
                   }),
                   delimited(1, "") + delimited(3, "")},
        // Tags swapped between related messages.
        SchemaCase{"MeltListsAtTheirTags", encoded<module_hero::PBMsgMeltPropsReq>([](auto& m) {
                       // In this request the equipment places have tag 2 and the soul fragments
                       // tag 3. The added fragment is an empty record and still takes two bytes.
                       m.add_equip_pos(5);
                       m.add_soul_frag();
                   }),
                   number(2, 5) + delimited(3, "")},
        SchemaCase{"MeltPreviewListsSwapped",
                   encoded<module_hero::PBMsgMeltPropsPreviewReq>([](auto& m) {
                       // The same two calls as in the melt request, but the preview has the tags
                       // the other way round. Because output follows the tags, the fragment now
                       // comes before the equipment place.
                       m.add_equip_pos(5);
                       m.add_soul_frag();
                   }),
                   delimited(2, "") + number(3, 5)},
        SchemaCase{
            "UpgradeRequestPlaceAtTagThree",
            encoded<module_hero::PBMsgUpgradeEquipReq>([](auto& m) { m.set_equip_index(2); }),
            number(3, 2)},
        SchemaCase{"UpgradeReplyCritAtThreePlaceAtFour",
                   encoded<module_hero::PBMsgUpgradeEquipRes>([](auto& m) {
                       // The place is set first but written last: it has tag 4 in the reply,
                       // against tag 3 in the request above, and the crit record takes tag 3. The
                       // crit number of 0 stays because it is a repeated element.
                       m.set_equip_index(2);
                       m.mutable_crit()->add_crit_num(0);
                   }),
                   delimited(3, number(1, 0)) + number(4, 2)},
        SchemaCase{"RedPacketOffer", encoded<module_red_packet::PBRedPacket>([](auto& m) {
                       // In the offer the level has tag 2 and the position tag 5.
                       m.set_vip_lvl(3);
                       m.set_position(1);
                   }),
                   number(2, 3) + number(5, 1)},
        SchemaCase{"RedPacketSendRequest",
                   encoded<module_red_packet::PBRedPacketSendReq>([](auto& m) {
                       // The same values as in the offer land elsewhere: the position of 1 is at
                       // tag 2 and the level of 3 at tag 3. Reusing the tags of the offer would
                       // turn the level into the position.
                       m.set_vip_lvl(3);
                       m.set_position(1);
                   }),
                   number(2, 1) + number(3, 3)},
        SchemaCase{"DumplingTwinKeepsTheSnowmanTags",
                   encoded<module_dumpling::PBMsgDumplingUsepropsRes>([](auto& m) {
                       m.set_target_dumpling_id(2);
                       m.set_cd_time(9);
                   }),
                   number(5, 2) + number(6, 9)},
        // 64-bit and unsigned fields.
        SchemaCase{"BulkSellSilverIs64Bit", encoded<module_hero::PBMsgBulkSellRes>([](auto& m) {
                       // The amount is above 4,294,967,295, the largest 32-bit value. A 32-bit
                       // field would keep only the low bits and give 705,032,704.
                       m.set_get_silver(5'000'000'000);
                   }),
                   number(1, 5'000'000'000)},
        SchemaCase{"ChargeActivityIdIs64Bit",
                   encoded<module_charge::PBChargeGetActivityAwardsReq>([](auto& m) {
                       // The id is a plain signed 64-bit varint, so -2 takes ten bytes. A zigzag
                       // field would write it as the single byte 03.
                       m.set_charge_id(-2);
                   }),
                   number(1, -2)},
        SchemaCase{"FaceFieldsAreUnsigned", encoded<module_change_info::PBFace>([](auto& m) {
                       // The type is above the int32 maximum of 2,147,483,647. As an unsigned
                       // number it takes five bytes; read as int32 it would be negative and take
                       // ten. The remaining days are signed, and their -1 is written.
                       m.set_face_type(4'000'000'000u);
                       m.set_left_day(-1);
                   }),
                   unsignedNumber(1, 4'000'000'000u) + number(5, -1)},
        SchemaCase{"ServerTimeIsUnsigned64", encoded<module_core::PBMsgTimeVerifyRes>([](auto& m) {
                       // The value needs 41 bits, so its varint takes six bytes and would not fit
                       // a 32-bit field.
                       m.set_server_time(1'700'000'000'123u);
                   }),
                   unsignedNumber(1, 1'700'000'000'123u)},
        SchemaCase{
            "TaskActiveThresholdIsUnsigned",
            encoded<module_task::PBMsgObtainActiveAwardReq>([](auto& m) { m.set_active_num(60); }),
            unsignedNumber(1, 60)},
        // Required fields of the second report format.
        SchemaCase{"ReportCommandUnitWritesEveryRequiredZero",
                   encoded<module_report::PBCmdUnit>([](auto&) {}),
                   number(1, 0) + number(2, 0) + number(3, 0) + number(4, 0) + number(5, 0)},
        SchemaCase{"ReportFightWithoutCommandHasNoTagThree",
                   encoded<module_report::PBFight>([](auto& m) {
                       // Neither the number at tag 4 nor the six numbers of the added square are
                       // set here, yet all are written as 0 because they are required. The command
                       // at tag 3 is a record that was never made present, so it is left out
                       // instead of being invented.
                       m.set_mapid(0);
                       m.add_square();
                   }),
                   number(1, 0) +
                       delimited(2, std::string(number(1, 0) + number(2, 0) + number(3, 0) +
                                                number(4, 0) + number(5, 0) + number(6, 0))) +
                       number(4, 0)}),
    [](const testing::TestParamInfo<SchemaCase>& info) { return info.param.name; });

// A plain protobuf parse returns false when a required field is missing. protocol::decode accepts
// such a body, so a partial report still gives an object with the fields that did arrive.
TEST(Protocol, RequiredRecordsParseWithoutTheirRequiredFields) {
    std::shared_ptr<module_report::PBFight> fight =
        protocol::decode<module_report::PBFight>(number(1, 3));
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->mapid(), 3);
    // Presence is the way to tell that the command did not arrive; reading it would just give an
    // empty default record.
    EXPECT_FALSE(fight->has_command());
}

TEST(Protocol, UnknownTagOfARealMessageTravelsOn) {
    // The command record has no tag 1; one that arrives is kept and written after tag 2.
    const std::string body = number(1, 5) + delimited(2, "");
    auto actions = protocol::decode<module_fight::PBCmdActAll>(body);
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->all_cmd_list_size(), 1);
    // The input 08 05 12 00 comes back as 12 00 08 05: nothing is lost, but the order changes, so
    // relayed bytes need not equal the received ones.
    EXPECT_EQ(hex(*protocol::encode(*actions)), hex(delimited(2, "") + number(1, 5)));
}

// Repeating a singular field is legal on the wire. The second role id replaces the first, while
// the second numerical record is merged into the first field by field.
TEST(Protocol, RoleBaseScalarTwiceLastWinsRecordTwiceMerges) {
    const std::string body =
        number(2, 1) + number(2, 2) + delimited(4, number(5, 5)) + delimited(4, number(7, 7));
    auto role = protocol::decode<module_core::PBMsgRoleBaseInfoRes>(body);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->roleid(), 2);
    // Gold came only from the first record and friendship only from the second. Both survive,
    // whereas replacing the record would have lost the gold.
    EXPECT_EQ(role->numerical().gold(), 5);
    EXPECT_EQ(role->numerical().friendship(), 7);
    // Neither record holds silver, so it still reads as its default of -1.
    EXPECT_EQ(role->numerical().silver(), -1);
}

TEST(Protocol, ErrorNoticeWithACodeNoEnumerationNamesDecodes) {
    // Codes are int32 on the wire, so one the client does not know still arrives.
    auto notice = protocol::decode<module_core::PBMsgCommonErrorCode>(number(1, -1811));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->err_code(), -1811);
    // Confirms that the sample code really lies outside the enumeration; otherwise the decode
    // above would show nothing about unknown codes.
    EXPECT_FALSE(err_code::eErrCode_IsValid(-1811));
}

// One bad enumeration value discards the whole reply, including the valid name before it. Plain
// protobuf parsing would keep the value among the unknown fields and succeed. An error code is a
// plain int32 and has no such check.
TEST(Protocol, RoomStatusOutsideItsEnumerationFailsTheWholeRoleReply) {
    engine::LogCapture log;
    const std::string body = delimited(1, "Lady") + number(28, 9);
    // The id passed along with the body is what lets the log line name the message and its number
    // next to the class.
    EXPECT_EQ(
        protocol::decode<module_core::PBMsgRoleBaseInfoRes>(body, module_core::ID_ROLE_BASE_RES),
        nullptr);
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error,
                     "cannot decode ID_ROLE_BASE_RES (1032) as "
                     "module_core.PBMsgRoleBaseInfoRes: field bitch_room_status (28) holds 9, "
                     "no member of module_define.ERoomStatus"))
        << log.text();
}

// The login request as the client fills it, against bytes written from the tags.
TEST(Golden, LoginRequest) {
    // Of the nineteen fields set here, five hold their defaults: password, session id, GM flag,
    // last user name and last user id. Their tags 2, 5, 23, 25 and 26 are therefore missing from
    // the expected bytes.
    module_core::PBMsgLoginInfoReq login;
    login.set_username("10086");
    login.set_passwd("");
    login.set_gameid(7);
    login.set_serverid("12");
    login.set_sessionid(0);
    login.set_os("Android");
    login.set_mac("02:00:00:00:00:00");
    login.set_eratingid(12);
    login.set_ad_id("ad-1");
    login.set_client_type(2);
    login.set_token("tok");
    login.set_cp_id("SM-PUL");
    login.set_sdk("1.0");
    login.set_modle_version("SM-G9");
    login.set_is_gm(0);
    login.set_version("1.2.3");
    login.set_last_username("");
    login.set_last_userid(0);
    login.set_palt_code("vela");

    const std::string expected =
        delimited(1, "10086") + number(3, 7) + delimited(4, "12") + delimited(6, "Android") +
        delimited(7, "02:00:00:00:00:00") + number(9, 12) + delimited(12, "ad-1") + number(13, 2) +
        delimited(14, "tok") + delimited(16, "SM-PUL") + delimited(17, "1.0") +
        delimited(21, "SM-G9") + delimited(24, "1.2.3") + delimited(27, "vela");
    EXPECT_EQ(hex(*protocol::encode(login)), hex(expected));

    // After a first role reply, the previous account goes with the next login.
    login.set_last_username("u1");
    // The same object is encoded again with only these two fields changed. Tags 25 and 26 now
    // appear between 24 and 27, and everything else stays byte for byte the same.
    login.set_last_userid(42);
    const std::string withPrevious =
        delimited(1, "10086") + number(3, 7) + delimited(4, "12") + delimited(6, "Android") +
        delimited(7, "02:00:00:00:00:00") + number(9, 12) + delimited(12, "ad-1") + number(13, 2) +
        delimited(14, "tok") + delimited(16, "SM-PUL") + delimited(17, "1.0") +
        delimited(21, "SM-G9") + delimited(24, "1.2.3") + delimited(25, "u1") + number(26, 42) +
        delimited(27, "vela");
    EXPECT_EQ(hex(*protocol::encode(login)), hex(withPrevious));
}

TEST(Golden, LoginRequestEveryTag) {
    // Values point back to their tags: a number equals its tag, and a text is the letter at that
    // place in the alphabet, apart from tag 27, which holds z. A field read from the wrong tag
    // therefore shows up as a wrong value.
    const std::string body =
        delimited(1, "a") + delimited(2, "b") + unsignedNumber(3, 3) + delimited(4, "d") +
        unsignedNumber(5, 5) + delimited(6, "f") + delimited(7, "g") + delimited(8, "h") +
        unsignedNumber(9, 9) + delimited(10, "j") + delimited(11, "k") + delimited(12, "l") +
        number(13, 13) + delimited(14, "n") + number(15, 15) + delimited(16, "p") +
        delimited(17, "q") + delimited(18, "r") + delimited(19, "s") + number(20, 20) +
        delimited(21, "u") + delimited(22, "v") + number(23, 23) + delimited(24, "x") +
        delimited(25, "y") + number(26, 26) + delimited(27, "z");
    auto login = protocol::decode<module_core::PBMsgLoginInfoReq>(body);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->username(), "a");
    EXPECT_EQ(login->passwd(), "b");
    EXPECT_EQ(login->gameid(), 3u);
    EXPECT_EQ(login->serverid(), "d");
    EXPECT_EQ(login->sessionid(), 5u);
    EXPECT_EQ(login->os(), "f");
    EXPECT_EQ(login->mac(), "g");
    EXPECT_EQ(login->identityid(), "h");
    EXPECT_EQ(login->eratingid(), 9u);
    EXPECT_EQ(login->hardware_sin1(), "j");
    EXPECT_EQ(login->hardware_sin2(), "k");
    EXPECT_EQ(login->ad_id(), "l");
    EXPECT_EQ(login->client_type(), 13);
    EXPECT_EQ(login->token(), "n");
    EXPECT_EQ(login->unix_time(), 15);
    EXPECT_EQ(login->cp_id(), "p");
    EXPECT_EQ(login->sdk(), "q");
    EXPECT_EQ(login->uid(), "r");
    EXPECT_EQ(login->idcode(), "s");
    EXPECT_EQ(login->adult(), 20);
    EXPECT_EQ(login->modle_version(), "u");
    EXPECT_EQ(login->ldid(), "v");
    EXPECT_EQ(login->is_gm(), 23);
    EXPECT_EQ(login->version(), "x");
    EXPECT_EQ(login->last_username(), "y");
    EXPECT_EQ(login->last_userid(), 26);
    EXPECT_EQ(login->palt_code(), "z");
    // No unknown fields means that the schema has a field of a fitting wire type for each of the
    // 27 tags.
    EXPECT_TRUE(login->GetReflection()->GetUnknownFields(*login).empty());
    // The body is already in tag order and holds no default value, so encoding it again must give
    // identical bytes.
    EXPECT_EQ(hex(*protocol::encode(*login)), hex(body));
}

TEST(Golden, RoleBaseReplyEveryTag) {
    // Covers tags 1 to 29 except 13, which has no field. Nested records hold just one value each:
    // tag 5, for example, goes through the hero list at tag 3 to the pack limit of 50 at tag 2.
    const std::string body =
        delimited(1, "Lady") + number(2, 77) + unsignedNumber(3, 1'700'000'000'123u) +
        delimited(4, number(5, 100)) + delimited(5, delimited(3, number(2, 50))) +
        delimited(6, number(2, 1)) + delimited(7, number(2, 30)) + delimited(8, number(4, 0)) +
        number(9, 5) + delimited(10, number(2, 1)) + delimited(11, number(1, 3)) +
        delimited(12, number(1, 9)) + number(14, 4) + delimited(15, "u1") + number(16, 11) +
        delimited(17, number(1, 2)) + number(18, 3) + number(19, 1000) + number(20, 2000) +
        number(21, 50) + number(22, 6) + delimited(23, delimited(1, number(1, 8))) + number(24, 1) +
        number(25, 2) + number(26, 0) + delimited(27, delimited(1, number(1, 4))) + number(28, 2) +
        number(29, 999);
    auto role = protocol::decode<module_core::PBMsgRoleBaseInfoRes>(body);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->rolename(), "Lady");
    EXPECT_EQ(role->roleid(), 77);
    EXPECT_EQ(role->server_time(), 1'700'000'000'123u);
    EXPECT_EQ(role->numerical().gold(), 100);
    EXPECT_EQ(role->all_hero_info().hero_list().pack_limit(), 50);
    EXPECT_EQ(role->task_list().is_cover(), 1);
    EXPECT_EQ(role->props_pack().player_pack_limit(), 30);
    // The battle state arrives as 0, which is not its default, so both presence and value are
    // checked. The value alone would not show that the field was in the body.
    EXPECT_TRUE(role->client_data().has_first_bat_state());
    EXPECT_EQ(role->client_data().first_bat_state(), 0);
    EXPECT_EQ(role->erating_id(), 5);
    EXPECT_EQ(role->government_salary().is_get(), 1);
    ASSERT_EQ(role->chat_expression().expression_list_size(), 1);
    EXPECT_EQ(role->chat_expression().expression_list(0), 3);
    ASSERT_EQ(role->advert_id().advert_id_size(), 1);
    EXPECT_EQ(role->advert_id().advert_id(0), 9);
    EXPECT_EQ(role->mail_count(), 4);
    EXPECT_EQ(role->user_name(), "u1");
    EXPECT_EQ(role->user_id(), 11);
    EXPECT_EQ(role->pet_list().choose_pet_pos(), 2);
    EXPECT_EQ(role->login_day(), 3);
    EXPECT_EQ(role->seven_begin_time(), 1000);
    EXPECT_EQ(role->seven_end_time(), 2000);
    EXPECT_EQ(role->seven_remain_time(), 50);
    EXPECT_EQ(role->friend_num(), 6);
    ASSERT_EQ(role->guqin_info().poems_size(), 1);
    EXPECT_EQ(role->guqin_info().poems(0).poem_id(), 8);
    EXPECT_EQ(role->is_show_vip_lvl(), 1);
    EXPECT_EQ(role->face_version(), 2);
    // 0 is the opposite of this flag's default of 1, so it must be read from the body and written
    // again below.
    EXPECT_EQ(role->is_show_title(), 0);
    ASSERT_EQ(role->fashion().fashion_info_size(), 1);
    EXPECT_EQ(role->fashion().fashion_info(0).fashion_id(), 4);
    EXPECT_EQ(role->bitch_room_status(), module_define::E_ROOM_STATUS_IN_BATTE);
    EXPECT_EQ(role->create_time(), 999);
    // Unknown fields are kept per message, so this covers the outer reply only. The tags inside
    // nested records are covered by the reads above.
    EXPECT_TRUE(role->GetReflection()->GetUnknownFields(*role).empty());
    // Equal bytes also show that none of the zeros in the body was taken for a default and
    // dropped.
    EXPECT_EQ(hex(*protocol::encode(*role)), hex(body));
}

// An empty reply is valid, and what the client then reads comes wholly from the schema defaults,
// which are not all 0.
TEST(Golden, RoleBaseReplyDefaultsAndTheMissingTag13) {
    auto role = protocol::decode<module_core::PBMsgRoleBaseInfoRes>("");
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->is_show_title(), 1);
    EXPECT_EQ(role->is_show_vip_lvl(), 0);
    EXPECT_EQ(role->bitch_room_status(), module_define::E_ROOM_STATUS_NULL);
    EXPECT_FALSE(role->has_client_data());
    // The numerical record is absent, but its accessor returns a default instance, so the level
    // reads as -1 without a null check.
    EXPECT_EQ(role->numerical().level(), -1);

    // Tag 13 belongs to no field. It does not make the decode fail and is kept as one unknown
    // field.
    auto withTag13 = protocol::decode<module_core::PBMsgRoleBaseInfoRes>(number(13, 1));
    ASSERT_NE(withTag13, nullptr);
    EXPECT_EQ(withTag13->GetReflection()->GetUnknownFields(*withTag13).field_count(), 1);
}

TEST(Protocol, EmptyBodiedRequestsEqualAllDefaultObjects) {
    for (protocol::MessageId id :
         {module_core::ID_C2S_ENTER_CUSTOM_FACE_REQ, module_core::ID_C2S_CLEAR_CUSTOM_FACE_CD_REQ,
          module_core::ID_C2S_CHARGE_END}) {
        // The class is looked up from the id and the direction, so the loop needs no generated
        // type for these requests.
        const google::protobuf::Descriptor* body =
            protocol::bodyType(id, protocol::Direction::ToServer);
        // A fatal check leaves the whole test, so the descriptor is not dereferenced when the
        // lookup gives null; the id is printed to tell which round failed.
        ASSERT_NE(body, nullptr) << id;
        EXPECT_EQ(body->field_count(), 0) << body->full_name();
        auto decoded = protocol::decode(*body, "");
        ASSERT_NE(decoded, nullptr);
        // An empty string is a successful encoding with nothing to send, unlike the empty optional
        // that stands for a refusal.
        EXPECT_EQ(*protocol::encode(*decoded), "");
    }
}

}  // namespace
