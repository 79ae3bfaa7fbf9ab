/*
 * Runs the awakening of a hero across several popups. The main popup draws one hero's pieces,
 * materials, cost and stars from the player's data. An awaken click keeps a snapshot of the hero
 * and sends a guarded request; the reply makes the pieces fly together, an effect follows, and the
 * redraw after it compares snapshot and current hero to decide whether the before-and-after popup
 * opens. A piece's own popup offers to get, compose or wear it, and a list of coming levels leads
 * to the same compose and source popups. Owned counts are read again when a notice arrives.
 */
#include "features/growth/awake_screens.h"

#include "features/team/team_services.h"
#include "features/growth/growth_effects.h"

#include <algorithm>
#include <string>

#include "app/game_status.h"
#include "assets/textures/texture_loader.h"
#include "app/hero_data/hero_awake_config.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/properity_config.h"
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
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/growth/attr_change_popup.h"
#include "features/growth/awake_combine.h"
#include "features/growth/awake_propety_des_config.h"
#include "features/growth/awake_recipe_config.h"
#include "features/growth/awake_services.h"
#include "features/growth/growth_net.h"
#include "features/growth/growth_screens.h"
#include "features/heroes/hero_card_tables.h"
#include "features/heroes/hero_photo.h"
#include "features/items/hero_picture.h"
#include "features/items/item_amount_text.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/team/team_tab_views.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/panel.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::growth {

namespace {

// The hero at this pack position is shown under the player's own role name in the finish popup;
// heroes at other positions use the name from their config record.
constexpr int kMainHeroPos = 1;
// Items of this type and of the next one are counted through the player's soul numbers instead of
// the bag.
constexpr int kSoulType = 5;
constexpr int kPetSoulType = 105;

app::PlayerData& player() { return app::PlayerData::Instance(); }

std::string num(long long v) { return std::to_string(v); }

// Accepts null, so callers can pass a widget that was not found in the template.
void showObject(engine::GameObject* go, bool shown) {
    if (go) go->setActive(shown);
}

// Null means either that the table is not loaded or that it has no row for this series, star and
// level; callers treat both alike.
app::hero_data::HeroAwakeConfig::DataPtr awakeRow(int series, int star, int level) {
    auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroAwakeConfig>();
    return table ? table->getHeroAwakeByParm(series, star, level) : nullptr;
}

// Gives 0 for ids below 1 and while no pack data exists, so an empty slot or an early call reads
// as owning nothing.
int bagCount(int itemId) {
    return itemId > 0 && items::PackData::isInstance()
               ? items::PackData::Instance().GetPropNumById(itemId, true)
               : 0;
}

// The "max" key is written when it is positive and left out otherwise. A material slot that needs
// 5 passes 5; the piece popup and the level list pass nothing.
void openItemSource(int itemId, int max = 0) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("item_id", itemId);
    if (max > 0) bundle->setValue("max", max);
    ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
}

// The popup reads its first piece under the key "masteId", so the spelling has to stay as it is on
// both sides.
void openCompose(int itemId) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("masteId", itemId);
    ui::PanelManager::Instance().ShowPopup("panels/AwakeCombinePopup", bundle);
}

}  // namespace

// Makes a small item card under the parent, centred at scale 1 and lifted to the awakening card
// depth. It returns null when the card cannot be created, so callers test the result. Both
// saturation flags are set here, before the callers in these screens give the card its item id.
items::ItemCard* awakeSmallCard(engine::GameObject& parent, bool saturation) {
    items::ItemCard* card = items::ItemCard::createItemCard(items::ItemCard::CardSize::Small);
    if (!card) return nullptr;
    card->gameObject()->setParent(&parent, false);
    card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
    card->gameObject()->transform().setLocalScale({1, 1, 1});
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kAwakeCardDepth);
    card->frameSaturation = saturation;
    card->contentSaturation = saturation;
    return card;
}

// Joins an optional "next star" prefix to the description text. The prefix appears when the table
// has a row for the following star at the same level: at star 2, level 3 it looks for star 3,
// level 3 and names star 3 if that row exists. An unknown description id is logged and gives an
// empty string.
std::string awakeDescription(int seriesId, int star, int level, int descripId) {
    auto table = config::ProtoManager::Instance().getProto<AwakePropetyDesConfig>();
    auto desc = table ? table->getAwakeData(descripId) : nullptr;
    if (!desc) {
        engine::Log::error(" can not find property des by Id :  " + num(descripId));
        return {};
    }
    const std::string prefix = awakeRow(seriesId, star + 1, level)
                                   ? core::LanguageUtil::Get("HeroAwakePopup_nextDes", {num(star + 1)})
                                   : std::string();
    return prefix + desc->propetyDes;
}

// ---- AwakeStuffItem --------------------------------------------------------------------------

void AwakeStuffItem::describe(engine::Fields& f) {
    f.ref("mLabelStuffCount", &AwakeStuffItem::mLabelStuffCount)
        .ref("mLabelCurCount", &AwakeStuffItem::mLabelCurCount)
        .ref("mLabelTip", &AwakeStuffItem::mLabelTip);
}

void AwakeStuffItem::start() {
    // The handler holds a weak-style reference that it tests before use, and the subscription is
    // kept in m_subs together with the component.
    engine::Ref<AwakeStuffItem> self(this);
    m_subs += gui::UIEventListener::Get(*gameObject())->subscribeClick(
        [self](engine::GameObject&) {
            if (self) self->onClick();
        },
        this);
}

// The meaning of parm depends on the type. For type 1 it is the count the awakening needs; for
// type 2 it is a worn flag, where anything above 0 counts as worn. Any other type gives a slot
// that does nothing when clicked.
void AwakeStuffItem::onInitInfo(int itemId, int stuffTyep, int parm) {
    mItemId = itemId;
    sType = stuffTyep == 2 ? StuffType::Equip : stuffTyep == 1 ? StuffType::Common : StuffType::None;
    mNeed = parm;
    refresh();
}

// These values are only handed on to the piece popup by onClick, so nothing needs redrawing here.
void AwakeStuffItem::onInitIndex(int index, int heroPos) {
    mIndex = index;
    mHeroPos = heroPos;
}

