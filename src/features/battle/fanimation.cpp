/*
 * Drives a battle as a chain of callbacks: each step starts an effect, story, timer or tween and
 * hands it the next step. The wave in square comes from the provider, its cards fill the shared
 * card table, and section batches then play one by one until the provider reports a result. A won
 * wave leads through its recovery to the next wave and back into the same chain; the other endings
 * meet in playComplete. Continuations hold the player weakly, so its owner must keep the shared
 * pointer for as long as the battle should go on.
 */
#include "features/battle/fanimation.h"

#include <cmath>

#include "features/battle/battle_cards.h"
#include "features/battle/battle_entries.h"
#include "features/battle/battle_hud.h"
#include "features/battle/battle_motion.h"
#include "features/battle/battle_root.h"
#include "features/battle/fcontrol.h"
#include "features/battle/fight.h"
#include "features/battle/fight_data.h"
#include "features/battle/ftween.h"
#include "core/time_scale_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "script/ftimer.h"

namespace features::battle {

using engine::Log;

namespace {

// Without a world the scale counts as 1, which leaves the waits computed from it at their nominal
// length.
double timeScale() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->time().timeScale() : 1.0;
}

bool isFirstBattle() {
    return FightData::Instance().fightType == FightData::FirstBattle;
}

}  // namespace

// The constructor is private, so every player is owned by a shared_ptr from the start;
// weak_from_this, which nearly every step relies on, needs that.
std::shared_ptr<FAnimation> FAnimation::create(
    std::shared_ptr<::battle::IFightReportProvider> report) {
    return std::shared_ptr<FAnimation>(new FAnimation(std::move(report)));
}

FAnimation::FAnimation(std::shared_ptr<::battle::IFightReportProvider> report)
    : mReport(std::move(report)) {
    // A null report is accepted here and gives an empty plan; firstWave later ends such a battle
    // as lost.
    const int32_t decs = mReport ? mReport->decs() : 0;
    const auto* boxes = mReport ? mReport->dropBoxes() : nullptr;
    engine::World* world = engine::World::currentOrNull();
    const float r = world ? world->random().value() : 0.5f;
    mEvents = makePlan(decs, boxes ? static_cast<int32_t>(boxes->size()) : 0, r);
}

std::vector<FAnimation::_ExploreEvent> FAnimation::makePlan(int32_t decs, int32_t boxes,
                                                            float random01) {
    const int32_t length = std::max(decs, 0) + std::max(boxes, 0);
    _ExploreEvent first;
    if (length <= 1) {
        // One wave, or a record without any (nothing to divide by): the whole walk.
        first.percent = 99;
    } else {
        // An even share of 100, shifted at random by up to 40 percent of itself either way. With 3
        // waves and 1 box the step is 25: a random value of 0 gives 15, 0.5 gives 25 and 1 gives
        // 35. With a length of 2 the result lies between 30 and 70.
        const double step = 100.0 / length;
        const double r = (static_cast<double>(random01) * 2 - 1) * 0.4 * step;
        first.percent = static_cast<int32_t>(std::lround(step + r));
    }
    return {first};
}

bool FAnimation::IsFightEnd() const {
    return Battle3DRoot::IsFightEnd();
}

// The conditions are tested when the timer fires, not when it is set, so a step scheduled before
// the battle completed or its scene ended is dropped silently. The step receives the player by
// reference and needs no weak pointer of its own.
void FAnimation::after(float delay, std::function<void(FAnimation&)> step) {
    std::weak_ptr<FAnimation> weak = weak_from_this();
    script::FTimer::addTimer(delay, [weak, step = std::move(step)] {
        auto self = weak.lock();
        if (!self || self->IsFightEnd() || self->m_completed) return;
        step(*self);
    });
}

void FAnimation::initAnimation(FCallBack callback) {
    // The portraits are drawn by the card objects as they build; nothing to wait for here.
    if (callback) callback();
}

