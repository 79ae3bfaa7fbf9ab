/*
 * Runs the popup of one battle: initialize() takes the battle from the opener's bundle, refresh()
 * draws it, and the button handlers send the entry, sweep and reset requests. The first refresh()
 * also draws the parts that stay fixed; later ones, such as after UPDATE_GATE_INFO, redo the
 * buttons, counts, stars and costs. Entry and sweep each have a pending guard kept in
 * CampaignState rather than in the popup, so a request under way outlasts this object and blocks a
 * second one. Which buttons show and what a sweep costs is worked out by SetButtons() and
 * planSweep() from values gathered here.
 */
#include "features/campaign/gate_info_popup.h"

#include <optional>

#include "app/hero_data/hero_res_config.h"
#include "app/player_data.h"
#include "assets/effects/scene_effects.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "features/activities/active_battle_request.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/buzhen_popup.h"
#include "features/campaign/buzhen_view.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/gate_info_pictures.h"
#include "features/campaign/gate_info_rules.h"
#include "features/campaign/gate_info_slots.h"
#include "features/campaign/player_fb_data.h"
#include "features/campaign/screen_parts.h"
#include "features/challenges/tower_request.h"
#include "features/challenges/where_go_info.h"
#include "features/challenges/where_go_map.h"
#include "features/charge/vip_request.h"
#include "features/guide/talk_pop.h"
#include "features/items/item_config.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::campaign {

namespace mb = module_battle;

namespace {

// Item id of the sweep ticket: sweep() hands its held count to planSweep() and refresh() writes
// that count on the ticket label.
constexpr int kSweepTicket = 20805;
// Battle ids, not sound ids: the active button compares them with mBattleId to choose the clip it
// plays.
constexpr int32_t kSoundBattleA = 30391;
constexpr int32_t kSoundBattleB = 30701;

}  // namespace

void GateInfoPopup::bindWidgets() {
    m_name = bind<gui::UILabel>("Center/Name");
    m_desc = bind<gui::UILabel>("Center/Desc");
    m_consume = bind<gui::UILabel>("Center/Consume");
    m_power = bind<gui::UILabel>("Center/Power");
    m_eliteCount = bind<gui::UILabel>("Center/EliteCount");
    m_sweep = bindObject("Center/BtnSweep");
    m_sweep10 = bindObject("Center/BtnSweep10");
    m_reset = bindObject("Center/BtnReset");
    m_start = bindObject("Center/BtnStart");
    m_active = bindObject("Center/BtnActive");
    m_formation = bind<gui::UIButton>("Center/BtnFormation");
    m_formationRoot = bindObject("Center/BuZhenRoot");
    // The preview is built under the root only when the layout has one; it starts at team position
    // 0 and goes back there on each UPDATE_HERO_TEAM.
    if (m_formationRoot) {
        m_formationView = engine::Ref<BuZhenView>(BuZhenView::create(m_formationRoot.get()));
        if (m_formationView) m_formationView->setCurrentHeroByTeamPos(0);
    }
    m_close = bind<gui::UIButton>("Center/BtnClose");
    m_tickets = bind<gui::UILabel>("Center/Tickets");
    m_tili = bindObject("Center/TiLi");
    m_tiliCost = bind<gui::UILabel>("Center/TiLi/TiLiCost1");
    m_tiliCostText = bind<gui::UILabel>("Center/TiLi/TiLiCost");
    m_starGroup = bindObject("Center/Stars");
    // Index k matches the widgets Star0 to Star2, and refresh() lights them by the same index.
    for (int k = 0; k < 3; ++k) m_starGos[k] = bindObject("Center/Stars/Star" + std::to_string(k));
    m_slotTemplate = bindObject("Center/SlotTemplate");
    m_enemies = bindObject("Center/Enemies");
    m_drops = bindObject("Center/Drops");
    m_whereGo = bindObject("Center/WhereGo");
    m_pintu = bind<challenges::IrregularFrag>("Center/WhereGo/Pintu");
    m_pintuCell = bindObject("Center/WhereGo/Pintu/CellTemplate");
    m_talk = bind<guide::TalkPop>("Center/WhereGo/Talk");
    // The picture component is added in code and given its two widgets here, because
    // showBattleRow() moves the stage widget and starts the loads through m_pictures.
    auto* pictures = gameObject()->addComponent<GateInfoPictures>();
    pictures->background = bind<gui::UITexture>("Center/BackImage");
    pictures->stage = bind<gui::UITexture>("Center/StageImage");
    m_pictures = engine::Ref<GateInfoPictures>(pictures);
}