// Swaps the item but keeps the type and the needed count from the last onInitInfo.
void AwakeStuffItem::setItemId(int id) {
    mItemId = id;
    refresh();
}

// Redraws the slot in one of three forms: empty for ids below 1, a plain card for types other than
// Common, or a Common material with its counts. The card is created on the first call and reused
// afterwards.
void AwakeStuffItem::refresh() {
    if (!mItemCard) mItemCard = awakeSmallCard(*gameObject(), true);
    auto showLabel = [](const engine::Ref<gui::UILabel>& label, bool shown) {
        if (label) label->gameObject()->setActive(shown);
    };
    // The card is shrunk to nothing rather than destroyed, so a later item can use it again.
    if (mItemId < 1) {
        // An empty slot.
        if (mItemCard) mItemCard->gameObject()->transform().setLocalScale({0, 0, 0});
        showLabel(mLabelStuffCount, false);
        return;
    }
    // The scale has to be restored because an earlier empty state may have set it to zero.
    if (mItemCard) {
        mItemCard->gameObject()->transform().setLocalScale({1, 1, 1});
        mItemCard->setItemId(mItemId);
    }
    if (sType != StuffType::Common) {
        showLabel(mLabelStuffCount, false);
        engine::Ref<AwakeStuffItem> self(this);
        // The worn flag is read when the delay ends, not when it is started, so if the slot is
        // filled again within that time the newer value decides whether the card is coloured or
        // grey.
        invoke(0.05, [self] {
            if (self && self->mItemCard) self->mItemCard->setSaturation(self->mNeed > 0 ? 1.0f : 0.0f);
        });
        return;
    }
    auto item = items::itemRecordOf(mItemId);
    // An item without a record counts as a normal bag item.
    mSoul = item && (item->ItemType == kSoulType || item->ItemType == kPetSoulType);
    mOwned = mSoul ? player().getSoulNumBySoulId(mItemId) : bagCount(mItemId);
    if (mItemCard) mItemCard->setIsSoul(mSoul);
    // Without a needed count there is nothing to compare, so the slot shows just the owned number
    // and a tip.
    if (mNeed < 1) {
        showLabel(mLabelStuffCount, false);
        ui::setText(mLabelCurCount, core::LanguageUtil::Get("HeroAwakePopup_curCount", {num(mOwned)}));
        ui::setText(mLabelTip, core::LanguageUtil::Get("HeroAwakePopup_CostTip"));
        return;
    }
    showLabel(mLabelStuffCount, true);
    // Red while short, green from the exact amount on: 3 owned of 5 needed is red, 5 of 5 is
    // green.
    ui::setText(mLabelStuffCount, std::string(mOwned < mNeed ? "[ff0000]" : "[00ff00]") +
                                  core::LanguageUtil::Get("Common_Num1OfNum2", {num(mOwned), num(mNeed)}));
    // Cleared because an earlier call with no needed count may have filled these two labels.
    ui::setText(mLabelCurCount, {});
    ui::setText(mLabelTip, {});
}

// A piece slot opens the piece popup and passes its worn state, taken from mNeed. A material slot
// opens the list of sources and passes the needed count as the limit. An empty material slot and
// the None type ignore the click.
void AwakeStuffItem::onClick() {
    if (sType == StuffType::Equip) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("itemId", mItemId);
        bundle->setValue("heroPos", mHeroPos);
        bundle->setValue("index", mIndex);
        bundle->setValue("equiped", mNeed > 0);
        ui::PanelManager::Instance().ShowPopup(AwakeEquipPopup::kPath, bundle);
    } else if (sType == StuffType::Common && mItemId >= 1) {
        openItemSource(mItemId, mNeed);
    }
}

// ---- HeroAwakePopup --------------------------------------------------------------------------

HeroAwakePopup::HeroAwakePopup()
    : m_awakeGuard({core::MsgID::HEROAWAKEN_WAKEN_NOTIFY}, growthGuardTimeout(), "HeroAwakePopup.HeroAwaken") {}

void HeroAwakePopup::bindWidgets() {
    _goCanAwake = bindObject("Center/CanAwake");
    _goNotAwake = bindObject("Center/NotAwake");
    _goEquipItem = bindObject("Center/EquipItem");
    _goStuffItem = bindObject("Center/StuffItem");
    _btnAdvance = bind<gui::UIButton>("Center/CanAwake/BtnAdvance");
    // Each root is taken as a transform after a null check, because bindObject may find nothing;
    // the later code tests these references again.
    if (engine::GameObject* go = bindObject("Center/CanAwake/StarRoot")) _transStarRoot = &go->transform();
    if (engine::GameObject* go = bindObject("Center/CanAwake/EquipRoot")) _transEquipRoot = &go->transform();
    if (engine::GameObject* go = bindObject("Center/CanAwake/StuffRoot")) _transStuffRoot = &go->transform();
    if (engine::GameObject* go = bindObject("Center/EffectRoot")) _transEffectRoot = &go->transform();
    _spriteFrame = bind<gui::UIWidget>("Center/CanAwake/StarRoot/Frame");
    _spriteFill = bind<gui::UIWidget>("Center/CanAwake/StarRoot/Fill");
    _labelHeroName = bind<gui::UILabel>("Center/Name");
    _labelCost = bind<gui::UILabel>("Center/CanAwake/Cost");
    _labelCurStarLevel = bind<gui::UILabel>("Center/CanAwake/CurStarLevel");
    _labelDes = bind<gui::UILabel>("Center/CanAwake/Des");
    m_portraits.bind(bind<gui::UITexture>("Center/RoleCard"), bind<gui::UITexture>("Center/Bg"));
    // Both objects are templates for cloning. They stay hidden, and onInitStuffs switches on each
    // copy.
    if (_goEquipItem) _goEquipItem->setActive(false);
    if (_goStuffItem) _goStuffItem->setActive(false);
}

namespace {
// A team slot whose awakening view holds a dot.
bool awakeDot(const team::TeamPosStatus& status) {
    // One lit entry is enough, whatever its position.
    for (const auto& [position, on] : status.mDicAdvances)
        if (on) return true;
    return false;
}
}  // namespace

