/*
 * Runs two widgets: a lamp that opens onto a word or an item card, and a bar that trades collected
 * words for items. For the lamp, a click only sends a request; the host sets the open flag and
 * then calls onShowItem for the settled picture, or onOpenLantern for the two-step turn that ends
 * in revealed. The bar needs its line count set before InitInfo, which stores the task and lays it
 * out; refreshInfo then changes only the held words. Both settle the state of their buttons
 * through one helper, and an exchange is sent only after the player confirms it.
 */
#include "features/events/lantern_widgets.h"

#include <algorithm>

#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "features/events/event_clicks.h"
#include "features/events/event_requests.h"
#include "features/items/item_config.h"
#include "features/items/item_toast.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "script/tweeners.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::events {

using event_ui::clickOf;

namespace {
// A missing object, or one without a UIButton component, is passed over, so callers need no checks
// of their own.
void setButton(engine::GameObject* go, bool enabled) {
    if (!go) return;
    if (auto* button = go->getComponent<gui::UIButton>()) button->setIsEnabled(enabled);
}
std::string wordSprite(int id) { return "icon_word_yx" + std::to_string(id); }
}  // namespace

// ---- lantern cell ----

void DengLongItem::start() {
    engine::Ref<DengLongItem> self(this);
    clickOf(m_subs, mGoBoxCollider.get(), [self] { if (self) self->OnClick(); }, this);
}

// Sends mIndex, which is -1 until setIndex is called. The open flag is not touched here; only
// setIsOpen changes it.
void DengLongItem::OnClick() {
    if (!mIsOpen) event_request::onOpenCostInfo(mIndex);
}

// Builds the card under mGoCard and returns its object so that revealed can turn it. The result is
// null when no card could be made, and the count label keeps its earlier text when the amount is 0
// or less.
engine::GameObject* DengLongItem::InitItem(const module_props::PBPropsInfo& info) {
    if (mGoCount) mGoCount->setActive(true);
    if (info.props_num() > 0 && mLabelCount)
        mLabelCount->setText("x" + core::LanguageUtil::CompressNumber(info.props_num()));
    // Heroes get a hero card, everything else an item card (with the soul mark for souls).
    ui::CardBase* card = ui::CardCreater::CreateCard(info.props_info_id(), info.props_info_id(), info.props_type());
    if (!card) return nullptr;
    engine::GameObject* go = card->gameObject();
    if (mGoCard) go->transform().setParent(&mGoCard->transform(), false);
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    ui::UIWidgetDepthFixer::setBaseDepth(*go, 7);
    // The count becomes a child of the card, so it moves and turns together with it.
    if (mGoCount) mGoCount->transform().setParent(&go->transform(), false);
    return go;
}

// Shows the settled state without any turn. A wordId of 1 or more selects the word, so 3 shows
// "icon_word_yx3"; below 1 the first entry of the list is shown as a card and later entries are
// ignored.
void DengLongItem::onShowItem(int wordId, const std::vector<module_props::PBPropsInfo>& list) {
    if (!mIsOpen) {
        if (mGoLamp) mGoLamp->setActive(true);
        if (mGoCard) mGoCard->setActive(false);
        return;
    }
    if (mGoLamp) mGoLamp->setActive(false);
    if (mGoCard) mGoCard->setActive(true);
    if (wordId < 1) {
        if (mGoWordItem) mGoWordItem->setActive(false);
        // With no word and no item the card holder stays visible but gets no card, and the button
        // is not changed.
        if (list.empty()) return;
        InitItem(list.front());
    } else {
        if (mGoWordItem) mGoWordItem->setActive(true);
        if (mSpriteWord) mSpriteWord->setSpriteName(wordSprite(wordId));
    }
    setButton(mGoBoxCollider.get(), false);
}

// First half of the reveal: the lamp turns to 90 degrees, edge-on, in 0.3 seconds, and revealed
// swaps in the content at that moment. Without a lamp the swap happens at once.
void DengLongItem::onOpenLantern(int wordId, const std::vector<module_props::PBPropsInfo>& list, int) {
    mSecondTurn = false;
    if (!mGoLamp) {
        revealed(wordId, list);
        return;
    }
    engine::Ref<DengLongItem> self(this);
    script::TweenerRotationY* turn = script::TweenerRotationY::To(*mGoLamp, kTurnSeconds, 90);
    // The word and the list are captured by value because the caller's list may be gone when the
    // turn ends.
    turn->onFinish().push_back([self, wordId, list](script::TweenerBase&) { if (self) self->revealed(wordId, list); });
}

