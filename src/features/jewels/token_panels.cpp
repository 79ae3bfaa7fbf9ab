/*
 * Drives the parts of the keepsake screens: the information, upgrade and refine tabs, the slot
 * navigation and the slot on the team panel. The upgrade and refine tabs get their values and a
 * callback through SetData and hand clicks back through that callback instead of sending requests
 * themselves. In the upgrade tab the material slots are the shared state, from which the cost, the
 * bar's preview and the previewed levels are worked out. Click handlers hold a reference to their
 * part and test it before use, as they can fire after the part is gone.
 */
#include "features/jewels/token_panels.h"

#include <algorithm>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/component.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "features/items/item_config.h"
#include "features/items/item_type.h"
#include "features/items/items_services.h"
#include "features/items/pack_data.h"
#include "features/jewels/jewel_compose_popup.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_texts.h"
#include "features/jewels/token_config.h"
#include "features/jewels/token_define_config.h"
#include "features/jewels/token_refine_config.h"
#include "config/properity_config.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/jewels/token_popup.h"
#include "features/jewels/token_select_popup.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "ui/widgets/rich_label_icons.h"
#include "gui/sprite.h"
#include "ui/widgets/ui_widget_depth_fixer.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/render_queue_fixer_in_ui.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::jewels {

namespace {

constexpr const char* kSunIcon = "icon_sun1";
constexpr const char* kStarIcon = "icon_xin1";
constexpr int kDegreesPerSun = 5;
// The change screen's kind of a keepsake slot.
constexpr int kTokenBagType = 2;
// Seconds an upgrade effect copy stays.
constexpr double kEffectLife = 2.0;


// The subscription goes into subs with owner attached, so it is tied to the part that made it. A
// template without the button is accepted and simply gets no handler.
void bindClick(engine::Subscriptions& subs, const engine::Ref<engine::GameObject>& button, engine::Behaviour* owner,
               std::function<void()> fn) {
    if (!button) return;
    subs += gui::UIEventListener::Get(*button)->subscribeClick([fn = std::move(fn)](engine::GameObject&) { fn(); },
                                                               owner);
}

// A reference to a destroyed object turns false, so effect copies whose time has run out are left
// out of the count.
std::size_t liveCount(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    return static_cast<std::size_t>(
        std::count_if(objects.begin(), objects.end(), [](const engine::Ref<engine::GameObject>& o) { return bool(o); }));
}

// Shows `itemId` on the card, made under `parent` on first use, at the widget base depth
// `baseDepth` so that it draws above the slot's own pictures.
void showCard(engine::Ref<ui::CardBase>& card, engine::GameObject* parent, int itemId, int baseDepth) {
    showJewelCard(card, parent, itemId);
    // showJewelCard may leave the card null, hence the check; the depth is applied on each call,
    // not just when the card is made.
    if (card) ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), baseDepth);
}

}  // namespace

// Writes the degree in fives with suns before stars: 13 gives 13 / 5 = 2 suns and 13 % 5 = 3
// stars. A degree below 1 gives an empty list, which also keeps a negative count out of insert.
std::vector<std::string> tokenDegreeIcons(int degree) {
    std::vector<std::string> icons;
    if (degree < 1) return icons;
    icons.insert(icons.end(), static_cast<std::size_t>(degree / kDegreesPerSun), kSunIcon);
    icons.insert(icons.end(), static_cast<std::size_t>(degree % kDegreesPerSun), kStarIcon);
    return icons;
}

// Fills the star widgets in list order and hides the rest: with 5 widgets, degree 7 shows one sun
// and two stars and hides two. Icons beyond the last widget are dropped, and a missing widget
// still uses up its place.
void showDegreeStars(const std::vector<engine::Ref<gui::UISprite>>& stars, int degree) {
    const std::vector<std::string> icons = tokenDegreeIcons(degree);
    for (std::size_t k = 0; k < stars.size(); ++k) {
        gui::UISprite* star = stars[k].get();
        if (!star) continue;
        const bool on = k < icons.size();
        if (on) star->setSpriteName(icons[k]);
        star->gameObject()->setActive(on);
    }
}

// Shared by the information tab and the team panel's slot. The keys are part of the contract with
// the popup and begin in lower case here, unlike the TeamPos and TokenIndex keys sent to
// TokenPopup.
void openTokenChange(int teamPos, int tokenIndex) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", teamPos);
    bundle->setValue("index", tokenIndex);
    bundle->setValue("type", kTokenBagType);
    ui::PanelManager::Instance().ShowPopup("panels/EquipChangePopup", bundle);
}

// ---- the information tab -----------------------------------------------------------------------

void TokenInfoPanel::start() {
    engine::Ref<TokenInfoPanel> self(this);
    bindClick(m_subs, mBtnChange, this, [self] {
        if (self) self->onClickChange();
    });
}

void TokenInfoPanel::Init() {
    for (auto* label : {mLabelAttr.get(), mLabelDesc.get(), mLabelLevel.get()})
        if (label) label->setText("");
    showDegreeStars(mStars, 0);
}

