/*
 * Turns the wheel's server messages into what the player sees and turns taps into requests.
 * Replies arrive on the message bus, go into the `LuckyWheel` model, and are then drawn by one
 * refresh that reads the model back, so cells, costs, score and boxes have no second copy here. A
 * roll adds a loop of its own: the model hands out a run, the page animates it, the end of the
 * animation asks the model what follows, and that is either another run or the final popups and
 * effect. The subscriptions must exist before the enter request goes out, and the mask must be
 * raised before a run starts.
 */
#include "features/events/lucky_wheel_page.h"

#include "assets/audio_manager.h"
#include <algorithm>
#include <limits>

#include "core/bundle.h"
#include "core/game_common.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/events/event_requests.h"
#include "features/items/item_card.h"
#include "features/items/item_tips.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_task.pb.h"
#include "script/action_player.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/ui_widget_depth_fixer.h"
#include "ui/framework/panel_manager.h"

namespace features::events {

namespace ma = module_active;

namespace {
// One key for both registering and unregistering the refresh timer; the two calls must keep using
// the same name.
constexpr const char* kDayTimer = "HappyRoll";
// Played once for each animated step. A skipped run, or one without a highlight frame, moves the
// highlight without it.
constexpr int kStepSound = 8085;
constexpr int kWheelCardDepth = 4;

// The drop list is copied into a shared object of its own, so the popup does not depend on the
// `RunEnd` or reply it came from.
void showPopup(const LuckyWheel::Popup& popup) {
    auto bundle = core::Bundle::create();
    bundle->setValue("props", std::make_shared<module_drop::PBDropList>(popup.props));
    // The award gain popup is the hub's own; without it the plain gain popup shows the items.
    const std::string path =
        engine::Templates::exists(popup.path) ? popup.path : std::string("panels/GainPropPopup");
    ui::PanelManager::Instance().ShowPopup(path, bundle);
}

// Gives null both for a null parent and for a child that is not found, so lookups can be chained,
// as with a box, its "Num" and its "Glow", with one check at the end.
engine::GameObject* childOf(engine::GameObject* go, const std::string& name) {
    if (!go) return nullptr;
    engine::Transform* t = go->transform().find(name);
    return t ? t->gameObject() : nullptr;
}

// A null bundle gives a null result, and each caller drops the message in that case. The type
// asked for is a shared pointer to const, so handlers can read the reply but not change it.
template <typename T>
std::shared_ptr<const T> resOf(const core::BundlePtr& bundle) {
    return bundle ? bundle->getValue<std::shared_ptr<const T>>("res") : nullptr;
}
}  // namespace

// The id is used later to find this activity's data when ACTIVE_DATA_REFRESH arrives.
void AwardTemplateLuckyWheel::setData(const activities::AwardPopup::AwardClass& info) {
    activeId = info.awardId;
}

// The callbacks hold an `engine::Ref` to the page and test it before touching any member, because
// a message or click may come when the page no longer exists.
void AwardTemplateLuckyWheel::start() {
    core::MsgManager& bus = core::MsgManager::Instance();
    engine::Ref<AwardTemplateLuckyWheel> self(this);
    m_subs += bus.subscribe(
        core::MsgID::HAPPY_ROLL_ENTER,
        [self](int32_t, const core::BundlePtr& b) {
            auto res = resOf<ma::PBMsgHappyRollEnterRes>(b);
            if (!self || !res) return;
            self->mWheel.onEnter(*res);
            self->refresh();
            self->registerDayTimer();
        },
        this, "AwardTemplateLuckyWheel");
    // The mask goes up before the run starts. Without a highlight frame `startRun` finishes inside
    // the call and `endRun` lowers the mask again; in the other order the mask would stay up with
    // nothing playing.
    m_subs += bus.subscribe(
        core::MsgID::HAPPY_ROLE_START,
        [self](int32_t, const core::BundlePtr& b) {
            auto res = resOf<ma::PBMsgHappyRollStartRollRes>(b);
            if (!self || !res) return;
            if (std::optional<event_rules::WheelRun> run = self->mWheel.onRoll(*res)) {
                if (self->_maskClick) self->_maskClick->setActive(true);
                self->startRun(*run);
            }
            self->refresh();
        },
        this, "AwardTemplateLuckyWheel");
    m_subs += bus.subscribe(
        core::MsgID::HAPPY_ROLE_GET_BOX,
        [self](int32_t, const core::BundlePtr& b) {
            auto res = resOf<ma::PBMsgHappyRollGetBoxAwardRes>(b);
            if (!self || !res) return;
            if (std::optional<LuckyWheel::Popup> gain = self->mWheel.onBox(*res)) showPopup(*gain);
            self->refresh();
        },
        this, "AwardTemplateLuckyWheel");
    // Asks for fresh wheel data only when the activity's first parameter changes. `_release`
    // starts at 0, so a first value of 7 sends a request and stores 7, and later refreshes that
    // still carry 7 are ignored. The size test comes first because reading a repeated field past
    // its end is not allowed.
    m_subs += bus.subscribe(
        core::MsgID::ACTIVE_DATA_REFRESH,
        [self](int32_t, const core::BundlePtr&) {
            if (!self) return;
            const activities::ActiveData::ActiveCell* cell =
                activities::ActiveData::Instance().getActive(self->activeId);
            if (!cell || cell->ActiveOpenData.param_size() < 1) return;
            const int32_t first = static_cast<int32_t>(cell->ActiveOpenData.param(0));
            if (first == self->_release) return;
            engine::Log::error("param:" + std::to_string(first));
            self->_release = first;
            event_request::onHappyRollEnterReq();
        },
        this, "AwardTemplateLuckyWheel");

    // Skips buttons the template does not have. The handler is copied into the subscription, since
    // this helper and its arguments are gone once `start` returns.
    auto click = [this](engine::GameObject* go, auto fn) {
        if (go) m_subs += gui::UIEventListener::Get(*go)->subscribeClick([fn](engine::GameObject&) { fn(); }, this);
    };
    click(_buttonOne.get(), [self] { if (self) self->OnClickOne(); });
    click(_buttonTen.get(), [self] { if (self) self->OnClickTen(); });
    click(_maskClick.get(), [self] { if (self) self->OnClickMask(); });
    click(m_btnHelp.get(), [self] { if (self) self->OnClickHelp(); });
    // Box objects are named from 1, "Box1" to "Box4". The index is captured by value, so each
    // handler keeps its own number instead of sharing the loop variable.
    for (int i = 1; i <= 4; ++i)
        click(boxObject(i), [self, i] { if (self) self->OnClickBox(i); });
    if (_maskClick) _maskClick->setActive(false);
    // Sent last, when the reply's subscription is in place and the mask is already down. The
    // costs, cells and boxes are drawn when that reply comes.
    event_request::onHappyRollEnterReq();
}

// The timer callback captures nothing from the page, so it has no way to notice that the page is
// gone; unregistering it is what stops further enter requests.
void AwardTemplateLuckyWheel::onDestroy() {
    core::QMTime::Unregister(kDayTimer);
    activities::AwardTemplateBase::onDestroy();
}

// Runs after each enter reply. When the timer fires it sends another enter request, whose reply
// leads back here and sets the next one. With fewer than two parameters no timer is set.
void AwardTemplateLuckyWheel::registerDayTimer() {
    const activities::ActiveData::ActiveCell* cell =
        activities::ActiveData::Instance().getActive(activities::ACTIVE_ALL_REFRESH_TIME);
    if (!cell || cell->ActiveOpenData.param_size() < 2) return;
    // The value is widened to 64 bits before the multiplication: 1700000000 becomes 1700000001000,
    // which would not fit in 32 bits. The added 1000 puts the request just after the given moment,
    // not on it.
    const int64_t at = static_cast<int64_t>(cell->ActiveOpenData.param(1)) * 1000 + 1000;
    core::QMTime::RegisterEndTime(kDayTimer, at, [] { event_request::onHappyRollEnterReq(); }, nullptr);
}

// A roll playing covers the buttons: a second tap then neither rolls again nor restarts the run.
void AwardTemplateLuckyWheel::OnClickOne() {
    // This covers a run being played. The wait between a request and its reply is covered inside
    // `roll`, which sends nothing while a request is pending.
    if (mWheel.playing()) return;
    if (_effect) _effect->setActive(false);
    mWheel.roll(ma::E_HAPPY_ROLL_TYPE_ROLL_ONE);
}
void AwardTemplateLuckyWheel::OnClickTen() {
    if (mWheel.playing()) return;
    if (_effect) _effect->setActive(false);
    mWheel.roll(ma::E_HAPPY_ROLL_TYPE_ROLL_TEN);
}

// The player is stopped first so that no further step moves the highlight after the jump. `endRun`
// then treats the skip like a normal end: it opens the popups, puts the highlight on the final
// cell and lowers the mask once the model is no longer playing.
void AwardTemplateLuckyWheel::OnClickMask() {
    if (!mWheel.playing()) return;
    if (m_EffectSelect)
        if (auto* player = m_EffectSelect->getComponent<script::ActionPlayer>()) player->stop();
    endRun(mWheel.skip());
}

// The model decides what a tap means, and the page only carries it out. The preview reads the box
// by position, so it relies on `clickBox` answering Preview only for an index that has an entry:
// box 3 is read from element 2.
void AwardTemplateLuckyWheel::OnClickBox(int32_t boxIndex) {
    switch (mWheel.clickBox(boxIndex)) {
        case LuckyWheel::BoxClick::Claim: mWheel.claim(boxIndex); break;
        case LuckyWheel::BoxClick::Preview: {
            const LuckyWheel::Box& box = mWheel.boxes()[static_cast<size_t>(boxIndex - 1)];
            // The preview reuses the task award popup, so the box is repacked as that popup's
            // message: the required score becomes the active number, and the award is marked as
            // not yet obtained.
            auto award = std::make_shared<module_task::PBTaskActiveAward>();
            award->set_active_num(box.scoreRequire);
            *award->mutable_drop_list() = box.drop;
            award->set_has_obtained(false);
            auto bundle = core::Bundle::create();
            bundle->setValue("award", award);
            bundle->setValue("talk", core::LanguageUtil::Get("HappyRoll_Award_Tips",
                                                             {std::to_string(box.scoreRequire)}));
            ui::PanelManager::Instance().ShowPopup("panels/TaskActiveAwardPopup", bundle);
            break;
        }
        case LuckyWheel::BoxClick::Nothing: break;
    }
}

void AwardTemplateLuckyWheel::OnClickHelp() {
    auto bundle = core::Bundle::create();
    bundle->setValue("notice", core::LanguageUtil::Get("Happy_role_help"));
    bundle->setValue("title", core::LanguageUtil::Get("Guild_Boss_Help_Btn"));
    ui::PanelManager::Instance().ShowPopup("panels/SevenDayNoticePopup", bundle);
}

// Plays one run from wherever the highlight stands now. Each step waits 0.05 s and then moves one
// cell, and a 0.5 s pause follows, so a run of 16 steps takes about 1.3 s before `finishRun` is
// called.
void AwardTemplateLuckyWheel::startRun(const event_rules::WheelRun& run) {
    if (!m_EffectSelect) {
        // Without the highlight frame there is nothing to animate: the run ends at once.
        for (int i = 0; i < run.steps; ++i) moveHighlight((mHighlight + 1) % event_rules::kWheelCells);
        // If the model returns another run, `endRun` calls `startRun` again, so without the frame
        // a ten roll plays out completely in nested calls before this returns.
        endRun(mWheel.finishRun());
        return;
    }
    script::ActionPlayer& player = script::ActionPlayer::Get(*m_EffectSelect);
    // A run still playing is stopped before the callback and step count are replaced, so two runs
    // never drive the highlight together.
    if (player.isPlaying()) player.stop();
    engine::Ref<AwardTemplateLuckyWheel> self(this);
    player.registerFunction("complete", script::CallFuncDelegate([self] { if (self) self->onMoveNextComplete(); }));
    const double steps = run.steps;
    // The script reads its repeat count through this getter as "t". Any other variable name gets
    // NaN, not a number that could pass for a real value.
    player.variableGetterFunction = [steps](const std::string& name) {
        return name == "t" ? steps : std::numeric_limits<double>::quiet_NaN();
    };
    player.playAction(kRunScript, [self](script::ActionPlayer&) {
        if (self) self->endRun(self->mWheel.finishRun());
    });
}

// Called by the script once per step. The remainder closes the ring: after cell 7 comes cell 0.
void AwardTemplateLuckyWheel::onMoveNextComplete() {
    moveHighlight((mHighlight + 1) % event_rules::kWheelCells);
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(kStepSound);
}

// Shared by finished and skipped runs. Popups open first; a following run then returns early, so
// the effect and the lowering of the mask wait for the last run. The move to the model's current
// cell matters for a skip, where the highlight may still be anywhere on the ring.
void AwardTemplateLuckyWheel::endRun(const LuckyWheel::RunEnd& end) {
    for (const LuckyWheel::Popup& popup : end.popups) showPopup(popup);
    if (end.next) {
        startRun(*end.next);
        return;
    }
    moveHighlight(mWheel.current());
    if (!mWheel.playing()) {
        ShowEffect();
        if (_maskClick) _maskClick->setActive(false);
    }
}

void AwardTemplateLuckyWheel::ShowEffect() {
    // The effect is made on first use and kept. If making it fails, the reference stays null and
    // the next finished roll tries again. It is created under the cells' own parent, so a cell's
    // local position can be copied to it directly.
    if (!_effect && _rollItemRoot) {
        if (engine::GameObject* made = core::GameCommon::AddUIEffect(_rollItemRoot.get(), kResultEffect))
            _effect = engine::Ref<engine::GameObject>(made);
    }
    if (!_effect) return;
    _effect->setActive(true);
    engine::GameObject* cell = cellObject(mWheel.current());
    _effect->transform().setLocalPosition(cell ? cell->transform().localPosition() : engine::Vec3{0, 0, 0});
    _effect->transform().setLocalScale({1, 1, 1});
    _effect->transform().setLocalEulerAngles({0, 0, 0});
}

// The cell number is stored even when the frame or the cell object is absent, because the next
// step counts on from it. Local positions are copied, so the frame must share the cells' local
// space.
void AwardTemplateLuckyWheel::moveHighlight(int cell) {
    mHighlight = cell;
    engine::GameObject* target = cellObject(cell);
    if (m_EffectSelect && target) m_EffectSelect->transform().setLocalPosition(target->transform().localPosition());
}

engine::GameObject* AwardTemplateLuckyWheel::cellObject(int cell) const {
    return childOf(_rollItemRoot.get(), "Cell" + std::to_string(cell));
}

engine::GameObject* AwardTemplateLuckyWheel::boxObject(int index) const {
    return childOf(m_boxesParent.get(), "Box" + std::to_string(index));
}

// Redraws everything from the model and may be called any number of times. It leaves the highlight
// alone, so a refresh during a run does not disturb the animation.
void AwardTemplateLuckyWheel::refresh() {
    if (_oneConsume) _oneConsume->setText(core::LanguageUtil::Get("Common_Num", {std::to_string(mWheel.oneCost())}));
    if (_tenConsume) _tenConsume->setText(core::LanguageUtil::Get("Common_Num", {std::to_string(mWheel.tenCost())}));
    if (_integralLb) _integralLb->setText(std::to_string(mWheel.score()));
    // The bar is full at a score of 100.
    if (m_progressBar) m_progressBar->setValue(std::clamp(mWheel.score(), 0, 100), 100);
    for (int i = 0; i < event_rules::kWheelCells; ++i) refreshCell(i);
    for (const LuckyWheel::Box& box : mWheel.boxes()) refreshBox(box);
}

// Any index outside the ring, such as -1 or 8, gives null instead of reading past the array.
items::ItemCard* AwardTemplateLuckyWheel::cellCard(int cell) const {
    return cell >= 0 && cell < event_rules::kWheelCells ? mCards[static_cast<size_t>(cell)].get() : nullptr;
}

// A filled cell shows its count and, unless its item is props id 1, a small item card under
// "CardRoot" (the precious cell: item -24 with the plain count "1"); pressing the card's root
// shows the card's item tip.
void AwardTemplateLuckyWheel::refreshCell(int slot) {
    engine::GameObject* go = cellObject(slot);
    if (!go) return;
    const LuckyWheel::Cell& cell = mWheel.cells()[static_cast<size_t>(slot)];
    if (engine::GameObject* num = childOf(go, "Num")) {
        if (auto* label = num->getComponent<gui::UILabel>()) {
            std::string count = cell.count;
            if (cell.tenThousand) count += core::LanguageUtil::Get("Common_Ten_Thousand");
            label->setText(!cell.filled ? std::string()
                           : cell.precious ? std::string("1")
                                           : core::LanguageUtil::Get("Common_Num", {count}));
        }
    }
    // The label is set before this return, so an unfilled cell has its text cleared, and a cell
    // with item 0 still shows its count without needing a card.
    if (!cell.filled || cell.itemId == 0) return;
    engine::GameObject* cardRoot = childOf(go, "CardRoot");
    engine::Ref<items::ItemCard>& card = mCards[static_cast<size_t>(slot)];
    if (!card) {
        items::ItemCard* made = items::ItemCard::createItemCard(items::ItemCard::CardSize::Small);
        // The slot stays null here, so the next refresh tries to make the card again.
        if (!made) return;
        made->contentSaturation = made->frameSaturation = false;
        if (cardRoot) made->transform().setParent(&cardRoot->transform(), false);
        made->transform().setLocalPosition(engine::Vec3::zero());
        made->transform().setLocalScale({1, 1, 1});
        card = engine::Ref<items::ItemCard>(made);
        if (cardRoot) {
            // Registered once, when the card is made. The closure asks the card for its item at
            // the moment of the press, so refilling the cell needs no new registration; it answers
            // 0 if the card is gone.
            engine::Ref<items::ItemCard> shown = card;
            items::TipManager::Instance().RegisterTipEvent(
                cardRoot, [shown] { return shown ? shown->ItemId() : 0; });
        }
    }
    // Item and soul mark are compared and set as a pair, so a refresh with unchanged data does not
    // set the card again.
    if (card->ItemId() != cell.itemId || card->IsSoul() != cell.soul) {
        card->setItemId(cell.itemId);
        card->setIsSoul(cell.soul);
    }
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kWheelCardDepth);
}