void GateInfoPopup::bindEvents() {
    // Gives null when the object is missing from the layout or carries no UIButton.
    auto button = [](const engine::Ref<engine::GameObject>& go) {
        return go ? go->getComponent<gui::UIButton>() : nullptr;
    };
    subscribe(core::MsgID::UPDATE_GATE_INFO, [this](int32_t, const core::BundlePtr& b) {
        auto battle = b ? b->getValue<std::shared_ptr<mb::PBBattleInfo>>("battle") : nullptr;
        // Updates for another battle are dropped, and so are all updates when the popup was opened
        // by id alone and has no record to change.
        if (!battle || battle->id() != mBattleId || !mRecord) return;
        // Only the attempts left change; the id and the allowance stay.
        mRecord->set_left_num(battle->left_num());
        // Kept in step with the record, because refresh() passes both the record's count and
        // mLeftTimes to SetButtons() and prints the latter in the attempts text.
        mLeftTimes = battle->left_num();
        refresh();
    });
    // An activity battle's popup goes once its battle starts (the battle it asked for started).
    subscribe(core::MsgID::FIGHT_START, [this](int32_t, const core::BundlePtr&) {
        if (mType == BattleType::Activity) ui::PanelManager::Instance().ClosePopup(gameObject());
    });
    subscribe(core::MsgID::BATTLE_NO_ELITE_TIMES, [this](int32_t, const core::BundlePtr&) {
        campaign_request::GetEliteTimeCostInfo(mBattleId);
    });
    onClick(button(m_start), [this] { onStart(); });
    onClick(button(m_active), [this] {
        // Two activity battles have a sound of their own on entry.
        if (mBattleId == kSoundBattleA) campaignServices().playAudio(3007);
        if (mBattleId == kSoundBattleB) campaignServices().playAudio(1016);
        // Both the shared pointer and the function inside it are tested, as calling an empty
        // std::function throws. The opener's own fight replaces the default activity request; it
        // does not run in addition to it.
        if (mFightCall && *mFightCall)
            (*mFightCall)(mBattleId);
        else
            activities::active_request::ActiveEnterBattle(mBattleId);
    });
    onClick(button(m_sweep), [this] {
        // The tower sweeps the stage given in mBattleParam instead of mBattleId and closes the
        // popup straight away. It returns before the SWEEP level check and does not use the
        // campaign's sweep guard.
        if (mType == BattleType::Tower) {
            challenges::tower_request::TowerSweepStage(mBattleParam);
            ui::PanelManager::Instance().ClosePopup(gameObject());
            return;
        }
        const int32_t open = moduleLevel("SWEEP");
        // The opening level itself is enough: with SWEEP at 20, level 19 gets the toast and level
        // 20 sweeps.
        if (app::PlayerData::Instance().level < open) {
            campaignServices().showToast(core::LanguageUtil::Get("Battle_SweepOpenLevel",
                                                                 {std::to_string(open)}));
            return;
        }
        sweep(1);
    });
    onClick(button(m_sweep10), [this] {
        // The number of runs to ask for comes from the record's allowance and attempts left, both
        // taken as 0 without a record.
        sweep(sweep10Wish(mRecord ? mRecord->basic_num() : 0, mRecord ? mRecord->left_num() : 0));
    });
    onClick(button(m_reset), [this] {
        // The reply opens the VIP purchase popup of the charge screens.
        charge::vip_request::GetVipBuyInfo(
            charge::eVipPrivilegeKinds::PRIVILEGE_JY_BATTLE_RESET_NUM, mBattleId);
    });
    auto openFormation = [] {
        // A running guide is moved on by this tap before the formation popup opens.
        if (campaignServices().guideRunning())
            core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
        ui::PanelManager::Instance().ShowPopup(BuZhenPopup::kPath);
    };
    onClick(m_formation.get(), openFormation);
    onClick(m_formationRoot.get(), openFormation);
    subscribe(core::MsgID::UPDATE_HERO_TEAM, [this](int32_t, const core::BundlePtr&) {
        if (m_formationView) m_formationView->setCurrentHeroByTeamPos(0);
    });
    onClick(m_close.get(), [this] { close(); });
}

