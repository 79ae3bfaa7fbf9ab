/*
 * Runs the smithy screen: its tabs, the slots with the picked items, the gain preview and the
 * effects after a result. The selection lives in CacheSmithData; clicks ask the model to act, and
 * the panel redraws on the messages subscribed in bindEvents. SetTabIndex sets the model's mode
 * and clears the slots, layoutSlots fills them from the model's list, and a removal goes through
 * the panel to the model before the slot is cleared. A melt result plays as timers kept in
 * members, which closeEffect can run to their end at once.
 */
#include "features/shop/smithy/smithy_panel.h"

#include <charconv>
#include <string>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/heroes/hero_card.h"
#include "features/items/item_amount_text.h"
#include "features/items/item_card.h"
#include "features/items/pack_data.h"
#include "features/shop/shop_requests.h"
#include "features/shop/shops/shop_type.h"
#include "features/shop/smith_preview_item.h"
#include "features/shop/smithy/item_select_popup.h"
#include "features/shop/smithy/scale_pulse.h"
#include "features/wardrobe/pets.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_shop.pb.h"
#include "script/tweener_base.h"
#include "script/tweeners.h"
#include "gui/event_listener.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/scene_wait.h"
#include "assets/scenes/scene_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::shop {

using Type = CacheSmithData::SmithType;

namespace {

constexpr const char* kMainMenuPanel = "panels/MainMenuPanel";
// The same path as ItemSelectPopup::kPath, written out again; a change to one needs the other.
constexpr const char* kItemSelectPopup = "panels/ItemSelectPopup";
constexpr const char* kGainPropPopup = "panels/GainPropPopup";
constexpr float kSlotRowStep = 160;
constexpr float kTabStep = 150;
constexpr int kDefaultRebirthCost = 100;
void toast(std::string_view key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(core::LanguageUtil::Get(key)));
}

void showGains(const std::vector<module_props::PBPropsInfo>& gains) {
    auto bundle = core::Bundle::create();
    bundle->setValue("props", gains);
    ui::PanelManager::Instance().ShowPopup(kGainPropPopup, bundle);
}

void setLabel(const engine::Ref<gui::UILabel>& label, std::string value) {
    if (label) label->setText(std::move(value));
}

// A one-shot timer on `owner`, or null when the owner is gone.
script::TweenerDelay* delay(engine::GameObject* owner, float seconds, std::function<void()> fn) {
    if (!owner) return nullptr;
    script::TweenerDelay* timer = script::TweenerDelay::Delay(*owner, seconds);
    if (timer) timer->onFinish().push_back([fn = std::move(fn)](script::TweenerBase&) { fn(); });
    return timer;
}

// Runs a pending timer's callback now and drops the reference. The isFinished test keeps a
// callback that has already run from running again, and a null timer is passed over, so callers
// need not know whether an effect was started.
void finishTimer(engine::Ref<script::TweenerDelay>& timer) {
    if (timer && !timer->isFinished()) timer->Finish();
    timer = {};
}

}  // namespace

// ---- MeltSlot

void MeltSlot::start() {
    // A new slot has nothing to remove or count; SetData shows these two again when it fills the
    // slot.
    ui::setShown(_btnRemove, false);
    ui::setShown(_SoulNum, false);
    if (_btnRemove) {
        engine::Ref<MeltSlot> self(this);
        gui::UIEventListener::Get(*_btnRemove)->setOnClick([self](engine::GameObject&) {
            if (self) self->onRemove();
        });
    }
}

void MeltSlot::onClick() {
    if (AddMeltItemDelegate) AddMeltItemDelegate();
}

// Only reports the wish to remove: the slot keeps its card until SMITHY_REMOVE_ITEM makes the
// panel call ClearData. An Empty slot reports nothing.
void MeltSlot::onRemove() {
    if (mSlotState == SlotState::Fill && RemoveMeltItemDelegate)
        RemoveMeltItemDelegate(mPropPos, m_SoltIndex);
}

