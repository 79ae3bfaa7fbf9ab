/*
 * Runs the equipment tab for one team position and the view of another player's equipment. TpEquip
 * holds the chosen position and, on every refresh, passes it with a slot number counted from 1 to
 * its drag rows, slots and keepsake shows, so the widgets keep no worn state of their own between
 * refreshes. EquiPLevelShow reads a worn bag position from EquipTeam, looks up its grid in
 * PackData and leaves a slot state that decides what a later click opens. Buttons ask
 * EquipTabRules first, then send a request, open a popup or show a refusal; the messages that
 * follow lead back to onRefresh. UserEquips takes its data from a hero detail message instead,
 * files it under keys 1 to 6 and deals it out to its rows.
 */
#include "features/equipment/tp_equip.h"

#include "ui/widgets/button_base.h"

#include "engine/templates.h"

#include <string>

#include "app/game_status.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "config/db_configs.pb.h"
#include "core/call_if_set.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/equipment/equip_map_type_value.h"
#include "features/equipment/equip_team.h"
#include "features/equipment/equipment_net.h"
#include "features/equipment/equips_up_popup.h"
#include "features/equipment/equip_detail_popup.h"
#include "features/equipment/equip_upgrate.h"
#include "core/const_define.h"
#include "features/equipment/equip_base.h"
#include "features/equipment/equip_config_data_tool.h"
#include "features/items/item_card.h"
#include "features/jewels/gem_config.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/team/team_services.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "ui/widgets/ui_sprites.h"
#include "ui/widgets/ui_widget_depth_fixer.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::equipment {

namespace {

constexpr int kTeamPanelTabBonds = 4;  // the hero detail popup's bonds tab

// Gives a usable number even when the unlock table cannot be had, by falling back to the default
// level, so callers need no error path.
int unlockLevel(const std::string& key) {
    auto table = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    return table ? table->GetModuleUnlockLevel(key) : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
}

// The stay of the upgrade-all and resonance refusals.
constexpr float kShortToastSeconds = 0.6f;

void toast(const std::string& key, float seconds, const std::vector<std::string>& replaces = {}) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key, replaces), seconds));
}

void showPopup(const std::string& path, core::BundlePtr bundle) {
    ui::PanelManager::Instance().ShowPopup(path, std::move(bundle));
}

// Ties a button to a member function. The handler holds a Ref and tests it at click time instead
// of capturing the raw pointer, so a click that comes after the component is gone does nothing.
template <typename Self>
void clickOn(engine::Subscriptions& subs, const engine::Ref<engine::GameObject>& go, Self* self,
             void (Self::*fn)()) {
    // A button left unset in the template is skipped, so a layout may leave some of them out.
    if (!go) return;
    engine::Ref<Self> ref(self);
    subs += gui::UIEventListener::Get(*go)->subscribeClick(
        [ref, fn](engine::GameObject&) {
            if (ref) (ref.get()->*fn)();
        },
        self);
}

// Null when there is no current team. The callers below pass the result straight to EquipTabRules,
// so those rules have to accept a null list as well as an empty one.
const module_hero::PBHeroPropsPosList* equipList(int teamPos) {
    const EquipTeam* team = currentEquipTeam();
    return team ? team->getEquipPosAtTeamIndex(teamPos) : nullptr;
}

}  // namespace

// ---- EquiPLevelShow --------------------------------------------------------------------------

void EquiPLevelShow::describe(engine::Fields& f) {
    f.value("mKind", &EquiPLevelShow::mKind)
        .ref("mLabelLevel", &EquiPLevelShow::mLabelLevel)
        .ref("mLabelLock", &EquiPLevelShow::mLabelLock)
        .ref("mGoLock", &EquiPLevelShow::mGoLock)
        .ref("mGoPlus", &EquiPLevelShow::mGoPlus)
        .ref("mGoCard", &EquiPLevelShow::mGoCard)
        .ref("spriteBg", &EquiPLevelShow::spriteBg)
        .ref("canEvo", &EquiPLevelShow::canEvo)
        .ref("mSpriteStar", &EquiPLevelShow::mSpriteStar)
        .ref("mLabelName", &EquiPLevelShow::mLabelName)
        .ref("mGoNone", &EquiPLevelShow::mGoNone);
}

// The slot's own object takes the click, not a child button. What the click does is settled in
// onClick by the state of the last refresh.
void EquiPLevelShow::start() {
    engine::Ref<EquiPLevelShow> self(this);
    m_subs += gui::UIEventListener::Get(*gameObject())->subscribeClick(
        [self](engine::GameObject&) {
            if (self) self->onClick();
        },
        this);
}

