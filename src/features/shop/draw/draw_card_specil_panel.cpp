/*
 * Drives the soul box screen, from the offered hero cards to the results of a single roll or a
 * roll of ten. Button presses send requests through m_guard, and the replies come back through
 * HandleMessage, which picks the matching animation. A single roll steps a highlight over the
 * cards, shrinks the drawn one and puts the award in its place; a roll of ten hides the cards and
 * plays the stage animation, which uncovers result widgets one by one. Each of these sequences has
 * to end in unlock(), since the draw and refresh buttons ignore presses while locked() holds.
 */
#include "features/shop/draw/draw_card_specil_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "assets/audio_manager.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/item_controls.h"
#include "features/shop/draw/draw_gold_ten_anim.h"
#include "features/shop/draw/soul_box.h"
#include "features/shop/shop_requests.h"
#include "features/shop/shops/shop_type.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_shop.pb.h"
#include "script/action_player.h"
#include "app/hero_data/hero_res_config.h"
#include "features/heroes/hero_card_tables.h"
#include "features/heroes/hero_orientation.h"
#include "features/shop/shop_services.h"
#include "gui/texture_widget.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_texture_specify.h"

namespace features::shop {

namespace ma = module_active;

namespace {

constexpr int kMasterEffect = 8100013;
constexpr int kSelectEffect = 8100012;
constexpr int kCardEffect = 20000;
constexpr int kStepSound = 8085;
constexpr int kRevealSound = 8049;
constexpr int kHeroSoulDrop = 5;
constexpr const char* kHighlightScript =
    "Sequence(Repeat(t,Sequence(Delay(0.05),CallFunc(complete))),Delay(0.5))";

void playSound(int id) {
    // Without an audio manager the sound is left out; it is not created just for this.
    if (auto* audio = assets::AudioManager::existing()) audio->PlayOneShortSound(id);
}

// A copy of the UI effect under `parent`, kept and hidden; null when the table or the template
// lacks it.
engine::GameObject* keptEffect(int id, engine::GameObject* parent, const char* name) {
    // The life of 0 is what keeps the effect here, in contrast to onPlayEffect, which passes
    // kFlipEffectLife.
    engine::GameObject* effect = ui::placeUIEffect(id, parent, 0);
    if (!effect) {
        engine::Log::info("soul box: effect " + std::to_string(id) + " is not available");
        return nullptr;
    }
    effect->setName(name);
    effect->transform().setLocalScale({1, 1, 1});
    effect->setActive(false);
    return effect;
}

}  // namespace

// ---- SpecilCardItem ----

void SpecilCardItem::setHeroId(int heroId) {
    // The same hero again costs nothing: neither the frame nor the downloaded picture is set a
    // second time.
    if (heroId == mHeroId) return;
    mHeroId = heroId;
    RefreshCard();
}

void SpecilCardItem::RefreshCard() {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(mHeroId) : nullptr;
    if (!hero) {
        engine::Log::error(" can not find hero data by heroId :  " + std::to_string(mHeroId));
        return;
    }
    // Stored before the frame and the picture can fail, so onDrawOne still finds the card by its
    // soul when either is missing.
    mSoulId = hero->SoulID;
    // Just the colours 5 and 6 have a frame. Any other value returns below and leaves the frame,
    // name and picture as they were.
    const char* frame = hero->color == 5 ? "card_frame_orange" : hero->color == 6 ? "card_frame_red" : nullptr;
    if (!frame) {
        engine::Log::error(" the hero color is Error (only orange and red is true)");
        return;
    }
    if (_frameBg) _frameBg->setSpriteName(frame);
    if (_heroOrientaion) _heroOrientaion->SetData(features::heroes::herotables::hero(mHeroId));
    if (_labelRoleName) _labelRoleName->setText(hero->heroName);
    // The hero's battle picture, downloaded: its loader gives back the one it showed before,
    // and a card gone before it arrives gives it back at once.
    auto pictures = config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>();
    auto picture = pictures ? pictures->getHeroResConfigData(hero->resId) : nullptr;
    if (!picture) {
        engine::Log::error(" can not find resData by resId :  " + std::to_string(hero->resId));
        return;
    }
    if (auto* tex = _texRole ? _texRole->getComponent<gui::UITexture>() : nullptr)
        ui::loadPictureInto(tex, picture->battleImage);
}

// Flips the card in three chained turns: 0 to 90 degrees in 0.2 s, 90 to 270 in 0.4 s and 270 to
// 360 in 0.2 s, 0.8 s in all. The card stands edge-on at 90 and 270, so that is where its sides
// are swapped. Each callback checks self, because the card may be destroyed while a tween runs.
void SpecilCardItem::onRefersh(int heroId, std::function<void()> onRotateComplete) {
    engine::GameObject& go = *gameObject();
    m_flipping = true;
    engine::Ref<SpecilCardItem> self(this);
    // The last flip left the card at 360, so the angle is set back to 0 to give the first turn its
    // full quarter.
    go.transform().setLocalEulerAngles({0, 0, 0});
    gui::TweenRotation* first = gui::TweenRotation::Begin(go, 0.2, {0, 90, 0});
    // Runs at 270 degrees: the back goes and the picture returns for the final quarter turn.
    auto last = [self, onRotateComplete] {
        if (!self) return;
        ui::setShown(self->_goBg, false);
        ui::setShown(self->_texRole, true);
        gui::TweenRotation* end = gui::TweenRotation::Begin(*self->gameObject(), 0.2, {0, 360, 0});
        auto finish = [self, onRotateComplete] {
            // Only the flag needs the card; onRotateComplete is called even if the card went
            // during the last turn, so its caller still hears of the end.
            if (self) self->m_flipping = false;
            if (onRotateComplete) onRotateComplete();
        };
        if (end) {
            end->onFinished.addOneShot(finish);
        } else {
            finish();
        }
    };
    // Runs at 90 degrees. The hero is changed here, with the back on show and the picture hidden,
    // so the swap is not seen.
    auto middle = [self, heroId, last] {
        if (!self) return;
        ui::setShown(self->_goBg, true);
        self->onPlayEffect();
        ui::setShown(self->_texRole, false);
        self->setHeroId(heroId);
        gui::TweenRotation* half = gui::TweenRotation::Begin(*self->gameObject(), 0.4, {0, 270, 0});
        if (half) {
            half->onFinished.addOneShot(last);
        } else {
            last();
        }
    };
    if (first) {
        first->onFinished.addOneShot(middle);
    } else {
        // When no tween could be started the next stage is called directly, so the chain still
        // reaches onRotateComplete.
        middle();
    }
}

void SpecilCardItem::onPlayEffect() {
    engine::GameObject* effect = ui::placeUIEffect(kFlipEffect, gameObject(), kFlipEffectLife);
    // The burst is decoration: the flip carries on without it when the effect cannot be placed.
    if (!effect) return;
    effect->transform().setLocalScale({1, 1, 1});
    effect->transform().setLocalEulerAngles({0, 0, 0});
}

void SpecilCardItem::onDestroy() { destroy = true; }

void SpecilCardItem::describe(engine::Fields& f) {
    f.ref("_frameBg", &SpecilCardItem::_frameBg)
        .ref("_texRole", &SpecilCardItem::_texRole)
        .ref("_labelRoleName", &SpecilCardItem::_labelRoleName)
        .ref("_goBg", &SpecilCardItem::_goBg)
        .ref("_heroOrientaion", &SpecilCardItem::_heroOrientaion);
}

// ---- DrawCardSpecilPanel ----

void DrawCardSpecilPanel::bindWidgets() {
    // The widgets are found by these exact paths, so renaming a node in the panel's layout means
    // changing the path here as well.
    _tranRoot = bindObject("Cards");
    _protoSpecilItem = bindObject("Cards/CardTemplate");
    _itemBase = engine::Ref<features::items::ItemCtrlBase>(
        bind<features::items::ItemCtrlBase>("Cards/Award"));
    wndItemRoot = bindObject("Results");
    _itemTemplate = bindObject("Results/ItemTemplate");
    _goBackbg = bindObject("ResultBg");
    _goWnd = bindObject("ResultBg/WndArea");
    _btnTenAgain = bindObject("ResultBg/BtnTenAgain");
    _btnReturn = bindObject("ResultBg/BtnReturn");
    _labelTenCostAgain = engine::Ref<gui::UILabel>(bind<gui::UILabel>("ResultBg/BtnTenAgain/Cost"));
    _goBottom = bindObject("Bottom");
    _btnSelectOne = bindObject("Bottom/BtnOne");
    _btnSelectTen = bindObject("Bottom/BtnTen");
    _btnRefresh = bindObject("Bottom/BtnRefresh");
    _labelOneCost = engine::Ref<gui::UILabel>(bind<gui::UILabel>("Bottom/BtnOne/Cost"));
    _labelTenCost = engine::Ref<gui::UILabel>(bind<gui::UILabel>("Bottom/BtnTen/Cost"));
    _labelRefreshCost = engine::Ref<gui::UILabel>(bind<gui::UILabel>("Bottom/BtnRefresh/Cost"));
    _btnIntroduce = bindObject("BtnIntroduce");
    _btnBack = bindObject("BtnBack");
    mBarTrans = bindObject("BarTrans");
    // The templates and result parts start hidden; CreateItem, DrawCardRes and ShowWindow bring
    // out their own part when a roll has results.
    ui::setShown(_itemTemplate, false);
    ui::setShown(wndItemRoot, false);
    ui::setShown(_goBackbg, false);
    if (_itemBase) _itemBase->gameObject()->setActive(false);
}

DrawCardSpecilPanel::DrawCardSpecilPanel() {
    // A full-screen screen: closing a popup over it (the introduction, an item's details) does
    // not bring the home's bars back over its buttons.
    mStyle = ui::PopupStyle::FullScreen;
    // The base's default animTemplate and isInvalidShowItem both go by this type.
    _panelType = module_shop::SHOP_CARD_GOLD_TEN;
}

void DrawCardSpecilPanel::start() {
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_BOTTOM);
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_TOP);
    DrawCardResultPanel::start();
}