// Shows the item at package position pos. ClearData runs first, so a slot that finds no item ends
// Empty with position -1 rather than with the old card. The type picks the source: soulPackage for
// souls, PackData for gems, the pet infos for pets, and the hero package for heroes and rebirth.
void MeltSlot::SetData(Type type, int pos, int soltIndex) {
    ClearData();
    m_smithType = type;
    mPropPos = pos;
    m_SoltIndex = soltIndex;
    const app::PlayerData& player = app::PlayerData::Instance();
    ui::CardBase* card = nullptr;
    // -1 means that the kind has no count; only souls and gems set one. A stored count of 0 is
    // still shown.
    int count = -1;
    auto itemCard = [&](int itemId, bool soul) -> ui::CardBase* {
        features::items::ItemCard* c =
            features::items::ItemCard::createItemCard(features::items::ItemCard::CardSize::Small);
        if (!c) return nullptr;
        c->transform().setParent(&transform(), false);
        c->setIsSoul(soul);
        c->setItemId(itemId);
        return c;
    };
    switch (type) {
        case Type::MeltSoul:
        case Type::MeltPetSoul: {
            auto it = player.soulPackage.find(pos);
            if (it == player.soulPackage.end()) break;
            card = itemCard(it->second.props().props_info().props_info_id(), true);
            count = it->second.props().props_info().props_num();
            break;
        }
        case Type::MeltGem: {
            // PackData is read only when its instance exists; otherwise the gem counts as not
            // found.
            auto grid = features::items::PackData::isInstance()
                            ? features::items::PackData::Instance().GetPropByPos(pos)
                            : nullptr;
            if (!grid) break;
            card = itemCard(grid->props().props_info().props_info_id(), false);
            count = grid->props().props_info().props_num();
            break;
        }
        case Type::MeltPet:
        case Type::MeltHero:
        case Type::Rebirth: {
            const module_hero::PBHero* hero = nullptr;
            if (type == Type::MeltPet) {
                const auto& pets = features::wardrobe::Pets::GetPetInfos();
                auto it = pets.find(pos);
                if (it != pets.end()) hero = &it->second.hero();
            } else {
                hero = player.getHeroPkgInfoAt(pos);
            }
            if (!hero) break;
            features::heroes::HeroCard* c =
                features::heroes::HeroCard::attachSmallCard(transform(), 3);
            if (c) c->heroId(hero->base_info().hero_id());
            card = c;
            break;
        }
        default:
            engine::Log::error("Only equip or hero can be melt.");
            mPropPos = -1;
            return;
    }
    // Reached without a card both when the position is unknown and when the card object could not
    // be made. The state is already Empty from ClearData, but the position set above must be taken
    // back, since OnClickRebirth reads it to see whether a hero is chosen.
    if (!card) {
        engine::Log::error("Holy shit.");
        mPropPos = -1;
        return;
    }
    card->transform().setLocalPosition({3, 3, 0});
    card->transform().setLocalScale({1, 1, 1});
    mIconObject = engine::Ref<ui::CardBase>(card);
    // Set only once the card is in place: onRemove and the melt effects act on slots in this state
    // alone.
    mSlotState = SlotState::Fill;
    ui::setShown(_addIcon, false);
    ui::setShown(_btnRemove, true);
    if (count >= 0 && _SoulNum) {
        _SoulNum->setText(std::to_string(count));
        ui::setShown(_SoulNum, true);
    }
}

// The card is destroyed at once, because SetData may add the next one under the same transform
// right afterwards. On a slot that is already empty this just sets the same state again.
void MeltSlot::ClearData() {
    if (mIconObject) engine::destroyNow(mIconObject->gameObject());
    mIconObject = {};
    mPropPos = -1;
    mSlotState = SlotState::Empty;
    ui::setShown(_addIcon, true);
    ui::setShown(_btnRemove, false);
    ui::setShown(_SoulNum, false);
}

void MeltSlot::PlayEffect() {
    if (!_effectSlot) return;
    // Switching off and on restarts the effect even if it is still showing.
    _effectSlot->setActive(false);
    _effectSlot->setActive(true);
    if (!TDSoltEffect) {
        engine::Ref<engine::GameObject> effect = _effectSlot;
        TDSoltEffect = engine::Ref<script::TweenerDelay>(delay(gameObject(), 3.0f, [effect] {
            if (effect) effect->setActive(false);
        }));
    }
}

void MeltSlot::StopPlayEffect() {
    if (_effectSlot) _effectSlot->setActive(false);
    finishTimer(TDSoltEffect);
}

void MeltSlot::describe(engine::Fields& f) {
    f.ref("_addIcon", &MeltSlot::_addIcon)
        .ref("_btnRemove", &MeltSlot::_btnRemove)
        .ref("_effectSlot", &MeltSlot::_effectSlot)
        .ref("_SoulNum", &MeltSlot::_SoulNum);
}

// ---- SmithPreview

