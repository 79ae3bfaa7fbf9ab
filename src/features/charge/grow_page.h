// The growth fund's award page ("panels/award/AwardTemplateGrow"): bought once with diamonds
// from VIP 3, it pays an award at each of a series of player levels. The rows are built once,
// from the first notice, five at once and five more each frame; later notices refresh the buy
// button and the rows' states. The list scrolls to the first claimable award. A notice that
// the fund has ended removes its activity, after which the page ignores further refreshes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/charge/award_page_base.h"
#include "net/pending_request.h"
#include "protocol/module_active.pb.h"

namespace features::charge {

// One award's row.
struct AwardTemplateGrowItem {
    engine::Ref<engine::GameObject> go;
    std::uint32_t awardItemId = 0;
    std::uint32_t statu = 0;
    // 1 claim off, 2 claim on, 3 the claimed mark; any other value changes nothing.
    void setStatu(std::uint32_t value);
};

class AwardTemplateGrow : public AwardPageBase {
public:
    static constexpr const char* kPath = "panels/award/AwardTemplateGrow";
    static constexpr int kActivity = 10;
    static constexpr int kBuyVipLevel = 3;
    static constexpr int kRowsAtOnce = 5;
    static constexpr const char* kHeroPicture = "textures/heros/battle/grow_fund.png";

    AwardTemplateGrow();
    void start() override;
    void update() override;

    const std::vector<std::unique_ptr<AwardTemplateGrowItem>>& rows() const { return perGo; }
    bool built() const { return m_built; }
    float scrolled() const { return m_scrolled; }
    // The buy button: the VIP purchase information below VIP 3, else the confirmation.
    void onGrowBuy();
    bool claim(size_t row);

protected:
    void fill() override;

private:
    void bindOnce();
    void onRefresh(const core::BundlePtr& bundle);
    void CreateItem(const module_active::PBMsgGrowUpAwardNotify& notice);
    void makeRows(int count);
    void refreshRow(const module_active::PBMsgGrowUpAward& award);
    void setBuyEnabled(bool bought);

    bool m_bound = false, m_subscribed = false, m_built = false;
    std::vector<module_active::PBMsgGrowUpAward> mInfo;
    std::vector<std::unique_ptr<AwardTemplateGrowItem>> perGo;
    engine::Ref<engine::GameObject> m_contentRoot, m_awardItem, m_buy;
    float m_scrolled = 0;
    net::PendingRequest m_buying, m_obtain;
};

}  // namespace features::charge
