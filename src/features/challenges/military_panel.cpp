/*
 * Runs the exam march screen, its line-up view and two of its popups, all drawn from one shared
 * PBKungfuInfo record. A record enters through SetInfo, which sorts it, stores it in both the
 * panel and MilitaryInfo, and calls refresh; refresh then shows or hides the widgets according to
 * mflood, mIsFinished and m_walking. Loading a scene leads to onSceneLoaded, then startWalk, and
 * ShowEnemyInfo once the march arrives. Taps send requests through guards, and the replies come
 * back as messages subscribed in bindEvents. The helpers in military_rules work on plain data and
 * touch no widget.
 */
#include "features/challenges/military_panel.h"

#include <algorithm>

#include "app/hero_data/buzhen_data.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "assets/scenes/scene_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/battle/fight_data.h"
#include "features/challenges/challenge_requests.h"
#include "features/challenges/military_handlers.h"
#include "features/challenges/military_info.h"
#include "features/charge/vip_request.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_card_tables.h"
#include "features/shop/shop_requests.h"
#include "features/social/player_name_info.h"
#include "features/social/title_manager.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "features/heroes/hero_requests.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"
#include "config/proto_manager.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "script/ftimer.h"
#include "features/battle/battle_root.h"
#include "features/battle/military_control_move.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_kungfuexam.pb.h"
#include "protocol/module_task.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::challenges {

namespace mk = module_kungfuexam;
namespace req = challenge_request;

namespace military_rules {

// Both tests count: 0 of 100 is fallen, but 0 of 0 is not, because 0 < 0 fails. An empty place,
// whose values are both 0, is therefore never drawn as fallen.
bool isFallen(int32_t hp, int32_t maxHp) {
    return hp < maxHp && hp <= 0;
}

// Copies every entry of the current list in its order and replaces just the square index, so the
// other fields of an entry survive. The position in packPosBySquare is the square: with {7, 0, 3},
// the entry at pack position 3 gets square 2, and one at pack position 5 gets -1, meaning off the
// field.
mk::PBKungfuSquareList formationSquares(const mk::PBKungfuSquareList& current,
                                        const std::vector<int32_t>& packPosBySquare) {
    mk::PBKungfuSquareList out;
    for (const mk::PBKungfuSquare& entry : current.square_list()) {
        mk::PBKungfuSquare* square = out.add_square_list();
        *square = entry;
        const auto found =
            std::find(packPosBySquare.begin(), packPosBySquare.end(), entry.pack_pos());
        square->set_square_index(found == packPosBySquare.end()
                                     ? -1
                                     : static_cast<int32_t>(found - packPosBySquare.begin()));
    }
    return out;
}

// The same result from two parallel lists, where heroposes[i] stands on squareposes[i]. With
// heroposes {4, 9} and squareposes {2, 6}, the entry at pack position 9 gets square 6. An entry
// not named in heroposes keeps the -1 set before the search.
mk::PBKungfuSquareList formationSquares(const mk::PBKungfuSquareList& current,
                                        const std::vector<int>& heroposes,
                                        const std::vector<int>& squareposes) {
    mk::PBKungfuSquareList out;
    for (const mk::PBKungfuSquare& entry : current.square_list()) {
        mk::PBKungfuSquare* square = out.add_square_list();
        *square = entry;
        square->set_square_index(-1);
        // Stops at the shorter list, so lists of unequal length are not read past their end. The
        // first match wins when a pack position occurs twice.
        for (size_t i = 0; i < heroposes.size() && i < squareposes.size(); ++i)
            if (heroposes[i] == entry.pack_pos()) {
                engine::Log::warning("hero at : " + std::to_string(heroposes[i]) +
                                     "    square at : " + std::to_string(squareposes[i]));
                square->set_square_index(squareposes[i]);
                break;
            }
    }
    return out;
}

// Turns a tap on the zero-based chest into an action. An index without a drop entry gives Nothing,
// so a caller that gets Preview may index the drop list directly. The negative test has to come
// before the cast, which would turn -1 into a huge unsigned number.
BoxTap boxTap(const mk::PBKungfuInfo& info, size_t dropCount, int index) {
    if (index < 0 || static_cast<size_t>(index) >= dropCount) return BoxTap::Nothing;
    switch (boxState(info, static_cast<uint32_t>(chestFightNumber(index)))) {
        case 1:
            return BoxTap::Open;
        case 0:
            return BoxTap::Preview;
        default:
            return BoxTap::Nothing;
    }
}

// Puts both sides in hero_index order, in place. The rows fill their widgets by list position and
// marchLeader takes the first standing hero, so both rely on this order. A side the record lacks
// is left alone, since calling mutable_player or mutable_enemy on it would create it.
void sortHeroes(mk::PBKungfuInfo& info) {
    auto sortSide = [](mk::PBKungfuRoleInfo* side) {
        auto* list = side->mutable_hero_list()->mutable_hero_list();
        std::stable_sort(list->begin(), list->end(),
                         [](const mk::PBKungfuHeroInfo& a, const mk::PBKungfuHeroInfo& b) {
                             // Equal indexes fall back to the hero id, so the order does not
                             // depend on how the entries arrived.
                             if (a.hero_index() != b.hero_index())
                                 return a.hero_index() < b.hero_index();
                             return a.simple_info().hero_id() < b.simple_info().hero_id();
                         });
    };
    if (info.has_player()) sortSide(info.mutable_player());
    if (info.has_enemy()) sortSide(info.mutable_enemy());
}

// One sprite name for the label and one per decimal digit: level 12 gives txt_vip_label,
// txt_vip_1, txt_vip_2. Level 0 still shows a digit; a negative level shows the label alone.
std::vector<std::string> vipSprites(int32_t vipLevel) {
    std::vector<std::string> out{"txt_vip_label"};
    if (vipLevel < 0) return out;
    for (char d : std::to_string(vipLevel)) out.push_back(std::string("txt_vip_") + d);
    return out;
}

// One gold digit sprite per decimal digit, highest first: 305 gives txt_3_gold, txt_0_gold,
// txt_5_gold. A negative power is drawn as 0, which keeps a minus sign from becoming part of a
// sprite name.
std::vector<std::string> powerSprites(int64_t power) {
    std::vector<std::string> out;
    for (char d : std::to_string(std::max<int64_t>(0, power)))
        out.push_back(std::string("txt_") + d + "_gold");
    return out;
}

// Picks the hero who walks in the march scene: the first in list order who has not fallen. With 0
// of 100 and then 40 of 80, the second one leads. If all have fallen the first is taken, and a
// side without heroes gives 0.
int32_t marchLeader(const mk::PBKungfuRoleInfo& side) {
    const auto& heroes = side.hero_list().hero_list();
    for (const mk::PBKungfuHeroInfo& hero : heroes) {
        if (!isFallen(hero.hp(), hero.max_hp())) return hero.simple_info().hero_id();
    }
    return heroes.empty() ? 0 : heroes.Get(0).simple_info().hero_id();
}

}  // namespace military_rules

namespace {


void toast(const std::string& text) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(text));
}

}  // namespace

// ---- MilitaryHero ------------------------------------------------------------------------------