void DrawCardSpecilPanel::bindEvents() {
    // Energy, silver and gold, redrawn on every change of the role's values.
    if (mBarTrans && shopServices().makeMoneyBar) {
        // makeMoneyBar hands back a function that redraws the bar. HandleMessage calls it on
        // UPDATE_ROLE_BASE_INFO and tests it first, as it stays empty without the service or the
        // bar's node.
        mMoneyBar = shopServices().makeMoneyBar(&mBarTrans->transform(), {3, 1, 2});
    }
    onClick(_btnSelectOne.get(), [this] { onClickDrawOne(); });
    onClick(_btnSelectTen.get(), [this] { onClickDrawTen(); });
    onClick(_btnRefresh.get(), [this] { onClickRefresh(); });
    onClick(_btnTenAgain.get(), [this] { onClickDrawTenAgain(); });
    onClick(_btnIntroduce.get(), [this] { onClickIntroduce(); });
    onClick(_btnBack.get(), [this] { onBackKey(); });
    onClick(_btnReturn.get(), [this] { onClickReset(); });
    if (_itemBase) onClick(_itemBase->gameObject(), [this] { onClickAward(); });
    if (_goWnd) {
        // The subscription is held in m_subs and tied to this screen's object, as the handler
        // captures this.
        m_subs += gui::UIEventListener::Get(*_goWnd)->subscribeDoubleClick(
            [this](engine::GameObject&) { onDuoubleWindow(); }, gameObject());
    }
}

