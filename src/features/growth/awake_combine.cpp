/*
 * Runs the popup in which an item is composed from its ingredients, and in which the player can
 * step down into an ingredient that must itself be composed. mSelectId is the shared state: the
 * title trail shows the path from the first item down to it, and the centre shows its recipe as a
 * row of AwakeCbItem cells. Clicking a cell goes one level deeper or opens the collect popup, and
 * clicking a trail card goes back. A compose request passes through m_composeGuard, the notice
 * that answers it plays an effect, and when that ends the popup steps back one level or closes.
 * Cards and cells are hidden and used again rather than destroyed.
 */
#include "features/growth/awake_combine.h"

#include <string>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/growth/awake_screens.h"
#include "features/growth/growth_net.h"
#include "features/heroes/hero_dot_hooks.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/widget.h"
#include "ui/framework/game_masks.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::growth {

namespace {

std::string num(int v) { return std::to_string(v); }

}  // namespace

// ---- AwakeCbItem -----------------------------------------------------------------------------

void AwakeCbItem::describe(engine::Fields& f) {
    f.ref("mGoDot", &AwakeCbItem::mGoDot)
        .ref("mCardRoot", &AwakeCbItem::mCardRoot)
        .ref("mLabelCount", &AwakeCbItem::mLabelCount);
}

// onClickItem is looked up at the moment of the click, so it does not matter whether onInitCard
// has run before the listener is attached. A click without a callback does nothing.
void AwakeCbItem::start() {
    engine::Ref<AwakeCbItem> self(this);
    m_subs += gui::UIEventListener::Get(*gameObject())->subscribeClick(
        [self](engine::GameObject&) {
            if (self && self->onClickItem) self->onClickItem(*self);
        },
        this);
}

// First use of a cell: creates the card once and stores the click callback. Later recipes go
// through onChangeCard, which keeps both, so the callback is given the cell and must read its
// current ItemId instead of remembering an id.
void AwakeCbItem::onInitCard(int itemId, int need, std::function<void(AwakeCbItem&)> call) {
    if (!mCard) mCard = awakeSmallCard(mCardRoot ? *mCardRoot->gameObject() : *gameObject(), false);
    mConsumeCount = need;
    mItemId = itemId;
    onRereshData();
    onClickItem = std::move(call);
}

void AwakeCbItem::onChangeCard(int itemId, int need) {
    mConsumeCount = need;
    mItemId = itemId;
    onRereshData();
}

// Recounts the bag and redraws, so it can be called again for the same item whenever stock
// changes; the card itself is touched only when the id differs. Owning 2 of 3 shows the count in
// red, owning 3 of 3 shows it plain.
void AwakeCbItem::onRereshData() {
    if (mCard && mCard->ItemId() != mItemId) mCard->setItemId(mItemId);
    const int owned = items::PackData::Instance().GetPropNumById(mItemId, true);
    const std::string text = core::LanguageUtil::Get("Common_Num1OfNum2", {num(owned), num(mConsumeCount)});
    ui::setText(mLabelCount, owned < mConsumeCount ? "[ff0000]" + text : text);
    if (mGoDot) {
        const auto& composable = heroes::heroDotHooks().onCheckZbCombine;
        // The dot needs both a shortage and a hook that says the item can be composed. The hook
        // may be unset, so it is tested before the call.
        mGoDot->setActive(owned < mConsumeCount && composable && composable(mItemId));
    }
}

// ---- AwakeCombinePopup -----------------------------------------------------------------------

AwakeCombinePopup::AwakeCombinePopup()
    : m_composeGuard({core::MsgID::AWKENEQUIP_COMPOSE_NOTIFY}, growthGuardTimeout(),
                     "AwakeCombinePopup.AwakenEquipCompose") {}

void AwakeCombinePopup::bindWidgets() {
    mBtnBack = bind<gui::UIButton>("Center/BtnBack");
    mBtnCompose = bind<gui::UIButton>("Center/BtnCompose");
    _goStuffItem = bindObject("Center/StuffItem");
    _goArrow = bindObject("Center/Arrow");
    _goSelect = bindObject("Center/TitleRoot/Select");
    if (engine::GameObject* go = bindObject("Center/TitleRoot")) mTitleRoot = &go->transform();
    if (engine::GameObject* go = bindObject("Center/MasterRoot")) mMasterRoot = &go->transform();
    if (engine::GameObject* go = bindObject("Center/StuffRoot")) mStuffRoot = &go->transform();
    mLabelName = bind<gui::UILabel>("Center/Name");
    mLabelCost = bind<gui::UILabel>("Center/Cost");
    _spriteLine = bind<gui::UIWidget>("Center/Line");
    // These two are patterns that get copied for cells and arrows. They stay inactive, so each
    // copy has to be activated after it is made.
    if (_goStuffItem) _goStuffItem->setActive(false);
    if (_goArrow) _goArrow->setActive(false);
}

