// The award hub's exchange shop page ("panels/award/AwardExchange"): one row per goods with its
// first three prices, the goods card and its exchange counter. Rows are matched to the shop's
// goods by id, ordered VIP-kind goods first, then goods with exchanges left, then the larger id,
// and the shop is asked again after every exchange so the counters follow the server.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/object.h"
#include "features/activities/award_popup.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"

namespace gui {
class UILabel;
class UIPanel;
}
namespace module_shop {
class PBShopGoodsInfo;
}

namespace features::events {

class AwardExchange;

// One goods row.
class AwardExchangeItem : public core::MonoBase {
public:
    static constexpr int kShownPrices = 3;
    // The rows' guide keys have a prefix of their own: the level-award page's rows are keyed
    // "level_award_get_" + n, and a shared prefix would let whichever page was made last take
    // the other's keys.
    static constexpr const char* kGuideKey = "exchange_shop_get_";

    engine::Ref<AwardExchange> _awardExchange;
    engine::Ref<engine::GameObject> _itemRoot0, _itemRoot1, _itemRoot2;
    engine::Ref<engine::GameObject> _goodRoot, _btnOk, _item;
    engine::Ref<gui::UILabel> _labelChangeTimes;

    int exchangeItemId = 0;
    int awardType = 0;
    int mCanChange = 0;
    int mLimit = 0;
    bool enoughTime = false;

    int ExchangeItemId() const { return exchangeItemId; }
    bool EnoughTime() const { return enoughTime; }
    const module_props::PBPropsInfo& GoodItem() const { return goodItem; }
    const module_drop::PBConsume& ConsumeIds() const { return consumeIds; }
    engine::GameObject* BtnGet() const { return _btnOk.get(); }
    // The price cards (the first three entries) and the goods card.
    void setConsumeIds(const module_drop::PBConsume& consume);
    void setGoodItem(const module_props::PBPropsInfo& goods);
    // A limit below 1: unlimited, no counter shown.
    void setExchangeTimes(int limit, int bought);
    // The most the count popup offers: what is left, or 99 for unlimited goods.
    int maxNum() const;
    bool vipKind() const;
    // The exchange button: the count popup for the goods.
    void getAward();
    // The count popup's answer: confirm and send while exchanges are left, else the VIP extra
    // purchase for VIP-kind goods, else a toast.
    void ExchangeItem(int num);

    void start() override;
    static void describe(engine::Fields& f);

private:
    engine::GameObject* priceRoot(int k) const;
    engine::GameObject* makeCard(engine::GameObject* root, const module_props::PBPropsInfo& props);

    module_drop::PBConsume consumeIds;
    module_props::PBPropsInfo goodItem;
    engine::Subscriptions m_clicks;
};

class AwardExchange : public activities::AwardTemplateBase {
public:
    static constexpr const char* kPath = "panels/award/AwardExchange";
    static constexpr const char* kCountPopup = "panels/ExchangItemPopup";
    static constexpr const char* kNoticePopup = "panels/SevenDayNoticePopup";
    static constexpr float kRowWidth = 575;
    static constexpr float kRowHeight = 156;

    engine::Ref<engine::GameObject> _itemRoot, _awardItem, _btnIntroduce;
    engine::Ref<gui::UIPanel> _Panel, _contentPanel;
    engine::Ref<gui::UILabel> _labelOpenTime, _labelEndTime;

    void start() override;
    void setData(const activities::AwardPopup::AwardClass& info) override;
    void setPanelDepth(int mainDepth) override;

    // The shop message (goods, times, VIP kinds); a bundle without goods (also a friend
    // message sharing the id) is logged and changes nothing.
    void onInitData(const core::BundlePtr& bundle);
    // The exchange reply: the gains, then the shop again; a bundle without an exchange result
    // (a friend message sharing the id) changes nothing.
    void onRefreshData(const core::BundlePtr& bundle);
    void onIntroduce();

    // Goods id → VIP privilege kind of its extra purchases.
    const std::map<int, int>& AwardDicIdandType() const { return mDicIdandType; }
    // The rows in display order.
    const std::vector<engine::Ref<AwardExchangeItem>>& rows() const { return perGo; }
    AwardExchangeItem* rowOf(int goodsId) const;
    static void describe(engine::Fields& f);

private:
    AwardExchangeItem* createItem(const module_shop::PBShopGoodsInfo& goods);
    void calcPosition();
    void setTimes(int begin, int end);
    void listen();
    bool mListening = false;

    std::vector<engine::Ref<AwardExchangeItem>> perGo;
    std::map<int, int> mDicIdandType;
};

void registerExchangeShopPage();

}  // namespace features::events
