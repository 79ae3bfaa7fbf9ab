// The HUD ("panels/BaseUIPanel"): the status frame above the home screen and the other scene panels. The top bar shows
// the player's name, level and experience, VIP level, combat power, stamina, silver and gold;
// the bottom bar holds the feature buttons with their notification dots. It reads the player
// state only, refreshing on local messages; the panel manager hides it under full-screen
// popups and the home screen hands it the 3D scene camera. `BaseTopPopup` is the smaller top
// bar that full-screen popups carry; `BaseUIBottomButton` sits on each bottom button.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/mono_base.h"
#include "core/msg_manager.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Camera;
class GameObject;
class Texture2D;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace ui {
class UISprites;
class UITexturePolygonClip;
}

namespace features::tasks {
class TaskIcon;
}  // namespace features::tasks

namespace features::home {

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

class BaseUIPanel : public ui::PanelBase {
public:
    // The component's named-message handler stays visible beside the local-message one below.
    using engine::Component::onMessage;
    static constexpr const char* kPath = "panels/BaseUIPanel";
    static constexpr float expStart = 0.08f;
    static constexpr float expEnd = 0.92f;
    static constexpr int32_t attr_depth = 1020;
    static constexpr int32_t Join_depth = 1020;

    engine::Ref<engine::GameObject> top, bottom, topOffset, bottomOffset;
    float topHeight = 120;
    float bottomHeight = 110;
    engine::Ref<engine::GameObject> playerInfoTouchArea;
    engine::Ref<ui::UITexturePolygonClip> heroImage;
    // The hero resource id whose avatar the portrait holds from the icon atlas; -1 = none.
    int32_t mResId = -1;
    engine::Ref<gui::UILabel> textPlayerName, textPlayerLevel;
    engine::Ref<gui::UISprite> spriteExp;
    engine::Ref<ui::UISprites> m_SpritesVipLevel, spritesPower;
    engine::Ref<engine::GameObject> buttonVip, vipPoint, mMonthCard;
    engine::Ref<gui::UILabel> textPlayerTili;
    engine::Ref<engine::GameObject> buttonNextTili, mTiliTip, buttonEnergy;
    engine::Ref<gui::UILabel> textNextTili, textSilver, textGold;
    engine::Ref<engine::GameObject> buttonCat, buttonCharge;
    engine::Ref<BaseUIBottomButton> buttonTeam, buttonBag, buttonShop, buttonArena, buttonActivity,
        buttonDrawCard;
    // The task button of the bottom bar and its badge; it opens the tasks.
    engine::Ref<features::tasks::TaskIcon> bottomTaskIcon;

    // The live HUD, or null.
    static BaseUIPanel* Instance();

    void SetAllState(bool bShow);
    // Keeps the camera unless it is the main camera.
    void SetSceneCamera(engine::Camera* cam);
    engine::Camera* sceneCamera() const { return m_SceneCamera.get(); }
    void setCurrentBottomButton(const std::string&) {}
    // The dot of the tag's bottom button; a tag outside the table does nothing.
    void SetDotState(const std::string& tag, bool visible);
    bool dotState(const std::string& tag) const;

    void updateRoleBaseInfo();
    // The portrait: the player's uploaded photo when there is one, else the avatar of the hero
    // at team index 0.
    void updateRoleAvatar();
    void onOriPhoto();
    // The stamina tip: shown while the stamina button is held, with the time to the next point.
    void onPressTili(bool pressed);
    // The VIP button, its reward dot and the month-card mark from the player state.
    void updateVipControl();
    void updateVipPoint();
    // The texture the portrait shows from a photo, or null.
    const std::shared_ptr<engine::Texture2D>& photoTexture() const { return m_photoTex; }
    // The experience bar's fill for the values given (the level's start from the table).
    static float expFill(std::int64_t exp, std::int64_t roleExp, std::int64_t upgradeExp);
    // Digit sprite names of a number's text: "txt_vip_" or "txt_power_" and each character.
    static std::vector<std::string> getNames(const std::string& text, bool vip);

    BaseUIPanel();
    // Opens the HUD's gates: it runs the screen order at once.
    void awake() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

    // The message ids in registration order.
    static const std::vector<int32_t>& messageIds();

protected:
    // The bottom buttons' dots.
    void bindWidgets() override;
    void bindEvents() override;
    // The shop's dot, and the player once logged in.
    void refresh() override;

private:
    // Whether the panel manager made the HUD under one of its layers rather than a screen under
    // the UI root.
    bool placedByPanelManager() const;
    void onMessage(int32_t msgID, const core::BundlePtr& bundle);
    void refreshShopDot();
    void slide(bool topBar, bool enter);
    void snap(engine::GameObject* offset);
    void updatePower();
    void onSetAttrPower(int power);
    void onSetJoinAndResonate(const std::string& content);
    engine::GameObject* bottomButtonOf(const std::string& tag) const;

    void loadPhoto(const std::string& url, const std::string& namePath, bool fromFile);
    void onPhoto(std::shared_ptr<engine::Texture2D> tex, const std::string& namePath, bool fromFile);
    void dropPhotoTexture();

    engine::Ref<engine::Camera> m_SceneCamera;
    engine::Ref<engine::GameObject> m_dotTeam, m_dotBag, m_dotShop, m_dotArena, m_dotActivity,
        m_dotDrawCard;
    std::shared_ptr<engine::Texture2D> m_photoTex;
    // Bumped by every portrait reload, so a photo that arrives after a newer reload is dropped.
    uint64_t m_portraitGen = 0;
};

class BaseTopPopup : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> textSilver, textGold, textPlayerTili;
    engine::Ref<engine::GameObject> buttonCat, buttonCharge, buttonBack, buttonNextTili, mTiliTip;
    engine::Ref<gui::UILabel> textNextTili;
    std::function<void()> backClickCall;

    void start() override;
    void refresh();
    static void describe(engine::Fields& f);

private:
    engine::Subscriptions m_subs;
};

// Silver, gold and stamina as both top bars show them.
void fillMoneyLabels(gui::UILabel* silver, gui::UILabel* gold, gui::UILabel* tili);
// The silver pulse after silver was gained: the label fades toward 0.1 and back for 3 s, then
// stands at full alpha again.
void pulseSilver(gui::UILabel* silver);
// The stamina tip on the stamina button's press (shown) and release (hidden): the time to the
// next point, or "Common_TiLiFull" when stamina is full.
void pressTili(engine::GameObject* tip, gui::UILabel* text, bool pressed);
// Registers the stamina refresh timer "RefreshEnergy" at the refresh time + 1 s, bound to `go`.
void registerEnergyTimer(engine::GameObject* go);

}  // namespace features::home
