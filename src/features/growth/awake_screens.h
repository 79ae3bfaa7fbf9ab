// The hero awakening screens: the awakening screen with its four piece slots, three cost
// materials and the awaken button (one request in flight), its before-and-after result popup,
// the popup of one awakening piece (wear it, compose it or find where to get it), the overview
// of the pieces of the next awakening levels, and the cost-material widget.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/growth/hero_portraits.h"
#include "features/team/picture_cross_fade.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UIButton;
class UILabel;
class UIPanel;
class UITexture;
class UIWidget;
}  // namespace gui
namespace module_hero {
class PBHero;
class PBClientHeroWakenInfo;
}  // namespace module_hero

namespace features::items {
class ItemCard;
}  // namespace features::items
namespace features::team {
class TpTrainEquip;
}  // namespace features::team
namespace features::growth {

// A small item card under `parent`, at its origin, scale 1, its widgets from base depth
// kAwakeCardDepth up; `saturation` lets it turn grey.
inline constexpr int kAwakeCardDepth = 10;
items::ItemCard* awakeSmallCard(engine::GameObject& parent, bool saturation);

// The awakening's description line: "HeroAwakePopup_nextDes" {star + 1} before the text when the
// table has a row for the next star at the same level; empty without a description record.
std::string awakeDescription(int seriesId, int star, int level, int descripId);

// One cost material of the awakening screen, or (type Equip) an awakening piece with its worn
// flag. Field names as the awakening screens know them.
class AwakeStuffItem : public core::MonoBase {  // the component's template name
public:
    enum class StuffType { None = 0, Common = 1, Equip = 2 };

    engine::Ref<gui::UILabel> mLabelStuffCount, mLabelCurCount, mLabelTip;

    void onInitInfo(int itemId, int stuffTyep, int parm);
    void onInitIndex(int index, int heroPos);
    int ItemId() const { return mItemId; }
    void setItemId(int id);
    bool isSoulCard() const { return mSoul; }
    int owned() const { return mOwned; }
    void onClick() override;

    void start() override;
    static void describe(engine::Fields& f);

private:
    void refresh();

    int mItemId = -1;
    StuffType sType = StuffType::Common;
    int mNeed = 0;
    int mIndex = 1;
    int mHeroPos = 1;
    int mOwned = 0;
    bool mSoul = false;
    engine::Ref<items::ItemCard> mItemCard;
    engine::Subscriptions m_subs;
};

class HeroAwakePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/HeroAwakePopup";
    static constexpr float mIconWidth = 39;
    static constexpr float m_flyTime = 0.2f;
    static constexpr float m_delayTime = 0.05f;
    static constexpr int m_equipCount = 4;
    static constexpr int kStuffCount = 3;
    static constexpr int kEffectId = 9000000;
    static constexpr float kEffectSeconds = 0.8f;

    HeroAwakePopup();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onClickAwaken();