void SmithPreview::Refresh(const std::vector<module_props::PBPropsInfo>& drops) {
    // Brings the entries to the number of drops, destroying from the back or cloning _item, so
    // existing ones are reused. With 3 drops they stand at y 0, 47 and 94, with the title above
    // them at 141; with none the title is hidden. If a clone fails there are fewer entries than
    // drops, which is why the placing loop runs over items.size().
    const int n = static_cast<int>(drops.size());
    while (static_cast<int>(items.size()) > n) {
        if (items.back()) engine::destroyNow(items.back()->gameObject());
        items.pop_back();
    }
    while (static_cast<int>(items.size()) < n && _item && _itemRoot) {
        engine::GameObject* copy = engine::instantiate(*_item, _itemRoot->gameObject());
        if (!copy) break;
        copy->transform().setLocalPosition({0, 0, 0});
        copy->transform().setLocalScale({1, 1, 1});
        copy->setActive(true);
        // A copy without the component is stored as null: it keeps its place, and the loop below
        // skips it.
        items.emplace_back(copy->getComponent<SmithPreviewItem>());
    }
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (!items[i]) continue;
        engine::Transform& t = items[i]->transform();
        t.setLocalPosition({-14, 47.0f * i, t.localPosition().z});
        items[i]->SetPropsInfo(&drops[i]);
    }
    if (_itemTitle) {
        _itemTitle->transform().setLocalPosition({0, 47.0f * n, 0});
        _itemTitle->setActive(n > 0);
    }
}

void SmithPreview::describe(engine::Fields& f) {
    f.ref("_item", &SmithPreview::_item)
        .ref("_itemTitle", &SmithPreview::_itemTitle)
        .ref("_itemRoot", &SmithPreview::_itemRoot);
}

// ---- SmithyPanel

SmithyPanel::TabIndex SmithyPanel::tabOfMode(Type type) {
    switch (type) {
        case Type::Rebirth: return TabIndex::Rebirth;
        case Type::MeltGem: return TabIndex::Gem;
        case Type::MeltPet: return TabIndex::Pet;
        // MeltHero and MeltSoul share the Melt tab. None lands here too, so the panel opens on a
        // real tab even when no mode was chosen.
        default: return TabIndex::Melt;
    }
}

// Centres n tabs around x 0, 150 apart: 4 tabs give -225, -75, 75 and 225, and 3 give -150, 0 and
// 150. The division by 2.0f matters, since whole-number division would push an even row off
// centre.
std::vector<float> SmithyPanel::tabPositions(int n) {
    std::vector<float> xs;
    for (int i = 0; i < n; ++i) xs.push_back((i - (n - 1) / 2.0f) * kTabStep);
    return xs;
}

// The cost is read from a language text that must be a number from its first character to its
// last. A text of 250 gives 250, while "250 gold", an empty text or a number too large for int
// gives the default of 100.
int SmithyPanel::rebirthCost() {
    const std::string value = core::LanguageUtil::Get("Smithy_Rebirth_Num");
    int cost = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), cost);
    return ec == std::errc() && end == value.data() + value.size() ? cost : kDefaultRebirthCost;
}

bool SmithyPanel::ui_shown(const engine::GameObject* go) { return ui::shown(go); }

void SmithyPanel::onEnable() {
    PanelBase::onEnable();
    ui::changeSceneAndWait(*this, assets::SceneManager::SCENE_MAIN);
}