// Builds the screen from the reply to entering the box, carried under "res". The effects are made
// first because RefereshCard puts one of them on the first card, and the positions are set before
// it because it indexes them.
void DrawCardSpecilPanel::initialize(const core::BundlePtr& bundle) {
    InitEffect();
    // The slots form a grid of two by two, 290 apart across and 280 down, in the order top left,
    // top right, bottom left, bottom right. mSelectCards uses the same indices.
    mItemPoses = {{-145, 0, 0}, {145, 0, 0}, {-145, -280, 0}, {145, -280, 0}};
    auto res = bundle && bundle->contains("res")
                   ? bundle->getValue<std::shared_ptr<const ma::PBMsgEnterSecretSoulBoxRes>>("res")
                   : nullptr;
    // Without a goods list nothing below happens: no costs, cards, timer or message subscriptions.
    if (!res || !res->has_goods_list()) {
        engine::Log::error(" get res is null !!! ");
        return;
    }
    mOneCost = res->roll_one_cosume();
    mTenCost = res->roll_ten_cosume();
    mRefreshCost = res->refresh_consume();
    mGoods = sortSoulBoxGoods(res->goods_list());
    onTimeRefersh(res->remain_time_s() + REFRESHDELAY);
    auto cost = [](int amount) { return core::LanguageUtil::Get("Common_Num", {std::to_string(amount)}); };
    ui::setText(_labelOneCost, cost(mOneCost));
    ui::setText(_labelTenCost, cost(mTenCost));
    // The draw-again button of the result window repeats the roll of ten, so it shows the same
    // cost.
    ui::setText(_labelTenCostAgain, cost(mTenCost));
    ui::setText(_labelRefreshCost, cost(mRefreshCost));
    RefereshCard();
    using M = core::MsgID;
    for (int32_t id : {M::DRAW_CARD_SPECIAL_ENTER, M::DRAW_CARD_SPECIAL_ONE, M::DRAW_CARD_SPECIAL_TEN,
                       M::DRAW_CARD_SPECIAL_REFRESH, M::UPDATE_ROLE_BASE_INFO, M::DRAW_CARD_SHOW_CARD_LIST_ITEM,
                       M::SHOW_DRAW_CARD_UI, M::ON_SERVER_ERROR}) {
        // One handler serves all these messages; an id added to the list also needs its case in
        // HandleMessage.
        subscribe(id, [this](int32_t msgId, const core::BundlePtr& b) { HandleMessage(msgId, b); });
    }
}