void AwakeCombinePopup::bindEvents() {
    onClick(mBtnBack.get(), [this] { onBackKey(); });
    onClick(mBtnCompose.get(), [this] { onClickCombine(); });
    // The guard itself opens again on a server error; the bag notice recounts.
    subscribe(core::MsgID::AWKENEQUIP_NOTIFY, [this](int32_t, const core::BundlePtr&) { onRefreshCenter(); });
    subscribe(core::MsgID::AWKENEQUIP_COMPOSE_NOTIFY, [this](int32_t, const core::BundlePtr&) { onPlayEffect(); });
}

void AwakeCombinePopup::initialize(const core::BundlePtr& bundle) {
    // Without a bundle the id is -1. The item the popup opens with becomes the first card of the
    // trail, and composing that one ends the popup.
    mMasteId = bundle ? bundle->getValue<int>("masteId") : -1;
    mSelectId = mMasteId;
    onRefreshTitle();
    onRefreshCenter();
}

// Lists the visible path from the first item to the deepest one. Hidden cards are left over from
// deeper levels and still carry old ids, so they are left out.
std::vector<int> AwakeCombinePopup::trail() const {
    std::vector<int> ids;
    for (const auto& card : titleCards_)
        if (card && card->gameObject()->activeSelf()) ids.push_back(card->ItemId());
    return ids;
}

int AwakeCombinePopup::lineWidth() const { return _spriteLine ? _spriteLine->width() : 0; }

// Returns the position in the trail, or -1. Only active cards count, because a hidden card may
// still hold the same id from an earlier visit.
int AwakeCombinePopup::onCheckTargetId(int id) const {
    for (size_t i = 0; i < titleCards_.size(); ++i) {
        const auto& card = titleCards_[i];
        if (card && card->gameObject()->activeSelf() && card->ItemId() == id) return static_cast<int>(i);
    }
    return -1;
}

void AwakeCombinePopup::moveSelect(int index) {
    if (!_goSelect || index < 0 || index >= static_cast<int>(titleCards_.size()) || !titleCards_[index]) return;
    _goSelect->setActive(true);
    // Copying the local position works because the marker and the cards both sit under TitleRoot.
    _goSelect->transform().setLocalPosition(titleCards_[index]->gameObject()->transform().localPosition());
}

// Makes sure the selected item is on the trail, in three steps: mark its card if it is already
// visible, otherwise fill the first hidden card, otherwise create a new one at the end. Since
// onClickCard hides everything behind the clicked card, the first hidden card is the one right
// after the visible path.
void AwakeCombinePopup::onRefreshTitle() {
    const int found = onCheckTargetId(mSelectId);
    if (found >= 0) {
        moveSelect(found);
        return;
    }
    for (size_t i = 0; i < titleCards_.size(); ++i) {
        const auto& card = titleCards_[i];
        if (card && !card->gameObject()->activeSelf()) {
            card->gameObject()->setActive(true);
            card->setItemId(mSelectId);
            moveSelect(static_cast<int>(i));
            return;
        }
    }
    engine::GameObject* root = mTitleRoot ? mTitleRoot->gameObject() : gameObject();
    items::ItemCard* card = awakeSmallCard(*root, false);
    if (!card) return;
    const int n = static_cast<int>(titleCards_.size());
    // Cards are spaced by their index, with the first at x = 0 and the third at twice m_distance.
    // A card is never moved afterwards, so a reused card is already in the right place.
    card->gameObject()->transform().setLocalPosition({m_distance * static_cast<float>(n), 0, 0});
    // Gives the card an area that can be hit, which the click listener attached below depends on.
    auto* box = card->gameObject()->addComponent<engine::BoxCollider>();
    box->setCenter({0, 0, -1});
    box->setSize({100, 100, 1});
    card->setItemId(mSelectId);
    titleCards_.emplace_back(card);
    moveSelect(n);
    engine::Ref<AwakeCombinePopup> self(this);
    m_subs += gui::UIEventListener::Get(*card->gameObject())->subscribeClick(
        [self, n](engine::GameObject&) {
            if (self) self->onClickCard(n);
        },
        this);
    // The size already includes the new card, so the first card gets no arrow. The arrow is a
    // child of the card, half a step to its left and so midway to the previous one, and it is
    // hidden along with its card.
    if (titleCards_.size() >= 2 && _goArrow) {
        if (engine::GameObject* arrow = engine::instantiate(*_goArrow, card->gameObject())) {
            arrow->setActive(true);
            arrow->transform().setLocalScale({1, 1, 1});
            arrow->transform().setLocalPosition({-m_distance / 2, 0, 0});
        }
    }
}

