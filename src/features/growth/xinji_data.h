// What the scheme screens share: the value, skill and attribute texts, the upgrade cost, the
// candidate's level after a reroll, the three scheme requests and the reroll and replace
// replies with their local messages, and the hero module's glyph messages, only forwarded.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "features/growth/xinji_level_config.h"
#include "protocol/message_id.h"

namespace net {
class PendingRequest;
}
namespace module_xinji {
class PBClientXinji;
class PBMsgXinjiXilianRes;
class PBMsgXinjiXilianReplaceRes;
}  // namespace module_xinji
namespace module_hero {
class PBHero;
class PBMsgUpgradeGlyphRes;
class PBMsgChangeGlyphRes;
}  // namespace module_hero

namespace features::growth {

using XinjiLevelData = XinjiLevelConfig::XinjiLevelData;

namespace xinji {

inline constexpr int kSlotCount = 4;
// The role value and the item id that stand for scheme experience, and the two reroll stones.
inline constexpr int kXinjiExpItem = 33;
inline constexpr int kXinjiStone = 21707;
inline constexpr int kSuperXinjiStone = 21708;

// A value in its shown form: plain values as integers; percentages (hundredths of a percent)
// with 0, 1 or 2 decimals as the value needs, then "%" (150 as 1.5%).
std::string calcValue(bool isPercent, int value);
// The skill row's description with place i filled by the value text of value i; empty when the
// level has no skill row.
std::string skillText(const XinjiLevelData& level);
// The same description filled with the values of `values` (the next level's, as many as the
// current level has).
std::string skillTextWith(const std::string& descript, const XinjiLevelData& values, std::size_t count);
// The attribute's name and value text of an attribute level, or none without the attribute.
std::optional<std::pair<std::string, std::string>> attributePair(const XinjiLevelData& level);
// The scheme experience raising the scheme from `level` to the next; 0 at the last level (or
// without a record).
int upgradeCost(int xinjiId, int level);
// The candidate's record whose accumulated experience is nearest `exp` from `level`: the first
// walking toward `exp` that reaches or passes it, or the last in that direction; none when the
// candidate has no level at or below `level`.
std::shared_ptr<const XinjiLevelData> getTargetLevel(int exp, int level, int targetId);
// "Xinji_Type_Skill" with the kind and the skill text, or "Xinji_Type_Property" with the
// attribute; empty without the skill row or the attribute.
std::string getDescription(const XinjiLevelData& level);
// The hero level that opens the slot (the unlock table), 0 without the table.
int unlockLevel(int slot);
// The hero's scheme at slot 1 to 4, or none.
const module_xinji::PBClientXinji* schemeAt(const module_hero::PBHero& hero, int slot);

}  // namespace xinji

class XinjiRequests {
public:
    // 15137, 15139 (type 1 common, 2 high-grade) and 15141, each through the caller's guard.
    static bool XinjiUpgrade(int heroPos, int xinjiIndex, net::PendingRequest& guard);
    static bool XinjiChange(int heroPos, int xinjiIndex, int type, net::PendingRequest& guard);
    static bool XinjiReplace(int heroPos, int xinjiIndex, net::PendingRequest& guard);
    // 2098 and 2100: the glyph requests, which no screen sends.
    static bool UpgradeGlyphReq(int glyphPos);
    static bool ChangeGlyphReq(int equipPos, int glyphIndex, int glyphPos);
};

class XinjiReceive {
public:
    // 15140: XINJI_CHANGE_NOTIFY {"index", "targetId"}; a slot outside 1 to 4 is logged and
    // dropped.
    static void onXinjiChange(protocol::MessageId, std::shared_ptr<module_xinji::PBMsgXinjiXilianRes> res);
    // 15142: the gained items when the reply carries a drop, then XINJI_REPLACE_NOTIFY.
    static void onXinjiReplace(protocol::MessageId,
                               std::shared_ptr<module_xinji::PBMsgXinjiXilianReplaceRes> res);
    // 2099 and 2101: GLYPH_UPGRADE_RES and GLYPH_CHANGE_RES {"res"}.
    static void OnUpgradeGlyphRes(protocol::MessageId, std::shared_ptr<module_hero::PBMsgUpgradeGlyphRes> res);
    static void OnChangeGlyphRes(protocol::MessageId, std::shared_ptr<module_hero::PBMsgChangeGlyphRes> res);
};

}  // namespace features::growth