void TokenInfoPanel::SetData(int teamPos, int tokenIndex, int level, int degree, const std::string& attrText,
                             const std::string& description) {
    mTeamPos = teamPos;
    mTokenIndex = tokenIndex;
    mLevel = level;
    showDegreeStars(mStars, degree);
    ui::setText(mLabelAttr, attrText);
    ui::setText(mLabelLevel, core::LanguageUtil::Get("Token_Level", {std::to_string(level)}));
    ui::setText(mLabelDesc, description);
}

void TokenInfoPanel::onClickChange() { openTokenChange(mTeamPos, mTokenIndex); }

void TokenInfoPanel::describe(engine::Fields& f) {
    f.ref("mLabelAttr", &TokenInfoPanel::mLabelAttr)
        .ref("mLabelDesc", &TokenInfoPanel::mLabelDesc)
        .ref("mLabelLevel", &TokenInfoPanel::mLabelLevel)
        .ref("mBtnChange", &TokenInfoPanel::mBtnChange)
        .refs("mStars", &TokenInfoPanel::mStars);
}

// ---- the navigation ----------------------------------------------------------------------------

void TokenNavigationItem::SetData(int tokenIndex, int tokenId, int degree, Status status) {
    mTokenIndex = tokenIndex;
    mStatus = status;
    showDegreeStars(_degree, degree);
    ui::setShown(mAdd, status == Status::Empty);
    // The card is touched only when the id changes, while the stars, the add sign and the status
    // above are renewed on each call, since a degree can rise on the same keepsake.
    if (tokenId != mTokenId) {
        mTokenId = tokenId;
        if (tokenId > 0) {
            showCard(mCard, mCardRoot ? mCardRoot.get() : gameObject(), tokenId, 5);
        } else if (mCard) {
            // An emptied slot shrinks its card to scale 0 instead of destroying it, so mCard
            // remains for the next keepsake.
            ui::setScale(mCard->gameObject(), 0.f);
        }
    }
}

void TokenNavigationItem::SetSelected(bool selected) { ui::setShown(mSelect, selected); }

void TokenNavigationItem::onClick() {
    if (mCallback) mCallback(*this);
}

void TokenNavigationItem::describe(engine::Fields& f) {
    f.ref("mAdd", &TokenNavigationItem::mAdd)
        .ref("mSelect", &TokenNavigationItem::mSelect)
        .ref("mCardRoot", &TokenNavigationItem::mCardRoot)
        .refs("_degree", &TokenNavigationItem::_degree);
}

// ---- press forwarding --------------------------------------------------------------------------

engine::GameObject* TokenAddItem::target() {
    // The receiver is found on first use, kParentsUp levels above this object, and kept. It is
    // looked up again if it has gone; with too few parents the result is null and the press or
    // drag is dropped.
    if (!mTarget) {
        engine::Transform* at = &transform();
        for (int k = 0; k < kParentsUp && at; ++k) at = at->parent();
        if (at) mTarget = at->gameObject();
    }
    return mTarget.get();
}

void TokenAddItem::onPress(bool pressed) {
    if (engine::GameObject* to = target()) engine::deliver(*to, engine::Message::press(pressed));
}

void TokenAddItem::onDrag(engine::Vec2 delta) {
    if (engine::GameObject* to = target()) engine::deliver(*to, engine::Message::drag(delta));
}

// ---- one material slot -------------------------------------------------------------------------

void TokenUpgradeItem::start() {
    engine::Ref<TokenUpgradeItem> self(this);
    bindClick(m_subs, mBtnCancel, this, [self] {
        if (self && self->mOnCancel) self->mOnCancel(*self);
    });
    bindClick(m_subs, mBtnPlus, this, [self] {
        if (self && self->mOnPlus) self->mOnPlus(*self);
    });
}

// A negative position means an empty slot. The same position returns at once, without rereading
// the bag, so a slot whose bag record has changed must be emptied with -1 first, as
// TokenUpgradePanel::Upgrade does.
void TokenUpgradeItem::setTokenPos(int pos) {
    if (pos == mTokenPos) return;
    mTokenPos = pos;
    if (pos < 0) {
        ui::setShown(mPlus, true);
        ui::setShown(mFilled, false);
        // The card is kept for reuse and just hidden; id and experience go back to 0 so the empty
        // slot holds nothing of the last material.
        if (mCard) mCard->gameObject()->setActive(false);
        mTokenId = 0;
        mExp = 0;
        return;
    }
    ui::setShown(mPlus, false);
    ui::setShown(mFilled, true);
    items::GridPtr grid = items::PackData::Instance().GetPropByPos(pos);
    if (!grid) return;
    mTokenId = grid->props().props_info().props_info_id();
    mExp = grid->props().props_info().props_param2();
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    if (!items || !items->getItemConfigData(mTokenId)) return;
    // Remembered before showCard makes the card, because the collider and the forwarding must be
    // added a single time. Repeating that on later fills would stack subscriptions and deliver
    // each drag to the list several times.
    const bool made = bool(mCard);
    // Above the slot's frame (12), below its cancel button (17).
    constexpr int kCardDepth = 13;
    showCard(mCard, mCardRoot ? mCardRoot.get() : gameObject(), mTokenId, kCardDepth);
    if (!mCard) return;
    mCard->gameObject()->setActive(true);
    if (!made) {
        engine::GameObject* card = mCard->gameObject();
        if (auto* box = card->getComponent<engine::BoxCollider>(); !box) {
            auto* added = card->addComponent<engine::BoxCollider>();
            added->setSize({100, 100, 1});
            added->setCenter({0, 0, -2});
        }
        // Presses and drags on the card scroll the list it sits in.
        if (mListObj) {
            engine::Ref<engine::GameObject> list = mListObj;
            m_subs += gui::UIEventListener::Get(*card)->subscribePress(
                [list](engine::GameObject&, bool pressed) {
                    if (list) engine::deliver(*list, engine::Message::press(pressed));
                },
                this);
            m_subs += gui::UIEventListener::Get(*card)->subscribeDrag(
                [list](engine::GameObject&, engine::Vec2 delta) {
                    if (list) engine::deliver(*list, engine::Message::drag(delta));
                },
                this);
        }
    }
}