void HeroAwakePopup::bindEvents() {
    mMaxStar = app::programConfig().HeroAwakenMaxStar;
    // Shifts the bar left by 19.5 for each possible star so that its place follows the configured
    // maximum; with a maximum of 6 the x position is -117. The frame is then widened for the same
    // number of icons.
    if (_transStarRoot) _transStarRoot->setLocalPosition({static_cast<float>(mMaxStar) * -19.5f, 90, 0});
    if (_spriteFrame) _spriteFrame->setWidth(static_cast<int>(static_cast<float>(mMaxStar) * mIconWidth));
    onClick(_btnAdvance.get(), [this] { onClickAwaken(); });
    attachScrollFrame(*gameObject(), "HeroAwakePopup_title", [this] { onBackKey(); });
    // The two awakening notices do different work. This one redraws at once from the player's
    // data, while the reply to an awaken request below first plays the flight of the pieces and
    // redraws at its end.
    subscribe(core::MsgID::HEROAWAKEN_NOTIFY, [this](int32_t, const core::BundlePtr&) { InitHeroInfo(); });
    subscribe(core::MsgID::HEROTEAM_REDDOT, [this](int32_t, const core::BundlePtr&) { showStripDots(*this, awakeDot); });
    subscribe(core::MsgID::HEROAWAKEN_WAKEN_NOTIFY, [this](int32_t, const core::BundlePtr& b) { onWaken(b); });
}

// Works out the piece positions, turns the team slot into a pack position and then draws. The
// positions have to be filled before InitHeroInfo, because onInitStuffs reads one for each piece
// it clones.
void HeroAwakePopup::initialize(const core::BundlePtr& bundle) {
    const int teamPos = bundle ? bundle->getValue<int>("teamPos") : 0;
    mEquipPoses.clear();
    // Spreads the pieces 128 apart around the centre: the indexes 0 to 3 give x = -192, -64, 64
    // and 192.
    for (int i = 0; i < m_equipCount; ++i) mEquipPoses.push_back({128.0f * (static_cast<float>(i) - 1.5f), 0, 0});
    // Without a team the position becomes -1, and InitHeroInfo then logs and stops if no hero is
    // found there.
    mPackPos = player().heroTeam ? player().heroTeam->getHeroPosAtTeamIndex(teamPos) : -1;
    engine::Ref<HeroAwakePopup> self(this);
    // Another hero of the strip, unless an awakening is on its way.
    bindTeamStrip(*this, teamPos, [self](int slot) {
        // Changing the hero while a request is pending would make its reply belong to a hero that
        // is no longer shown, and onWaken would drop it.
        if (!self || self->m_awakeGuard.pending() || !player().heroTeam) return;
        const int pos = player().heroTeam->getHeroPosAtTeamIndex(slot);
        if (pos < 0) return;
        self->mPackPos = pos;
        // The stored snapshot belongs to the previous hero. Clearing the flag keeps InitHeroInfo
        // from comparing two different heroes and opening the finish popup by mistake.
        self->mAwaking = false;
        self->InitHeroInfo();
    });
    showStripDots(*this, awakeDot);
    InitHeroInfo();
}

// Redraws the whole popup from the player's current data. It is the common end of opening,
// switching heroes, notices and the awakening effect.
void HeroAwakePopup::InitHeroInfo() {
    const module_hero::PBHero* hero = player().getHeroPkgInfoAt(mPackPos);
    if (!hero) {
        engine::Log::error("can not find the hero by heroPos :  " + num(mPackPos));
        return;
    }
    // The finish popup needs a new star, not just a new level. Going from star 1 to star 2 opens
    // it; going from level 2 to level 3 within star 1 does not. mAwaking is set by onPlayeEffect,
    // so a redraw before the first effect cannot open it.
    if (mAwaking && mLastHero && mLastHero->has_hero_waken() && hero->has_hero_waken() &&
        mLastHero->hero_waken().waken_star() != hero->hero_waken().waken_star()) {
        core::BundlePtr bundle = core::Bundle::create();
        // The finish popup reads both values as shared pointers to const heroes, so the snapshot
        // is converted to that type before it is stored.
        bundle->setValue("hero1", std::shared_ptr<const module_hero::PBHero>(mLastHero));
        // A copy keeps the result fixed even if the player's record is updated while the finish
        // popup is open.
        bundle->setValue("hero2", std::make_shared<const module_hero::PBHero>(*hero));
        ui::PanelManager::Instance().ShowPopup(HeroAwakeFinishPopup::kPath, bundle);
        mAwaking = false;
    }
    // This call has to come first: it sets mSeriesId, which onInitStuffs uses to find the
    // awakening row and the description.
    onReFreshHeroCard(hero->base_info().hero_id(), hero->base_info().hero_level());
    onInitStuffs(*hero);
}

void HeroAwakePopup::onReFreshHeroCard(int heroId, int level) {
    app::hero_data::HeroConfig::DataPtr row = app::hero_data::heroRecord(heroId);
    if (!row) return;
    mSeriesId = row->seriesId;
    // The title escapes the player's own name before it is coloured.
    ui::setText(_labelHeroName, heroTitle(mPackPos, heroId, level));
    // The main heroine shows her fashion's picture; an unchanged picture is not loaded again.
    m_portraits.refresh(*this, heroId);
}

void HeroAwakePopup::onDestroy() {
    // The portraits are released while the popup still exists, before the base class tears it
    // down.
    m_portraits.release();
    ui::PanelBase::onDestroy();
}