std::vector<std::string> EquiPLevelShow::starSprites(int refineLevel) { return EquipTeam::getEquipJlLevel(refineLevel); }

// Turns the evolution status into the mark's saturation. Status 0 gives no value, which hides the
// mark; 1 gives 0, a grey mark; 2 gives 1, full colour.
std::optional<float> EquiPLevelShow::evoSaturation(int status) {
    if (status < 1) return std::nullopt;
    return static_cast<float>(status - 1);
}

// Stores the handler before the refresh. The overload without a handler leaves a stored one in
// place, so it can be used for later refreshes without losing the custom click.
void EquiPLevelShow::onInitEquip(int teamPos, int index, OnHasItemClick itemClick) {
    mHasItemClick = std::move(itemClick);
    onInitEquip(teamPos, index);
}

void EquiPLevelShow::onInitEquip(int teamPos, int index) {
    const bool token = mKind == Kind::Token;
    // A negative limit means it has not been looked up yet. The level is then kept for later
    // calls, so mKind has to be set before the first one: it picks the key.
    if (mLimitLevel < 0) mLimitLevel = unlockLevel(token ? "Plunder_Token" : "EQUIP_UNLOCK");
    mTeamPos = teamPos;
    mIndex = index;
    // The tutorial points at an equipment slot by this key; the keepsake slots, numbered 1 and 2
    // too, keep out of it so that they do not take the first two slots' keys.
    if (!token) ui::ButtonBase::Creat(gameObject(), "heroteam_equiproot_" + std::to_string(index));
    onRefresh();
}

// Rebuilds the whole slot from the team and the bag, so it can be called again after any change.
// The order matters: the worn position is settled first, then the grid, then the state, and the
// widgets follow from the state.
void EquiPLevelShow::onRefresh() {
    const bool token = mKind == Kind::Token;
    const EquipTeam* team = currentEquipTeam();
    // Cleared first so that without a team the slot counts as empty instead of keeping the last
    // position.
    mPackPos = 0;
    if (team) {
        const int pos = token ? team->getTokenPackPosAtTeamPos(mTeamPos, mIndex)
                              : team->getEquipPackPosAtTeamPos(mTeamPos, mIndex);
        // Bag positions count from 1. Anything lower, such as -1, means nothing is worn and is
        // stored as 0, so the checks below have one value for empty.
        mPackPos = pos >= 1 ? pos : 0;
    }
    items::GridPtr grid = mPackPos >= 1 && items::PackData::isInstance()
                              ? items::PackData::Instance().GetPropByPos(mPackPos)
                              : nullptr;
    if (mPackPos >= 1 && !grid) {
        // A worn position the bag does not hold: show the slot empty rather than stale.
        engine::Log::error(" grid is Null, the Pos is Error : " + std::to_string(mPackPos));
        // This has to happen before the free-piece search and slotState, both of which go by
        // mPackPos.
        mPackPos = 0;
    }
    // Points into the grid's own message, so it is valid while the local grid pointer is held,
    // that is, to the end of this method.
    const module_props::PBPropsInfo* info = grid ? &grid->props().props_info() : nullptr;
    mItemId = info ? info->props_info_id() : 0;
    bool freePiece = false;
    // The bag is searched just for an empty slot, to tell "a piece could go here" from "there is
    // none". For a worn slot the flag stays false.
    if (mPackPos < 1 && items::PackData::isInstance()) {
        freePiece = token ? !items::PackData::Instance().getTokenpkgInfoByPos(mIndex).empty()
                          : !TpEquip::freePieces(mIndex).empty();
    }
    const int playerLevel = app::PlayerData::isInstance() ? app::PlayerData::Instance().level : 0;
    mState = EquipTabRules::slotState(playerLevel, mLimitLevel, mPackPos, freePiece);
    // The code below reads info without a null check wherever worn is true. This rests on
    // slotState giving Worn just for a position of at least 1; a position that is still 1 or more
    // here has a grid, and so has info.
    const bool worn = mState == SlotState::Worn;

    ui::setShown(mGoLock, mState == SlotState::Locked);
    if (gui::UILabel* lock = mLabelLock.get())
        lock->setText(mState == SlotState::Locked
                          ? core::LanguageUtil::Get("TeamPos_UnlockLevel", {std::to_string(mLimitLevel)})
                          : std::string());
    // props_param2 holds the refine level and props_param1 the piece's level. An empty list takes
    // away the stars of a piece worn before.
    if (ui::UISprites* stars = mSpriteStar.get())
        stars->setSpriteNames(worn ? starSprites(info->props_param2()) : std::vector<std::string>{});
    ui::setShown(mGoPlus, mState == SlotState::EmptyFree);
    ui::setShown(mGoNone, mState == SlotState::EmptyNone);
    ui::setShown(mLabelLevel, worn);
    ui::setShown(spriteBg, worn);
    if (gui::UILabel* level = mLabelLevel.get()) level->setText(worn ? std::to_string(info->props_param1()) : std::string());
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    // Stays null for a slot that is not worn, a missing table or an unknown item. The name is then
    // blank and the label keeps its last colour.
    auto record = worn && items ? items->getItemConfigData(mItemId) : nullptr;
    if (gui::UILabel* name = mLabelName.get()) {
        ui::setShown(mLabelName, worn);
        name->setText(record ? record->ItemName : std::string());
        if (record) name->setColor(core::ConstDefine::GetColor(record->ItemColor));
    }
    // The evolution mark belongs to equipment; a keepsake slot gets no value here and so hides it.
    const std::optional<float> evo =
        worn && !token ? evoSaturation(EquipConfigDataTool::GetEquipEvoStatus(mItemId)) : std::nullopt;
    ui::setShown(canEvo, evo.has_value());
    if (gui::UISprite* mark = canEvo.get(); mark && evo) mark->setSaturation(*evo);

    // Locked and empty slots show the empty kind of their position on the card.
    m_cardId = worn ? mItemId : -(mIndex + 1);
    engine::GameObject* parent = mGoCard ? mGoCard.get() : gameObject();
    // The card is made on the first refresh and reused afterwards. If it could not be made, mCard
    // stays empty and the next refresh tries again.
    if (!mCard) {
        if (items::ItemCard* card =
                items::ItemCard::createItemCard(items::ItemCard::CardSize::Small)) {
            card->gameObject()->setParent(parent, false);
            card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
            card->gameObject()->transform().setLocalScale({1, 1, 1});
            ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardDepth);
            mCard = card;
        }
    }
    // Runs for a new card and a reused one alike. The id is the item's when worn and a negative
    // code otherwise: slot 1 gives -2, slot 4 gives -5.
    if (items::ItemCard* card = mCard.get()) card->setItemId(m_cardId);
}

