// The awakening piece compose popup: the trail of pieces the player stepped into along a recipe
// tree (cards with arrows between them), the selected piece's materials with owned and needed
// counts and the silver cost. Composing goes out under one request guard; after the reply an
// effect plays and the popup steps back up to the piece it came from, or closes when the first
// piece itself was composed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/growth/awake_recipe_config.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UIWidget;
}  // namespace gui

namespace features::items {
class ItemCard;
}  // namespace features::items
namespace features::growth {

// One material of the compose popup: its card, "owned/needed" (red when short) and a dot when
// short but itself composable.
class AwakeCbItem : public core::MonoBase {  // the component's template name
public:
    engine::Ref<engine::GameObject> mGoDot;
    engine::Ref<engine::Transform> mCardRoot;
    engine::Ref<gui::UILabel> mLabelCount;
    std::function<void(AwakeCbItem&)> onClickItem;

    void onInitCard(int itemId, int need, std::function<void(AwakeCbItem&)> call);
    void onChangeCard(int itemId, int need);
    void onRereshData();
    int ItemId() const { return mItemId; }
    int consumeCount() const { return mConsumeCount; }
    bool dotShown() const { return mGoDot && mGoDot->activeSelf(); }

    void start() override;
    static void describe(engine::Fields& f);

private:
    int mItemId = -1;
    int mConsumeCount = 0;
    engine::Ref<items::ItemCard> mCard;
    engine::Subscriptions m_subs;
};

class AwakeCombinePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/AwakeCombinePopup";
    static constexpr int m_threePoint = 240;
    static constexpr int m_fourPoint = 342;
    static constexpr float m_distance = 140;
    static constexpr int kEffectId = 20007;
    static constexpr float kEffectSeconds = 0.9f;

    AwakeCombinePopup();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    void onClickCard(int index);
    void onClickItem(AwakeCbItem& item);
    void onClickCombine();

    int selectId() const { return mSelectId; }
    const std::vector<int>& stuffIds() const { return mStuffIds; }
    bool pending() const { return m_composeGuard.pending(); }
    // The item ids of the shown trail cards, in order.
    std::vector<int> trail() const;
    const std::vector<engine::Ref<items::ItemCard>>& titleCards() const { return titleCards_; }
    const std::vector<engine::Ref<AwakeCbItem>>& awakeItems() const { return awakeItems_; }
    int lineWidth() const;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override { onRefreshCenter(); }

private:
    int onCheckTargetId(int id) const;
    void moveSelect(int index);
    void onRefreshTitle();
    void onRefreshCenter();
    void onPlayEffect();
    void onComposeComplete();

    int mMasteId = -1;
    int mSelectId = -1;
    std::vector<int> mStuffIds;
    std::vector<engine::Ref<items::ItemCard>> titleCards_;
    std::vector<engine::Ref<AwakeCbItem>> awakeItems_;
    engine::Ref<items::ItemCard> mSelectCard;
    // The compose effect's template, looked up once.
    std::optional<std::string> mComposeEffect;
    // The pending compose: every click but back is ignored while it is closed.
    net::PendingRequest m_composeGuard;

    engine::Ref<gui::UIButton> mBtnBack, mBtnCompose;
    engine::Ref<engine::GameObject> _goStuffItem, _goArrow, _goSelect;
    engine::Ref<engine::Transform> mTitleRoot, mMasterRoot, mStuffRoot;
    engine::Ref<gui::UILabel> mLabelName, mLabelCost;
    engine::Ref<gui::UIWidget> _spriteLine;
};

void registerAwakeCombine();

}  // namespace features::growth
