// The skill script test bench: a stand-alone scene where twelve dummy cards stand in two teams of
// six; the designer picks a skill and how many targets it hits, taps a card, and the skill's
// card, bullet and hit scripts play on it through the action-script engine with the battle's
// variables and script functions, with floating numbers, status words and buff icons.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/battle/battle_cards.h"
#include "features/battle/battle_view.h"
#include "script/reverse_polish.h"

namespace db_configs {
class skill_config;
}
namespace engine {
class MeshFilter;
class Renderer;
}  // namespace engine
namespace gui {
class UIButton;
class UILabel;
}  // namespace gui
namespace script {
class ActionPlayer;
}

namespace debug {

class TestCard : public features::battle::BattleCardBase {
public:
    static constexpr float angle_to_rad = 0.017453292f;
    static constexpr engine::Vec3 kLight{-6, 8, -20};

    engine::Ref<engine::MeshFilter> cardMesh;
    engine::Ref<engine::Renderer> cardRenderer;
    engine::Ref<engine::GameObject> shadow;
    float baseCameraDistance = 10;
    std::function<void(TestCard&)> mClickEvent;

    static void describe(engine::Fields& f);

    void setData(std::function<void(TestCard&)> click, int32_t square, int32_t index);
    // The standard canvas position, recomputed when the card was moved since the last read.
    engine::Vec3 position() const override;
    // Places the card through the battle root's mapping (the first placement from the origin).
    void setPosition(engine::Vec3 p) override;
    std::shared_ptr<engine::Mesh> _mesh() const override;
    void set_mesh(std::shared_ptr<engine::Mesh> mesh) override;
    engine::MeshFilter* _meshFilter() const override { return cardMesh.get(); }
    engine::Renderer* _renderer() const override { return cardRenderer.get(); }
    engine::Renderer* _shadowRenderer() const override;
    std::shared_ptr<engine::Mesh> _shadowMesh() const override;
    // The dummy card has no widget meshes: a new empty list each time.
    std::vector<assets::MeshData>* WidgetMesh() override;
    void placeShadow();
    // A tap on the card.
    void onClick() override;

    // The shadow's local position and scale for a card at `p` with Euler angles (ex, ey) in
    // degrees, the shadow at local depth a.
    static engine::Vec3 shadowPosition(engine::Vec3 p, float a, float ex, float ey, float distance);
    static float shadowScale(engine::Vec3 p, float a, float distance);

private:
    mutable engine::Vec3 mPosition{};
    mutable engine::Vec3 mTransPos{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::infinity()};
    bool mPositionSet = false;
    std::vector<assets::MeshData> m_widgetMesh;
};

// One play of a skill: started at once on construction, alive until its last script ends.
class TestFTween : public std::enable_shared_from_this<TestFTween> {
public:
    using Callback = std::function<void()>;
    // The random values of the damage and cure numbers: [lo, hi).
    using Draw = std::function<int32_t(int32_t lo, int32_t hi)>;

    static std::shared_ptr<TestFTween> create(TestCard* attacker, std::vector<TestCard*> targets, int32_t skillId,
                                              Callback playComplete, Draw draw = {});

    int32_t playerCount() const { return mPlayerCount; }
    void IncreasePlayerCount() { ++mPlayerCount; }
    const std::unordered_map<std::string, float>& variables() const { return m_variables; }
    int32_t skillId() const { return m_skillId; }

    // Takes a percentage of the record's damage off what is left of it (the whole rest for a
    // percent of 0 or below); the amount taken.
    static int32_t takeDamagePercent(features::battle::TargetData& data, int32_t percent);

    // The script functions (public for tests).
    void attack(engine::GameObject& go);
    void playDamage(engine::GameObject& go, float offset = 0);
    void playCure(engine::GameObject& go);
    void playDamagePercent(engine::GameObject& go, const std::string& percent, const std::string& offset);
    void playEffectHere(engine::GameObject& go, const std::string& id);
    void playTailEffect(engine::GameObject& go, const std::string& id);
    void cameraAction(const std::string& id);
    void timeScaleTo(const std::string& factor);

private:
    TestFTween() = default;
    void start(TestCard* attacker, std::vector<TestCard*> targets);
    void registerFunctions(script::ActionPlayer& player, int sets);
    void startPlayer(script::ActionPlayer& player, const std::string& script, script::FloatVariableMaps maps,
                     Callback after = {});
    void decreasePlayerCount(script::ActionPlayer& player);
    TestCard* cardOf(engine::GameObject& go) const;

