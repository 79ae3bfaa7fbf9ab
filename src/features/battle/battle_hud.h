// The battle HUD "panels/FightUIPopup" over the battle scene: title, round counter, the auto,
// skip, pause and name buttons, floating numbers, buff and skill banners, the dropped-item
// counter, the advisers' anger bars and the activity counter. `FightUIManager` is the point
// through which the playback reaches it without knowing whether one is open (every call does
// nothing without one). `BattleSettingsPopup` is the pause dialog with the name switch, the
// volumes and the quit button.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/logic/layer_services.h"
#include "features/battle/battle_view.h"
#include "features/battle/pet_item.h"
#include "core/msg_manager.h"
#include "core/singleton.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/component.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_base.h"

namespace battle {

class FightUIPopup;

inline constexpr const char* kFightUiPopup = "panels/FightUIPopup";
inline constexpr const char* kBattleSettingsPopup = "panels/BattleSettingsPopup";

// What the HUD asks of the rest of the game; every slot starts inert.
struct HudServices {
    // Shows the team-PvE mission tip under the given object.
    std::function<void(engine::GameObject& tip)> showTeamPveTip = [](engine::GameObject&) {};
    // The battle engine's total damage dealt to the enemy side so far (the live engine's count
    // unless replaced).
    std::function<int64_t()> enemyDamage;
};
HudServices& hudServices();
void resetHudServices();

// How a floating number shows: glyph sprites (a sign, then one per decimal digit), the status
// sprite, whether both sit on the point ("level") or apart, the follow-up number 0.3 s later and
// the hit animation.
struct NumberLook {
    bool shown = false;
    std::vector<std::string> glyphs;
    std::string status;
    bool level = false;
    std::optional<NumberStyle> followUp;
    std::string animation;  // empty: no hit animation
};
NumberLook numberLook(NumberStyle style, int32_t value);
// The glyph sprites of a value: `sign` then `prefix` + each decimal digit.
std::vector<std::string> numberGlyphs(const std::string& sign, const std::string& prefix,
                                      int64_t value);
// The offset of the i-th queued number of a list (the point less this is where it shows).
engine::Vec3 queuedOffset(int32_t i);

// What one floating number, buff banner or skill banner copy shows (kept on the copy).
class HudEffect final : public engine::Behaviour {
public:
    NumberStyle style = NumberStyle::SubHP;
    int32_t value = 0;
    std::vector<std::string> glyphs;  // number glyphs, or the buff's sprite names
    std::string status;
    std::string animation;            // the hit animation started, empty for none
    bool grey = false;                // a harmful buff
    int32_t heroResId = 0;            // skill banners: the hero's picture
    std::string skillSprite;          // skill banners: the skill's name sprite
};

// The stored auto choice's key: the role id in decimal followed by "isAuto".
std::string autoPrefKey(int32_t roleId);

class FightUIManager : public core::Singleton<FightUIManager> {
public:
    enum class BattleUIType : int32_t { BattleUI = 0, WalkingUI = 1, None = 2 };

    // The open HUD, or null.
    engine::Ref<FightUIPopup> FightUIEffect;

    void PlayFightUIEffect(engine::Vec3 position, NumberStyle type,
                           const std::vector<int32_t>& values);
    void PlayFightUIEffect(engine::Vec3 position, NumberStyle type, int32_t value);
    void playBuffEffect(engine::Vec3 position, const std::vector<int32_t>& buffs);
    // Also stores the round in the battle record, with or without a HUD.
    void updateLoopData(int32_t loop);
    void updateDamageData(int64_t damage);
    void PlaySkillAnim(int32_t SkillId, int32_t HeroId, int32_t heroResId);
    void switchUI(BattleUIType type);
    void addAwards(int32_t items, int32_t silvers);
    void FightBoxItemsAnimation(const std::vector<module_props::PBPropsInfo>& items);
    void CreatePet(const std::vector<int32_t>& indexes);
    void UpdatePetMoral(int32_t heroIndex, int32_t value);
    void SetAlpha(float alpha);

private:
    friend class core::Singleton<FightUIManager>;
    FightUIManager() = default;
};

// Points the presentation's HUD hooks (numbers, banners, rounds, advisers, alpha, awards, the
// word effect) at the HUD manager. The HUD does it when it opens and gives the earlier hooks
// back when it goes.
void installHudHooks();

class FightUIPopup : public ui::PanelBase, public core::IMsgHandler {
public:
    // Speeds the debug console can change.
    static inline float default_fight_timescale = 2.0f;
    static inline float timescale_step = 0.0f;
    static FightUIPopup* Instance();

