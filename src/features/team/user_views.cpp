/*
 * Fills two read-only views of another player's hero from one hero detail record: the attributes,
 * talents, bonds and skills in UserInfos, the awakening pieces in UserAdvances. InitInfos is the
 * entry point of both; it looks up the hero's table record by id and writes the widgets that the
 * templates bound through describe. UserAdvances copies its rows on the first call, then gives the
 * slots and the rows the same state through UserAdvanceItem::setItemInfo. That method decides
 * between locked, missing and worn, and keeps one card per item for later calls. Missing table
 * data ends a fill early, in the awakening view with a log line.
 */
#include "features/team/user_views.h"

#include <cstdio>

#include "app/game_status.h"
#include "app/hero_data/hero_awake_config.h"
#include "app/hero_data/hero_config.h"
#include "assets/atlas/icon_atlas.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/heroes/hero_detail_views.h"
#include "features/heroes/hero_join_lists.h"
#include "features/items/hero_picture.h"
#include "features/items/item_config.h"
#include "features/team/team_services.h"
#include "features/team/team_tab_views.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/scroll_view.h"
#include "gui/texture_widget.h"
#include "gui/widget.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::team {

namespace {

// Puts a scrolled list back where it started: the scroll view moved the panel's object by the
// amount it shifted the clip offset back, so undoing both restores the first page.
void resetScroll(gui::UIPanel* panel) {
    // The template may leave the panel unbound; there is then nothing to reset.
    if (panel == nullptr) return;
    // The movement is stopped first, or leftover momentum could carry the list away again after
    // the reset.
    if (auto* scroll = panel->gameObject()->getComponent<gui::UIScrollView>()) scroll->cancelMovement();
    // The offset is read before it is zeroed below, because the position is corrected by it. A
    // panel scrolled to y 300 has a clip offset of y -300, and their sum puts it back at y 0.
    const engine::Vec2 offset = panel->clipOffset();
    const engine::Vec3 at = panel->transform().localPosition();
    panel->transform().setLocalPosition({at.x + offset.x, at.y + offset.y, at.z});
    panel->setClipOffset({0, 0});
}

// Base depth handed to the depth fixer for the card inside a slot or row.
constexpr int kItemCardDepth = 7;
constexpr int kItemCardType = 2;  // a plain item card

}  // namespace

// ---- UserBase ----

void UserBase::describe(engine::Fields& f) {
    // The enum travels as an int in the templates, so it is cast in both directions.
    f.property<UserBase, int>(
        "mType", [](const UserBase& b) { return static_cast<int>(b.mType); },
        [](UserBase& b, int v) { b.mType = static_cast<userType>(v); });
}

// ---- UserInfos ----

void UserInfos::describe(engine::Fields& f) {
    // The base's fields are described first, so that mType can be read for this view as well.
    UserBase::describe(f);
    // The strings are the templates' field keys; a member may be renamed, but its string has to
    // stay as it is spelled.
    f.ref("mTpPanel", &UserInfos::mTpPanel)
        .ref("mTpDragPanel", &UserInfos::mTpDragPanel)
        .ref("mTransDragRoot", &UserInfos::mTransDragRoot)
        .ref("mLabelBlood", &UserInfos::mLabelBlood)
        .ref("mLabelAtcType", &UserInfos::mLabelAtcType)
        .ref("mLabelAtc", &UserInfos::mLabelAtc)
        .ref("mLabelwDef", &UserInfos::mLabelwDef)
        .ref("mLabelfDef", &UserInfos::mLabelfDef)
        .ref("mLabelCommonTitle", &UserInfos::mLabelCommonTitle)
        .ref("mLabelCommonDes", &UserInfos::mLabelCommonDes)
        .ref("mLabelSpeTitle", &UserInfos::mLabelSpeTitle)
        .ref("mLabelSpeDes", &UserInfos::mLabelSpeDes)
        .ref("mTexCommon", &UserInfos::mTexCommon)
        .ref("mTexSpecil", &UserInfos::mTexSpecil)
        .ref("mTransTalent", &UserInfos::mTransTalent)
        .ref("mTeamTalent", &UserInfos::mTeamTalent)
        .ref("mUserJoins", &UserInfos::mUserJoins);
}