void SmithyPanel::start() {
    ui::setShown(m_maskCollider, false);
    auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    const int level = app::PlayerData::Instance().level;
    // Without the unlock config a tab needs level 100, so Gem and Pet stay hidden below that
    // instead of opening early.
    auto open = [&](const char* key) {
        return level >= (unlocks ? unlocks->GetModuleUnlockLevel(key) : 100);
    };
    ui::setShown(m_TabGem, open("EQUIP_UNLOCK"));
    ui::setShown(m_TabPet, open("Pet_Unlock"));
    // Only active tabs take part in the layout, so this must follow the two unlock checks above.
    // With Pet locked, the other three are centred as a row of three and leave no gap.
    std::vector<engine::GameObject*> tabs;
    for (const auto& tab : {m_TabMelt, m_TabRebirth, m_TabGem, m_TabPet})
        if (tab && tab->activeSelf()) tabs.push_back(tab.get());
    const std::vector<float> xs = tabPositions(static_cast<int>(tabs.size()));
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        engine::Vec3 p = tabs[i]->transform().localPosition();
        tabs[i]->transform().setLocalPosition({xs[i], p.y, p.z});
    }
    cacheData = &CacheSmithData::GetCacheSmithData();

    // Builds one slot from _slotProto. Slots go in pairs, so index / 2 is the row: 0 and 1 lie at
    // y 0, 2 and 3 at y -160. The caller sends even indexes to the left part and odd ones to the
    // right.
    auto makeSlot = [&](engine::Transform* parent, int index) -> MeltSlot* {
        if (!_slotProto || !parent) return nullptr;
        engine::GameObject* go = engine::instantiate(*_slotProto, parent->gameObject());
        if (!go) return nullptr;
        go->setActive(true);
        go->transform().setLocalPosition({0, -kSlotRowStep * (index / 2), 0});
        go->transform().setLocalScale({1, 1, 1});
        MeltSlot* slot = go->getComponent<MeltSlot>();
        if (!slot) return nullptr;
        engine::Ref<SmithyPanel> self(this);
        // The popup needs no arguments, as it takes the mode and the selection from the model
        // itself.
        slot->AddMeltItemDelegate = [] { ui::PanelManager::Instance().ShowPopup(kItemSelectPopup); };
        slot->RemoveMeltItemDelegate = [self](int pos, int i) {
            if (self) self->onRemoveSlot(pos, i);
        };
        return slot;
    };
    // The slots are made once. One that could not be built is still stored as null, so an index in
    // mSlots stays equal to the slot index handed to onRemoveSlot.
    if (mSlots.empty()) {
        for (int i = 0; i < MELT_SLOT_MAX_AMOUNT; ++i)
            mSlots.emplace_back(makeSlot(i % 2 == 0 ? _partLeft.get() : _partRight.get(), i));
        m_RebirthSlot = engine::Ref<MeltSlot>(makeSlot(m_RebirthSlotParent.get(), 0));
    }
    // Hidden only after the cloning, so that the prototype does not show as an extra slot.
    ui::setShown(_slotProto, false);
    PanelBase::start();
}

void SmithyPanel::bindEvents() {
    auto tab = [this](const engine::Ref<engine::GameObject>& go, TabIndex index) {
        onClick(go.get(), [this, index] { SetTabIndex(index); });
    };
    tab(m_TabMelt, TabIndex::Melt);
    tab(m_TabRebirth, TabIndex::Rebirth);
    tab(m_TabGem, TabIndex::Gem);
    tab(m_TabPet, TabIndex::Pet);
    onClick(m_BtnRebirth.get(), [this] { OnClickRebirth(); });
    onClick(_btnMelt.get(), [this] { OnClickMelt(); });
    // cacheData is tested at the click, not at the binding, because start and initialize are what
    // set it.
    onClick(_btnAddHero.get(), [this] { if (cacheData) cacheData->AutoAddHeroes(); });
    onClick(_btnAddSoul.get(), [this] { if (cacheData) cacheData->AutoAddSouls(); });
    onClick(_btnAddGem.get(), [this] { if (cacheData) cacheData->AutoAddGem(); });
    onClick(_btnAddPet.get(), [this] { if (cacheData) cacheData->AutoAddPet(); });
    // The mask is up while a melt result plays, so a click on it skips the rest of the effects.
    onClick(m_maskCollider.get(), [this] { closeEffect(); });
    onClick(m_btnBack.get(), [this] { onBackKey(); });
    onClick(_btnSoulShop.get(), [] {
        ShopRequests::shopGetInfo(module_shop::SHOP_TYPE_MYSTICAL, static_cast<int>(ShopType::Mystical));
    });
    onClick(_gemShopBtn.get(), [] { ShopRequests::GemShopReq(); });
    onClick(_petShopBtn.get(), [] { ShopRequests::PetShopReq(); });

    subscribe(core::MsgID::SMITHY_MELT_PROPS, [this](int32_t, const core::BundlePtr&) { onMeltResult(); });
    subscribe(core::MsgID::SMITHY_REFRESH_SOLT_UI, [this](int32_t, const core::BundlePtr&) { layoutSlots(); });
    subscribe(core::MsgID::SMITHY_PREVIEW, [this](int32_t, const core::BundlePtr&) {
        if (!smithPreview || !cacheData) return;
        // clearAllSlots and a melt result hide the preview, so it is switched on again before it
        // is filled.
        smithPreview->gameObject()->setActive(true);
        smithPreview->Refresh(cacheData->meltPreview());
    });
    subscribe(core::MsgID::SMITHY_HERO_REBIRTH, [this](int32_t, const core::BundlePtr&) { onRebirthResult(); });
    subscribe(core::MsgID::SMITHY_SHOW_TOAST, [this](int32_t, const core::BundlePtr&) { onToast(); });
    // The handler does not read the bundle; it finds the slot through CurrentSlotIndex, or takes
    // the single slot on the Rebirth tab. Only that slot is emptied, and the others do not move
    // up.
    subscribe(core::MsgID::SMITHY_REMOVE_ITEM, [this](int32_t, const core::BundlePtr&) {
        MeltSlot* s = m_TabIndex == TabIndex::Rebirth ? rebirthSlot() : slot(CurrentSlotIndex);
        if (s) s->ClearData();
        ui::setShown(_effectMelt, false);
    });
    subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) { RefreshValue(); });
    subscribe(core::MsgID::ARENA_SHOP_BUY, [this](int32_t, const core::BundlePtr&) { RefreshValue(); });
}