// Switches between the "can awaken" and "cannot awaken" views, then fills pieces, materials, cost,
// stars and description for the hero's star and level. Pieces and materials are cloned on the
// first pass and refilled later, so a redraw creates no further copies once the slots are
// complete.
void HeroAwakePopup::onInitStuffs(const module_hero::PBHero& hero) {
    if (!hero.has_hero_waken()) {
        engine::Log::error(" the PBClientHeroWakenInfo is Null ! ");
        return;
    }
    const module_hero::PBClientHeroWakenInfo& waken = hero.hero_waken();
    engine::GameObject* starBar = _transStarRoot ? _transStarRoot->gameObject() : nullptr;
    // A hero that cannot awaken yet shows just the other view. The star bar is hidden too and
    // comes back at the end of a full draw.
    if (!waken.is_can_waken()) {
        showObject(_goNotAwake.get(), true);
        showObject(_goCanAwake.get(), false);
        showObject(starBar, false);
        return;
    }
    showObject(_goCanAwake.get(), true);
    showObject(_goNotAwake.get(), false);
    engine::GameObject* equipRoot = _transEquipRoot ? _transEquipRoot->gameObject() : gameObject();
    while (_goEquipItem && static_cast<int>(mEquipItems.size()) < m_equipCount) {
        engine::GameObject* copy = engine::instantiate(*_goEquipItem, equipRoot);
        auto* slot = copy ? copy->getComponent<team::TpTrainEquip>() : nullptr;
        // A copy without the component would never make the list longer, so the loop has to stop
        // here or it would run forever.
        if (!slot) break;
        copy->setActive(true);
        copy->setName("Equip" + num(static_cast<long long>(mEquipItems.size()) + 1));
        copy->transform().setLocalScale({1, 1, 1});
        // The list has not grown yet, so its size is the index of the new piece.
        copy->transform().setLocalPosition(mEquipPoses[mEquipItems.size()]);
        mEquipItems.emplace_back(slot);
    }
    const int star = waken.waken_star();
    const int level = waken.waken_level();
    // The row describes the step from the present star and level, so its materials and cost are
    // those of the next awakening.
    app::hero_data::HeroAwakeConfig::DataPtr row = awakeRow(mSeriesId, star, level);
    if (!row) {
        engine::Log::error("can not find HeroAwakeData, by   SeriesId : " + num(mSeriesId) + "   star :  " + num(star) +
                           "  level :  " + num(level));
        return;
    }
    if (!waken.has_waken_pos_list() || waken.waken_pos_list().waken_pos_size() == 0) {
        engine::Log::error(" waken equip is null !! ");
        return;
    }
    for (const module_hero::PBHeroWakenPos& pos : waken.waken_pos_list().waken_pos()) {
        // Positions count from 1 and the list from 0: position 3 fills mEquipItems[2].
        const int index = pos.index();
        if (index < 1 || index > m_equipCount) break;
        if (index > static_cast<int>(mEquipItems.size()) || !mEquipItems[index - 1]) continue;
        auto it = row->mDicIndexandIds.find(index);
        // A position with no piece in the row is passed on as id 0 together with its worn flag.
        mEquipItems[index - 1]->onInitInfos(index, it == row->mDicIndexandIds.end() ? 0 : it->second, pos.is_wear(),
                                            mPackPos, -1);
    }
    engine::GameObject* stuffRoot = _transStuffRoot ? _transStuffRoot->gameObject() : gameObject();
    while (_goStuffItem && static_cast<int>(mStuffItems.size()) < kStuffCount) {
        engine::GameObject* copy = engine::instantiate(*_goStuffItem, stuffRoot);
        auto* item = copy ? copy->getComponent<AwakeStuffItem>() : nullptr;
        // As with the pieces above, a copy without the component ends the loop, since the count
        // would not grow.
        if (!item) break;
        copy->setActive(true);
        copy->setName("Stuff" + num(static_cast<long long>(mStuffItems.size()) + 1));
        copy->transform().setLocalScale({1, 1, 1});
        // Materials run to the right from the root in steps of 120: 0, 120, 240.
        copy->transform().setLocalPosition({120.0f * static_cast<float>(mStuffItems.size()), 0, 0});
        mStuffItems.emplace_back(item);
    }
    const std::pair<int, int> stuffs[kStuffCount] = {
        {row->mStuff1Id, row->mStuff1Num}, {row->mStuff2Id, row->mStuff2Num}, {row->mStuff3Id, row->mStuff3Num}};
    for (int k = 0; k < kStuffCount && k < static_cast<int>(mStuffItems.size()); ++k) {
        if (!mStuffItems[k]) continue;
        // The order of the pairs is the order of the slots, so the first material always lands in
        // the first slot.
        const auto [id, count] = stuffs[k];
        if (id >= 1) {
            mStuffItems[k]->onInitInfo(id, 1, count);
        } else {
            // An id of -1 puts the slot into its empty form, which also clears a material left
            // from another hero or level.
            mStuffItems[k]->onInitInfo(-1, 1, 0);
        }
    }
    ui::setText(_labelCost, core::LanguageUtil::Get("Common_Num",
                                                    {items::tenThousandAmount(row->mCostSilver)}));
    showObject(starBar, true);
    // Capped so that the filled stars cannot run past the frame, which is sized for mMaxStar: star
    // 7 with a maximum of 5 draws 5 icons.
    if (_spriteFill) _spriteFill->setWidth(static_cast<int>(static_cast<float>(std::min(star, mMaxStar)) * mIconWidth));
    ui::setText(_labelCurStarLevel, core::LanguageUtil::Get("HeroAwakePopup_curStarLevel", {num(star), num(level)}));
    ui::setText(_labelDes, awakeDescription(mSeriesId, star, level, row->mDescripId));
}

// Sends the awakening for the shown hero and keeps how the hero looked before it. Nothing is
// redrawn here; that starts with the reply in onWaken.
void HeroAwakePopup::onClickAwaken() {
    const module_hero::PBHero* hero = player().getHeroPkgInfoAt(mPackPos);
    if (!hero) {
        engine::Log::error("can not find the hero by heroPos :  " + num(mPackPos));
        return;
    }
    // Each awaken spends silver and materials: one request in flight.
    if (m_awakeGuard.pending()) return;
    // The snapshot is a separate message because the player's record will hold the new values by
    // the time the two are compared. It carries the parts that the comparison and the finish popup
    // read: position, base info, fight values and awakening state.
    auto snapshot = std::make_shared<module_hero::PBHero>();
    snapshot->set_pack_pos(hero->pack_pos());
    *snapshot->mutable_base_info() = hero->base_info();
    *snapshot->mutable_fight_info() = hero->fight_info();
    if (hero->has_hero_waken()) *snapshot->mutable_hero_waken() = hero->hero_waken();
    // The snapshot replaces the older one only when the request went out, so a refused click
    // leaves the earlier state untouched.
    if (GrowthRequests::HeroAwaken(mPackPos, m_awakeGuard)) mLastHero = std::move(snapshot);
}