// In the first battle the open-screen step runs before the intro words, and firstWave then gets
// nullptr so that it does not run again. In the other battles firstWave runs it.
void FAnimation::play(FAnimationCallback complete, FCallBack openScreen) {
    _isPlay = true;
    fAnimationComplete = std::move(complete);
    if (!isFirstBattle()) {
        firstWave(std::move(openScreen));
        return;
    }
    if (openScreen) openScreen();
    m_phase = Phase::Intro;
    std::weak_ptr<FAnimation> weak = weak_from_this();
    BattleView::Instance().hooks.wordEffect("FirstEnter_", [weak] {
        auto self = weak.lock();
        if (self && !self->IsFightEnd()) self->firstWave(nullptr);
    });
}

void FAnimation::firstWave(FCallBack openScreen) {
    setBattleTimeScale(1);
    m_phase = Phase::Entering;
    std::weak_ptr<FAnimation> weak = weak_from_this();
    FightData& data = FightData::Instance();
    // The open-screen step tolerates a second call: run it once here.
    if (openScreen) openScreen();
    // The provider is asked for the first wave only after the opening story has called back,
    // whether or not a story was shown. From here on a missing wave means a loss, while nextWave
    // reads the same answer as a win.
    BattleView::Instance().hooks.storyTrigger(ENTER_BATTLE, data.battleId, [weak](bool) {
        auto self = weak.lock();
        if (!self || self->IsFightEnd()) return;
        if (!self->mReport) {
            self->playComplete(false);
            return;
        }
        std::optional<::battle::FSquare> first;
        if (self->mReport->getSquare(first) != ::battle::Ret::Success || !first) {
            // A record without a wave is a broken battle, not a won one.
            Log::error("FAnimation: the battle record has no wave to play");
            self->playComplete(false);
            return;
        }
        self->square = std::move(first);
        // The wave's id is shared through FightData, where the story triggers, the recovery and
        // the defeat read it, so it must change together with square.
        FightData::Instance().decId = self->square->decId;
        BattleView::Instance().hooks.playMusic(FightData::Instance().mAudioId);
        self->playWalk(nullptr);
    });
}

// Needs square to be set. Without a walk the camera rig goes straight to its final place and the
// battle interface appears at once; without a scene root the rig is skipped and the cards are
// still requested.
void FAnimation::playWalk(FCallBack) {
    if (square->bWalk) {
        walkStart(walkClipOf(FightData::Instance().battleId));
        return;
    }
    if (Battle3DRoot* root = Battle3DRoot::Instance()) {
        FMoveControl& rig = FMoveControl::Of(*root);
        rig.ChangePosition();
        rig.CameraSkipToFinal(false);
    }
    FightUIManager::Instance().switchUI(FightUIManager::BattleUIType::BattleUI);
    createRoundCard([weak = weak_from_this()] {
        if (auto s = weak.lock(); s && !s->IsFightEnd()) s->createRoundCardComplete(false);
    });
}

void FAnimation::walkStart(int32_t aniNum) {
    // Back to the walking view under a black fade, then the walk to the first wave: the plan's
    // share of 8 s (the rig's clip sets how long it really takes); both sides hidden meanwhile.
    if (FMoveControl* rig = FMoveControl::Instance()) rig->IsInvalidSkyBox(false);
    after(0.6f, [](FAnimation&) {
        FCardTable::ShowSelf(false);
        FCardTable::ShowEnemy(false);
    });
    std::weak_ptr<FAnimation> weak = weak_from_this();
    FWalk::play5(0, [weak, aniNum] {
        auto self = weak.lock();
        if (!self || self->IsFightEnd()) return;
        // The percent as a share of 8 seconds: 25 gives 2 seconds, and the 99 of a single-wave
        // battle gives 7.92.
        const float walk = static_cast<float>(self->mEvents.front().percent) * 0.08f;
        FightUIManager::Instance().switchUI(FightUIManager::BattleUIType::WalkingUI);
        FWalk::play4(self->square->decId, aniNum, walk, [weak] {
            auto s = weak.lock();
            if (!s || s->IsFightEnd()) return;
            FightUIManager::Instance().switchUI(FightUIManager::BattleUIType::BattleUI);
            // The cards are requested before the camera move starts, and the entries wait for that
            // move to end. Only then is the sky box flag, cleared at the start of the walk, set
            // again.
            s->createRoundCard([weak] {
                auto again = weak.lock();
                if (!again || again->IsFightEnd()) return;
                Battle3DRoot* root = Battle3DRoot::Instance();
                if (!root) return;
                FMoveControl::Of(*root).StartPlayCamera([weak] {
                    auto last = weak.lock();
                    if (!last || last->IsFightEnd()) return;
                    if (FMoveControl* rig = FMoveControl::Instance()) rig->IsInvalidSkyBox(true);
                    last->createRoundCardComplete(false);
                });
            });
        });
    });
}