void TokenUpgradeItem::describe(engine::Fields& f) {
    f.ref("mPlus", &TokenUpgradeItem::mPlus)
        .ref("mFilled", &TokenUpgradeItem::mFilled)
        .ref("mBtnCancel", &TokenUpgradeItem::mBtnCancel)
        .ref("mBtnPlus", &TokenUpgradeItem::mBtnPlus)
        .ref("mListObj", &TokenUpgradeItem::mListObj)
        .ref("mCardRoot", &TokenUpgradeItem::mCardRoot);
}

// ---- the upgrade tab ---------------------------------------------------------------------------

void TokenUpgradePanel::start() {
    engine::Ref<TokenUpgradePanel> self(this);
    bindClick(m_subs, mBtnAuto, this, [self] {
        if (self) self->onAutoAdd();
    });
    bindClick(m_subs, mBtnUpgrade, this, [self] {
        if (self) self->onUpgradeClick();
    });
}

// Connects the slots to this panel and empties them. The index given to each slot is its place in
// _items; it travels through the select popup and comes back in onSelectedCallback, so the two
// must stay equal.
void TokenUpgradePanel::Init() {
    engine::Ref<TokenUpgradePanel> self(this);
    for (std::size_t k = 0; k < _items.size(); ++k) {
        TokenUpgradeItem* item = _items[k].get();
        if (!item) continue;
        item->mOnPlus = [self](TokenUpgradeItem& slot) {
            if (self) self->onItemPlus(slot);
        };
        item->mOnCancel = [self](TokenUpgradeItem& slot) {
            if (self) self->onItemCancel(slot);
        };
        item->setTokenPos(-1);
        item->setIndex(static_cast<int>(k));
    }
    for (auto* label : {mLabelCurLevel.get(), mLabelCurAttr.get(), mLabelNextLevel.get(), mLabelNextAttr.get()})
        if (label) label->setText("");
    ui::setIconText(mLabelCost.get(), "");
    mCost.clear();
}

// Gives one entry per slot, with -1 for an empty or missing one, so that index k in the list is
// also slot k. Callers that want just the chosen positions filter out the negatives.
std::vector<int> TokenUpgradePanel::slotPoses() const {
    std::vector<int> poses;
    for (const auto& item : _items) poses.push_back(item ? item->TokenPos() : -1);
    return poses;
}