void DrawCardSpecilPanel::InitEffect() {
    engine::GameObject* root = _tranRoot ? _tranRoot.get() : gameObject();
    // Each effect is made only while its field is empty, so calling this again adds no second
    // copy. One that could not be made stays null, and its users test for that.
    if (!mEffectMaster) mEffectMaster = keptEffect(kMasterEffect, root, "EffectMaster");
    if (!mEffectSelect) mEffectSelect = keptEffect(kSelectEffect, root, "EffectSelect");
    if (!UICardEffect) UICardEffect = keptEffect(kCardEffect, root, "CardEffect");
}

void DrawCardSpecilPanel::onTimeRefersh(int seconds) {
    engine::Ref<DrawCardSpecilPanel> self(this);
    const int64_t delayMs = static_cast<int64_t>(seconds + REFRESHDELAY) * 1000;
    // When the wait is over the box is entered anew, and a reply arriving as
    // DRAW_CARD_SPECIAL_ENTER puts the new goods on the cards. The callback checks self because it
    // can run long after the screen was opened.
    core::QMTime::Register(
        kTimerName, delayMs,
        [self] {
            if (self) SoulBoxRequests::onEnterSpecialDraw();
        },
        gameObject());
}

// Takes each subscribed message to its step. A missing or empty roll or refresh result has to
// unlock the screen here, since no animation follows that would do it.
void DrawCardSpecilPanel::HandleMessage(int32_t msgId, const core::BundlePtr& bundle) {
    using M = core::MsgID;
    switch (msgId) {
        case M::UPDATE_ROLE_BASE_INFO:
            if (mMoneyBar) mMoneyBar();
            break;
        case M::SHOW_DRAW_CARD_UI:
            // The end of the ten draw counts only while it is playing, so a message arriving after
            // onDuoubleWindow has skipped the animation changes nothing.
            if (!_isPlayAnim) break;
            ShowWindow(true);
            _isPlayAnim = false;
            unlock();
            break;
        // A refused request brings no result to animate, so the lock is lifted here.
        case M::ON_SERVER_ERROR: unlock(); break;
        case M::DRAW_CARD_SHOW_CARD_LIST_ITEM:
            if (bundle && bundle->contains("index")) ShowItemCard(bundle->getValue<int>("index"));
            break;
        case M::DRAW_CARD_SPECIAL_ONE: {
            auto res = bundle && bundle->contains("res")
                           ? bundle->getValue<std::shared_ptr<const ma::PBMsgRollSoulBoxOneTimeRes>>("res")
                           : nullptr;
            // An unset drop_list reads as an empty default message in protobuf, so the size test
            // covers that case too and props_list(0) is not reached without an entry.
            if (res && res->drop_list().props_list_size() > 0) {
                onDrawOne(res->drop_list().props_list(0));
            } else {
                // Nothing drawn: the buttons are free again rather than locked for good.
                engine::Log::error("soul box: a single roll without a result");
                unlock();
            }
            break;
        }
        case M::DRAW_CARD_SPECIAL_TEN: {
            auto res = bundle && bundle->contains("res")
                           ? bundle->getValue<std::shared_ptr<const ma::PBMsgRollSoulBoxTenTimesRes>>("res")
                           : nullptr;
            if (res && res->drop_list().props_list_size() > 0) {
                onDrawTen(res->drop_list());
            } else {
                engine::Log::error("soul box: a roll of ten without results");
                unlock();
            }
            break;
        }
        case M::DRAW_CARD_SPECIAL_REFRESH: {
            auto list = bundle && bundle->contains("list")
                            ? bundle->getValue<std::shared_ptr<const ma::PBSecretBoxGoodsList>>("list")
                            : nullptr;
            if (!list) {
                unlock();
                break;
            }
            mGoods = sortSoulBoxGoods(*list);
            // The unlock is left to the flip animation, which does it when the last card has
            // turned.
            refreshCardAnimation();
            break;
        }
        case M::DRAW_CARD_SPECIAL_ENTER: {
            auto res = bundle && bundle->contains("res")
                           ? bundle->getValue<std::shared_ptr<const ma::PBMsgEnterSecretSoulBoxRes>>("res")
                           : nullptr;
            // A bad reply leaves the goods and cards on show as they were. There is no unlock, as
            // the timer's request is not sent through m_guard.
            if (!res || !res->has_goods_list()) {
                engine::Log::error(" get res is null !!! ");
                break;
            }
            mGoods = sortSoulBoxGoods(res->goods_list());
            RefereshCard();
            break;
        }
        default: break;
    }
}