void GateInfoPopup::close() {
    // Closing the popup ends the wait for its entry reply.
    CampaignState::Instance().guards.enterBattle.release();
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool GateInfoPopup::onBackKey() {
    close();
    return true;
}

// The base class applies the visibility first; only showing the popup, not hiding it, loads the
// battle picture again.
void GateInfoPopup::SetPanelVisiableByScale(bool value) {
    ui::PanelBase::SetPanelVisiableByScale(value);
    if (value && m_pictures) m_pictures->reload();
}

// Looks up the battle row, then the picture record the row points to through imageResId. Both are
// found before any widget is touched, so a false result leaves the texts and pictures as they
// were, and refresh() then creates no slots.
bool GateInfoPopup::showBattleRow() {
    auto cfg = battleTable() ? battleTable()->getBattleConfigData(mBattleId) : nullptr;
    if (!cfg) return false;
    auto pictures = config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>();
    auto res = pictures ? pictures->getHeroResConfigData(cfg->imageResId) : nullptr;
    if (!res) return false;
    if (m_pictures) {
        if (m_pictures->stage) {
            engine::Transform& t = m_pictures->stage->gameObject()->transform();
            // Only x comes from the row; y keeps its place from the layout and z is set to 0. The
            // widget is moved before show(), so the picture appears in its final place.
            t.setLocalPosition({cfg->imageOffset, t.localPosition().y, 0});
        }
        m_pictures->show(cfg->gateBg, res->battleImage);
    }
    if (m_desc) m_desc->setText(cfg->talk);
    if (m_name) m_name->setText(cfg->battleName);
    if (m_tili) {
        // Activity and tower battles hide the energy cost, though its texts are still filled in.
        m_tili->setActive(mType != BattleType::Activity && mType != BattleType::Tower);
        if (m_tiliCost) m_tiliCost->setText("[170000]×" + std::to_string(cfg->battleEnergy));
        if (m_tiliCostText) m_tiliCostText->setText(campaignServices().text("TiLiCost"));
    }
    return true;
}

void GateInfoPopup::showWhereGo() {
    engine::GameObject* root = m_whereGo.get();
    if (!root) return;
    challenges::IrregularFrag* pintu = m_pintu.get();
    challenges::WhereGoInfo& hunt = challenges::WhereGoInfo::Instance();
    // The jigsaw is built once per popup: init() lays out the 3 by 3 grid from the cell template,
    // and only then are the pieces of FragList drawn on it. The root is made active here too, so
    // without the jigsaw widget it is not switched on.
    if (pintu && !initFrag) {
        initFrag = true;
        root->setActive(true);
        pintu->init(3, 3, 38, 38, m_pintuCell.get());
        challenges::WhereGoMapPopup::refreshPintu(*pintu, hunt.FragList, true);
    }
    // Comes after the pieces were drawn from the hunt, and before the reset message, so listeners
    // to that message run with the new pieces already cleared.
    hunt.ClearNewFrag();
    core::MsgManager::Instance().SendMsg(core::MsgID::WHEREGO_PINTU_RESET);
    if (guide::TalkPop* bubble = m_talk.get()) {
        bubble->changePosition(-100, 45);
        bubble->width = 160;
        bubble->height = 45;
    }
    // The boss is fought only with the whole jigsaw.
    auto* active = m_active ? m_active->getComponent<gui::UIButton>() : nullptr;
    const bool finished = hunt.IsFinished();
    if (active) active->setIsEnabled(finished);
    // The effect on the button goes with its enabled state: an unfinished jigsaw gets neither.
    if (finished && m_active) {
        if (auto* effects = assets::EffectManager::Instance())
            effects->ShowSceneEffect(kStartEffect, &m_active->transform());
    }
}

void GateInfoPopup::showConsume() {
    if (!m_consume) return;
    // The line is shown only for battles with an item cost. initialize() reads that cost only when
    // the bundle holds no battle record, so a popup opened with a record hides it.
    m_consume->gameObject()->setActive(mBattleConsume != nullptr);
    if (!mBattleConsume) return;
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item = items ? items->getItemConfigData(mBattleConsume->props_id()) : nullptr;
    // An item missing from the table leaves the label visible with the text it had.
    if (!item) return;
    // The order of the arguments is fixed by the GateInfo_Consume text: name, icon, held count,
    // needed count, name again. Holding 3 of an item that costs 5 passes "3" and then "5".
    m_consume->setText(core::LanguageUtil::Get(
        "GateInfo_Consume",
        {item->ItemName, item->ItemResSmall,
         std::to_string(campaignServices().itemCount(mBattleConsume->props_id())),
         std::to_string(mBattleConsume->props_num()), item->ItemName}));
}

// The same guard that onStart() arms and close() releases, exposed read-only.
const net::PendingRequest& GateInfoPopup::startGuard() const {
    return CampaignState::Instance().guards.enterBattle;
}

void GateInfoPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        mRecord = bundle->getValue<std::shared_ptr<mb::PBBattleInfo>>("battle");
        // Two ways to open: with a full battle record, which supplies the id and both counts, or
        // with a bare id, where the counts are optional and the item cost may come along.
        if (mRecord) {
            mBattleId = mRecord->id();
            mLeftTimes = mRecord->left_num();
            mBaseTimes = mRecord->basic_num();
        } else {
            mBattleId = bundle->getValue<int32_t>("BattleId");
            // Without the key the count stays at its default of -1, which differs from 0 attempts
            // left.
            if (bundle->contains("BattleNum")) mLeftTimes = bundle->getValue<int32_t>("BattleNum");
            if (bundle->contains("BattleBaseNum"))
                mBaseTimes = bundle->getValue<int32_t>("BattleBaseNum");
            mBattleConsume =
                bundle->getValue<std::shared_ptr<module_props::PBPropsInfo>>("BattleConsume");
        }
        mBattleParam = bundle->getValue<int32_t>("BattleParam");
        mFightCall = bundle->getValue<std::shared_ptr<std::function<void(int32_t)>>>("fightCall");
        // Only the presence of the key counts; its value is not read.
        m_showWhereGo = bundle->contains("whereGo");
    }
    // A kind given by the opener wins over the one looked up by battle id, and the lookup needs
    // mBattleId set above. If the kind reads as Normal but the same key read as a number is not 0,
    // the number is used: 5 becomes Tower.
    mType = bundle && bundle->contains("BattleType")
                ? bundle->getValue<BattleType>("BattleType")
                : playerFbData().getBattleTypeByBattleId(mBattleId);
    // Modules below the campaign pass the kind as its number.
    if (bundle && mType == BattleType::Normal && bundle->getValue<int32_t>("BattleType") != 0)
        mType = static_cast<BattleType>(bundle->getValue<int32_t>("BattleType"));
}