void MilitaryHero::describe(engine::Fields& f) {
    f.ref("_level", &MilitaryHero::_level)
        .ref("_hpBar", &MilitaryHero::_hpBar)
        .ref("_fallen", &MilitaryHero::_fallen)
        .ref("_card", &MilitaryHero::_card);
}

// Fills one place of a row; a null hero makes it an empty place. The values are copied out, so the
// widget keeps no pointer into the record, which may be replaced while the widget lives.
void MilitaryHero::SetData(const mk::PBKungfuHeroInfo* hero, bool npc) {
    // The full width is read once, before the first resize below. Reading it again later would
    // take an already shortened bar as full, and the bar would shrink with each fill.
    if (m_barWidth < 0 && _hpBar) m_barWidth = _hpBar->width();
    empty = hero == nullptr;
    heroId = hero ? hero->simple_info().hero_id() : 0;
    hp = hero ? hero->hp() : 0;
    maxHp = hero ? hero->max_hp() : 0;
    index = hero ? hero->hero_index() : 0;
    ui::setShown(_card, !empty);
    // An empty place shows nothing and a tap there does nothing: it takes no touch, so that
    // the screen's ground behind it takes the tap as it does around the row.
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(!empty);
    const bool fallen = isFallen();
    ui::setShown(_fallen, fallen);
    if (_level) {
        ui::setShown(_level, !empty);
        const int level = hero ? std::max(0, hero->simple_info().hero_level()) : 0;
        _level->setText(core::LanguageUtil::Get("HeroLevel", {std::to_string(level)}));
    }
    if (_hpBar) {
        // A fallen hero shows no bars.
        ui::setShown(_hpBar, !empty && !fallen);
        // A bar 120 wide with 50 of 200 hit points becomes 30. The product is formed in 64 bits so
        // that large hit points cannot overflow it, and a sliver of 1 remains when the division
        // gives 0. A maximum of 0 skips the division and leaves the width as it was.
        if (maxHp > 0 && m_barWidth > 0)
            _hpBar->setWidth(
                std::max(1, static_cast<int>(int64_t{m_barWidth} * std::max(0, hp) / maxHp)));
    }
    if (_card)
        if (auto* sprite = _card->getComponent<gui::UISprite>())
            sprite->setSaturation(fallen ? 0.0f : 1.0f);
    if (empty || !_card) return;
    // The card is attached at the first non-empty fill and reused afterwards; later fills change
    // just its id and its grey state.
    if (!mCard)
        mCard =
            engine::Ref<heroes::HeroCard>(heroes::HeroCard::attachSmallCard(_card->transform(), 5));
    if (!mCard) return;
    // The id in the record is handed over as an NPC id or as a hero id, depending on the side this
    // row shows.
    if (npc)
        mCard->npcId(heroId);
    else
        mCard->heroId(heroId);
    mCard->isGray(fallen);
}

// Offers the cure of one hero. The tap counts only in the player's own row and on a hero below
// full hit points; fallen ones qualify too. The row and the panel are found through the parents,
// so the widget works only below a MilitaryListHero inside a MilitaryPanel.
void MilitaryHero::onClick() {
    auto* row = getComponentInParent<MilitaryListHero>();
    if (!row || !row->own || empty || isFullHp()) return;
    if (auto* panel = getComponentInParent<MilitaryPanel>()) panel->OnClickCureOne(*this);
}

// ---- MilitaryListHero ---------------------------------------------------------------------------

void MilitaryListHero::describe(engine::Fields& f) {
    f.ref("_name", &MilitaryListHero::_name)
        .ref("_cureTimes", &MilitaryListHero::_cureTimes)
        .ref("_vipRoot", &MilitaryListHero::_vipRoot)
        .ref("_monthCard", &MilitaryListHero::_monthCard)
        .ref("_powerRoot", &MilitaryListHero::_powerRoot);
}

// Lays out a row of sprites from a list of names, using the root's first child as the template.
// Old copies are removed from the last to the first, so the indexes still to be visited do not
// shift. They are destroyed at once rather than later, so a second fill does not count them. An
// empty list hides the template but keeps it for the next fill.
void MilitaryListHero::fillSprites(engine::GameObject* root, const std::vector<std::string>& names) {
    if (!root || root->transform().childCount() < 1) return;
    engine::Transform& parent = root->transform();
    engine::GameObject* first = parent.child(0)->gameObject();
    // The first child is the one copied; the copies of an earlier fill go.
    for (int i = parent.childCount() - 1; i >= 1; --i)
        engine::destroyNow(parent.child(i)->gameObject());
    ui::setShown(first, !names.empty());
    float x = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        // The template itself shows the first name, and copies are made only from the second on.
        engine::GameObject* go = i == 0 ? first : engine::instantiate(*first, root);
        if (!go) break;
        go->setActive(true);
        auto* sprite = go->getComponent<gui::UISprite>();
        if (!sprite) continue;
        sprite->setSpriteName(names[i]);
        // The natural size has to be set before the width is read for the layout. Widths of 20 and
        // 30 put the centres at 10 and 35, so the sprites touch without overlapping.
        sprite->makePixelPerfect();
        // Laid out left to right, each after the one before.
        go->transform().setLocalPosition({x + static_cast<float>(sprite->width()) / 2, 0, 0});
        x += static_cast<float>(sprite->width());
    }
}

void MilitaryListHero::awake() {
    findHeroes();
}

// Looks up Hero0, Hero1 and so on, and adds an entry for each even when none is found. The null
// entry keeps a widget's position in the list equal to its place number.
void MilitaryListHero::findHeroes() {
    heroes.clear();
    for (int i = 0; i < kHeroes; ++i) {
        engine::GameObject* go = gameObject()->findPath("Hero" + std::to_string(i));
        heroes.emplace_back(go ? go->getComponent<MilitaryHero>() : nullptr);
    }
}

// Fills the row from one side of the exam. Heroes go into the places by list position, not by
// their hero_index, so the record must already have passed through sortHeroes. Places beyond the
// end of the list are filled with null, which clears what an earlier, longer team left there.
void MilitaryListHero::SetData(const mk::PBKungfuRoleInfo& side, bool ownSide) {
    own = ownSide;
    // A row can be filled before its awake has run, so the widgets are searched here when the list
    // is empty or its first entry is null.
    if (heroes.empty() || !heroes[0]) findHeroes();
    const auto& list = side.hero_list().hero_list();
    for (int i = 0; i < kHeroes && i < static_cast<int>(heroes.size()); ++i)
        if (heroes[i])
            heroes[i]->SetData(i < list.size() ? &list[i] : nullptr, side.role_display().is_npc());
    // The side's name is the server's text about a player: drawn escaped.
    if (_name) _name->setText(gui::escapeMarkup(side.role_display().role_name()));
    const module_define::PBRoleDisplay& role = side.role_display();
    fillSprites(_vipRoot.get(), military_rules::vipSprites(role.vip_lvl()));
    ui::setShown(_monthCard, role.is_month_active() > 0);
    fillSprites(_powerRoot.get(), military_rules::powerSprites(role.power()));
}

