/*
 * Shows one team position at a time: the hero's picture, name and power, and one of six tab views
 * below. The arrows, a slide, the top row and SELECT_TEAM_INDEX all lead to showTeamPos, which
 * stores the position and calls refresh; onRefershHero then looks the hero up again and hands the
 * position to the child widgets. mCurTeamPos counts from 0 in the team, while mPackPos is derived
 * from it and is 1 for the player's own role. Messages arrive in HandleMessage and mostly redraw
 * the same hero. The position points at the end are a separate row of markers.
 */
#include "features/team/hero_team_popup.h"

#include <algorithm>
#include <utility>

#include "app/player_data.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "features/heroes/hero_card_tables.h"
#include "features/heroes/hero_orientation.h"
#include "features/heroes/hero_photo.h"
#include "features/items/guide_triggers.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/tab_base.h"
#include "ui/widgets/ui_gesture.h"
#include "ui/widgets/ui_radio_button.h"

namespace features::team {

namespace {

// Bounds both the tabs and the team positions that the red dots are worked out for.
constexpr int kTabCount = 6;

// Turns a team position, counted from 0, into the hero's pack position. It is asked again before
// each drawing because another hero may have taken the place; -1 means there is no team.
int packPosAt(int teamPos) {
    const app::PlayerData& player = app::PlayerData::Instance();
    return player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(teamPos) : -1;
}

// A picture record's path is its folder followed by the table's name; the folder alone means
// the table gave none.
bool noPicture(const std::string& path) {
    return path.empty() || path.back() == '/';
}

}  // namespace

// Tab numbers run from 1 to 6 in the order in which bindWidgets lists the tabs. Any other number
// gives no view, and the callers then leave the tabs as they are.
std::optional<HeroTeamBase::tpType> HeroTeamPopup::viewTypeOf(int tabType) {
    using T = HeroTeamBase::tpType;
    switch (tabType) {
        case 1:
            return T::tPheroInfos;
        case 2:
            return T::tPequip;
        case 3:
            return T::tPJewel;
        case 4:
            return T::tPxinji;
        case 5:
            return T::tPadvance;
        case 6:
            return T::tPXiLian;
        default:
            return std::nullopt;
    }
}

void HeroTeamPopup::bindWidgets() {
    auto transformAt = [this](std::string_view path) -> engine::Transform* {
        engine::GameObject* go = bindObject(path);
        return go ? &go->transform() : nullptr;
    };
    mTransRoot = transformAt("Adapt/tpCenter/Picture");
    mTexBg = bind<gui::UITexture>("Adapt/tpCenter/Picture/Bg");
    mTexRoleCard = bind<gui::UITexture>("Adapt/tpCenter/Picture/RoleCard");
    mTransNamePart = transformAt("Adapt/tpCenter/NamePart");
    mLabelName = bind<gui::UILabel>("Adapt/tpCenter/NamePart/Name");
    mSpriteCh = bind<gui::UISprite>("Adapt/tpCenter/NamePart/Title");
    mLabelPower = bind<gui::UILabel>("Adapt/tpCenter/Infos/Power");
    mLabelZiZhi = bind<gui::UILabel>("Adapt/tpCenter/Infos/ZiZhi");
    mHeroType = bind<heroes::HeroOrientation>("Adapt/tpCenter/Infos/Orientation");
    mTopHeros = bind<TpTeamTopHeros>("Adapt/tpTop/Top");
    mTpmanager = bind<TpManager>("Adapt/tpBottom/Views");
    _BottomDrag = bindObject("Adapt/tpBottom/Tabs");
    // Emptied first so that binding again does not append a second set and shift the tab numbers.
    mTabs.clear();
    mRedDots.clear();
    // The order here fixes the tab numbers: the entry at index k is tab k + 1, so "Token", the
    // fourth, must be case 4 in viewTypeOf. An entry is added even for a widget that was not
    // found, which keeps the later ones in step.
    for (const char* name : {"Infos", "Equip", "Jewel", "Token", "Advance", "XiLian"}) {
        const std::string path = std::string("Adapt/tpBottom/Tabs/") + name;
        mTabs.emplace_back(bind<ui::UIRadioButton>(path));
        mRedDots.emplace_back(bindObject(path + "/Dot"));
    }
    mBtnBack = bindObject("Adapt/tpTop/Back");
    mBtnPrev = bindObject("Adapt/tpCenter/Prev");
    mBtnNext = bindObject("Adapt/tpCenter/Next");
}

void HeroTeamPopup::bindEvents() {
    for (int k = 0; k < static_cast<int>(mTabs.size()); ++k) {
        if (!mTabs[k]) continue;
        engine::GameObject* tab = mTabs[k]->gameObject();
        onClick(tab, [this, type = k + 1] { onClickTab(type); });
        // Presses and drags that begin on a tab reach the tab and not the strip around it, so both
        // are passed on to the strip.
        onPress(tab, [this](bool pressed) { onPressBottom(pressed); });
        m_subs += gui::UIEventListener::Get(*tab)->subscribeDrag(
            [this](engine::GameObject&, engine::Vec2 delta) { onDragBottom(delta); }, this);
    }
    onClick(mBtnBack.get(), [this] { onBackPop(); });
    onClick(mBtnPrev.get(), [this] { onPreview(); });
    onClick(mBtnNext.get(), [this] { onNext(); });
    engine::Ref<HeroTeamPopup> self(this);
    if (mTransRoot) {
        ui::UIGesture* gesture = ui::UIGesture::Get(*mTransRoot->gameObject());
        gesture->onClick_ = [self](engine::GameObject&, bool tap) {
            // The gesture reports more than taps through this callback; only a tap opens the
            // hero's details.
            if (self && tap) self->onClickCardInfo();
        };
        gesture->onSlide = [self](engine::GameObject&, ui::UIGesture::Directions direction,
                                  engine::Vec2) {
            if (self) self->onCardsRootSlide(static_cast<int>(direction));
        };
    }
    // All messages share one handler. Those without a case of their own in HandleMessage end in a
    // plain refresh, so an id added here works without a new case.
    for (int id : {core::MsgID::UPDATE_ROLE_BASE_INFO, core::MsgID::UPDATE_HERO_TEAM,
                   core::MsgID::UPDATE_HERO_SUPPORTTEAM, core::MsgID::SELECT_TEAM_INDEX,
                   core::MsgID::HERO_LEVELUP_REFRESH, core::MsgID::ROLE_LEVELUP_UPDATE,
                   core::MsgID::DRAG_TEAM_ROOT, core::MsgID::EQUIP_UPGRATE_All,
                   core::MsgID::TP_EQUIP_REFRESH, core::MsgID::EQUIP_CHANGE_REFRESH,
                   core::MsgID::HEROTEAM_REDDOT, core::MsgID::TOKEN_POPUP_UPGRADE,
                   core::MsgID::TEAM_TOKEN_REFRESH, core::MsgID::TOKEN_POPUP_REFINE}) {
        subscribe(id, [this](int32_t msgID, const core::BundlePtr& bundle) { HandleMessage(msgID, bundle); });
    }
    if (mTopHeros)
        mTopHeros->SelectItem = [self](int teamPos) {
            if (self) self->onSelect(teamPos);
        };
}

void HeroTeamPopup::initialize(const core::BundlePtr& bundle) {
    int type = static_cast<int>(HeroTeamType::Infos);
    mCurTeamPos = 0;
    if (bundle) {
        mCurTeamPos = bundle->getValue<int>("teamPos");
        if (bundle->contains("type")) type = bundle->getValue<int>("type");
    }
    TeamServices& services = teamServices();
    // Read after the bundle on purpose: while a guide is running, its position and tab replace the
    // requested ones.
    if (services.isGuiding()) {
        if (std::optional<HeroTeamPanelData> guide = services.heroTeamPanelData()) {
            mCurTeamPos = guide->teamindex;
            type = guide->heroteamtype;
        }
        if (services.teamState() && mTopHeros) mTopHeros->onSetTransPosition(5);
    }
    // Only stored here; the tab is opened by the first refresh, after the hero has been drawn.
    mTeamType = static_cast<HeroTeamType>(type);
    ui::TabBase::Creat(gameObject(), kPath, type);
    mPackPos = packPosAt(mCurTeamPos);
    refreshTeamCount();
    const app::PlayerData& player = app::PlayerData::Instance();
    if (player.titleDisplay && mSpriteCh)
        services.registerTitleTip(*mSpriteCh->gameObject(), *player.titleDisplay, true);
    // The hero shown first greets the player.
    m_greet = true;
}

// Draws the current position; the first call also opens the tab chosen in initialize.
void HeroTeamPopup::refresh() {
    // The greeting flag is read and cleared in one step. Just after a position was chosen it is
    // true, force becomes false and the hero speaks; a redraw caused by a message finds it false,
    // passes force as true and stays silent.
    onRefershHero(!std::exchange(m_greet, false));
    if (m_initialized) return;
    // The first drawing also opens the requested tab and its dots.
    m_initialized = true;
    const int type = static_cast<int>(mTeamType);
    // A number outside 1 to 6 opens no tab, but the dots below are still brought up to date.
    if (viewTypeOf(type)) {
        onClickTab(type);
        const auto& tab = mTabs.size() >= static_cast<size_t>(type) ? mTabs[type - 1]
                                                                    : engine::Ref<ui::UIRadioButton>();
        if (tab) tab->setIsChecked(true);
    }
    onRefreshRedDot();
}

// Every change of position goes through here, so that the new hero speaks once.
void HeroTeamPopup::showTeamPos(int teamPos) {
    mCurTeamPos = teamPos;
    m_greet = true;
    refresh();
}

// The count limits the arrows and SELECT_TEAM_INDEX, so it has to be renewed whenever the team
// changes.
void HeroTeamPopup::refreshTeamCount() {
    const app::PlayerData& player = app::PlayerData::Instance();
    mTeamCount = player.heroTeam ? static_cast<int>(player.heroTeam->GetTeamHeroList().size()) : 0;
}

// Redraws everything that depends on the position: top row, picture, tab view and dots first, then
// the labels that need the hero's table record. force means the same hero is drawn again; it goes
// on to the tab view and keeps the voice silent.
void HeroTeamPopup::onRefershHero(bool force) {
    // Must come first: the name and title code below decides by mPackPos whether this is the role.
    mPackPos = packPosAt(mCurTeamPos);
    const app::PlayerData& player = app::PlayerData::Instance();
    const module_hero::PBHero* hero = player.getHeroPkgInfoAt(mPackPos);
    const int heroId = hero ? hero->base_info().hero_id() : -1;
    const int level = hero ? hero->base_info().hero_level() : 0;
    if (mTopHeros) mTopHeros->OnChangeIndex(mCurTeamPos);
    onReFreshHeroCard(heroId, level);
    if (mTpmanager) mTpmanager->onInitPackPos(mCurTeamPos, force);
    const TeamPosStatus status = teamServices().statusByTeam(mCurTeamPos);
    onSetTabDot(status);
    if (mTpmanager) mTpmanager->onRefreshStatus(status);

    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
    if (!record) {
        ui::setText(mLabelZiZhi, " - ");
        if (!hero) {
            // An empty position inside the team's range: nothing of the last hero stays shown.
            ui::setText(mLabelName, std::string());
            ui::setText(mLabelPower, std::string());
            if (mSpriteCh) mSpriteCh->gameObject()->setActive(false);
        }
        return;
    }
    ui::setText(mLabelZiZhi, std::to_string(record->aptitude));
    if (mHeroType)
        mHeroType->SetData(heroes::HeroCardInfo{record->heroId, record->heroName, record->color,
                                                record->resId, record->orientationId});
    setNameLabel(heroId, level);
    refreshTitleAndPower(hero);
    if (!force && !record->heroSounds.empty()) {
        const int count = static_cast<int>(record->heroSounds.size());
        // The clamp keeps the index inside the list whatever the service returns: with three
        // sounds it lies from 0 to 2. An id of 0 or less plays nothing.
        const int index = std::clamp(teamServices().randomIndex(count), 0, count - 1);
        const int audioId = record->heroSounds[index];
        if (audioId > 0) teamServices().playTalkSound(audioId);
    }
}

// The title belongs to the role alone, so it shows only at pack position 1 and only with a title
// id above 0.
void HeroTeamPopup::refreshTitleAndPower(const module_hero::PBHero* hero) {
    const app::PlayerData& player = app::PlayerData::Instance();
    const std::string power = std::to_string(hero ? hero->fight_info().power() : 0);
    const bool titled = mPackPos == 1 && player.titleDisplay && player.titleDisplay->title_id() > 0;
    if (titled) {
        if (mSpriteCh) {
            mSpriteCh->gameObject()->setActive(true);
            mSpriteCh->setSpriteName(teamServices().titleSprite(player.titleDisplay->title_id()));
        }
        // The name group moves 58 to the left while the title sprite is shown.
        placeNamePart(-58);
        const int titlePower = player.titleDisplay->title_power();
        // A title with power of its own gets the text with both numbers, for example 1200 and 300;
        // one without shows the hero's power alone.
        ui::setText(mLabelPower, titlePower > 0
                                 ? core::LanguageUtil::Get("HeroTeamPopup_Info_ChPower",
                                                           {power, std::to_string(titlePower)})
                                 : power);
        return;
    }
    // The same widgets serve every position, so a hero without a title has to undo what the role's
    // title set: the sprite is hidden and the name group goes back to 0.
    if (mSpriteCh) mSpriteCh->gameObject()->setActive(false);
    ui::setText(mLabelPower, power);
    placeNamePart(0);
}

void HeroTeamPopup::placeNamePart(float x) {
    // Only across: the template keeps the name group's height above the picture.
    if (engine::Transform* part = mTransNamePart.get()) {
        engine::Vec3 at = part->localPosition();
        at.x = x;
        part->setLocalPosition(at);
    }
}

// Also called alone when only a level has changed, with the level from the message. mPackPos has
// to be current, since it decides between the role's name and the table's.
void HeroTeamPopup::setNameLabel(int heroId, int level) {
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
    if (!record || !mLabelName) return;
    const app::PlayerData& player = app::PlayerData::Instance();
    const bool role = mPackPos == 1;
    // The role's name is the player's own, as the server holds it: shown as plain text.
    const std::string name = role ? gui::escapeMarkup(player.roleName) : record->heroName;
    // The role shows its own level only; other heroes show theirs together with the player's.
    const std::string levelText =
        role ? core::LanguageUtil::Get("HeroTeamPopup_RoleLevel", {std::to_string(level)})
             : core::LanguageUtil::Get("HeroTeamPopup_HeroLevel",
                                       {std::to_string(level), std::to_string(player.level)});
    // The evolution stage is added from 1 up: a hero at stage 2 reads as its name, "+2" and the
    // level text, while at stage 0 the plus is left out.
    mLabelName->setText(record->evolution < 1
                            ? name + levelText
                            : name + "+" + std::to_string(record->evolution) + levelText);
    mLabelName->setColor(core::ConstDefine::GetColor(record->color));
}

// Finds the hero's two pictures and loads those that differ from the ones last asked for. Without
// a table record the present pictures stay.
void HeroTeamPopup::onReFreshHeroCard(int heroId, int level) {
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
    if (!record) return;
    setNameLabel(heroId, level);
    const app::PlayerData& player = app::PlayerData::Instance();
    // The role's picture depends on the worn fashion, so its id is worked out from that; other
    // heroes use the id in their record.
    mResId = app::hero_data::CheckRole::checkRoleBySeriesId(record->seriesId)
                 ? heroes::playerphoto::getTargetResId(heroId, player.fashionId)
                 : record->resId;
    const std::optional<heroes::HeroPicture> picture = heroes::herotables::picture(mResId);
    const std::string battle = picture ? picture->battleImage : std::string();
    const std::string back = picture ? picture->backImage : std::string();
    const std::string missing =
        "Can not find the background texture by id : " + std::to_string(heroId);
    if (noPicture(battle)) {
        engine::Log::error(missing);
        return;
    }
    // Ordinary redraws of the same hero stop here and start no load. The path is stored when the
    // load is requested, not when it arrives, so that a redraw in between does not ask again.
    if (battle == mHeroPath) return;
    mHeroPath = battle;
    loadPicture(true, battle);
    if (noPicture(back)) {
        engine::Log::error(missing);
        return;
    }
    if (back == mTexName) return;
    mTexName = back;
    loadPicture(false, back);
}

// The texture may arrive after the popup is gone. It then has no taker and is unloaded at once,
// otherwise it would stay held; a failed load brings null and has nothing to unload.
void HeroTeamPopup::loadPicture(bool heroPicture, const std::string& name) {
    engine::Ref<HeroTeamPopup> self(this);
    assets::TextureLoader::Load<int>(
        name,
        [self, heroPicture](std::shared_ptr<engine::Texture2D> texture, int) {
            if (self) {
                self->onResLoaded(heroPicture, std::move(texture));
            } else if (texture) {
                assets::TextureLoader::Unload(texture);
            }
        },
        1);
}

// Picture and background each have their own fade, which takes the texture over and is released in
// onDestroy.
void HeroTeamPopup::onResLoaded(bool heroPicture, std::shared_ptr<engine::Texture2D> texture) {
    (heroPicture ? m_heroFade : m_bgFade).show(heroPicture ? mTexRoleCard : mTexBg, std::move(texture));
}

void HeroTeamPopup::onSelect(int teamPos) { showTeamPos(teamPos); }

// Wraps round at the end: with five heroes, position 4 is followed by 0. With one hero or none
// there is nowhere to go, and the hero does not speak again.
void HeroTeamPopup::onNext() {
    if (mTeamCount <= 1) return;
    showTeamPos(mCurTeamPos + 1 >= mTeamCount ? 0 : mCurTeamPos + 1);
}

// The mirror of onNext: with five heroes, position 0 goes back to 4.
void HeroTeamPopup::onPreview() {
    if (mTeamCount <= 1) return;
    showTeamPos(mCurTeamPos - 1 < 0 ? mTeamCount - 1 : mCurTeamPos - 1);
}

// The picture follows the finger: a slide to the right brings in the previous hero, one to the
// left the next. Other directions do nothing.
void HeroTeamPopup::onCardsRootSlide(int direction) {
    if (direction == static_cast<int>(ui::UIGesture::Directions::Right)) {
        onPreview();
    } else if (direction == static_cast<int>(ui::UIGesture::Directions::Left)) {
        onNext();
    }
}

void HeroTeamPopup::onClickCardInfo() {
    // An empty position has no hero to show.
    if (mPackPos < 1) return;
    auto bundle = core::Bundle::create();
    // The details popup gets the pack position, not the team position.
    bundle->setValue("packpos", mPackPos);
    bundle->setValue("btntype", mPackPos == 1 ? 1 : 2);  // BtnType back, changeHero
    teamServices().showPopup("panels/HeroDetailInfoPopup", bundle);
}

void HeroTeamPopup::onClickTab(int tabType) {
    const std::optional<HeroTeamBase::tpType> view = viewTypeOf(tabType);
    if (!view) return;
    // Has to be set before onSetTabDot, which asks for the dots of the tab held in mTeamType.
    mTeamType = static_cast<HeroTeamType>(tabType);
    // The view is opened before it is given its status, so that the marks go to the new view and
    // not to the one left.
    if (mTpmanager) mTpmanager->onInitBasePart(*view, mCurTeamPos);
    const TeamPosStatus status = teamServices().statusByTeam(mCurTeamPos);
    if (mTpmanager) mTpmanager->onRefreshStatus(status);
    onSetTabDot(status);
}

void HeroTeamPopup::onPressBottom(bool isPress) {
    if (_BottomDrag) engine::deliver(*_BottomDrag, engine::Message::press(isPress));
}

void HeroTeamPopup::onDragBottom(engine::Vec2 delta) {
    if (_BottomDrag) engine::deliver(*_BottomDrag, engine::Message::drag(delta));
}

// Uses the same flags in two ways. Those of the open tab go to the top row, one per team position;
// a tab's own dot lights when any position has a flag there. If tab 2 gives false, true, false,
// its dot is lit, and while it is open the second hero is marked as well. Positions beyond the
// list count as unmarked.
void HeroTeamPopup::onSetTabDot() {
    TeamServices& services = teamServices();
    const std::vector<bool> flags = services.tabRedDot(static_cast<int>(mTeamType));
    if (mTopHeros) {
        for (int i = 0; i < kTabCount; ++i)
            mTopHeros->onSetRedDot(i, i < static_cast<int>(flags.size()) && flags[i]);
    }
    for (int k = 0; k < kTabCount && k < static_cast<int>(mRedDots.size()); ++k) {
        if (!mRedDots[k]) continue;
        const std::vector<bool> tab = services.tabRedDot(k + 1);
        mRedDots[k]->setActive(std::find(tab.begin(), tab.end(), true) != tab.end());
    }
}

void HeroTeamPopup::onSetTabDot(const TeamPosStatus&) {
    onSetTabDot();
    // The tab key follows the open tab; the component is made here if the popup does not carry one
    // yet.
    if (ui::TabBase* tab = gameObject()->getComponent<ui::TabBase>())
        tab->SetTabKey(kPath, static_cast<int>(mTeamType));
    else
        ui::TabBase::Creat(gameObject(), kPath, static_cast<int>(mTeamType));
}

void HeroTeamPopup::onRefreshRedDot() {
    for (int p = 0; p < kTabCount; ++p) {
        const TeamPosStatus status = teamServices().statusByTeam(p);
        onSetTabDot();
        // Only the status of the position on the screen may reach the open view, or it would show
        // another hero's marks.
        if (p == mCurTeamPos && mTpmanager) mTpmanager->onRefreshStatus(status);
        items::sendGuideTrigger(items::GuideTrigger::EQUIP_ENABLE);
    }
}

bool HeroTeamPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// The button on the screen also moves a running guide on; closing with the back key sends no such
// message.
void HeroTeamPopup::onBackPop() {
    onBackKey();
    core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
}

void HeroTeamPopup::HandleMessage(int msgID, const core::BundlePtr& bundle) {
    using core::MsgID;
    switch (msgID) {
        case MsgID::UPDATE_HERO_TEAM:
            // The count comes first, so that the arrows already work with the new team size.
            refreshTeamCount();
            refresh();
            if (mTopHeros) mTopHeros->onRefreshData();
            return;
        case MsgID::SELECT_TEAM_INDEX: {
            if (!bundle) return;
            const int teamPos = bundle->getValue<int>("teamPos");
            // Positions outside the team are ignored: with five heroes only 0 to 4 are taken.
            if (teamPos < 0 || teamPos >= mTeamCount) return;
            showTeamPos(teamPos);
            return;
        }
        case MsgID::HERO_LEVELUP_REFRESH: {
            if (!bundle) {
                refresh();
                return;
            }
            // Only the name line changes here, with the level the message carries, so the picture
            // and views are not touched. The pack position is renewed because setNameLabel depends
            // on it. A message without a bundle redraws everything instead.
            mPackPos = packPosAt(mCurTeamPos);
            const module_hero::PBHero* hero =
                app::PlayerData::Instance().getHeroPkgInfoAt(mPackPos);
            if (hero) setNameLabel(hero->base_info().hero_id(), bundle->getValue<int>("level"));
            return;
        }
        case MsgID::ROLE_LEVELUP_UPDATE:
            // Only noted here; onEnable does the drawing when the popup is next shown.
            isRoleUp = true;
            return;
        case MsgID::DRAG_TEAM_ROOT:
            if (mTopHeros) {
                mTopHeros->onRefreshData();
                mTopHeros->onSetTransPosition(5);
            }
            ui::ButtonBase::RefreshKey("heroteam_tpheroteam");
            return;
        case MsgID::HEROTEAM_REDDOT:
            onRefreshRedDot();
            return;
        default:
            // The role's base values, the support team, equipment, jewels and keepsakes.
            refresh();
            return;
    }
}

void HeroTeamPopup::onEnable() {
    PanelBase::onEnable();
    // Before the first refresh there is nothing to bring up to date, and the flag stays set until
    // it can be used.
    if (!m_initialized || !isRoleUp) return;
    if (mTopHeros) mTopHeros->onRefreshData();
    refresh();
    isRoleUp = false;
}

void HeroTeamPopup::onDestroy() {
    // The textures are given back before the base class takes the panel down.
    m_heroFade.release();
    m_bgFade.release();
    PanelBase::onDestroy();
}

void HeroTeamPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
}

