// The role-creation screen ("panels/ChooseDefaultHeroPanel"): the player picks the male or the
// female lead and a role name (typed, or drawn from local name parts and the server's name
// proposals) and submits it once; the role base reply ends the road, an error notice lets the
// player try again.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/login/screen_textures.h"
#include "core/bundle.h"
#include "engine/object.h"
#include "protocol/module_core.pb.h"
#include "ui/framework/panel_base.h"

namespace assets {
class ResourceTexSpecify;
}  // namespace assets
namespace ui {
class FocusSprite;
}  // namespace ui
namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine
namespace gui {
class UIInput;
class UITexture;
}  // namespace gui

namespace app {

class ChooseDefaultHeroPanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ChooseDefaultHeroPanel";
    static constexpr int kMaleHeroId = 300101;
    static constexpr int kFemaleHeroId = 300201;
    // The chosen portrait fades in over this; the portraits breathe by this scale.
    static constexpr double kChosenFadeSeconds = 0.6;
    static constexpr float kBreathScale = 1.03f;
    static constexpr double kBreathSeconds = 2.0;
    // The screen's music, an audio-table id.
    static constexpr int kMusicId = 5002;

    void onEnable() override;
    void start() override;
    // Bundle: "ani" (bool) plays the entry effect; without it the female lead is chosen at once.
    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    void onDestroy() override;

    void init();
    // Chooses the lead of the button (buttonMale or buttonFemale) and draws a new name.
    void onClick(engine::GameObject* button);
    // Swipe directions as the gesture reports them: 4 left, 8 right.
    void onIconRootSlide(int direction);
    void onRandom();
    std::string RandomName(int gender);
    std::string GetNameFromLib(int gender);
    bool NameDictValid(int gender) const;
    void RefreshNameLib(const std::shared_ptr<module_core::PBMsgCreateRoleNameRes>& res);
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle);
    void onInputUpdate();
    void onSubmit();
    void SetVisibleAll(bool visible);
    void ShowFadeInEffect2();
    void RoleEffect();
    // A slow breathing that keeps the feet in place.
    void animHeroTex(gui::UITexture* widget);
    void getNameDataBase();

    // The text of the name field (empty without one).
    std::string roleName() const;
    void setRoleName(const std::string& name);
    // The submit button takes presses.
    bool submitEnabled() const;
    // A create-role request is under way: the submit button stays off until an answer.
    bool submitPending() const { return m_submitPending; }

    bool m_isMale = false;
    int m_Gender = 2;
    bool isFadeInAniPlay = false;
    std::map<int, std::vector<std::string>> m_NameDict;
    std::vector<std::string> Name_Male, Name_Female, Connector, Name_Characteristic_Male,
        Name_Characteristic_Female;
    float fadeInTime1 = 1, fadeInTime2 = 1, roleEffectTime = 1, roleChangeTime = 0.5f;
    // Draws an index in [0, count); uniform by default, replaceable by tests.
    std::function<std::size_t(std::size_t count)> pick;

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The entry effect's hidden stage and the submit button's state.
    void refresh() override;

private:
    void setSubmitEnabled(bool enabled);
    void loadTexture(const std::string& path, engine::Ref<gui::UITexture> widget);

    engine::Ref<gui::UITexture> mFemale, mMale, topRightTex, defaultRole;
    engine::Ref<engine::GameObject> IconRoot, buttonSubmit, buttonRandom, buttonMale,
        buttonFemale, AnchorTop, Center, AnchorBottom, maskCollider, EffectNode;
    engine::Ref<gui::UIInput> mRoleName;
    engine::Ref<assets::ResourceTexSpecify> _background;
    // The mask over Center whose hole opens from a slit to the whole screen as the heroines show.
    engine::Ref<ui::FocusSprite> m_centerFocus;
    std::vector<engine::Ref<engine::GameObject>> m_maleMarks, m_femaleMarks;
    ScreenTextures m_textures;
    bool mDestroy = false;
    bool m_submitPending = false;
    // The entry effect's stage (0 none, 1 hidden, 2 revealed, 3 cross-faded) and its clock.
    int m_effectStage = 0;
    double m_effectClock = 0;
};

// Registers the role screens' component types with the engine's templates.
void registerRoleScreens();

}  // namespace app
