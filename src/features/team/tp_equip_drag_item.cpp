// The slot rows of the team panel's equipment, jewel and training tabs.
#include <cstdio>

#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/team/team_services.h"
#include "features/team/team_tab_views.h"
#include "gui/label.h"
#include "ui/framework/widget_ops.h"

namespace features::team {

namespace {

// Without the config table the default required level applies, so the gate still has a number to
// compare with.
int moduleUnlock(const std::string& key) {
    auto table = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    return table ? table->GetModuleUnlockLevel(key) : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
}

// May give null, so callers have to test the result before reading a name or the percentage flag.
std::shared_ptr<const config::ProperityConfig::ProperityConfigData> propertyOf(int type) {
    auto table = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    return table ? table->getProperity(type) : nullptr;
}

}  // namespace

void TpEquipDragItem::describe(engine::Fields& f) {
    f.ref("mGoLock", &TpEquipDragItem::mGoLock)
        .ref("mTranItem", &TpEquipDragItem::mTranItem)
        .ref("mLabelName", &TpEquipDragItem::mLabelName)
        .ref("mLabelProty1", &TpEquipDragItem::mLabelProty1)
        .ref("mLabelValue1", &TpEquipDragItem::mLabelValue1)
        .ref("mLabelProty2", &TpEquipDragItem::mLabelProty2)
        .ref("mLabelValue2", &TpEquipDragItem::mLabelValue2)
        .ref("mLabelTip", &TpEquipDragItem::mLabelTip)
        .ref("mLabelClick", &TpEquipDragItem::mLabelClick)
        .ref("mGoDrag", &TpEquipDragItem::mGoDrag)
        .ref("mGoUpTip", &TpEquipDragItem::mGoUpTip)
        .ref("mGoCanEquip", &TpEquipDragItem::mGoCanEquip);
}

// Percentages are stored in hundredths of a percent and printed with no more decimals than they
// need: 1200 gives "12%", 1250 gives "12.5%" and 1234 gives "12.34%". A flat 1250 stays "1250".
std::string TpEquipDragItem::calcValue(bool isPercent, int value) {
    if (!isPercent) return std::to_string(value);
    const int decimals = value % 100 == 0 ? 0 : value % 10 == 0 ? 1 : 2;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f%%", decimals, static_cast<double>(value) * 0.01);
    return buffer;
}

// A property that can't be found gives an empty name, and its value is then printed as a flat
// number.
std::pair<std::string, std::string> TpEquipDragItem::attrText(const base::AttrPair& pair) {
    auto property = propertyOf(pair.type);
    return {property ? property->properityName : std::string(),
            "+" + calcValue(property && property->properityPercentage != 0, pair.value)};
}

// Maps an equipment slot, counted from 1, to the item that clickTarget hands to the collect popup
// when the player has nothing to wear there. Other indexes give 0.
int TpEquipDragItem::onGetItemIdByIndex(int index) {
    switch (index) {
        case 1: return 11200;
        case 2: return 12200;
        case 3: return 13200;
        case 4: return 14200;
        default: return 0;
    }
}

// Only jewels have a level per slot: slot 2 looks up "JEWEL_UNLOCK_POS2". Advance rows do not use
// this, since onInitAdvance is given their lock level.
int TpEquipDragItem::getLimitLevel() const {
    switch (mType) {
        case EquipType::Equip: return moduleUnlock("EQUIP_UNLOCK");
        case EquipType::Token: return moduleUnlock("Plunder_Token");
        case EquipType::Jewel: return moduleUnlock("JEWEL_UNLOCK_POS" + std::to_string(mIndex));
        default: return 0;
    }
}

void TpEquipDragItem::hideCard() {
    // Hidden by scale rather than switched off; showCard restores the scale when the row has an
    // item again.
    if (mItemCard) mItemCard->gameObject()->transform().setLocalScale({0, 0, 0});
}

void TpEquipDragItem::showCard(int itemId) {
    // The card is made on first use and then reused for every item the row shows. Without
    // mTranItem there is no card, but the name below is still filled in.
    if (!mItemCard && mTranItem) {
        if (items::ItemCard* card =
                items::ItemCard::createItemCard(items::ItemCard::CardSize::Small)) {
            card->gameObject()->setParent(mTranItem.get(), false);
            card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
            mItemCard = card;
        }
    }
    if (items::ItemCard* card = mItemCard.get()) {
        card->gameObject()->transform().setLocalScale({0.5f, 0.5f, 0.5f});
        card->setItemId(itemId);
    }
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item = items ? items->getItemConfigData(itemId) : nullptr;
    if (gui::UILabel* name = mLabelName.get()) {
        // An item missing from the config clears the name, so the previous item's name does not
        // stay; the color is left, as there is no text to see it on.
        name->setText(item ? item->ItemName : std::string());
        if (item) name->setColor(core::ConstDefine::GetColor(item->ItemColor));
    }
}

// Shows at most two pairs and ignores further ones. The second pair's labels are always rewritten
// or cleared, while keepFirstWhenMissing lets the first pair's old text stand.
void TpEquipDragItem::showAttrs(const std::vector<base::AttrPair>& attrs,
                                bool keepFirstWhenMissing) {
    auto line = [](const base::AttrPair& pair, const engine::Ref<gui::UILabel>& name,
                   const engine::Ref<gui::UILabel>& value) {
        const auto [n, v] = attrText(pair);
        ui::setText(name, n);
        ui::setText(value, v);
    };
    // The first pair needs a positive type and a positive value; for the second, a positive type
    // and a value other than zero are enough.
    if (!attrs.empty() && attrs[0].type > 0 && attrs[0].value > 0)
        line(attrs[0], mLabelProty1, mLabelValue1);
    else if (!keepFirstWhenMissing) {
        ui::setText(mLabelProty1, "");
        ui::setText(mLabelValue1, "");
    }
    if (attrs.size() > 1 && attrs[1].value != 0 && attrs[1].type > 0) {
        line(attrs[1], mLabelProty2, mLabelValue2);
    } else {
        ui::setText(mLabelProty2, "");
        ui::setText(mLabelValue2, "");
    }
}

void TpEquipDragItem::onInitEquip(EquipType type, int teamPos, int index) {
    mType = type;
    mTeamPos = teamPos;
    mIndex = index;
    // The three values stored above are all that onRefresh needs, so it can be called again later
    // without arguments.
    onRefresh();
}

void TpEquipDragItem::onRefresh() {
    // Advance rows are drawn by onRefershAdvance, which in turn ignores all other types, so
    // calling the wrong one changes nothing.
    if (mType == EquipType::Advance || mType == EquipType::None) return;
    limitLevel = getLimitLevel();
    // Cleared before the early returns below; otherwise clickTarget could open a popup for the
    // item of the slot this row showed earlier.
    props.reset();
    mItemId = -1;
    mCanWear = false;
    const app::PlayerData& player = app::PlayerData::Instance();
    // A package position below 1 counts as no hero, as does a missing team.
    const bool hasHero = player.heroTeam && player.heroTeam->getHeroPosAtTeamIndex(mTeamPos) >= 1;
    if (!hasHero) {
        engine::Log::error(" the teamPos is Errow : " + std::to_string(mTeamPos));
        // A row reused across slots shows nothing of the previous slot, and ignores clicks.
        hideCard();
        for (auto* label : {&mLabelProty1, &mLabelValue1, &mLabelProty2, &mLabelValue2, &mLabelName, &mLabelTip,
                            &mLabelClick})
            ui::setText(*label, "");
        if (mGoLock) mGoLock->setActive(false);
        if (mGoCanEquip) mGoCanEquip->setActive(true);
        // This is what makes the row ignore clicks: clickTarget gives up when currentLevel is
        // below limitLevel. The limit is raised to at least 0 because a limit of -1 would not be
        // above the -1 set here.
        currentLevel = -1;
        if (limitLevel < 0) limitLevel = 0;
        return;
    }
    currentLevel = player.level;
    // The same comparison as in clickTarget, so a row drawn as locked also ignores clicks. With a
    // limit of 20, level 19 is locked and level 20 is open.
    if (currentLevel < limitLevel) {
        if (mGoLock) mGoLock->setActive(true);
        if (mGoUpTip) mGoUpTip->setActive(false);
        hideCard();
        onSetNullInfo(false, false);
        return;
    }
    if (mGoLock) mGoLock->setActive(false);
    if (mGoUpTip) mGoUpTip->setActive(true);
    const EquipRowInfo info = teamServices().equipRowInfo(static_cast<int>(mType), mTeamPos, mIndex);
    mCanWear = info.canWear;
    // Active for each empty slot, whether or not something fits it; canWear only chooses the texts
    // and the click's target.
    if (mGoCanEquip) mGoCanEquip->setActive(info.itemId <= 0);
    if (info.itemId <= 0) {
        onSetNullInfo(true, info.canWear);
        return;
    }
    // Kept for clickTarget, which passes it to the jewel popup. On an empty slot it stays null
    // from the reset above.
    props = info.grid;
    mItemId = info.itemId;
    ui::setText(mLabelTip, "");
    ui::setText(mLabelClick, core::LanguageUtil::Get(mType == EquipType::Jewel ? "HeroTeamPopup_Jewel_JewelWear"
                                                                           : "HeroTeamPopup_Equip_ClickUp"));
    showAttrs(info.attrs, false);
    showCard(info.itemId);
}

void TpEquipDragItem::onInitAdvance(int itemId, int isWear, int index, int teamPos, int lockLevel) {
    mType = EquipType::Advance;
    mItemId = itemId;
    mIsWear = isWear;
    mIndex = index;
    mTeamPos = teamPos;
    // Taken from the caller instead of the unlock table. When the item is not worn, a positive
    // level shows the lock and a negative one marks the slot as open.
    limitLevel = lockLevel;
    onRefershAdvance();
}

void TpEquipDragItem::onRefershAdvance() {
    if (mType != EquipType::Advance) return;
    if (mIsWear < 1) {
        // An item id below 1 locks the row whatever the level. An id of 1 or more with lock level
        // 30 shows the lock and the level text; with -1 it shows the texts of an open slot.
        if (mGoLock) mGoLock->setActive(mItemId < 1 || limitLevel > 0);
        onSetNullInfo(mItemId >= 1 && limitLevel < 0, false);
        return;
    }
    showCard(mItemId);
    if (mGoLock) mGoLock->setActive(false);
    ui::setText(mLabelTip, "");
    ui::setText(mLabelClick, "");
    // For this type the last argument is the item id, not the slot index that onRefresh passes.
    const EquipRowInfo info = teamServices().equipRowInfo(static_cast<int>(EquipType::Advance), mTeamPos, mItemId);
    // The card and name are already drawn at this point; only the property labels keep their
    // earlier text.
    if (info.attrs.empty()) {
        engine::Log::error(" can not find awkeRecipe by advanceID : " + std::to_string(mItemId));
        return;
    }
    // A recipe without a first property keeps the first pair's text.
    showAttrs(info.attrs, true);
}

// Draws a row without a worn item. An open slot gets a tip and a click text chosen by type and by
// whether something can be worn; a locked one gets the level it opens at. canWear has no effect on
// Advance rows, which look in the pack themselves.
void TpEquipDragItem::onSetNullInfo(bool unLock, bool canWear) {
    hideCard();
    for (auto* label : {&mLabelProty1, &mLabelValue1, &mLabelProty2, &mLabelValue2, &mLabelName}) ui::setText(*label, "");
    if (unLock) {
        const char* tip = "";
        const char* click = "";
        switch (mType) {
            case EquipType::Equip:
                tip = canWear ? "HeroTeamPopup_Equip_EquipHave" : "HeroTeamPopup_Equip_EquipNone";
                click = canWear ? "HeroTeamPopup_Equip_ToEquip" : "HeroTeamPopup_Common_ToGet";
                break;
            case EquipType::Token:
                tip = canWear ? "HeroTeamPopup_Token_TokenCan" : "HeroTeamPopup_Token_TokenNone";
                click = canWear ? "HeroTeamPopup_Equip_ToToken" : "HeroTeamPopup_Common_ToGet";
                break;
            case EquipType::Jewel:
                tip = canWear ? "HeroTeamPopup_Jewel_JewelCan" : "HeroTeamPopup_Jewel_JewelNone";
                click = canWear ? "HeroTeamPopup_Jewel_ToJewel" : "HeroTeamPopup_Common_ToGet";
                break;
            case EquipType::Advance: {
                // The pack is asked only if it already exists, so drawing a row does not reach for
                // it too early; without it the item counts as not owned.
                const bool owned = items::PackData::isInstance() &&
                                   items::PackData::Instance().GetPropNumById(mItemId, true) >= 1;
                tip = owned ? "HeroTeamPopup_Advance_CanWear" : "HeroTeamPopup_Advance_EquipNone";
                click = owned ? "HeroTeamPopup_Advance_EquipToWear" : "HeroTeamPopup_Advance_EquipToget";
                break;
            }
            case EquipType::None: break;
        }
        ui::setText(mLabelTip, *tip ? core::LanguageUtil::Get(tip) : std::string());
        ui::setText(mLabelClick, *click ? core::LanguageUtil::Get(click) : std::string());
        return;
    }
    const std::string unlock = core::LanguageUtil::Get("HeroTeamPopup_Common_Unlock", {std::to_string(limitLevel)});
    if (mType == EquipType::Advance) {
        // With no item id there is no level to wait for, so the tip says that the hero is not
        // awake instead of naming one.
        ui::setText(mLabelTip, mItemId < 1 ? core::LanguageUtil::Get("HeroAwakePopup_notAwakeTip") : unlock);
        ui::setText(mLabelClick, "");
        return;
    }
    // A limit below 1 is not worth naming, so the tip is left blank.
    ui::setText(mLabelTip, limitLevel >= 1 ? unlock : std::string());
}

// Decides what a click opens without opening it; an empty path means the click does nothing.
// Equipment and token rows try the worn item first, then something to wear, then the collect
// popup. An empty equipment slot 2 with nothing to wear gives "panels/ItemCollectPopup" with
// item_id 12200.
std::pair<std::string, core::BundlePtr> TpEquipDragItem::clickTarget() const {
    if (currentLevel < limitLevel) return {};
    core::BundlePtr bundle = core::Bundle::create();
    // Holds for types filled by onRefresh, where mItemId is positive only for a worn item. An
    // Advance row has an id before the item is worn, so its case goes by mIsWear.
    const bool worn = mItemId > 0;
    switch (mType) {
        case EquipType::Equip:
            if (worn) {
                bundle->setValue("teamPos", mTeamPos);
                bundle->setValue("type", 1);
                bundle->setValue("index", mIndex);
                return {"panels/EquipDetailPopup", bundle};
            }
            if (mCanWear) {
                bundle->setValue("teamPos", mTeamPos);
                bundle->setValue("index", mIndex);
                return {"panels/EquipChangePopup", bundle};
            }
            bundle->setValue("item_id", onGetItemIdByIndex(mIndex));
            return {"panels/ItemCollectPopup", bundle};
        case EquipType::Token:
            if (worn) {
                // The keys here are spelled differently from those for EquipChangePopup below.
                // They are part of what each popup is given, so they can't be unified on this side
                // alone.
                bundle->setValue("TeamPos", mTeamPos);
                bundle->setValue("TokenIndex", mIndex);
                return {"panels/TokenPopup", bundle};
            }
            if (mCanWear) {
                bundle->setValue("teamPos", mTeamPos);
                bundle->setValue("index", mIndex);
                // Tokens share the change popup with equipment and add this type; the equipment
                // case sends none.
                bundle->setValue("type", 2);
                return {"panels/EquipChangePopup", bundle};
            }
            bundle->setValue("item_id", mIndex == 1 ? 401 : 402);
            return {"panels/ItemCollectPopup", bundle};
        case EquipType::Jewel:
            // A worn jewel and one that could be worn open the same popup; the difference is that
            // "jewel_data" goes along only when the refresh received a grid.
            if (worn || mCanWear) {
                bundle->setValue("teamPos", mTeamPos);
                bundle->setValue("index", mIndex);
                if (props) bundle->setValue("jewel_data", props);
                return {"panels/JewelInlayPopup", bundle};
            }
            bundle->setValue("item_id", 404);
            return {"panels/ItemCollectPopup", bundle};
        case EquipType::Advance: {
            const app::PlayerData& player = app::PlayerData::Instance();
            // Looked up at the click, not at the refresh, because the popup takes the hero's
            // package position and the team may have changed in between.
            const int heroPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(mTeamPos) : -1;
            if (mItemId <= 0 || heroPos < 1) return {};
            bundle->setValue("itemId", mItemId);
            bundle->setValue("heroPos", heroPos);
            bundle->setValue("index", mIndex);
            bundle->setValue("equiped", mIsWear > 0);
            return {"panels/AwakeEquipPopup", bundle};
        }
        case EquipType::None: break;
    }
    return {};
}

void TpEquipDragItem::onClick() {
    auto [path, bundle] = clickTarget();
    if (path.empty()) return;
    core::callIfSet(teamServices().showPopup, path, std::move(bundle));
}

void TpEquipDragItem::onPress(bool pressed) {
    // Press and drag go to the same object, so that mGoDrag gets the whole gesture when it starts
    // on a row.
    if (mGoDrag) engine::deliver(*mGoDrag, engine::Message::press(pressed));
}

void TpEquipDragItem::onDrag(engine::Vec2 delta) {
    if (mGoDrag) engine::deliver(*mGoDrag, engine::Message::drag(delta));
}

}  // namespace features::team