// Lists the cards that exist, as borrowed pointers. Empty slots are skipped, so a position in this
// list need not equal the index in mSelectCards or mItemPoses.
const std::vector<SpecilCardItem*> DrawCardSpecilPanel::cards() const {
    std::vector<SpecilCardItem*> out;
    for (const auto& card : mSelectCards)
        if (card) out.push_back(card.get());
    return out;
}

void DrawCardSpecilPanel::RefereshCard() {
    // The cards are made once, from the first box with goods; later calls only fill them again.
    // The template is switched on while it is copied, so the copies start active, and off
    // afterwards.
    if (mSelectCards.empty() && _protoSpecilItem && _tranRoot) {
        _protoSpecilItem->setActive(true);
        // mItemPoses holds four places, so kMaxCards must not grow beyond 4 without more
        // positions.
        const size_t n = std::min<size_t>(kMaxCards, mGoods.size());
        for (size_t i = 0; i < n; ++i) {
            engine::GameObject* go = engine::instantiate(*_protoSpecilItem, _tranRoot.get());
            go->setName("Card" + std::to_string(i + 1));
            go->transform().setLocalScale({1, 1, 1});
            go->transform().setLocalPosition(mItemPoses[i]);
            // A copy without the component is still stored, as null, to keep card, position and
            // goods indices equal. That is why the loops test each entry.
            mSelectCards.emplace_back(go->getComponent<SpecilCardItem>());
        }
        _protoSpecilItem->setActive(false);
    }
    // The effect is created hidden, so being inactive means it is not placed yet. Once on the
    // first card it is a child of that card and needs no further care.
    if (!mSelectCards.empty() && mSelectCards[0] && mEffectMaster && !mEffectMaster->activeSelf()) {
        mEffectMaster->transform().setParent(&mSelectCards[0]->gameObject()->transform(), false);
        mEffectMaster->transform().setLocalPosition({0, 0, 0});
        mEffectMaster->transform().setLocalScale({1, 1, 1});
        mEffectMaster->setActive(true);
    }
    // A later box with fewer goods hides the cards it has no hero for.
    for (size_t i = 0; i < mSelectCards.size(); ++i) {
        if (!mSelectCards[i]) continue;
        const bool shown = i < mGoods.size();
        mSelectCards[i]->gameObject()->setActive(shown);
        if (shown) mSelectCards[i]->setHeroId(mGoods[i].goods_id());
    }
}

// Turns the cards over to the goods of a refresh. The cards with goods start together and take
// equally long, so the callback of the last one stands for them all.
void DrawCardSpecilPanel::refreshCardAnimation() {
    playSound(kRevealSound);
    std::vector<size_t> flipped;
    for (size_t i = 0; i < mSelectCards.size(); ++i) {
        if (!mSelectCards[i]) continue;
        const bool shown = i < mGoods.size();
        mSelectCards[i]->gameObject()->setActive(shown);
        if (shown) flipped.push_back(i);
    }
    // With no card to turn there would be no callback, so the lock is lifted at once.
    if (flipped.empty()) {
        unlock();
        return;
    }
    mAnimation = true;
    engine::Ref<DrawCardSpecilPanel> self(this);
    for (size_t k = 0; k < flipped.size(); ++k) {
        const size_t i = flipped[k];
        std::function<void()> done;
        // With cards 0, 1 and 3 flipping, k = 2 is the last entry and only card 3 receives the
        // callback.
        if (k + 1 == flipped.size()) {
            done = [self] {
                if (self) self->unlock();
            };
        }
        mSelectCards[i]->onRefersh(mGoods[i].goods_id(), done);
    }
}

// Clears away what the last single roll left: onHighlightEnd shrinks the drawn card to scale 0 and
// puts the award and an effect in its place. The draw and refresh buttons call this before
// sending, so the next animation starts from full-sized cards.
void DrawCardSpecilPanel::onCheckCardState() {
    for (const auto& card : mSelectCards) {
        if (!card) continue;
        engine::Transform& t = card->gameObject()->transform();
        if (t.localScale().x == 0) t.setLocalScale({1, 1, 1});
    }
    if (_itemBase) _itemBase->gameObject()->setActive(false);
    ui::setShown(UICardEffect, false);
}

