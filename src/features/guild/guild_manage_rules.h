// The decisions of the member, application, title, build and study screens, apart from their
// widgets so tests can drive them: the member order, who may act on whom, the last-seen text,
// the apply-limit input, the title choice and the build and study counters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace module_guild {
class PBGuildMember;
class PBGuildBuild;
class PBMsgEnterGuildBuildRes;
}  // namespace module_guild

namespace features::guild {

class GuildMemberRules {
public:
    using MemberPtr = std::shared_ptr<module_guild::PBGuildMember>;

    // In place: position ascending (leader, elders, common members), contribution descending,
    // level descending, name in code-unit order, then role id so the order is total.
    static void SortMembers(std::vector<MemberPtr>& members);

    // The last-seen text of a member who logged out at `lastLogout` (Unix seconds, 0 while
    // online), at the server time `nowSeconds`.
    static std::string LastSeenText(int64_t lastLogout, int64_t nowSeconds);

    struct RowButtons {
        bool manage = false;
        bool quit = false;     // the own row
        bool impeach = false;  // the leader's row, leader away long enough
    };
    static RowButtons Buttons(int myPosition, int32_t myRoleId, const module_guild::PBGuildMember& member,
                              int64_t nowSeconds);
    // Whole days the leader must have been away before the impeach button shows.
    static int ImpeachDays(int myPosition);

    // The manage page for the pair of positions: hidden for any pair not listed.
    struct ManagePage {
        bool shown = false;
        int state = 0;  // 0 leader over common, 1 leader over elder, 2 elder over common
        bool appoint = false, demote = false, swap = false, kick = false, title = false;
        float raise = 0;  // how far the page moves up
    };
    static ManagePage Page(int myPosition, int memberPosition);
    // The background heights and the appoint button's y of a page state.
    struct PageState {
        float height0, height1, appointY;
    };
    static PageState State(int state);
};

class GuildApplyLimitRules {
public:
    static constexpr int GUILD_POWERLIMIT_LENGTH = 3;
    static constexpr int32_t kUnit = 10000;
    // -1 empty, too long, not a whole number, or a leading zero; 0 the single "0"; 1 otherwise.
    static int CheckInput(const std::string& text);
    // What the input shows for a stored limit: empty without one.
    static std::string ShownLimit(int32_t needRolePower);
    // The limit to send for the typed text, or -1 when the text cannot be sent. An empty text
    // or "0" means no limit; a text that still shows the stored limit keeps it as stored (the
    // input only holds whole ten-thousands).
    static int32_t LimitToSend(const std::string& text, int32_t needRolePower);
};

class GuildTitleRules {
public:
    static constexpr int kFirstOffered = 3;
    static constexpr int kLastOffered = 24;
    static constexpr int kRows = kLastOffered - kFirstOffered + 1;
    // Row i's offset from the template: two to a line.
    static float RowX(int i) { return 242.0f * static_cast<float>(i % 2); }
    static float RowY(int i) { return -76.0f * static_cast<float>(i / 2); }
    // The shared choice after touching the row of `title`: the chosen row clears it to 0.
    static int Toggle(int chosen, int title) { return chosen == title ? 0 : title; }
};

class GuildBuildRules {
public:
    // The silver and gold offers by their build type; none when the list does not hold exactly
    // one of each (a malformed offer shows no row rather than a wrong price).
    struct Offers {
        const module_guild::PBGuildBuild* silver = nullptr;
        const module_guild::PBGuildBuild* gold = nullptr;
        bool valid() const { return silver && gold; }
    };
    static Offers OffersOf(const module_guild::PBMsgEnterGuildBuildRes& res);
    static int BuildsLeft(int total, int done) { return total - done; }
    // What remains for the master after a collect: never below 0.
    static int64_t SilverAfterCollect(int64_t waiting, int64_t collected);
};

}  // namespace features::guild