void SmithyPanel::initialize(const core::BundlePtr&) {
    // Covers the case that start has not run yet: SetTabIndex does nothing while the pointer is
    // null.
    if (!cacheData) cacheData = &CacheSmithData::GetCacheSmithData();
    SetTabIndex(tabOfMode(cacheData->smithType()));
    // SetTabIndex returns early when the tab is unchanged, so the value is refreshed separately.
    RefreshValue();
}

bool SmithyPanel::onBackKey() {
    ui::PanelManager::Instance().ChangePanel(kMainMenuPanel);
    return true;
}

// Clears only what is shown, the rebirth cost and the preview included; the model's selection is
// not touched here.
void SmithyPanel::clearAllSlots() {
    if (m_RebirthSlot) m_RebirthSlot->ClearData();
    ui::setShown(m_RebirthCost, false);
    for (auto& s : mSlots)
        if (s) s->ClearData();
    if (smithPreview) smithPreview->gameObject()->setActive(false);
}

int SmithyPanel::valueOfTab() const {
    const app::PlayerData& player = app::PlayerData::Instance();
    switch (m_TabIndex) {
        case TabIndex::Gem: return player.bead;
        case TabIndex::Pet: return player.petSoulValue;
        default: return player.soulValue;
    }
}

// Switches the view and the model's mode together. Effects are closed first, while m_TabIndex
// still names the old tab, because ending a running melt calls finishMelt, which shows the gains
// and refreshes that tab's value. Nothing happens for the current tab or while cacheData is null.
void SmithyPanel::SetTabIndex(TabIndex index) {
    if (index == m_TabIndex || !cacheData) return;
    closeEffect();
    clearAllSlots();
    struct TabLook {
        const char* label;
        const char* icon;
        Type mode;
    };
    // The Melt tab starts in MeltHero; the popup can later turn the model's mode to MeltSoul
    // without a change of tab.
    const TabLook look = index == TabIndex::Gem   ? TabLook{"Smithy_MyBeadNum_Txt", "icon_chaozhu_40", Type::MeltGem}
                         : index == TabIndex::Pet ? TabLook{"Smithy_MyPetNum_Txt", "icon_shouhun_s", Type::MeltPet}
                         : index == TabIndex::Rebirth
                             ? TabLook{"Smithy_MySoulNum_Txt", "icon_jinghun_40", Type::Rebirth}
                             : TabLook{"Smithy_MySoulNum_Txt", "icon_jinghun_40", Type::MeltHero};
    // Set before the value label is written, since valueOfTab chooses the currency by it.
    m_TabIndex = index;
    setLabel(_valueNameText, core::LanguageUtil::Get(look.label));
    setLabel(_valueText, core::LanguageUtil::Get("Common_Num", {std::to_string(valueOfTab())}));
    if (_valueIcon) _valueIcon->setSpriteName(look.icon);
    const std::pair<const engine::Ref<engine::GameObject>*, TabIndex> radios[] = {
        {&m_TabMelt, TabIndex::Melt}, {&m_TabRebirth, TabIndex::Rebirth}, {&m_TabGem, TabIndex::Gem},
        {&m_TabPet, TabIndex::Pet}};
    for (auto [tab, i] : radios)
        if (*tab) ui::setChildShown(tab->get(), "Selected", i == index);
    const bool rebirth = index == TabIndex::Rebirth;
    setLabel(_title, core::LanguageUtil::Get(rebirth ? "FreeAndRebirth_BtnRebirth" : "Smithy_Melt"));
    // clearAllSlots has just hidden the cost label, so Rebirth fills it and shows it again.
    if (rebirth) showRebirthCost();
    ui::setShown(m_RebirthCost, rebirth);
    setLabel(m_PreviewTitle, core::LanguageUtil::Get(rebirth ? "Smithy_Preview_Title_Rebirth" : "Smithy_Preview_Title_Melt"));
    cacheData->setType(look.mode);
    ui::setShown(m_PageMelt, !rebirth);
    ui::setShown(m_PageRebirth, rebirth);
    if (!rebirth) {
        ui::setShown(meltBtnRoot, index == TabIndex::Melt);
        ui::setShown(GemBtnRoot, index == TabIndex::Gem);
        ui::setShown(PetBtnRoot, index == TabIndex::Pet);
    }
    // Runs after setType, so the refresh works with the new tab's mode.
    cacheData->refreshData();
    // Only Melt has its own anchor; Gem, Pet and Rebirth share the other one.
    const engine::Ref<engine::Transform>& base =
        index == TabIndex::Melt ? m_PreviewMeltBasePos : m_PreviewRebirthBasePos;
    if (smithPreview && base) smithPreview->transform().setLocalPosition(base->localPosition());
}

