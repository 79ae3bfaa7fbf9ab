/*
 * Builds selectable entries by cloning a prototype and keeps the player's ticks in a working copy,
 * tempList, with mMode as its kind. initialize copies both from CacheSmithData, fills the pages
 * and opens the one that fits the mode. Entries report clicks through a callback to ClickItem,
 * which edits the copy and the tick marks; refresh then redraws the count. confirm writes mode and
 * list into the model and sends the message on which SmithyPanel lays out its slots again.
 */
#include "features/shop/smithy/item_select_popup.h"

#include <algorithm>

#include "app/hero_data/soul_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/items/item_config.h"
#include "features/items/selectable_item.h"
#include "features/shop/smithy/scale_pulse.h"
#include "gui/label.h"
#include "script/tweeners.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::shop {

namespace {
constexpr float kRowStep = 135;
constexpr int kPetSoulItemType = 105;

void setLabel(const engine::Ref<gui::UILabel>& label, std::string_view key) {
    if (label) label->setText(core::LanguageUtil::Get(key));
}

// Whether a soul grid may be listed: its soul record exists and the item of its soul is there
// and is no pet soul.
bool listableSoul(const module_props::PBPropsGrid2& grid) {
    // A missing config counts as a missing soul record, so without it no soul is listed.
    auto souls = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
    auto soul = souls ? souls->getSoulConfigDataBySoulId(grid.props().props_info().props_info_id()) : nullptr;
    if (!soul) return false;
    auto item = features::items::ownItemRecordOf(soul->SoulId);
    return item && item->ItemType != kPetSoulItemType;
}
}  // namespace

void ItemSelectPopup::bindEvents() {
    onClick(_closeBtn.get(), [this] { close(); });
    onClick(_confirmBtn.get(), [this] { confirm(); });
    onClick(_tabHero.get(), [this] { ShowPage(SmithType::MeltHero); });
    onClick(_tabSoul.get(), [this] { ShowPage(SmithType::MeltSoul); });
}

bool ItemSelectPopup::selected(int pos) const {
    return std::find(tempList.begin(), tempList.end(), pos) != tempList.end();
}

// Clones a prototype under its own parent and wires the clicks to this popup. Rows go down from y
// 0 in steps of 135, so index 2 sits at y -270. Returns null when the clone fails or has no
// SelectableItem, and the callers skip that entry.
features::items::SelectableItem* ItemSelectPopup::copyOf(features::items::SelectableItem& proto,
                                                         int index) {
    engine::GameObject* parent =
        proto.transform().parent() ? proto.transform().parent()->gameObject() : nullptr;
    engine::GameObject* go = engine::instantiate(*proto.gameObject(), parent);
    if (!go) return nullptr;
    go->setActive(true);
    go->transform().setLocalScale({1, 1, 1});
    go->transform().setLocalPosition({0, -kRowStep * index, 0});
    auto* item = go->getComponent<features::items::SelectableItem>();
    if (!item) return nullptr;
    engine::Ref<ItemSelectPopup> self(this);
    item->SetClickCallback([self](SmithType kind, features::items::SelectableItem& entry) {
        if (self) self->ClickItem(kind, entry);
    });
    return item;
}

// A null list means no candidates and leaves only the prototype to hide. ticks tells whether
// tempList holds positions from this page: in MeltSoul mode it holds soul positions, and a hero
// with the same number must not appear ticked.
void ItemSelectPopup::buildHeroes(const std::vector<module_hero::PBHero>* list, bool ticks) {
    if (!_heroProto) return;
    if (list) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            features::items::SelectableItem* item = copyOf(*_heroProto, static_cast<int>(i));
            if (!item) continue;
            item->SetHeroData((*list)[i], static_cast<int>(mMode));
            item->InitState(ticks && selected(item->getPropPos()));
            m_heroItems.emplace_back(item);
        }
    }
    // The prototype is no candidate itself: left visible, it would cover the entry at row 0.
    _heroProto->transform().setLocalPosition({0, 0, 0});
    _heroProto->gameObject()->setActive(false);
}

// The row comes from the list index, not from the number of entries made: if the second of three
// souls is refused, the others sit at y 0 and -270.
void ItemSelectPopup::buildSouls(const std::vector<module_props::PBPropsGrid2>& list, bool souls) {
    if (!_soulProto) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (souls && !listableSoul(list[i])) continue;  // the row stays empty
        features::items::SelectableItem* item = copyOf(*_soulProto, static_cast<int>(i));
        if (!item) continue;
        if (souls)
            item->InitSoulData(&list[i], static_cast<int>(SmithType::MeltSoul));
        else
            item->InitEquipData(&list[i], static_cast<int>(SmithType::MeltGem));
        item->InitState(selected(item->getPropPos()));
        m_soulItems.emplace_back(item);
    }
    _soulProto->transform().setLocalPosition({0, 0, 0});
    _soulProto->gameObject()->setActive(false);
}

