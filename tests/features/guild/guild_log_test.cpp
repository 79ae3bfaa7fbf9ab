// The guild's shared functions and log lines: server names, colour codes, the placeholder
// table of every log kind with the boss entry's packed parameter, and player text escaped.
#include "features/guild/guild_log.h"

#include <gtest/gtest.h>

#include "core/language_util.h"
#include "engine/log.h"
#include "engine/services.h"
#include "features/guild/guild_constant.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_guild.pb.h"

namespace {

using features::guild::BuildGuildLogLine;
using features::guild::GuildLogLine;
using P = GuildLogLine::Picture;

class GuildLogTest : public ::testing::Test {
protected:
    GuildLogTest() {
        engine::resetAllServices();
        engine::Log::setConsoleOutput(false);
        core::LanguageUtil::Init(
            "Server_Name = S{0}.\nGuild_Position_Leader = Leader\nGuild_Position_Elder = Elder\n"
            "Guild_Position_Common = Member\nTrend_Up = up\nTrend_Down = down\n");
        inputs.guildName = "Plum";
        // Only prop 2 has a name and only hero 11 has a colour; other ids give an empty string,
        // which lets the tests reach the fallbacks.
        inputs.consumeName = [](int id) { return id == 2 ? std::string("Gold") : std::string(); };
        inputs.heroColorCode = [](int hero) { return hero == 11 ? std::string("ff8000") : std::string(); };
    }
    ~GuildLogTest() override { engine::resetAllServices(); }

    // Ann has hero 11 and so the colour ff8000. The second role has no hero, so its colour falls
    // back to 000000, and the bracket in its name exercises the escaping.
    static module_guild::PBGuildLog entry(int type, bool role1, bool role2, int64_t param = 0) {
        module_guild::PBGuildLog log;
        log.set_log_type(type);
        log.set_param(param);
        if (role1) {
            log.mutable_role1()->set_role_name("Ann");
            log.mutable_role1()->set_main_hero_id(11);
        }
        if (role2) log.mutable_role2()->set_role_name("Bo[b]");
        return log;
    }