// ---- HeroTeamPositionPoint ----

void HeroTeamPositionPoint::setPointPos(int count) {
    // A count below 1 leaves the present points as they are. Otherwise the whole row is destroyed
    // and built anew, so the old points never mix with the new.
    if (count < 1 || !mGoPosPoint) return;
    for (const auto& point : mTeamPoses)
        if (point) engine::destroy(point.get());
    mTeamPoses.clear();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::instantiate(*mGoPosPoint, gameObject());
        if (!copy) continue;
        copy->setActive(true);
        copy->transform().setLocalScale({1, 1, 1});
        // Centres the row on this object: with three points and an mDis of 20 they lie at -20, 0
        // and 20, and a single point lies at 0.
        copy->transform().setLocalPosition({(1 - count) * 0.5f * mDis + i * mDis, 0, 0});
        mTeamPoses.emplace_back(copy);
    }
    // A new row starts with its first point marked.
    setTeamPoint(count, 0);
}

// Marks the point at index, counted from 0, by showing one of its two child pictures and hiding
// the other. Points from count on are hidden, not destroyed, so a smaller count needs no
// rebuilding; a count above the number built adds none. An index outside the row leaves every
// point unmarked.
void HeroTeamPositionPoint::setTeamPoint(int count, int index) {
    for (int i = 0; i < static_cast<int>(mTeamPoses.size()); ++i) {
        engine::GameObject* point = mTeamPoses[i].get();
        if (!point) continue;
        point->setActive(i < count);
        if (i >= count) continue;
        ui::setChildShown(point, "teampoint1", i == index);
        ui::setChildShown(point, "teampoint2", i != index);
    }
}

void HeroTeamPositionPoint::describe(engine::Fields& f) {
    f.ref("mGoPosPoint", &HeroTeamPositionPoint::mGoPosPoint);
}

}  // namespace features::team