// The scrolling panel lies one step above the view's own panel: a main depth of 10 gives 11 and
// 12.
void UserInfos::setDepth(int mainDepth) {
    if (mTpPanel) mTpPanel->setDepth(mainDepth + 1);
    if (mTpDragPanel) mTpDragPanel->setDepth(mainDepth + 2);
}

void UserInfos::InitInfos(const module_hero::PBHeroDetailInfo& Info) {
    const int heroId = Info.simple_info().hero_id();
    // Another hero of the list keeps the scroll only when it is the same hero.
    if (heroId != mHeroId) {
        // The id starts at -1, so the first hero shown also goes through this reset. Filling the
        // view again with the same hero leaves the player's scroll position alone.
        mHeroId = heroId;
        if (mTransDragRoot) mTransDragRoot->setLocalPosition(mStartPos);
        resetScroll(mTpDragPanel.get());
    }
    // Texts and skills need the table record as well as the message, so an unknown hero id stops
    // here, after the scroll reset and before any text is written.
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
    if (!record) return;
    const module_hero::PBHeroFightInfo& fight = Info.fight_info();
    ui::setText(mLabelBlood, std::to_string(fight.hp()));
    ui::setText(mLabelAtc, std::to_string(fight.atk()));
    ui::setText(mLabelwDef, std::to_string(fight.wuli_def()));
    ui::setText(mLabelfDef, std::to_string(fight.fashu_def()));
    // An atkType of 1 selects the first text; every other value falls to the second.
    ui::setText(mLabelAtcType, core::LanguageUtil::Get(record->atkType == 1 ? "EM_WULI_ATC" : "EM_FASHU_ATC"));
    if (mTeamTalent) {
        // The call fills the talent block and returns the height used to place what comes below
        // it.
        const float height = mTeamTalent->SetTalentDetails(record->seriesId, record->evolution);
        if (mUserJoins && mTransTalent) {
            // The bonds follow the talents.
            engine::Vec3 at = mUserJoins->transform().localPosition();
            // Only y changes; x and z stay as the template set them. With the talents at y -100
            // and a height of 200, the bonds go to -100 - 200 + 45 = -255.
            at.y = mTransTalent->localPosition().y - height + 45;
            mUserJoins->transform().setLocalPosition(at);
        }
    }
    if (mUserJoins) mUserJoins->SetContent(Info);
    // The first skill id fills the common part and the second the special part. A hero with fewer
    // ids leaves the remaining part untouched.
    if (!record->skillIds.empty())
        showSkillPart(record->skillIds[0], false, mLabelCommonTitle, mLabelCommonDes, mTexCommon, mIconPath1);
    if (record->skillIds.size() > 1)
        showSkillPart(record->skillIds[1], true, mLabelSpeTitle, mLabelSpeDes, mTexSpecil, mIconPath2);
}

// Runs when the component goes away and gives back the paths held in mIconPath1 and mIconPath2,
// the members handed to showSkillPart. An empty path means that no icon is held for that part.
void UserInfos::onDestroy() {
    // The icons are the atlas's: giving back the paths is their unloading.
    if (!assets::IconAtlas::isInstance()) return;
    // Each path is released on its own, since a hero with a single skill may have set just the
    // first.
    if (!mIconPath1.empty()) assets::IconAtlas::Instance().releaseItem(mIconPath1);
    if (!mIconPath2.empty()) assets::IconAtlas::Instance().releaseItem(mIconPath2);
}

// ---- UserAdvanceItem ----

