// The team-mission invite link: the activity gate comes first, then the room id's own checks,
// and only a whole integer reaches the team missions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "core/const_define.h"
#include "engine/services.h"
#include "features/chat/hyper_link_common.h"
#include "protocol/module_hyperlink.pb.h"

namespace {

// One row gives the gate's answer, the link's parameters, the ids that must reach the join hook
// and the error text to look for. An empty text means the log is not examined for that row, not
// that it must be empty.
struct Case {
    bool open;
    std::vector<std::string> params;
    std::vector<int32_t> joined;
    std::string logged;
};

TEST(HyperLink1033, TheActivityGateThenTheRoomIdThenTheJoin) {
    const Case cases[] = {
        {false, {"12"}, {}, ""},
        {true, {}, {}, "Link Param Error"},
        {true, {"12x"}, {}, "roomId Error : 12x"},
        {true, {""}, {}, "roomId Error : "},
        {true, {"99999999999"}, {}, "roomId Error : 99999999999"},
        {true, {"12", "ignored"}, {12}, ""},
    };
    // The rows separate the checks: a closed gate with a good id joins nothing, "12x" and the
    // eleven-digit number show that trailing characters and values beyond 32 bits are refused, and
    // the last row shows that a second parameter does not matter.
    for (const Case& c : cases) {
        engine::LogCapture log;
        std::vector<int32_t> joined;
        // Both hooks capture this iteration's locals by reference, so they have to be installed
        // again in the next iteration and emptied after the loop, or a later call would reach dead
        // variables.
        features::chat::chatLinkServices().teamMissionOpen = [&] { return c.open; };
        features::chat::chatLinkServices().joinTeamMissionRoom = [&](int32_t id) {
            joined.push_back(id);
        };
        features::chat::HyperLinkCommon::LinkFunction1033(c.params);
        EXPECT_EQ(joined, c.joined) << (c.params.empty() ? "(none)" : c.params[0]);
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged)) << log.text();
        }
    }
    // With the hooks emptied, the call after this has nothing to ask or to join. It passes by
    // returning normally.
    features::chat::chatLinkServices() = {};
    features::chat::HyperLinkCommon::LinkFunction1033(
        {"12"});  // no team missions installed: nothing
}

}  // namespace

namespace {

TEST(HyperLinkParams, KindsOfParameterAndTheGuildJump) {
    auto param = [](int key, const std::string& value) {
        module_hyperlink::PBHyperLinkParam p;
        p.set_key(key);
        p.set_value(value);
        return p;
    };
    using features::chat::HyperLinkCommon;
    EXPECT_EQ(HyperLinkCommon::ResolveLinkContentData(param(100, "[e10000]Yun")).find("[e10000]"), std::string::npos);
    const std::string grey = core::ConstDefine::GetColoredString("Yun", 0);
    EXPECT_EQ(HyperLinkCommon::ResolveLinkContentData(param(110, "Yun")), grey);
    // A part after the semicolon that is not a number, or that names no known hero, falls back to
    // colour 0, the same text as a name with no second part.
    EXPECT_EQ(HyperLinkCommon::ResolveLinkContentData(param(110, "Yun;notanumber")), grey);
    EXPECT_EQ(HyperLinkCommon::ResolveLinkContentData(param(110, "Yun;123456789")), grey);  // no such hero
    EXPECT_EQ(HyperLinkCommon::ResolveLinkContentData(param(200, "424242")), "");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with the ellipsis.
    EXPECT_EQ(HyperLinkCommon::ResolveLinkContentData(param(999, "x")).rfind("\u2026", 0), 0u);

    engine::LogCapture log;
    std::vector<uint32_t> asked;
    features::chat::chatLinkServices().guildInfoCard = [&](uint32_t id) { asked.push_back(id); };
    // Four calls run in order: no parameter, a negative id, an id with a trailing letter, and a
    // good one. Since the hook takes an unsigned id, "-3" must be refused and not wrapped into a
    // huge number.
    for (const std::vector<std::string>& params : std::vector<std::vector<std::string>>{{}, {"-3"}, {"12a"}, {"301"}})
        HyperLinkCommon::LinkFunction1022(params);
    EXPECT_EQ(asked, std::vector<uint32_t>{301});
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Link Param Error"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "guildId Error : -3"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "guildId Error : 12a"));
    features::chat::chatLinkServices() = {};
    engine::resetAllServices();
}

}  // namespace
