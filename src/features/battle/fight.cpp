/*
 * A report provider is played through an FAnimation that InitFightData builds and playFight
 * starts, and both its finish and a skip end in logOut, which passes the outcome to FightData. A
 * skip hands the current square and the result of a finished wave to AutoCalcFight, which steps
 * the same provider in a loop until it reports an end. The provider, the auto switch, the tweens
 * and the parked step are shared through BattleView, so playback and card releases work on the
 * same battle.
 */
#include "features/battle/battle_hud.h"
#include "features/battle/fight.h"

#include "features/battle/battle_cards.h"
#include "features/battle/battle_intro.h"
#include "features/battle/battle_root.h"
#include "features/battle/fanimation.h"
#include "features/battle/fight_data.h"
#include "features/battle/ftween.h"
#include "core/time_scale_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "script/action_player.h"

namespace features::battle {

using engine::Log;
using engine::Vec3;

namespace {

}  // namespace

// ---- Fight ----

Fight* Fight::current() {
    Battle3DRoot* root = Battle3DRoot::Instance();
    return root ? root->getComponent<Fight>() : nullptr;
}

bool Fight::getAutoOfBattle() {
    Fight* fight = current();
    return fight && fight->getAuto();
}

bool Fight::rootGone() {
    return Battle3DRoot::IsFightEnd();
}

void Fight::start() {
    if (rootGone()) return;
    using script::ActionPlayer;
    // Each hook is filled only when empty, so a handler that is already installed stays. None of
    // them captures this Fight, so they may outlive it.
    if (!ActionPlayer::play_shake) ActionPlayer::play_shake = &FShake::Shake;
    if (!ActionPlayer::play_earth_quake) ActionPlayer::play_earth_quake = &FShake::EarthQuake;
    if (!ActionPlayer::play_sound) {
        ActionPlayer::play_sound = [](const std::string& sound) {
            BattleView::Instance().hooks.playSound(sound);
        };
    }
}

void Fight::lateUpdate() {
    Battle3DRoot* root = Battle3DRoot::Instance();
    if (!root || !root->battleCamera) return;
    const Vec3 cam = root->battleCamera->transform().localPosition();
    // The cards are touched only when the camera's local position has changed. Writing back a
    // model's own position makes setPosition run again for the new camera place.
    if (cam == mLastCamPos) return;
    mLastCamPos = cam;
    for (const auto& card : FCardTable::getAllCardHeros()) {
        if (card->model) card->model->setPosition(card->model->position());
    }
}

void Fight::onDestroy() {
    clearFight();
}

void Fight::InitFightData(std::shared_ptr<::battle::IFightReportProvider> report,
                          FCallBack callback) {
    if (rootGone()) return;
    BattleView& view = BattleView::Instance();
    FightData& data = FightData::Instance();
    if (data.battleId != FightData::kFirstBattleId) view.hooks.setHudAlpha(1);
    mReport = std::move(report);
    // A running playback is kept: the callback runs at once and no second FAnimation is built.
    if (fAnimation && fAnimation->isPlaying()) {
        if (callback) callback();
        return;
    }
    // Arena and Plunder battles run with the view's auto on. The autoFight member keeps the
    // player's own choice, which getAuto still returns.
    const bool forced = data.fightType == FightData::Arena || data.fightType == FightData::Plunder;
    view.autoFight = forced ? true : autoFight;
    if (mReport) mReport->setAutoFight(autoFight);
    view.reportProvider = mReport;
    fAnimation = FAnimation::create(mReport);
    if (Battle3DRoot* root = Battle3DRoot::Instance()) {
        // The battle's own background, else its scene's.
        std::string background;
        if (const auto& battleRow = introServices().battleRow) {
            if (auto row = battleRow(data.battleId)) background = row->backGround;
        }
        if (background.empty() && mReport) {
            if (const auto* scene = view.tables.getBattleSceneData(mReport->mapId()))
                background = scene->background;
        }
        if (!background.empty()) root->setBackground(background);
    }
    // The callback holds a Ref, not a bare this, and checks it along with the root, because the
    // scene can be gone by the time the preparation finishes.
    engine::Ref<Fight> self(this);
    fAnimation->initAnimation([self, callback] {
        if (self && !rootGone()) self->playFight(callback);
    });
}

void Fight::playFight(FCallBack callback) {
    // A skip between preparation and start is caught here, since setSkipFight sets the flag and
    // drops the animation.
    if (rootGone() || isSkipFight || !fAnimation) return;
    engine::Ref<Fight> self(this);
    fAnimation->play(
        [self](bool isWin) {
            if (self) self->logOut(isWin);
        },
        std::move(callback));
}

void Fight::logOut(bool isWin) {
    // This latch lets the outcome through once. A playback finish and a skip can both arrive, and
    // the second is ignored.
    if (rootGone() || IsQuitFight) return;
    IsQuitFight = true;
    if (core::TimeScaleManager* scale = core::TimeScaleManager::Instance()) {
        scale->ChangeFightSpeed(1);
    } else {
        setBattleTimeScale(1);
    }
    module_fight::PBFightEndReportList list;
    int32_t srcDie = 0;
    int32_t decDie = 0;
    // Without a provider the list stays empty and both death counts stay 0, which starsFor scores
    // as 3 stars.
    if (mReport) mReport->RequestFightReport(list, srcDie, decDie);
    // The list lives in this call's frame, so an end route may use the report pointer only until
    // FightEnd returns.
    FightData::Instance().FightEnd(isWin, &list, srcDie, decDie);
    if (Battle3DRoot* root = Battle3DRoot::Instance()) root->StartBlur();
    // Only the view's reference is dropped, after the routing has run. mReport still holds the
    // provider.
    BattleView::Instance().reportProvider.reset();
}

void Fight::setAuto(bool value) {
    if (rootGone()) return;
    autoFight = value;
    BattleView& view = BattleView::Instance();
    // The switch is kept in three places, and all must agree: this object for getAuto, the view
    // for card releases and the provider for the record.
    view.autoFight = value;
    if (view.reportProvider) view.reportProvider->setAutoFight(value);
}

void Fight::setSkipFight(bool value) {
    isSkipFight = value;
    // Passing false only clears the flag; it does not bring a dropped playback back.
    if (!value) return;
    setBattleTimeScale(0);
    std::optional<::battle::FSquare> square;
    std::optional<::battle::Ret> ended;
    if (fAnimation) {
        // The square and phase have to be read before fAnimation is reset below, because they are
        // the only handover of the playback's position.
        square = fAnimation->getSquare();
        // A wave that ended in the pause after its last section is never stepped again.
        if (fAnimation->phase() == FAnimation::Phase::WaveWon) ended = ::battle::Ret::Win;
        if (fAnimation->phase() == FAnimation::Phase::WaveLost) ended = ::battle::Ret::Lose;
        if (fAnimation->phase() == FAnimation::Phase::Completed) ended = ::battle::Ret::Complete;
    }
    engine::Ref<Fight> self(this);
    // The temporary does all its work in its constructor, so logOut has normally run before the
    // animation and tweens are dropped below.
    AutoCalcFight(
        mReport, square,
        [self](bool isWin) {
            if (self) self->logOut(isWin);
        },
        ended);
    fAnimation.reset();
    BattleView::Instance().tweens.clear();
    // Time runs again for the end screens even when the end was refused (a quit before).
    setBattleTimeScale(1);
}

void Fight::clearFight() {
    fAnimation.reset();
    BattleView::Instance().tweens.clear();
}

// ---- AutoCalcFight ----

AutoCalcFight::AutoCalcFight(std::shared_ptr<::battle::IFightReportProvider> report,
                             std::optional<::battle::FSquare> square,
                             std::function<void(bool isWin)> callback,
                             std::optional<::battle::Ret> endedWave)
    : mReport(std::move(report)), mSquare(std::move(square)) {
    // Without a provider nothing can be computed and the battle counts as lost.
    const bool isWin = mReport ? AutoCalc(endedWave) : false;
    if (callback) callback(isWin);
}

bool AutoCalcFight::nextWave() {
    std::optional<::battle::FSquare> next;
    // Anything but Success with a square returns false and leaves the current square and cards
    // untouched.
    if (mReport->getSquare(next) != ::battle::Ret::Success || !next) return false;
    mSquare = std::move(next);
    cards = mSquare->cards;
    return true;
}

bool AutoCalcFight::AutoCalc(std::optional<::battle::Ret> endedWave) {
    if (endedWave) {
        if (*endedWave == ::battle::Ret::Lose) return false;
        if (*endedWave == ::battle::Ret::Complete) return true;
        // A won wave: the next one, or the battle is won.
        if (!nextWave()) return true;
    } else if (!mSquare) {
        if (!nextWave()) {
            Log::error("AutoCalcFight: the battle record has no wave to compute");
            return false;
        }
    } else {
        // The computation works on its own copy, so morale changes reach neither mSquare nor the
        // cards on screen.
        cards = mSquare->cards;
        // The cards' anger as the playback last showed it.
        for (::battle::FCard& card : cards) {
            // A card missing from the table keeps the morale stored in the square.
            if (BattleCardPtr shown = FCardTable::getCardHeroByIndex(card.hero_index)) {
                card.setMorale(shown->morale());
                card.isMoralPlaying = shown->isMoralPlaying;
            }
        }
    }
    for (int step = 0; step < kMaxSteps; ++step) {
        // Full cards are pushed before the section is requested, so the provider already has the
        // releases when it answers.
        ReleaseSkill();
        std::optional<::battle::SectionList> list;
        switch (mReport->getSection(list)) {
            case ::battle::Ret::Success:
                if (list) CalcSections(*list);
                break;
            // Win ends only the wave. The battle is won when no further wave can be fetched, while
            // WinEnd and Complete end it directly.
            case ::battle::Ret::Win:
                if (!nextWave()) return true;
                break;
            case ::battle::Ret::WinEnd:
            case ::battle::Ret::Complete:
                return true;
            // Repeated changes nothing and the loop asks again, but it still uses up one of the
            // kMaxSteps steps.
            case ::battle::Ret::Repeated:
                break;
            default:
                return false;
        }
    }
    Log::error("AutoCalcFight: the battle did not end within " + std::to_string(kMaxSteps) +
               " steps");
    return false;
}

void AutoCalcFight::ReleaseSkill() {
    for (::battle::FCard& card : cards) {
        if (card.morale() >= card.moral_max) {
            // Zeroing the morale prevents a push on every step. A card at 100 of 100 is pushed
            // once, then passed over until a section reports it full again.
            card.setMorale(0);
            mReport->pushHeroForSkill(card.hero_square, card.hero_index, true);
        }
    }
}

void AutoCalcFight::CalcSections(const ::battle::SectionList& list) {
    for (const ::battle::FSection& section : list) {
        // The pre-morals go first, so when both lists name the same hero the value from morals
        // stays.
        for (const ::battle::FMoral& moral : section.preMorals()) CradMoral(moral);
        for (const ::battle::FMoral& moral : section.morals()) CradMoral(moral);
    }
}

void AutoCalcFight::CradMoral(const ::battle::FMoral& moral) {
    // The value replaces the old morale and is not added to it. An index with no card in this wave
    // is ignored.
    if (::battle::FCard* card = GetCardByHeroIndex(moral.hero_index))
        card->setMorale(moral.value());
}

::battle::FCard* AutoCalcFight::GetCardByHeroIndex(int32_t index) {
    // The returned pointer points into the cards vector and is valid only until nextWave replaces
    // its contents.
    for (::battle::FCard& card : cards) {
        if (card.hero_index == index) return &card;
    }
    return nullptr;
}

// ---- FBattleControl ----

bool FBattleControl::IsMoralReleaseGuide() {
    return BattleView::Instance().IsMoralReleaseGuide;
}

void FBattleControl::setIsMoralReleaseGuide(bool value) {
    BattleView::Instance().IsMoralReleaseGuide = value;
}

void FBattleControl::park(std::function<void()> step) {
    // There is one slot, so parking a second step discards the first.
    BattleView::Instance().getNectSectionRun = std::move(step);
}

void FBattleControl::ReleaseSuperSkill() {
    BattleView& view = BattleView::Instance();
    view.IsMoralReleaseGuide = false;
    // The step is taken out and the slot emptied before it runs, so a step that parks a new one
    // does not lose it. With nothing parked, only the guide flag is cleared.
    if (auto step = std::move(view.getNectSectionRun)) {
        view.getNectSectionRun = nullptr;
        step();
    }
}

}  // namespace features::battle