void UserAdvanceItem::describe(engine::Fields& f) {
    // Only what the template supplies is listed. The card, the lock state and the drag target are
    // set while running.
    f.property<UserAdvanceItem, int>(
         "_AdvanceType", [](const UserAdvanceItem& b) { return static_cast<int>(b._AdvanceType); },
         [](UserAdvanceItem& b, int v) { b._AdvanceType = static_cast<AdvanceItemType>(v); })
        .ref("_goLock", &UserAdvanceItem::_goLock)
        .ref("_transRoot", &UserAdvanceItem::_transRoot)
        .ref("_labelHaveNone", &UserAdvanceItem::_labelHaveNone)
        .ref("_labelPropety1", &UserAdvanceItem::_labelPropety1)
        .ref("_labelValue1", &UserAdvanceItem::_labelValue1)
        .ref("_labelPropety2", &UserAdvanceItem::_labelPropety2)
        .ref("_labelValue2", &UserAdvanceItem::_labelValue2)
        .ref("_labelItemName", &UserAdvanceItem::_labelItemName);
}

// Static and free of widgets, so the text can be produced without an item.
std::string UserAdvanceItem::valueText(int value, bool percentage) {
    if (!percentage) return std::to_string(value);
    // Trailing zeros are dropped by choosing the number of decimals: 1200 gives 12%, 1250 gives
    // 12.5% and 1234 gives 12.34%.
    const int decimals = value % 100 == 0 ? 0 : (value % 10 == 0 ? 1 : 2);
    // The longest int gives 13 characters, as in -21474836.48%, so the buffer cannot cut the text.
    char buffer[32];
    // Single precision, as the tables' values are.
    std::snprintf(buffer, sizeof buffer, "%.*f%%", decimals,
                  static_cast<double>(static_cast<float>(value) * 0.01f));
    return buffer;
}

// setItemInfo empties all labels before it writes, so each of its branches sets only the texts it
// needs and nothing stays from the former item.
void UserAdvanceItem::clearLabels() {
    for (const auto* label :
         {&_labelHaveNone, &_labelPropety1, &_labelValue1, &_labelPropety2, &_labelValue2, &_labelItemName})
        ui::setText(*label, std::string());
}

void UserAdvanceItem::writeProperty(int propertyId, int value, const engine::Ref<gui::UILabel>& name,
                                    const engine::Ref<gui::UILabel>& amount) {
    // The property table supplies the name and tells whether the value is a percentage. Without an
    // entry the name is empty and the value is written as a plain integer, so 1250 reads +1250
    // instead of +12.5%.
    auto properties = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto property = properties ? properties->getProperity(propertyId) : nullptr;
    ui::setText(name, property ? property->properityName : std::string());
    ui::setText(amount, "+" + valueText(value, property && property->properityPercentage == 1));
}