void ItemSelectPopup::initialize(const core::BundlePtr&) {
    cacheData = &CacheSmithData::GetCacheSmithData();
    setLabel(_title, "Smithy_Melt");
    mMode = cacheData->smithType();
    tempList = cacheData->TempList();
    switch (mMode) {
        case SmithType::MeltHero:
        case SmithType::MeltSoul:
            buildHeroes(&cacheData->CanMeltHeros(), mMode == SmithType::MeltHero);
            buildSouls(cacheData->CanMeltSouls(), true);
            setLabel(_tabHeroLable, "HeroButton_Hero");
            setLabel(_ChooseTip, "Smithy_Chosen_Txt");
            ui::setShown(_tabSoul, true);
            ShowPage(mMode);
            break;
        case SmithType::Rebirth:
            // Without a value a null list is passed and the hero page stays empty.
            buildHeroes(cacheData->CanBrithHeroes() ? &*cacheData->CanBrithHeroes() : nullptr, true);
            setLabel(_title, "FreeAndRebirth_BtnRebirth");
            setLabel(_tabHeroLable, "HeroButton_Hero");
            setLabel(_ChooseTip, "Smithy_Chosen_Txt");
            ui::setShown(_tabSoul, false);
            ShowPage(SmithType::MeltHero);
            break;
        case SmithType::MeltGem:
            buildSouls(cacheData->CanMeltGem(), false);
            setLabel(_tabHeroLable, "Gem_text");
            setLabel(_ChooseTip, "Smithy_Chosen_gem_Txt");
            ui::setShown(_tabSoul, false);
            // Gems share the soul page, so MeltSoul only names the page here; mMode stays MeltGem.
            ShowPage(SmithType::MeltSoul);
            break;
        default:  // MeltPet, MeltPetSoul
            buildHeroes(&cacheData->CanMeltHeros(), true);
            setLabel(_tabHeroLable, "HeroButton_Pet");
            setLabel(_ChooseTip, "Smithy_Chosen_Pet_Txt");
            ui::setShown(_tabSoul, false);
            ShowPage(SmithType::MeltHero);
            break;
    }
    refresh();
}

void ItemSelectPopup::ShowPage(SmithType kind) {
    // tabIndex starts as None, so the first call gets through; a repeated call for the shown page
    // does not replay the slide.
    if (kind == tabIndex) return;
    tabIndex = kind;
    ui::setShown(_pageHero, kind == SmithType::MeltHero);
    ui::setShown(_pageSoul, kind == SmithType::MeltSoul);
    ui::setChildShown(_tabHero.get(), "Selected", kind == SmithType::MeltHero);
    ui::setChildShown(_tabSoul.get(), "Selected", kind == SmithType::MeltSoul);
    auto& items = kind == SmithType::MeltHero ? m_heroItems : m_soulItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        engine::Transform& t = items[i]->transform();
        // Only x is animated, from 640 to a fixed 0, so a slide restarted halfway still ends in
        // place. The delay grows by 0.05 s per entry: index 3 waits 0.15 s.
        const engine::Vec3 end = t.localPosition();
        t.setLocalPosition({640, end.y, end.z});
        auto* move = script::TweenerPosition::To(*items[i]->gameObject(), 0.25f, {0, end.y, end.z});
        if (move) move->delay = 0.05f * static_cast<float>(i);
    }
}

// Keeps tempList and the tick marks in step. With [4, 9] picked in MeltHero, a soul at position 3
// gives MeltSoul and [3], while a second click on hero 4 leaves [9]. At the limit a further pick
// is ignored until another entry is unticked; in Rebirth, with a limit of 1, a second pick does
// not replace the first.
void ItemSelectPopup::ClickItem(SmithType kind, features::items::SelectableItem& item) {
    const int pos = item.getPropPos();
    if (kind != mMode) {
        tempList.clear();
        mMode = kind;
        for (auto* list : {&m_heroItems, &m_soulItems})
            for (auto& entry : *list)
                if (entry) entry->setSelected(false);
        item.setSelected(true);
        tempList.push_back(pos);
    } else if (selected(pos)) {
        std::erase(tempList, pos);
        item.setSelected(false);
    } else if (static_cast<int>(tempList.size()) < limit()) {
        tempList.push_back(pos);
        item.setSelected(true);
    }
    refresh();
}

// Shows the count against the limit, such as 1/1 for a chosen rebirth hero. It runs after each
// click, so the label pulses even when the pick was refused.
void ItemSelectPopup::refresh() {
    if (!_labelAmount) return;
    _labelAmount->setText(std::to_string(tempList.size()) + "/" + std::to_string(limit()));
    pulseScale(_labelAmount->gameObject(), 1.2f, 0.2f, 0.1f);
}

void ItemSelectPopup::confirm() {
    if (cacheData) {
        if (cacheData->smithType() != mMode) cacheData->setType(mMode);
        cacheData->SetValueToList(tempList);
    }
    // Sent after both writes, because SmithyPanel::layoutSlots reads the mode and the selection
    // from the model.
    core::MsgManager::Instance().SendMsg(core::MsgID::SMITHY_REFRESH_SOLT_UI);
    close();
}

void ItemSelectPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool ItemSelectPopup::onBackKey() {
    close();
    return true;
}

void ItemSelectPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = ItemSelectPopup;
    f.ref("_tabHero", &P::_tabHero)
        .ref("_tabSoul", &P::_tabSoul)
        .ref("_closeBtn", &P::_closeBtn)
        .ref("_confirmBtn", &P::_confirmBtn)
        .ref("_pageHero", &P::_pageHero)
        .ref("_pageSoul", &P::_pageSoul)
        .ref("_tabHeroLable", &P::_tabHeroLable)
        .ref("_labelAmount", &P::_labelAmount)
        .ref("_title", &P::_title)
        .ref("_ChooseTip", &P::_ChooseTip)
        .ref("_heroProto", &P::_heroProto)
        .ref("_soulProto", &P::_soulProto);
}

void registerItemSelectPopup() { engine::ComponentTypes::add<ItemSelectPopup>("ItemSelectPopup"); }

}  // namespace features::shop