// Acts on mState as the last onRefresh left it and does not read the bag again, so the slot has to
// be refreshed after a change for the click to match.
void EquiPLevelShow::onClick() {
    core::BundlePtr bundle = core::Bundle::create();
    switch (mState) {
        case SlotState::Locked: return;
        case SlotState::EmptyFree:
            bundle->setValue("teamPos", mTeamPos);
            bundle->setValue("index", mIndex);
            bundle->setValue("type", static_cast<int>(mKind));
            showPopup("panels/EquipChangePopup", bundle);
            return;
        case SlotState::EmptyNone:
            bundle->setValue("item_id", mKind == Kind::Token ? (mIndex == 1 ? 401 : 402)
                                                             : EquipTabRules::sourceIdOf(mIndex));
            showPopup("panels/ItemCollectPopup", bundle);
            return;
        case SlotState::Worn:
            // A handler given to onInitEquip replaces the popups for worn slots alone. Empty slots
            // still open their own popups, and a locked slot ignores the click.
            if (mHasItemClick) {
                mHasItemClick(*this);
                return;
            }
            if (mKind == Kind::Token) {
                // The key names differ from panel to panel: "TeamPos" and "TokenIndex" here,
                // "teamPos" and "index" for the equipment popups. Keep each spelling with its
                // panel.
                bundle->setValue("TeamPos", mTeamPos);
                bundle->setValue("TokenIndex", mIndex);
                showPopup("panels/TokenPopup", bundle);
                return;
            }
            bundle->setValue("teamPos", mTeamPos);
            bundle->setValue("type", static_cast<int>(EquipPartType::Infos));
            bundle->setValue("index", mIndex);
            showPopup(EquipDetailPopup::kPath, bundle);
            return;
    }
}

// ---- TpEquip ---------------------------------------------------------------------------------

