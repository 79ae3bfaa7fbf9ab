// The state the battle presentation shares while a battle runs (the card table of the wave, the
// release rules' flags, the provider skills are pushed to, the guide's parked step) and the
// hooks through which it reaches the battle HUD, stories, guides and audio, which belong to
// screens built elsewhere. Every hook starts inert; tests install recording ones.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/logic/report_provider.h"
#include "core/bundle.h"
#include "core/singleton.h"
#include "engine/math.h"
#include "engine/object.h"
#include "features/battle/layer_services.h"
#include "features/battle/view_tables.h"

namespace features::battle {

class Battle3DRoot;
class BattleCardBase;
class FAnimation;
class FTween;

// Number styles of the floating battle numbers.
enum class NumberStyle : int32_t {
    AddHP = 0,
    SubHP = 1,
    Dodge = 2,
    Critical = 3,
    Block = 4,
    CritBlock = 5,
    BuQu = 6,
    JianRen = 7,
    Fanji = 8,
    Lianji = 9,
    Wudi = 10,
};

// Story triggers the playback fires.
inline constexpr int32_t ENTER_BATTLE = 3;
inline constexpr int32_t FIGHT_NPC_BEFORE = 5;
inline constexpr int32_t FIGHT_NPC_AFTER = 6;

struct BattleHooks {
    using Done = std::function<void()>;
    // The HUD.
    std::function<void(int32_t loop)> updateLoopData = [](int32_t) {};
    std::function<void(NumberStyle style, const std::vector<int32_t>& values, engine::Vec3 pos)>
        playFightUIEffect = [](NumberStyle, const std::vector<int32_t>&, engine::Vec3) {};
    std::function<void(int32_t heroIndex, const std::vector<int32_t>& buffs)> playBuffEffect =
        [](int32_t, const std::vector<int32_t>&) {};
    std::function<void(int32_t skillId, int32_t heroId, int32_t resId)> playSkillAnim =
        [](int32_t, int32_t, int32_t) {};
    std::function<void(const std::vector<int32_t>& adviserIndexes)> createPet =
        [](const std::vector<int32_t>&) {};
    std::function<void(int32_t heroIndex, int32_t morale)> updatePetMoral = [](int32_t, int32_t) {};
    std::function<void(float alpha)> setHudAlpha = [](float) {};
    // Dropped items and silver thrown by a fallen fighter, added to the HUD's counters.
    std::function<void(int32_t items, int32_t silvers)> addAwards = [](int32_t, int32_t) {};
    // Stories: `done(shown)` runs when the story (if any) is over.
    std::function<void(int32_t trigger, int32_t id, std::function<void(bool shown)> done)>
        storyTrigger = [](int32_t, int32_t, std::function<void(bool)> done) {
            if (done) done(false);
        };
    // The word-effect popup (intro texts of the first battle).
    std::function<void(const std::string& key, Done done)> wordEffect =
        [](const std::string&, Done done) {
            if (done) done();
        };
    // Guides: an instant guide or a trigger with its bundle; true when it shows.
    std::function<bool(int32_t guideId, const core::BundlePtr& bundle)> instantGuide =
        [](int32_t, const core::BundlePtr&) { return false; };
    std::function<bool(const core::BundlePtr& bundle)> guideTrigger =
        [](const core::BundlePtr&) { return false; };
    std::function<bool()> guideRunning = [] { return false; };
    // The player has reached the adviser bars' unlock level ("Pet_Unlock").
    std::function<bool()> petUnlocked = [] { return true; };
    std::function<void(const std::string& textKey)> toast = [](const std::string&) {};
    // Audio.
    std::function<void(int32_t audioId)> playMusic = [](int32_t) {};
    std::function<void(const std::string& path)> playSound = [](const std::string&) {};
    std::function<void(int32_t heroId)> playTalk = [](int32_t) {};
};

// A fighter of the wave with its card object.
class BattleCard : public ::battle::FCard {
public:
    BattleCard() = default;
    explicit BattleCard(const ::battle::FCard& card) : ::battle::FCard(card) {}
    engine::Ref<BattleCardBase> model;
};
using BattleCardPtr = std::shared_ptr<BattleCard>;

class BattleView : public core::Singleton<BattleView> {
public:
    BattleHooks hooks;
    BattleViewTables tables;

    // The card table of the wave, in insertion order.
    std::vector<BattleCardPtr> cardHeros;

    // The auto flag the scripts and the release rules read (forced on in arena and plunder).
    bool autoFight = false;
    // Releases are allowed: from the end of a wave's entries until it is won.
    bool canIntegrateMoral = false;
    std::shared_ptr<::battle::IFightReportProvider> reportProvider;
    // The own points in the first battle's release order; never refilled.
    std::vector<int32_t> firstBattleSkillQuene{0, 2, 3, 4, 5, 6, 1};
    static constexpr int32_t specialDecid = 9500102;
    static constexpr int32_t specialDecid2 = 9500104;

    // The release guide waits for a tap; the playback's parked provider step.
    bool IsMoralReleaseGuide = false;
    std::function<void()> getNectSectionRun;

    // Seconds a card's picture load may take before its wave goes on without it.
    float cardBuildTimeout = 5.0f;

    engine::Ref<Battle3DRoot> root;
    // The section lists being played; each leaves when its list ends, all when a battle goes.
    std::set<std::shared_ptr<FTween>> tweens;
    // The engine the reply handlers compute live battles on; null: the process-wide one.
    class ::battle::CFightManager* liveEngine = nullptr;

private:
    friend class core::Singleton<BattleView>;
    BattleView() = default;
};

// Clears the presentation state, the battle record and the end routes (tests and logout).
void resetBattleView();

}  // namespace features::battle
