// The popups that frame a battle, reached through this header: the word effect
// "panels/WordEffectPopup" (word_effect_popup.h) and the hunt battle's introduction
// "panels/FightIntroPopup" (fight_intro_popup.h), with what the introduction asks of the
// features above the battle presentation.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace features::battle {

inline constexpr const char* kWordEffectPopup = "panels/WordEffectPopup";

// Opens the word effect with one page of the key's text at font size 34; `done` runs when it
// ends normally (at once when it cannot open).
void showWordEffect(const std::string& key, std::function<void()> done);

// What the introduction and the battle start read of a battle: its row of the battle table.
struct IntroBattleRow {
    std::string battleName;
    std::string talk;
    int32_t imageResId = 0;
    float imageOffset = 0;
    std::vector<int32_t> npcHeroIds;
    std::vector<std::pair<int32_t, int32_t>> drops;  // (item type, id)
    // The battle's own background picture; empty: the battle scene's.
    std::string backGround;
};

// What the introduction asks of the features above the battle presentation; inert by default.
struct IntroServices {
    // The battle table's row of a battle, none when it has none.
    std::function<std::optional<IntroBattleRow>(int32_t battleId)> battleRow;
    // Builds the formation view under `parent` with team position 0 selected.
    std::function<void(engine::GameObject& parent)> makeFormationView;
    // The hunt's battle request: not as a boss fight, at the hunt's current difficulty.
    std::function<void(int32_t battleId)> whereGoFight;
};
IntroServices& introServices();
void resetIntroServices();

inline constexpr const char* kFightIntroPopup = "panels/FightIntroPopup";

void registerIntroComponents();

}  // namespace features::battle