// The count is stored even when the row has no label for it, because the panel reads
// mLeftCureTimes to decide whether a cure can be offered.
void MilitaryListHero::setCureInfo(int32_t left) {
    mLeftCureTimes = left;
    if (_cureTimes) _cureTimes->setText(std::to_string(left));
}

// ---- BoxStatus ----------------------------------------------------------------------------------

void BoxStatus::describe(engine::Fields& f) {
    f.ref("_spriteBox", &BoxStatus::_spriteBox)
        .ref("_spriteBoxOpen", &BoxStatus::_spriteBoxOpen)
        .ref("_spriteTake", &BoxStatus::_spriteTake)
        .ref("_effect", &BoxStatus::_effect);
}

// Shows the closed box, the open box or the closed box with its effect.
void BoxStatus::SetStatus(uint32_t s) {
    _status = s;
    // An unknown state is remembered in _status but changes no sprite, so the box keeps its last
    // look.
    if (s != CanNot && s != Can && s != BeTaked) return;
    ui::setShown(_spriteBox.get(), s != BeTaked);
    ui::setShown(_spriteBoxOpen.get(), s == BeTaked);
    ui::setShown(_effect.get(), s == Can);
    ui::setShown(_spriteTake.get(), false);
}

// ---- MilitaryPanel: the screen ------------------------------------------------------------------

void MilitaryPanel::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

// Resolves the widgets by their path in the panel. The paths must match the panel's hierarchy; the
// code that uses these members tests them for null, so a widget that is not there drops out of the
// screen while the rest works on.
void MilitaryPanel::bindWidgets() {
    m_title = bind<gui::UILabel>("Title");
    m_march = bindObject("March");
    m_resetCount = bind<gui::UILabel>("March/ResetCount");
    m_btnShop = bind<gui::UIButton>("March/BtnShop");
    m_btnEnter = bind<gui::UIButton>("March/BtnEnter");
    m_btnReset = bind<gui::UIButton>("March/BtnReset");
    m_bar = bind<gui::UISprite>("March/Progress/Bar");
    // Kept as the length of a full bar. It must be read here, before refresh sets the bar to its
    // current progress.
    if (m_bar) mProgressLength = static_cast<float>(m_bar->width());
    m_opponent = bindObject("March/Opponent");
    mEnemyInfoRoot = bindObject("March/Opponent/EnemyInfo");
    cardRoot = bindObject("March/Opponent/Card");
    labelBossLevel = bind<gui::UILabel>("March/Opponent/BossLevel");
    labelFightValue = bind<gui::UILabel>("March/Opponent/FightValue");
    m_btnHome = bind<gui::UIButton>("March/BtnHome");
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* go = bindObject("March/Boxes/Box" + std::to_string(i)))
            m_boxes.emplace_back(go->getComponent<BoxStatus>());
    m_lineUp = bindObject("LineUp");
    m_btnFight = bind<gui::UIButton>("LineUp/BtnFight");
    m_btnCureAll = bind<gui::UIButton>("LineUp/BtnCureAll");
    m_btnFormation = bind<gui::UIButton>("LineUp/BtnFormation");
    m_cureInfo = bind<gui::UILabel>("LineUp/CureInfo");
    m_btnAddCure = bind<gui::UIButton>("LineUp/BtnAddCure");
    m_versus = bindObject("LineUp/Versus");
    if (engine::GameObject* go = bindObject("LineUp/OwnRow"))
        m_ownRow = go->getComponent<MilitaryListHero>();
    if (engine::GameObject* go = bindObject("LineUp/EnemyRow"))
        m_enemyRow = go->getComponent<MilitaryListHero>();
    m_passWindow = bindObject("PassWindow");
    m_btnPassBox = bind<gui::UIButton>("PassWindow/BtnBox");
    m_btnBack = bind<gui::UIButton>("BtnBack");
}

// Connects the taps, then the replies. Handlers that change the record or the view end in refresh,
// directly or through Flood, so the screen is redrawn from the record and not patched widget by
// widget.
void MilitaryPanel::bindEvents() {
    onClick(m_btnEnter.get(), [this] { OnClickEnter(); });
    onClick(cardRoot.get(), [this] { OnClickEnemyCard(); });
    onClick(m_btnFight.get(), [this] { OnClickFight(); });
    onClick(m_btnCureAll.get(), [this] { OnClickCureAll(); });
    // More cure counts: the price reply opens the buy popup for them.
    onClick(m_btnAddCure.get(), [] { req::militaryBuyCureInfoReq(); });
    onClick(m_btnReset.get(), [this] { OnClickReset(); });
    onClick(m_btnPassBox.get(), [this] { OnClickPassBox(); });
    onClick(m_btnBack.get(), [this] {
        // In the line-up the button steps back to the march; on the march it leaves.
        if (mflood == 2)
            OnClickBackToMarch();
        else
            onBackKey();
    });
    onClick(m_btnHome.get(), [] { ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel"); });
    onClick(m_btnShop.get(), [] { shop::ShopRequests::KungfuShopGoodsReq(); });
    onClick(m_btnFormation.get(), [this] { OpenFormation(); });
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i])
            onClick(m_boxes[i]->gameObject(), [this, i] { OnClickBox(static_cast<int>(i)); });
    using core::MsgID;
    // Takes over the record carried by a reply. A message without one keeps the record held so
    // far, and the handler still goes on to switch the view.
    auto adopt = [this](int32_t, const core::BundlePtr& b) {
        auto info = b ? b->getValue<std::shared_ptr<mk::PBKungfuInfo>>("info") : nullptr;
        if (info) SetInfo(info);
    };
    subscribe(MsgID::MILITARY_RESET, [this, adopt](int32_t id, const core::BundlePtr& b) {
        // The new record has to be in place before the scene is chosen, because loadMarchScene
        // takes the battle number from it.
        adopt(id, b);
        Flood(1);
        loadMarchScene(true);
    });
    // After every exam battle the march goes on in the scene of the next fight.
    subscribe(MsgID::MILITARY_REENTER,
              [this](int32_t, const core::BundlePtr&) { loadMarchScene(true); });
    subscribe(MsgID::MILITARY_REFELASH, [this, adopt](int32_t id, const core::BundlePtr& b) {
        adopt(id, b);
        Flood(1);
    });
    subscribe(MsgID::MILITARY_CURE, [this](int32_t, const core::BundlePtr&) {
        // Every own hero is healed in the record; the effect plays on the widgets that showed
        // less than full hit points.
        std::vector<int> wounded;
        // The wounded places are noted first: refresh at the end refills the widgets from the
        // healed record, and after that none of them would count as wounded.
        if (m_ownRow)
            for (size_t i = 0; i < m_ownRow->heroes.size(); ++i)
                if (m_ownRow->heroes[i] && !m_ownRow->heroes[i]->isFullHp()) wounded.push_back(static_cast<int>(i));
        if (mInfo && mInfo->has_player())
            for (auto& hero : *mInfo->mutable_player()->mutable_hero_list()->mutable_hero_list())
                hero.set_hp(hero.max_hp());
        for (int slot : wounded) playCureEffect(slot);
        m_cureCost = MilitaryInfo::Instance().BaseInfo.next_cure_cost;
        if (m_ownRow) m_ownRow->setCureInfo(MilitaryInfo::Instance().BaseInfo.remain_cure_num);
        refresh();
    });
    subscribe(MsgID::MILITARY_REFELASH_CURE_TIMES, [this](int32_t, const core::BundlePtr& b) {
        // The price stays what the last cure reply said.
        if (b && m_ownRow) m_ownRow->setCureInfo(b->getValue<int>("lefttimes"));
        refresh();
    });
    subscribe(MsgID::MILITARY_OBTAIN_BOX_AWARD, [this](int32_t, const core::BundlePtr& b) {
        auto drop =
            b ? b->getValue<std::shared_ptr<const module_drop::PBDropList>>("droplist") : nullptr;
        // The chests are redrawn even if the reply brings no drop list; only the popup with the
        // gains needs one.
        refresh();
        if (!drop) return;
        auto gain = core::Bundle::create();
        gain->setValue("props", drop);
        ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", gain);
    });
    subscribe(MsgID::MILITARY_BUY_RESET_NUM,
              [this](int32_t, const core::BundlePtr&) { refresh(); });
    // Clears the view for the battle without touching mflood or the record, so the next refresh
    // brings the same view back.
    subscribe(MsgID::FIGHT_START_NOTIFY, [this](int32_t, const core::BundlePtr&) { hideAll(); });
    // The formation was taken: an open formation popup redraws from it.
    subscribe(MsgID::MILITARY_RESET_SQUARE, [this](int32_t, const core::BundlePtr&) {
        // Without a formation of its own the panel has nothing to show, and an open popup is left
        // as it is. The team is built as a new object from the current list.
        if (!mSquareList) return;
        auto bundle = core::Bundle::create();
        bundle->setValue("team", std::make_shared<const app::hero_data::HeroTeam>(*mSquareList));
        core::MsgManager::Instance().SendMsg(MsgID::UPDATE_BUZHEN_POPUP, bundle);
    });
}