void FAnimation::createRoundCard(std::function<void()> next) {
    std::weak_ptr<FAnimation> weak = weak_from_this();
    BattleView::Instance().hooks.storyTrigger(
        FIGHT_NPC_BEFORE, FightData::Instance().decId, [weak, next](bool shown) {
            auto self = weak.lock();
            if (!self || self->IsFightEnd()) return;
            // A story that was shown may have left other music playing, so the battle's own track
            // is started again.
            if (shown) BattleView::Instance().hooks.playMusic(FightData::Instance().mAudioId);
            // The table is shared by all waves, so it is emptied before this wave's cards go in.
            FCardTable::Clear();
            for (const ::battle::FCard& card : self->square->cards) FCardTable::addCardHero(card);
            FCardTable::CreateCard(next);
        });
}

// Both first-wave paths pass false, so the own cards make their entry; nextWave passes true, and
// they are simply shown while the enemies enter.
void FAnimation::createRoundCardComplete(bool selfNotChange) {
    BattleView& view = BattleView::Instance();
    std::vector<int32_t> advisers;
    for (const auto& card : FCardTable::getAllCardHeros()) {
        if (card->square_hero_type == ::battle::pb::SQUARE_HERO_ADVISER)
            advisers.push_back(card->hero_index);
    }
    view.hooks.createPet(advisers);
    if (Battle3DRoot::Instance()) {
        FWalk::clearBlack(0.5f);
        view.canIntegrateMoral = true;
    }
    // A wave without card movies skips both entries: the two sides appear together and the plot
    // follows at once.
    if (!square->bCardMovie) {
        FCardTable::ShowSelf(true);
        FCardTable::ShowEnemy(true);
        playPlot();
        return;
    }
    // The entries: own cards (when they changed), then the enemies', bosses last.
    std::weak_ptr<FAnimation> weak = weak_from_this();
    // Shared by both branches below: it runs directly when the own side is already in place,
    // otherwise when the own entry has finished.
    auto enemies = [weak] {
        auto self = weak.lock();
        if (!self || self->IsFightEnd()) return;
        FEnemyShowIn().play([weak] {
            if (auto s = weak.lock(); s && !s->IsFightEnd()) s->playPlot();
        });
    };
    if (selfNotChange) {
        FCardTable::ShowSelf(true);
        enemies();
        return;
    }
    FCardShowIn().play(enemies);
}

void FAnimation::playPlot() {
    m_phase = Phase::Sections;
    bool wait = false;
    // Under manual control the fight holds for a second if an own card with a model has its moral
    // ready. Automatic fights and the first battle do not wait.
    if (!Fight::getAutoOfBattle() && !isFirstBattle()) {
        for (const auto& card : FCardTable::getSelfCards()) {
            if (card->model && card->isMoralReady()) wait = true;
        }
    }
    // Even a zero delay goes through the timer, so the step gets the same completion and fight-end
    // checks as a real wait.
    after(wait ? 1.0f : 0.0f, [](FAnimation& self) {
        if (core::TimeScaleManager* scale = core::TimeScaleManager::Instance())
            scale->ResetToFightSpeed();
        if (BattleView::Instance().autoFight) ReleaseSuperSkill(true);
        // Sections start only after the plot, if the wave has one; both branches below end in this
        // same call.
        auto go = [weak = self.weak_from_this()] {
            if (auto s = weak.lock(); s && !s->IsFightEnd()) s->playNextSection();
        };
        if (self.square->bPlot) {
            FPlot::play(go);
        } else {
            go();
        }
    });
}

// The result is reported once: the flag is set before the callback runs, so a second call, even
// from inside the callback, returns at once.
void FAnimation::playComplete(bool isWin) {
    if (m_completed) return;
    m_completed = true;
    _isPlay = false;
    m_phase = Phase::Completed;
    if (fAnimationComplete) {
        // The callback is called through a local copy, and no member is touched afterwards, so it
        // may release the player while it runs.
        FAnimationCallback done = fAnimationComplete;
        done(isWin);
    }
}