void TpEquip::describe(engine::Fields& f) {
    team::HeroTeamBase::describe(f);
    f.refs("mEquips", &TpEquip::mEquips)
        .refs("mTokens", &TpEquip::mTokens)
        .refs("mGoRedDots", &TpEquip::mGoRedDots)
        .ref("mBtnUpAll", &TpEquip::mBtnUpAll)
        .ref("mBtnResonate", &TpEquip::mBtnResonate)
        .ref("mBtnWearAll", &TpEquip::mBtnWearAll)
        .ref("mBtnFashion", &TpEquip::mBtnFashion)
        .ref("mBtnBonds", &TpEquip::mBtnBonds)
        .ref("mLabelResonate", &TpEquip::mLabelResonate)
        .ref("mProtoRow", &TpEquip::mProtoRow)
        .ref("mTransRows", &TpEquip::mTransRows);
}

// Lists the bag's pieces for one slot that no hero wears. It serves both as the slot's test for a
// free piece and as the source planWearAll picks from. Without a bag the list is empty.
std::vector<EquipPiece> TpEquip::freePieces(int part) {
    std::vector<EquipPiece> pieces;
    if (!items::PackData::isInstance()) return pieces;
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    for (const items::GridPtr& grid : items::PackData::Instance().getEquippkgInfoByPos(part)) {
        // Worn pieces sit in the bag too and are dropped here; otherwise wear-all could pick a
        // piece already in use.
        if (!grid || items::PackData::isWorn(*grid)) continue;
        const module_props::PBPropsInfo& info = grid->props().props_info();
        auto record = items ? items->getItemConfigData(info.props_info_id()) : nullptr;
        // A piece without a config record is kept, with colour 0, so it can still be found and
        // worn.
        pieces.push_back({grid->pos(), info.props_info_id(), record ? record->ItemColor : 0, info.props_param1()});
    }
    return pieces;
}

// Makes the drag rows once from the prototype. Both start and onRefresh call it, because either
// may come first; the flag turns the later calls into no-ops.
void TpEquip::onInitProto() {
    if (!isFirst) return;
    // Cleared before the prototype is checked, so a template without one is not tried again on
    // each refresh.
    isFirst = false;
    if (!mProtoRow) return;
    engine::GameObject* proto = mProtoRow->gameObject();
    // Shown while it is copied so that the copies come out active; it is hidden again after the
    // loop.
    proto->setActive(true);
    engine::GameObject* parent = mTransRows ? mTransRows.get() : gameObject();
    for (int i = 0; i < kRows; ++i) {
        engine::GameObject* copy = engine::instantiate(*proto, parent);
        auto* row = copy ? copy->getComponent<team::TpEquipDragItem>() : nullptr;
        if (!row) continue;
        copy->setName("Row" + std::to_string(i + 1));
        copy->transform().setLocalScale({1, 1, 1});
        copy->transform().setLocalPosition({0, kRowHeight * static_cast<float>(i), 0});
        // The order of this list carries meaning: onRefresh takes the first four rows as equipment
        // and the rest as keepsakes.
        mDragItems.emplace_back(row);
    }
    proto->setActive(false);
}

void TpEquip::start() {
    onInitProto();
    clickOn(m_subs, mBtnWearAll, this, &TpEquip::onClickWearAll);
    clickOn(m_subs, mBtnUpAll, this, &TpEquip::onClickUpAll);
    clickOn(m_subs, mBtnResonate, this, &TpEquip::onClickResonate);
    clickOn(m_subs, mBtnFashion, this, &TpEquip::onClickFashion);
    clickOn(m_subs, mBtnBonds, this, &TpEquip::onClickBonds);
    // Without fashion the resonance button takes the fashion button's place at the centre.
    if (!app::GameStatus::fashionOpen()) {
        ui::setShown(mBtnFashion, false);
        if (mBtnResonate) mBtnResonate->transform().setLocalPosition(engine::Vec3::zero());
    }
    engine::Ref<TpEquip> self(this);
    // Kept while the view manager hides the view: the result shows on any tab.
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::EQUIP_UPGRATE_All,
        [self](int32_t, const core::BundlePtr& bundle) {
            // The popup needs nothing but the reply's bundle, so it opens without testing self;
            // the test guards the refresh alone.
            showPopup(kResultPath, bundle);
            if (self) self->onRefresh();
        },
        this, "TpEquip");
    // These messages all lead to the same full refresh. Their bundles are not read, since the
    // refresh takes its data from the team and the bag.
    for (int32_t id : {core::MsgID::EQUIP_CHANGE_REFRESH, core::MsgID::PACK_UPDATE, core::MsgID::EQUIP_UPGRATE_FINISH,
                       core::MsgID::TP_EQUIP_REFRESH}) {
        m_subs += core::MsgManager::Instance().subscribe(
            id,
            [self](int32_t, const core::BundlePtr&) {
                if (self) self->onRefresh();
            },
            this, "TpEquip");
    }
}