// Takes the formation and the record from the bundle; without a record there, the one held by
// MilitaryInfo is used. With neither, mInfo stays null and refresh does nothing. A missing
// formation is allowed: the formation popup then opens with an empty team.
void MilitaryPanel::initialize(const core::BundlePtr& bundle) {
    mSquareList =
        bundle ? bundle->getValue<std::shared_ptr<mk::PBKungfuSquareList>>("list") : nullptr;
    auto info = bundle ? bundle->getValue<std::shared_ptr<mk::PBKungfuInfo>>("info") : nullptr;
    if (!info) info = MilitaryInfo::Instance().KungfuInfo;
    if (!info) {
        engine::Log::error("MilitaryPanel: no exam record");
        return;
    }
    m_cureCost = MilitaryInfo::Instance().BaseInfo.next_cure_cost;
    // Set before SetInfo, because the refresh inside it writes the remaining cures into the cure
    // label.
    if (m_ownRow) m_ownRow->setCureInfo(MilitaryInfo::Instance().BaseInfo.remain_cure_num);
    SetInfo(std::move(info));
    Flood(1);
}

void MilitaryPanel::onEnable() {
    PanelBase::onEnable();
    if (auto* audio = assets::AudioManager::Instance()) audio->TryPlayMusic(kMusic, true);
    // A cure effect that was playing when the panel was hidden would otherwise start again with
    // it.
    for (auto& effect : m_cureEffects)
        if (effect) effect->setActive(false);
    // The march scene is loaded at the first enabling only; when the panel is hidden and shown
    // again it keeps the scene.
    if (start) return;
    start = true;
    loadMarchScene(false);
}

// Chooses the scene by the current battle number and loads it; onSceneLoaded continues from there.
// Before a record is adopted the one in MilitaryInfo serves, and without either the number is 0.
// With reenter set the scene goes through ReEnterScene, as after a reset or a battle, otherwise
// through ChangeScene.
void MilitaryPanel::loadMarchScene(bool reenter) {
    std::shared_ptr<mk::PBKungfuInfo> info = mInfo ? mInfo : MilitaryInfo::Instance().KungfuInfo;
    const std::string scene = military_rules::marchScene(info ? info->cur_battle_num() : 0);
    // Loading ends later, when the panel may be gone. The callback therefore holds a Ref and tests
    // it instead of using this directly.
    engine::Ref<MilitaryPanel> self(this);
    assets::SceneManager::ScneneLoadedDelegate<int> loaded = [self](const std::string&, int) {
        if (self) self->onSceneLoaded();
    };
    if (reenter)
        assets::SceneManager::ReEnterScene<int>(scene, loaded, 0);
    else
        assets::SceneManager::ChangeScene<int>(scene, loaded, 0);
}

// Takes up the scene's march control and places the marcher at the current step before any walk
// starts. The control is fetched again after every load, so the panel does not go on using the one
// from the scene before.
void MilitaryPanel::onSceneLoaded() {
    mControl = engine::Ref<battle::MilitaryControlMove>(battle::MilitaryControlMove::Instance());
    if (!mInfo) return;
    if (mControl) {
        mControl->InitStepPos(military_rules::step(mInfo->cur_battle_num()));
        mControl->initMarcher(military_rules::marchLeader(mInfo->player()));
    }
    // A scene without a battle root leaves the march view as it is: the opponent stands there.
    if (!battle::Battle3DRoot::Instance()) {
        ShowEnemyInfo();
        return;
    }
    startWalk();
}

// Lets the marcher walk to the current step and reveals the opponent on arrival. It relies on
// mIsFinished and isNpc, which refresh computes, so SetInfo must have run before.
void MilitaryPanel::startWalk() {
    if (!mInfo) return;
    // With nothing to walk to, the arrival state is set at once. Clearing m_walking matters here:
    // left true, it would keep the enter button and the opponent hidden.
    if (mIsFinished || !mControl || !mInfo->has_enemy()) {
        m_walking = false;
        Flood(1);
        ShowEnemyInfo();
        return;
    }
    const mk::PBKungfuRoleInfo& enemy = mInfo->enemy();
    const int32_t n = mInfo->cur_battle_num();
    mControl->InitEnemyInfo(enemy.role().role_id(), enemy.role_display().fashion_id(),
                            enemy.role_display().face_id(), enemy.role_display().role_name(), isNpc,
                            military_rules::isBoss(n));
    // Set before Flood, whose refresh reads it to hide the opponent and the enter button. The
    // arrival callback works in the same order: flag first, then the redraw.
    m_walking = true;
    Flood(1);
    engine::Ref<MilitaryPanel> self(this);
    mControl->StartMove(military_rules::step(n), [self] {
        if (!self) return;
        self->m_walking = false;
        self->Flood(1);
        self->ShowEnemyInfo();
    });
}