void HeroAwakePopup::onWaken(const core::BundlePtr& bundle) {
    // A reply that names another hero is logged and ignored. A reply without a position is taken
    // as meant for the shown hero.
    if (bundle && bundle->contains("heroPos")) {
        const int heroPos = bundle->getValue<int>("heroPos");
        if (heroPos != mPackPos) {
            engine::Log::info(" curPos :  " + num(mPackPos) + "  resPos :  " + num(heroPos));
            return;
        }
    }
    onWakenComplete();
}

// Lets the pieces shrink and fly to the effect point one after another, then hands over to
// onPlayeEffect through the last flight.
void HeroAwakePopup::onWakenComplete() {
    // With no pieces there is no flight to end and so no callback, which is why the redraw happens
    // directly.
    if (mEquipItems.empty()) {
        InitHeroInfo();
        return;
    }
    const engine::Vec3 target = _transEffectRoot ? _transEffectRoot->localPosition() : engine::Vec3::zero();
    engine::Ref<HeroAwakePopup> self(this);
    for (size_t i = 0; i < mEquipItems.size(); ++i) {
        if (!mEquipItems[i]) continue;
        engine::GameObject& go = *mEquipItems[i]->gameObject();
        // Piece i starts shrinking after i delays and moving after i + 1. With a delay of 0.1, for
        // example, the third piece shrinks from 0.2 and moves from 0.3.
        const double d = static_cast<double>(i) * m_delayTime;
        gui::TweenScale::Begin(go, m_flyTime, {0, 0, 0}, d);
        gui::TweenPosition* move = gui::TweenPosition::Begin(go, m_flyTime, target, d + m_delayTime);
        // All flights last equally long and the last piece starts latest, so its end marks the end
        // of them all. Attaching the callback to more pieces would play the effect several times.
        if (move && i + 1 == mEquipItems.size()) {
            move->onFinished.add([self] {
                if (self) self->onPlayeEffect();
            });
        }
    }
}

// Plays the effect, puts the pieces back in their places and redraws with the new data.
void HeroAwakePopup::onPlayeEffect() {
    if (_transEffectRoot) playTimedUiEffect(kEffectId, _transEffectRoot->gameObject(), kEffectSeconds);
    // Each piece needs a stored position to return to; this keeps the index in the loop below
    // within range.
    if (mEquipPoses.size() < mEquipItems.size()) {
        engine::Log::error(" mEquipPoses Init Error ");
        return;
    }
    for (size_t i = 0; i < mEquipItems.size(); ++i) {
        if (!mEquipItems[i]) continue;
        engine::Transform& t = mEquipItems[i]->gameObject()->transform();
        // The flight left the pieces at the effect point with scale zero, so both values have to
        // be restored or the slots would stay invisible.
        t.setLocalPosition(mEquipPoses[i]);
        t.setLocalScale({1, 1, 1});
    }
    // Has to be set before the redraw, since InitHeroInfo checks it to decide whether the finish
    // popup opens.
    mAwaking = true;
    InitHeroInfo();
}

bool HeroAwakePopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// ---- HeroAwakeFinishPopup --------------------------------------------------------------------

void HeroAwakeFinishPopup::bindWidgets() {
    mWidgetBg = bind<gui::UIWidget>("Center/Bg");
    mPanelInfos = bind<gui::UIPanel>("Center/Infos");
    mPanelTitle = bind<gui::UIPanel>("Center/TitlePanel");
    mBtnBack = bind<gui::UIButton>("Back");
    mLabelTalent = bind<gui::UILabel>("Center/Infos/Talent");
    _texHero = bind<gui::UITexture>("Center/Hero");
}

void HeroAwakeFinishPopup::onDestroy() {
    // The texture is handed back to the loader before the reference is dropped; a popup closed
    // before its picture arrived has nothing to unload.
    if (m_picture) assets::TextureLoader::Unload(m_picture);
    m_picture.reset();
    ui::PanelBase::onDestroy();
}

void HeroAwakeFinishPopup::bindEvents() {
    mMaxStar = app::programConfig().HeroAwakenMaxStar;
    // Both sides, before and after, get a star frame wide enough for the configured maximum.
    for (int side = 1; side <= 2; ++side)
        if (auto* frame = bind<gui::UIWidget>("Center/Infos/Frame" + num(side)))
            frame->setWidth(static_cast<int>(static_cast<float>(mMaxStar) * m_spriteWidth));
    onClick(mBtnBack.get(), [this] { onClickBack(); });
}

void HeroAwakeFinishPopup::fill(const module_hero::PBHero& hero, int side, const std::string& name,
                                const std::string& atkType) {
    // The side number is the ending of each widget name: side 2 writes the power to
    // "Center/Infos/Power2". A widget that is not found is skipped.
    const std::string s = num(side);
    auto label = [&](const std::string& n) {
        engine::GameObject* go = gameObject()->findPath("Center/Infos/" + n + s);
        return go ? go->getComponent<gui::UILabel>() : nullptr;
    };
    const auto& f = hero.fight_info();
    if (auto* l = label("Name")) l->setText(name);
    if (auto* l = label("AtcType")) l->setText(atkType);
    if (auto* l = label("Power")) l->setText(num(f.power()));
    if (auto* l = label("Atc")) l->setText(num(f.atk()));
    if (auto* l = label("Hp")) l->setText(num(f.hp()));
    if (auto* l = label("wDef")) l->setText(num(f.wuli_def()));
    if (auto* l = label("fDef")) l->setText(num(f.fashu_def()));
    // Not capped here: the result shows the star reached.
    if (engine::GameObject* go = gameObject()->findPath("Center/Infos/Fill" + s))
        if (auto* fill = go->getComponent<gui::UIWidget>())
            fill->setWidth(static_cast<int>(static_cast<float>(hero.hero_waken().waken_star()) * m_spriteWidth));
}

