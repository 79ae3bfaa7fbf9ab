// The home screen ("panels/MainMenuPanel"): the scene panel after login and whenever a feature
// returns home. It loads the 3D home scene "map_zhuye_01" (holding its init gate until the
// scene is placed), starts the home music, shows the HUD's bars, places the heroines of the
// player's team on the scene's hero items, and carries the home buttons with their dots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/scenes/scene_input.h"
#include "core/bundle.h"
#include "core/msg_manager.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace assets {
class MainSceneManager;
class ScenePickUpItem;
}  // namespace assets

namespace features::home {

// What a hero item of the home scene shows: the hero id, and the fashion it was drawn in.
struct HomeSceneHero {
    int heroId = 0;
    int fashionId = 0;
};

class MainMenuPanel : public ui::PanelBase, public assets::ISceneInput {
public:
    // The component's named-message handler stays visible beside the local-message one below.
    using engine::Component::onMessage;
    static constexpr const char* kPath = "panels/MainMenuPanel";
    static constexpr const char* kScene = "map_zhuye_01";
    static constexpr const char* kSceneItems = "MainSceneColloder";
    static constexpr int kFightEffect = 5000003;

    engine::Ref<engine::GameObject> _btnHero, _btnFight, _btnGuild, _btnMusic, _btnBaoshi,
        _btnZhenBao, _btnFriend, _btnEquip, _btnXinji, _btnPalace, _btnCux, _btnRongl, _btnJoin,
        _btnPet, m_BtnMail, mDotRight;
    // One pet animation per pet kind: index k shows pet kind k + 1.
    std::vector<engine::Ref<engine::GameObject>> _btnPetAnimations;

    int32_t mCurIndex = 0;
    int32_t mFashionId = 0;
    bool mDotGuildAward = false, mDotGuildNum = false, mDotFriend = false, mDotMail = false,
         mDotMusic = false, mDotZb = false;

    void onEnable() override;
    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    void onDestroy() override;

    void OnChangeHero(int current) override;
    void OnFlyUp() override {}
    void OnFlyDown() override {}
    void OnClickSceneItem(assets::ScenePickUpItem& item);

    // The home scene's pick-up layer, or null when its template is missing.
    assets::MainSceneManager* sceneItems() const { return _colliderManager.get(); }
    // The heroine items placed, in team order.
    const std::vector<engine::Ref<assets::ScenePickUpItem>>& heroItems() const {
        return m_CachedHeroList;
    }
    bool initialized() const { return m_initialized; }

    // Told once the screen has set itself up (its scene placed, its data read).
    static std::function<void(MainMenuPanel&)>& onInitialized();

    // The message ids of the screen, in registration order.
    static const std::vector<int32_t>& messageIds();
    static void describe(engine::Fields& f);

    // The music dot: waiting poems of the score book, once the book is open.
    void refreshMusicDot();
    // The pet button and its animation for the heroine in front.
    void onCheckPet();
    // The pet kind at the heroine in front (the hundreds digit of its pet's hero id), 0 for none.
    int petKind() const;
    // "wj_640" followed by the pet kind digit, just "wj_640" without a pet.
    std::string petSoundName() const;

protected:
    // The dots and the holiday snowman, by their paths in the template.
    void bindWidgets() override;
    // The home's messages and buttons.
    void bindEvents() override;
    // The buttons' places, the pet, the dots; the first redraw tells onInitialized.
    void refresh() override;

private:
    void onMessage(int32_t msgID, const core::BundlePtr& bundle);
    void onSceneLoaded();
    void updateIconsPos();
    void refreshCollectiveDot();
    void refreshHeroTeamDots();
    void InitHeroCounts();
    void onClickGuild();
    void onClickZhenBao();
    void onClickFriend();
    bool moduleOpen(const char* key) const;

    engine::Ref<assets::SceneInput> _scene;
    engine::Ref<assets::MainSceneManager> _colliderManager;
    engine::Ref<engine::GameObject> mbtnEffect;
    std::vector<engine::Ref<engine::GameObject>> mIcons;
    engine::Ref<engine::GameObject> RedDotHero, RedDotEquip, RedDotJewel, RedDotXinji, RedDotGuild,
        RedDotPalace, RedDotAdvance, RedDotFriend, RedDotMail, RedDotMusic;
    engine::Ref<engine::GameObject> SnowMan, SnowmanRed, SnowManBg, SnowManJiaoziBg;
    std::vector<engine::Ref<assets::ScenePickUpItem>> m_CachedHeroList;
    bool m_initialized = false;
};

// What the home screen and the HUD show, a few lines of text: the top bar's values, the bottom
// bar's buttons and dots, the home buttons and their dots.
std::string describeHome(MainMenuPanel& home);

// Opens the HUD under the UI root when none is live; the live HUD otherwise.
class BaseUIPanel;
BaseUIPanel* ensureHud();

}  // namespace features::home