void TokenUpgradePanel::SetData(int tokenId, int currentExp, int currentLevel, int baseType, int refineType,
                                const db_configs::token_config* config, int value1, int value2,
                                UpgradeCallback onBtnUpClick, bool upgrade) {
    mCurrentLevel = currentLevel;
    mCallback = std::move(onBtnUpClick);
    mTokenId = tokenId;
    auto tokens = config::ProtoManager::Instance().getProto<TokenConfig>();
    auto next = tokens ? tokens->getTokenConfig(tokenId, currentLevel + 1) : nullptr;
    // The table's experience runs as a total over the levels, so the need of one level is a
    // difference: rows of 300 and 450 leave 150 to gain. Without a next row or a current one the
    // value is -1.
    mNextLevelExp = next && config ? next->upgradeexp() - config->upgradeexp() : -1;
    mCurrentExp = currentExp;
    // Reads the level, id, need and experience set above, so it has to come after them.
    CalcUpgradeExp();
    if (ui::ExperienceBar* bar = mExpBar.get()) {
        if (upgrade) {
            // The guard shuts before the bar starts, so a bar that finishes at once opens it
            // again rather than leaving it shut for good.
            engine::Ref<TokenUpgradePanel> self(this);
            mBtnStatus = false;
            bar->onAnimFinish = [self](ui::ExperienceBar&) {
                if (self) self->mBtnStatus = true;
            };
            Upgrade();
            // A bar with nothing to play (no fill, an empty range) never calls back.
            if (!bar->running()) mBtnStatus = true;
        } else {
            // At the last level the experience serves as its own maximum, which makes value and
            // maximum equal.
            bar->setValue(mCurrentExp, atLastLevel() ? mCurrentExp : mNextLevelExp);
        }
    } else if (upgrade) {
        Upgrade();
    }
    auto defines = config::ProtoManager::Instance().getProto<TokenDefineConfig>();
    // Without a define row there is no maximum level to print, so the four level and attribute
    // labels keep their text.
    auto define = defines ? defines->getTokenDefineConfig(tokenId) : nullptr;
    if (define) {
        const std::string maxLevel = std::to_string(define->maxlevel());
        ui::setText(mLabelCurLevel,
                    core::LanguageUtil::Get("Token_Upgrade_Level",
                                            {std::to_string(currentLevel), maxLevel}));
        const std::string current =
            TokenPopup::MakePorperLabel(baseType, refineType, value1, value2, "Token_CurrentProperty", "\n");
        ui::setText(mLabelCurAttr, current);
        // At the end of the table the next side repeats the current side, reading the level back
        // from the label just written.
        if (atLastLevel() || !next) {
            ui::setText(mLabelNextLevel, mLabelCurLevel ? mLabelCurLevel->text() : std::string());
            ui::setText(mLabelNextAttr, current);
        } else if (next->type1() > 0) {
            ui::setText(mLabelNextLevel,
                        core::LanguageUtil::Get("Token_Upgrade_Level",
                                                {std::to_string(currentLevel + 1), maxLevel}));
            // The base type and value come from the next row, while the refine type and value are
            // passed on unchanged, so the preview shows the gain from the level alone.
            ui::setText(mLabelNextAttr,
                        TokenPopup::MakePorperLabel(next->type1(), refineType, next->value1(),
                                                    value2, "Token_PreviewProperty", "\n"));
        }
    }
    const int total = atLastLevel() ? mCurrentExp : mNextLevelExp;
    ui::setText(mLabelExp,
                core::LanguageUtil::Get("Common_Num1OfNum2",
                                        {std::to_string(mCurrentExp), std::to_string(total)}));
    // A plain refill set the bar at once, which ends any level-up still playing.
    if (!upgrade) mBtnStatus = true;
}

void TokenUpgradePanel::CalcUpgradeExp() {
    // At the last level the method stops here and leaves cost and preview as they are.
    if (atLastLevel()) return;
    std::vector<TokenConsume> consumes;
    int fed = 0;
    auto defines = config::ProtoManager::Instance().getProto<TokenDefineConfig>();
    for (const auto& item : _items) {
        if (!item || item->TokenPos() < 0) continue;
        fed += item->exp();
        // A material without a define row still adds its experience but no cost.
        if (auto define = defines ? defines->getTokenDefineConfig(item->tokenId()) : nullptr)
            consumes.push_back({define->consumetype(), define->consume()});
    }
    mCost = tokenUpgradeCost(consumes);
    std::string cost;
    const auto& icon = items::itemsServices().currencyIcon;
    // Costs in several currencies are joined by a space, and entries of 0 or below are left out.
    // If nothing is left, the label is hidden altogether.
    for (auto [currency, amount] : mCost) {
        if (amount <= 0) continue;
        if (!cost.empty()) cost += " ";
        cost += core::LanguageUtil::Get("Common_Consume",
                                        {icon ? icon(currency) : std::to_string(currency), std::to_string(amount)});
    }
    ui::setIconText(mLabelCost.get(), cost);
    if (mLabelCost) mLabelCost->gameObject()->setActive(!cost.empty());
    ui::ExperienceBar* bar = mExpBar.get();
    if (fed < 1) {
        if (bar) bar->closeProspective();
        return;
    }
    auto tokens = config::ProtoManager::Instance().getProto<TokenConfig>();
    if (!tokens || !tokens->getTokenConfig(mTokenId, mCurrentLevel)) return;
    const int level = mCurrentLevel;
    const int tokenId = mTokenId;
    // Asks for the need level by level, with step counted from the current level: at level 4, step
    // 2 asks for level 6. The outer function gives the need and the inner one looks up the
    // experience for one level.
    mPreviewLevel = tokenPreviewLevels(mCurrentExp, fed, [&](int step) {
        return tokenExpNeed(level + step, [&](int l) { return tokenUpgradeExpOf(tokenId, l); });
    });
    // The last argument is true when the materials reach at least one further level.
    if (bar) bar->setProspective(fed, mNextLevelExp, mPreviewLevel > 0);
}