    struct DamageData {
        engine::Vec3 position{};
        int32_t Hp = 0;
        NumberStyle uiType = NumberStyle::SubHP;
        float delta = 0;
        engine::Vec3 offsetPos{};
    };

    ~FightUIPopup() override;
    void awake() override;
    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    void onDestroy() override;
    bool onBackKey() override;
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle) override;

    void SetAlpha(float alpha);
    void onAuto(bool click);
    void onSetAuto(bool on);
    void onSkipClick();
    void QuitBattle();
    void onSkip();
    void onSettings();
    void onNameSwitch();
    bool GetIsAutoFightType() const;
    bool GetIsNonautoFightType() const;

    void PlayFightUIEffect(engine::Vec3 position, NumberStyle type,
                           const std::vector<int32_t>& values);
    void PlayFightUIEffect(engine::Vec3 position, NumberStyle type, int32_t value);
    void playBuffEffect(engine::Vec3 position, const std::vector<int32_t>& buffs);
    void updateLoopData(int32_t loop);
    void updateDamageData(int64_t damage);
    void updateLoopOrDamage(int64_t number, const std::string& key);
    void PlaySkillAnim(int32_t SkillId, int32_t heroResId);
    void switchUI(FightUIManager::BattleUIType type);
    void addAwards(int32_t items, int32_t silvers);
    void BoxItemsAnimation(const std::vector<module_props::PBPropsInfo>& items);
    void CreatePet(const std::vector<int32_t>& indexes) { petItems.CreatePet(indexes); }
    void UpdatePetMoral(int32_t heroIndex, int32_t value) { petItems.UpdatePetMoral(heroIndex, value); }
    PetItem* GetPetByIndex(int32_t index) { return petItems.GetPetByIndex(index); }

    bool isAuto = false;
    int32_t QltBattleId = -1;
    int32_t MogeBattleId = -1;
    bool isInitMoge = false;
    std::string maxValue;
    int64_t damage = 0;
    int64_t mMogeDamageCount = 0;
    int32_t mAmountItems = 0;
    float skipSeconds() const { return m_SkipSeconds; }
    FightUIManager::BattleUIType uiType() const { return m_UIType; }
    size_t queuedNumbers() const { return mData.size(); }
    bool autoButtonShown() const;

private:
    engine::GameObject* part(const char* name) const;
    void showNumber(engine::Vec3 at, NumberStyle type, int32_t value);
    void showBuff(engine::Vec3 at, int32_t buffId);
    engine::GameObject* makeEffect(engine::Vec3 at);
    void setBattleSpeed(double speed) const;
    void setSettingsVisible();

    bool timer = false;
    std::deque<DamageData> mData;
    float mUnloadTimer = 0;
    std::optional<module_fight::PBFightPlayerControl> m_SkipControl;
    float m_SkipSeconds = -1;
    FightUIManager::BattleUIType m_UIType = FightUIManager::BattleUIType::None;
    PetBars petItems;
    bool m_started = false;
};

class BattleSettingsPopup : public ui::PanelBase {
public:
    using FCallBack = std::function<void()>;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onBack();
    void onOK();
    void onQuit();
    void onNameSwitch(bool on);

protected:
    void bindWidgets() override;

private:
    void close(const char* sound);
    FCallBack mOnBack;
    bool m_closed = false;
};

// Registers the HUD's, the pause dialog's and the word effect's component types.
void registerHudComponents();

}  // namespace battle
