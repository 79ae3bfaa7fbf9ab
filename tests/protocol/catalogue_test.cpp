// The message ids as the schemas declare them: module ranges, body classes and directions.
#include "protocol/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "protocol/catalogue.pb.h"
#include "protocol/id_table.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_kungfuexam.pb.h"
#include "protocol/module_pet.pb.h"

namespace {

namespace gp = google::protobuf;
using protocol::Direction;
using protocol::IdInfo;

// What one id enumeration is expected to look like. The numbers are checked against its first and
// last declared members and also bound every member between them.
struct ModuleRange {
    const char* enumeration;
    int first;  // the begin member, or the first id where there is none
    int last;   // the end member, or the last id where there is none
    // Whether the first declared member is a range marker by isRangeName(), not an id that carries
    // a message.
    bool hasBegin;
    bool hasEnd;
};

// Each id enumeration of the schemas needs a row here, or the comparison at the end of the range
// test fails. Ranges are not disjoint: shop (2560 to 2646) lies inside hero (2048 to 3071), and
// 18176 is both the end marker of one module and the begin marker of the next. A module can
// therefore not be told from the number alone.
const ModuleRange kModules[] = {
    {"module_core.MSGID_MODULE_CORE", 1024, 1279, true, true},
    {"module_rank.MSGID_MODULE_RANK", 1280, 1296, true, true},
    {"module_hero.MSGID_MODULE_HERO", 2048, 3071, true, true},
    {"module_shop.MSGID_MODULE_SHOP", 2560, 2646, true, false},
    {"module_friend.MSGID_MODULE_FRIEND", 3072, 4095, true, true},
    {"module_task.MSGID_MODULE_TASK", 4096, 4351, true, true},
    {"module_battle.MSGID_MODULE_BATTLE", 5120, 5153, true, false},
    {"module_props.MSGID_MODULE_PROPS", 6144, 7167, true, true},
    {"module_mail.MSGID_MODULE_MAIL", 7168, 7179, true, false},
    {"module_auction.MSGID_MODULE_AUCTION", 8448, 8703, true, true},
    {"module_arena.MSGID_MODULE_ARENA", 10240, 11007, true, true},
    {"module_plunder.MSGID_MODULE_PLUNDER", 11008, 11263, true, true},
    {"module_active.MSGID_MODULE_ACTIVE", 11264, 11519, true, true},
    {"module_chat.MSGID_MODULE_CHAT", 11520, 11775, true, true},
    {"module_charge.MSGID_MODULE_CHARGE", 12032, 12287, true, true},
    {"module_invitecode.MSGID_MODULE_INVITE_CODE", 12560, 12564, false, false},
    {"module_active_battle.MSGID_MODULE_ACTIVEBATTLE", 13056, 13063, true, false},
    {"module_change_info.MSGID_MODULE_CHANGE_INFO", 13312, 13343, true, true},
    {"module_kungfuexam.MSGID_MODULE_KUNGFUEXAM", 13392, 13567, true, true},
    {"module_red_packet.MSGID_MODULE_RED_PACKET", 13568, 13823, true, true},
    {"module_government.MSGID_MODULE_GOVERNMENT", 13824, 13828, true, false},
    {"module_guild.MSGID_MODULE_GUILD", 14080, 14335, true, true},
    {"module_harem.MSGID_MODULE_HAREM", 14368, 14480, true, true},
    {"module_christmas_tree.MSGID_MODULE_CHRISTMAS_TREE", 14592, 14847, true, true},
    {"module_consume_rank.MSGID_MODULE_WORLD_CONSUME_RANK", 14848, 15103, true, true},
    {"module_xinji.MSGID_MODULE_XINJI", 15136, 15168, true, true},
    {"module_palace.MSGID_MODULE_PALACE", 15169, 15247, true, true},
    {"module_find_emperor.MSGID_MODULE_FIND_EMPEROR", 15248, 15262, true, false},
    {"module_jewel.MSGID_MODULE_JEWEL", 15360, 15615, true, true},
    {"module_qing_liang_tai.MSGID_MODULE_QING_LIANG_TAI", 15616, 15631, true, true},
    {"module_guqin.MSGID_MODULE_GUQIN", 15664, 15696, true, true},
    {"module_hyperlink.MSGID_MODULE_HYPERLINK", 15728, 15730, true, false},
    {"module_pet.MSGID_MODULE_PET", 15872, 16127, true, true},
    {"module_active_yy.MSGID_MODULE_ACTIVE_YY", 16128, 16383, true, true},
    {"module_guild_match.MSGID_MODULE_GUILD_MATCH", 16384, 16639, true, true},
    {"module_title.MSGID_MODULE_TITLE", 16640, 16895, true, true},
    {"module_boss.MSGID_MODULE_BOSS", 16896, 17151, true, true},
    {"module_arts_exam.MSGID_MODULE_ARTS_EXAM", 17152, 17407, true, true},
    {"module_tower.MSGID_MODULE_TOWER", 17408, 17456, true, true},
    {"module_shiqin.MSGID_MODULE_SHIQIN", 17488, 17503, true, true},
    {"module_snowman.MSGID_MODULE_SNOWMAN", 17664, 17696, true, true},
    {"module_fashion.MSGID_MODULE_FASHION", 17920, 17931, true, false},
    {"module_bitch.MSGID_MODULE_BITCH", 18001, 18176, true, true},
    {"module_dumpling.MSGID_MODULE_DUMPLING", 18176, 18208, true, true},
    {"pb_ggm.MSGID_MODULE_GLOBAL_GUILD_MATCH", 18432, 18511, true, true},
    {"module_card_luck.MSGID_MODULE_CARD_LUCK", 18688, 18703, true, true},
    {"pb_gsa.MSGID_MODULE_GLOBAL_SINGLE_ARENA", 20480, 20736, true, true},
};

// Tells the markers that only bound a module from real messages, by their suffix.
// ID_C2S_CHARGE_END is the exception: it ends like a marker but is a request with a body, id 1077.
// Without the exclusion the test of range members would demand that it has none.
bool isRangeName(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        // The length is compared first, because for a name shorter than the suffix the subtraction
        // would wrap around and compare() would throw.
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return (endsWith("_BEGIN") || endsWith("_END")) && name != "ID_C2S_CHARGE_END";
}

TEST(Catalogue, EveryModuleSpansItsDeclaredRange) {
    // Schemas join the pool on first use; the catalogue uses them all, so names are found.
    ASSERT_FALSE(protocol::schemaFiles().empty());
    std::set<std::string> seen;
    for (const ModuleRange& module : kModules) {
        SCOPED_TRACE(module.enumeration);
        // Looked up by full name, package included; the result is null if that schema is not in
        // the pool.
        const gp::EnumDescriptor* enumeration =
            gp::DescriptorPool::generated_pool()->FindEnumTypeByName(module.enumeration);
        ASSERT_NE(enumeration, nullptr);
        seen.insert(module.enumeration);
        // First and last go by declaration order, not by value. Together with the loop below, this
        // requires the first declared member to hold the lowest number and the last one the
        // highest.
        const gp::EnumValueDescriptor* first = enumeration->value(0);
        const gp::EnumValueDescriptor* last = enumeration->value(enumeration->value_count() - 1);
        EXPECT_EQ(first->number(), module.first);
        EXPECT_EQ(last->number(), module.last);
        EXPECT_EQ(isRangeName(first->name()), module.hasBegin) << first->name();
        EXPECT_EQ(isRangeName(last->name()), module.hasEnd) << last->name();
        for (int i = 0; i < enumeration->value_count(); ++i) {
            EXPECT_GE(enumeration->value(i)->number(), module.first);
            EXPECT_LE(enumeration->value(i)->number(), module.last);
        }
    }
    // Every id enumeration of the schemas is in the table above.
    std::set<std::string> declared;
    for (const IdInfo& info : protocol::messageIds()) {
        declared.insert(info.member->type()->full_name());
    }
    // Compares both ways: an enumeration without a row fails, and so does a row whose enumeration
    // contributes no message ids.
    EXPECT_EQ(declared, seen);
}

TEST(Catalogue, RangeMembersCarryNoBodyAndMessageIdsAreUnique) {
    // Maps an id to the first name seen with it. Range markers never enter, so the 18176 shared by
    // two modules is not reported as a clash.
    std::map<int, std::string> owners;
    for (const IdInfo& info : protocol::messageIds()) {
        const std::string& name = info.member->name();
        if (isRangeName(name)) {
            EXPECT_EQ(info.body, nullptr) << name;
            continue;
        }
        // emplace() leaves an existing entry alone, so on a repeated id "fresh" is false and "it"
        // points to the earlier name. The exception below thus depends on order: the square reply
        // has to come first and the healing request second.
        auto [it, fresh] = owners.emplace(info.id, name);
        // The one value that an enumeration gives two names: the military exam's square reply
        // and its healing request, told apart by direction.
        const bool kungfuPair = info.id == 13396 && it->second == "ID_KUNGFU_SQUARE_RES" &&
                                name == "ID_KUNGFU_CURE_HERO_INFO_REQ";
        EXPECT_TRUE(fresh || kungfuPair) << name << " and " << it->second << " share " << info.id;
        // A named body class always resolves to a type of the schemas.
        if (info.member->options().HasExtension(catalogue::body)) {
            EXPECT_NE(info.body, nullptr) << name;
        }
    }
}

// One row of the parameterised test below: an id with the name, body class and direction that the
// catalogue must give for it.
struct IdCase {
    int id;
    const char* member;
    const char* body;  // null: no body class
    Direction direction;
};

class CatalogueIds : public testing::TestWithParam<IdCase> {};

// Serves only ids that belong to a single member. The shared id 13396 would fail the count check
// and has its own test further down.
TEST_P(CatalogueIds, NameBodyAndDirection) {
    const IdCase& c = GetParam();
    std::vector<const IdInfo*> found = protocol::findId(static_cast<protocol::MessageId>(c.id));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->member->name(), c.member);
    // The null case is handled apart, because comparing a string with a null character pointer is
    // undefined.
    if (c.body == nullptr) {
        EXPECT_EQ(found[0]->body, nullptr);
    } else {
        ASSERT_NE(found[0]->body, nullptr);
        EXPECT_EQ(found[0]->body->full_name(), c.body);
    }
    EXPECT_EQ(found[0]->direction, c.direction);
}