void SmithyPanel::showRebirthCost() {
    setLabel(m_RebirthCost,
             core::LanguageUtil::Get("Smithy_Rebirth_Cost", {std::to_string(rebirthCost()),
                                                             std::to_string(app::PlayerData::Instance().gold)}));
}

// Runs on role updates and shop purchases as well as after results. mLastValues keeps one entry
// per currency, 0 for souls, 1 for beads and 2 for pet souls, so the text is rewritten only when
// the value differs from the last one written here. The pulse plays on each call, changed or not.
void SmithyPanel::RefreshValue() {
    if (m_TabIndex == TabIndex::Rebirth) {
        showRebirthCost();
    } else if (m_TabIndex != TabIndex::None) {
        const int slot = m_TabIndex == TabIndex::Gem ? 1 : m_TabIndex == TabIndex::Pet ? 2 : 0;
        const int value = valueOfTab();
        if (value != mLastValues[slot]) {
            setLabel(_valueText, core::LanguageUtil::Get("Common_Num", {std::to_string(value)}));
            mLastValues[slot] = value;
        }
    }
    pulseScale(_valueText ? _valueText->gameObject() : nullptr, 1.3f, 0.25f, 0.3f);
}

// Redraws the slots from the model's list, pick i into slot i. With a selection of [7, 2], slot 0
// shows position 7, slot 1 shows position 2 and the rest are emptied; picks beyond the last slot
// are not shown. Rebirth uses its single slot and the first pick.
void SmithyPanel::layoutSlots() {
    if (!cacheData) return;
    if (m_TabIndex == TabIndex::None) {
        engine::Log::error("Can not be none....");
        clearAllSlots();
        return;
    }
    const std::vector<int>& selection = cacheData->TempList();
    const Type mode = cacheData->smithType();
    if (mode == Type::Rebirth) {
        if (m_RebirthSlot) {
            m_RebirthSlot->ClearData();
            if (!selection.empty()) m_RebirthSlot->SetData(mode, selection.front(), 0);
        }
    } else {
        for (int i = 0; i < static_cast<int>(mSlots.size()); ++i) {
            if (!mSlots[i]) continue;
            mSlots[i]->ClearData();
            if (i < static_cast<int>(selection.size())) mSlots[i]->SetData(mode, selection[i], i);
        }
    }
    ui::setShown(_effectMelt, false);
}

void SmithyPanel::onRemoveSlot(int pos, int index) {
    // Stored before the model is asked, because the SMITHY_REMOVE_ITEM handler reads it, possibly
    // while removeFormList is still running.
    CurrentSlotIndex = index;
    if (cacheData) cacheData->removeFormList(pos);
}

void SmithyPanel::onToast() {
    if (!cacheData) return;
    // The message only says that a toast is due; the text follows from the model's current mode,
    // and Rebirth has none.
    switch (cacheData->smithType()) {
        case Type::MeltHero: toast("Smithy_Melt_Alert2"); break;
        case Type::MeltPet: toast("Smithy_Melt_Alert8"); break;
        case Type::MeltSoul:
        case Type::MeltPetSoul: toast("Smithy_Melt_Alert5"); break;
        case Type::MeltGem: toast("Smithy_Melt_Alert7"); break;
        default: break;
    }
}