// Compares the hero before (hero1) and after (hero2) the awakening. Every early exit sets
// mCanBack, because otherwise a popup that failed to fill could not be closed. On success the flag
// waits for the opening animation's callback.
void HeroAwakeFinishPopup::initialize(const core::BundlePtr& bundle) {
    auto h1 = bundle ? bundle->getValue<std::shared_ptr<const module_hero::PBHero>>("hero1") : nullptr;
    auto h2 = bundle ? bundle->getValue<std::shared_ptr<const module_hero::PBHero>>("hero2") : nullptr;
    if (!h1 || !h2) {
        engine::Log::error(" the hero is Null ");
        mCanBack = true;
        return;
    }
    if (!h1->has_hero_waken() || !h2->has_hero_waken()) {
        engine::Log::error(" hero Awaken is null ! ");
        mCanBack = true;
        return;
    }
    // Name, colour, picture and attack type come from the record of the hero after the awakening
    // and are used for both sides.
    app::hero_data::HeroConfig::DataPtr cfg = app::hero_data::heroRecord(h2->base_info().hero_id());
    if (!cfg) {
        engine::Log::error("the Hero Id is Error : " + num(h2->base_info().hero_id()));
        mCanBack = true;
        return;
    }
    const int heroId = h2->base_info().hero_id();
    const int resId = heroPictureResId(heroId);
    const std::optional<heroes::HeroPicture> picture = heroes::herotables::picture(resId);
    if (!picture) {
        engine::Log::error(" the Hero resId is Error : " + num(resId));
        mCanBack = true;
        return;
    }
    // The picture may arrive later, so the callback gets the popup as its owner instead of
    // capturing it. The texture is kept in m_picture, which onDestroy unloads.
    features::items::loadPicture(
        *this, picture->imageName,
        [](engine::Behaviour& owner, std::shared_ptr<engine::Texture2D> texture) {
            auto& popup = static_cast<HeroAwakeFinishPopup&>(owner);
            items::showLoaded(popup._texHero.get(), popup.m_picture, std::move(texture));
        });
    // Star and level are taken from the hero before the step, so the talent text comes from the
    // same row the awakening popup used for that step.
    const int star = h1->hero_waken().waken_star();
    const int level = h1->hero_waken().waken_level();
    app::hero_data::HeroAwakeConfig::DataPtr row = awakeRow(cfg->seriesId, star, level);
    if (!row) {
        mCanBack = true;
        engine::Log::error("can not find HeroAwakeData by seriesId : " + num(cfg->seriesId) + " star :  " + num(star) +
                           "  level :  " + num(level));
        return;
    }
    auto descs = config::ProtoManager::Instance().getProto<AwakePropetyDesConfig>();
    auto desc = descs ? descs->getAwakeData(row->mDescripId) : nullptr;
    if (!desc) {
        mCanBack = true;
        engine::Log::error(" can not find PropertyDataDes by DescripId : " + num(row->mDescripId));
        return;
    }
    ui::setText(mLabelTalent, desc->propetyDes);
    // The player's own name is plain text inside the coloured label.
    std::string name = h1->pack_pos() == kMainHeroPos ? gui::escapeMarkup(player().roleName) : cfg->heroName;
    // An evolved hero gets its stage behind the name, such as "Name + 3". This happens before
    // colouring so that the stage takes the colour too.
    if (cfg->evolution > 0) name += " + " + num(cfg->evolution);
    name = core::ConstDefine::GetColoredString(name, cfg->color);
    // Type 1 gets the first text and every other value the second.
    const std::string atkType = core::LanguageUtil::Get(cfg->atkType == 1 ? "EM_WULI_ATC" : "EM_FASHU_ATC");
    fill(*h1, 1, name, atkType);
    fill(*h2, 2, name, atkType);
    engine::Ref<HeroAwakeFinishPopup> self(this);
    // Until this callback runs, onClickBack does nothing, so the popup cannot be closed in the
    // middle of its opening.
    playResultOpening({mWidgetBg.get(), _texHero.get(), mPanelTitle.get(), mPanelInfos.get(), kInfoClip}, [self] {
        if (self) self->mCanBack = true;
    });
}

bool HeroAwakeFinishPopup::onBackKey() {
    // Shares the check in onClickBack, so the key is reported as handled even while closing is
    // still blocked.
    onClickBack();
    return true;
}