// The rows favour ids whose names mislead. 11304 is called S2C but goes to the server, 11328 is
// called C2S but goes to the client, and the reply 2147 carries a class named as a request. Body
// and direction are independent: 1035 has a body but no stated direction, 11270 a direction but no
// body. The member name becomes the test's name, so no two rows may use the same one.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CatalogueIds,
    testing::Values(
        IdCase{1025, "ID_LOGIN_INFO_REQ", "module_core.PBMsgLoginInfoReq", Direction::ToServer},
        IdCase{1032, "ID_ROLE_BASE_RES", "module_core.PBMsgRoleBaseInfoRes", Direction::ToClient},
        IdCase{1077, "ID_C2S_CHARGE_END", "module_core.PBMsgC2SChargeEndReq", Direction::ToServer},
        IdCase{1051, "ID_C2S_FIGHT_VERIFY", nullptr, Direction::Unknown},
        IdCase{1035, "ID_FETCH_ERATING_ITEM_REQ", "module_core.PBMsgFetchEratingItemReq",
               Direction::Unknown},
        IdCase{1053, "ID_C2S_LOAD_FIGHT_REPORT", "module_fight.PBMsgC2SLoadFightReport",
               Direction::ToServer},
        IdCase{1054, "ID_S2C_LOAD_FIGHT_REPORT", "module_fight.PBMsgS2CLoadFightReport",
               Direction::ToClient},
        IdCase{1061, "ID_S2C_LOAD_FIGHT_REPORT2", "module_fight.PBMsgS2CLoadFightReport",
               Direction::ToClient},
        IdCase{2054, "ID_SET_HERO_SQUARE_RES", "module_hero.PBMsgSetHeroTeamRes",
               Direction::ToClient},
        IdCase{2137, "ID_HERO_TRAINING_RES", nullptr, Direction::Unknown},
        IdCase{2139, "ID_HERO_TRANING_REPLACE_RES", nullptr, Direction::Unknown},
        IdCase{2147, "ID_HERO_WAKEN_RES", "module_hero.PBMsgHeroWakenReq", Direction::ToClient},
        IdCase{15138, "ID_S2C_XINJI_UPGRADE_RES", nullptr, Direction::Unknown},
        IdCase{15376, "ID_JEWEL_SHOP_BUY_RES", "module_jewel.PBMsgJewelBuyRes",
               Direction::ToClient},
        IdCase{11270, "ID_S2C_LOGIN_AWARD_SUB_LIST_RES", nullptr, Direction::ToClient},
        IdCase{11304, "ID_S2C_EMPEROR_KITCHEN_REQ", "module_active.PBMsgEmperorKitchenReq",
               Direction::ToServer},
        IdCase{11328, "ID_C2S_QINGAN_TARGET_INFO_RES", "module_active.PBMsgQinganTargetInfoRes",
               Direction::ToClient},
        IdCase{17674, "ID_S2C_SNOWMAN_QUIT_RES", nullptr, Direction::ToClient},
        IdCase{17675, "ID_C2S_SNOWMAN_REFRESH_NOTIFY", "module_snowman.PBMsgSnowmanRefreshNotify",
               Direction::ToClient},
        IdCase{18187, "ID_C2S_DUMPLING_REFRESH_NOTIFY",
               "module_dumpling.PBMsgDumplingRefreshNotify", Direction::ToClient},
        IdCase{15619, "ID_C2S_QING_LIANG_TAI_FIGHT_REQ",
               "module_qing_liang_tai.PBMsgQingLiangTaiFightReq", Direction::ToServer},
        IdCase{12563, "ID_C2S_EASTER_EGG_REQ", "module_invitecode.PBMsgEasterEggReq",
               Direction::ToServer},
        IdCase{13827, "ID_MODULE_GOVERNMENT_CLASS_SALARY_GET_REQ",
               "module_government.PBMsgGetGovermentClassSalary", Direction::ToServer},
        IdCase{2576, "ID_GET_MONEY_GOODS_CONSUME", "module_shop.PBMsgMoneyGoodsConsumeGet",
               Direction::ToServer},
        IdCase{2592, "ID_GET_PACK_GOODS_CONSUME_REQ", "module_shop.PBMsgBuyPackGoodsConsumeGetReq",
               Direction::ToServer},
        // Read as the palace goods notice, whose tags and types are the same.
        IdCase{2631, "ID_PALACE_GOODS_BUY_RES", "module_shop.PBMsgPalaceGoodsInfoNotify",
               Direction::ToClient},
        IdCase{1281, "ID_C2S_RANK_INFO_REQ", "module_rank.PBMsgGetRankInfoReq",
               Direction::ToServer},
        IdCase{14849, "ID_WORLD_CONSUME_RANK_ENTER_REQ", nullptr, Direction::ToServer},
        // The challenge goes out with the result request's body.
        IdCase{11015, "ID_PLUNDER_CHALLENG_INFO_REQ", "module_plunder.PBPlunderChallengeResultReq",
               Direction::ToServer},
        IdCase{15197, "ID_S2C_REVENGE_RES", "module_palace.PBMsgExploreRes", Direction::ToClient},
        IdCase{18436, "ID_S2C_BIDDING_RES", "pb_ggm.PBC2SMsgBiddingRes", Direction::ToClient},
        IdCase{11445, "ID_C2S_HAPPY_ROLL_GET_BOX_AWARD_REQ",
               "module_active.PBMsgHappyRollGetBoxAwardReq", Direction::ToServer},
        IdCase{20736, "ID_MODULE_GLOBAL_SINGLE_ARENA_END", nullptr, Direction::Unknown}),
    [](const testing::TestParamInfo<IdCase>& info) { return info.param.member; });