// Goes back to a level of the trail: the clicked item becomes the selection and the deeper cards
// are hidden. Nothing happens while a compose request is pending, so that the selection still
// matches the request when the answer comes.
void AwakeCombinePopup::onClickCard(int index) {
    if (m_composeGuard.pending()) return;
    if (index < 0 || index >= static_cast<int>(titleCards_.size()) || !titleCards_[index]) return;
    mSelectId = titleCards_[index]->ItemId();
    moveSelect(index);
    for (size_t i = static_cast<size_t>(index) + 1; i < titleCards_.size(); ++i)
        if (titleCards_[i]) titleCards_[i]->gameObject()->setActive(false);
    onRefreshCenter();
}

// Redraws the centre for mSelectId: the main card, the ingredient cells, the cost and the name. It
// also runs on each bag notice, so it must work when repeated with the same selection. mStuffIds
// is rebuilt here, and onClickCombine sends exactly that list.
void AwakeCombinePopup::onRefreshCenter() {
    if (!mSelectCard && mMasterRoot) mSelectCard = awakeSmallCard(*mMasterRoot->gameObject(), false);
    if (mSelectCard) mSelectCard->setItemId(mSelectId);
    AwakeRecipeConfig::DataPtr recipe = awakeRecipe(mSelectId);
    if (!recipe) {
        engine::Log::error(" can not find RecipeData by itemId  :" + num(mSelectId));
        return;
    }
    const std::vector<propsInfo> props = getProps(*recipe);
    const int n = static_cast<int>(props.size());
    if (_spriteLine) _spriteLine->setWidth(n == 3 ? m_threePoint : m_fourPoint);
    const float spacing = n == 3 ? 120.0f : 114.0f;
    mStuffIds.clear();
    engine::GameObject* root = mStuffRoot ? mStuffRoot->gameObject() : gameObject();
    engine::Ref<AwakeCombinePopup> self(this);
    for (int i = 0; i < n; ++i) {
        // Centres the row on x = 0. Three ingredients at a spacing of 120 stand at -120, 0 and
        // 120; four at 114 stand at -171, -57, 57 and 171.
        const engine::Vec3 pos{spacing * (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f), 0, 0};
        const int have = static_cast<int>(awakeItems_.size());
        if (i < have) {
            AwakeCbItem* item = awakeItems_[i].get();
            if (!item) continue;
            item->gameObject()->setActive(true);
            item->gameObject()->transform().setLocalPosition(pos);
            item->onChangeCard(props[i].propsId, props[i].propsCount);
        } else if (i == have && _goStuffItem) {
            engine::GameObject* copy = engine::instantiate(*_goStuffItem, root);
            auto* item = copy ? copy->getComponent<AwakeCbItem>() : nullptr;
            if (!item) {
                engine::Log::error("AwakeCombinePopup  Init Error  ");
                return;
            }
            copy->setActive(true);
            copy->transform().setLocalScale({1, 1, 1});
            copy->transform().setLocalPosition(pos);
            item->onInitCard(props[i].propsId, props[i].propsCount, [self](AwakeCbItem& clicked) {
                if (self) self->onClickItem(clicked);
            });
            awakeItems_.emplace_back(item);
        } else {
            engine::Log::error("AwakeCombinePopup  Init Error  ");
            return;
        }
        mStuffIds.push_back(props[i].propsId);
    }
    // Cells left from a recipe with more ingredients are hidden and wait for reuse.
    for (size_t i = static_cast<size_t>(n); i < awakeItems_.size(); ++i)
        if (awakeItems_[i]) awakeItems_[i]->gameObject()->setActive(false);
    ui::setText(mLabelCost, core::LanguageUtil::Get("Common_Num", {num(recipe->mCostSilver)}));
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item = items ? items->getItemConfigData(mSelectId) : nullptr;
    if (!item) {
        engine::Log::error("can not find item by itemId : " + num(mSelectId));
        return;
    }
    ui::setText(mLabelName, core::ConstDefine::GetColoredString(item->ItemName, item->ItemColor));
}