void DrawCardSpecilPanel::onClickDrawOne() {
    // A press is dropped while an earlier request or its animation is under way, so one roll is
    // not sent twice.
    if (locked()) return;
    onCheckCardState();
    // Sent through the guard so that the wait for the reply is tracked; the animation that follows
    // is covered by mAnimation.
    m_guard.send([] { SoulBoxRequests::onDrawSpecialOne(); });
}

void DrawCardSpecilPanel::onClickDrawTen() {
    if (locked()) return;
    onCheckCardState();
    m_guard.send([] { SoulBoxRequests::onDrawSpecialTen(); });
}

void DrawCardSpecilPanel::onClickRefresh() {
    if (locked()) return;
    onCheckCardState();
    m_guard.send([] { SoulBoxRequests::onRefreshDraw(); });
}

void DrawCardSpecilPanel::onClickDrawTenAgain() {
    // Paid like the first roll of ten, so it waits for its reply like the others.
    if (locked()) return;
    onCheckCardState();
    m_guard.send([] { SoulBoxRequests::onDrawSpecialTen(); });
}

// A tap on the award puts it away and brings the shrunk card back.
void DrawCardSpecilPanel::onClickAward() { onCheckCardState(); }

// Plays a single roll on the cards. The reply names the drawn soul item, not the hero, so the card
// is found by SoulId(), and its index fixes both the number of steps and the place of the award.
void DrawCardSpecilPanel::onDrawOne(const module_props::PBPropsInfo& info) {
    int drawn = -1;
    for (size_t i = 0; i < mSelectCards.size(); ++i) {
        // Hidden cards are passed over because they keep their old soul: after a box of four goods
        // is followed by one of three, the fourth card could otherwise still match.
        if (mSelectCards[i] && mSelectCards[i]->gameObject()->activeSelf() &&
            mSelectCards[i]->SoulId() == info.props_info_id()) {
            drawn = static_cast<int>(i);
            break;
        }
    }
    if (drawn < 0 || !mEffectSelect) {
        engine::Log::error("soul box: the drawn soul " + std::to_string(info.props_info_id()) +
                           " matches no card on show");
        unlock();
        return;
    }
    mAnimation = true;
    mSelectIndex = 0;
    mEffectSelect->transform().setLocalPosition(mItemPoses[drawn]);
    mEffectSelect->setActive(true);
    script::ActionPlayer& player = script::ActionPlayer::Get(*mEffectSelect);
    // The player lives on the effect and is reused for each roll, so a script still running is
    // stopped before the new one is set up.
    if (player.isPlaying()) player.stop();
    engine::Ref<DrawCardSpecilPanel> self(this);
    player.registerFunction("complete", script::CallFuncDelegate([self] {
                                if (self) self->onHighlightStep();
                            }));
    const double steps = highlightSteps(drawn);
    player.variableGetterFunction = [steps](const std::string& name) {
        // Only t has a value in this script; any other name yields NaN.
        return name == "t" ? steps : std::numeric_limits<double>::quiet_NaN();
    };
    // The entry belongs to the reply, which may be gone when the script ends, so the callback
    // carries its own copy.
    const module_props::PBPropsInfo copy = info;
    player.playAction(kHighlightScript, [self, drawn, copy](script::ActionPlayer&) {
        if (self) self->onHighlightEnd(drawn, copy);
    });
}

// Called by the script once per step. It passes the next index and the card count to
// highlightAfter, stores the answer and moves the highlight to that place.
void DrawCardSpecilPanel::onHighlightStep() {
    playSound(kStepSound);
    const int n = static_cast<int>(mSelectCards.size());
    mSelectIndex = highlightAfter(mSelectIndex + 1, n);
    // The bounds test keeps the index inside mItemPoses, whose length is fixed apart from the
    // number of cards.
    if (mEffectSelect && mSelectIndex < static_cast<int>(mItemPoses.size()))
        mEffectSelect->transform().setLocalPosition(mItemPoses[mSelectIndex]);
}