    int packPos() const { return mPackPos; }
    int maxStar() const { return mMaxStar; }
    bool awaking() const { return mAwaking; }
    int resId() const { return m_portraits.resId(); }
    const net::PendingRequest& awakeGuard() const { return m_awakeGuard; }
    const std::vector<engine::Ref<team::TpTrainEquip>>& equipItems() const { return mEquipItems; }
    const std::vector<engine::Ref<AwakeStuffItem>>& stuffItems() const { return mStuffItems; }
    const std::vector<engine::Vec3>& equipPoses() const { return mEquipPoses; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override { InitHeroInfo(); }
    void onDestroy() override;

private:
    void InitHeroInfo();
    void onReFreshHeroCard(int heroId, int level);
    void onInitStuffs(const module_hero::PBHero& hero);
    void onWaken(const core::BundlePtr& bundle);
    void onWakenComplete();
    void onPlayeEffect();

    int mPackPos = -1;
    int mSeriesId = -1;
    int mMaxStar = 5;
    bool mAwaking = false;
    std::vector<engine::Ref<team::TpTrainEquip>> mEquipItems;
    std::vector<engine::Ref<AwakeStuffItem>> mStuffItems;
    std::vector<engine::Vec3> mEquipPoses;
    // Taken at the click: a copy, so the hero notice that follows cannot change it.
    std::shared_ptr<module_hero::PBHero> mLastHero;
    net::PendingRequest m_awakeGuard;
    // Loaded again only when the picture resource changed.
    HeroPortraits m_portraits{HeroPortraits::Reload::ResChanged};

    engine::Ref<engine::GameObject> _goCanAwake, _goNotAwake, _goStuffItem, _goEquipItem;
    engine::Ref<gui::UIButton> _btnAdvance;
    engine::Ref<engine::Transform> _transStarRoot, _transEquipRoot, _transStuffRoot, _transEffectRoot;
    engine::Ref<gui::UIWidget> _spriteFrame, _spriteFill;
    engine::Ref<gui::UILabel> _labelHeroName, _labelCost, _labelCurStarLevel, _labelDes;
};

class HeroAwakeFinishPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/HeroAwakeFinishPopup";
    static constexpr float m_spriteWidth = 39;
    static constexpr engine::Vec4 kInfoClip{-320, -210, 1280, 310};

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onClickBack();
    bool canBack() const { return mCanBack; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void onDestroy() override;

private:
    void fill(const module_hero::PBHero& hero, int side, const std::string& name, const std::string& atkType);
    bool mCanBack = false;
    engine::Ref<gui::UITexture> _texHero;
    std::shared_ptr<engine::Texture2D> m_picture;
    int mMaxStar = 5;
    engine::Ref<gui::UIWidget> mWidgetBg;
    engine::Ref<gui::UIPanel> mPanelInfos, mPanelTitle;
    engine::Ref<gui::UIButton> mBtnBack;
    engine::Ref<gui::UILabel> mLabelTalent;
};

// Which buttons of the piece popup show: `equipEnabled` is the equip button's enabled state
// where its visibility stays as the template has it.
struct AwakePieceButtons {
    bool get = true;
    bool equip = true;
    bool compose = true;
    std::optional<bool> equipEnabled;
    bool operator==(const AwakePieceButtons&) const = default;
};
AwakePieceButtons awakePieceButtons(bool worn, bool composed, int count);

class AwakeEquipPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/AwakeEquipPopup";

    AwakeEquipPopup();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onClickGet();
    void onClickEquip();
    void onClickCompose();

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    int mItemId = -1;
    int mHeroPos = -1;
    int mIndex = -1;
    bool mNeexCombine = false;
    bool mEquiped = false;
    bool mFilled = false;
    net::PendingRequest m_wearGuard;
    engine::Ref<items::ItemCard> mItemCard;
    engine::Ref<gui::UIButton> mBtnBack, mBtnGet, mBtnEquip, mBtnCompose;
    engine::Ref<engine::Transform> mCardRoot;
    engine::Ref<gui::UILabel> mLabelName, mLabelCount, mLabelDes, mLabelProp1, mLabelProp2;
};

// One piece of the overview: its card, the bag's count, grey without one.
class AwakeEquip : public core::MonoBase {  // the component's template name
public:
    engine::Ref<gui::UILabel> mLabelCount;

    void InitInfo(int id, std::function<void(int)> callback);
    void recount();
    int itemId() const { return mItemId; }
    int itemCount() const { return mItemCount; }

    void start() override;
    static void describe(engine::Fields& f);

private:
    int mItemId = -1;
    int mItemCount = 0;
    std::function<void(int)> m_callback;
    engine::Ref<items::ItemCard> mItemCard;
    engine::Subscriptions m_subs;
};

// One awakening level of the overview: its title and the four pieces, slot 1 rightmost.
class AwakeInfoItem : public core::MonoBase {  // the component's template name
public:
    engine::Ref<gui::UILabel> mLabelLevel;
    engine::Ref<engine::GameObject> mCardTemplate;
    engine::Ref<engine::Transform> mCardRoot;

    void InitInfo(const std::vector<int>& ids, int star, int level, std::function<void(int)> onClick);
    void recount();
    const std::vector<engine::Ref<AwakeEquip>>& cards() const { return mCards; }

    static void describe(engine::Fields& f);

private:
    std::vector<engine::Ref<AwakeEquip>> mCards;
};

class AwakeInfoPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/AwakeInfosPopup";
    static constexpr int m_maxCount = 5;
    static constexpr float m_distance = -180;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    const std::vector<engine::Ref<AwakeInfoItem>>& rows() const { return mRows; }
    // A card of a composed piece opens its compose popup; any other its item source.
    void onClickCard(int itemId);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    std::vector<engine::Ref<AwakeInfoItem>> mRows;
    engine::Ref<engine::GameObject> mRowTemplate;
    engine::Ref<engine::Transform> mDragRoot;
};

void registerAwakeScreens();

}  // namespace features::growth