// Checks how a direction narrows the choice of body, and that a lookup without a result gives
// null.
TEST(Catalogue, BodyTypeByDirection) {
    EXPECT_EQ(protocol::bodyType(1025, Direction::ToServer)->full_name(),
              "module_core.PBMsgLoginInfoReq");
    // The server never sends a login request.
    EXPECT_EQ(protocol::bodyType(1025, Direction::ToClient), nullptr);
    // Without a direction the id's only body is returned, whichever way the message goes.
    EXPECT_EQ(protocol::bodyType(1025)->full_name(), "module_core.PBMsgLoginInfoReq");
    // A member without a stated direction serves either way.
    EXPECT_EQ(protocol::bodyType(1036, Direction::ToClient)->full_name(),
              "module_core.PBMsgFetchEratingItemRes");
    // 1279 is the end marker of the core module: a known id, but one without a body.
    EXPECT_EQ(protocol::bodyType(1279), nullptr);
    // 0x1234 is 4660, which lies between the task and battle modules and belongs to no member. It
    // serves as the unknown id in the tests below too.
    EXPECT_EQ(protocol::bodyType(0x1234), nullptr);
}

TEST(Catalogue, KungfuSquareReplyAndHealingRequestShareAnId) {
    const gp::EnumDescriptor* ids = module_kungfuexam::MSGID_MODULE_KUNGFUEXAM_descriptor();
    // Protobuf accepts two names for one number only with this option, so the schema has to keep
    // it.
    EXPECT_TRUE(ids->options().allow_alias());
    std::vector<const IdInfo*> found = protocol::findId(13396);
    // Both members come back, in declaration order; the checks below rely on the positions.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->member->name(), "ID_KUNGFU_SQUARE_RES");
    EXPECT_EQ(found[1]->member->name(), "ID_KUNGFU_CURE_HERO_INFO_REQ");
    EXPECT_EQ(protocol::bodyType(13396, Direction::ToClient)->full_name(),
              "module_kungfuexam.PBMsgKungfuSquareRes");
    EXPECT_EQ(protocol::bodyType(13396, Direction::ToServer)->full_name(),
              "module_kungfuexam.PBMsgKungfuCureHeroInfoReq");
    // The two disagree, so without a direction the id names no single body.
    EXPECT_EQ(protocol::bodyType(13396), nullptr);
    // Declared in value order: the alias follows the square reply.
    EXPECT_EQ(found[1]->member->index(), found[0]->member->index() + 1);
}

