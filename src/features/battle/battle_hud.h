// The battle HUD's entry: the HUD "panels/FightUIPopup" (fight_ui_popup.h) and its pause
// dialog "panels/BattleSettingsPopup" (battle_settings_popup.h) are reached through
// `FightUIManager`, the point through which the playback reaches the HUD without knowing whether
// one is open (every call does nothing without one), with the rules of the floating numbers and
// what the HUD asks of the rest of the game.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "features/battle/battle_view.h"
#include "features/battle/layer_services.h"
#include "protocol/module_props.pb.h"

namespace features::battle {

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
// The damage dealt to the enemy side so far: the slot's count when set, else the live engine's.
int64_t enemyDamageSoFar();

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

// Sets the time scale of the game (through the time-scale manager when there is one).
void setBattleTimeScale(double value);
// The scene root says the battle is being quit, and nothing under it animates any more.
void stopBattleScene();

// Registers the HUD's, the pause dialog's and the word effect's component types.
void registerHudComponents();

}  // namespace features::battle