void FAnimation::playNextSection() {
    if (IsFightEnd() || m_completed) return;
    // The queue is emptied only when the cursor has passed its end. After one batch is pushed, the
    // size is 1 and the cursor 0; playing it moves the cursor to 1, and the next call clears both
    // and asks the provider again.
    if (numSection >= sections.size()) {
        numSection = 0;
        sections.clear();
        if (!mReport) {
            playComplete(false);
            return;
        }
        getNextSection();
        return;
    }
    std::optional<::battle::SectionList>& batch = sections[numSection++];
    // An entry without sections has nothing to play, so the next one is taken without a tween.
    if (!batch) {
        playNextSection();
        return;
    }
    // The batch is moved out of the queue, so an entry can be played only once.
    auto tween = FTween::create(std::move(batch));
    tween->reportProvider = mReport;
    std::weak_ptr<FAnimation> weak = weak_from_this();
    tween->play([weak] {
        if (auto self = weak.lock(); self && !self->IsFightEnd()) self->playNextSection();
    });
}

void FAnimation::getNextSection() {
    BattleView& view = BattleView::Instance();
    if (!FCardTable::IsEnemyAllDie() && !view.autoFight) {
        FCardTable::GuideTrigger();
        if (view.IsMoralReleaseGuide) {
            std::weak_ptr<FAnimation> weak = weak_from_this();
            // The parked continuation goes to getNextSectionRun and not back here, so the guide is
            // not triggered a second time for the same step.
            FBattleControl::park([weak] {
                if (auto self = weak.lock(); self && !self->IsFightEnd()) self->getNextSectionRun();
            });
            return;
        }
    }
    getNextSectionRun();
}

void FAnimation::getNextSectionRun() {
    if (!Battle3DRoot::Instance()) return;
    // The release window of 0.3 seconds opens only when a skill can be released, an enemy is still
    // alive and the player fights by hand outside the first battle.
    const bool atOnce = !FCardTable::IsCanReleaseSkill() || FCardTable::IsEnemyAllDie() ||
                        Fight::getAutoOfBattle() || isFirstBattle();
    after(atOnce ? 0.0f : releaseSuperSkillDelayTime, [](FAnimation& self) { self.providerStep(); });
}

// Reached by way of playNextSection, which has already turned a null report into a loss; mReport
// is used here without a check.
void FAnimation::providerStep() {
    ReleaseSuperSkill(false);
    std::optional<::battle::SectionList> batch;
    const ::battle::Ret ret = mReport->getSection(batch);
    // The delay is divided by the current scale: 2 at a scale of 1, and 1 at a scale of 2. The
    // lower bound keeps a scale of zero from dividing by zero.
    const float waitEnd = static_cast<float>(LoopEnd2DeathEnd / std::max(timeScale(), 1e-3));
    switch (ret) {
        case ::battle::Ret::Win:
            m_phase = Phase::WaveWon;
            // Kept until betweenWaves plays it after the wait; the two final wins below end at
            // once and play no recovery.
            m_recovery = std::move(batch);
            after(waitEnd, [](FAnimation& self) { self.betweenWaves(); });
            return;
        case ::battle::Ret::WinEnd:
        case ::battle::Ret::Complete:
            playComplete(true);
            return;
        case ::battle::Ret::Lose:
            m_phase = Phase::WaveLost;
            BattleView::Instance().hooks.playSound("audio/sound/wj_hh_02");
            after(waitEnd, [](FAnimation& self) { self.defeat(); });
            return;
        case ::battle::Ret::Success:
            sections.push_back(std::move(batch));
            playNextSection();
            return;
        // No batch is queued; the whole step is taken again, with its guide check and release
        // window.
        case ::battle::Ret::Repeated:
            getNextSection();
            return;
        default:
            Log::error("fLogic.getCommand error");
            playComplete(false);
            return;
    }
}