// A selection rated below kHighQuality is melted at once; from that value on the player has to
// confirm. The OK handler reaches the model through its instance and not through this panel, so it
// does not depend on the panel still being there when the player answers.
void SmithyPanel::OnClickMelt() {
    if (!cacheData) return;
    if (cacheData->IsShowAlertColor() < kHighQuality) {
        cacheData->OnClickMelt();
        return;
    }
    auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("Smithy_Melt_Alert6"), true);
    alert->labelOK = core::LanguageUtil::Get("Smithy_Melt");
    alert->setOKHandler<int>([](int) {
        if (CacheSmithData::isInstance()) CacheSmithData::Instance().OnClickMelt();
    }, 0);
    ui::PanelManager::Instance().ShowAlert(alert);
}

void SmithyPanel::OnClickRebirth() {
    if (!cacheData) return;
    // An empty slot has position -1, and 0 is turned away too, so the dialog opens only with a
    // hero in the slot.
    if (!m_RebirthSlot || m_RebirthSlot->propPos() <= 0) {
        toast("Smithy_Rebirth_Alert");
        return;
    }
    auto alert = std::make_shared<ui::AlertData>(
        "", core::LanguageUtil::Get("Smithy_Rebirth_Confirm", {std::to_string(rebirthCost())}), true);
    alert->labelOK = core::LanguageUtil::Get("FreeAndRebirth_BtnRebirth");
    // OK makes the same model call as the melt button; on this tab the model's mode is Rebirth.
    alert->setOKHandler<int>([](int) {
        if (CacheSmithData::isInstance()) CacheSmithData::Instance().OnClickMelt();
    }, 0);
    ui::PanelManager::Instance().ShowAlert(alert);
}

// Plays the result on a fixed timetable: slot effects at 0 s, a fire copy made at 1.0 s and lit at
// 1.5 s, finishMelt at 3.2 s, and the copy destroyed at 4.0 s. Without gains it returns before the
// mask goes up, as no timer would then take the mask down.
void SmithyPanel::onMeltResult() {
    if (!cacheData || !cacheData->meltGain()) return;
    ui::setShown(m_maskCollider, true);
    if (smithPreview) smithPreview->gameObject()->setActive(false);
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound("audio/sound/wp_ronglian");
    for (auto& s : mSlots)
        if (s && s->state() == MeltSlot::SlotState::Fill) s->PlayEffect();
    // Copied, because the gains are shown only 3.2 s later, when the model's own list may have
    // changed.
    m_meltGain = *cacheData->meltGain();
    engine::Ref<SmithyPanel> self(this);
    TDEffectS = engine::Ref<script::TweenerDelay>(delay(gameObject(), 1.0f, [self] {
        if (!self) return;
        ui::setShown(self->_effectMelt, false);
        if (!self->_effectFire) return;
        engine::GameObject* parent =
            self->_effectFire->transform().parent() ? self->_effectFire->transform().parent()->gameObject() : nullptr;
        // Each melt burns a fresh copy and keeps _effectFire as the template. The copy starts
        // inactive and waits for the first of the two timers below.
        engine::GameObject* fire = engine::instantiate(*self->_effectFire, parent);
        if (!fire) return;
        fire->transform().setLocalPosition(self->_effectFire->transform().localPosition());
        fire->transform().setLocalScale({1, 1, 1});
        fire->setActive(false);
        self->m_fireCopy = engine::Ref<engine::GameObject>(fire);
        engine::Ref<engine::GameObject> copy(fire);
        // Both timers are kept in members so that closeEffect can finish them. They capture the
        // copy and not the panel, as lighting and destroying it needs nothing else.
        self->TDfireGoS = engine::Ref<script::TweenerDelay>(delay(self->gameObject(), 0.5f, [copy] {
            if (copy) copy->setActive(true);
        }));
        self->TDfireGoE = engine::Ref<script::TweenerDelay>(delay(self->gameObject(), 3.0f, [copy] {
            if (copy) engine::destroyNow(copy.get());
        }));
    }));
    TDEffectE = engine::Ref<script::TweenerDelay>(delay(gameObject(), 3.2f, [self] {
        if (self) self->finishMelt();
    }));
}

// Ends a melt, either by its timer or early through closeEffect. The gains go to the popup before
// the list is cleared, and the mask comes down so the screen can be used again.
void SmithyPanel::finishMelt() {
    clearAllSlots();
    RefreshValue();
    ui::setShown(_effectMelt, false);
    showGains(m_meltGain);
    ui::setShown(m_maskCollider, false);
    m_meltGain.clear();
}