// Draws the opponent's level, power and card. It reads mInfo without a test, so it may be called
// only with a record present, as ShowEnemyInfo makes sure.
void MilitaryPanel::showEnemyCard() {
    const mk::PBKungfuRoleInfo& enemy = mInfo->enemy();
    const module_define::PBRoleDisplay& display = enemy.role_display();
    if (labelBossLevel)
        labelBossLevel->setText(core::LanguageUtil::Get("Military_Ji", {std::to_string(display.role_lvl())}));
    if (labelFightValue) labelFightValue->setText(std::to_string(display.power()));
    if (!enemy.has_role() || !cardRoot) return;
    ui::CardBase* card = nullptr;
    if (display.is_npc()) {
        // A non-player team shows its leader's card, made anew every time.
        if (m_enemyCard) engine::destroyNow(m_enemyCard->gameObject());
        m_enemyCard = nullptr;
        // The display's face id selects the NPC team, the team names its leader, and the leader's
        // row gives the hero id. If a table or a row is missing, the id stays -1 and the card is
        // created with that.
        int heroId = -1;
        auto& protos = config::ProtoManager::Instance();
        auto teams = protos.getProto<config::NPCConfig>();
        auto heroes = protos.getProto<config::NPCHeroConfig>();
        if (auto team = teams ? teams->getNPCConfigData(display.face_id()) : nullptr)
            if (auto leader = heroes ? heroes->getNPCHeroConfigData(team->leader) : nullptr)
                heroId = leader->npcHeroId;
        card = ui::CardCreater::CreateHeroCard(heroId, true, true);
    } else if (m_enemyCard) {
        // A card already there just gets the new face, so it needs no new parent, scale or depth.
        if (auto maker = ui::CardCreater::installed()) maker->setHeroCardFace(*m_enemyCard, display);
        return;
    } else {
        card = ui::CardCreater::CreateHeroFace(display, false);
    }
    if (!card) return;
    engine::Transform& t = card->transform();
    // Position and scale are set after the parent, because they are relative to it; each new card
    // gets the same place and size this way.
    t.setParent(&cardRoot->transform(), false);
    t.setLocalPosition({0, 0, 0});
    t.setLocalScale({0.8f, 0.8f, 0.8f});
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), 5);
    m_enemyCard = engine::Ref<ui::CardBase>(card);
}

// Opens the role information of a player opponent. An NPC team has no player role to ask for, so
// the tap ends in a toast.
void MilitaryPanel::OnClickEnemyCard() {
    if (!mInfo || !mInfo->has_enemy() || !mInfo->enemy().has_role_display()) return;
    const module_define::PBRoleDisplay& display = mInfo->enemy().role_display();
    if (display.is_npc()) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get("Ranks_Npc_Tip"), 0.8f));
        return;
    }
    heroes::HeroRequests::RoleInfo(display.role_id());
}

// Fills the card and the name plate of the opponent. Nothing is drawn once the exam is finished or
// when the record has no enemy, which also gives showEnemyCard the record it needs.
void MilitaryPanel::ShowEnemyInfo() {
    if (!mInfo || mIsFinished || !mInfo->has_enemy() || !mEnemyInfoRoot) return;
    const mk::PBKungfuRoleInfo& enemy = mInfo->enemy();
    showEnemyCard();
    if (!enemy.has_role()) return;
    constexpr int kColliderDepth = -3, kSpriteDepth = 19, kVipDepth = 12;
    if (enemy.role().role_type() == module_define::E_ARENA_NPC) {
        // One plate serves NPC and player opponents. It is created at first need, here without a
        // display, and afterwards only refilled, so plates do not pile up under the root.
        if (!titleGroup)
            titleGroup = engine::Ref<social::PlayerNameInfo>(social::TitleManager::CreatNameInfo(
                &mEnemyInfoRoot->transform(), nullptr, kColliderDepth, kSpriteDepth, kVipDepth,
                false));
        // The plate looks the team up by the role id, unlike the card, which goes by the display's
        // face id. Without a matching row the plate keeps its content.
        auto teams = config::ProtoManager::Instance().getProto<config::NPCConfig>();
        auto team = teams ? teams->getNPCConfigData(enemy.role().role_id()) : nullptr;
        if (titleGroup && team) titleGroup->setDataNpc(team->npcId);
        return;
    }
    if (!enemy.has_role_display()) return;
    // The record's VIP level was set to 0 on adoption, so the plate shows none.
    if (!titleGroup) {
        titleGroup = engine::Ref<social::PlayerNameInfo>(
            social::TitleManager::CreatNameInfo(&mEnemyInfoRoot->transform(), &enemy.role_display(),
                                                kColliderDepth, kSpriteDepth, kVipDepth, false));
    } else {
        titleGroup->setData(&enemy.role_display(), kColliderDepth, kSpriteDepth, kVipDepth, false);
    }
}

// Plays the cure effect on one place of the own row. Each place gets its effect object at the
// first cure, as a child of the hero widget, and keeps it for later ones. A slot out of range, a
// missing widget or a missing template leaves the place without an effect.
void MilitaryPanel::playCureEffect(int slot) {
    constexpr int kSlots = 6;
    if (slot < 0 || slot >= kSlots || !m_ownRow || slot >= static_cast<int>(m_ownRow->heroes.size())) return;
    MilitaryHero* widget = m_ownRow->heroes[static_cast<size_t>(slot)].get();
    if (!widget || !engine::Templates::exists(kCureEffect)) return;
    // The list must reach its full size before the reference below is taken, as a later resize
    // could move the elements and leave the reference dangling.
    if (m_cureEffects.size() < kSlots) m_cureEffects.resize(kSlots);
    engine::Ref<engine::GameObject>& effect = m_cureEffects[static_cast<size_t>(slot)];
    if (!effect) {
        engine::GameObject* go = engine::Templates::instantiate(kCureEffect, widget->gameObject());
        if (!go) return;
        go->transform().setLocalPosition({0, 0, 0});
        go->transform().setLocalEulerAngles({0, 0, 0});
        go->transform().setLocalScale({1, 1, 1});
        effect = engine::Ref<engine::GameObject>(go);
    }
    // Played again from its start.
    effect->setActive(false);
    effect->setActive(true);
}

// The opponent's figure is handled by the scene's march control and not by this panel, so it has
// to be dismissed explicitly when the panel goes.
void MilitaryPanel::onDestroy() {
    if (mControl) mControl->EnemyShowOff();
    PanelBase::onDestroy();
}

// The single way in for a record. A rejected one leaves the record held so far in use. The
// accepted one is shared with MilitaryInfo, not copied, so the sorting here and the healing after
// a cure are seen there too.
void MilitaryPanel::SetInfo(std::shared_ptr<mk::PBKungfuInfo> info) {
    if (!info) {
        engine::Log::error("PBKungfuInfo is null");
        return;
    }
    // An enemy without an own side cannot be shown as a fight. A record with neither is accepted.
    if (info->has_enemy() && !info->has_player()) {
        engine::Log::error("PBKungfuInfo.player is null");
        return;
    }
    mInfo = std::move(info);
    MilitaryInfo::Instance().KungfuInfo = mInfo;
    military_rules::sortHeroes(*mInfo);
    // The opponent's VIP level is not shown in the exam.
    if (mInfo->has_enemy()) mInfo->mutable_enemy()->mutable_role_display()->set_vip_lvl(0);
    refresh();
}

// Switches the view: 1 is the march, and OnClickEnter passes 2 for the line-up. Calling it with
// the current view is useful as well, since it redraws everything.
void MilitaryPanel::Flood(int view) {
    mflood = view;
    refresh();
}