void GateInfoPopup::onStart() {
    // Lets one entry request through at a time: while the guard is pending, further taps do
    // nothing. Closing the popup releases it.
    if (!CampaignState::Instance().guards.enterBattle.begin()) return;
    campaign_request::EnterBattle(mBattleId);
}

void GateInfoPopup::sweep(int32_t wish) {
    net::PendingRequest& guard = CampaignState::Instance().guards.sweep;
    // Checked before any planning, so a tap during a running sweep or an open paid confirmation
    // shows no second alert.
    if (guard.pending()) return;
    auto cfg = battleTable() ? battleTable()->getBattleConfigData(mBattleId) : nullptr;
    CampaignServices& services = campaignServices();
    const int32_t tickets = services.itemCount(kSweepTicket);
    // Stays empty when no sweep cost has been received or its list has no entries, so planSweep()
    // can tell an unknown price from a price of 0. Otherwise the count of the first entry is used.
    std::optional<int32_t> price;
    auto& cost = CampaignState::Instance().sweepCost;
    if (cost && !cost->props_list().empty()) price = cost->props_list(0).props_num();
    // The plan takes the wished runs, the tickets and energy held, the energy of one run (0
    // without a row) and the price, and answers with one of the kinds below. The number of runs
    // sent is plan.times, not the wish.
    const SweepPlan plan = planSweep(wish, tickets, app::PlayerData::Instance().energy,
                                     cfg ? cfg->battleEnergy : 0, price);
    // Copied to a local so that the alert's callbacks need not capture this; they may run after
    // the popup is gone.
    const int32_t battleId = mBattleId;
    switch (plan.kind) {
        // This case and the energy one send no sweep, so they leave the guard untouched; arming it
        // here would block the next try.
        case SweepPlan::Kind::NoTimes: {
            CampaignAlert alert;
            alert.content = services.text("Battle_Sweep_No_Times");
            services.showAlert(alert);
            break;
        }
        case SweepPlan::Kind::AddEnergy: services.addEnergy(); break;
        case SweepPlan::Kind::Sweep:
            if (guard.begin()) campaign_request::SweepBattle(battleId, plan.times);
            break;
        case SweepPlan::Kind::PaidAlert: {
            // One paid confirmation at a time; OK arms the guard until the sweep reply.
            if (!guard.begin()) break;
            CampaignAlert alert;
            alert.content = core::LanguageUtil::Get("SweepCost", {std::to_string(plan.price)});
            alert.noQueue = true;
            const int32_t times = plan.times;
            alert.onOk = [battleId, times] { campaign_request::SweepBattle(battleId, times); };
            alert.onCancel = [] { CampaignState::Instance().guards.sweep.release(); };
            // When the alert is not shown neither callback will run, so the guard is released
            // here; otherwise sweeping would stay blocked.
            if (!services.showAlert(alert)) guard.release();
            break;
        }
        case SweepPlan::Kind::Nothing: break;
    }
}

