/*
 * Runs the three tower popups on the replies and reports handed to them in bundles. A bundle's
 * "Res" or "endReport" value is copied or kept in the popup's fields, and the widgets are then
 * drawn from those fields. The box and vein popups send their spending requests through a
 * pending-request guard. The next reply releases that guard and redraws the popup, so a button's
 * state follows the guard. The result popup takes one fight report, asks for the vein's detail
 * again and announces the end of the fight when its mask is tapped. The two rules at the top do
 * the arithmetic for the vein popup's timer and its row of yield items.
 */
#include "features/challenges/tower_popups.h"

#include <algorithm>

#include "assets/audio_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "features/battle/result_heading.h"
#include "features/challenges/active_tower_manager.h"
#include "features/challenges/tower_chapter_config.h"
#include "features/challenges/tower_page.h"
#include "features/challenges/tower_request.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_card_tables.h"
#include "features/heroes/hero_requests.h"
#include "features/items/items_services.h"
#include "features/items/pack_popup.h"
#include "features/shop/shop_requests.h"
#include "features/social/player_name_info.h"
#include "features/social/title_manager.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_tower.pb.h"
#include "config/db_configs.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/rich_label_icons.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_rich_label.h"
#include "ui/widgets/ui_texture_specify.h"

namespace features::challenges {

namespace mt = module_tower;

namespace tower_rules {

// The arguments mix units: the two times are in seconds, the clock in milliseconds. With
// occupyTime 100 and forceLeaveTime 400, a clock of 250500 gives 150500 ms and so 150, while a
// clock of 500000 is cut to 400000 and gives 300.
int64_t holdingSeconds(int32_t occupyTime, int32_t forceLeaveTime, int64_t nowMs) {
    // The seconds are widened before the multiplication, because a present-day Unix time times
    // 1000 does not fit in 32 bits.
    const int64_t end = std::min(nowMs, static_cast<int64_t>(forceLeaveTime) * 1000);
    const int64_t held = end - static_cast<int64_t>(occupyTime) * 1000;
    // The sign is tested before the division: integer division truncates towards zero, so -500 ms
    // would otherwise come out as 0 seconds held instead of -1.
    return held < 0 ? -1 : held / 1000;
}

float yieldX(int i, int n) {
    // The row's middle is index (n - 1) / 2, taken as a float so that an even count straddles the
    // centre. Three items land at -120, 0 and 120, two at -60 and 60, and a single one at 0.
    return (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f) * 120.0f;
}

}  // namespace tower_rules


// ---- ActiveTemplateTowerBoxPopup ---------------------------------------------------------------

void ActiveTemplateTowerBoxPopup::describe(engine::Fields& f) {
    // Adds no fields to those of the base; the popup's parts are found by their path in the
    // template, in bindWidgets.
    ui::PanelBase::describe(f);
}

void ActiveTemplateTowerBoxPopup::bindWidgets() {
    m_costRoot = bindObject("Cost");
    m_cost = bind<gui::UILabel>("Cost/Label");
    m_count = bind<gui::UILabel>("Count");
    m_ok = bind<gui::UIButton>("_btnOK");
    m_shop = bind<gui::UIButton>("_btnShop");
    m_close = bind<gui::UIButton>("_btnClose");
    m_effectParent = bindObject("_effectParent");
}

bool ActiveTemplateTowerBoxPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void ActiveTemplateTowerBoxPopup::bindEvents() {
    // The effect hangs on the button's own object, so it is placed once here and not again at each
    // refresh.
    if (m_ok) ui::placeUIEffect(kButtonEffect, m_ok->gameObject(), 0);
    onClick(m_ok.get(), [this] { OnClickOpen(); });
    onClick(m_shop.get(), [] { shop::ShopRequests::GemShopReq(); });
    onClick(m_close.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
}

// Copies a reply into the fields without drawing anything. Two message types arrive under the same
// "Res" key and are told apart by which typed lookup succeeds: the box's detail, or the result of
// an opening. Only the second releases the guard, since only it answers an opening. A null bundle
// changes nothing.
void ActiveTemplateTowerBoxPopup::take(const core::BundlePtr& bundle) {
    if (!bundle) return;
    // Points into the reply's own message, so it may be used only inside the branch where that
    // reply is held.
    const module_drop::PBConsume* consume = nullptr;
    if (auto info = bundle->getValue<std::shared_ptr<mt::PBMsgTowerStageBoxInfoRes>>("Res")) {
        mStageId = info->stage_id();
        openTimes = info->open_times();
        maxOpenTimes = info->max_open_times();
        if (info->has_consume()) consume = &info->consume();
        // The first entry of the price list alone is used. A detail with no price, or with an
        // empty list, sets the number to 0, which makes refresh hide the whole price row.
        if (consume && consume->props_list_size() > 0) {
            m_costNum = consume->props_list(0).props_num();
            m_costType = consume->props_list(0).props_info_id();
        } else {
            m_costNum = 0;
        }
    } else if (auto opened =
                   bundle->getValue<std::shared_ptr<mt::PBMsgTowerOpenStageBoxRes>>("Res")) {
        // The box opened: its reply carries the next price and the openings.
        m_guard.release();
        openTimes = opened->open_times();
        maxOpenTimes = opened->max_open_times();
        // The stage id is not taken in this branch: the box on show stays the one its detail
        // named, and the next opening uses that id again.
        if (opened->has_next_consume()) {
            const auto& next = opened->next_consume();
            m_costNum = next.props_list_size() > 0 ? next.props_list(0).props_num() : 0;
            if (next.props_list_size() > 0) m_costType = next.props_list(0).props_info_id();
        }
    }
}

void ActiveTemplateTowerBoxPopup::initialize(const core::BundlePtr& bundle) {
    take(bundle);
}

void ActiveTemplateTowerBoxPopup::refreshPanel(const core::BundlePtr& bundle) {
    // Each opening plays the effect anew; the last one goes first so they never pile up.
    if (m_openEffect) engine::destroyNow(m_openEffect.get());
    m_openEffect = engine::Ref<engine::GameObject>(
        ui::placeUIEffect(kOpenEffect, m_effectParent.get(), 0));
    // The reply has to be taken before the redraw: it releases the guard and sets the counts, and
    // refresh decides from both whether the open button is enabled.
    take(bundle);
    refresh();
}

// Draws from the fields alone, so it can be called at any time, as OnClickOpen does right after
// sending.
void ActiveTemplateTowerBoxPopup::refresh() {
    ui::setShown(m_costRoot, m_costNum > 0);
    if (m_cost && m_costNum > 0)
        m_cost->setText(
            core::LanguageUtil::Get("Tower_BoxPopup_Consume", {std::to_string(m_costNum)}));
    // The first number is the openings left, the second the limit: 3 opened of 5 shows 2 and 5.
    // The floor at 0 keeps a negative number off the label should the opened count exceed the
    // limit.
    if (m_count)
        m_count->setText(core::LanguageUtil::Get(
            "Tower_BoxPopup_Count",
            {std::to_string(std::max(0, maxOpenTimes - openTimes)), std::to_string(maxOpenTimes)}));
    // Two conditions hold the button back: an opening still waiting for its answer, and no
    // openings left.
    if (m_ok) m_ok->setIsEnabled(!m_guard.pending() && openTimes < maxOpenTimes);
}

void ActiveTemplateTowerBoxPopup::OnClickOpen() {
    // Copied to a local so that the request closure carries the number itself and does not depend
    // on the popup.
    const int32_t stage = mStageId;
    // A false return means the guard did not send, so there is nothing to redraw. After a send,
    // the refresh below finds the guard pending and greys the button until the opening's reply
    // comes through refreshPanel.
    if (!m_guard.send([stage] { tower_request::TowerGetBoxAward(stage); })) return;
    refresh();
}

// ---- ActiveTemplateTowerVeinPopup --------------------------------------------------------------

void ActiveTemplateTowerVeinPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void ActiveTemplateTowerVeinPopup::bindWidgets() {
    _frameRoot = bindObject("_frameRoot");
    _btnBuzhen = bind<gui::UIButton>("_btnBuzhen");
    _tipLabel = bind<gui::UILabel>("_tipLabel");
    _count = bind<gui::UILabel>("_count");
    _selfConsume = bind<ui::UIRichLabel>("_selfConsume");
    _heroTex = bind<gui::UITexture>("_heroTex");
    _maskBox = bindObject("_maskBox");
    _enemyRoot = bindObject("_enemyRoot");
    _enemyTimer = bind<gui::UILabel>("_enemyRoot/_enemyTimer");
    _enemyInfoRoot = bindObject("_enemyRoot/_enemyInfoRoot");
    _enemyLevel = bind<gui::UILabel>("_enemyRoot/_enemyLevel");
    _enemyPower = bind<gui::UILabel>("_enemyRoot/_enemyPower");
    _enemyIconRoot = bindObject("_enemyRoot/_enemyIconRoot");
    _enemyBtnFight = bind<gui::UIButton>("_enemyRoot/_enemyBtnFight");
    _selfRoot = bindObject("_selfRoot");
    _selfIconRoot = bindObject("_selfRoot/_selfIconRoot");
    _selfTimer = bind<gui::UILabel>("_selfRoot/_selfTimer");
    _selfDropsRoot = bindObject("_selfRoot/_selfDropsRoot");
    _dropItem = bindObject("_selfRoot/_selfDropsRoot/_dropItem");
    _selfBtnOk = bind<gui::UIButton>("_selfRoot/_selfBtnOk");
    // The frame is built in code under its root. It has to exist before bindEvents, which hooks
    // its close button, and before SetData, which writes its title.
    if (_frameRoot) {
        mFrame = engine::Ref<ui::ScrollFrame>(ui::ScrollFrame::Create(&_frameRoot->transform()));
    }
    // The yield item in the template serves only as a pattern. It stays hidden, and CreateDrop
    // switches on each copy it makes.
    ui::setShown(_dropItem, false);
}

void ActiveTemplateTowerVeinPopup::bindEvents() {
    if (mFrame) mFrame->OnButtonCloseClick([this](engine::GameObject&) { close(); });
    onClick(_maskBox.get(), [this] { close(); });
    onClick(_selfBtnOk.get(), [this] { close(); });
    onClick(_enemyBtnFight.get(), [this] { OnClickFight(); });
    onClick(_btnBuzhen.get(), [] { ui::PanelManager::Instance().ShowPopup(kBuZhenPath, nullptr); });
    // The tap is bound to the icon's root and not to the card, because setRoleIcon destroys and
    // rebuilds the card for every detail. The binding outlives each card.
    onClick(_enemyIconRoot.get(), [this] { onClickHolder(); });
}

void ActiveTemplateTowerVeinPopup::initialize(const core::BundlePtr& bundle) {
    // A missing bundle becomes a null reply, which Init logs and refuses, so the null check is
    // kept in one place.
    Init(bundle ? bundle->getValue<std::shared_ptr<mt::PBMsgTowerVeinInfoRes>>("Res") : nullptr);
}

void ActiveTemplateTowerVeinPopup::refreshPanel(const core::BundlePtr& bundle) {
    // A detail that arrives while the popup is open goes through the same path as the first one,
    // so everything Init calls must bear being run repeatedly.
    initialize(bundle);
}

bool ActiveTemplateTowerVeinPopup::onBackKey() {
    close();
    return true;
}

void ActiveTemplateTowerVeinPopup::close() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

// Entry point for each vein detail. A null reply, or one without vein info, is logged and leaves
// the popup, its guard included, as it was. Otherwise the order is guard, attempts, price, then
// SetData for the view itself.
void ActiveTemplateTowerVeinPopup::Init(std::shared_ptr<const mt::PBMsgTowerVeinInfoRes> res) {
    if (!res || !res->has_vein_info()) {
        engine::Log::error("PBMsgTowerVeinInfoRes has null");
        return;
    }
    // The reply is kept in the popup because info, and the vein and yield passed on to SetData,
    // are references into it. After the move the parameter is empty, so reading goes through mRes.
    mRes = std::move(res);
    const mt::PBCVeinInfo& info = mRes->vein_info();
    // A new detail answers any attack that was waiting.
    m_guard.release();
    if (_enemyBtnFight) _enemyBtnFight->setIsEnabled(true);
    if (_count)
        _count->setText(core::LanguageUtil::Get(
            "Tower_VeinPopup_Count",
            {std::to_string(info.max_occupy_times() - info.occupy_times()),
             std::to_string(info.max_occupy_times())}));
    if (info.has_consume() && info.consume().props_list_size() > 0) {
        // Shown only for a price above nothing.
        ui::setShown(_selfConsume, false);
        const module_props::PBPropsInfo& price = info.consume().props_list(0);
        if (price.props_num() > 0 && _selfConsume) {
            // The icon lookup is a replaceable service; when none is set the price is written with
            // an empty icon text and still shows its number.
            const auto& icon = items::itemsServices().currencyIcon;
            ui::setIconText(_selfConsume.get(), core::LanguageUtil::Get(
                "Tower_VeinPopup_Consume",
                {icon ? icon(price.props_info_id()) : std::string(), std::to_string(price.props_num())}));
            ui::setShown(_selfConsume, true);
        }
    } else {
        engine::Log::error("PBMsgTowerVeinInfoRes consume has null");
    }
    SetData(info.vein(), info.has_drop_list() ? &info.drop_list() : nullptr);
}

// Fills the view in dependent steps: the chapter's title and times, then whose vein it is, then
// the holder, and last the card and the timer. A missing chapter, self info, team, leader or hero
// record returns at once, so the later steps are not reached.
void ActiveTemplateTowerVeinPopup::SetData(const mt::PBCVein& vein,
                                           const module_drop::PBDropList* drop) {
    // Restarts the one-second count, since fillTimer at the end draws the time anew.
    mTime = 0;
    m_hasVein = true;
    m_veinId = vein.vein_id();
    auto chapters = config::ProtoManager::Instance().getProto<TowerChapterConfig>();
    // The vein's id doubles as the chapter id: each chapter has its vein under the same number.
    auto chapter = chapters ? chapters->getChapterConfigByChapterId(vein.vein_id()) : nullptr;
    if (!chapter) return;
    // The picture is loaded with the first detail that finds its chapter. Later details skip it
    // and renew only the title, the times and the holder.
    if (!mInit) {
        // The chapter's vein heroine, cut to her rectangle of the picture.
        if (_heroTex) {
            const auto& uv = chapter->towerchapterveinherouv();
            _heroTex->setUvRect(engine::Rect{uv.x(), uv.y(), uv.z(), uv.w()});
            if (auto picture = heroes::herotables::picture(chapter->towerchapterveinherores()))
                ui::loadPictureInto(_heroTex.get(), picture->imageName);
        }
        mInit = true;
    }
    if (mFrame) mFrame->SetTitleText(chapter->towerchaptername());
    mLeaveTime = static_cast<int64_t>(vein.force_leave_time()) * 1000;
    mBeginTime = static_cast<int64_t>(vein.occupy_time()) * 1000;
    const mt::PBCSelfTowerInfo* self = ActiveTowerManager::Instance().TowerSelfInfo();
    if (!self) return;
    // The vein is the player's own when the run's vein id equals this one. The flag must be
    // settled before setRoleIcon and fillTimer, which choose their root, label and text by it.
    mSelf = self->vein_id() == vein.vein_id();
    ui::setShown(_enemyRoot, !mSelf);
    ui::setShown(_selfRoot, mSelf);
    if (_tipLabel)
        _tipLabel->setText(
            core::LanguageUtil::Get(mSelf ? "Tower_VeinPopup_TipSelf" : "Tower_VeinPopup_TipEnemy"));
    const module_define::PBRoleDisplay& holder = vein.role_display();
    if (mSelf) {
        mTimerParam.clear();
        if (drop) CreateDrop(*drop);
    } else {
        std::string name;
        int32_t color = 0;
        auto& protos = config::ProtoManager::Instance();
        // The role id means different things here: for a computer team it is a key into the NPC
        // table, and the name's colour comes from the team's leader; for a player the colour comes
        // from the main hero.
        if (holder.is_npc()) {
            auto npcs = protos.getProto<config::NPCConfig>();
            auto team = npcs ? npcs->getNPCConfigData(holder.role_id()) : nullptr;
            if (!team) {
                engine::Log::error("Npc config is null npcId : " + std::to_string(holder.role_id()));
                return;
            }
            auto heroes = protos.getProto<config::NPCHeroConfig>();
            auto leader = heroes ? heroes->getNPCHeroConfigData(team->leader) : nullptr;
            if (!leader) {
                engine::Log::error("NpcHero config is null leaderId : " + std::to_string(team->leader));
                return;
            }
            name = team->npcName();
            color = leader->color;
        } else {
            auto hero = heroes::herotables::hero(holder.main_hero_id());
            if (!hero) {
                engine::Log::error("Hero config is null roleId : " + std::to_string(holder.role_id()) +
                                   " heroId : " + std::to_string(holder.main_hero_id()));
                return;
            }
            // Another player's name: escaped before it is coloured.
            name = gui::escapeMarkup(holder.role_name());
            color = hero->color;
        }
        // The coloured name is built once per detail and kept, so the redraw each second only has
        // to insert it into the timer line.
        mTimerParam = core::ConstDefine::GetColoredString(name, color);
        // The name plate is created for the first enemy holder and refilled afterwards, with the
        // same display arguments in both calls. Building it each time would stack plates under the
        // same root.
        if (!mPlayerInfo) {
            if (_enemyInfoRoot)
                mPlayerInfo =
                    engine::Ref<social::PlayerNameInfo>(social::TitleManager::CreatNameInfo(
                        &_enemyInfoRoot->transform(), &holder, -1, 5, 5, false));
        } else {
            mPlayerInfo->setData(&holder, -1, 5, 5, false);
        }
        if (_enemyLevel)
            _enemyLevel->setText(core::LanguageUtil::Get("Text_Level", {std::to_string(holder.role_lvl())}));
        if (_enemyPower)
            _enemyPower->setText(core::LanguageUtil::Get("Text_Power", {std::to_string(holder.power())}));
    }
    setRoleIcon(vein);
    fillTimer();
}

void ActiveTemplateTowerVeinPopup::setRoleIcon(const mt::PBCVein& vein) {
    // The old card goes first, as a new one is attached for every detail, perhaps under the other
    // view's root. Clearing the reference then lets the check below tell a failed attach from a
    // leftover card.
    if (mCard) engine::destroyNow(mCard->gameObject());
    mCard = nullptr;
    const module_define::PBRoleDisplay& holder = vein.role_display();
    engine::GameObject* root = mSelf ? _selfIconRoot.get() : _enemyIconRoot.get();
    if (root)
        mCard = engine::Ref<heroes::HeroCard>(
            heroes::HeroCard::attachSmallCard(root->transform(), kCardDepth));
    if (!mCard) {
        engine::Log::error("Create card error : " + std::to_string(holder.role_id()));
        return;
    }
    if (!mSelf && holder.is_npc()) {
        // The card of a computer team is drawn from its leader's NPC hero. The role id is set to
        // -1 so that onClickHolder shows a toast instead of asking for a player's role card.
        mCard->npcId(tower_rules::npcHeroOfTeam(holder.face_id()));
        mEnemyRoleId = -1;
    } else {
        // Only an enemy's id is stored, because the tap that reads it belongs to the enemy view's
        // icon.
        if (!mSelf) mEnemyRoleId = holder.role_id();
        mCard->SetHeroCardFace(&holder);
    }
    mCard->isGray(false);
    mCard->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
    mCard->gameObject()->transform().setLocalScale(engine::Vec3::one());
}

void ActiveTemplateTowerVeinPopup::CreateDrop(const module_drop::PBDropList& drop) {
    // Copies from the previous detail are destroyed before new ones are made, otherwise a second
    // reply would lay a second row over the first.
    for (auto& item : mDrops)
        if (item) engine::destroyNow(item.get());
    mDrops.clear();
    if (!_dropItem || !_selfDropsRoot) return;
    const int n = drop.props_list_size();
    for (int i = 0; i < n; ++i) {
        const module_props::PBPropsInfo& prop = drop.props_list(i);
        engine::GameObject* item = engine::instantiate(*_dropItem, _selfDropsRoot.get());
        if (!item) break;
        item->setName("Drop" + std::to_string(i));
        // The copy is made from the hidden pattern, so it has to be switched on itself.
        item->setActive(true);
        item->transform().setLocalPosition({tower_rules::yieldX(i, n), 0, 0});
        item->transform().setLocalScale(engine::Vec3::one());
        if (auto* card = item->getComponent<items::PackItemBase>())
            card->setItem(prop.props_id(), prop.props_info_id(), prop.props_type(), prop.props_num(), -1);
        mDrops.emplace_back(item);
    }
}

std::string ActiveTemplateTowerVeinPopup::timerText() const {
    if (!m_hasVein) return {};
    // The stored milliseconds are divided back to the seconds the rule expects. Nothing is lost,
    // since SetData made them by multiplying whole seconds by 1000.
    const int64_t held = tower_rules::holdingSeconds(static_cast<int32_t>(mBeginTime / 1000),
                                                     static_cast<int32_t>(mLeaveTime / 1000),
                                                     core::TimeUtil::getUTCTimeNow());
    // Asked before the occupation began: no time to show.
    const std::string time =
        held < 0 ? std::string()
                 : core::LanguageUtil::FormatTime(static_cast<int32_t>(std::min<int64_t>(held, INT32_MAX)),
                                                  core::LanguageUtil::Get("Common_Time_HMS"));
    // With a negative holding time only the time part is blank; the line's own text and the
    // holder's name are still returned. The result is fully empty only before the first vein has
    // been taken.
    return core::LanguageUtil::Get(mSelf ? "Tower_VeinPopup_SelfTimer" : "Tower_VeinPopup_EnemyTimer",
                                   {mTimerParam, time});
}

void ActiveTemplateTowerVeinPopup::fillTimer() {
    gui::UILabel* label = mSelf ? _selfTimer.get() : _enemyTimer.get();
    if (label) label->setText(timerText());
}

void ActiveTemplateTowerVeinPopup::update() {
    ui::PanelBase::update();
    engine::World* world = engine::World::currentOrNull();
    if (!world || !m_hasVein) return;
    // One redraw of the holding time a second; the remainder is not carried.
    mTime += world->time().unscaledDeltaTime();
    // Frames of 0.4 s add up to 0.4, 0.8 and 1.2, and the third one redraws. Dropping the extra
    // 0.2 causes no drift in the number shown, because timerText computes it from the clock and
    // not from this sum. Unscaled time keeps the count going when the game's time scale changes.
    if (mTime < 1.0) return;
    mTime = 0;
    fillTimer();
}

void ActiveTemplateTowerVeinPopup::OnClickFight() {
    // Until a detail has been taken the vein id is still 0, so there is nothing to attack.
    if (!m_hasVein) return;
    const int32_t vein = m_veinId;
    // The button is disabled only if the request really went out. Init enables it again with the
    // next vein detail, at the same point where it releases the guard.
    if (m_guard.send([vein] { tower_request::TowerVeinOccupy(vein); }) && _enemyBtnFight)
        _enemyBtnFight->setIsEnabled(false);
}

void ActiveTemplateTowerVeinPopup::onClickHolder() {
    // Player ids are positive. Both -1, a computer team, and 0, no holder set yet, fall through to
    // the toast.
    if (mEnemyRoleId > 0) {
        heroes::HeroRequests::RoleInfo(mEnemyRoleId);
        return;
    }
    // A computer-held vein has no role card.
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get("Ranks_Npc_Tip"), 1.0f));
}

