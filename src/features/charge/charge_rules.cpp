/*
 * Works out what the charge and VIP screens show from replies, config tables and plain numbers,
 * without touching a widget or sending a request. The functions keep no state between calls. For a
 * purchase, `rows` builds the ordered products, and `payment` later turns one of them into SDK
 * arguments, or into nothing when it can't be bought. The rest choose the banner and the VIP
 * progress, recognise the month card's notice, and pick the VIP page's opening level, privilege
 * lines and count texts.
 */
#include "features/charge/charge_rules.h"

#include <algorithm>
#include <fmt/format.h>

#include "config/db_configs.pb.h"
#include "core/language_util.h"
#include "engine/log.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_core.pb.h"
#include "ui/widgets/sprites_name_tool.h"

namespace features::charge {

using core::LanguageUtil;

std::vector<ChargeRow> ChargeRules::rows(const module_charge::PBChargeEnterRes& res,
                                         bool monthCardActivity) {
    std::vector<ChargeRow> products;
    for (const module_charge::PBChargeItem& item : res.charge().charge_items()) {
        ChargeRow row;
        row.itemId = item.item_id();
        row.consume = item.consume();
        row.diamondAmount = item.diamond_amount();
        row.bindDiamond = item.bind_diamond();
        row.recommend = item.recommend();
        products.push_back(std::move(row));
    }
    // Recommended products lead, then smaller diamond amounts: 60, 300 and a recommended 980 come
    // out as 980, 60, 300. `recommend` counts only as yes or no here. The item id settles ties,
    // because `std::sort` does not keep the order of equal elements.
    std::sort(products.begin(), products.end(), [](const ChargeRow& a, const ChargeRow& b) {
        const bool ra = a.recommend > 0, rb = b.recommend > 0;
        if (ra != rb) return ra;
        if (a.diamondAmount != b.diamondAmount) return a.diamondAmount < b.diamondAmount;
        return a.itemId < b.itemId;
    });
    if (!res.has_month_card()) return products;
    const module_charge::PBMonthCard& card = res.month_card();
    ChargeRow month;
    month.itemId = card.item_id();
    month.consume = card.consume();
    month.diamondAmount = card.diamond_amount();
    month.recommend = card.recommend();
    month.monthCard = true;
    month.inert = !monthCardActivity;
    // Inserted after the sort, so the month card stays first whatever its amount or
    // recommendation.
    products.insert(products.begin(), std::move(month));
    return products;
}

std::optional<std::string> ChargeRules::sdkAmount(const ChargeRow& row) {
    if (row.consume <= 0) {
        engine::Log::warning(
            fmt::format("charge: product {} has no payable price; no payment starts", row.itemId));
        return std::nullopt;
    }
    // The amount goes out undivided: a `consume` of 1205, shown on the page as 12.05, is passed as
    // "1205".
    return std::to_string(row.consume);
}

std::optional<PaymentArgs> ChargeRules::payment(const ChargeRow& row) {
    // Tested before the price, so an inert row or one without an id is refused without a log
    // warning.
    if (row.inert || row.itemId.empty()) return std::nullopt;
    std::optional<std::string> amount = sdkAmount(row);
    if (!amount) return std::nullopt;
    PaymentArgs args;
    args.productId = row.itemId;
    args.amount = *amount;
    args.goodsNum = std::to_string(row.diamondAmount);
    if (row.monthCard) {
        args.productName = LanguageUtil::Get("Charge_TitleMonth");
        args.productDesc = LanguageUtil::Get("Charge_DesMonth");
    } else {
        // The name of the currency bought (diamonds, the consume name of type 3).
        args.productName = LanguageUtil::Get("Common_Value_Gold");
        args.productDesc = LanguageUtil::Get("Charge_Title", {std::to_string(row.diamondAmount)});
    }
    return args;
}

ChargeBanner ChargeRules::banner(
    const std::vector<std::shared_ptr<const db_configs::charge_logo_config>>& tiers,
    int totalCharge, int dailyAwardStat) {
    const db_configs::charge_logo_config* tier = nullptr;
    const db_configs::charge_logo_config* daily = nullptr;
    for (const auto& row : tiers) {
        if (!row) continue;
        // An amount of -1 marks the daily gift's row, not a tier; if there are several, the last
        // one counts. Other negative amounts are skipped below.
        if (row->chargeamount() == -1) {
            daily = row.get();
            continue;
        }
        if (row->chargeamount() < 0 || row->chargeamount() > totalCharge) continue;
        // Keeps the highest threshold the total has reached, so the table needn't be sorted: with
        // 0, 100 and 500 and a total of 300, the 100 row wins. The first of two equal thresholds
        // is kept.
        if (!tier || row->chargeamount() > tier->chargeamount()) tier = row.get();
    }
    ChargeBanner banner;
    // Such a tier shows its own picture whatever the daily status is, and `dailyGift` is left at
    // its default.
    if (tier && tier->ignoredaily() >= 1) {
        banner.logoPath = "textures/chargebg/" + tier->logopath();
        return banner;
    }
    const bool pending = dailyAwardStat != 1;
    // The daily picture also stands in when no tier is reached, even with the gift already taken,
    // so `dailyGift` follows `pending` and not the picture. Without a daily row the path stays
    // empty.
    if (!tier || pending) {
        if (daily) banner.logoPath = "textures/chargebg/" + daily->logopath();
        banner.dailyGift = pending;
    } else {
        banner.logoPath = "textures/chargebg/" + tier->logopath();
    }
    return banner;
}

std::vector<std::string> ChargeRules::vipDigits(int level) {
    std::vector<std::string> sprites{"txt_vip_label"};
    // A negative level gives the label sprite alone, with no digits.
    if (level < 0) return sprites;
    std::vector<std::string> digits = ui::SpritesNameTool::GetNumStrings(level);
    sprites.insert(sprites.end(), digits.begin(), digits.end());
    return sprites;
}

VipProgress ChargeRules::vipProgress(int level, int exp, int upgradeExp, int topLevel) {
    VipProgress progress;
    // At the top level there is no next step, so both numbers show the player's experience and the
    // other fields keep their defaults.
    progress.shownExp = exp;
    progress.shownNeed = exp;
    if (level >= topLevel) return progress;
    const int missing = upgradeExp - exp;
    // With 300 of 1000 the fill is 0.3, 700 is missing and the hint shows. A zero requirement
    // counts as full, which also avoids dividing by it.
    progress.fill = upgradeExp > 0 ? std::clamp(static_cast<float>(exp) / static_cast<float>(upgradeExp), 0.0f, 1.0f)
                                   : 1.0f;
    // Experience past the requirement keeps itself as the need: 1200 of 1000 gives 1200 for both,
    // no hint and nothing missing.
    if (missing >= 0) progress.shownNeed = upgradeExp;
    progress.hintShown = missing > 0;
    progress.missing = std::max(missing, 0);
    return progress;
}

bool ChargeRules::isMonthCardNotice(const module_charge::PBChargeStatusNotify& notice,
                                    const std::string& monthCardItemId) {
    // The empty check matters before a month card id is known, when a notice without an item id
    // would otherwise match.
    return notice.charge_status() == 1 && !monthCardItemId.empty() &&
           notice.item_id() == monthCardItemId;
}

int VipRules::openingLevel(const module_core::PBMsgRoleVipRes& res) {
    if (res.vip_selected() != kNoSelection) return res.vip_selected();
    // Takes the first flagged level, in the reply's order, that the player has reached. At level 5
    // with flags on 3 and 7 it opens 3; with only 7 flagged it falls back to 5.
    for (const module_core::PBMsgVipInfo& info : res.vips_info())
        if (info.award_flag() == 1 && info.vip_lvl() <= res.vip_lvl()) return info.vip_lvl();
    return res.vip_lvl();
}

std::vector<VipPrivilegeLine> VipRules::privilegeLines(
    const std::vector<std::shared_ptr<const db_configs::vip_privilege_config>>& table, int level,
    const std::function<std::optional<std::string>(int id)>& texts) {
    std::vector<const db_configs::vip_privilege_config*> open;
    int newest = -1;
    for (const auto& row : table) {
        if (!row || row->openlevel() > level) continue;
        if (row->id() == kDiamondPrivilege && level <= 0) continue;
        open.push_back(row.get());
        // The highest level among the rows kept, which may lie below `level`. The sort and the
        // colours compare against it, so the loop must finish first.
        newest = std::max(newest, row->openlevel());
    }
    std::sort(open.begin(), open.end(), [newest](const auto* a, const auto* b) {
        const bool na = a->openlevel() == newest, nb = b->openlevel() == newest;
        if (na != nb) return na;
        if (a->priority() != b->priority()) return a->priority() > b->priority();
        return a->id() < b->id();
    });
    std::vector<VipPrivilegeLine> lines;
    int number = 0;
    for (const auto* row : open) {
        const bool isNew = row->openlevel() == newest;
        std::optional<std::string> text = texts(row->id());
        if (!text && !isNew) continue;
        // A newest row without text still uses up a number, while an older one was skipped before
        // counting. If the first newest row has no text, the first line shown is therefore number
        // 2.
        ++number;
        if (!text) continue;
        // Single digits get a leading space so that they take two characters, like 10 and above.
        const std::string num = (number < 10 ? " " : "") + std::to_string(number);
        VipPrivilegeLine line;
        line.id = row->id();
        line.isNew = isNew;
        line.text = std::string(isNew ? "[2e932e]" : "[000000]") + num +
                    LanguageUtil::Get("Common_Cn_Pause") + *text + "[-]";
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string VipRules::countText(int num, const std::string& tenThousand) {
    // Exactly 10000 is still written out; 10001 becomes 1 and 25999 becomes 2, each followed by
    // the suffix.
    if (num > 10000) return std::to_string(num / 10000) + tenThousand;  // truncated
    return std::to_string(num);
}

}  // namespace features::charge
