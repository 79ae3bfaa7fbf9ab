// The team-mission invite link: the activity gate comes first, then the room id's own checks,
// and only a whole integer reaches the team missions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "features/chat/hyper_link_common.h"

namespace {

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
    for (const Case& c : cases) {
        engine::LogCapture log;
        std::vector<int32_t> joined;
        features::chatLinkServices().teamMissionOpen = [&] { return c.open; };
        features::chatLinkServices().joinTeamMissionRoom = [&](int32_t id) { joined.push_back(id); };
        features::HyperLinkCommon::LinkFunction1033(c.params);
        EXPECT_EQ(joined, c.joined) << (c.params.empty() ? "(none)" : c.params[0]);
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged)) << log.text();
        }
    }
    features::chatLinkServices() = {};
    features::HyperLinkCommon::LinkFunction1033({"12"});  // no team missions installed: nothing
}

}  // namespace
