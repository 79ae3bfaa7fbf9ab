/*
 * Reveals the results of a ten draw one card at a time. setHerosId() stores the items and opens
 * the box; stepSequence() then waits out the box and, each time the current card's slot has
 * passed, resets the clock and has setCardId() queue the timed units of the next. These units move
 * the one shared card node and post the messages that show names and result widgets. When no item
 * is left after the last slot, SHOW_DRAW_CARD_UI ends the sequence.
 */
#include "features/shop/draw/draw_gold_ten_anim.h"

#include <memory>

#include "assets/audio_manager.h"
#include "assets/scenes/scene_item_3d.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/world.h"
#include "features/shop/draw/draw_card_scene.h"

namespace features::shop {

namespace {

void postShowOne(int itemId, bool isHero, bool show) {
    auto bundle = core::Bundle::create();
    bundle->setValue("item_id", itemId);
    bundle->setValue("is_hero", isHero);
    bundle->setValue("show", show);
    core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_SHOW_ONE_CARD, bundle);
}

void postShowItem(int index) {
    auto bundle = core::Bundle::create();
    bundle->setValue("index", index);
    bundle->setValue("show", true);
    core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_SHOW_CARD_LIST_ITEM, bundle);
}


}  // namespace

int DrawGoldOneOfTenAnim::itemSoundId(int index) {
    if (index < 0 || index > 9) return 8043;
    return 8044 + index / 2;
}

void DrawGoldOneOfTenAnim::prepareCard() {
    // The pose is read once, before a card has moved the node. Reading it again later would make
    // the end of a flight the start of the next.
    if (m_prepared) return;
    m_prepared = true;
    ensureProps();
    takeCamera();
    poseCard();
    if (_cardNodeRoot) {
        const engine::Transform& card = _cardNodeRoot->transform();
        m_cardScale = card.localScale();
        m_cardEuler = card.localEulerAngles();
        m_cardPos = card.localPosition();
        _cardNodeRoot->setActive(false);
    }
}

void DrawGoldOneOfTenAnim::restoreCard() {
    if (!_cardNodeRoot) return;
    engine::Transform& card = _cardNodeRoot->transform();
    card.setLocalScale(m_cardScale);
    card.setLocalEulerAngles(m_cardEuler);
    card.setLocalPosition(m_cardPos);
}

void DrawGoldOneOfTenAnim::setCardId(int index, const CommonItem& item, std::optional<engine::Vec3> endPos) {
    prepareCard();
    ClearAnim();
    if (_cardNodeRoot) _cardNodeRoot->setActive(false);
    _endPos = endPos;
    m_shown = true;
    m_showsHero = item.itemType == 4;
    if (_sceneItem) _sceneItem->setCardInfo(item.itemId, item.itemType, item.itemNum);
    // A copy, because the units run after this call has returned and must not hold on to the item
    // reference.
    const int id = item.itemId;
    auto flyHome = [this](BaseAnimUint&) {
        if (_endPos) flyToWidget(*_endPos, 0.3);
    };
    auto hideCard = [this] {
        if (_cardNodeRoot) _cardNodeRoot->setActive(false);
    };
    if (m_showsHero) {
        AddAnim(unit(0, -1, [this](BaseAnimUint&) {
            restoreCard();
            revealFlight(0.6, endPosition(1.4f, 1.35f));
            restartEffect(_effectShowCard.get());
            sound("audio/sound/ck_putong4", 0);
        }));
        AddAnim(unit(0.4, 1.1, [id](BaseAnimUint&) { postShowOne(id, true, true); },
                     [id](BaseAnimUint&) { postShowOne(id, true, false); }));
        // The flight home takes 0.3 s from 1.0 s on; the card rests until 1.5 s and is then
        // swapped for its widget. That end must stay below kHeroCardSeconds (1.6), since the next
        // setCardId() clears the units.
        AddAnim(unit(1.0, 0.5, flyHome, [index, hideCard](BaseAnimUint&) {
            hideCard();
            postShowItem(index);
        }));
    } else {
        AddAnim(unit(0, -1, [this, index](BaseAnimUint&) {
            restoreCard();
            revealFlight(0.5, endPosition(1.4f, 1.0f), true);
            restartEffect(_effectShowCard.get());
            sound({}, itemSoundId(index));
        }));
        // The 0.3 s flight fills this unit, so the swap at 0.9 s comes on arrival, within the 1.0
        // s slot. The list message goes out before the item's, so the list is announced before one
        // of its entries.
        AddAnim(unit(0.6, 0.3, flyHome, [index, hideCard](BaseAnimUint&) {
            hideCard();
            auto bundle = core::Bundle::create();
            bundle->setValue("show", true);
            core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_SHOW_CARD_LIST, bundle);
            postShowItem(index);
        }));
        // Queued last though it starts before the flight home: units go by their start times, not
        // by their order here. The name is gone at 0.6 s, just as the card leaves.
        AddAnim(unit(0.1, 0.5, [id](BaseAnimUint&) { postShowOne(id, false, true); },
                     [id](BaseAnimUint&) { postShowOne(id, false, false); }));
    }
}