// Empties the slots and plays the gain on the bar. setTokenPos does not recompute anything outside
// its slot, so the preview and cost that CalcUpgradeExp had shown are cleared by hand here.
void TokenUpgradePanel::Upgrade() {
    for (const auto& item : _items)
        if (item) item->setTokenPos(-1);
    if (ui::ExperienceBar* bar = mExpBar.get()) {
        bar->closeProspective();
        const int total = atLastLevel() ? mCurrentExp : mNextLevelExp;
        bar->scrollTo(static_cast<std::int64_t>(mCurrentExp), static_cast<std::int64_t>(total), mPreviewLevel, 0.f);
    }
    // Reset after scrollTo, which needs the previewed number of levels.
    mPreviewLevel = 0;
    mCost.clear();
    ui::setIconText(mLabelCost.get(), "");
    std::erase_if(mEffects, [](const engine::Ref<engine::GameObject>& e) { return !e; });
    if (engine::GameObject* effect =
            ui::placeUIEffect(kUpgradeEffectId, mEffectRoot ? mEffectRoot.get() : gameObject(), kEffectLife)) {
        for (auto* fixer : effect->getComponentsInChildren<ui::RenderQueueFixerInUIForParticle>(true))
            fixer->setDepth(kEffectDepth);
        mEffects.emplace_back(effect);
    }
}

std::size_t TokenUpgradePanel::effectCount() const { return liveCount(mEffects); }

// Used by both ways of adding material when they find nothing to add; the toast and the collect
// popup appear together.
void TokenUpgradePanel::showCollect() {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get("Token_AutoNone"), 1.0f));
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("item_id", kCollectItemId);
    ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
}

void TokenUpgradePanel::showMaxLevelAlert() {
    auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("Token_AlertMaxLevel"), false);
    ui::PanelManager::Instance().ShowAlert(alert);
}

void TokenUpgradePanel::onItemPlus(TokenUpgradeItem& item) {
    // mBtnStatus is false while a level-up plays on the bar, so no material can be added against
    // values still in motion.
    if (!mBtnStatus) return;
    if (atLastLevel()) {
        showMaxLevelAlert();
        return;
    }
    if (freeTokenGrids(-1).empty()) {
        showCollect();
        return;
    }
    // The positions already in slots go along with the request, and the slot's index returns with
    // the answer to tell which plus was pressed.
    std::vector<int> chosen;
    for (int pos : slotPoses())
        if (pos >= 0) chosen.push_back(pos);
    engine::Ref<TokenUpgradePanel> self(this);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("SelectedPos", chosen);
    bundle->setValue("Index", item.index());
    bundle->setValue("Callback", TokenSelectPopup::OnSelectedCallback([self](const std::vector<int>& poses, int index) {
                         if (self) self->onSelectedCallback(poses, index);
                     }));
    ui::PanelManager::Instance().ShowPopup(TokenSelectPopup::kPath, bundle);
}

void TokenUpgradePanel::onItemCancel(TokenUpgradeItem& item) {
    item.setTokenPos(-1);
    CalcUpgradeExp();
}

// Sets the slots first and recalculates once, so cost and preview are worked out from the complete
// choice. Slots beyond the end of the list keep what they have.
void TokenUpgradePanel::applySlots(const std::vector<int>& slots) {
    for (std::size_t k = 0; k < _items.size() && k < slots.size(); ++k)
        if (_items[k]) _items[k]->setTokenPos(slots[k]);
    CalcUpgradeExp();
}

void TokenUpgradePanel::onSelectedCallback(const std::vector<int>& poses, int index) {
    applySlots(tokenSlotsAfterSelect(slotPoses(), poses, index));
}

void TokenUpgradePanel::onAutoAdd() {
    if (!mBtnStatus) return;
    if (atLastLevel()) {
        showMaxLevelAlert();
        return;
    }
    std::vector<TokenCandidate> bag;
    auto defines = config::ProtoManager::Instance().getProto<TokenDefineConfig>();
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    for (const items::GridPtr& grid : freeTokenGrids(-1)) {
        const module_props::PBPropsInfo& info = grid->props().props_info();
        auto define = defines ? defines->getTokenDefineConfig(info.props_info_id()) : nullptr;
        auto item = items ? items->getItemConfigData(info.props_info_id()) : nullptr;
        // A missing table row does not drop the keepsake: without an item row its color is 0, and
        // without a define row the flag next to last is false and the index 0. The choice is left
        // to tokenAutoAddPositions.
        bag.push_back({grid->pos(), info.props_info_id(), item ? item->ItemColor : 0, info.props_param1(), false,
                       define != nullptr, define ? define->tokenindex() : 0});
    }
    const std::vector<int> poses = tokenAutoAddPositions(bag);
    if (poses.empty()) {
        showCollect();
        return;
    }
    // The index is -1 because an automatic choice belongs to no single slot.
    onSelectedCallback(poses, -1);
}

// Passes the filled positions in slot order. With no slot filled the callback still runs, with an
// empty list. It does not clear the slots; that happens in Upgrade, once SetData is called with
// upgrade set.
void TokenUpgradePanel::onUpgradeClick() {
    if (!mCallback) return;
    std::vector<int> poses;
    for (int pos : slotPoses())
        if (pos >= 0) poses.push_back(pos);
    mCallback(poses);
}