// Swaps the drawn card for its award: the card shrinks to nothing in 0.3 s, then reveal shows the
// award at the same place and unlocks the buttons.
void DrawCardSpecilPanel::onHighlightEnd(int drawnIndex, module_props::PBPropsInfo info) {
    ui::setShown(mEffectSelect, false);
    // The script ran for a while, so the card is looked up again; if it is gone there is nothing
    // to reveal, but the lock must still be lifted.
    if (drawnIndex >= static_cast<int>(mSelectCards.size()) || !mSelectCards[drawnIndex]) {
        unlock();
        return;
    }
    engine::GameObject& card = *mSelectCards[drawnIndex]->gameObject();
    engine::Ref<DrawCardSpecilPanel> self(this);
    const engine::Vec3 pos = mItemPoses[drawnIndex];
    // The position and the item are captured by value, as this runs after the method has returned.
    // The unlock comes last, when the award is in place.
    auto reveal = [self, pos, info] {
        if (!self) return;
        if (self->UICardEffect) {
            self->UICardEffect->transform().setLocalPosition(pos);
            self->UICardEffect->setActive(true);
        }
        playSound(kRevealSound);
        if (features::items::ItemCtrlBase* item = self->_itemBase.get()) {
            item->gameObject()->transform().setLocalPosition(pos);
            item->setType(kHeroSoulDrop);
            item->setItemId(info.props_info_id());
            item->setItemNum(info.props_num());
            item->gameObject()->setActive(true);
        }
        self->unlock();
    };
    gui::TweenScale* shrink = gui::TweenScale::Begin(card, 0.3, {0, 0, 0});
    if (shrink) {
        shrink->onFinished.addOneShot(reveal);
    } else {
        // Without a tween the end state is set directly. Scale 0 matters beyond the look:
        // onCheckCardState knows a shrunk card by it.
        card.transform().setLocalScale({0, 0, 0});
        reveal();
    }
}

// The order counts: DrawCardRes removes the old widgets and fills the result list, CreateItem
// makes one widget per entry, and playTenAnim reads the positions of those widgets.
void DrawCardSpecilPanel::onDrawTen(const module_drop::PBDropList& list) {
    ui::setShown(_tranRoot, false);
    ui::setShown(_goBottom, false);
    DrawCardRes(list);
    CreateItem();
    playTenAnim();
}

void DrawCardSpecilPanel::DrawCardRes(const module_drop::PBDropList& list) {
    // The widgets of the previous roll go first. Drawing again from the result window does not
    // pass through onClickReset, so they may still be there.
    for (auto& widget : m_resultWidgets)
        if (widget) engine::destroyNow(widget.get());
    m_resultWidgets.clear();
    _itemCommonArray = soulBoxTenResults(list);
    _CardHeroIds = soulBoxTenHeroes(list);
    ui::setShown(wndItemRoot, true);
}

// Makes a widget for each result, in list order, so that one index serves _itemCommonArray,
// m_resultWidgets, the click handler and ShowItemCard.
void DrawCardSpecilPanel::CreateItem() {
    if (!wndItemRoot || !_itemTemplate) return;
    for (size_t i = 0; i < _itemCommonArray.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*_itemTemplate, wndItemRoot.get());
        go->setName("Item" + std::to_string(i + 1));
        const ResultPos pos = tenResultPos(static_cast<int>(i));
        go->transform().setLocalPosition({pos.x, pos.y, 0});
        go->setActive(true);
        if (auto* item = go->getComponent<features::items::ItemCtrlBase>()) {
            item->_isShowBundle = false;
            item->setType(_itemCommonArray[i].itemType);
            item->setItemId(_itemCommonArray[i].itemId);
            item->setItemNum(_itemCommonArray[i].itemNum);
        }
        if (auto* name = ui::findChild(go, "Name")) {
            if (auto* label = name->getComponent<gui::UILabel>()) label->setText(commonItemName(_itemCommonArray[i]));
        }
        const int index = static_cast<int>(i);
        onClick(go, [this, index] { onClickHeroCard(index); });
        // Filled but hidden: the widget waits for ShowItemCard with its index, sent as its card
        // arrives or called when the animation is skipped.
        go->setActive(false);
        m_resultWidgets.emplace_back(go);
    }
    _itemTemplate->setActive(false);
}

// Starts the stage animation and gives it the results. mAnimation is set first and stays on until
// SHOW_DRAW_CARD_UI or a skip leads to unlock().
void DrawCardSpecilPanel::playTenAnim() {
    mAnimation = true;
    m_revealed = 0;
    // The base makes the ten draw's animation on the draw stage and puts the window away.
    PlayDrawAnim();
    // The sequence posts what the screen listens for: each result, then the end; a roll with
    // nothing to show ends at once.
    if (_itemCommonArray.empty() || !m_anim) {
        // The normal end message is used here too, so HandleMessage opens the window and unlocks.
        // It acts on it because PlayDrawAnim has just set _isPlayAnim.
        core::MsgManager::Instance().SendMsg(core::MsgID::SHOW_DRAW_CARD_UI);
        return;
    }
    // Each card flies onto its result widget.
    std::vector<engine::Vec3> places;
    // World positions are taken, as the flying cards have another parent than the widgets. A lost
    // widget still gets an entry, so places stay matched to the results by index.
    for (const auto& widget : m_resultWidgets)
        places.push_back(widget ? widget->transform().position() : engine::Vec3{});
    m_anim->setHerosId(_itemCommonArray, places);
}