// The box's sprite by its index and state, its width keeping the sprite's aspect at the box's
// height; a name its atlas lacks leaves the sprite as it was.
void AwardTemplateLuckyWheel::refreshBox(const LuckyWheel::Box& box) {
    engine::GameObject* go = boxObject(box.index);
    if (!go) return;
    go->transform().setLocalPosition({box.x, LuckyWheel::kBoxY, 0});
    // An index and state without a look leave sprite and glow as they were, while the position and
    // the required score are still updated.
    if (std::optional<event_rules::BoxLook> look = event_rules::boxLook(box.index, box.state)) {
        if (auto* sprite = go->getComponent<gui::UISprite>()) {
            const gui::UISpriteData* data = sprite->atlas() ? sprite->atlas()->getSprite(look->sprite) : nullptr;
            if (data) {
                sprite->setWidth(event_rules::aspectWidth(sprite->width(), sprite->height(), data->width, data->height));
                sprite->setSpriteName(look->sprite);
            }
        }
        // The glow of a claimable box, made once under the box.
        engine::GameObject* glow = childOf(go, "Glow");
        // Naming the new effect "Glow" is what lets the next refresh find it; without the name
        // each refresh of a claimable box would add another. Later refreshes only switch it on or
        // off.
        if (!glow && look->glow)
            if ((glow = core::GameCommon::AddUIEffect(go, kBoxGlowEffect))) glow->setName("Glow");
        if (glow) glow->setActive(look->glow);
    }
    if (engine::GameObject* num = childOf(go, "Num"))
        if (auto* label = num->getComponent<gui::UILabel>()) label->setText(std::to_string(box.scoreRequire));
}