double DrawGoldOneOfTenAnim::getShowCurAnimTime() const {
    // Before any card was shown this gives the item time, which is the 1.0 s wait between the open
    // box and the first card.
    return m_shown && m_showsHero ? kHeroCardSeconds : kItemCardSeconds;
}

void DrawGoldTenAnim::setHerosId(const std::vector<CommonItem>& items, const std::vector<engine::Vec3>& positions) {
    // Returns before touching any state, so an empty list leaves a sequence that is already
    // running as it is.
    if (items.empty()) return;
    _itemCommonArray = items;
    _endPosArray = positions;
    _maxDrawTimes = static_cast<int>(items.size());
    _curDrawTimes = 0;
    _stepOpenBoxFinished = false;
    m_boxTime = 0;
    ClearAnim();
    Reset();
    prepareCard();
    playBox();
    sound("audio/sound/ck_putong1", 0);
    if (_effectShowCard) _effectShowCard->setActive(true);
    if (DrawCardScene* stage = DrawCardScene::Instance()) stage->PlayGroundEffect();
    _finished = false;
    Play();
}

void DrawGoldTenAnim::stopAll() {
    // The flag stops stepSequence() at its first line, so neither the next card nor the end
    // message can follow.
    _finished = true;
    ClearAnim();
}

void DrawGoldTenAnim::stepSequence(double dt) {
    if (_finished) return;
    // The box has its own clock, and these steps return before step(), so the card units do not
    // advance while it opens.
    if (!_stepOpenBoxFinished) {
        if (m_boxTime <= kBoxSeconds) {
            m_boxTime += dt;
            return;
        }
        _stepOpenBoxFinished = true;
        Reset();  // the first card comes a card's time after the box is open
    }
    // The end is tested only after the last card's slot has passed too. Ten hero cards take about
    // 0.8 + 1.0 + 10 * 1.6 = 17.8 s, ten other items about 11.8 s.
    if (passTime() > getShowCurAnimTime()) {
        if (_curDrawTimes >= _maxDrawTimes) {
            _finished = true;
            core::MsgManager::Instance().SendMsg(core::MsgID::SHOW_DRAW_CARD_UI);
            return;
        }
        Reset();
        const size_t at = static_cast<size_t>(_curDrawTimes);
        // The positions may be fewer than the items; a card without one gets no flight home and is
        // hidden where its reveal ended.
        setCardId(_curDrawTimes, _itemCommonArray[at],
                  at < _endPosArray.size() ? std::optional<engine::Vec3>(_endPosArray[at]) : std::nullopt);
        Play();
        ++_curDrawTimes;
    }
    step(dt);
}

void DrawGoldTenAnim::update() { stepSequence(engine::World::current().time().deltaTime()); }

}  // namespace features::shop
