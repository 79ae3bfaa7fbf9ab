/*
 * Turns the scheme tables into typed records and display texts, and carries the scheme and glyph
 * messages to and from the server. Level rows are parsed on first request and kept, and the text,
 * cost and level search functions work from those parsed records. Experience in a level record is
 * a running total, so costs are differences between neighbouring levels. Requests go out either
 * through a caller's guard or directly, and replies are checked for null and then passed on as
 * local messages. No reply handler here changes hero data.
 */
#include "features/growth/xinji_data.h"

#include <charconv>
#include <cstdio>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "config/properity_config.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/growth/xinji_skill_config.h"
#include "features/growth/xinji_unlock_config.h"
#include "features/items/item_handlers.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/pending_request.h"
#include "net/send_request.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_xinji.pb.h"

namespace features::growth {

namespace {

// May return null, so each caller tests the result and falls back to an empty text, 0 or none.
template <typename T>
std::shared_ptr<T> table() {
    return config::ProtoManager::Instance().getProto<T>();
}

// The whole text has to be one number: "12" gives 12, while "12a", an empty text or a value too
// large for int gives none.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// --- tables ---

XinjiLevelConfig::XinjiLevelConfig() : TableLoader(config::ConfigFile::xinji_level_config) {}

// Entries are separated by commas, and a "-1" after the number marks a percentage: "150-1,20"
// gives 150 as a percentage and 20 as a plain value. Any other suffix, or none, means plain.
std::vector<XinjiLevelConfig::SkillValueData> XinjiLevelConfig::analysisSkillValue(const std::string& text) {
    std::vector<SkillValueData> values;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view part = rest.substr(0, comma);
        // Moving on before the number is parsed keeps the loop advancing when a bad entry is
        // skipped. After the last entry, the rest becomes empty and ends the loop.
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        const std::size_t dash = part.find('-');
        const std::optional<int> value = parseInt(part.substr(0, dash));
        if (!value) {
            engine::Log::error("scheme skill value \"" + std::string(part) + "\" is not a number: left out");
            continue;
        }
        const bool percent = dash != std::string_view::npos && part.substr(dash + 1) == "1";
        values.push_back({*value, percent});
    }
    return values;
}

// Found levels are parsed once and then shared by all callers, which is why they are handed out as
// const. A miss is not kept, so it is looked up again next time.
std::shared_ptr<const XinjiLevelConfig::XinjiLevelData> XinjiLevelConfig::getXinjiLevelConfig(int xinjiId,
                                                                                              int xinjiLevel) {
    const auto key = std::make_pair(xinjiId, xinjiLevel);
    if (auto it = mConfigs.find(key); it != mConfigs.end()) return it->second;
    auto row = getRecord(xinjiId, xinjiLevel);
    if (!row) return nullptr;
    auto data = std::make_shared<XinjiLevelData>();
    data->XinjiId = row->xinjiid();
    data->XinjiLevel = row->xinjilevel();
    data->XinjiExp = row->xinjiexp();
    data->XinjiValueType = row->xinjivaluetype();
    data->XinjiValue = row->xinjivalue();
    data->XinjiSkillId = row->xinjiskillid();
    data->XinjiSkillValue = row->xinjiskillvalue();
    // What makes a level a skill level is that its skill value text is not empty. The skill id is
    // not consulted.
    data->isSkill = !data->XinjiSkillValue.empty();
    if (data->isSkill) data->skillValue = analysisSkillValue(data->XinjiSkillValue);
    mConfigs.emplace(key, data);
    return data;
}

// The whole table is read at creation, so the rows are there to be indexed in this constructor. If
// an index appears twice, the later row wins.
XinjiUnlockConfig::XinjiUnlockConfig()
    : TableLoader(config::ConfigFile::xinji_unlock_config, config::TableRead::WholeAtCreation) {
    for (const auto& row : getAllRecords()) mConfigs[row->xinjiindex()] = row->rolelevel();
}

int XinjiUnlockConfig::getXinjiUnlockLevel(int index) const {
    // An index outside 1 to 4 is treated like a missing row, even if the table has a row for it.
    // Both cases are logged and give 0.
    auto it = index >= 1 && index <= xinji::kSlotCount ? mConfigs.find(index) : mConfigs.end();
    if (it == mConfigs.end()) {
        engine::Log::error(" the XinJi index is Errow : " + std::to_string(index));
        return 0;
    }
    return it->second;
}

// --- texts ---

namespace xinji {

std::string calcValue(bool isPercent, int value) {
    if (!isPercent) return std::to_string(value);
    // Decimals follow the trailing zeros of the hundredths: 1500 gives "15%", 150 gives "1.5%" and
    // 125 gives "1.25%".
    const int decimals = value % 100 == 0 ? 0 : value % 10 == 0 ? 1 : 2;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f%%", decimals, value / 100.0);
    return text;
}

// The count limits how many values are used, and so does the level's own list, so a level with
// fewer values than asked for is not read past its end.
std::string skillTextWith(const std::string& descript, const XinjiLevelData& values, std::size_t count) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count && i < values.skillValue.size(); ++i)
        texts.push_back(calcValue(values.skillValue[i].isPercent, values.skillValue[i].value));
    return core::LanguageUtil::formatComposite(descript, texts);
}

