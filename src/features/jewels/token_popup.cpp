#include "features/jewels/token_popup.h"

#include <algorithm>
#include <tuple>

#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "features/jewels/jewel_resonance.h"

namespace features {

namespace {

struct NamedAttr {
    std::string name;
    bool percent = false;
};

NamedAttr attrOf(int id) {
    auto attrs = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto attr = attrs ? attrs->getProperity(id) : nullptr;
    if (!attr) return {};
    return {attr->properityName, attr->properityPercentage == 1};
}

std::string line(const std::string& key, int type, int value) {
    NamedAttr attr = attrOf(type);
    return core::LanguageUtil::Get(key, {attr.name, TokenPopup::CalcValue(attr.percent, value)});
}

}  // namespace

std::string TokenPopup::CalcValue(bool isPercent, int value) {
    return isPercent ? jewelPercentText(value) : std::to_string(value);
}

std::string TokenPopup::MakePorperLabel(int baseType, int refineType, int value1, int value2,
                                        const std::string& key, const std::string& split) {
    if (baseType <= 0) return "";
    if (refineType <= 0) return line("Token_CurrentProperty", baseType, value1);
    if (baseType == refineType) return line(key, baseType, value1 + value2);
    if (value2 < 1) return "";
    return line(key, baseType, value1) + split + line(key, refineType, value2);
}

int tokenExpInLevel(int exp, int level, const std::function<int(int level)>& upgradeExp) {
    const int base = upgradeExp(level);
    return base < 0 ? exp : exp - base;
}

int tokenExpNeed(int level, const std::function<int(int level)>& upgradeExp) {
    const int next = upgradeExp(level + 1);
    if (next < 0) return -1;
    return next - std::max(upgradeExp(level), 0);
}

int tokenPreviewLevels(int inLevel, int fed, const std::function<int(int step)>& needAt) {
    int remaining = inLevel + fed;
    int count = 0;
    int need = needAt(0);
    // A step that needs nothing would never end the loop: it is the last level.
    while (need > 0 && remaining >= need) {
        remaining -= need;
        ++count;
        need = needAt(count);
    }
    return count;
}

std::vector<int> tokenAutoAddPositions(const std::vector<TokenCandidate>& bag) {
    std::vector<TokenCandidate> picked;
    for (const TokenCandidate& c : bag)
        if (!c.worn && (!c.hasDefine || c.tokenIndex < 1 || c.color <= 4)) picked.push_back(c);
    std::stable_sort(picked.begin(), picked.end(), [](const TokenCandidate& a, const TokenCandidate& b) {
        return std::tuple(-a.color, -a.level, a.id) < std::tuple(-b.color, -b.level, b.id);
    });
    std::vector<int> poses;
    for (auto it = picked.rbegin(); it != picked.rend(); ++it) poses.push_back(it->pos);
    return poses;
}

std::vector<int> tokenSlotsAfterSelect(const std::vector<int>& slots, const std::vector<int>& poses, int index) {
    std::vector<int> result(slots.size(), -1);
    std::vector<int> fresh;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] >= 0 && std::find(poses.begin(), poses.end(), slots[i]) != poses.end()) result[i] = slots[i];
    for (int pos : poses)
        if (std::find(result.begin(), result.end(), pos) == result.end()) fresh.push_back(pos);
    std::size_t next = 0;
    if (index >= 0 && index < static_cast<int>(result.size()) && result[index] < 0 && next < fresh.size())
        result[index] = fresh[next++];
    for (int& slot : result)
        if (slot < 0 && next < fresh.size()) slot = fresh[next++];
    return result;
}

std::map<int, std::int64_t> tokenUpgradeCost(const std::vector<TokenConsume>& fed) {
    std::map<int, std::int64_t> cost;
    for (const TokenConsume& c : fed) cost[c.consumeType] += c.consume;
    return cost;
}

bool tokenRefineAlert(int needed, const std::vector<TokenCopy>& freeCopies) {
    if (needed <= 0 || static_cast<int>(freeCopies.size()) < needed) return false;
    const auto fresh = std::count_if(freeCopies.begin(), freeCopies.end(),
                                     [](const TokenCopy& c) { return c.degree == 0 && c.level < 2; });
    return fresh < needed;
}

}  // namespace features