// The strings are the names under which the template's object references are bound, so renaming a
// member must not change its string. The base class's fields are added first.
void AwardTemplateLuckyWheel::describe(engine::Fields& f) {
    activities::HubPage::describe(f);
    f.ref("_oneConsume", &AwardTemplateLuckyWheel::_oneConsume)
        .ref("_tenConsume", &AwardTemplateLuckyWheel::_tenConsume)
        .ref("_integralLb", &AwardTemplateLuckyWheel::_integralLb)
        .ref("_buttonOne", &AwardTemplateLuckyWheel::_buttonOne)
        .ref("_buttonTen", &AwardTemplateLuckyWheel::_buttonTen)
        .ref("_maskClick", &AwardTemplateLuckyWheel::_maskClick)
        .ref("m_btnHelp", &AwardTemplateLuckyWheel::m_btnHelp)
        .ref("m_EffectSelect", &AwardTemplateLuckyWheel::m_EffectSelect)
        .ref("_rollItemRoot", &AwardTemplateLuckyWheel::_rollItemRoot)
        .ref("m_boxesParent", &AwardTemplateLuckyWheel::m_boxesParent)
        .ref("m_progressBar", &AwardTemplateLuckyWheel::m_progressBar);
}

// Makes the component known by its name; it has to run before a template that names the component
// is instantiated.
void registerLuckyWheelPage() {
    engine::ComponentTypes::add<AwardTemplateLuckyWheel>("AwardTemplateLuckyWheel");
}

}  // namespace features::events