std::string skillText(const XinjiLevelData& level) {
    auto skills = table<XinjiSkillConfig>();
    auto row = skills ? skills->getXinjiSkillConfig(level.XinjiSkillId) : nullptr;
    if (!row) return {};
    return skillTextWith(row->skilldescript(), level, level.skillValue.size());
}

// Whether the value is a percentage is decided by the attribute's own row, not by the level
// record.
std::optional<std::pair<std::string, std::string>> attributePair(const XinjiLevelData& level) {
    auto props = table<config::ProperityConfig>();
    auto attr = props ? props->getProperity(level.XinjiValueType) : nullptr;
    if (!attr) return std::nullopt;
    return std::make_pair(attr->properityName, calcValue(attr->properityPercentage == 1, level.XinjiValue));
}

// With totals of 100 at this level and 250 at the next, the cost is 150. If either record is
// missing the result is 0, so 0 does not by itself prove that the last level is reached.
int upgradeCost(int xinjiId, int level) {
    auto levels = table<XinjiLevelConfig>();
    if (!levels) return 0;
    auto now = levels->getXinjiLevelConfig(xinjiId, level);
    auto next = levels->getXinjiLevelConfig(xinjiId, level + 1);
    return now && next ? next->XinjiExp - now->XinjiExp : 0;
}

// Finds a starting record, then walks one level at a time toward the experience. With totals 0,
// 100, 250 and 450 for levels 0 to 3, 300 from level 1 passes 250 and returns level 3. Going down,
// 120 from level 3 passes 250 and returns level 1.
std::shared_ptr<const XinjiLevelData> getTargetLevel(int exp, int level, int targetId) {
    auto levels = table<XinjiLevelConfig>();
    if (!levels) return nullptr;
    std::shared_ptr<const XinjiLevelData> found;
    int at = level;
    // The candidate may have fewer levels than the current scheme, so the search goes down until a
    // record exists. A negative level finds nothing.
    for (; at >= 0 && !found; --at) found = levels->getXinjiLevelConfig(targetId, at);
    if (!found) return nullptr;
    // The loop above lowers the counter once more after a hit, so it is set back to the level
    // really found before the walk begins.
    at = found->XinjiLevel;
    if (found->XinjiExp == exp) return found;
    // The direction is fixed once, from the starting record. This relies on the totals rising with
    // the level.
    const int step = found->XinjiExp < exp ? 1 : -1;
    for (;;) {
        at += step;
        auto next = levels->getXinjiLevelConfig(targetId, at);
        // The walk ends at the first level without a record, which is the end of the table in that
        // direction, and the last record seen is the answer.
        if (!next) return found;
        if (next->XinjiExp == exp) return next;
        if (step > 0 ? next->XinjiExp > exp : next->XinjiExp < exp) return next;
        found = next;
    }
}

// The skill row is fetched here for its kind and to tell a missing row from an empty text, since
// skillText gives an empty string in both cases.
std::string getDescription(const XinjiLevelData& level) {
    if (level.isSkill) {
        auto skills = table<XinjiSkillConfig>();
        auto row = skills ? skills->getXinjiSkillConfig(level.XinjiSkillId) : nullptr;
        if (!row) return {};
        return core::LanguageUtil::Get("Xinji_Type_Skill", {row->skilltype(), skillText(level)});
    }
    auto pair = attributePair(level);
    if (!pair) return {};
    return core::LanguageUtil::Get("Xinji_Type_Property", {pair->first, pair->second});
}

int unlockLevel(int slot) {
    auto unlock = table<XinjiUnlockConfig>();
    return unlock ? unlock->getXinjiUnlockLevel(slot) : 0;
}

// Slots count from 1 and the message's list from 0. The limit is the number of schemes the hero
// has, so a slot without one gives null. The pointer leads into the hero's message and must not be
// kept after that message changes or goes away.
const module_xinji::PBClientXinji* schemeAt(const module_hero::PBHero& hero, int slot) {
    if (slot < 1 || slot > hero.xinji().xinji_size()) return nullptr;
    return &hero.xinji().xinji(slot - 1);
}

}  // namespace xinji

// --- requests ---