    std::unordered_map<std::string, float> m_variables;
    int32_t mPlayerCount = 0;
    Callback playComplete;
    engine::Ref<TestCard> mAttacker;
    int32_t mTimeScaleFactor = 100;
    int32_t m_skillId = 0;
    Draw m_draw;
    bool m_completed = false;
};

class TestFightUIPopup : public engine::Behaviour {
public:
    struct DamageData {
        engine::Vec3 position{};
        int32_t Hp = 0;
        features::battle::NumberStyle uiType = features::battle::NumberStyle::SubHP;
        float delta = 0;
        engine::Vec3 offsetPos{};
    };

    // The first overlay created, while it lives.
    static TestFightUIPopup* Instance();

    engine::Ref<engine::GameObject> StatusEffect;
    engine::Ref<engine::GameObject> SkillEffect;
    engine::Ref<engine::GameObject> Parent;
    std::vector<engine::Ref<gui::UIButton>> mTabs;
    std::vector<int> mTabIds;  // the target count of each tab
    engine::Ref<gui::UILabel> skillInfoLabel;
    engine::Ref<gui::UIButton> mPre;
    engine::Ref<gui::UIButton> mNext;

    static void describe(engine::Fields& f);
    void awake() override;
    void update() override;
    void onDestroy() override;

    // Numbers of a list, 0.1 s apart, each raised by its stacking offset.
    void PlayFightUIEffect(engine::Vec3 position, features::battle::NumberStyle kind,
                           const std::vector<int32_t>& values);
    // One number at once, without movement.
    engine::GameObject* PlayFightUIEffect(engine::Vec3 position, features::battle::NumberStyle kind,
                                          int32_t value);
    void PlayBuffEffect(engine::Vec3 position, int32_t buffId, bool isTween);
    void PlayBuffEffect(engine::Vec3 position, const std::vector<int32_t>& buffIds);
    void PlaySkillAnim(int32_t resId);

    const std::deque<DamageData>& pending() const { return mData; }

private:
    engine::GameObject* makeEffect(engine::Vec3 at, double life);
    // Fills a floating effect's sprite lists for the kind and value; schedules the follow-up.
    void fill(engine::GameObject& effect, engine::Vec3 at, features::battle::NumberStyle kind,
              int32_t value);
    std::deque<DamageData> mData;
    bool timer = false;
};

class TestScriptEditor : public engine::Behaviour {
public:
    static inline int32_t SkillId = 0;
    static constexpr const char* kCardTemplate = "card/TestCard";

    engine::Ref<engine::GameObject> _parent;
    // Resource paths of the skill, effect and action script texts under test (none: unwatched).
    std::string _skill, _effect, _action;
    bool Friend = false;
    bool position0 = false, position1 = false, position2 = false, position3 = false, position4 = false,
         position5 = false;

    static void describe(engine::Fields& f);
    void start() override;
    void update() override;
    void onDestroy() override;

    // A standard canvas position (640 wide) of a card of a team.
    static engine::Vec3 getHeroPosition(bool team2, int32_t index, int screenWidth, int screenHeight);
    engine::Vec3 getHeroPosition(bool team2, int32_t index) const;
    void onCardClick(TestCard& card);
    // The cards a tap on `attacker` hits: the chosen slots of the other team (or of the
    // attacker's own with `Friend`), one at random when no slot is chosen. Throws for a slot
    // beyond the six cards of a team.
    std::vector<TestCard*> chooseTargets(const TestCard& attacker, const TestFTween::Draw& draw) const;
    static std::string replace(std::string str);

    void setTargetCount(int count);
    void choosePrevious();
    void chooseNext();

    const std::vector<engine::Ref<TestCard>>& team1() const { return mTeam1; }
    const std::vector<engine::Ref<TestCard>>& team2() const { return mTeam2; }
    bool isRunning() const { return mIsRuning; }
    std::vector<bool> targets;
    std::vector<std::shared_ptr<const db_configs::skill_config>> skillConfigs;
    int skillIndex = 0;
    TestFTween::Draw draw;  // the random choices; uniform unless a test sets one

private:
    void reloadConfig();
    void setUpControls();
    void createCards();
    void showSkill();
    static std::string textOf(const std::string& path);

    std::string mSkillStr, mEffectStr, mActionStr;
    std::vector<engine::Ref<TestCard>> mTeam1, mTeam2;
    bool mIsRuning = false;
    bool m_cardsMade = false;
    std::shared_ptr<TestFTween> m_play;
    engine::Subscriptions m_subs;
};

void registerSkillTestBench();

}  // namespace debug