// Gives the exam's name when there is no record or the exam is finished, otherwise the number of
// the current fight in words. A number of 0 or less gives an empty title.
std::string MilitaryPanel::titleText() const {
    if (!mInfo || military_rules::isFinished(*mInfo)) return core::LanguageUtil::Get("Military_WUJU");
    const int32_t n = mInfo->cur_battle_num();
    if (n <= 0) return {};
    // The table's words are trimmed; the title's words are joined with spaces ("Fight Two of
    // the exam").
    return core::LanguageUtil::Get("Military_Di") + " " + core::LanguageUtil::getChineseNumber(n) + " " +
           core::LanguageUtil::Get("Military_shi");
}

// Scales the full bar by the progress: a bar 600 long at a progress of 0.25 gives 150, with any
// fraction cut off. The caller raises a result of 0 to 1.
int MilitaryPanel::barWidth() const {
    if (!mInfo) return 0;
    return static_cast<int>(mProgressLength * military_rules::progress(*mInfo));
}

// Redraws the whole screen from the record, the view number and the shared base data. It is called
// from many places, also several times in a row, so it must not send requests or start animations.
void MilitaryPanel::refresh() {
    if (!mInfo) return;
    // Both flags are derived anew from the record each time and are read by startWalk,
    // ShowEnemyInfo and the tap handlers. They are therefore only as fresh as the last refresh.
    mIsFinished = military_rules::isFinished(*mInfo);
    isNpc = mInfo->has_enemy() && mInfo->enemy().role().role_type() == module_define::E_ARENA_NPC;
    const bool march = mflood == 1;
    ui::setShown(m_march, march);
    ui::setShown(m_lineUp, !march);
    ui::setShown(m_passWindow, march && mIsFinished);
    // While the march walks, the opponent's card and the enter button wait for its arrival.
    ui::setShown(m_btnEnter, march && !mIsFinished && !m_walking);
    ui::setShown(m_opponent, march && !mIsFinished && !m_walking);
    if (m_title) m_title->setText(titleText());
    if (m_bar) m_bar->setWidth(std::max(1, barWidth()));
    if (m_resetCount)
        m_resetCount->setText(std::to_string(MilitaryInfo::Instance().BaseInfo.remain_reset_num()));
    // A chest without an entry in the drop list is shown in state 0, whatever the record says
    // about it; boxTap ignores taps on it for the same reason.
    const size_t drops = MilitaryInfo::Instance().dropList.size();
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i])
            m_boxes[i]->SetStatus(
                i < drops ? military_rules::boxState(*mInfo, military_rules::chestFightNumber(static_cast<int>(i)))
                          : 0);
    if (m_ownRow && mInfo->has_player()) m_ownRow->SetData(mInfo->player(), true);
    if (m_enemyRow && mInfo->has_enemy()) m_enemyRow->SetData(mInfo->enemy(), false);
    // Shows the cures left and the price as a pair: 3 cures at a price of 50 read "3 / 50". The
    // count lives in the own row, so without that row it is 0.
    if (m_cureInfo)
        m_cureInfo->setText(std::to_string(m_ownRow ? m_ownRow->mLeftCureTimes : 0) + " / " +
                            std::to_string(m_cureCost));
    // Hidden by scale and not by activity, so OnClickBackToMarch can take it away before the view
    // itself changes.
    if (m_versus)
        m_versus->transform().setLocalScale(march ? engine::Vec3{0, 0, 0} : engine::Vec3{1, 1, 1});
}

void MilitaryPanel::hideAll() {
    ui::setShown(m_march, false);
    ui::setShown(m_lineUp, false);
    ui::setShown(m_passWindow, false);
    if (m_versus) m_versus->transform().setLocalScale({0, 0, 0});
}

// Goes from the march to the line-up. It is refused while the marcher walks, because the arrival
// callback switches back to the march view and would close the line-up again.
void MilitaryPanel::OnClickEnter() {
    if (!mInfo || mIsFinished || m_walking) return;
    // The opponent's portrait leaves when the line-up comes.
    if (mControl) mControl->EnemyShowOff();
    Flood(2);
    // Both rows slide in from the sides.
    if (m_ownRow) {
        engine::GameObject& row = *m_ownRow->gameObject();
        // The row is put at its outer position first, as the tween is given only the end point.
        // After an earlier visit it may still stand at either end.
        row.transform().setLocalPosition({-640, -120, 0});
        gui::TweenPosition::Begin(row, 0.3, {0, -120, 0});
    }
    if (m_enemyRow) {
        engine::GameObject& row = *m_enemyRow->gameObject();
        row.transform().setLocalPosition({640, 190, 0});
        gui::TweenPosition::Begin(row, 0.3, {0, 190, 0});
    }
}

// Slides both rows out and then shows the march again. While m_slideOut is set, further taps are
// dropped, so a second timer cannot start.
void MilitaryPanel::OnClickBackToMarch() {
    if (m_slideOut) return;
    // The walk is started again only where a march control and a battle root exist; elsewhere the
    // march view simply returns.
    const bool walk = mControl && battle::Battle3DRoot::Instance();
    // Without both rows out on the line-up, the march comes back at once.
    if (!m_ownRow || !m_enemyRow || !m_ownRow->gameObject()->activeInHierarchy()) {
        Flood(1);
        if (walk) startWalk();
        return;
    }
    if (m_versus) m_versus->transform().setLocalScale({0, 0, 0});
    // mflood stays 2 during the slide so that the rows remain visible. The buttons are hidden one
    // by one meanwhile, which prevents a fight or a cure from being started on the way out.
    ui::setShown(m_btnFight, false);
    ui::setShown(m_btnCureAll, false);
    ui::setShown(m_btnFormation, false);
    gui::TweenPosition::Begin(*m_enemyRow->gameObject(), 0.3, {640, 190, 0});
    gui::TweenPosition::Begin(*m_ownRow->gameObject(), 0.3, {-640, -120, 0});
    engine::Ref<MilitaryPanel> self(this);
    // The timer runs as long as the two tweens, so the view changes when the rows have left. The
    // callback shows the buttons again before it switches the view; refresh does not do that, and
    // without it the next line-up would have none.
    m_slideOut = script::FTimer::subscribeTimer(
        0.3f,
        [self, walk] {
            if (!self) return;
            self->m_slideOut.reset();
            ui::setShown(self->m_btnFight, true);
            ui::setShown(self->m_btnCureAll, true);
            ui::setShown(self->m_btnFormation, true);
            self->Flood(1);
            if (walk) self->startWalk();
        },
        this);
}

// Starts the fight if the own side has at least one hero. The request goes through m_fightGuard,
// and while that is pending onBackKey refuses to leave.
void MilitaryPanel::OnClickFight() {
    if (!mInfo) return;
    if (!mInfo->has_player() || mInfo->player().hero_list().hero_list_size() == 0) {
        alert("", core::LanguageUtil::Get("Military_NoMember"), nullptr);
        return;
    }
    m_fightGuard.send([] { req::startFightReq(); });
}