void HeroAwakeFinishPopup::onClickBack() {
    if (!mCanBack) return;
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

// ---- AwakeEquipPopup -------------------------------------------------------------------------

AwakePieceButtons awakePieceButtons(bool worn, bool composed, int count) {
    // Picks the buttons from three cases. A worn piece shows none. A composed piece shows compose
    // with 0 owned and equip from 1 on, never both. For other pieces compose is hidden and
    // equipEnabled is set instead, so that equip is greyed out at 0 owned rather than hidden.
    AwakePieceButtons b;
    if (worn) {
        b.get = b.equip = b.compose = false;
    } else if (composed) {
        b.compose = count < 1;
        b.equip = count >= 1;
    } else {
        b.compose = false;
        b.equipEnabled = count > 0;
    }
    return b;
}

AwakeEquipPopup::AwakeEquipPopup()
    : m_wearGuard({core::MsgID::HEROAWAKEN_NOTIFY}, growthGuardTimeout(), "AwakeEquipPopup.AwakenWearEquip") {}

void AwakeEquipPopup::bindWidgets() {
    mBtnBack = bind<gui::UIButton>("Center/BtnBack");
    mBtnGet = bind<gui::UIButton>("Center/BtnGet");
    mBtnEquip = bind<gui::UIButton>("Center/BtnEquip");
    mBtnCompose = bind<gui::UIButton>("Center/BtnCompose");
    if (engine::GameObject* go = bindObject("Center/CardRoot")) mCardRoot = &go->transform();
    mLabelName = bind<gui::UILabel>("Center/Name");
    mLabelCount = bind<gui::UILabel>("Center/Count");
    mLabelDes = bind<gui::UILabel>("Center/Des");
    mLabelProp1 = bind<gui::UILabel>("Center/Prop1");
    mLabelProp2 = bind<gui::UILabel>("Center/Prop2");
}

void AwakeEquipPopup::bindEvents() {
    onClick(mBtnBack.get(), [this] { onBackKey(); });
    onClick(mBtnGet.get(), [this] { onClickGet(); });
    onClick(mBtnEquip.get(), [this] { onClickEquip(); });
    onClick(mBtnCompose.get(), [this] { onClickCompose(); });
    subscribe(core::MsgID::AWKENEQUIP_NOTIFY, [this](int32_t, const core::BundlePtr&) {
        // A notice that arrives before initialize has finished is ignored, because the recipe and
        // the worn state may not be known yet.
        if (mItemId > 0 && mFilled) refresh();
    });
}

// Fills the popup step by step and stops at the first record that is not found. mFilled is set at
// the very end, so a popup that stopped early is not refreshed by later notices.
void AwakeEquipPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    mItemId = bundle->getValue<int>("itemId");
    mHeroPos = bundle->getValue<int>("heroPos");
    mIndex = bundle->getValue<int>("index");
    // The key is optional; without it the piece counts as not worn.
    mEquiped = bundle->contains("equiped") && bundle->getValue<bool>("equiped");
    if (!mItemCard && mCardRoot) mItemCard = awakeSmallCard(*mCardRoot->gameObject(), false);
    if (mItemCard) mItemCard->setItemId(mItemId);
    auto item = items::itemRecordOf(mItemId);
    if (!item) {
        engine::Log::error(" can not find item by item ID : " + num(mItemId));
        return;
    }
    ui::setText(mLabelName, core::ConstDefine::GetColoredString(item->ItemName, item->ItemColor));
    ui::setText(mLabelDes, item->ItemDescription());
    AwakeRecipeConfig::DataPtr recipe = awakeRecipe(mItemId);
    if (!recipe) {
        engine::Log::error("can not find recipeData by itemID :  " + num(mItemId));
        return;
    }
    // Kept for refresh, which needs it to choose between the compose and the equip button.
    mNeexCombine = recipe->mNeedcombine;
    const auto& hasTeam = awakeEquipServices().hasEquipTeam;
    // Without the team service, or when it reports no team, the attributes and buttons are not
    // filled.
    if (!hasTeam || !hasTeam()) return;
    auto properties = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    const std::pair<int, int> attrs[2] = {{recipe->mPropety1Id, recipe->mPropety1Value},
                                          {recipe->mPropety2Id, recipe->mPropety2Value}};
    const engine::Ref<gui::UILabel> labels[2] = {mLabelProp1, mLabelProp2};
    for (int i = 0; i < 2; ++i) {
        const auto [id, value] = attrs[i];
        // An attribute id below 1 means the piece does not grant this attribute, so its line is
        // blanked and the other one is still handled.
        if (id < 1) {
            ui::setText(labels[i], {});
            continue;
        }
        auto property = properties ? properties->getProperity(id) : nullptr;
        if (!property) {
            engine::Log::error(" can not find propety , propetyId : " + num(id));
            ui::setText(labels[i], {});
            return;
        }
        // The value is shown as a percentage when the attribute is marked as one and a formatter
        // is set; otherwise the plain number is used.
        const auto& percent = awakeEquipServices().percentText;
        const std::string valueText =
            property->properityPercentage < 1 || !percent ? num(value) : percent(value);
        ui::setText(labels[i], core::LanguageUtil::Get("AwakeEquipPopup_Propety", {property->properityName, valueText}));
    }
    mFilled = true;
    refresh();
}

// Reads the owned count again and updates the buttons from it. Composing a piece raises the count
// from 0 to 1, which swaps the compose button for the equip button.
void AwakeEquipPopup::refresh() {
    const int count = bagCount(mItemId);
    ui::setText(mLabelCount, core::LanguageUtil::Get("AwakeEquipPopup_itemCount", {num(count)}));
    const AwakePieceButtons b = awakePieceButtons(mEquiped, mNeexCombine, count);
    auto show = [](const engine::Ref<gui::UIButton>& button, bool shown) {
        if (button) button->gameObject()->setActive(shown);
    };
    show(mBtnGet, b.get);
    show(mBtnCompose, b.compose);
    // When equipEnabled has a value, the button keeps its visibility and only its enabled state
    // changes; otherwise it is shown or hidden.
    if (b.equipEnabled) {
        if (mBtnEquip) mBtnEquip->setIsEnabled(*b.equipEnabled);
    } else {
        show(mBtnEquip, b.equip);
    }
}

void AwakeEquipPopup::onClickGet() {
    if (mItemId > 0) openItemSource(mItemId);
}

void AwakeEquipPopup::onClickCompose() {
    if (mItemId > 0) openCompose(mItemId);
}