// Settles the item into one of three states: locked shows the lock alone, unlocked without the
// piece shows the text for a missing one, and unlocked with the piece shows its card. A row of
// type Bar then adds the name and the gains.
void UserAdvanceItem::setItemInfo(bool locked, int itemId, bool have) {
    mLocked = locked;
    mItemId = itemId;
    if (_goLock) _goLock->setActive(locked);
    clearLabels();
    if (locked || !have) {
        // The card is hidden, not destroyed, so that a later call can reuse it.
        if (mCard) mCard->gameObject()->setActive(false);
        if (!locked) ui::setText(_labelHaveNone, core::LanguageUtil::Get("HeroTeamPopup_Advance_EquipNone"));
        return;
    }
    // The card is created when it is first needed. If creation fails, mCard stays empty and the
    // next call with a worn piece tries again.
    if (!mCard && _transRoot) {
        if (ui::CardBase* card = ui::CardCreater::CreateCard(itemId, itemId, kItemCardType)) {
            card->transform().setParent(_transRoot.get(), false);
            card->transform().setLocalPosition({0, 0, 0});
            card->transform().setLocalScale({1, 1, 1});
            // The card takes over the layer of its slot, so that both are drawn together.
            card->gameObject()->setLayer(_transRoot->gameObject()->layer());
            ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kItemCardDepth);
            mCard = card;
        }
    } else if (mCard) {
        // A card that exists is given the new item instead of being built again.
        if (auto maker = ui::CardCreater::installed()) maker->setItem(*mCard, itemId, false);
    }
    // An earlier call may have hidden the card, so it is shown here whether it is new or reused.
    if (mCard) mCard->gameObject()->setActive(true);
    // A slot of type Card is complete with its card; the name and gains below belong to rows.
    if (_AdvanceType != AdvanceItemType::Bar) return;
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    if (auto item = items ? items->getItemConfigData(itemId) : nullptr) {
        ui::setText(_labelItemName, item->ItemName);
        if (_labelItemName) _labelItemName->setColor(core::ConstDefine::GetColor(item->ItemColor));
    }
    const std::optional<AwakeRecipeGain> recipe = teamServices().awakeRecipe(itemId);
    if (!recipe) {
        engine::Log::error(" data is  null : " + std::to_string(itemId));
        // This also removes the item name written just above, so that a row without a recipe shows
        // the card alone.
        clearLabels();
        return;
    }
    // A gain whose id or amount is not positive is skipped, and its two labels stay empty from
    // clearLabels.
    if (recipe->property1Id > 0 && recipe->property1Count > 0)
        writeProperty(recipe->property1Id, recipe->property1Count, _labelPropety1, _labelValue1);
    if (recipe->property2Id > 0 && recipe->property2Count > 0)
        writeProperty(recipe->property2Id, recipe->property2Count, _labelPropety2, _labelValue2);
}

// Presses and drags are passed on to the target that buildRows sets, so that the list can also be
// scrolled by a touch that starts on a row.
void UserAdvanceItem::onPress(bool pressed) {
    if (mGoDragObject) engine::deliver(*mGoDragObject, engine::Message::press(pressed));
}

void UserAdvanceItem::onDrag(engine::Vec2 delta) {
    if (mGoDragObject) engine::deliver(*mGoDragObject, engine::Message::drag(delta));
}

// ---- UserAdvances ----

void UserAdvances::describe(engine::Fields& f) {
    UserBase::describe(f);
    // mDragItems is not among the keys because buildRows fills it from copies of mEquipProto.
    f.ref("mTpPanel", &UserAdvances::mTpPanel)
        .ref("mTpDragPanel", &UserAdvances::mTpDragPanel)
        .ref("mEquipProto", &UserAdvances::mEquipProto)
        .ref("mTransRoot", &UserAdvances::mTransRoot)
        .ref("_spriteFrame", &UserAdvances::_spriteFrame)
        .ref("_spriteFill", &UserAdvances::_spriteFill)
        .refs("_UserItems", &UserAdvances::_UserItems);
}

void UserAdvances::setDepth(int mainDepth) {
    if (mTpPanel) mTpPanel->setDepth(mainDepth + 1);
    if (mTpDragPanel) mTpDragPanel->setDepth(mainDepth + 2);
}

// Makes one row for each slot in _UserItems, once in the life of the view; later calls return at
// the flag.
void UserAdvances::buildRows() {
    if (!isFirst) return;
    isFirst = false;
    if (!mEquipProto) return;
    engine::GameObject& proto = *mEquipProto->gameObject();
    // The prototype is active while it is copied and hidden again after the loop, so that it does
    // not appear as an extra row.
    proto.setActive(true);
    engine::GameObject* parent = mTransRoot ? mTransRoot->gameObject() : gameObject();
    engine::GameObject* drag = mTpDragPanel ? mTpDragPanel->gameObject() : nullptr;
    for (size_t i = 0; i < _UserItems.size(); ++i) {
        engine::GameObject* copy = engine::instantiate(proto, parent);
        auto* row = copy ? copy->getComponent<UserAdvanceItem>() : nullptr;
        // A copy that failed or lacks the component yields no row, so mDragItems can be shorter
        // than _UserItems; fill checks its size for that reason.
        if (row == nullptr) continue;
        // mDisHeight is negative, so the rows run downwards: row 0 lies at y 0 and row 2 at y
        // -210.
        copy->transform().setLocalPosition({0, static_cast<float>(i) * mDisHeight, 0});
        copy->transform().setLocalScale({1, 1, 1});
        row->mGoDragObject = drag;
        // The type is set here whatever the prototype says, because it makes setItemInfo write the
        // name and gains.
        row->_AdvanceType = UserAdvanceItem::AdvanceItemType::Bar;
        mDragItems.emplace_back(row);
    }
    proto.setActive(false);
}

