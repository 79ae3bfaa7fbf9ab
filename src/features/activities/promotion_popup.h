// The promotion popup ("panels/PromotionPopup"): the pages of the adverts the role's base
// information names, in the advert list's order, slid in one after another; and the gift-check
// popup: a gift's title, talk line, item cards and an OK button showing whether it can be taken.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "features/items/item_controls.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui

namespace features::activities {

class PromotionItem : public core::MonoBase {
public:
    enum class JumpTarget : int32_t { None = 0, Shop = 1 };
    using OnClickCallback = std::function<void(PromotionItem&)>;
    engine::Ref<gui::UIButton> _btnNext, _btnForward, _btnJump;
    int32_t _jumpTarget = 0;
    int32_t _promotionId = 0;
    // The page's place among the pages shown.
    int mIndex = 0;
    OnClickCallback onNext, onForward;

    void start() override;
    void onJump();
    static void describe(engine::Fields& f);

private:
    engine::Subscriptions m_clicks;
};

class PromotionPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/PromotionPopup";
    static constexpr float kSlideX = 640;
    engine::Ref<engine::GameObject> _itemRoot;
    float mDuration = 0.5f;

    // The pages of the advert ids that have one, each at the first place of its id in the list.
    static std::vector<PromotionItem*> matchPages(const std::vector<PromotionItem*>& pages,
                                                  const std::vector<int32_t>& advertIds);
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void next(PromotionItem* from);
    void back(PromotionItem& from);
    bool sliding() const { return !mStatus; }
    const std::vector<engine::Ref<PromotionItem>>& pages() const { return mItems; }
    static void describe(engine::Fields& f);

private:
    void onMove(PromotionItem& page, float to, std::function<void()> done);
    void close();
    std::vector<engine::Ref<PromotionItem>> mItems;
    bool mStatus = true;
};

class CheckGiftPopup : public ui::PanelBase {
public:
    static constexpr float kStep = 130;
    engine::Ref<gui::UIButton> _closeBtn, _OkBtn, _maskBtn;
    engine::Ref<gui::UILabel> _topLabel, _titleLabel;
    engine::Ref<engine::GameObject> _spriteTaked;
    engine::Ref<items::ItemCtrlBase> _item;
    // The tip panel the cards show while pressed.
    engine::Ref<items::ItemCtrlBaseTips> _itemTips;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    const std::vector<engine::Ref<items::ItemCtrlBase>>& cards() const { return mCards; }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    void close();
    std::function<void()> mCallback;
    std::vector<engine::Ref<items::ItemCtrlBase>> mCards;
};

// What a row's gift preview shows: the row's requirement, its state (1 claimable, 2 claimed, 0
// not yet), the caption of its OK (empty: the popup's own) and the gifts; `claim` runs on OK.
struct GiftPreview {
    std::string title;
    int status = 0;
    std::string ok;
    std::vector<module_props::PBPropsInfo> props;
    std::function<void()> claim;
};
void showGiftPreview(GiftPreview preview);

void registerPromotionComponents();

}  // namespace features::activities