bool XinjiRequests::XinjiUpgrade(int heroPos, int xinjiIndex, net::PendingRequest& guard) {
    // The request is built inside the callback, so nothing is prepared unless the guard runs it.
    // The callback captures the arguments by reference and therefore has to run before this call
    // returns. The result is the guard's own answer.
    return guard.send([&] {
        module_xinji::PBMsgXinjiUpgradeReq request;
        request.set_hero_pos(heroPos);
        request.set_xinji_pos(xinjiIndex);
        net::sendRequest(module_xinji::ID_C2S_XINJI_UPGRADE_REQ, request);
    });
}

bool XinjiRequests::XinjiChange(int heroPos, int xinjiIndex, int type, net::PendingRequest& guard) {
    return guard.send([&] {
        module_xinji::PBMsgXinjiXilianReq request;
        request.set_hero_pos(heroPos);
        request.set_xinji_pos(xinjiIndex);
        request.set_xilian_type(type);
        net::sendRequest(module_xinji::ID_C2S_XINJI_XILIAN_REQ, request);
    });
}

bool XinjiRequests::XinjiReplace(int heroPos, int xinjiIndex, net::PendingRequest& guard) {
    return guard.send([&] {
        module_xinji::PBMsgXinjiXilianReplaceReq request;
        request.set_hero_pos(heroPos);
        request.set_xinji_pos(xinjiIndex);
        net::sendRequest(module_xinji::ID_C2S_XINJI_XILIAN_REPLACE_REQ, request);
    });
}

// Sent without a guard, so repeated calls each send a request. The true result says only that the
// send was called, not that the server accepted it.
bool XinjiRequests::UpgradeGlyphReq(int glyphPos) {
    module_hero::PBMsgUpgradeGlyphReq request;
    request.set_glyph_pos(glyphPos);
    net::sendRequest(module_hero::ID_UPGRADE_GLYPH_REQ, request);
    return true;
}

bool XinjiRequests::ChangeGlyphReq(int equipPos, int glyphIndex, int glyphPos) {
    module_hero::PBMsgChangeGlyphReq request;
    request.set_equip_pos(equipPos);
    request.set_glyph_index(glyphIndex);
    request.set_glyph_pos(glyphPos);
    net::sendRequest(module_hero::ID_CHANGE_GLYPH_REQ, request);
    return true;
}

// --- replies ---

void XinjiReceive::onXinjiChange(protocol::MessageId, std::shared_ptr<module_xinji::PBMsgXinjiXilianRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Checked before anything is announced, so listeners can use the index as a slot number from 1
    // to 4 without testing it again.
    if (res->xilian_xinji_pos() < 1 || res->xilian_xinji_pos() > xinji::kSlotCount) {
        engine::Log::error("scheme reroll result for slot " + std::to_string(res->xilian_xinji_pos()) +
                           " outside 1 to 4: ignored");
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("index", res->xilian_xinji_pos());
    // This is the scheme offered by the reroll. Taking it is a separate step, through XinjiReplace
    // and its own reply.
    bundle->setValue("targetId", res->xilian_xinji_id());
    core::MsgManager::Instance().SendMsg(core::MsgID::XINJI_CHANGE_NOTIFY, bundle);
}

void XinjiReceive::onXinjiReplace(protocol::MessageId,
                                  std::shared_ptr<module_xinji::PBMsgXinjiXilianReplaceRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The drop is optional, and an unset message field would read as an empty default, so its
    // presence is tested first. The gains are shown before listeners hear of the replacement.
    if (res->has_drop_list()) items::showGainProps(nullptr, res->drop_list());
    // The message goes out without a bundle, so a listener learns only that a replacement took
    // place and has to get the new scheme elsewhere.
    core::MsgManager::Instance().SendMsg(core::MsgID::XINJI_REPLACE_NOTIFY, nullptr);
}

void XinjiReceive::OnUpgradeGlyphRes(protocol::MessageId, std::shared_ptr<module_hero::PBMsgUpgradeGlyphRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // The reply is shared rather than copied, as a pointer to const, so several listeners can hold
    // it and none can alter it through that pointer.
    bundle->setValue("res", std::shared_ptr<const module_hero::PBMsgUpgradeGlyphRes>(res));
    core::MsgManager::Instance().SendMsg(core::MsgID::GLYPH_UPGRADE_RES, bundle);
}

void XinjiReceive::OnChangeGlyphRes(protocol::MessageId, std::shared_ptr<module_hero::PBMsgChangeGlyphRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // Passed on in the same const form and under the same key as the upgrade reply, so the message
    // id is what tells the two apart.
    bundle->setValue("res", std::shared_ptr<const module_hero::PBMsgChangeGlyphRes>(res));
    core::MsgManager::Instance().SendMsg(core::MsgID::GLYPH_CHANGE_RES, bundle);
}

}  // namespace features::growth
