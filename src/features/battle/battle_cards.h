// The battle card objects and the card controller: a card object per fighter of the wave (its
// place on the card canvas, life and anger bars, name, buff and anger effects, the data the
// action scripts read), the resource manager that builds a wave's card objects ahead of the
// wave, and the table of the wave's fighters with their standard positions, the all-dead
// tests, the release readiness and the anger-release guide.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "features/battle/battle_view.h"
#include "features/battle/progress_bar.h"
#include "engine/component.h"
#include "engine/math.h"
#include "script/action_nodes.h"

namespace battle {

class BattleCardModel;

// What the scripts of one section share, and what each target carries.
struct TargetData {
    void setDamage(int32_t value) {
        damage = value;
        damageLeft = value;
    }
    int32_t damage = 0;
    int32_t damageLeft = 0;
    engine::Ref<BattleCardModel> target;
    std::string actionAttacked;
    script::FloatVariableMaps variables;
};
struct BufferData {
    engine::Ref<BattleCardModel> card;
    std::vector<std::shared_ptr<TargetData>> targets;
};

// What every battle object (card, bullet, empty card) carries for the scripts.
class BattleObjectBase : public engine::Behaviour {
public:
    std::shared_ptr<BufferData> bufferData;
    std::shared_ptr<TargetData> targetData;
};

class BattleBulletModel final : public BattleObjectBase {};

// A card object: where it stands, its bars and marks.
class BattleCardModel : public BattleObjectBase {
public:
    int32_t index = 0;
    int32_t heroId = 0;
    int32_t resId = 0;
    int32_t colorLevel = 0;
    int32_t orientationId = 0;
    int32_t square_point = 0;
    int32_t square_hero_type = 1;
    int32_t hero_square = 0;
    bool isBoss = false;

    ProgressBar Bar1;  // life
    ProgressBar Bar2;  // anger

    // The standard canvas position; the object is placed through the scene root's mapping.
    engine::Vec3 position() const { return m_position; }
    void setPosition(engine::Vec3 p);
    void reapplyPosition() { setPosition(m_position); }

    void setFlood(int32_t max, int32_t current);
    void setMoral(int32_t max, int32_t current);
    void moveFlood(int32_t value, float time) { Bar1.setValue(static_cast<float>(value), time); }
    void moveMoral(int32_t value, float time) { Bar2.setValue(static_cast<float>(value), time); }

    void IsMoralFull(bool full) { m_moralFull = full; }
    bool moralFull() const { return m_moralFull; }
    void playMoralEffect() { m_moralEffect = true; }
    void stopMoralEffect() { m_moralEffect = false; }
    bool moralEffect() const { return m_moralEffect; }
    void playBuffEffect(int32_t buffId) { m_buffs.insert(buffId); }
    void stopBuffEffect(int32_t buffId) { m_buffs.erase(buffId); }
    void stopAllBuff() { m_buffs.clear(); }
    const std::set<int32_t>& buffEffects() const { return m_buffs; }
    void playStatusEffect(int32_t id) { m_statusEffects.push_back(id); }
    const std::vector<int32_t>& statusEffects() const { return m_statusEffects; }

    void setHeroName(const std::string& name, int32_t color, bool boss);
    const std::string& heroName() const { return m_name; }
    void setHeroNameActive(bool active) { m_nameShown = active; }
    void setHeroNameActive() { m_nameShown = !m_nameShown; }
    bool nameShown() const { return m_nameShown; }

    // Building: the card reports once when its pictures are ready.
    void whenBuilt(std::function<void()> done);
    void markBuilt();
    bool built() const { return m_built; }

    void update() override;

private:
    engine::Vec3 m_position{};
    bool m_moralFull = false;
    bool m_moralEffect = false;
    bool m_nameShown = true;
    bool m_built = false;
    std::string m_name;
    std::set<int32_t> m_buffs;
    std::vector<int32_t> m_statusEffects;
    std::function<void()> m_onBuilt;
};

// The invisible stand-in a self-targeted hit script plays on.
class EmptyCard final : public BattleCardModel {};

// One card to load.
struct ResType {
    int32_t heroId = 0;
    int32_t resId = 0;
    int32_t colorLevel = 0;
    int32_t orientationId = 0;
    int32_t index = 0;
    int32_t square_point = 0;
    int32_t square_hero_type = 1;
};

// Builds and keeps the card objects of a battle, list by list, strictly in queue order. A card
// that does not report built within the view's time-out is taken as it is, with a log line, so
// that the wave goes on.
class BattleResManager final : public engine::Behaviour {
public:
    // The manager of the loaded scene, made when missing.
    static BattleResManager& Instance();

    static std::string GetCardKey(const ResType& res);
    void Preload(const std::vector<ResType>& list, std::function<void()> callback);
    BattleCardModel& getBattleCard(const ResType& res);
    engine::GameObject& getBattleCardDead(const BattleCardModel& card);
    bool DestroyCard(const ResType& res);
    size_t queued() const { return preloadQueue.size(); }

private:
    void StartedLoad();
    void EndSinglePreload(uint64_t generation);
    BattleCardModel& makeCard(const ResType& res);

    std::map<std::string, engine::Ref<BattleCardModel>> mCards;
    std::vector<std::vector<ResType>> preloadQueue;
    std::vector<std::function<void()>> funcs;
    int32_t singleQueueLength = 0;
    size_t queueTrick = 0;
    bool m_loading = false;
    uint64_t m_generation = 0;
};

// The card table of the wave and its operations.
class FCardTable {
public:
    static bool addCardHero(const FCard& card);
    static BattleCardPtr getCardHeroByIndex(int32_t index);
    static std::vector<BattleCardPtr> getAllCardHeros();
    static std::vector<BattleCardPtr> getSelfCards();
    static std::vector<BattleCardPtr> getEnemyCards();
    static BattleCardPtr getSelfCardByPoint(int32_t point);
    // The standard canvas position of a point; advisers sit at the corners.
    static engine::Vec3 getHeroPosition(bool isTop, int32_t square_point, int32_t square_hero_type,
                                        bool isBoss);
    // The canvas height for a screen (960 above 2/3, 1137.78 below 0.5625, in between
    // proportional).
    static float canvasHeight(int screenWidth, int screenHeight);

    static void setAllCardName(bool active);
    static void ShowSelf(bool active);
    static void ShowEnemy(bool active);
    static void ClearMoralEffect();
    static void ClearAllStatus();
    static bool IsCanReleaseSkill();
    static bool IsEnemyAllDie();
    static bool IsSelfAllDie();
    static void CreateCard(std::function<void()> complete);
    static void CreateObject(BattleCard& card);
    static void Clear();
    static void ClearEnemy();
    static void GuideTrigger();

    static constexpr float AdviserHalfW = 45;
    static constexpr float AdviserHalfH = 45;
};

ResType resTypeOf(const FCard& card);

}  // namespace battle
