// The VIP shop's award page ("panels/award/AwardVipShopActive"): discounted packs for diamonds,
// each needing a VIP level and bought a limited number of times. The packs show buyable first,
// then locked, then sold out; a locked pack leads to the charge page, the others buy one pack
// per confirmed tap. The list is asked again when the VIP level changes while the page is open.
#pragma once

#include <memory>
#include <vector>

#include "features/charge/award_page_base.h"
#include "features/charge/award_page_rules.h"
#include "net/pending_request.h"
#include "protocol/module_shop.pb.h"

namespace features::charge {

// One pack's row.
struct AwardVipShopItem {
    engine::Ref<engine::GameObject> go;
    int goodsId = 0;
    VipShopRules::State status = VipShopRules::State::Buyable;
    int m_nowPrice = 0;
    std::vector<engine::Ref<engine::GameObject>> iconList;
};

class AwardVipShopActive : public AwardPageBase {
public:
    static constexpr const char* kPath = "panels/award/AwardVipShopActive";
    static constexpr float kRowPitch = 150;
    static constexpr int kFashionType = 21;

    AwardVipShopActive();
    void start() override;

    const std::vector<std::unique_ptr<AwardVipShopItem>>& rows() const { return itemList; }
    // The buy button of the row (what a tap does): the charge page's offer for a locked pack,
    // the purchase's confirmation otherwise.
    void onBuy(size_t row);

protected:
    void fill() override;

private:
    void bindOnce();
    void onEnter(const module_shop::PBMsgVipShopRes& res);
    void onUpdate(const module_shop::PBVipGoodsInfo& goods);
    void SetData(AwardVipShopItem& row, const module_shop::PBVipGoodsInfo& goods);
    void CreateIcon(AwardVipShopItem& row, const module_drop::PBDropList& items);
    void SortItem();

    bool m_bound = false, m_subscribed = false;
    int m_listVipLevel = -1;
    std::vector<module_shop::PBVipGoodsInfo> m_goods;  // in the rows' order
    std::vector<std::unique_ptr<AwardVipShopItem>> itemList;
    engine::Ref<engine::GameObject> m_contentRoot, m_template;
    net::PendingRequest m_buying;
};

}  // namespace features::charge