void TokenUpgradePanel::describe(engine::Fields& f) {
    f.ref("mLabelCurLevel", &TokenUpgradePanel::mLabelCurLevel)
        .ref("mLabelCurAttr", &TokenUpgradePanel::mLabelCurAttr)
        .ref("mLabelNextLevel", &TokenUpgradePanel::mLabelNextLevel)
        .ref("mLabelNextAttr", &TokenUpgradePanel::mLabelNextAttr)
        .ref("mLabelCost", &TokenUpgradePanel::mLabelCost)
        .ref("mLabelExp", &TokenUpgradePanel::mLabelExp)
        .ref("mExpBar", &TokenUpgradePanel::mExpBar)
        .ref("mBtnAuto", &TokenUpgradePanel::mBtnAuto)
        .ref("mBtnUpgrade", &TokenUpgradePanel::mBtnUpgrade)
        .ref("mEffectRoot", &TokenUpgradePanel::mEffectRoot)
        .refs("_items", &TokenUpgradePanel::_items);
}

// ---- the refine tab ----------------------------------------------------------------------------

void TokenRefineMaterialIcon::SetData(int id, int type, int num) {
    setItem(id, id, type, num, 0);
    mNeeded = num;
    // A keepsake counts only the copies nobody wears; the bag's count would take worn ones too.
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item = items ? items->getItemConfigData(id) : nullptr;
    if (item && item->ItemType == static_cast<int>(items::ItemType::Token)) {
        const items::GridList free = freeTokenGrids(-1);
        mOwned = static_cast<int>(
            std::count_if(free.begin(), free.end(), [id](const items::GridPtr& grid) {
                return grid->props().props_info().props_info_id() == id;
            }));
    } else {
        mOwned = items::PackData::isInstance()
                     ? items::PackData::Instance().GetPropNumById(id, false)
                     : 0;
    }
    if (gui::UILabel* count = mLabelCount.get()) {
        // The count's parent is switched, not just the label, so that what surrounds the number
        // goes with it when num is 0 or less.
        if (engine::GameObject* holder = count->gameObject()->parent()) holder->setActive(num > 0);
        count->setText(core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(mOwned), std::to_string(num)}));
        // Red when short, green when enough: 2 of 3 is red, 3 of 3 is green.
        count->setColor(mOwned < num ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1});
    }
}

void TokenRefineMaterialIcon::onClick() {
    if (ItemId() <= 0) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("item_id", ItemId());
    bundle->setValue("max", mNeeded);
    ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
}

void TokenRefineMaterialIcon::describe(engine::Fields& f) {
    items::PackItemBase::describe(f);
    f.ref("mLabelCount", &TokenRefineMaterialIcon::mLabelCount);
}

void TokenRefinePanel::start() {
    engine::Ref<TokenRefinePanel> self(this);
    bindClick(m_subs, mBtnRefine, this, [self] {
        if (self) self->onRefineClick();
    });
    if (mMaterialProto) {
        // The collider's width becomes the step between material icons in SetData; without a
        // collider mItemX keeps its earlier value.
        if (auto* box = mMaterialProto->gameObject()->getComponent<engine::BoxCollider>()) mItemX = box->size().x;
        mMaterialProto->gameObject()->setActive(false);
    }
}

// Also the first step of SetData, so a refill does not add icons beside the old ones. destroyNow
// takes them away at once, before the new copies are placed.
void TokenRefinePanel::Init() {
    for (auto* label : {mLabelCur.get(), mLabelNext.get()})
        if (label) label->setText("");
    ui::setIconText(mLabelCost.get(), "");
    for (const auto& material : mMaterials)
        if (material) engine::destroyNow(material->gameObject());
    mMaterials.clear();
}