void AwakeEquipPopup::onClickEquip() {
    // The popup closes as soon as the request is sent, without waiting for the reply. If the
    // request is not sent it stays open.
    if (GrowthRequests::AwakenWearEquip(mHeroPos, mIndex, mItemId, m_wearGuard))
        ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool AwakeEquipPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// ---- AwakeEquip, AwakeInfoItem, AwakeInfoPopup -----------------------------------------------

void AwakeEquip::describe(engine::Fields& f) {
    f.ref("mLabelCount", &AwakeEquip::mLabelCount);
}

void AwakeEquip::start() {
    engine::Ref<AwakeEquip> self(this);
    // Presses and drags reach the list through the card's drag forwarder (in its template).
    m_subs += gui::UIEventListener::Get(*gameObject())->subscribeClick(
        [self](engine::GameObject&) {
            // Empty slots carry id 0 in the level list, so a click on them does not reach the
            // callback.
            if (self && self->mItemId >= 1 && self->m_callback) self->m_callback(self->mItemId);
        },
        this);
}

// Sets the item and what a click does. The count and the grey state are left to recount, which has
// to follow.
void AwakeEquip::InitInfo(int id, std::function<void(int)> callback) {
    mItemId = id;
    m_callback = std::move(callback);
    if (!mItemCard) mItemCard = awakeSmallCard(*gameObject(), true);
    if (mItemCard) mItemCard->setItemId(id);
}

// Shows the bag count and greys the card at 0 owned. Empty slots keep their label as it is.
void AwakeEquip::recount() {
    if (mItemId <= 0) return;
    mItemCount = bagCount(mItemId);
    ui::setText(mLabelCount, core::LanguageUtil::Get("Common_Num", {num(mItemCount)}));
    if (mItemCard) mItemCard->setSaturation(mItemCount < 1 ? 0.0f : 1.0f);
}

void AwakeInfoItem::describe(engine::Fields& f) {
    f.ref("mLabelLevel", &AwakeInfoItem::mLabelLevel)
        .ref("mCardTemplate", &AwakeInfoItem::mCardTemplate)
        .ref("mCardRoot", &AwakeInfoItem::mCardRoot);
}

// Writes the star and level and clones one card for each id. The cards are added to those already
// there, so a row is meant to be filled once.
void AwakeInfoItem::InitInfo(const std::vector<int>& ids, int star, int level, std::function<void(int)> onClick) {
    ui::setText(mLabelLevel, core::LanguageUtil::Get("AwakeInfoPopup_AwakeLevel", {num(star), num(level)}));
    const int n = static_cast<int>(ids.size());
    engine::GameObject* root = mCardRoot ? mCardRoot->gameObject() : gameObject();
    for (int i = 0; i < n && mCardTemplate; ++i) {
        engine::GameObject* copy = engine::instantiate(*mCardTemplate, root);
        auto* card = copy ? copy->getComponent<AwakeEquip>() : nullptr;
        if (!card) continue;
        copy->setActive(true);
        copy->transform().setLocalScale({1, 1, 1});
        // Cards are centred and laid out from right to left: four ids give x = 180, 60, -60 and
        // -180, so the first one is on the right.
        copy->transform().setLocalPosition(
            {-120.0f * (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f), 0, 0});
        card->InitInfo(ids[i], onClick);
        mCards.emplace_back(card);
    }
    // Hidden after the cloning, since the template is not itself one of the cards; each copy was
    // switched on separately.
    if (mCardTemplate) mCardTemplate->setActive(false);
    // The counts are written here because the cards' own InitInfo does not set them.
    recount();
}

void AwakeInfoItem::recount() {
    for (const auto& card : mCards)
        if (card) card->recount();
}

void AwakeInfoPopup::bindWidgets() {
    mRowTemplate = bindObject("Center/Drag/Row");
    if (engine::GameObject* go = bindObject("Center/Drag")) mDragRoot = &go->transform();
}

void AwakeInfoPopup::bindEvents() {
    attachScrollFrame(*gameObject(), "AwakeInfoPopup_AwakeTitle", [this] { onBackKey(); });
    // Composing or wearing a piece changes what is owned but not which pieces the levels need, so
    // recounting is enough and the rows are kept.
    subscribe(core::MsgID::AWKENEQUIP_NOTIFY, [this](int32_t, const core::BundlePtr&) {
        for (const auto& row : mRows)
            if (row) row->recount();
    });
}

// Lists the present level and those after it within the same star, one row each, up to m_maxCount
// rows.
void AwakeInfoPopup::initialize(const core::BundlePtr& bundle) {
    const int series = bundle ? bundle->getValue<int>("seriesId") : 0;
    const int star = bundle ? bundle->getValue<int>("star") : 0;
    const int level = bundle ? bundle->getValue<int>("level") : 0;
    auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroAwakeConfig>();
    if (!table) {
        ui::PanelManager::Instance().ClosePopup(gameObject());
        return;
    }
    if (!mRowTemplate) return;
    // The copies are not switched on one by one here, so the template has to be active while it is
    // cloned; it is hidden again after the loop.
    mRowTemplate->setActive(true);
    engine::GameObject* root = mDragRoot ? mDragRoot->gameObject() : gameObject();
    engine::Ref<AwakeInfoPopup> self(this);
    for (int k = 0; k < m_maxCount; ++k) {
        app::hero_data::HeroAwakeConfig::DataPtr record =
            table->getHeroAwakeByParm(series, star, level + k);
        // Levels are expected without gaps, so the first one not in the table ends the list.
        // Starting at level 3 with rows up to 5 gives three rows.
        if (!record) break;
        engine::GameObject* copy = engine::instantiate(*mRowTemplate, root);
        auto* row = copy ? copy->getComponent<AwakeInfoItem>() : nullptr;
        if (!row) continue;
        copy->transform().setLocalPosition({0, m_distance * static_cast<float>(k), 0});
        copy->transform().setLocalScale({1, 1, 1});
        std::vector<int> ids;
        for (int slot = 1; slot <= 4; ++slot) {
            auto it = record->mDicIndexandIds.find(slot);
            // A slot with no piece still adds a 0, so the other pieces keep their places in the
            // row.
            ids.push_back(it == record->mDicIndexandIds.end() ? 0 : it->second);
        }
        row->InitInfo(ids, star, level + k, [self](int itemId) {
            if (self) self->onClickCard(itemId);
        });
        mRows.emplace_back(row);
    }
    mRowTemplate->setActive(false);
}

// A piece that is composed opens the compose popup; any other, including one without a recipe,
// opens the list of its sources.
void AwakeInfoPopup::onClickCard(int itemId) {
    AwakeRecipeConfig::DataPtr recipe = awakeRecipe(itemId);
    if (recipe && recipe->mNeedcombine) {
        openCompose(itemId);
    } else {
        openItemSource(itemId);
    }
}

bool AwakeInfoPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// Makes the components of these screens known by name. The compose popup and the attribute change
// displays are registered from here as well, so one call covers them all.
void registerAwakeScreens() {
    engine::ComponentTypes::add<AwakeStuffItem>("AwakeStuffItem");
    engine::ComponentTypes::add<HeroAwakePopup>("HeroAwakePopup");
    engine::ComponentTypes::add<HeroAwakeFinishPopup>("HeroAwakeFinishPopup");
    engine::ComponentTypes::add<AwakeEquipPopup>("AwakeEquipPopup");
    engine::ComponentTypes::add<AwakeEquip>("AwakeEquip");
    engine::ComponentTypes::add<AwakeInfoItem>("AwakeInfoItem");
    engine::ComponentTypes::add<AwakeInfoPopup>("AwakeInfoPopup");
    registerAwakeCombine();
    registerAttrChangeDisplays();
}

}  // namespace features::growth