void UserAdvances::InitInfos(const module_hero::PBHeroDetailInfo& Info) {
    // The rows must exist before fill, which writes to them.
    buildRows();
    // A negative value marks the maximum as not yet read, so the configuration is asked only once.
    if (mMaxStar < 0) mMaxStar = app::programConfig().HeroAwakenMaxStar;
    fill(Info);
}

// Locks slots and rows alike, with -1 as the item id because no piece belongs to them.
void UserAdvances::lockAll() {
    for (const auto* list : {&_UserItems, &mDragItems})
        for (const engine::Ref<UserAdvanceItem>& item : *list)
            if (item) item->setItemInfo(true, -1, false);
}

void UserAdvances::fill(const module_hero::PBHeroDetailInfo& info) {
    const int heroId = info.simple_info().hero_id();
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
    if (!record) {
        engine::Log::error(" can not find heroData by heroId :  " + std::to_string(heroId));
        return;
    }
    if (!info.has_waken_info()) {
        engine::Log::error(" can not find waken info ");
        return;
    }
    const module_hero::PBClientHeroWakenInfo& waken = info.waken_info();
    // A hero that cannot be awakened shows everything locked and no stars, both bars having width
    // 0.
    if (!waken.is_can_waken()) {
        lockAll();
        if (_spriteFrame) _spriteFrame->setWidth(0);
        if (_spriteFill) _spriteFill->setWidth(0);
        return;
    }
    auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroAwakeConfig>();
    // The table entry depends on series, star and level together, since the pieces asked for
    // change with each step.
    auto awake = table ? table->getHeroAwakeByParm(record->seriesId, waken.waken_star(), waken.waken_level())
                       : nullptr;
    if (!awake) {
        engine::Log::error(" can not find awakeData by parms , SeriesId :  " + std::to_string(record->seriesId) +
                           "  star :  " + std::to_string(waken.waken_star()) + " level :  " +
                           std::to_string(waken.waken_level()));
        return;
    }
    if (!waken.has_waken_pos_list() || waken.waken_pos_list().waken_pos_size() == 0) {
        engine::Log::error(" waken.waken_pos_list is null !!! ");
        return;
    }
    // Both bars are as wide as their number of stars times 40: with a maximum of 5 and 3 stars
    // reached, the frame is 200 wide and the fill 120.
    if (_spriteFrame) _spriteFrame->setWidth(static_cast<int>(static_cast<float>(mMaxStar) * mStarWidth));
    if (_spriteFill) _spriteFill->setWidth(static_cast<int>(static_cast<float>(waken.waken_star()) * mStarWidth));
    const int slots = static_cast<int>(_UserItems.size());
    for (const module_hero::PBHeroWakenPos& pos : waken.waken_pos_list().waken_pos()) {
        const int index = pos.index();
        // Positions count from 1 in the message and from 0 in the vectors. With 4 slots, 1 to 4
        // are accepted, and others are ignored to stay inside _UserItems.
        if (index < 1 || index > slots) continue;
        auto it = awake->mDicIndexandIds.find(index);
        const int itemId = it == awake->mDicIndexandIds.end() ? 0 : it->second;
        const bool worn = pos.is_wear() > 0;
        if (_UserItems[index - 1]) _UserItems[index - 1]->setItemInfo(false, itemId, worn);
        if (index - 1 < static_cast<int>(mDragItems.size()) && mDragItems[index - 1])
            mDragItems[index - 1]->setItemInfo(false, itemId, worn);
    }
}

}  // namespace features::team
