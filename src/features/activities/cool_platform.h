// The cool-platform and challenge pages of the activity-battles hub (activities 31 and 32): one
// configured battle fought a limited number of times, the attempts left, the player's power, the
// award text, a character picture and a start button through the battle information popup; and
// the award description popup ("panels/AwardDescriptionPopup") listing the award ladder by
// rounds (31) or damage (32), one `ActiveCoolPlatformAwardItem` a step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/object.h"
#include "features/activities/active_battle_popup.h"
#include "features/items/item_tips.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UILabel;
class UISprite;
class UITexture;
}  // namespace gui
namespace ui {
class CardBase;
class ScrollFrame;
}  // namespace ui

namespace features::activities {

// The press-and-hold tip of an award icon.
class ActiveQltAwardTip : public engine::Behaviour {
public:
    int32_t mItemId = 0;
    int32_t getItemId() const { return mItemId; }
    void RegisterTip(items::TipManager::TipType type);
    void setIdAndType(int32_t itemId, items::TipManager::TipType type);
    static void describe(engine::Fields& f);
};

class ActiveCoolPlatformAwardItem : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _round, _awardLabel, _award1NameCount, _award2NameCount;
    engine::Ref<engine::Transform> _award1IconRoot, _award2IconRoot;
    engine::Ref<gui::UISprite> _award1IconSprite, _award2IconSprite;

    void SetData(const std::string& round, int32_t award1, int32_t award1Type, int32_t award1Count, int32_t award2,
                 int32_t award2Type, int32_t award2Count, int32_t activeBattleId);
    // The card made for an award (1 or 2), if any.
    ui::CardBase* card(int award) const;
    static void describe(engine::Fields& f);

private:
    void setAward(int slot, int32_t id, int32_t type, int32_t count);
    ui::CardBase* mCards[2] = {nullptr, nullptr};
};

class ActiveCoolPlatform : public ActiveTemplateBase {
public:
    static constexpr int32_t kNoBattle = -9999;
    static constexpr const char* kAwardPopupPath = "panels/AwardDescriptionPopup";

    engine::Ref<gui::UILabel> _talk, _num, _zhanli, _chanchu;
    engine::Ref<engine::GameObject> _awardDescription, _content, _promiseBtn;
    engine::Ref<gui::UILabel> _promisebtnText, _topTips, _openStateTex;
    engine::Ref<gui::UITexture> roleTex;
    engine::Ref<gui::UISprite> _roleShadow;
    engine::Ref<gui::UILabel> _awardDesLabel;
    int32_t mActiveId = 0;
    int32_t mNum = 0;
    int32_t mBaseNum = 0;
    int32_t battleId = kNoBattle;

    // The start button's colour while attempts are left.
    static constexpr float kOpenColour[3] = {240.f / 255, 219.f / 255, 197.f / 255};
    // The body's height for a layout height: -110 at 960, -170 at 1136 and above.
    static float contentY(float screenHeight);
    // The callback every page hands the battle information popup: the enter request.
    static std::shared_ptr<std::function<void(int32_t)>> fightCall();

    void start() override;
    void setData(const ActiveClass& info) override;
    void OnAwardBtnClick();
    void OnPromiseBtnClick();
    bool startEnabled() const;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void setNum();
    void setItemValue();
    std::shared_ptr<engine::Texture2D> mRoleTexture;
    bool mRegistered = false;
};

class AwardDescriptionPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/AwardDescriptionPopup";
    engine::Ref<gui::UIButton> _closeBtn;
    engine::Ref<ActiveCoolPlatformAwardItem> _awardItem;
    engine::Ref<engine::GameObject> _rootObject;
    int32_t mActiveBattleId = 0;
    engine::Vec2 mItemSize{0, 0};

    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    const std::vector<engine::Ref<ActiveCoolPlatformAwardItem>>& rows() const { return mRows; }
    static void describe(engine::Fields& f);

private:
    void buildRows();
    void close();
    ui::ScrollFrame* mScrollFrame = nullptr;
    std::vector<engine::Ref<ActiveCoolPlatformAwardItem>> mRows;
};

void registerCoolPlatformComponents();

}  // namespace features::activities
