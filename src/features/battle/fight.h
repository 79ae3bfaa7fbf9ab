// The spine of a battle on the scene root: Fight starts the playback of a record, switches auto,
// skips (computing the rest without animation), ends the battle once and hands the outcome to
// the end routing. AutoCalcFight is the headless rest of a battle; FBattleControl holds the
// playback while the tutorial waits for a super-skill release; FShake shakes cards and the
// battle camera for the action scripts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "battle/logic/report_provider.h"
#include "features/battle/battle_shake.h"
#include "engine/component.h"
#include "engine/math.h"

namespace features::battle {

class FAnimation;

class Fight final : public engine::Behaviour {
public:
    using FCallBack = std::function<void()>;

    // The Fight of the loaded battle scene, or null.
    static Fight* current();
    // The battle's auto switch (false without a battle scene).
    static bool getAutoOfBattle();

    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

    void InitFightData(std::shared_ptr<::battle::IFightReportProvider> report, FCallBack callback);
    void playFight(FCallBack callback);
    void logOut(bool isWin);
    void setAuto(bool value);
    bool getAuto() const { return autoFight; }
    bool SkipFight() const { return isSkipFight; }
    void setSkipFight(bool value);
    void clearFight();

    bool IsQuitFight = false;
    const std::shared_ptr<FAnimation>& animation() const { return fAnimation; }
    const std::shared_ptr<::battle::IFightReportProvider>& report() const { return mReport; }

private:
    static bool rootGone();

    std::shared_ptr<FAnimation> fAnimation;
    bool autoFight = false;
    bool isSkipFight = false;
    std::shared_ptr<::battle::IFightReportProvider> mReport;
    engine::Vec3 mLastCamPos{};
};

// Computes the rest of a battle without animation and calls back once, before the constructor
// returns. `endedWave` is the result of a wave the playback has already finished (won or lost)
// but not yet left: that wave is never stepped again.
class AutoCalcFight {
public:
    AutoCalcFight(std::shared_ptr<::battle::IFightReportProvider> report,
                  std::optional<::battle::FSquare> square, std::function<void(bool isWin)> callback,
                  std::optional<::battle::Ret> endedWave = std::nullopt);

    // Steps asked of the provider (a guard against a provider that never ends).
    static constexpr int kMaxSteps = 1000000;

private:
    bool AutoCalc(std::optional<::battle::Ret> endedWave);
    void ReleaseSkill();
    void CalcSections(const ::battle::SectionList& list);
    void CradMoral(const ::battle::FMoral& moral);
    ::battle::FCard* GetCardByHeroIndex(int32_t index);
    bool nextWave();

    std::shared_ptr<::battle::IFightReportProvider> mReport;
    std::vector<::battle::FCard> cards;
    std::optional<::battle::FSquare> mSquare;
};

class FBattleControl {
public:
    static bool IsMoralReleaseGuide();
    static void setIsMoralReleaseGuide(bool value);
    // Parks the playback's step until the guided release.
    static void park(std::function<void()> step);
    // Ends a waiting release guide and runs the parked step once.
    static void ReleaseSuperSkill();
};

}  // namespace features::battle