// Second half of the reveal: hides the lamp, prepares the word or the card edge-on and turns it to
// the front.
void DengLongItem::revealed(int wordId, const std::vector<module_props::PBPropsInfo>& list) {
    if (mGoLamp) mGoLamp->setActive(false);
    if (mGoCard) mGoCard->setActive(true);
    engine::GameObject* turning = nullptr;
    if (wordId < 1) {
        if (list.empty()) return;
        turning = InitItem(list.front());
        // Turns about y add up: the holder's 180 and the card's 90 make 270, edge-on where the
        // lamp stopped. The tween takes the card to 180, and 180 + 180 = 360 faces front again.
        if (mGoCard) mGoCard->transform().setLocalEulerAngles({0, 180, 0});
        if (turning) turning->transform().setLocalEulerAngles({0, 90, 0});
    } else {
        if (mGoWordItem) {
            mGoWordItem->setActive(true);
            mGoWordItem->transform().setLocalEulerAngles({0, 180, 0});
        }
        if (mSpriteWord) {
            mSpriteWord->setSpriteName(wordSprite(wordId));
            // The word starts at the same 90 degrees as a card, with an extra tilt of 44.5 about
            // z.
            mSpriteWord->transform().setLocalEulerAngles({0, 90, 44.5f});
            turning = mSpriteWord->gameObject();
        }
    }
    // No card or no word sprite leaves nothing to turn, so secondTurnStarted stays false.
    if (!turning) return;
    script::TweenerRotationY::To(*turning, kTurnSeconds, 180);
    mSecondTurn = true;
}

void DengLongItem::describe(engine::Fields& f) {
    f.ref("mGoLantern", &DengLongItem::mGoLantern)
        .ref("mGoLamp", &DengLongItem::mGoLamp)
        .ref("mGoCard", &DengLongItem::mGoCard)
        .ref("mGoCount", &DengLongItem::mGoCount)
        .ref("mGoWordItem", &DengLongItem::mGoWordItem)
        .ref("mGoBoxCollider", &DengLongItem::mGoBoxCollider)
        .ref("mSpriteWord", &DengLongItem::mSpriteWord)
        .ref("mLabelCount", &DengLongItem::mLabelCount);
}

// ---- task bar ----

float LanternExchangeBar::PositionY() { return transform().localPosition().y; }

void LanternExchangeBar::start() {
    engine::Ref<LanternExchangeBar> self(this);
    clickOf(m_subs, mButtonExchange.get(), [self] { if (self) self->OnExchange(); }, this);
    clickOf(m_subs, mButtonAwardTip.get(), [self] { if (self) self->onClickTip(); }, this);
    clickOf(m_subs, gameObject(), [self] { if (self) self->OnClick(); }, this);
}

// Reads mWordLine to choose the layout, so setWordLine must come first; without it the bar has one
// line.
void LanternExchangeBar::InitInfo(const module_active::PBWordCollectTask& task, const std::vector<int>& have) {
    mTaskId = task.task_id();
    mDropList = task.drop_list();
    mWordIds.assign(task.word_id().begin(), task.word_id().end());
    mHaveWords = have;
    if (mWordLine < 2) {
        if (mSpriteBg) mSpriteBg->setHeight(120);
        if (mWordList1) {
            mWordList1->setActive(true);
            mWordList1->transform().setLocalPosition({0, 65, 0});
        }
        if (mWordList2) mWordList2->setActive(false);
    } else {
        if (mSpriteBg) mSpriteBg->setHeight(170);
        if (mWordList1) {
            mWordList1->setActive(true);
            mWordList1->transform().setLocalPosition({0, 125, 0});
        }
        if (mWordList2) {
            mWordList2->setActive(true);
            mWordList2->transform().setLocalPosition({0, 50, 0});
        }
        // The press area grows with the taller background: centre 80 and height 170 cover y from
        // -5 to 165.
        if (auto* box = gameObject()->getComponent<engine::BoxCollider>()) {
            box->setCenter({0, 80, 0});
            box->setSize({500, 170, 0});
        }
    }
    InitWordSprite();
}

void LanternExchangeBar::refreshInfo(const std::vector<int>& have) {
    mHaveWords = have;
    InitWordSprite();
}