void TpEquip::InitInfos(int teamPos) {
    mTeamPos = teamPos;
    onRefresh();
}

void TpEquip::onRefresh() {
    // A negative position means InitInfos has not chosen one yet. The messages subscribed in start
    // may arrive before that, and are ignored.
    if (mTeamPos < 0) return;
    onInitProto();
    for (std::size_t k = 0; k < mDragItems.size(); ++k) {
        team::TpEquipDragItem* row = mDragItems[k].get();
        if (!row) continue;
        // Rows 0 to 3 are equipment slots 1 to 4. Row 4 becomes keepsake 4 - 3 = 1 and row 5
        // keepsake 2.
        const bool equip = k < 4;
        row->onInitEquip(equip ? team::TpEquipDragItem::EquipType::Equip
                               : team::TpEquipDragItem::EquipType::Token,
                         mTeamPos, equip ? static_cast<int>(k) + 1 : static_cast<int>(k) - 3);
    }
    for (std::size_t k = 0; k < mEquips.size(); ++k)
        if (EquiPLevelShow* show = mEquips[k].get()) show->onInitEquip(mTeamPos, static_cast<int>(k) + 1);
    for (std::size_t k = 0; k < mTokens.size(); ++k)
        if (jewels::TpTokenShow* show = mTokens[k].get())
            show->onInitToken(mTeamPos, static_cast<int>(k) + 1);
    if (gui::UILabel* label = mLabelResonate.get()) {
        const EquipTeam* team = currentEquipTeam();
        // The list may be shorter than the team: with three levels, position 3 shows level 0, as
        // does having no team. The check at the top has already ruled out a negative index.
        const int level = team && mTeamPos < static_cast<int>(team->resonateLevels().size())
                              ? team->resonateLevels()[static_cast<std::size_t>(mTeamPos)]
                              : 0;
        label->setText(core::LanguageUtil::Get("Equip_Resonate_level1", {std::to_string(level)}));
    }
}

// The dots are keyed from 0 by their place in mGoRedDots, unlike the slots, which count from 1. A
// key the status does not hold hides its dot.
void TpEquip::onRefreshStatus(const team::TeamPosStatus& status) {
    for (std::size_t k = 0; k < mGoRedDots.size(); ++k) {
        auto it = status.mDicEquipAndTokens.find(static_cast<int>(k));
        ui::setShown(mGoRedDots[k], it != status.mDicEquipAndTokens.end() && it->second);
    }
}

void TpEquip::onClickWearAll() {
    const int playerLevel = app::PlayerData::isInstance() ? app::PlayerData::Instance().level : 0;
    // The plan gets the locked flag, the worn list and freePieces as a callback, so it can ask for
    // a slot's free pieces itself. Reaching the unlock level is enough: with a level of 20, a
    // player at 19 is locked and one at 20 is not.
    const EquipTabRules::WearAllPlan plan =
        EquipTabRules::planWearAll(playerLevel < unlockLevel("EQUIP_UNLOCK"), equipList(mTeamPos), &freePieces);
    switch (plan.outcome) {
        case EquipTabRules::WearAll::Locked:
            toast("TeamPos_UnlockLevel", kToastSeconds, {std::to_string(unlockLevel("EQUIP_UNLOCK"))});
            return;
        case EquipTabRules::WearAll::Full: toast("HeroTeamPopup_Equip_EquipAllFaild1", kToastSeconds); return;
        case EquipTabRules::WearAll::NoneFree: toast("HeroTeamPopup_Equip_EquipAllFaild2", kToastSeconds); return;
        case EquipTabRules::WearAll::Send: EquipRequests::onWearEquip(mTeamPos, plan.picks, &m_wearGuard); return;
    }
}

void TpEquip::onClickUpAll() {
    const int playerLevel = app::PlayerData::isInstance() ? app::PlayerData::Instance().level : 0;
    // The callback gives the level of the piece at a bag position, or no value when the bag or the
    // grid is missing, so a missing piece is not mistaken for one of level 0.
    const int can = EquipTabRules::onCheckCanUp(
        equipList(mTeamPos), playerLevel, [](int pos) -> std::optional<int> {
            items::GridPtr grid = items::PackData::isInstance()
                                      ? items::PackData::Instance().GetPropByPos(pos)
                                      : nullptr;
            if (!grid) return std::nullopt;
            return grid->props().props_info().props_param1();
        });
    // The sign carries the answer: negative and zero are two separate refusals with their own
    // texts, and a positive result goes on to the request.
    if (can < 0) return toast("Equip_Have_Null", kShortToastSeconds);
    if (can == 0) return toast("Equip_Up_Top", kShortToastSeconds);
    EquipRequests::EquipUpAll(mTeamPos, m_upAllGuard);
}