void AwakeCombinePopup::onClickItem(AwakeCbItem& item) {
    // Clicking the item already selected would only lead back to the same level, so it is ignored.
    if (m_composeGuard.pending() || item.ItemId() == mSelectId) return;
    AwakeRecipeConfig::DataPtr recipe = awakeRecipe(item.ItemId());
    if (!recipe) {
        engine::Log::error(" can not find RecipeData by itemId  :" + num(mSelectId));
        return;
    }
    // An ingredient that needs combining becomes the new selection and is added to the trail. One
    // that does not opens the collect popup for its id, and this popup keeps its state.
    if (recipe->mNeedcombine) {
        mSelectId = item.ItemId();
        onRefreshCenter();
        onRefreshTitle();
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("item_id", item.ItemId());
    ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
}

void AwakeCombinePopup::onClickCombine() {
    if (m_composeGuard.pending()) return;
    if (mStuffIds.empty()) {
        engine::Log::error(" the stuffs is null  !");
        return;
    }
    // The guard goes along with the request. While it is pending, this button, the trail cards and
    // the ingredient cells do not respond, which prevents a double request. The result arrives as
    // a notice that leads to onPlayEffect.
    GrowthRequests::AwakenEquipCompose(mSelectId, mStuffIds, m_composeGuard);
}

void AwakeCombinePopup::onPlayEffect() {
    // The path is looked up once and kept, even when it comes back empty, so a missing effect
    // record is not searched for again on each compose.
    if (!mComposeEffect) {
        auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
        mComposeEffect = effects ? effects->GetEffecetUrl(kEffectId) : std::string();
    }
    if (mComposeEffect->empty() || !engine::Templates::exists(*mComposeEffect)) {
        engine::Log::error("the compose effect " + num(kEffectId) + " cannot be loaded");
        return;
    }
    engine::GameObject* parent = mMasterRoot ? mMasterRoot->gameObject() : gameObject();
    engine::GameObject* effect = engine::Templates::instantiate(*mComposeEffect, parent);
    if (!effect) return;
    effect->transform().setLocalScale({1, 1, 1});
    effect->transform().setLocalPosition({0, 0, 0});
    ui::GameMasks::PlayFullScreenEffect(effect, kEffectSeconds);
    engine::Ref<engine::GameObject> shown(effect);
    engine::Ref<AwakeCombinePopup> self(this);
    // The effect and the popup are tested separately, since either can be gone before the time is
    // up. The next step waits for the effect to end, so the trail does not change beneath it.
    invoke(kEffectSeconds, [self, shown] {
        if (shown) engine::World::current().destroy(shown.get());
        if (self) self->onComposeComplete();
    });
}

// Moves on after a compose. With a trail of A, B, C and C just made, the index is 2, so card 1 is
// clicked in code: B is selected and C hidden. At index 0 the item the popup was opened for is
// done and the popup closes. onClickCard refuses while the guard is pending, so the step back
// needs the guard to be open by then.
void AwakeCombinePopup::onComposeComplete() {
    const int index = onCheckTargetId(mSelectId);
    if (index == 0) {
        ui::PanelManager::Instance().ClosePopup(gameObject());
    } else if (index < 0) {
        onRefreshCenter();
    } else {
        onClickCard(index - 1);
    }
}

// Closes the whole popup from any depth of the trail; going back a single level is done through
// the trail cards. The back button calls this too.
bool AwakeCombinePopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// Must run before templates that use these component names are instantiated, or onRefreshCenter
// finds no AwakeCbItem on its copied cell.
void registerAwakeCombine() {
    engine::ComponentTypes::add<AwakeCbItem>("AwakeCbItem");
    engine::ComponentTypes::add<AwakeCombinePopup>("AwakeCombinePopup");
}

}  // namespace features::growth