TEST(Catalogue, DescribesIdsForLogLines) {
    EXPECT_EQ(protocol::describeId(1025), "ID_LOGIN_INFO_REQ (1025)");
    // An unknown id is written in decimal, so 0x1234 appears as 4660.
    EXPECT_EQ(protocol::describeId(0x1234), "message 4660");
}

TEST(Catalogue, PetNoticeIsDeclaredAfterTheFeedReply) {
    const gp::EnumDescriptor* pet = module_pet::MSGID_MODULE_PET_descriptor();
    // index() is the position in the declaration, not the number, so this pins the order in the
    // schema: the notice comes directly after the feed reply.
    EXPECT_EQ(pet->FindValueByName("ID_S2C_PET_INFO_NOTIFY")->index(),
              pet->FindValueByName("ID_S2C_PET_EAT_RES")->index() + 1);
    // The number right after the module's begin marker, 15872, is left unassigned.
    EXPECT_EQ(pet->FindValueByNumber(15873), nullptr);
}

TEST(Catalogue, ErrorCodes) {
    const gp::EnumDescriptor* codes = err_code::eErrCode_descriptor();
    // The count is exact, so adding or removing a code means changing this number as well.
    EXPECT_EQ(codes->value_count(), 989);
    EXPECT_EQ(err_code::ERR_NO_ERROR, 0);
    // Success is 0 and errors are negative; a positive code would break that rule.
    for (int i = 0; i < codes->value_count(); ++i) EXPECT_LE(codes->value(i)->number(), 0);
    // The names are looked up in the spelling the schema uses. Correcting one there would make the
    // lookup return null.
    for (const char* odd : {"ERR_INVAILD_MEMORY", "ERR_FIGTH_VERIFY_DAMAGE_WRONG",
                            "ERR_CHIRSTMAS_GIFT_NOT_ENOUGH", "E_USER_SESSION_FAIL"}) {
        EXPECT_NE(codes->FindValueByName(odd), nullptr) << odd;
    }
    // A number without a code: the list has gaps, so looking up a code by number can give null.
    EXPECT_EQ(codes->FindValueByNumber(-1811), nullptr);
    EXPECT_EQ(err_code::ERR_IDX_ERROR, -60000);
}