void TpEquip::onClickResonate() {
    // Resonance needs the full set, so the popup is not opened with fewer than kFullSet pieces
    // worn.
    if (EquipTabRules::wornCount(equipList(mTeamPos)) < EquipTeam::kFullSet) {
        toast("Equip_Unhave_All", kShortToastSeconds);
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", mTeamPos);
    showPopup("panels/EquipResonatePopup", bundle);
}

void TpEquip::onClickFashion() {
    // Fashion goes through the team services' panel change with an empty bundle, whereas resonance
    // and bonds open popups.
    core::callIfSet(team::teamServices().changePanel, "panels/FashionPanel", core::BundlePtr());
}

void TpEquip::onClickBonds() {
    const app::PlayerData& player = app::PlayerData::Instance();
    const int packPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(mTeamPos) : -1;
    // Without a team, or with no hero at this position, there is nobody to show bonds for, so the
    // click ends quietly.
    if (packPos < 1) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("packpos", packPos);
    bundle->setValue("tabtype", kTeamPanelTabBonds);
    bundle->setValue("btntype", packPos == 1 ? 1 : 2);
    showPopup("panels/HeroDetailInfoPopup", bundle);
}

// ---- another player's equipment -------------------------------------------------------------

void UserEquipsShow::describe(engine::Fields& f) {
    f.value("mKind", &UserEquipsShow::mKind)
        .ref("mLabelName", &UserEquipsShow::mLabelName)
        .ref("mLabelLevel", &UserEquipsShow::mLabelLevel)
        .ref("mLabelStars", &UserEquipsShow::mLabelStars)
        .ref("mLabelTip", &UserEquipsShow::mLabelTip);
}

// No entry blanks the name, level and stars and shows the tip for mKind. The kind is a template
// field and is not passed in, so it has to fit the show's place in UserEquips: the first four
// equipment, the next two keepsakes.
void UserEquipsShow::setData(const std::optional<UserEquipEntry>& entry) {
    mEntry = entry;
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto record = entry && items ? items->getItemConfigData(entry->itemId) : nullptr;
    if (gui::UILabel* l = mLabelName.get()) l->setText(record ? record->ItemName : std::string());
    // Level 5 reads "+5" for a jewel and "5" for the other kinds.
    if (gui::UILabel* l = mLabelLevel.get())
        l->setText(!entry ? std::string()
                          : (mKind == Kind::Jewel ? "+" : std::string()) + std::to_string(entry->level));
    // Three stars give "***". The test for more than 0 also keeps a negative count from turning
    // into a huge length in the unsigned cast.
    if (gui::UILabel* l = mLabelStars.get())
        l->setText(entry && entry->stars > 0 ? std::string(static_cast<std::size_t>(entry->stars), '*') : std::string());
    if (gui::UILabel* l = mLabelTip.get()) {
        const char* key = mKind == Kind::Token   ? "HeroTeamPopup_Token_TokenNone"
                          : mKind == Kind::Jewel ? "HeroTeamPopup_Jewel_JewelNone"
                                                 : "HeroTeamPopup_Equip_EquipNone";
        l->setText(entry ? std::string() : core::LanguageUtil::Get(key));
    }
}

// Puts both lists into one map: equipment types 1 to 4 keep their number, and keepsake types 1 and
// 2 become 5 and 6. If a type occurs twice, the later entry replaces the earlier.
std::map<int, UserEquipEntry> UserEquips::fileEntries(const module_hero::PBHeroDetailInfo& info) {
    std::map<int, UserEquipEntry> entries;
    for (const module_hero::PBHeroPropsInfo& e : info.equip_list().props_info()) {
        // The range matters for more than tidiness: an equipment entry of type 5 would land on the
        // first keepsake's key.
        if (e.type() < 1 || e.type() > 4) continue;
        const module_props::PBPropsInfo& p = e.props_info();
        entries[e.type()] = {p.props_info_id(), p.props_param1(), p.props_param2()};
    }
    for (const module_hero::PBHeroPropsInfo& e : info.xinwu_list().props_info()) {
        if (e.type() < 1 || e.type() > 2) {
            engine::Log::warningf("keepsake entry of type {} left out", e.type());
            continue;
        }
        const module_props::PBPropsInfo& p = e.props_info();
        // A keepsake's stars come from the extend info, not from props_param2 as for equipment,
        // and count as 0 when that part is absent.
        entries[e.type() + 4] = {p.props_info_id(), p.props_param1(),
                                 e.has_extend_info() ? e.extend_info().xinwu_star() : 0};
    }
    return entries;
}

void UserEquipDragItem::describe(engine::Fields& f) {
    f.ref("mTranItem", &UserEquipDragItem::mTranItem)
        .ref("mGoDrag", &UserEquipDragItem::mGoDrag)
        .ref("mLabelName", &UserEquipDragItem::mLabelName)
        .ref("mLabelProty1", &UserEquipDragItem::mLabelProty1)
        .ref("mLabelValue1", &UserEquipDragItem::mLabelValue1)
        .ref("mLabelProty2", &UserEquipDragItem::mLabelProty2)
        .ref("mLabelValue2", &UserEquipDragItem::mLabelValue2)
        .ref("mLabelTip", &UserEquipDragItem::mLabelTip);
}

void UserEquipDragItem::setData(EquipType type, int index, const std::optional<UserEquipEntry>& entry) {
    mType = type;
    mIndex = index;
    mProps = entry;
    onRefresh();
}

// Draws the row from mProps: either the empty look with its tip, or card, attributes and name.
// Rows are reused for the next player, so each path has to undo what the other showed.
void UserEquipDragItem::onRefresh() {
    auto set = [](const engine::Ref<gui::UILabel>& label, const std::string& text) {
        if (gui::UILabel* l = label.get()) l->setText(text);
    };
    if (!mProps) {
        // The card is scaled to nothing and kept, so a later entry can show it again without
        // making a new one.
        if (mItemCard) mItemCard->gameObject()->transform().setLocalScale({0, 0, 0});
        for (auto* label : {&mLabelProty1, &mLabelValue1, &mLabelProty2, &mLabelValue2, &mLabelName}) set(*label, "");
        switch (mType) {
            case EquipType::Equip: set(mLabelTip, core::LanguageUtil::Get("HeroTeamPopup_Equip_EquipNone")); break;
            case EquipType::Token: set(mLabelTip, core::LanguageUtil::Get("HeroTeamPopup_Token_TokenNone")); break;
            case EquipType::Jewel: set(mLabelTip, core::LanguageUtil::Get("HeroTeamPopup_Jewel_JewelNone")); break;
            case EquipType::None: break;
        }
        return;
    }
    // Undoes the zero scale of an earlier empty entry. The 0.5 has to match the scale given to
    // makeEquipCard below, or the card would change size on its second use.
    if (mItemCard) mItemCard->gameObject()->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    set(mLabelTip, "");
    // The source depends on the type: a gem's attributes follow from its item id alone, while
    // those of keepsakes and equipment also depend on level and stars.
    std::vector<base::AttrPair> attrs;
    switch (mType) {
        case EquipType::Jewel: {
            auto gems = config::ProtoManager::Instance().getProto<jewels::GemConfig>();
            if (gems) attrs = gems->getAttrPairs(mProps->itemId);
            break;
        }
        case EquipType::Token:
            attrs = EquipConfigDataTool::GetTokenAllAttrList(mProps->itemId, mProps->level, mProps->stars);
            break;
        default: attrs = EquipConfigDataTool::GetAllAttrList(mProps->itemId, mProps->level, mProps->stars); break;
    }
    auto line = [&](const base::AttrPair& pair, const engine::Ref<gui::UILabel>& name,
                    const engine::Ref<gui::UILabel>& value) {
        const auto [n, v] = team::TpEquipDragItem::attrText(pair);
        set(name, n);
        set(value, v);
    };
    if (!attrs.empty()) line(attrs[0], mLabelProty1, mLabelValue1);
    // A second attribute of value 0 counts as none. The else branch clears its labels so that a
    // reused row does not keep the previous piece's text.
    if (attrs.size() > 1 && attrs[1].value != 0) {
        line(attrs[1], mLabelProty2, mLabelValue2);
    } else {
        set(mLabelProty2, "");
        set(mLabelValue2, "");
    }
    // Made when the row first has an entry, so a row that stays empty costs no card. Without
    // mTranItem the row shows its texts alone.
    if (!mItemCard && mTranItem)
        mItemCard =
            makeEquipCard(*mTranItem, static_cast<int>(items::ItemCard::CardSize::Small), 0.5f);
    if (items::ItemCard* card = mItemCard.get()) card->setItemId(mProps->itemId);
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item = items ? items->getItemConfigData(mProps->itemId) : nullptr;
    if (gui::UILabel* name = mLabelName.get()) {
        name->setText(item ? item->ItemName : std::string());
        if (item) name->setColor(core::ConstDefine::GetColor(item->ItemColor));
    }
}

// Press and drag on the row are passed on to mGoDrag, so a drag that starts on a row still reaches
// the object meant to handle it.
void UserEquipDragItem::onPress(bool pressed) {
    if (mGoDrag) engine::deliver(*mGoDrag, engine::Message::press(pressed));
}

void UserEquipDragItem::onDrag(engine::Vec2 delta) {
    if (mGoDrag) engine::deliver(*mGoDrag, engine::Message::drag(delta));
}

// Copies the prototype once, however often InitInfos is called; the rows are then filled again in
// place.
void UserEquips::buildRows() {
    if (!isFirst) return;
    isFirst = false;
    if (!mEquipProto) return;
    engine::GameObject* proto = mEquipProto->gameObject();
    proto->setActive(true);
    // Six rows match the keys of fileEntries: four for equipment and two for keepsakes.
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* copy = engine::instantiate(*proto, mTransRoot ? mTransRoot.get() : gameObject());
        auto* row = copy ? copy->getComponent<UserEquipDragItem>() : nullptr;
        if (!row) continue;
        copy->setName("Row" + std::to_string(i + 1));
        copy->transform().setLocalScale({1, 1, 1});
        // Rows run downwards 105 units apart: the first is at 0, the second at -105 and the sixth
        // at -525.
        copy->transform().setLocalPosition({0, -105.f * static_cast<float>(i), 0});
        mDragItems.emplace_back(row);
    }
    proto->setActive(false);
}