void TokenRefinePanel::SetData(int tokenId, int degree, int baseType, int refineType, int value1, int value2,
                               bool isRefine, RefineCallback onRefineClick) {
    Init();
    mCallback = std::move(onRefineClick);
    mDegree = degree;
    // Reset on each fill, so a warning for the keepsake shown before cannot carry over when none
    // of the new materials is the keepsake itself.
    mAlert = false;
    showDegreeStars(mCurStars, degree);
    // Collects the refine degree and level of each unworn copy of this keepsake. A copy without
    // the extension counts as degree 0. The number of copies fills the label below, and
    // tokenRefineAlert reads the list later.
    std::vector<TokenCopy> copies;
    for (const items::GridPtr& grid : freeTokenGrids(-1))
        if (grid->props().props_info().props_info_id() == tokenId)
            copies.push_back({grid->props().has_props_extend() ? grid->props().props_extend().equip().refine_degree() : 0,
                              grid->props().props_info().props_param1()});
    if (mLabelLowDegree) {
        mLabelLowDegree->gameObject()->setActive(degree < kLowDegree);
        mLabelLowDegree->setText(core::LanguageUtil::Get("Token_Refine_NoneConsume", {std::to_string(copies.size())}));
    }
    if (isRefine) {
        std::erase_if(mEffects, [](const engine::Ref<engine::GameObject>& e) { return !e; });
        if (engine::GameObject* effect =
                ui::placeUIEffect(kRefineEffectId, mEffectRoot ? mEffectRoot.get() : gameObject(), kEffectLife))
            mEffects.emplace_back(effect);
    }
    const std::string current =
        TokenPopup::MakePorperLabel(baseType, refineType, value1, value2, "Token_CurrentProperty", "\n");
    ui::setText(mLabelCur, current);
    auto refines = config::ProtoManager::Instance().getProto<TokenRefineConfig>();
    auto next = refines ? refines->getTokenDefineConfig(tokenId, degree + 1) : nullptr;
    if (!next) {
        // The last degree: the next side repeats the current one, with no material or price.
        showDegreeStars(mNextStars, degree);
        ui::setText(mLabelNext, current);
        return;
    }
    showDegreeStars(mNextStars, degree + 1);
    auto attrs = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    // An attribute type unknown to the table ends the fill here; Init has already cleared the
    // material icons, the next text and the price, so they stay empty.
    if (!attrs || !attrs->getProperity(next->type())) return;
    ui::setText(mLabelNext,
                TokenPopup::MakePorperLabel(baseType, next->type(), value1, next->value(),
                                            "Token_PreviewProperty", "\n"));
    const auto materials = TokenRefineConfig::getMaterialsByConfigString(next->materials());
    for (std::size_t k = 0; k < materials.size(); ++k) {
        const module_props::PBPropsInfo& m = materials[k];
        if (mMaterialProto && mMaterialRoot) {
            engine::GameObject* copy = engine::instantiate(*mMaterialProto->gameObject(), mMaterialRoot.get());
            if (auto* icon = copy ? copy->getComponent<TokenRefineMaterialIcon>() : nullptr) {
                copy->setActive(true);
                copy->transform().setLocalScale(engine::Vec3::one());
                // Icons run along x from 0: with a width of 120 the third one sits at 240.
                copy->transform().setLocalPosition({mItemX * static_cast<float>(k), 0, 0});
                icon->SetData(m.props_id(), m.props_type(), m.props_num());
                mMaterials.emplace_back(icon);
            }
        }
        // The warning concerns a material that is the same keepsake, because those copies may have
        // a degree or level of their own; other materials leave mAlert alone.
        if (m.props_id() == tokenId) mAlert = tokenRefineAlert(m.props_num(), copies);
    }
    const auto cost = TokenRefineConfig::getMaterialsByConfigString(next->consume());
    // Just the first price entry is shown. The currency goes between two # signs ahead of the
    // amount, so currency 3 without an icon lookup and an amount of 500 give #3#500.
    if (!cost.empty()) {
        const auto& icon = items::itemsServices().currencyIcon;
        const int currency = cost.front().props_id();
        ui::setIconText(mLabelCost.get(), "#" + (icon ? icon(currency) : std::to_string(currency)) + "#" +
                                              std::to_string(cost.front().props_num()));
    }
}

void TokenRefinePanel::onRefineClick() {
    if (!mCallback) return;
    if (!mAlert) {
        mCallback();
        return;
    }
    auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("Token_Refine_Alert"), true);
    alert->alertMode = ui::AlertData::AlertMode::none;
    alert->labelOK = core::LanguageUtil::Get("Military_Ok");
    alert->labelCancel = core::LanguageUtil::Get("Military_Not");
    engine::Ref<TokenRefinePanel> self(this);
    // Takes mCallback at the moment of the OK and not a copy from the click, so a SetData in
    // between puts its new callback in use.
    alert->setOKHandler<int>([self](int) {
        if (self && self->mCallback) self->mCallback();
    }, 0);
    ui::PanelManager::Instance().ShowAlert(alert);
}

std::size_t TokenRefinePanel::effectCount() const { return liveCount(mEffects); }

void TokenRefinePanel::describe(engine::Fields& f) {
    f.ref("mLabelCur", &TokenRefinePanel::mLabelCur)
        .ref("mLabelNext", &TokenRefinePanel::mLabelNext)
        .ref("mLabelCost", &TokenRefinePanel::mLabelCost)
        .ref("mLabelLowDegree", &TokenRefinePanel::mLabelLowDegree)
        .refs("mCurStars", &TokenRefinePanel::mCurStars)
        .refs("mNextStars", &TokenRefinePanel::mNextStars)
        .ref("mMaterialProto", &TokenRefinePanel::mMaterialProto)
        .ref("mMaterialRoot", &TokenRefinePanel::mMaterialRoot)
        .ref("mBtnRefine", &TokenRefinePanel::mBtnRefine)
        .ref("mEffectRoot", &TokenRefinePanel::mEffectRoot);
}

// ---- the team panel's keepsake slot ------------------------------------------------------------

void TpTokenShow::onInitToken(int teamPos, int index) {
    // The unlock level is read from the table on the first call and then kept; the player's level
    // is compared with it anew in each onRefresh.
    if (mFirst) {
        mFirst = false;
        auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
        mUnlockLevel = unlocks ? unlocks->GetModuleUnlockLevel("Plunder_Token")
                               : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    }
    mTeamPos = teamPos;
    mIndex = index;
    onRefresh();
}