// PlayDrawAnim calls this on each new instance. The component is kept in m_anim with its own type
// too, because playTenAnim needs setHerosId, and that Ref turns empty when the instance is
// destroyed.
ISceneAnimation* DrawCardSpecilPanel::attachAnimation(engine::GameObject& instance) {
    DrawGoldTenAnim* anim = instance.getComponent<DrawGoldTenAnim>();
    if (!anim) anim = instance.addComponent<DrawGoldTenAnim>();
    m_anim = engine::Ref<DrawGoldTenAnim>(anim);
    return anim;
}

// Hiding affects the result background alone. Showing also turns the widgets' root on and fades
// the background to full opacity in 0.5 s.
void DrawCardSpecilPanel::ShowWindow(bool show) {
    ui::setShown(_goBackbg, show);
    if (!show || !_goBackbg) return;
    ui::setShown(wndItemRoot, true);
    gui::TweenAlpha::Begin(*_goBackbg, 0.5, 1.0f);
}

void DrawCardSpecilPanel::ShowItemCard(int index) {
    // The index comes from a message, so it is checked against the widgets that exist.
    if (index < 0 || index >= static_cast<int>(m_resultWidgets.size()) || !m_resultWidgets[index]) return;
    m_resultWidgets[index]->setActive(true);
    // Holds the highest index shown plus one: after 0, 1 and 2 it is 3, and a repeated 1 leaves it
    // at 3.
    m_revealed = std::max(m_revealed, index + 1);
}

// Cuts the ten draw short: the window opens, every result is uncovered at once and the instance is
// destroyed. StopDrawAnim also clears _isPlayAnim, so an end message that still arrives is
// ignored.
void DrawCardSpecilPanel::onDuoubleWindow() {
    if (!_isPlayAnim) return;
    unlock();
    ShowWindow(true);
    for (int i = 0; i < static_cast<int>(m_resultWidgets.size()); ++i) ShowItemCard(i);
    StopDrawAnim();
}

void DrawCardSpecilPanel::onClickHeroCard(int index) {
    // Item details open only after the animation has ended or been skipped.
    if (_isPlayAnim) return;
    if (index < 0 || index >= static_cast<int>(m_resultWidgets.size()) || !m_resultWidgets[index]) return;
    if (auto* item = m_resultWidgets[index]->getComponent<features::items::ItemCtrlBase>())
        item->showDetialPopup();
}

// Goes back from the results to the cards and the draw buttons. StopDrawAnim is needed even after
// a normal end, since SHOW_DRAW_CARD_UI clears only the flag and leaves the instance on the stage.
// The result widgets stay, hidden with their root, until the next roll of ten replaces them.
void DrawCardSpecilPanel::onClickReset() {
    if (_goBackbg) {
        gui::TweenAlpha::Begin(*_goBackbg, 0.01, 0.0f);
        _goBackbg->setActive(false);
    }
    StopDrawAnim();
    ui::setShown(wndItemRoot, false);
    ui::setShown(_tranRoot, true);
    ui::setShown(_goBottom, true);
}

void DrawCardSpecilPanel::onClickIntroduce() {
    auto bundle = core::Bundle::create();
    bundle->setValue("notice", core::LanguageUtil::Get("DrawCard_Specil_Introduce"));
    bundle->setValue("title", core::LanguageUtil::Get("DrawCard_Specil_IntroduceTitle"));
    ui::PanelManager::Instance().ShowPopup("panels/SevenDayNoticePopup", bundle);
}

// Asks for the normal draw page's shop data and changes no panel itself. The back button is bound
// to this method as well, so both ways out behave alike.
bool DrawCardSpecilPanel::onBackKey() {
    ShopRequests::shopGetInfo(module_shop::SHOP_TYPE_COMMON, static_cast<int>(ShopType::NormalDrawCard), 1);
    return true;
}

// Adds no fields of its own: this screen's widgets are found by path in bindWidgets, unlike those
// of SpecilCardItem, which are described as references.
void DrawCardSpecilPanel::describe(engine::Fields& f) { DrawCardResultPanel::describe(f); }

// The card component has to be registered along with the screen, as RefereshCard expects to find
// it on each copy of the card template and does not add it.
void registerSoulBoxComponents() {
    engine::ComponentTypes::add<DrawCardSpecilPanel>("DrawCardSpecilPanel");
    engine::ComponentTypes::add<SpecilCardItem>("SpecilCardItem");
}

}  // namespace features::shop
