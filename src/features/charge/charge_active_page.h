// The charge activities' award page ("panels/award/AwardTemplateChargeActive"): a daily and an
// amount activity, one tab each, every threshold a row with its award cells and its claim, go-
// charge or claimed state; a VIP header with the level's digits and the bar to the next level;
// buttons to the charge page and the VIP page. The server keeps the amounts and decides what
// is claimable; every charge notice and every refresh of the activity asks the lists again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/charge/award_page_base.h"
#include "net/pending_request.h"
#include "protocol/module_charge.pb.h"

namespace features::charge {

// One threshold's row.
struct AwardTemplateChargeActiveItem {
    engine::Ref<engine::GameObject> go;
    std::string mItemId;
    int mDiamond = 0;
    int mStatus = 0;
    // The claim, go-charge and claimed-mark visibility of the status.
    void setStatus(int status);
};

// One tab's list.
struct AwardTemplateChargeActivePage {
    engine::Ref<engine::GameObject> root, itemRoot, item, redDot;
    int mIndex = 0;
    std::int64_t mChargeId = 0;
    std::vector<std::unique_ptr<AwardTemplateChargeActiveItem>> rows;  // in display order
    std::map<int, AwardTemplateChargeActiveItem*> mDic;                 // by threshold
};

class AwardTemplateChargeAvtive : public AwardPageBase {
public:
    static constexpr const char* kPath = "panels/award/AwardTemplateChargeActive";
    static constexpr int kActivity = 39;
    enum TabIndex { None = 0, Daily = 1, Amount = 2 };

    AwardTemplateChargeAvtive();
    void start() override;

    int shownTab() const { return mIndex; }
    const AwardTemplateChargeActivePage& list(int tab) const { return tab == Daily ? m_daily : m_amount; }
    void setTab(int index, bool refresh);
    // The claim of a row of the list (what its claim button does).
    bool claim(int tab, size_t row);

protected:
    void fill() override;

private:
    void bindOnce();
    void onEnter(const module_charge::PBMsgEnterChargeActiveRes& res);
    void onGet(const module_charge::PBChargeGetActivityAwardsRes& res);
    void fillList(AwardTemplateChargeActivePage& list, module_charge::PBActivityChargeInfo& data);
    void drawVip();

    bool m_bound = false;
    bool m_subscribed = false;
    int mIndex = None;
    bool m_hasData = false;
    module_charge::PBActivityChargeInfo mDailyData, mAmountData;
    AwardTemplateChargeActivePage m_daily, m_amount;
    engine::Ref<engine::GameObject> m_tabDaily, m_tabAmount, m_timeRow, m_digits, m_digitTemplate,
        m_vipTip;
    std::vector<engine::Ref<engine::GameObject>> m_digitSprites;
    float m_dailyTabX = 0;
    net::PendingRequest m_claim;
};

}  // namespace features::charge