TEST(Catalogue, ValueEnumerationsWithGapsAndAliases) {
    const gp::EnumDescriptor* attrs = module_fight::EFightAttr_descriptor();
    // 66 is what the 71 numbers from 0 to 70 leave once the five gaps checked below are taken out.
    EXPECT_EQ(attrs->value_count(), 66);
    for (int gap : {48, 49, 60, 68, 69}) EXPECT_EQ(attrs->FindValueByNumber(gap), nullptr) << gap;
    EXPECT_EQ(module_fight::EM_ATTR_END, 70);

    EXPECT_EQ(module_define::E_GUILD_MEMBER_MODIFY_IMPEACH_LEADER, 8);
    // The end marker shares the value 8 with the last reason instead of lying one past it, so a
    // loop that stops before the marker would miss that reason.
    EXPECT_EQ(module_define::E_GUILD_MEMBER_MODIFY_REASON_END, 8);
    // Zero is not a declared role type, so a zeroed value names no role.
    EXPECT_EQ(module_define::ERoleType_descriptor()->FindValueByNumber(0), nullptr);
    EXPECT_EQ(module_define::EM_ACTIVE_TYPE_descriptor()->FindValueByNumber(5), nullptr);
}

}  // namespace

// The table generated at build time says of every id what the schemas' annotations say when
// read from the descriptor pool: the same members in the same order, the same body classes
// (reached through their generated descriptors) and directions.
TEST(Catalogue, GeneratedIdTableAgreesWithTheSchemas) {
    // The table is ordered by id, while the walked list follows the schemas. They are therefore
    // compared group by group, with the order inside a group still checked.
    const std::span<const protocol::IdEntry> table = protocol::idTable();
    const std::vector<IdInfo>& walked = protocol::messageIds();
    ASSERT_EQ(table.size(), walked.size());
    // Equal neighbours pass, which is needed because 13396 occurs twice.
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                               [](const auto& a, const auto& b) { return a.id < b.id; }));
    // The map visits ids in ascending order, as the table does, and each vector keeps the members
    // in the order they were walked. The pointers refer into "walked", which stays unchanged for
    // the whole test.
    std::map<protocol::MessageId, std::vector<const IdInfo*>> byId;
    for (const IdInfo& info : walked) byId[info.id].push_back(&info);
    // Position in the table where the next id's entries must begin.
    std::size_t at = 0;
    for (const auto& [id, infos] : byId) {
        const std::span<const protocol::IdEntry> entries = protocol::idEntries(id);
        // Fatal, since the loop below indexes both sequences with the same counter.
        ASSERT_EQ(entries.size(), infos.size()) << id;
        // Compares addresses: the entries must be a view into the table itself, starting where the
        // previous id ended. With the equal totals checked above, no table entry is left out or
        // counted twice.
        EXPECT_EQ(entries.data(), table.data() + at);
        at += entries.size();
        for (std::size_t i = 0; i < infos.size(); ++i) {
            const protocol::IdEntry& entry = entries[i];
            const IdInfo& info = *infos[i];
            SCOPED_TRACE(info.member->full_name());
            EXPECT_EQ(entry.id, info.id);
            EXPECT_EQ(entry.member, info.member->name());
            EXPECT_EQ(entry.direction, info.direction);
            // Name and descriptor function are either both set or both null, so testing one is
            // enough before using the other.
            if (info.body == nullptr) {
                EXPECT_EQ(entry.body, nullptr);
                EXPECT_EQ(entry.descriptor, nullptr);
            } else {
                ASSERT_NE(entry.body, nullptr);
                EXPECT_EQ(entry.body, info.body->full_name());
                ASSERT_NE(entry.descriptor, nullptr);
                // The descriptor is reached by calling a function. Comparing pointers shows that
                // it is the very object the pool holds, not just one of the same name.
                EXPECT_EQ(entry.descriptor(), info.body);
            }
        }
        // The rule of bodyType() over the members read from the pool.
        const auto walkedBody = [&infos](Direction direction) -> const gp::Descriptor* {
            // The first body whose member states no direction; it stands in when the wanted
            // direction has no match of its own.
            const gp::Descriptor* unstated = nullptr;
            const gp::Descriptor* only = nullptr;
            bool ambiguous = false;
            for (const IdInfo* info : infos) {
                // Members without a body neither match nor make the id ambiguous.
                if (info->body == nullptr) continue;
                // An exact match wins at once, even over an undirected body met earlier. For 13396
                // towards the server the first member is passed over and the second returns the
                // healing request's body.
                if (direction != Direction::Unknown && info->direction == direction)
                    return info->body;
                if (info->direction == Direction::Unknown && unstated == nullptr)
                    unstated = info->body;
                // Only different bodies clash; two members that share one class still name a
                // single body.
                if (only != nullptr && only != info->body) ambiguous = true;
                if (only == nullptr) only = info->body;
            }
            // A body stated for the opposite direction is never used: 1025 asked towards the
            // client finds neither a match nor an undirected body, and gives null. 1036 states no
            // direction, so its body is returned here.
            if (direction != Direction::Unknown) return unstated;
            // Reached only without a direction. 13396 has two different bodies and gives null,
            // while 1025 has one and gives that.
            return ambiguous ? nullptr : only;
        };
        // Unknown is tried as well, as it takes the branch that looks for ambiguity instead of a
        // match.
        for (Direction direction : {Direction::Unknown, Direction::ToServer, Direction::ToClient}) {
            const protocol::IdEntry* entry = protocol::bodyEntry(id, direction);
            // The entry is tested before its function is called. bodyEntry() has to return null
            // rather than an entry without a body, because the descriptor function of such an
            // entry is null.
            EXPECT_EQ(entry == nullptr ? nullptr : entry->descriptor(), walkedBody(direction))
                << id;
            EXPECT_EQ(protocol::bodyType(id, direction), walkedBody(direction)) << id;
        }
    }
    // An unknown id gives an empty span and a null entry.
    EXPECT_TRUE(protocol::idEntries(0x1234).empty());
    EXPECT_EQ(protocol::bodyEntry(0x1234), nullptr);
}