void GateInfoPopup::refresh() {
    // Set before the drawing starts and not taken back, so a missing row or picture record is not
    // tried again by later refreshes.
    if (!m_firstDrawDone) {
        m_firstDrawDone = true;
        // Without the battle's picture record nothing more of the row is shown.
        const bool rowShown = showBattleRow();
        // The first enemies and drops of the battle, each in a slot with its card.
        auto table = battleTable();
        auto row = table ? table->getBattleConfigData(mBattleId) : nullptr;
        if (engine::GameObject* slot = m_slotTemplate.get(); rowShown && row && slot) {
            // The slot width comes from the template's collider, or is 100 when it has none.
            const auto* box = slot->getComponent<engine::BoxCollider>();
            createGateInfoSlots(*row, *slot, box ? box->size().x : 100, m_enemies.get(),
                                m_drops.get());
        }
        // Does not depend on rowShown: the jigsaw appears even when the battle's picture record is
        // missing.
        if (m_showWhereGo) showWhereGo();
        // A battle not won yet draws the eye to its start button.
        if (mRecord && mRecord->star() < 1 && m_start) {
            if (auto* effects = assets::EffectManager::Instance())
                effects->ShowSceneEffect(kStartEffect, &m_start->transform());
        }
    }
    // Looked up again on every refresh, outside the first draw, because the power label needs it
    // each time.
    auto cfg = battleTable() ? battleTable()->getBattleConfigData(mBattleId) : nullptr;
    if (m_power) m_power->gameObject()->setActive(cfg != nullptr);
    GateButtonsInput in;
    in.type = mType;
    in.hasRecord = mRecord != nullptr;
    in.star = mRecord ? mRecord->star() : 0;
    in.leftNum = mRecord ? mRecord->left_num() : 0;
    in.basicNum = mRecord ? mRecord->basic_num() : 0;
    // Passed beside the record's leftNum because a popup opened by id has no record; its count
    // then comes from BattleNum, or is -1.
    in.leftTimes = mLeftTimes;
    in.battleParam = mBattleParam;
    // The sweep tickets the player holds, worn ones included.
    if (m_tickets)
        m_tickets->setText("[170000]×" + std::to_string(campaignServices().itemCount(kSweepTicket)));
    in.level = app::PlayerData::Instance().level;
    in.sweep10Level = moduleLevel("SWEEP10");
    // The layout works from where the sweep button stands. refresh() moves the start, active and
    // energy widgets but not this one, so repeated refreshes start from the same position and do
    // not drift.
    if (m_sweep) in.sweepButtonPos = m_sweep->transform().localPosition();
    const GateButtonsLayout layout = SetButtons(in);
    ui::setShown(m_sweep, layout.sweep);
    ui::setShown(m_sweep10, layout.sweep10);
    ui::setShown(m_reset, layout.eliteReset);
    ui::setShown(m_start, layout.startFight);
    ui::setShown(m_active, layout.active);
    // Start and active share one position from the layout.
    if (m_start) m_start->transform().setLocalPosition(layout.fightButtonPos);
    if (m_active) m_active->transform().setLocalPosition(layout.fightButtonPos);
    // The energy cost moves only when the layout gives a position; otherwise it stays where it
    // was.
    if (m_tili && layout.energyCostPos) m_tili->transform().setLocalPosition(*layout.energyCostPos);
    if (m_starGroup) {
        m_starGroup->setActive(layout.stars);
        // With 2 stars, indexes 0 and 1 are shown and 2 is hidden; without a record all three are
        // hidden.
        for (int k = 0; k < 3; ++k) ui::setShown(m_starGos[k], mRecord && k < mRecord->star());
    }
    showConsume();
    if (m_eliteCount) {
        m_eliteCount->gameObject()->setActive(layout.eliteCount);
        std::string text = core::LanguageUtil::Get("EliteTime", {std::to_string(mLeftTimes)});
        // The allowance is added only when known: 2 left of 3 adds "/3", while the default of -1
        // leaves the text as it is.
        if (mBaseTimes > 0) text += "/" + std::to_string(mBaseTimes);
        // A normal battle gets an empty text whatever the layout says about the label's
        // visibility.
        m_eliteCount->setText(mType == BattleType::Normal ? "" : text);
    }
    // Without a row the power label was already hidden above, so no text is needed.
    if (!cfg) return;
    if (m_power)
        m_power->setText(core::LanguageUtil::Get("RightPower", {std::to_string(cfg->rightPower)}));
}

}  // namespace features::campaign