// May be called again for another player. Rows and shows without an entry are given none, which
// clears what the last player left there.
void UserEquips::InitInfos(const module_hero::PBHeroDetailInfo& Info) {
    buildRows();
    const std::map<int, UserEquipEntry> entries = fileEntries(Info);
    for (std::size_t k = 0; k < mDragItems.size(); ++k) {
        UserEquipDragItem* row = mDragItems[k].get();
        if (!row) continue;
        const bool equip = k < 4;
        // Keys count from 1, so row 4 looks up key 5 and is drawn as keepsake 1, the reverse of
        // the shift made in fileEntries.
        auto it = entries.find(static_cast<int>(k) + 1);
        row->setData(equip ? UserEquipDragItem::EquipType::Equip : UserEquipDragItem::EquipType::Token,
                     equip ? static_cast<int>(k) + 1 : static_cast<int>(k) - 3,
                     it == entries.end() ? std::nullopt : std::optional<UserEquipEntry>(it->second));
    }
    // The fixed shows read the same keys as the rows. Either list may be empty, so a template can
    // use one form or the other.
    for (std::size_t k = 0; k < mShows.size(); ++k) {
        UserEquipsShow* show = mShows[k].get();
        if (!show) continue;
        auto it = entries.find(static_cast<int>(k) + 1);
        show->setData(it == entries.end() ? std::nullopt : std::optional<UserEquipEntry>(it->second));
    }
}

void UserEquips::describe(engine::Fields& f) {
    team::UserBase::describe(f);
    f.refs("mShows", &UserEquips::mShows)
        .ref("mEquipProto", &UserEquips::mEquipProto)
        .ref("mTransRoot", &UserEquips::mTransRoot);
}

// Registers the components under the names the templates use. It has to run before a template that
// holds one of them is instantiated, and a class rename must leave the string as it is.
void registerEquipmentTeamViews() {
    engine::ComponentTypes::add<UserEquipsShow>("UserEquipsShow");
    engine::ComponentTypes::add<TpEquip>("TpEquip");
    engine::ComponentTypes::add<EquiPLevelShow>("EquiPLevelShow");
    engine::ComponentTypes::add<EquipMapTypeValue>("EquipMapTypeValue");
    engine::ComponentTypes::add<UserEquipDragItem>("UserEquipDragItem");
    engine::ComponentTypes::add<UserEquips>("UserEquips");
    registerEquipmentScreens();
}

}  // namespace features::equipment