// Asks before curing the whole team. The checks run in order: an open request ends it silently, a
// healthy team gives a toast, no cures left gives a notice, and only then comes the question with
// its price.
void MilitaryPanel::OnClickCureAll() {
    if (!mInfo || m_cureGuard.pending()) return;
    bool wounded = false;
    // Counts anyone below the maximum, fallen heroes included: 99 of 100 is enough to make the
    // cure available.
    for (const auto& hero : mInfo->player().hero_list().hero_list())
        wounded = wounded || hero.hp() < hero.max_hp();
    if (!wounded) {
        toast(core::LanguageUtil::Get("Error_ToastFormat",
                                      {core::LanguageUtil::Get("Military_WUJU"),
                                       core::LanguageUtil::Get("Military_HPFULL")}));
        return;
    }
    const int32_t left = m_ownRow ? m_ownRow->mLeftCureTimes : 0;
    if (left < 1) {
        alert("Military_Cure_Title", core::LanguageUtil::Get("Military_Cure_Not"), nullptr);
        return;
    }
    engine::Ref<MilitaryPanel> self(this);
    alert(
        "Military_Cure_Title",
        core::LanguageUtil::Get("Military_Cure_CostMoney", {std::to_string(m_cureCost)}),
        [self] {
            // The request is sent only on confirmation, by which time the panel may be gone, hence
            // the test of self.
            if (self) self->m_cureGuard.send([] { req::getCure(); });
        },
        "Military_Cure_Buy", nullptr,
        core::LanguageUtil::Get("Military_Cure_Left", {std::to_string(left)}));
}

// Asks before curing one hero. The text for a fallen hero gives just the name, the one for a
// wounded hero also the current and maximum hit points. The cures left are checked after the
// confirmation and not before, so the question appears even with none left.
void MilitaryPanel::OnClickCureOne(const MilitaryHero& hero) {
    if (hero.empty || hero.isFullHp() || m_cureGuard.pending()) return;
    // The hero at the main team's first place is the player's own character: the role's name.
    std::string name = app::PlayerData::Instance().roleName;
    if (hero.index != 0)
        if (auto record = heroes::herotables::hero(hero.heroId)) name = record->name;
    const std::string text =
        hero.isFallen()
            ? core::LanguageUtil::Get("Military_CureOne", {name})
            : core::LanguageUtil::Get("Military_Cure", {name, std::to_string(hero.hp),
                                                        std::to_string(hero.maxHp)});
    engine::Ref<MilitaryPanel> self(this);
    // The index is copied because the widget behind the reference may be refilled with another
    // hero before the question is answered.
    const int32_t index = hero.index;
    alert("Military_Cure_Title", text, [self, index] {
        if (!self) return;
        if (!self->m_ownRow || self->m_ownRow->mLeftCureTimes < 1) {
            // No cure left: the price of more, which leads to their purchase.
            req::getCureInfo(1, index);
            return;
        }
        self->m_cureGuard.send([index] { req::getCure(1, index); });
    });
}

// Resets the exam, or leads to what makes a reset possible. With 1 reset left it asks and resets;
// with 0 left and 2 purchases open it offers one at its price; with 0 and 0 it requests the VIP
// information. Either pending guard blocks the tap, so a purchase and a reset cannot overlap.
void MilitaryPanel::OnClickReset() {
    if (m_resetGuard.pending() || m_buyResetGuard.pending()) return;
    const MilitaryBaseDesc& base = MilitaryInfo::Instance().BaseInfo;
    if (base.remain_reset_num() < 1) {
        // No reset left: one more is bought at its price while purchases are left today;
        // after that the VIP offer of more purchases.
        if (base.left_buy_reset_num < 1) {
            charge::vip_request::GetVipBuyInfo(
                charge::eVipPrivilegeKinds::PRIVILEGE_KUNGFU_DAILY_RET_NUM_BUY, 0);
            return;
        }
        engine::Ref<MilitaryPanel> self(this);
        alert(
            "Military_Reset_Title",
            core::LanguageUtil::Get("Military_BuyReset", {std::to_string(base.buy_reset_num_cost),
                                                          std::to_string(base.left_buy_reset_num)}),
            [self] {
                if (self) self->m_buyResetGuard.send([] { req::militaryBuyResetNum(); });
            },
            "Common_Yes", "Common_No");
        return;
    }
    engine::Ref<MilitaryPanel> self(this);
    alert(
        "Military_Reset_Title", core::LanguageUtil::Get("Military_Reset2"),
        [self] {
            if (self) self->m_resetGuard.send([] { req::resetMilitaryInfo(); });
        },
        "Common_Yes", "Common_No");
}

// Opens a chest that is ready or previews one that is not yet reached. The request names the chest
// by its fight number, which chestFightNumber derives from the zero-based index.
void MilitaryPanel::OnClickBox(int index) {
    if (!mInfo) return;
    const auto& drops = MilitaryInfo::Instance().dropList;
    switch (military_rules::boxTap(*mInfo, drops.size(), index)) {
        case military_rules::BoxTap::Nothing:
            return;
        case military_rules::BoxTap::Open:
            m_boxGuard.send([index] { req::militaryObtainBox(military_rules::chestFightNumber(index)); });
            return;
        // Uses the task award popup for the preview: the chest's drops are copied into an award of
        // that type, marked as not yet obtained. The index is in range here, since boxTap gives
        // Nothing otherwise.
        case military_rules::BoxTap::Preview: {
            auto award = std::make_shared<module_task::PBTaskActiveAward>();
            *award->mutable_drop_list() = drops[static_cast<size_t>(index)];
            auto bundle = core::Bundle::create();
            bundle->setValue("award", award);
            bundle->setValue("gotten", false);
            bundle->setValue("talk", core::LanguageUtil::Get("Military_CheckTalk"));
            ui::PanelManager::Instance().ShowPopup("panels/TaskActiveAwardPopup", bundle);
            return;
        }
    }
}

// The chest of the finished exam is requested with 0 in place of a fight number. It shares
// m_boxGuard with the march chests, so both go through the same guard.
void MilitaryPanel::OnClickPassBox() {
    m_boxGuard.send([] { req::militaryObtainBox(0); });
}

void MilitaryPanel::OpenFormation() {
    // The exam's own formation, arranged in the shared formation popup; its answer comes back
    // here and is sent as the exam's.
    auto data = std::make_shared<app::hero_data::BuZhenData>();
    // The popup gets a team built from the current list, or from an empty one if the panel has no
    // formation. In the latter case SubmitFormation drops the answer.
    data->team = mSquareList
                     ? std::make_shared<const app::hero_data::HeroTeam>(*mSquareList)
                     : std::make_shared<const app::hero_data::HeroTeam>(mk::PBKungfuSquareList{});
    engine::Ref<MilitaryPanel> self(this);
    data->submit = [self](const std::vector<int>& heroposes, const std::vector<int>& squareposes) {
        if (self) self->SubmitFormation(heroposes, squareposes);
    };
    auto bundle = core::Bundle::create();
    bundle->setValue("data", data);
    ui::PanelManager::Instance().ShowPopup("panels/BuZhenPopup", bundle);
}

// Takes the popup's answer as parallel lists of pack positions and squares. The result is built as
// a new list from the held one, sent, and then adopted at once; a formation popup redrawn by
// MILITARY_RESET_SQUARE is filled from this list.
void MilitaryPanel::SubmitFormation(const std::vector<int>& heroposes,
                                    const std::vector<int>& squareposes) {
    if (!mSquareList) return;
    auto squares = std::make_shared<mk::PBKungfuSquareList>(
        military_rules::formationSquares(*mSquareList, heroposes, squareposes));
    req::ChangeMilitaryPosition(*squares);
    mSquareList = std::move(squares);
}