// Works out the state in a fixed order: locked comes before a worn keepsake, and a worn one before
// what the bag offers. mState and mCardId are set in each of the branches, so onClick and the card
// follow the same decision.
void TpTokenShow::onRefresh() {
    const int playerLevel = app::PlayerData::isInstance() ? app::PlayerData::Instance().level : 0;
    const bool locked = playerLevel < mUnlockLevel;
    ui::setShown(mGoLock, locked);
    const auto& packPosAt = jewelTeamHooks().tokenPackPosAtTeamPos;
    // Without the hook, or for a position of 0 or below, the slot counts as empty.
    const int packPos = packPosAt ? packPosAt(mTeamPos, mIndex) : -1;
    items::GridPtr grid = packPos > 0 && items::PackData::isInstance()
                              ? items::PackData::Instance().GetPropByPos(packPos)
                              : nullptr;
    mIsEmpty = !grid;
    showDegreeStars(mStars, grid ? grid->props().props_extend().equip().refine_degree() : 0);
    // Picks the empty picture by slot: index 1 gives -6 and index 2 gives -7.
    const int emptyId = -(mIndex + 5);
    if (locked) {
        mState = State::Locked;
        ui::setShown(mBackground, false);
        ui::setShown(mGoHave, false);
        ui::setShown(mGoNone, false);
        ui::setText(mLabelName, "");
        ui::setText(mLabelLevel, "");
        ui::setText(mLabelUnlock,
                    core::LanguageUtil::Get("Common_Unlock", {std::to_string(mUnlockLevel)}));
        mCardId = emptyId;
    } else if (mIsEmpty) {
        // Tells a slot that can be filled from the bag apart from one that cannot; onClick opens
        // the change popup for the first and the collect popup for the second.
        const bool free = items::PackData::isInstance() &&
                          !items::PackData::Instance().getTokenpkgInfoByPos(mIndex).empty();
        mState = free ? State::EmptyFree : State::EmptyNone;
        ui::setShown(mBackground, false);
        if (mLabelName) mLabelName->gameObject()->setActive(false);
        ui::setText(mLabelLevel, "");
        ui::setText(mLabelUnlock, "");
        ui::setShown(mGoHave, free);
        ui::setShown(mGoNone, !free);
        mCardId = emptyId;
    } else {
        mState = State::Worn;
        ui::setShown(mGoHave, false);
        ui::setShown(mGoNone, false);
        ui::setShown(mBackground, true);
        // Needed because the empty state switches the label off, and the text alone would not
        // bring it back.
        if (mLabelName) mLabelName->gameObject()->setActive(true);
        ui::setText(mLabelUnlock, "");
        ui::setText(mLabelLevel, std::to_string(grid->props().props_info().props_param1()));
        ui::setText(mLabelName, jewelItemName(grid->props().props_info().props_info_id()));
        mCardId = grid->props().props_info().props_info_id();
    }
    showCard(mItemCard, gameObject(), mCardId, 7);
}

void TpTokenShow::onClick() {
    core::BundlePtr bundle = core::Bundle::create();
    // Acts on the state of the last onRefresh and reads nothing new, so a change in the bag has to
    // be followed by a refresh first. A locked slot ignores the click.
    switch (mState) {
        case State::Locked: return;
        case State::EmptyFree: openTokenChange(mTeamPos, mIndex); return;
        case State::EmptyNone:
            bundle->setValue("item_id", mIndex == 1 ? 401 : 402);
            ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
            return;
        case State::Worn:
            bundle->setValue("TeamPos", mTeamPos);
            bundle->setValue("TokenIndex", mIndex);
            ui::PanelManager::Instance().ShowPopup(TokenPopup::kPath, bundle);
            return;
    }
}

void TpTokenShow::describe(engine::Fields& f) {
    f.ref("mBackground", &TpTokenShow::mBackground)
        .ref("mLabelLevel", &TpTokenShow::mLabelLevel)
        .ref("mLabelName", &TpTokenShow::mLabelName)
        .ref("mLabelUnlock", &TpTokenShow::mLabelUnlock)
        .ref("mGoHave", &TpTokenShow::mGoHave)
        .ref("mGoNone", &TpTokenShow::mGoNone)
        .ref("mGoLock", &TpTokenShow::mGoLock)
        .refs("mStars", &TpTokenShow::mStars);
}

// Ties each class to the name string used for it. The select popup's two classes are registered
// here as well, though they are not part of the tabs above.
void registerTokenParts() {
    engine::ComponentTypes::add<TokenInfoPanel>("TokenInfoPanel");
    engine::ComponentTypes::add<TokenNavigationItem>("TokenNavigationItem");
    engine::ComponentTypes::add<TokenAddItem>("TokenAddItem");
    engine::ComponentTypes::add<TokenUpgradeItem>("TokenUpgradeItem");
    engine::ComponentTypes::add<TokenUpgradePanel>("TokenUpgradePanel");
    engine::ComponentTypes::add<TokenRefineMaterialIcon>("TokenRefineMaterialIcon");
    engine::ComponentTypes::add<TokenRefinePanel>("TokenRefinePanel");
    engine::ComponentTypes::add<TokenSelectPopup>("TokenSelectPopup");
    engine::ComponentTypes::add<TokenSelectItem>("TokenSelectItem");
}

}  // namespace features::jewels