// ---- ActiveTemplateTowerResultPopup ------------------------------------------------------------

void ActiveTemplateTowerResultPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void ActiveTemplateTowerResultPopup::bindWidgets() {
    m_roleInfo1 = bindObject("_roleInfo1");
    m_roleInfo2 = bindObject("_roleInfo2");
    m_mask = bindObject("Mask");
    m_glow = bindObject("Glow");
}

void ActiveTemplateTowerResultPopup::bindEvents() {
    if (m_mask) onClick(m_mask.get(), [this] { OnClickMask(); });
    // The sound belongs to the popup's opening, so it starts with the event binding and does not
    // wait for a valid report.
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(kSound);
    // The glow behind the two sides turns once every ten seconds for as long as it shows.
    battle::spinGlow(m_glow.get());
}

void ActiveTemplateTowerResultPopup::initialize(const core::BundlePtr& bundle) {
    auto report =
        bundle
            ? bundle->getValue<std::shared_ptr<const module_fight::PBFightEndReport>>("endReport")
            : nullptr;
    // Both sides need at least one hero. Without that, or without a report, filled stays false, no
    // portraits are drawn and no vein detail is asked for.
    if (!report || report->src_client().herolist_size() == 0 ||
        report->dec_client().herolist_size() == 0) {
        engine::Log::error("ActiveTemplateTowerResultPopup: a side without heroes");
        return;
    }
    filled = true;
    // A result of 1 means the first side won. The second side is passed the opposite, so any other
    // value shows it as the winner.
    firstWon = report->fight_result() == 1;
    // The portraits are drawn by the result widget the fight screens share, found by its face.
    battle::showResultRole(m_roleInfo1.get(), report->role_display1(), firstWon);
    battle::showResultRole(m_roleInfo2.get(), report->role_display2(), !firstWon);
    // The battle may have changed the vein's holder, so its detail is asked for again. The bundle
    // is known to be non-null here, because the report came out of it.
    tower_request::TowerGetVeinDetail(bundle->getValue<int>("VeinId"));
}

void ActiveTemplateTowerResultPopup::OnClickMask() {
    // The popup stays up for kCloseDelay, 0.2 s, after the tap. Without this flag a second tap in
    // that time would send FIGHT_END twice.
    if (m_closing) return;
    m_closing = true;
    auto bundle = core::Bundle::create();
    bundle->setValue("jump", 0);  // BattleFinishJumpTo None
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, bundle);
    ui::PanelManager::Instance().ClosePopup(gameObject(), kCloseDelay, this);
}

void registerTowerScreens() {
    // The names are plain strings and do not follow a rename of the class, so the two have to be
    // kept in step by hand.
    engine::ComponentTypes::add<ActiveTemplateTowerBoxPopup>("ActiveTemplateTowerBoxPopup");
    engine::ComponentTypes::add<ActiveTemplateTowerVeinPopup>("ActiveTemplateTowerVeinPopup");
    engine::ComponentTypes::add<ActiveTemplateTowerResultPopup>("ActiveTemplateTowerResultPopup");
}

}  // namespace features::challenges