void FAnimation::betweenWaves() {
    FCardTable::ClearAllStatus();
    std::weak_ptr<FAnimation> weak = weak_from_this();
    BattleView::Instance().hooks.storyTrigger(
        FIGHT_NPC_AFTER, FightData::Instance().decId, [weak](bool) {
            auto self = weak.lock();
            if (!self || self->IsFightEnd() || self->m_completed) return;
            if (self->mReport) self->mReport->disableHeroSkill();
            // Stays off through the recovery and the change of wave; createRoundCardComplete turns
            // it on again once the new cards stand.
            BattleView::Instance().canIntegrateMoral = false;
            const bool scripted = isFirstBattle() &&
                                  FightData::Instance().decId == BattleView::specialDecid;
            // The recovery list has no provider: deaths there throw no drops.
            auto tween = FTween::create(std::move(self->m_recovery));
            // A moved-from optional still holds a value, so it is cleared by hand; otherwise
            // recovery() would go on reporting sections already handed over.
            self->m_recovery.reset();
            tween->playRecovey(
                [weak, scripted] {
                    auto s = weak.lock();
                    if (!s || s->IsFightEnd()) return;
                    if (!scripted) {
                        s->nextWave();
                        return;
                    }
                    Battle3DRoot* root = Battle3DRoot::Instance();
                    if (root) root->gameObject()->setActive(false);
                    BattleView::Instance().hooks.wordEffect("FirstBattleStory1_", [weak] {
                        auto again = weak.lock();
                        if (!again) return;
                        // The scene was hidden for the story text, so it is shown again before the
                        // fight-end check can stop the chain.
                        if (Battle3DRoot* r = Battle3DRoot::Instance())
                            r->gameObject()->setActive(true);
                        if (!again->IsFightEnd()) again->nextWave();
                    });
                },
                scripted ? 0.0f : 1.2f);
        });
}

void FAnimation::nextWave() {
    setBattleTimeScale(1);
    if (!mReport) {
        playComplete(false);
        return;
    }
    std::optional<::battle::FSquare> next;
    if (mReport->getSquare(next) != ::battle::Ret::Success || !next) {
        // No further wave: the last one was won.
        playComplete(true);
        return;
    }
    square = std::move(next);
    FightData::Instance().decId = square->decId;
    m_phase = Phase::Entering;
    auto cards = [weak = weak_from_this()] {
        if (auto s = weak.lock(); s && !s->IsFightEnd()) s->createRoundCardComplete(true);
    };
    if (square->bWalk) {
        // The background slides down 264 units over 1.5 s before the wave's cards come; the
        // own cards step along meanwhile, one after another.
        const auto own = FCardTable::getSelfCards();
        for (size_t i = 0; i < own.size(); ++i) {
            if (!own[i]->model) continue;
            // Each start is 0.1 seconds after the one before: card 0 at once, card 3 after 0.3
            // seconds. A card without a model gets no effect but still takes up its place in the
            // count.
            if (auto* bob = own[i]->model->gameObject()->addComponent<CradMoveEffect>())
                bob->delayTime = 0.1f * static_cast<float>(i);
        }
        // The step effects are removed before the new cards are requested, so they do not outlast
        // the slide. The own cards are read afresh here, since the list taken above may be out of
        // date by then.
        after(kSlideTime, [cards](FAnimation& self) {
            for (const auto& card : FCardTable::getSelfCards()) {
                if (!card->model) continue;
                if (auto* bob = card->model->gameObject()->getComponent<CradMoveEffect>())
                    engine::destroy(bob);
            }
            self.createRoundCard(cards);
        });
        return;
    }
    createRoundCard(cards);
}

void FAnimation::defeat() {
    FightData& data = FightData::Instance();
    // One wave of the first battle plays its closing story before the loss is reported. If the
    // story was shown, the battle display is made transparent first, even when the player object
    // no longer exists.
    if (isFirstBattle() && data.decId == BattleView::specialDecid2) {
        std::weak_ptr<FAnimation> weak = weak_from_this();
        BattleView::Instance().hooks.storyTrigger(FIGHT_NPC_AFTER, data.decId, [weak](bool shown) {
            if (shown) BattleView::Instance().hooks.setHudAlpha(0);
            if (auto self = weak.lock(); self && !self->IsFightEnd()) self->playComplete(false);
        });
        return;
    }
    playComplete(false);
}

}  // namespace features::battle
