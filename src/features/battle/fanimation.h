// Plays one battle from a record provider, wave after wave: the exploration plan, the intro of
// the first battle, the walk or the placing of the first wave, each wave's cards and entries,
// then section batch after batch with the manual release window before every provider step,
// the recovery between waves, the defeat and the completion. Every wait is a one-shot timer on
// scaled time; once the scene root is gone or quitting, no step does anything more.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/logic/report_provider.h"

namespace features::battle {

class FAnimation : public std::enable_shared_from_this<FAnimation> {
public:
    using FCallBack = std::function<void()>;
    using FAnimationCallback = std::function<void(bool isWin)>;

    enum class EventType { Battle = 0, Box = 1 };
    struct _ExploreEvent {
        int32_t percent = 0;
        EventType type = EventType::Battle;
    };
    // Where the playback stands, for the skip.
    enum class Phase { Idle, Intro, Entering, Sections, WaveWon, WaveLost, Completed };

    static std::shared_ptr<FAnimation> create(
        std::shared_ptr<::battle::IFightReportProvider> report);

    // The plan: one Battle event whose share sets the walk before the first wave.
    static std::vector<_ExploreEvent> makePlan(int32_t decs, int32_t boxes, float random01);

    void initAnimation(FCallBack callback);
    void play(FAnimationCallback complete, FCallBack openScreen);
    bool isPlaying() const { return _isPlay; }
    const std::optional<::battle::FSquare>& getSquare() const { return square; }
    Phase phase() const { return m_phase; }
    const std::vector<_ExploreEvent>& events() const { return mEvents; }
    // The sections the provider gave with a won wave (the recovery not yet played).
    const std::optional<::battle::SectionList>& recovery() const { return m_recovery; }

    static constexpr float LoopEnd2DeathEnd = 2.0f;
    static constexpr float releaseSuperSkillDelayTime = 0.3f;
    // How long the background slides between two waves with a walk.
    static constexpr float kSlideTime = 1.5f;

private:
    explicit FAnimation(std::shared_ptr<::battle::IFightReportProvider> report);

    bool IsFightEnd() const;
    void after(float delay, std::function<void(FAnimation&)> step);
    void firstWave(FCallBack openScreen);
    void playWalk(FCallBack openScreen);
    void walkStart(int32_t aniNum);
    void createRoundCard(std::function<void()> next);
    void createRoundCardComplete(bool selfNotChange);
    void playPlot();
    void playComplete(bool isWin);
    void playNextSection();
    void getNextSection();
    void getNextSectionRun();
    void providerStep();
    void betweenWaves();
    void nextWave();
    void defeat();

    std::shared_ptr<::battle::IFightReportProvider> mReport;
    FAnimationCallback fAnimationComplete;
    std::optional<::battle::FSquare> square;
    std::vector<std::optional<::battle::SectionList>> sections;
    size_t numSection = 0;
    bool _isPlay = false;
    bool m_completed = false;
    std::vector<_ExploreEvent> mEvents;
    std::optional<::battle::SectionList> m_recovery;
    Phase m_phase = Phase::Idle;
};

}  // namespace features::battle