// The same step for an arrangement given as one pack position per square. It relies on a held list
// too, because that supplies the entries whose squares are changed.
void MilitaryPanel::SubmitFormation(const std::vector<int32_t>& packPosBySquare) {
    if (!mSquareList) return;
    auto squares = std::make_shared<mk::PBKungfuSquareList>(
        military_rules::formationSquares(*mSquareList, packPosBySquare));
    req::ChangeMilitaryPosition(*squares);
    // Adopted at once: the set-formation reply carries nothing.
    mSquareList = std::move(squares);
}

// Builds the alerts of this screen. The title, ok and cancel are language keys, while content and
// tips are finished text. Without onOk the alert is a mere notice, and a null label key leaves the
// alert's own label in place.
void MilitaryPanel::alert(const char* title, const std::string& content, std::function<void()> onOk,
                          const char* ok, const char* cancel, const std::string& tips) {
    auto data =
        std::make_shared<ui::AlertData>(core::LanguageUtil::Get(title), content, onOk != nullptr);
    data->tips = tips;
    data->alertPerfab = kAlertPath;
    // A second tap while the question shows is dropped, never queued.
    data->alertMode = ui::AlertData::AlertMode::none;
    if (ok) data->labelOK = core::LanguageUtil::Get(ok);
    if (cancel) data->labelCancel = core::LanguageUtil::Get(cancel);
    // The handler is set only when there is an action; wrapping an empty function would throw
    // std::bad_function_call at the tap.
    if (onOk) data->setOKHandler<int>([onOk](int) { onOk(); }, 0);
    ui::PanelManager::Instance().ShowAlert(data);
}

bool MilitaryPanel::onBackKey() {
    // While the fight's answer is awaited the key is taken and does nothing: leaving then would
    // start the fight over another screen and lose its result.
    if (m_fightGuard.pending()) return true;
    ui::PanelManager::Instance().ChangePanel(kPvpPath);
    return true;
}

// ---- MilitaryBuyPopup --------------------------------------------------------------------------

void MilitaryBuyPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void MilitaryBuyPopup::bindWidgets() {
    m_title = bind<gui::UILabel>("Title");
    m_left = bind<gui::UILabel>("Left");
    m_cost = bind<gui::UILabel>("Cost");
    m_ok = bind<gui::UIButton>("BtnOk");
    m_cancel = bind<gui::UIButton>("BtnCancel");
}

// The back key closes just this popup and is reported as handled, so the screen below stays.
bool MilitaryBuyPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void MilitaryBuyPopup::bindEvents() {
    onClick(m_ok.get(), [this] { OnClickOk(); });
    onClick(m_cancel.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
}

// Stores the offer for refresh, which writes the texts. Without a bundle the fields keep their
// values.
void MilitaryBuyPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    type = bundle->getValue<int>("type");
    used = bundle->getValue<int>("usedtimes");
    canBuy = bundle->getValue<int>("canbuytimes");
    cost = bundle->getValue<int>("cost");
    heroIndex = bundle->getValue<int>("heroindex");
    // Not every offer names an item, so the key is tested first and the name is otherwise left
    // empty.
    buyItem = bundle->contains("buyitem") ? bundle->getValue<std::string>("buyitem") : "";
}

// Chooses the wording by the kind of offer: 1 names the given item, 2 names the whole team, and
// any other value is an offer of more cures and states just the price.
std::string MilitaryBuyPopup::costText(int type, int cost, const std::string& buyItem) {
    switch (type) {
        case 1:
            return core::LanguageUtil::Get("Military_Buy", {std::to_string(cost), buyItem});
        case 2:
            return core::LanguageUtil::Get(
                "Military_Buy", {std::to_string(cost), core::LanguageUtil::Get("Military_ALLTeam")});
        default:
            return core::LanguageUtil::Get("Military_Buy_Time", {std::to_string(cost)});
    }
}

void MilitaryBuyPopup::refresh() {
    if (m_title) m_title->setText(core::LanguageUtil::Get("Military_Cure_Title"));
    if (m_left)
        m_left->setText(core::LanguageUtil::Get("Military_Left",
                                                {std::to_string(used), std::to_string(canBuy)}));
    if (m_cost) m_cost->setText(costText(type, cost, buyItem));
}

void MilitaryBuyPopup::OnClickOk() {
    const int t = type;
    // The popup closes only if the guard accepted the request. A refused tap leaves it open, so
    // the offer is not lost. The kind is copied for the lambda, which then does not depend on the
    // popup.
    if (!m_guard.send([t] {
            if (t == 1 || t == 2)
                req::getCure();
            else
                req::militaryBuyCure();
        }))
        return;
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

// ---- MilitaryFightResultPopup -------------------------------------------------------------------

void MilitaryFightResultPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void MilitaryFightResultPopup::bindWidgets() {
    m_rewards = bind<gui::UILabel>("Rewards");
    m_ok = bind<gui::UIButton>("BtnOk");
}

void MilitaryFightResultPopup::bindEvents() {
    onClick(m_ok.get(), [this] { close(); });
}

// Names the fight by the record's current battle number, written in words. Without a record the
// label keeps the text it had.
void MilitaryFightResultPopup::initialize(const core::BundlePtr& bundle) {
    auto info = bundle ? bundle->getValue<std::shared_ptr<mk::PBKungfuInfo>>("info") : nullptr;
    if (m_rewards && info)
        m_rewards->setText(core::LanguageUtil::Get(
            "Military_Obtain2", {core::LanguageUtil::getChineseNumber(info->cur_battle_num())}));
}

// Ends the battle exactly once. The button and the back key both lead here, and m_closed stops a
// second call from sending FIGHT_END again.
void MilitaryFightResultPopup::close() {
    if (m_closed) return;
    m_closed = true;
    // This popup only follows a won fight: the battle ends as the win it was.
    auto bundle = core::Bundle::create();
    bundle->setValue("win", true);
    bundle->setValue("jump", kJumpMilitary);
    // The end is announced while the data of the current fight still exists; it is cleared only
    // afterwards. In the other order a listener that reads it would find it empty.
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, bundle);
    battle::FightData::Instance().ClearCurrentData();
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool MilitaryFightResultPopup::onBackKey() {
    close();
    return true;
}

// Makes the component types known under their names. The row, hero and chest components are
// registered along with the panels, since the panel finds them by type on its child objects.
void registerMilitaryScreens() {
    engine::ComponentTypes::add<MilitaryPanel>("MilitaryPanel");
    engine::ComponentTypes::add<MilitaryHero>("MilitaryHero");
    engine::ComponentTypes::add<MilitaryListHero>("MilitaryListHero");
    engine::ComponentTypes::add<BoxStatus>("BoxStatus");
    engine::ComponentTypes::add<MilitaryBuyPopup>("MilitaryBuyPopup");
    engine::ComponentTypes::add<MilitaryFightResultPopup>("MilitaryFightResultPopup");
}

}  // namespace features::challenges
