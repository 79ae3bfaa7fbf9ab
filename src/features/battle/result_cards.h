// The team cards and drop cells the battle result screens share, and the few steps they all
// take: the result texts, their sounds and guide triggers through the result services, and the
// team row built from the player's state.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/subscription.h"
#include "features/battle/result_rules.h"

namespace ui {
class CardBase;
}

namespace features::battle {

// The card of one team slot: a heroine with her experience bar and level-up tag, or a slot code
// (-1 below the show level, -2 open and empty, -3 locked).
class BattleWinHeroItem : public engine::Behaviour {
public:
    std::function<void(BattleWinHeroItem&)> onHeroClick;

    // `fashionId` above 0: the player's own heroine, shown in that fashion.
    void setHeroId(int32_t id, int32_t fashionId = 0);
    int32_t heroId() const { return mCard ? m_heroId : -1; }
    int32_t slotCode() const { return m_heroId; }
    void setUnlockLevel(int32_t level);
    void setExpAdd(int64_t amount);
    void setLevel(int32_t level);
    void setLevelUp(bool up);
    bool levelUp() const { return m_levelUp; }
    void setExpBar(float val, float total);
    // Scrolls to val of total through `circles` full wraps over 2 s after `delay`; every wrap
    // sets the level-up tag.
    void scrollExpBar(float val, float total, int32_t circles, double delay);
    void finishScroll();
    float expFill() const { return m_fill; }

    void start() override;
    void update() override;

private:
    engine::GameObject* child(const char* path) const;
    int32_t m_heroId = 0;
    ui::CardBase* mCard = nullptr;
    int32_t m_cardFor = 0;
    bool m_levelUp = false;
    float m_fill = 0;
    // The scroll: progress through wraps + the final fraction, over 2 s after the delay.
    bool m_scrolling = false;
    double m_wait = 0;
    double m_elapsed = 0;
    float m_from = 0;
    float m_to = 0;
    int32_t m_wrapsDone = 0;
    int32_t m_wraps = 0;
    engine::Subscriptions m_subs;
};

// A drop cell: the props card and its amount.
class BattleWinDropItem : public engine::Behaviour {
public:
    void SetPropsInfo(const module_props::PBPropsInfo& props, float cardScale);
    const module_props::PBPropsInfo& props() const { return m_props; }
    bool hasCard() const { return mCard != nullptr; }

private:
    module_props::PBPropsInfo m_props;
    ui::CardBase* mCard = nullptr;
};

namespace result {

// The text of a key (with its arguments); empty for an empty key.
std::string text(std::string_view key, std::vector<std::string> args = {});
// Plays a sound through the result services (nothing while they have no player).
void playSound(const std::string& path);
// Sends each guide trigger without data; a failing one is logged and the rest still go.
void sendTriggers(std::initializer_list<const char*> triggers);
// The team row as the player's state and the tables give it.
HeroRowInput heroRowInput();
// Places the planned cards under `root`, cloned from its hidden child "HeroTpl".
std::vector<BattleWinHeroItem*> placeHeroRow(engine::GameObject* root,
                                             const std::vector<HeroCardPlan>& plan,
                                             int64_t firstGain, int64_t otherGain,
                                             std::function<void(BattleWinHeroItem&)> onClick);

}  // namespace result

}  // namespace features::battle