    features::guild::GuildLogInputs inputs;
    engine::LogCapture log;
};

TEST_F(GuildLogTest, ServerNamesTakeTheServerNumberModuloAThousandUnsigned) {
    EXPECT_EQ(features::guild::GuildConstant::GetServerNameByEratingId(0), "S0.");
    EXPECT_EQ(features::guild::GuildConstant::GetServerNameByEratingId(1999), "S999.");
    EXPECT_EQ(features::guild::GuildConstant::GetServerNameByEratingId(10003), "S3.");
    // 4294967295 modulo 1000 is 295; read as a signed 32-bit number it would be -1 and give
    // another name.
    EXPECT_EQ(features::guild::GuildConstant::GetServerNameByEratingId(4294967295u), "S295.");
    // Each opening bracket in the name is swapped for a three-byte character, so a player can't
    // inject colour markup; closing brackets stay. The expected literal is split because a hex
    // escape would otherwise swallow the hex digits that follow it.
    EXPECT_EQ(features::guild::ServerQualifiedName(1, "[ff0000]x[-]", " "),
              "S1. \xE2\x81\x85"
              "ff0000]x\xE2\x81\x85"
              "-]");
}

TEST_F(GuildLogTest, ColourCodesRoundHalvesToEven) {
    // The middle channel is 128 of 255, which is 80 in hexadecimal. In the next check 0.5, 1.5 and
    // 2.5 become 0, 2 and 2; rounding halves up would give 010203.
    EXPECT_EQ(features::guild::ColorToMarkup({1.0f, 128.0f / 255.0f, 0.0f}), "ff8000");
    // 0.5/255 and 1.5/255 and 2.5/255: halves go to the even neighbour.
    EXPECT_EQ(features::guild::ColorToMarkup({0.5f / 255.0f, 1.5f / 255.0f, 2.5f / 255.0f}),
              "000202");
    EXPECT_EQ(features::guild::GuildConstant::GetGuildPositionColor(2),
              (engine::Color{1.0f, 0.92f, 0.016f, 1.0f}));
    // Position 5 is outside the known ones and takes the common member's name.
    EXPECT_EQ(features::guild::GuildConstant::GetGuildPosition(5), "Member");
}

TEST_F(GuildLogTest, EveryKindFillsItsPlaceholders) {
    // Every placeholder is printed between bars, so one that a kind leaves unfilled shows up as an
    // empty field.
    const std::string all = "{0}|{1}|{2}|{3}|{4}|{5}";
    struct Case {
        int type;
        bool role1, role2;
        int64_t param;
        bool valid;
        std::string text;
        P picture;
    };
    // Kinds 3 and 6 put the second role first, while kind 14 starts with the first role. For kind
    // 6 the parameter is a position, so 1 reads Leader and 2 reads Elder. The 5000000000 of kind
    // 12 doesn't fit in 32 bits, so the parameter must stay 64 bits wide.
    const Case cases[] = {
        {2, true, false, 0, true, "ff8000|Ann||||", P::Role1Face},
        {2, false, false, 0, false, "", P::None},
        {3, true, true, 0, true, "000000|Bo\xE2\x81\x85" "b]|ff8000|Ann||", P::Role2Face},
        {3, true, false, 0, false, "", P::None},
        {5, false, false, 4, true, "000000|Plum|4|||", P::GuildIcon},
        {6, true, true, 1, true, "000000|Bo\xE2\x81\x85" "b]|ff8000|Ann|Leader|", P::Role2Face},
        {6, true, true, 2, true, "000000|Bo\xE2\x81\x85" "b]|ff8000|Ann|Elder|", P::Role2Face},
        {10, false, false, 77, true, "77|||||", P::GuildIcon},
        {12, true, false, 5000000000LL, true, "ff8000|Ann|5000000000|||", P::Role1Face},
        {14, true, true, 0, true, "ff8000|Ann|000000|Bo\xE2\x81\x85" "b]||", P::Role1Face},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GuildLogLine line = BuildGuildLogLine(entry(c.type, c.role1, c.role2, c.param), all, inputs);
        EXPECT_EQ(line.valid, c.valid);
        // Text and picture are compared only for valid lines; in the invalid rows they are just
        // fillers.
        if (c.valid) {
            EXPECT_EQ(line.text, c.text);
            EXPECT_EQ(line.picture, c.picture);
        }
    }
}

TEST_F(GuildLogTest, TheBuildEntryNamesItsPriceOrFallsBackToTheName) {
    module_guild::PBGuildLog build = entry(1, true, false);
    module_guild::PBGuildProps* props = build.mutable_props_list()->add_props_list();
    props->set_props_id(2);
    props->set_props_num(300);
    EXPECT_EQ(BuildGuildLogLine(build, "{1} gave {2} {3}", inputs).text, "Ann gave 300 Gold");
    // Without props the whole template is replaced by the bare name, so no "gave" remains. The
    // line stays valid and the problem is only logged.
    GuildLogLine bare = BuildGuildLogLine(entry(1, true, false), "{1} gave {2}", inputs);
    EXPECT_TRUE(bare.valid);
    EXPECT_EQ(bare.text, "Ann");
    EXPECT_TRUE(log.contains("Receive PBGuildLog data error."));
}

TEST_F(GuildLogTest, TheBossEntryUnpacksItsParameter) {
    // The low 32 bits hold 86400, the field from bit 32 holds 5 and the field from bit 48 holds 3.
    const uint64_t packed = 86400ull | (5ull << 32) | (3ull << 48);
    struct Case {
        uint64_t param;
        std::string text;
    };
    // The low field is divided by 86400 and rounded up: 86400 gives 1, 86401 gives 2. The
    // direction follows the sign of the whole signed value: bit 63 makes it negative and so
    // "down", zero is "down" too, and a positive value is "up". Setting bit 63 must not leak into
    // the last field, which stays 3.
    const Case cases[] = {
        {packed | (1ull << 63), "Plum|1|5|down|3"},
        {packed, "Plum|1|5|up|3"},
        {0, "Plum|0|0|down|0"},
        {86401, "Plum|2|0|up|0"},
    };
    for (const Case& c : cases) {
        GuildLogLine line = BuildGuildLogLine(entry(9, false, false, static_cast<int64_t>(c.param)),
                                              "{1}|{2}|{3}|{4}|{5}", inputs);
        EXPECT_EQ(line.text, c.text) << c.param;
        EXPECT_EQ(line.picture, P::GuildIcon);
    }
}

TEST_F(GuildLogTest, AnUnknownKindKeepsTheRowTextAndStaysValid) {
    GuildLogLine line = BuildGuildLogLine(entry(40, true, false), "{0}", inputs);
    EXPECT_TRUE(line.valid);
    // hasText is what tells a caller to leave the row's text alone, as valid is true here too.
    EXPECT_FALSE(line.hasText);
    EXPECT_TRUE(log.contains("Holy shit. Error GuildLog type."));
}

}  // namespace
