// The battle HUD "panels/FightUIPopup" over the battle scene: title, round counter, the auto,
// skip, pause and name buttons, floating numbers, buff and skill banners, the dropped-item
// counter, the advisers' anger bars and the activity counter. The playback reaches it through
// `FightUIManager` (battle_hud.h); what it shows of the battle's state is drawn by refresh().
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "features/battle/battle_hud.h"
#include "features/battle/pet_item.h"
#include "protocol/module_fight.pb.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui

namespace features::battle {

class FightUIPopup : public ui::PanelBase {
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

    void awake() override;
    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    void onDestroy() override;
    bool onBackKey() override;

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

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The layout of the battle or walking view, the title, the round, the auto, skip, name and
    // pause buttons and the team tip, from the HUD's state.
    void refresh() override;

private:
    // The round counter's state and the activity counter it starts, without a redraw.
    void applyLoop(int32_t loop);
    void showNumber(engine::Vec3 at, NumberStyle type, int32_t value);
    void showBuff(engine::Vec3 at, int32_t buffId);
    engine::GameObject* makeEffect(engine::Vec3 at);
    void setBattleSpeed(double speed) const;

    // The template's parts.
    engine::Ref<gui::UILabel> m_title;
    engine::Ref<engine::GameObject> m_battleUIs;
    engine::Ref<gui::UILabel> m_loop;
    engine::Ref<gui::UILabel> m_items;
    engine::Ref<engine::GameObject> m_walkingUIs;
    engine::Ref<gui::UIButton> m_auto;
    engine::Ref<engine::GameObject> m_autoOpen;
    engine::Ref<engine::GameObject> m_autoClose;
    engine::Ref<gui::UIButton> m_skip;
    engine::Ref<gui::UIButton> m_settings;
    engine::Ref<gui::UIButton> m_nameSwitch;
    engine::Ref<engine::GameObject> m_parent;
    engine::Ref<engine::GameObject> m_skillEffect;
    engine::Ref<engine::GameObject> m_statusEffect;
    engine::Ref<engine::GameObject> m_loopOrDamage;
    engine::Ref<gui::UILabel> m_loopOrDamageLabel;
    engine::Ref<engine::GameObject> m_pveTip;
    engine::Ref<engine::GameObject> m_proto;

    // What refresh() draws.
    bool m_autoShown = false;
    bool m_skipShown = false;
    bool m_pveTipShown = false;
    bool m_loopOrDamageShown = false;
    int32_t m_loopValue = 0;
    std::optional<std::string> m_titleText;

    bool timer = false;
    std::deque<DamageData> mData;
    float mUnloadTimer = 0;
    std::optional<module_fight::PBFightPlayerControl> m_SkipControl;
    float m_SkipSeconds = -1;
    FightUIManager::BattleUIType m_UIType = FightUIManager::BattleUIType::None;
    PetBars petItems;
    bool m_started = false;
};

}  // namespace features::battle
