// The HUD: the status frame above the home screen and the other scene panels. The top bar shows
// the player's name, level and experience, VIP level, combat power, stamina, silver and gold;
// the bottom bar holds the feature buttons with their notification dots. It reads the player
// state only, refreshing on local messages; the panel manager hides it under full-screen
// popups and the home screen hands it the 3D scene camera. `BaseTopPopup` is the smaller top
// bar that full-screen popups carry; `BaseUIBottomButton` sits on each bottom button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/mono_base.h"
#include "core/msg_manager.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace ui {
class UISprites;
}

namespace ui::home {

class BaseUIBottomButton : public core::MonoBase {
public:
    enum class Status : int32_t { Actived = 0, Inactived = 1, Disabled = 2 };
    Status mStatus = Status::Actived;
    bool mInited = false;

    Status status() const { return mStatus; }
    void setStatus(Status s) { mStatus = s; }
    void start() override;
    static void describe(engine::Fields& f);
};

class BaseUIPanel : public core::MonoBase, public core::IMsgHandler {
public:
    static constexpr const char* kPath = "panels/BaseUIPanel";
    static constexpr float expStart = 0.08f;
    static constexpr float expEnd = 0.92f;
    static constexpr int32_t attr_depth = 1020;
    static constexpr int32_t Join_depth = 1020;

    engine::Ref<engine::GameObject> top, bottom, topOffset, bottomOffset;
    float topHeight = 120;
    float bottomHeight = 110;
    engine::Ref<engine::GameObject> playerInfoTouchArea;
    engine::Ref<gui::UILabel> textPlayerName, textPlayerLevel;
    engine::Ref<gui::UISprite> spriteExp;
    engine::Ref<UISprites> m_SpritesVipLevel, spritesPower;
    engine::Ref<engine::GameObject> buttonVip, vipPoint, mMonthCard;
    engine::Ref<gui::UILabel> textPlayerTili;
    engine::Ref<engine::GameObject> buttonNextTili, mTiliTip, buttonEnergy;
    engine::Ref<gui::UILabel> textNextTili, textSilver, textGold;
    engine::Ref<engine::GameObject> buttonCat, buttonCharge;
    engine::Ref<BaseUIBottomButton> buttonTeam, buttonBag, buttonShop, buttonArena, buttonActivity,
        buttonDrawCard;

    // The live HUD, or null.
    static BaseUIPanel* Instance();

    void SetAllState(bool bShow);
    // Keeps the camera unless it is the main camera.
    void SetSceneCamera(engine::Camera* cam);
    engine::Camera* sceneCamera() const { return m_SceneCamera.get(); }
    void setCurrentBottomButton(const std::string&) {}
    // The "Dot" child of the tag's bottom button; a tag outside the table does nothing.
    void SetDotState(const std::string& tag, bool visible);
    bool dotState(const std::string& tag) const;

    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle) override;
    void updateRoleBaseInfo();
    // The experience bar's fill for the values given (the level's start from the table).
    static float expFill(std::int64_t exp, std::int64_t roleExp, std::int64_t upgradeExp);
    // Digit sprite names of a number's text: "txt_vip_" or "txt_power_" and each character.
    static std::vector<std::string> getNames(const std::string& text, bool vip);

    void awake() override;
    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

    // The message ids in registration order.
    static const std::vector<int32_t>& messageIds();

private:
    void bindButtons();
    void slide(bool topBar, bool enter);
    void snap(engine::GameObject* offset);
    void updatePower();
    void onSetAttrPower(int power);
    void onSetJoinAndResonate(const std::string& content);
    engine::GameObject* bottomButtonOf(const std::string& tag) const;

    engine::Ref<engine::Camera> m_SceneCamera;
    engine::Subscriptions m_subs;
};

class BaseTopPopup : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> textSilver, textGold, textPlayerTili;
    engine::Ref<engine::GameObject> buttonCat, buttonCharge, buttonBack;
    std::function<void()> backClickCall;

    void start() override;
    void refresh();
    static void describe(engine::Fields& f);

private:
    engine::Subscriptions m_subs;
};

// Silver, gold and stamina as both top bars show them.
void fillMoneyLabels(gui::UILabel* silver, gui::UILabel* gold, gui::UILabel* tili);
// Registers the stamina refresh timer "RefreshEnergy" at the refresh time + 1 s, bound to `go`.
void registerEnergyTimer(engine::GameObject* go);

}  // namespace ui::home
