// The award hub's cornucopia page ("panels/award/AwardTemplateCornucopia"): before investing,
// up to three offers priced in gold or fortune, each with a preview of its returns; after
// investing, one row per day with its items, claimable on its day, replenishable once missed
// and marked done once taken. The server keeps the investment; the page shows and forwards.
// Buying and replenishing spend currency, so each asks for a confirmation first, and every
// request that spends or claims holds a guard until its reply or a refusal.
#pragma once

#include <functional>
#include <vector>

#include "core/msg_id.h"
#include "engine/object.h"
#include "features/activities/award_popup.h"
#include "features/items/pack_popup.h"
#include "net/pending_request.h"
#include "protocol/module_drop.pb.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UISprite;
class UIPanel;
}  // namespace gui
namespace module_active {
class PBCInvestProps;
class PBCInvestAward;
class PBCInvestAwardItem;
}  // namespace module_active

namespace features::events {

class AwardTemplateCornucopiaAward;

// One offer: its costs, its picture, and the buy and preview buttons.
class AwardTemplateCornucopiaItem : public core::MonoBase {
public:
    std::function<void(int32_t)> OnBuyCornucopia, OnAwardPreview;
    engine::Ref<engine::GameObject> _buyBtn, _awardPreviewBtn;
    engine::Ref<gui::UILabel> _consumeGoldLb, _consumeFortuneLb;
    engine::Ref<gui::UISprite> _cornucopiaSpt;
    int32_t id = 0;

    void SetCornucopiaItemData(const module_active::PBCInvestProps& data, std::function<void(int32_t)> onBuy,
                               std::function<void(int32_t)> onPreview);
    void SetCornucopiaSpt();
    void OnBuy();
    void OnPreview();
    static void describe(engine::Fields& f);

private:
    engine::Subscriptions m_subs;
};

// One day of the returns.
class AwardTemplateCornucopiaAward : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _requirementDetail, _getBtnLabel;
    engine::Ref<engine::GameObject> _btnGet, _btnReSign, _finish;
    engine::Ref<items::PackItemBase> _icon;
    int32_t _awardItemId = 0;
    std::function<void(int32_t)> onGet, onResign;

    void start() override;
    void SetAwardItemData(const module_active::PBCInvestAwardItem& item);
    void setBtn(int32_t stat);
    void onGetAward();
    void onResignAward();
    static void describe(engine::Fields& f);

private:
    void setRequire();
    engine::Subscriptions m_subs;
};

class AwardTemplateCornucopia : public activities::AwardTemplateBase {
public:
    static constexpr const char* kPath = "panels/award/AwardTemplateCornucopia";
    static constexpr const char* kPreviewPath = "panels/award/AwardTemplateCornucopiaPreview";
    static constexpr float kOfferStep = 186;
    static constexpr float kOfferY = 80;

    engine::Ref<gui::UIPanel> _panel, _contentPanel;
    engine::Ref<engine::GameObject> _cornucopiaTabRoot, _cornucopiaRoot, _cornucopiaProto;
    engine::Ref<engine::GameObject> _awardTabRoot, _awardRoot, _awardProto;
    engine::Ref<gui::UILabel> _goldLb, _fortuneLb;
    float pos = -150;
    std::vector<engine::Ref<AwardTemplateCornucopiaAward>> awardList;
    int32_t _currentDay = 0;

    void start() override;
    void setPanelDepth(int mainDepth) override;
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle);
    // The buy and replenish ask first; the confirmed forms send.
    void BuyCornucopia(int32_t id);
    void AwardPreview(int32_t id);
    void GetAward(int32_t index);
    void ReSignAward(int32_t index);
    void confirmBuy(int32_t id);
    void confirmReSign(int32_t index);

    const std::vector<engine::Ref<AwardTemplateCornucopiaItem>>& offers() const { return mOffers; }
    bool buyPending() const { return mBuy.pending(); }
    bool claimPending() const { return mClaim.pending(); }
    static void describe(engine::Fields& f);

private:
    void DrawCornucopia(const google::protobuf::RepeatedPtrField<module_active::PBCInvestProps>& list);
    void DrawAward(const module_active::PBCInvestAward& award);
    void CreateAwardList(const module_active::PBCInvestAward& award);
    void gained(const module_drop::PBDropList& drop, int32_t index, int32_t stat);

    std::vector<engine::Ref<AwardTemplateCornucopiaItem>> mOffers;
    net::PendingRequest mBuy{{core::MsgID::BUY_CORNUCOPIA}, 8, "cornucopia buy"};
    net::PendingRequest mClaim{{core::MsgID::GET_AWARD, core::MsgID::GET_RESIGN_AWARD}, 8, "cornucopia claim"};
};

// A preview cell: the item and its count; drags go to the scroll view two levels up.
class CornucopiaPreviewItem : public items::PackItemBase {
public:
    engine::Ref<gui::UILabel> _count;
    void setData(const module_props::PBPropsInfo& item);
    // Presses and drags on a cell move the scroll view behind the grid.
    engine::GameObject* dragRoot() override { return listTwoLevelsUp(); }
    static void describe(engine::Fields& f);
};

// What an offer returns, two cells a row.
class AwardTemplateCornucopiaPreview : public ui::PanelBase {
public:
    engine::Ref<engine::GameObject> _itemProto;
    const std::vector<engine::Ref<CornucopiaPreviewItem>>& items() const { return _itemList; }
    void Close();
    bool onBackKey() override;
    void initialize(const core::BundlePtr& bundle) override;
    static void describe(engine::Fields& f);

protected:
    void refresh() override {}

private:
    void SetContent();
    std::shared_ptr<const module_drop::PBDropList> _awardPreview;
    std::vector<engine::Ref<CornucopiaPreviewItem>> _itemList;
    float mItemSize[3] = {0, 0, 0};
};

void registerCornucopiaPage();

}  // namespace features::events
