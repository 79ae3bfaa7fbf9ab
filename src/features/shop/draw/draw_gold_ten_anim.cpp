#include "features/shop/draw/draw_gold_ten_anim.h"

#include <memory>

#include "assets/audio_manager.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/world.h"
#include "features/shop/draw/draw_card_scene.h"

namespace shop {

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

std::shared_ptr<BaseAnimUint> unit(double delay, double duration, BaseAnimUint::Callback begin,
                                   BaseAnimUint::Callback end = {}) {
    auto u = std::make_shared<BaseAnimUint>();
    u->delay = delay;
    u->duration = duration;
    u->onBegin = std::move(begin);
    u->onEnd = std::move(end);
    return u;
}

}  // namespace

int DrawGoldOneOfTenAnim::itemSoundId(int index) {
    if (index < 0 || index > 9) return 8043;
    return 8044 + index / 2;
}

void DrawGoldOneOfTenAnim::sound(const std::string& path, int audioId) {
    if (playSound) {
        playSound(path, audioId);
        return;
    }
    auto* audio = assets::AudioManager::existing();
    if (!audio) return;
    if (!path.empty()) {
        audio->PlayOneShortSound(path);
    } else {
        audio->PlayOneShortSound(audioId);
    }
}

void DrawGoldOneOfTenAnim::setCardId(int index, const CommonItem& item) {
    ClearAnim();
    m_shown = true;
    m_showsHero = item.itemType == 4;
    const int id = item.itemId;
    if (m_showsHero) {
        AddAnim(unit(0, -1, [this](BaseAnimUint&) { sound("audio/sound/ck_putong4", 0); }));
        AddAnim(unit(0.4, 1.1, [id](BaseAnimUint&) { postShowOne(id, true, true); },
                     [id](BaseAnimUint&) { postShowOne(id, true, false); }));
        AddAnim(unit(1.0, 0.5, {}, [index](BaseAnimUint&) { postShowItem(index); }));
    } else {
        AddAnim(unit(0, -1, [this, index](BaseAnimUint&) { sound({}, itemSoundId(index)); }));
        AddAnim(unit(0.6, 0.3, {}, [index](BaseAnimUint&) {
            auto bundle = core::Bundle::create();
            bundle->setValue("show", true);
            core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_SHOW_CARD_LIST, bundle);
            postShowItem(index);
        }));
        AddAnim(unit(0.1, 0.5, [id](BaseAnimUint&) { postShowOne(id, false, true); },
                     [id](BaseAnimUint&) { postShowOne(id, false, false); }));
    }
}

double DrawGoldOneOfTenAnim::getShowCurAnimTime() const {
    return m_shown && m_showsHero ? kHeroCardSeconds : kItemCardSeconds;
}

void DrawOneAnim::sound(const std::string& path) {
    if (playSound) {
        playSound(path);
    } else if (auto* audio = assets::AudioManager::existing()) {
        audio->PlayOneShortSound(path);
    }
}

void DrawOneAnim::start(bool diamond, bool heroCard, bool changeAnim) {
    ClearAnim();
    Reset();
    AddAnim(unit(0, -1, [](BaseAnimUint&) {
        if (DrawCardScene* stage = DrawCardScene::Instance()) stage->PlayGroundEffect();
    }));
    if (diamond) {
        AddAnim(unit(1.4, -1, [this](BaseAnimUint&) { sound("audio/sound/ck_zuanshi1"); }));
    } else {
        AddAnim(unit(0, -1, [this](BaseAnimUint&) { sound("audio/sound/ck_putong1"); }));
        AddAnim(unit(1.2, 0.6, [this, heroCard](BaseAnimUint&) {
            sound(heroCard ? "audio/sound/ck_putong4" : "audio/sound/ck_putong2");
        }));
    }
    AddAnim(unit(endTime(diamond, changeAnim), -1, [](BaseAnimUint&) {
        core::MsgManager::Instance().SendMsg(core::MsgID::SHOW_DRAW_CARD_UI);
    }));
    Play();
}

void DrawGoldTenAnim::setHerosId(const std::vector<CommonItem>& items) {
    if (items.empty()) return;
    _itemCommonArray = items;
    _maxDrawTimes = static_cast<int>(items.size());
    _curDrawTimes = 0;
    _stepOpenBoxFinished = false;
    m_boxTime = 0;
    ClearAnim();
    Reset();
    sound("audio/sound/ck_putong1", 0);
    if (DrawCardScene* stage = DrawCardScene::Instance()) stage->PlayGroundEffect();
    _finished = false;
    Play();
}

void DrawGoldTenAnim::stopAll() {
    _finished = true;
    ClearAnim();
}

void DrawGoldTenAnim::stepSequence(double dt) {
    if (_finished) return;
    if (!_stepOpenBoxFinished) {
        if (m_boxTime <= kBoxSeconds) {
            m_boxTime += dt;
            return;
        }
        _stepOpenBoxFinished = true;
        Reset();  // the first card comes a card's time after the box is open
    }
    if (passTime() > getShowCurAnimTime()) {
        if (_curDrawTimes >= _maxDrawTimes) {
            _finished = true;
            core::MsgManager::Instance().SendMsg(core::MsgID::SHOW_DRAW_CARD_UI);
            return;
        }
        Reset();
        setCardId(_curDrawTimes, _itemCommonArray[_curDrawTimes]);
        Play();
        ++_curDrawTimes;
    }
    step(dt);
}

void DrawGoldTenAnim::update() { stepSequence(engine::World::current().time().deltaTime()); }

}  // namespace shop
