// The popups that frame a battle: the word effect "panels/WordEffectPopup" (story text shown page
// by page: fade in, hold, fade out; ended by its last page, a tap or the first battle's skip) and
// the hunt battle's introduction "panels/FightIntroPopup" (stage picture, story, drops, enemy
// heroes, the formation and the fight button).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/msg_manager.h"
#include "ui/framework/panel_base.h"

namespace battle {

class WordEffectPopup : public ui::PanelBase, public core::IMsgHandler {
public:
    using FCallBack = std::function<void()>;

    void initialize(const core::BundlePtr& bundle) override;
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle) override;
    void AniRun();
    void wordTweenGroup(int32_t index);
    void WordTween(engine::GameObject& go, float duration, float startAlpha, float endAlpha,
                   FCallBack callback);
    void Click();
    void EndFirstBattle();

    std::string key;
    int32_t maxIndex = -1;
    int32_t currentIndex = 1;
    int32_t fontSize = 35;
    float pageFadeIn = 1.0f;
    float pageFadeOut = 1.0f;
    float pageDelay = 2.0f;
    bool isEnd = false;

protected:
    void bindWidgets() override;

private:
    engine::GameObject* label() const;
    FCallBack callback;
    int m_page = 0;  // bumps on every page change so late steps of an old page do nothing
};

inline constexpr const char* kWordEffectPopup = "panels/WordEffectPopup";

// Calls `fn` on a press of the object: its button's click, else a tap on it (nothing without
// the object).
void bindPress(engine::GameObject* go, engine::Subscriptions& subs, const engine::Object* owner,
               std::function<void()> fn);

// Opens the word effect with one page of the key's text at font size 34; `done` runs when it
// ends normally (at once when it cannot open).
void showWordEffect(const std::string& key, std::function<void()> done);

// What the introduction reads of a battle: its row of the battle table.
struct IntroBattleRow {
    std::string battleName;
    std::string talk;
    int32_t imageResId = 0;
    float imageOffset = 0;
    std::vector<int32_t> npcHeroIds;
    std::vector<std::pair<int32_t, int32_t>> drops;  // (item type, id)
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

class FightIntroPopup : public ui::PanelBase {
public:
    struct Entry {
        int32_t type = 0;
        int32_t id = 0;
    };

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    // Copies of the item template under `parent`, 150 apart around x = 0.
    void CreateItems(const std::vector<Entry>& entries, engine::GameObject* parent);
    void RefreshDescribe(const IntroBattleRow& row);
    void OnBattle();
    void OnBuZhen();
    void OnBack();

    int32_t battleId = 0;

protected:
    void bindWidgets() override;
};

void registerIntroComponents();

}  // namespace battle
