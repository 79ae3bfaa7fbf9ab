// The charge page's and the VIP page's rules, apart from their screens so that tests drive them:
// the product rows and what goes to the payment SDK, the banner tier and the daily gift, the
// VIP digits, and the VIP page's opening level, browsing limits, privilege lines and claims.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace db_configs {
class charge_logo_config;
class vip_privilege_config;
}  // namespace db_configs
namespace module_charge {
class PBChargeEnterRes;
class PBChargeStatusNotify;
}  // namespace module_charge
namespace module_core {
class PBMsgRoleVipRes;
}  // namespace module_core

namespace features::charge {

// One product of the charge page.
struct ChargeRow {
    std::string itemId;
    int consume = 0;  // the price in minor units (cents)
    int diamondAmount = 0;
    int bindDiamond = 0;
    int recommend = 0;
    bool monthCard = false;
    // A month card row while the month-card activity is missing: shown, never sold.
    bool inert = false;
};

// The five texts the payment SDK receives for one product.
struct PaymentArgs {
    std::string productId, productName, productDesc, amount, goodsNum;
};

struct ChargeBanner {
    std::string logoPath;  // "" when the table has no row that fits
    bool dailyGift = false;
};

// The VIP header's progress toward the next level, as the charge page and the VIP page draw it.
struct VipProgress {
    float fill = 1;        // the bar, 0 to 1
    int shownExp = 0;      // the label's two numbers
    int shownNeed = 0;
    bool hintShown = false;  // the hint shows only while experience is still missing
    int missing = 0;       // the experience still missing, never below 0
};

struct ChargeRules {
    static constexpr int kMonthCardActivity = 36;
    static constexpr int kFirstChargeActivity = 37;
    static constexpr int kVipMaxLevel = 60;

    // The month card first (when offered), then recommended products, then the smaller
    // diamond amount, then the product id.
    static std::vector<ChargeRow> rows(const module_charge::PBChargeEnterRes& res,
                                       bool monthCardActivity);
    // The exact price in minor units as the SDK takes it; none (with a warning naming the
    // product) for a price of 0 or below, so that no payment starts for nothing.
    static std::optional<std::string> sdkAmount(const ChargeRow& row);
    // What the SDK receives for a row; none when the row cannot be sold.
    static std::optional<PaymentArgs> payment(const ChargeRow& row);
    // The highest tier whose ChargeAmount is at most the total; without one, or for a tier that
    // does not ignore the daily gift, the daily row (-1). The gift cells show only while the
    // gift is pending (daily_award_stat other than 1).
    static ChargeBanner banner(
        const std::vector<std::shared_ptr<const db_configs::charge_logo_config>>& tiers,
        int totalCharge, int dailyAwardStat);
    // "txt_vip_label" then one sprite per decimal digit, at every level.
    static std::vector<std::string> vipDigits(int level);
    // From the top level on, a full bar of the experience held and no hint; below it, the
    // experience of the next level's, the label showing the experience held twice once it is
    // past the next level's, and the hint only while some is missing.
    static VipProgress vipProgress(int level, int exp, int upgradeExp, int topLevel);
    // Whether a charge notice is the month card's: by its product id, never by the amount.
    static bool isMonthCardNotice(const module_charge::PBChargeStatusNotify& notice,
                                  const std::string& monthCardItemId);
};

// One line of the VIP page's privilege list.
struct VipPrivilegeLine {
    int id = 0;
    bool isNew = false;  // opened at the newest opening level at or below the shown level
    std::string text;    // with its colour markup and number
};

struct VipRules {
    static constexpr int kNoSelection = -9999;
    static constexpr int kDiamondPrivilege = 22;

    // The level the page opens on: with -9999, the first claimable level at or below the
    // player's, else the player's; otherwise the level asked for.
    static int openingLevel(const module_core::PBMsgRoleVipRes& res);
    static bool canBrowsePrevious(int shown) { return shown > 0; }
    static bool canBrowseNext(int shown, int vipLevel, int maxLevel) {
        return shown < vipLevel + 12 && shown < maxLevel;
    }
    // The privileges shown at a level: those opened at or below it, the newest group first,
    // each group by PRIORITY, largest first (then id). `texts` gives a privilege's text or
    // none; a missing text leaves a numbered gap in the new group and no line in the others.
    // The diamond privilege (22) shows only above level 0.
    static std::vector<VipPrivilegeLine> privilegeLines(
        const std::vector<std::shared_ptr<const db_configs::vip_privilege_config>>& table,
        int level, const std::function<std::optional<std::string>(int id)>& texts);
    // A count as shown on an award cell: above 10000, num / 10000 (truncated) and the unit.
    static std::string countText(int num, const std::string& tenThousand);
};

}  // namespace features::charge