// Sprite k shows word k, in full colour when held and grey otherwise. With task words 1, 2, 3 and
// held words 1, 3, the second sprite is grey and the exchange button is off.
void LanternExchangeBar::InitWordSprite() {
    auto held = [this](int w) { return std::find(mHaveWords.begin(), mHaveWords.end(), w) != mHaveWords.end(); };
    size_t k = 0;
    for (; k < mWordIds.size() && k < mSprites.size(); ++k) {
        // A missing sprite still uses up its place, so the later words keep their own sprites.
        if (!mSprites[k]) continue;
        mSprites[k]->setSpriteName(wordSprite(mWordIds[k]));
        mSprites[k]->setSaturation(held(mWordIds[k]) ? 1.0f : 0.0f);
    }
    if (k < mWordIds.size()) return;  // words beyond the sprites: the button stays as it was
    // Tests every task word, including those whose sprite was missing. A task without words counts
    // as complete, since all_of is true for an empty range.
    setButton(mButtonExchange.get(), std::all_of(mWordIds.begin(), mWordIds.end(), held));
}

// Reads entry 0 without a check, so callers must first make sure that the drop list is not empty.
// An item unknown to the config gives an empty name.
std::string LanternExchangeBar::itemText() const {
    const auto& first = mDropList.props_list(0);
    std::string name;
    if (auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>())
        if (auto row = items->getItemConfigData(first.props_info_id())) name = row->ItemName;
    return core::LanguageUtil::Get("FestivalActive_ExchangeItem", {name, std::to_string(first.props_num())});
}

void LanternExchangeBar::OnClick() {
    if (mDropList.props_list_size() < 1 || !mLabelTip) return;
    mLabelTip->setText(itemText());
}

void LanternExchangeBar::OnPress(bool pressed) {
    if (!cItemInfo) return;
    // Release is handled before the drop list is looked at, so an open tip closes even if the list
    // is now empty.
    if (!pressed) {
        cItemInfo->gameObject()->setActive(false);
        return;
    }
    if (mDropList.props_list_size() < 1) return;
    const auto& first = mDropList.props_list(0);
    cItemInfo->gameObject()->setActive(true);
    cItemInfo->setItem(first.props_info_id(), first.props_type() == 6, itemText());
    // Places the tip 120 above the bar: a bar at y -200 puts it at -80. Both are local positions,
    // so they line up only if the two parents share the same space.
    engine::Vec3 at = transform().localPosition();
    at.y += 120;
    cItemInfo->transform().setLocalPosition(at);
}

void LanternExchangeBar::onClickTip() {
    if (mButtonAwardTip) mButtonAwardTip->setActive(false);
}

// Asks first and sends on OK. The text key ends in the task id, so task 3 uses
// "FestivalActive_ExchangeSure3", and it takes the amount before the name, the reverse of
// itemText.
void LanternExchangeBar::OnExchange() {
    if (mDropList.props_list_size() < 1) return;
    const auto& first = mDropList.props_list(0);
    std::string name;
    if (auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>())
        if (auto row = items->getItemConfigData(first.props_info_id())) name = row->ItemName;
    auto alert = std::make_shared<ui::AlertData>(
        "", core::LanguageUtil::Get("FestivalActive_ExchangeSure" + std::to_string(mTaskId),
                                    {std::to_string(first.props_num()), name}),
        true);
    // The handler captures nothing of the bar; the task id reaches it as its argument.
    alert->setOKHandler<int>([](int task) { event_request::onWordCollectAward(task); }, mTaskId);
    ui::PanelManager::Instance().ShowAlert(alert);
}

void LanternExchangeBar::describe(engine::Fields& f) {
    f.ref("mSpriteBg", &LanternExchangeBar::mSpriteBg)
        .ref("mButtonExchange", &LanternExchangeBar::mButtonExchange)
        .ref("mButtonAwardTip", &LanternExchangeBar::mButtonAwardTip)
        .ref("mWordList1", &LanternExchangeBar::mWordList1)
        .ref("mWordList2", &LanternExchangeBar::mWordList2)
        .refs("mSprites", &LanternExchangeBar::mSprites)
        .ref("mLabelTip", &LanternExchangeBar::mLabelTip)
        .ref("cItemInfo", &LanternExchangeBar::cItemInfo);
}

void registerLanternWidgets() {
    engine::ComponentTypes::add<DengLongItem>("DengLongItem");
    engine::ComponentTypes::add<LanternExchangeBar>("LanternExchangeBar");
}

}  // namespace features::events