// With no melt running the timers are null or finished and only slot effects are hidden, so
// SetTabIndex can call this on each switch.
void SmithyPanel::closeEffect() {
    // The slots come before the timers: finishing TDEffectE calls finishMelt, which empties them,
    // and they would then fail the Fill test.
    for (auto& s : mSlots)
        if (s && s->state() == MeltSlot::SlotState::Fill) s->StopPlayEffect();
    // The order matters: the fire's own timers only exist once the first one has run.
    finishTimer(TDEffectS);
    finishTimer(TDEffectE);
    // After a click at 0.3 s, the first timer has only just created these two. Finishing them
    // lights the copy and destroys it within the same call, so no fire is left behind.
    finishTimer(TDfireGoS);
    finishTimer(TDfireGoE);
}

void SmithyPanel::onRebirthResult() {
    if (!cacheData) return;
    cacheData->refreshData();
    m_meltGain = cacheData->brithGain();
    // With a hero in the slot, its effect plays for one second before the gains appear and the
    // slots are cleared; m_meltGain holds the gains meanwhile. The timer runs on the slot's own
    // object.
    if (m_RebirthSlot && m_RebirthSlot->state() == MeltSlot::SlotState::Fill) {
        m_RebirthSlot->PlayEffect();
        engine::Ref<SmithyPanel> self(this);
        delay(m_RebirthSlot->gameObject(), 1.0f, [self] {
            if (!self) return;
            showGains(self->m_meltGain);
            self->clearAllSlots();
            self->RefreshValue();
        });
        return;
    }
    clearAllSlots();
    RefreshValue();
}

void SmithyPanel::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = SmithyPanel;
    f.ref("m_btnBack", &P::m_btnBack)
        .ref("_btnSoulShop", &P::_btnSoulShop)
        .ref("_gemShopBtn", &P::_gemShopBtn)
        .ref("_petShopBtn", &P::_petShopBtn)
        .ref("meltBtnRoot", &P::meltBtnRoot)
        .ref("GemBtnRoot", &P::GemBtnRoot)
        .ref("PetBtnRoot", &P::PetBtnRoot)
        .ref("m_TabMelt", &P::m_TabMelt)
        .ref("m_TabRebirth", &P::m_TabRebirth)
        .ref("m_TabGem", &P::m_TabGem)
        .ref("m_TabPet", &P::m_TabPet)
        .ref("_slotProto", &P::_slotProto)
        .ref("m_maskCollider", &P::m_maskCollider)
        .ref("m_PageMelt", &P::m_PageMelt)
        .ref("_btnAddHero", &P::_btnAddHero)
        .ref("_btnAddSoul", &P::_btnAddSoul)
        .ref("_btnMelt", &P::_btnMelt)
        .ref("_btnAddGem", &P::_btnAddGem)
        .ref("_btnAddPet", &P::_btnAddPet)
        .ref("m_PageRebirth", &P::m_PageRebirth)
        .ref("m_BtnRebirth", &P::m_BtnRebirth)
        .ref("_effectMelt", &P::_effectMelt)
        .ref("_effectFire", &P::_effectFire)
        .ref("_valueNameText", &P::_valueNameText)
        .ref("_valueText", &P::_valueText)
        .ref("m_PreviewTitle", &P::m_PreviewTitle)
        .ref("m_RebirthCost", &P::m_RebirthCost)
        .ref("_title", &P::_title)
        .ref("_valueIcon", &P::_valueIcon)
        .ref("smithPreview", &P::smithPreview)
        .ref("m_PreviewMeltBasePos", &P::m_PreviewMeltBasePos)
        .ref("m_PreviewRebirthBasePos", &P::m_PreviewRebirthBasePos)
        .ref("_partLeft", &P::_partLeft)
        .ref("_partRight", &P::_partRight)
        .ref("m_RebirthSlotParent", &P::m_RebirthSlotParent);
}

// One call covers the panel, its slots, the preview and, through registerItemSelectPopup, the
// selection popup.
void registerSmithyComponents() {
    engine::ComponentTypes::add<SmithyPanel>("SmithyPanel");
    engine::ComponentTypes::add<MeltSlot>("MeltSlot");
    engine::ComponentTypes::add<SmithPreview>("SmithPreview");
    registerItemSelectPopup();
}

}  // namespace features::shop
