/*
 * Runs the arena screen: a ladder of foldable rows, the player's rank, tokens and cooldown, and
 * the steps from tapping a fight button to starting the battle. Entry data reaches SetContent,
 * which adds the player's own row and hands the ladder to the list; rows send taps back through
 * callbacks. A fight passes through several requests, each reply arriving as a local message that
 * triggers the next step, with m_fightGuard held between them. While a battle plays, mDelayRefresh
 * holds new ladder data back until the panel shows again. Row folding and the cooldown text
 * advance in the update methods.
 */
#include "features/pvp/arena/arena_panel.h"

#include <algorithm>
#include <cmath>

#include "features/pvp/gsa/gsa_widgets.h"
#include "features/shop/shop_requests.h"
#include "app/game_status.h"
#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "assets/switch_mnager.h"
#include "config/db_configs.pb.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/const_define.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/charge/vip_request.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_photo.h"
#include "features/heroes/hero_requests.h"
#include "features/battle/result_screens.h"
#include "features/pvp/arena/arena_fight.h"
#include "features/pvp/arena/arena_net.h"
#include "features/pvp/arena/pvp_services.h"
#include "features/pvp/ranks/rank_list.h"
#include "features/social/role_card.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_rank.pb.h"
#include "protocol/module_shop.pb.h"
#include "net/net_manager.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/position_calc.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/ui_dragable_object.h"
#include "ui/framework/scene_wait.h"
#include "assets/scenes/scene_manager.h"

namespace features::pvp {

namespace {

namespace ma = module_arena;
constexpr int kArenaRoleType = 0;  // E_ARENA_ROLE
constexpr int kRankTypeArena = 3;  // E_RANK_LIST_TYPE_ARENA
// Folding and unfolding rows share this length, so a row closing and another opening after one tap
// finish together.
constexpr double kTweenSeconds = 0.2;

using gsa_ui::text;

// Looks the activity up anew on each call rather than keeping the pointer. The result can be null,
// so callers test it before reading tokens or cooldown.
const features::activities::ActiveData::ActiveCell* arenaActivity() {
    return activities::ActiveData::Instance().getActive(kArenaActivityId);
}

using gsa_ui::twoDigits;

// Closing the dialog runs the same callback as pressing cancel, so a caller that must undo
// something on refusal passes it once as `cancel`. Both callbacks may be null. The int the
// handlers receive is a dummy 0.
void showAlert(std::string content, std::optional<std::string> okLabel, std::function<void()> ok,
               std::function<void()> cancel, std::optional<std::string> cancelLabel = {}) {
    auto alert = std::make_shared<ui::AlertData>("", std::move(content), true);
    alert->labelOK = std::move(okLabel);
    alert->labelCancel = std::move(cancelLabel);
    alert->setOKHandler<int>([ok = std::move(ok)](int) { if (ok) ok(); }, 0);
    alert->setCancelHandler<int>([cancel](int) { if (cancel) cancel(); }, 0);
    alert->setCloseHandler<int>([cancel](int) { if (cancel) cancel(); }, 0);
    ui::PanelManager::Instance().ShowAlert(alert);
}

}  // namespace

// ---- layout ----

std::vector<float> ArenaLayout::rowYs(float firstY, const std::vector<int>& dropHeights) {
    // Gives one y per row, going downwards: each row starts below the previous one by that row's
    // background height plus both spacings. With firstY 0 and heights {80, 200, 80} the rows sit
    // at 0, -(80 + s) and -(280 + 2s), where s is WIDGET_SPACE + ITEM_SPACE. The last height moves
    // nothing, and the result is as long as the input, which layout() relies on when it indexes
    // it.
    std::vector<float> ys;
    float y = firstY;
    for (size_t i = 0; i < dropHeights.size(); ++i) {
        ys.push_back(y);
        y -= static_cast<float>(dropHeights[i] + WIDGET_SPACE + ITEM_SPACE);
    }
    return ys;
}

// ---- the hero of an expanded row ----

void ArenaHeroCard::SetHeroSimpleInfo(bool npc, int heroId, int faceId, int level) {
    // NPC heroes are shown by their NPC id, while a player's hero goes through getFaceId so that
    // the chosen face can replace the plain hero. Without a "Card" child the level is still
    // written.
    heroes::HeroCard* card = nullptr;
    if (engine::Transform* root = cachedTransform()->find("Card")) {
        card = heroes::HeroCard::attachSmallCard(*root, 12);
    }
    if (card) {
        if (npc) card->npcId(heroId);
        else card->heroId(app::PlayerData::getFaceId(heroId, faceId, true));
    }
    ui::setText(FindChildComp<gui::UILabel>("Level"), text("HeroLevel", {std::to_string(level)}));
}

// ---- one row ----

gui::UISprite* ArenaItem::dropBg() {
    engine::Transform* bg = cachedTransform()->find("DropBg");
    return bg ? bg->gameObject()->getComponent<gui::UISprite>() : nullptr;
}

// Reads the background's current height, so during a fold the value changes from frame to frame
// and layout() can follow it. WIDGET_SPACE is included here and taken off again by layout(),
// because rowYs adds it itself. The const_cast only serves the child lookup; nothing is changed.
int ArenaItem::ItemHeight() const {
    engine::Transform* bg = const_cast<ArenaItem*>(this)->cachedTransform()->find("DropBg");
    auto* sprite = bg ? bg->gameObject()->getComponent<gui::UISprite>() : nullptr;
    return (sprite ? sprite->height() : ArenaLayout::DROPBG_MIN_HEIGHT) + ArenaLayout::WIDGET_SPACE;
}

// Returns 0 as long as no valid info has been set.
int ArenaItem::rank() const { return mArenaRankInfo ? mArenaRankInfo->base_info().rank() : 0; }

// Fills a freshly cloned row. It is to be called once per row, since each call adds its click
// handlers to m_subs and a second one would make every tap count twice. Info lacking base info,
// display or role leaves mArenaRankInfo null, and the row then neither reacts to taps nor unfolds.
void ArenaItem::SetArenaRankInfo(const ma::PBArenaRankInfo& info, std::function<void()> tweenEnd,
                                 OnConsume onConsume) {
    if (!info.has_base_info() || !info.base_info().has_role_display()) {
        engine::Log::error("Param PBArenaRankInfo is Error.");
        return;
    }
    if (!info.base_info().has_arena_role()) return;
    const ma::PBArenaRankBaseInfo& base = info.base_info();
    const module_define::PBRoleDisplay& display = base.role_display();
    // The row keeps its own copy, because the list passed in is gone by the time a tap or an
    // unfolding reads it.
    mArenaRankInfo = std::make_shared<ma::PBArenaRankInfo>(info);
    VIPLevel = display.vip_lvl();
    isHasMonthCard = display.is_month_active() == 1;
    mTweenEndCallback = std::move(tweenEnd);
    mOnConsume = std::move(onConsume);
    m_IsNpc = base.arena_role().role_type() == kArenaNpcType;
    roleId = base.arena_role().role_id();
    // The role type is compared along with the id, so an NPC whose id happens to equal the
    // player's is not taken for the own row.
    m_isSelf = base.arena_role().role_type() == kArenaRoleType &&
               roleId == app::PlayerData::Instance().roleId;

    engine::Transform* other = cachedTransform()->find("PartOther");
    if (other) other->gameObject()->setActive(!m_isSelf);
    // The own row gets no handlers at all: it can't be unfolded, inspected or fought.
    // OnClickArenaItem depends on this, because setShowDetail ignores the own row and would start
    // no tween to end the list's tweening state.
    if (!m_isSelf) {
        engine::Ref<ArenaItem> self(this);
        m_subs += gui::UIEventListener::Get(*gameObject())
                      ->subscribeClick([self](engine::GameObject&) {
                          if (self && self->mClickItemCallback) self->mClickItemCallback(*self);
                      }, this);
        if (auto* detail = FindChildComp<gui::UIButton>("PartOther/ButtonDetail")) {
            m_subs += detail->onClicked.subscribe([self] {
                if (!self) return;
                if (self->m_IsNpc) {
                    ui::PanelManager::Instance().ShowToast(ui::ToastData(text("Ranks_Npc_Tip"), 0.8f));
                } else {
                    heroes::HeroRequests::RoleInfo(self->roleId);
                }
            }, this);
        }
        if (auto* fight = FindChildComp<gui::UIButton>("PartOther/FightButtons/ButtonFight")) {
            m_subs += fight->onClicked.subscribe([self] {
                if (!self) return;
                if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(3001);
                // The dereference holds because mArenaRankInfo is set above, before this handler
                // is subscribed.
                if (self->mOnConsume) self->mOnConsume(*self->mArenaRankInfo);
            }, this);
        }
    }
    ui::setText(FindChildComp<gui::UILabel>("Rank"), std::to_string(base.rank()));
    // Player names are the players' own text: shown without markup.
    std::string name = display.role_name();
    // For an NPC the role id is the id of its configured team, and the team's name replaces the
    // one sent by the server. If the config has no such team, the sent name stays.
    if (m_IsNpc) {
        if (auto npcs = config::ProtoManager::Instance().getProto<config::NPCConfig>())
            if (auto team = npcs->getNPCConfigData(roleId)) name = team->npcName();
    }
    if (auto* label = FindChildComp<gui::UILabel>("Name")) {
        label->setSupportEncoding(false);
        label->setText(name);
    }
    ui::setText(FindChildComp<gui::UILabel>("Power"), std::to_string(display.power()));
    ui::setText(FindChildComp<gui::UILabel>("Level"), std::to_string(display.role_lvl()));

    engine::Transform* cardRoot = cachedTransform()->find("Card");
    if (!mHeroCard && cardRoot)
        mHeroCard = engine::Ref<ui::CardBase>(heroes::HeroCard::attachSmallCard(*cardRoot, 12));
    // mHeroCard is stored as the base card type, so the cast gets the hero card back and gives
    // null when no card could be attached.
    auto* card = dynamic_cast<heroes::HeroCard*>(mHeroCard.get());
    if (card) {
        if (m_IsNpc) {
            // An NPC's face id is resolved through its team's leader to a hero id; the result is
            // -1 when the config lacks the entry.
            card->npcId(ArenaPanel::GetIdByFaceId(kArenaNpcType, display.face_id()));
        } else if (app::PlayerData::Instance().heroAtTeamIndex(0)) {
            // Other players are drawn from their display data. The own row prefers the uploaded
            // portrait and otherwise uses the face and fashion currently held in PlayerData rather
            // than those in the display.
            if (!m_isSelf) {
                card->SetHeroCardFace(&display);
            } else if (heroes::playerphoto::checkSelfPhoto()) {
                card->setResPhotoName(display.main_hero_id());
            } else {
                const app::PlayerData& player = app::PlayerData::Instance();
                card->setHeroCard(display.main_hero_id(), player.cur_face_id, player.fashionId);
            }
        }
    }
    // The marks follow in every case, the own row with an uploaded portrait too.
    ShowVIP();
}

// The row and its buttons take the touches that land on them, so the list beneath would not scroll
// when a drag starts there. Presses and drags are therefore passed on to the receiver, which is
// the list's own object. The press goes along with the drag so that the receiver sees where a drag
// starts and ends.
void ArenaItem::forwardDragsTo(engine::GameObject& receiver) {
    m_dragReceiver = engine::Ref<engine::GameObject>(&receiver);
    engine::Ref<ArenaItem> self(this);
    auto forward = [&](engine::GameObject* source) {
        if (!source) return;
        auto* listener = gui::UIEventListener::Get(*source);
        m_subs += listener->subscribePress([self](engine::GameObject&, bool pressed) {
            if (self && self->m_dragReceiver)
                engine::deliver(*self->m_dragReceiver, engine::Message::press(pressed));
        }, this);
        m_subs += listener->subscribeDrag([self](engine::GameObject&, engine::Vec2 delta) {
            if (self && self->m_dragReceiver)
                engine::deliver(*self->m_dragReceiver, engine::Message::drag(delta));
        }, this);
    };
    forward(gameObject());
    for (const char* path : {"PartOther/FightButtons/ButtonFight", "PartOther/ButtonDetail"}) {
        if (engine::Transform* button = cachedTransform()->find(path)) forward(button->gameObject());
    }
}

// Places the marks behind the name: the month card first, then the VIP mark. It reads the name
// label's width and so has to run after the name is set. With the name at x 100, 80 wide, and a
// month card 30 wide, the card stands at 180 and the VIP mark at 210, or at 180 without the card.
void ArenaItem::ShowVIP() {
    engine::Transform* month = cachedTransform()->find("MonthCard");
    engine::Transform* vip = cachedTransform()->find("Vip");
    engine::Transform* digits = cachedTransform()->find("Vip/Digits");
    if (!month || !vip || !digits) return;
    auto* name = FindChildComp<gui::UILabel>("Name");
    const engine::Vec3 namePos = name ? name->transform().localPosition() : engine::Vec3{};
    const float nameRight = namePos.x + (name ? static_cast<float>(name->width()) : 0);
    month->gameObject()->setActive(isHasMonthCard);
    if (isHasMonthCard) month->setLocalPosition({nameRight, namePos.y, 0});
    // Level 0 hides the whole mark. A negative level, as SelfArenaRankInfo sets when the VIP
    // switch is off, goes on and shows the mark with its digits hidden.
    if (VIPLevel == 0) {
        vip->gameObject()->setActive(false);
        return;
    }
    vip->gameObject()->setActive(true);
    digits->gameObject()->setActive(VIPLevel > 0);
    if (VIPLevel > 0) {
        const std::string value = std::to_string(VIPLevel);
        for (int i = 0; i < 2; ++i) {
            engine::Transform* digit = digits->find("Digit" + std::to_string(i));
            if (!digit) continue;
            // Level 7 puts "txt_vip_7" on Digit0 and hides Digit1; level 12 uses "txt_vip_1" and
            // "txt_vip_2".
            const bool used = i < static_cast<int>(value.size());
            digit->gameObject()->setActive(used);
            if (auto* sprite = digit->gameObject()->getComponent<gui::UISprite>(); sprite && used)
                sprite->setSpriteName("txt_vip_" + value.substr(static_cast<size_t>(i), 1));
        }
    }
    float x = nameRight;
    if (isHasMonthCard) {
        auto* sprite = month->gameObject()->getComponent<gui::UISprite>();
        x += sprite ? static_cast<float>(sprite->width()) : 0;
    }
    vip->setLocalPosition({x, namePos.y + 2, 0});
}

bool ArenaItem::vipShown() const {
    engine::Transform* vip = const_cast<ArenaItem*>(this)->cachedTransform()->find("Vip");
    return vip && vip->gameObject()->activeSelf();
}
// The parent mark is tested too, because ShowVIP returns at level 0 without touching the digits'
// own active flag, which may still be on.
bool ArenaItem::vipDigitsShown() const {
    engine::Transform* d = const_cast<ArenaItem*>(this)->cachedTransform()->find("Vip/Digits");
    return vipShown() && d && d->gameObject()->activeSelf();
}
bool ArenaItem::monthShown() const {
    engine::Transform* m = const_cast<ArenaItem*>(this)->cachedTransform()->find("MonthCard");
    return m && m->gameObject()->activeSelf();
}

// Builds the detail part when the row is first unfolded, so rows that are never opened cost no
// hero cards. The flag is set first, which keeps a row without a template from trying again.
// mArenaRankInfo must be set; setShowDetail checks that.
void ArenaItem::InitDetail() {
    mInitDetail = true;
    ui::setText(FindChildComp<gui::UILabel>("Details/Guild"), mArenaRankInfo->base_info().guild_name());
    if (auto* guild = FindChildComp<gui::UILabel>("Details/Guild")) guild->setSupportEncoding(false);
    engine::Transform* tpl = cachedTransform()->find("Details/HeroTemplate");
    if (!tpl) return;
    const auto& heroes = mArenaRankInfo->hero_info().hero_list();
    engine::GameObject* parent = tpl->parent() ? tpl->parent()->gameObject() : gameObject();
    for (int i = 0; i < heroes.size(); ++i) {
        engine::GameObject* clone = engine::instantiate(*tpl->gameObject(), parent);
        clone->setName("Hero" + std::to_string(i));
        clone->setActive(true);
        clone->transform().setLocalPosition({110.0f * static_cast<float>(i), 0, 0});
        if (auto* hero = clone->getComponent<ArenaHeroCard>())
            hero->SetHeroSimpleInfo(m_IsNpc, heroes[i].hero_id(),
                                    mArenaRankInfo->base_info().role_display().face_id(),
                                    heroes[i].hero_level());
    }
    // The template is hidden only after cloning; each clone is switched on explicitly above, so it
    // shows whatever state the template was in.
    tpl->gameObject()->setActive(false);
}

// Starts the fold or unfold; update() carries it on and onTweenEnd() finishes it. When folding,
// the details vanish at once so that they don't hang over the shrinking background; when
// unfolding, they appear only at full height. Starting from the current height avoids a jump.
void ArenaItem::setShowDetail(bool show) {
    if (!mArenaRankInfo || m_isSelf) return;
    mIsShowDetail = show;
    if (show && !mInitDetail) InitDetail();
    engine::Transform* details = cachedTransform()->find("Details");
    if (!show && details) details->gameObject()->setActive(false);
    gui::UISprite* bg = dropBg();
    if (bg) bg->setAlpha(0.7f);
    m_tweenFrom = bg ? bg->height() : ArenaLayout::DROPBG_MIN_HEIGHT;
    m_tweenTo = show ? ArenaLayout::DROPBG_MAX_HEIGHT : ArenaLayout::DROPBG_MIN_HEIGHT;
    m_tweenLeft = kTweenSeconds;
}

void ArenaItem::update() {
    if (m_tweenLeft <= 0) return;
    m_tweenLeft -= engine::World::current().time().deltaTime();
    // The share of the tween already done, from 0 to 1. With 0.15 s of 0.2 s left it is 0.25, so a
    // tween from 100 to 300 would stand at 150. The clamp makes the last frame land exactly on
    // m_tweenTo, however long that frame was.
    const double t = std::clamp(1.0 - m_tweenLeft / kTweenSeconds, 0.0, 1.0);
    if (gui::UISprite* bg = dropBg())
        bg->setHeight(static_cast<int>(std::lround(m_tweenFrom + (m_tweenTo - m_tweenFrom) * t)));
    if (m_tweenLeft <= 0) onTweenEnd();
}

// The list is told first, and as the background already has its final height by now, its layout()
// places the rows for good. Afterwards the details are shown or, for a folded row, the background
// is made invisible.
void ArenaItem::onTweenEnd() {
    m_tweenLeft = 0;
    if (mTweenEndCallback) mTweenEndCallback();
    if (mIsShowDetail) {
        if (engine::Transform* details = cachedTransform()->find("Details"))
            details->gameObject()->setActive(true);
    } else if (gui::UISprite* bg = dropBg()) {
        bg->setAlpha(0);
    }
}

// ---- the list ----

void ArenaPageArena::SetArenaRankList(std::vector<ma::PBArenaRankInfo> list,
                                      ArenaItem::OnConsume onFight) {
    // Old rows are destroyed immediately, before the new ones are cloned under the same root. An
    // empty list therefore leaves the ladder empty.
    for (auto& row : mRankItems)
        if (row) engine::destroyNow(row->gameObject());
    mRankItems.clear();
    // A destroyed row can't report the end of its tween any more, so the flag is cleared here;
    // otherwise a refill during a fold would leave the list ignoring taps.
    mTweening = false;
    if (list.empty()) return;
    // Sorting puts the player's row, which SetContent appends last, in its place by rank. The sort
    // is stable, so among equal ranks the entries keep the order they came in.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.base_info().rank() < b.base_info().rank();
    });
    engine::Transform* tpl = cachedTransform()->find("Template");
    engine::Transform* rows = cachedTransform()->find("Rows");
    if (!tpl || !rows) {
        engine::Log::error("ArenaPageArena: no row template or rows root");
        return;
    }
    // The row callbacks hold a Ref and test it, so a call that comes after the list is gone does
    // nothing.
    engine::Ref<ArenaPageArena> self(this);
    for (size_t i = 0; i < list.size(); ++i) {
        engine::GameObject* clone = engine::instantiate(*tpl->gameObject(), rows->gameObject());
        clone->setName("Row" + std::to_string(i));
        clone->setActive(true);
        clone->transform().setLocalScale({1, 1, 1});
        clone->transform().setLocalPosition({0, 0, 0});
        auto* item = clone->getComponent<ArenaItem>();
        if (!item) continue;
        item->SetArenaRankInfo(list[i], [self] { if (self) self->TweeningEnd(); }, onFight);
        item->mClickItemCallback = [self](ArenaItem& row) { if (self) self->OnClickArenaItem(row); };
        item->forwardDragsTo(*gameObject());
        // After the sort, row 0 has the lowest rank number; only its fight button gets this key.
        if (i == 0) {
            if (engine::Transform* fight = clone->transform().find("PartOther/FightButtons/ButtonFight"))
                ui::ButtonBase::Creat(fight->gameObject(), kFirstFightKey);
        }
        mRankItems.emplace_back(item);
    }
    layout();
}

// The first row is the anchor and never moves; the others are stacked below it using their present
// heights. WIDGET_SPACE is taken off since rowYs adds it again. A missing row counts as height 0,
// which keeps the indexes of heights, ys and rows equal.
void ArenaPageArena::layout() {
    if (mRankItems.empty() || !mRankItems.front()) return;
    std::vector<int> heights;
    for (auto& row : mRankItems) heights.push_back(row ? row->ItemHeight() - ArenaLayout::WIDGET_SPACE : 0);
    const engine::Vec3 first = mRankItems.front()->transform().localPosition();
    const std::vector<float> ys = ArenaLayout::rowYs(first.y, heights);
    for (size_t i = 1; i < mRankItems.size(); ++i) {
        if (!mRankItems[i]) continue;
        mRankItems[i]->transform().setLocalPosition({first.x, ys[i], first.z});
    }
}

void ArenaPageArena::awake() {
    m_dragObj = engine::Ref<ui::UIDragableObject>(gameObject()->getComponent<ui::UIDragableObject>());
    if (!m_dragObj) engine::Log::error("ArenaPageArena: the list has no draggable; the ladder does not scroll");
}

void ArenaPageArena::lateUpdate() {
    // While a row grows or shrinks, the rows below must follow each frame; when nothing is
    // tweening the positions stay valid and no work is done.
    if (mTweening) layout();
}

// At most one row stays open: tapping a row folds any other open one and toggles the tapped one.
// Taps during a running tween are dropped. The flag is set before the tweens start and is cleared
// by TweeningEnd.
void ArenaPageArena::OnClickArenaItem(ArenaItem& item) {
    if (mTweening) return;
    mTweening = true;
    for (auto& row : mRankItems) {
        if (row && row.get() != &item && row->IsShowDetail()) row->setShowDetail(false);
    }
    item.setShowDetail(!item.IsShowDetail());
}

// Called by each row whose tween ends, so twice when one row closes as another opens. The second
// call lays out again and thereby picks up the final height of the row that finished later.
void ArenaPageArena::TweeningEnd() {
    layout();
    mTweening = false;
    // A shrunk row can leave the rows below the list's end: pull them back inside.
    if (m_dragObj) m_dragObj->Restrict();
}

// ---- the screen ----

void ArenaPanel::EnterPanel(bool isShop) { ArenaEntry::EnterPanel(isShop); }

// Turns a face id into the id of the hero to draw. For an NPC the path is team, then the team's
// leader, then that leader's npcHeroId; for a player the id is looked up directly in the hero
// config. Any missing config or entry, and any other type, gives -1.
int ArenaPanel::GetIdByFaceId(int type, int faceId) {
    config::ProtoManager& protos = config::ProtoManager::Instance();
    if (type == kArenaNpcType) {
        auto npcs = protos.getProto<config::NPCConfig>();
        auto team = npcs ? npcs->getNPCConfigData(faceId) : nullptr;
        if (!team) return -1;
        auto heroes = protos.getProto<config::NPCHeroConfig>();
        auto leader = heroes ? heroes->getNPCHeroConfigData(team->leader) : nullptr;
        return leader ? leader->npcHeroId : -1;
    }
    if (type == kArenaRoleType) {
        auto heroes = protos.getProto<app::hero_data::HeroConfig>();
        auto hero = heroes ? heroes->getHeroConfigData(faceId) : nullptr;
        return hero ? hero->heroId : -1;
    }
    return -1;
}

// Builds the player's own ladder entry from local data; only rank and win combo come from the
// server's role info. Role type and role id are set so that ArenaItem recognises the entry as the
// own row. Without a hero in team position 0 there is no main hero to show, so the result is null
// and SetContent leaves the row out.
std::shared_ptr<ma::PBArenaRankInfo> ArenaPanel::SelfArenaRankInfo(const ma::PBRoleArenaInfo& roleInfo) {
    const app::PlayerData& player = app::PlayerData::Instance();
    const module_hero::PBHero* lead = player.heroAtTeamIndex(0);
    if (!lead) {
        engine::Log::error("can not find role hero Info, teamPos : 0");
        return nullptr;
    }
    auto info = std::make_shared<ma::PBArenaRankInfo>();
    ma::PBArenaRankBaseInfo* base = info->mutable_base_info();
    base->mutable_arena_role()->set_role_id(player.roleId);
    base->mutable_arena_role()->set_role_type(module_define::E_ARENA_ROLE);
    base->set_rank(roleInfo.rank());
    base->set_win_combo(roleInfo.win_combo());
    module_define::PBRoleDisplay* display = base->mutable_role_display();
    display->set_role_id(player.roleId);
    display->set_face_id(player.cur_face_id);
    display->set_role_name(player.roleName);
    display->set_fashion_id(player.fashionId);
    display->set_main_hero_id(lead->base_info().hero_id());
    display->set_role_lvl(player.level);
    display->set_power(player.power);
    // monthCardActive is an optional hook: when it isn't set, the player counts as having no month
    // card.
    const bool month = pvpServices().monthCardActive && pvpServices().monthCardActive();
    display->set_is_month_active(month ? 1 : 0);
    display->set_vip_lvl(assets::SwitchMnager::Instance().IsShowVIP() ? player.vipLevel : -1);
    display->set_erating_id(heroes::playerphoto::selfServerId().value_or(0));
    display->set_face_version(player.Face_Version);
    display->set_is_npc(false);
    return info;
}

// Seconds left until the fight cooldown ends, or 0 when it is over or the activity data is
// missing. Parameter 1 holds the end time in UTC seconds.
int ArenaPanel::getCDTime() {
    const auto* cell = arenaActivity();
    if (!cell || cell->ActiveOpenData.param_size() < 2) return 0;
    // Widened to 64 bits before multiplying, because a present-day time in milliseconds does not
    // fit into 32 bits.
    const std::int64_t endMs = static_cast<std::int64_t>(cell->ActiveOpenData.param(1)) * 1000;
    const std::int64_t leftMs = endMs - core::TimeUtil::getUTCTimeNow();
    if (leftMs <= 0) return 0;
    // Rounds to the nearest second: 1499 ms left gives 1, 1500 ms gives 2, and under 500 ms gives
    // 0, which counts as ready.
    return static_cast<int>((leftMs + 500) / 1000);
}

void ArenaPanel::bindWidgets() {
    m_btnShop = engine::Ref(bind<gui::UIButton>("Bottom/ButtonShop"));
    m_btnRank = engine::Ref(bind<gui::UIButton>("Bottom/ButtonRank"));
    m_btnReport = engine::Ref(bind<gui::UIButton>("Bottom/ButtonReport"));
    m_btnReward = engine::Ref(bind<gui::UIButton>("Bottom/ButtonReward"));
    m_buttonBuzhen = engine::Ref(bind<gui::UIButton>("Bottom/ButtonBuzhen"));
    m_btnRefresh = engine::Ref(bind<gui::UIButton>("Top/ButtonRefresh"));
    m_btnClose = engine::Ref(bind<gui::UIButton>("Top/ButtonClose"));
    m_btnBuyToken = engine::Ref(bind<gui::UIButton>("Top/ButtonBuyToken"));
    m_textRank = engine::Ref(bind<gui::UILabel>("Top/Rank"));
    m_textPower = engine::Ref(bind<gui::UILabel>("Top/Power"));
    m_textTimes = engine::Ref(bind<gui::UILabel>("Top/Times"));
    m_textRefresh = engine::Ref(bind<gui::UILabel>("Top/Refresh"));
    m_textNextTime = engine::Ref(bind<gui::UILabel>("Top/NextTime"));
    _pageArena = engine::Ref(bind<ArenaPageArena>("List"));
}

// Buttons send requests and the replies come back through the subscriptions below. Bundle keys and
// value types here must match exactly what the reply handlers put in; a handler that finds no
// value does nothing.
void ArenaPanel::bindEvents() {
    onClick(m_btnShop.get(), [] {
        shop::ShopRequests::ArenaShopGoodsReq();
    });
    onClick(m_btnRank.get(), [] {
        RankRequest::onEnterRank(kRankTypeArena);
    });
    onClick(m_btnReport.get(), [] { ArenaRequest::ArenaFightLog(); });
    onClick(m_btnReward.get(), [] {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("notice", text("Arena_Description"));
        bundle->setValue("title", text("Guild_Boss_Help_Btn"));
        ui::PanelManager::Instance().ShowPopup("panels/SevenDayNoticePopup", bundle);
    });
    onClick(m_btnRefresh.get(), [] { ArenaRequest::ArenaRefresh(); });
    onClick(m_buttonBuzhen.get(), [] { ui::PanelManager::Instance().ShowPopup("panels/BuZhenPopup"); });
    onClick(m_btnClose.get(), [this] { onBackKey(); });
    onClick(m_btnBuyToken.get(), [] {
        charge::vip_request::GetVipBuyInfo(charge::eVipPrivilegeKinds::PRIVILEGE_ARENA_TOKEN_BUY,
                                           0);
    });

    subscribe(core::MsgID::ARENA_INITIALIZE, [this](int32_t, const core::BundlePtr& bundle) {
        auto res = bundle ? bundle->getValue<std::shared_ptr<const ma::PBMsgEnterArenaRes>>("arenaRes")
                          : nullptr;
        if (res) SetContent(*res);
    });
    subscribe(core::MsgID::ARENA_REFRESH, [this](int32_t, const core::BundlePtr& bundle) {
        auto res = bundle ? bundle->getValue<std::shared_ptr<const ma::PBMsgArenaRefreshRes>>(
                                "arenaRefresh")
                          : nullptr;
        if (!res) return;
        // The reply is kept even when it can't be shown yet: during a fight the ladder stays as it
        // was, and onShown applies the stored reply when the panel returns.
        mRefreshRes = res;
        if (!mDelayRefresh) SetContent(res->res());
    });
    subscribe(core::MsgID::ARENA_FIGHT_RES, [this](int32_t, const core::BundlePtr& bundle) {
        auto res = bundle ? bundle->getValue<std::shared_ptr<const ma::PBMsgArenaFightRes>>("res")
                          : nullptr;
        if (!res) return;
        // Set before the battle starts, so a refresh arriving while it plays is held back and
        // doesn't rebuild the ladder behind it. mFightRes is kept for the best-rank award shown on
        // return.
        mDelayRefresh = true;
        mFightRes = res;
        // Adds the rank the panel holds at this moment to the data handed to the battle, or 0 if
        // no role info has arrived.
        bundle->setValue("playRank", mRoleInfo ? mRoleInfo->rank() : 0);
        ArenaFight::StartFight(res->fight_report().report(), bundle);
    });
    subscribe(core::MsgID::ARENA_TOKEN_PRICE, [this](int32_t, const core::BundlePtr& bundle) {
        auto info = bundle ? bundle->getValue<std::shared_ptr<const ma::PBMsgBuyArenaTokenInfoRes>>(
                                 "tokenInfo")
                           : nullptr;
        if (!info) return;
        engine::Ref<ArenaPanel> self(this);
        const int type = info->type();
        showAlert(text("Arena_Buy_Token", {std::to_string(info->num()), std::to_string(info->price())}),
                  std::nullopt,
                  [self, type] {
                      // The purchase is sent through m_tokenGuard, and the type is the one from
                      // the price reply, so price and purchase refer to the same kind. The Ref
                      // covers an alert that outlives the panel.
                      if (self) self->m_tokenGuard.send([type] { ArenaRequest::BuyArenaToken(type); });
                  },
                  nullptr);
    });
    subscribe(core::MsgID::ARENA_TOKEN_REFRESH, [this](int32_t, const core::BundlePtr&) { RefreshSelfInfo(); });
    subscribe(core::MsgID::ARENA_TOP10_INFO, [](int32_t, const core::BundlePtr&) {});
    subscribe(core::MsgID::ACTIVE_DATA_REFRESH, [this](int32_t, const core::BundlePtr& bundle) {
        // A message without an id list may concern any activity, so it refreshes too. With a list,
        // {5, 23} refreshes and {5} does not.
        if (!bundle || !bundle->contains("RefreshIds")) {
            RefreshSelfInfo();
            return;
        }
        auto ids = bundle->getValue<std::vector<int>>("RefreshIds");
        if (std::find(ids.begin(), ids.end(), kArenaActivityId) != ids.end()) RefreshSelfInfo();
    });
    subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) { MoneyRefresh(); });
    subscribe(core::MsgID::ARENA_CD_CONSUME_REFRESH, [this](int32_t, const core::BundlePtr& bundle) {
        auto res = bundle && bundle->contains("res")
                       ? bundle->getValue<std::shared_ptr<const ma::PBArenaClearCDConsumeRes>>("res")
                       : nullptr;
        if (!res) return;
        // The reply decides how the tapped fight goes on: 0 fights at once, 1 first has to clear
        // the cooldown, and any other value ends the sequence and frees the guard for the next
        // tap.
        if (res->can_fight() == 0) {
            ArenaFightHandler();
        } else if (res->can_fight() == 1) {
            // An empty price list is a free clearing.
            const auto& props = res->consume().props_list();
            OnClickAlert(props.empty() ? 0 : static_cast<int>(props[0].props_num()), 1);
        } else {
            m_fightGuard.release();
        }
    });
    subscribe(core::MsgID::ARENA_CLEAR_CD, [this](int32_t, const core::BundlePtr&) {
        // Once the cooldown is cleared the fight goes on by itself with the opponent stored by
        // OnClickFight; the player needn't tap again.
        isClearCD = true;
        ArenaFightHandler();
    });
}

void ArenaPanel::initialize(const core::BundlePtr& bundle) {
    isClearCD = false;
    if (auto* audio = assets::AudioManager::Instance()) audio->TryPlayMusic("audio/music/ui", true);
    // Has to come before the icons are gathered: a hidden rank button is skipped there, so the
    // remaining icons close up instead of leaving a gap.
    if (m_btnRank) m_btnRank->gameObject()->setActive(app::GameStatus::RankListOpen());
    // The bottom icons in one row centred on 0, spaced by the first icon's touch width.
    std::vector<gui::UIButton*> icons;
    for (gui::UIButton* b : {m_btnReward.get(), m_btnShop.get(), m_btnRank.get(), m_btnReport.get(),
                             m_buttonBuzhen.get()})
        if (b && b->gameObject()->activeSelf()) icons.push_back(b);
    if (!icons.empty()) {
        auto* first = icons.front()->gameObject()->getComponent<gui::UISprite>();
        const float spacing = first ? static_cast<float>(first->width()) : 100.0f;
        const auto xs = ui::PositionCalc::calcPositions(0, static_cast<int>(icons.size()), spacing);
        for (size_t i = 0; i < icons.size() && i < xs.size(); ++i) {
            engine::Vec3 p = icons[i]->transform().localPosition();
            icons[i]->transform().setLocalPosition({xs[i], p.y, p.z});
        }
    }
    auto res = bundle && bundle->contains("arenaRes")
                   ? bundle->getValue<std::shared_ptr<const ma::PBMsgEnterArenaRes>>("arenaRes")
                   : nullptr;
    if (res) SetContent(*res);
    MoneyRefresh();
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_TOP);
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_BOTTOM);
}

// Replaces everything the screen shows with the given reply, both on entry and after a refresh.
// mRoleInfo must be set first, since the own row and RefreshSelfInfo read the rank from it.
// Entries without base info are dropped, because they have no rank to sort by.
void ArenaPanel::SetContent(const ma::PBMsgEnterArenaRes& res) {
    mRoleInfo = std::make_shared<ma::PBRoleArenaInfo>(res.role_info());
    std::vector<ma::PBArenaRankInfo> list;
    for (const ma::PBArenaRankInfo& entry : res.arena_rank().rank_list())
        if (entry.has_base_info()) list.push_back(entry);
    if (auto own = SelfArenaRankInfo(*mRoleInfo)) list.push_back(*own);
    if (_pageArena) {
        engine::Ref<ArenaPanel> self(this);
        _pageArena->SetArenaRankList(std::move(list), [self](const ma::PBArenaRankInfo& info) {
            if (self) self->OnClickFight(info);
        });
    }
    RefreshSelfInfo();
}

// Writes the player's power label; it runs on opening and whenever the role's base info changes.
void ArenaPanel::MoneyRefresh() {
    ui::setText(m_textPower.get(), text("Arena_My_Power", {std::to_string(app::PlayerData::Instance().power)}));
}

// Updates rank, token count and timers from mRoleInfo and the activity data. The rank is written
// even when the activity is missing; the rest then keeps its old text.
void ArenaPanel::RefreshSelfInfo() {
    ui::setText(m_textRank.get(), text("Arena_My_Rank", {std::to_string(mRoleInfo ? mRoleInfo->rank() : 0)}));
    const auto* cell = arenaActivity();
    if (!cell) return;
    const auto& open = cell->ActiveOpenData;
    ui::setText(m_textTimes.get(), text("Arena_Token_Time", {std::to_string(cell->getRedPoint())}));
    if (open.param_size() > 0) {
        const core::DateTime at = core::TimeUtil::convertToLocal(
            core::TimeUtil::getUTCDateTime(static_cast<std::int64_t>(open.param(0)) * 1000));
        ui::setText(m_textRefresh.get(),
                 core::LanguageUtil::Get("Common_Refresh_Time", {twoDigits(at.hour) + ":" + twoDigits(at.minute)}));
    }
    // The two time labels exclude each other: without a token the next refill time matters, with
    // at least one token the cooldown or the ready text does.
    const bool none = open.red_point() < 1;
    if (m_textRefresh) m_textRefresh->gameObject()->setActive(none);
    if (m_textNextTime) m_textNextTime->gameObject()->setActive(!none);
    if (open.param_size() >= 3) checkRefreshTime(getCDTime(), open.param(2) == 1);
}

void ArenaPanel::setNextTime(const std::string& value) { ui::setText(m_textNextTime.get(), value); }

// Starts or stops the countdown. A time of 0 or less stops it and shows the ready text, unless
// isClearCD is set, in which case the label is left as it is. m_cdEndMs of 0 means that no
// countdown runs.
void ArenaPanel::checkRefreshTime(int time, bool isRed) {
    if (m_textNextTime) m_textNextTime->setColor(isRed ? core::ConstDefine::_COLOR_RED : core::ConstDefine::_COLOR_CD);
    if (time > 0) {
        m_cdEndMs = core::TimeUtil::getUTCTimeNow() + static_cast<std::int64_t>(time) * 1000;
        // No remaining time equals -1, so the update() call below surely writes the label now,
        // even if the new countdown starts at the same second the old one showed.
        m_cdShown = -1;
        update();
        return;
    }
    m_cdShown = -1;
    m_cdEndMs = 0;
    if (!isClearCD) setNextTime(text("Arena_Can_Challenge"));
}

void ArenaPanel::update() {
    // A rank of 0 or more means a best-rank alert is waiting; -1 means there is none.
    if (m_bestRank >= 0) {
        m_bestAlertLeft -= engine::World::current().time().deltaTime();
        if (m_bestAlertLeft <= 0) bestAwardDue();
    }
    if (m_cdEndMs == 0) return;
    const std::int64_t leftMs = m_cdEndMs - core::TimeUtil::getUTCTimeNow();
    // Rounds up, so the label reads 1 until the time has really run out: 1 ms and 1000 ms both
    // give 1, 1001 ms gives 2.
    const std::int64_t left = leftMs <= 0 ? 0 : (leftMs + 999) / 1000;
    // Rewrites the label only when the whole second changes, not on every frame.
    if (left == m_cdShown) return;
    m_cdShown = left;
    if (left > 0) {
        // Minutes are not folded into hours: 75 seconds give 1 and 15, 3700 seconds give 61 and
        // 40.
        setNextTime(core::LanguageUtil::Get("Arena_Token_Next_Time",
                                            {twoDigits(left / 60) + ":" + twoDigits(left % 60)}));
        return;
    }
    m_cdEndMs = 0;
    isClearCD = false;
    setNextTime(text("Arena_Can_Challenge"));
}

void ArenaPanel::OnClickFight(const ma::PBArenaRankInfo& info) {
    // One sequence at a time: a second tap while a price, a clearing or a fight is on its way
    // is dropped, so it can neither pay twice nor fight twice.
    if (!m_fightGuard.begin()) return;
    // The opponent is remembered here because the fight request goes out only after further
    // replies, when ArenaFightHandler reads it back.
    mArenaRankInfo = std::make_shared<ma::PBArenaRankInfo>(info);
    ArenaRequest::ArenaCDConsume(getCDTime());
}

// A price below 1 clears the cooldown without asking. Otherwise the player has to confirm;
// refusing or closing the alert releases the guard so that fights can be started again, while
// confirming keeps it held for the steps that follow.
void ArenaPanel::OnClickAlert(int yuanbaoNum, int /*fightFlag*/) {
    if (yuanbaoNum < 1) {
        CDclear(0);
        return;
    }
    engine::Ref<ArenaPanel> self(this);
    showAlert(text("Arena_Consume_Yuanbao", {std::to_string(yuanbaoNum)}), text("Arena_ClearCD_Button"),
              [self, yuanbaoNum] { if (self) self->CDclear(yuanbaoNum); },
              [self] { if (self) self->m_fightGuard.release(); });
}

void ArenaPanel::CDclear(int consume) { ArenaRequest::ArenaCDClear(consume); }

// The last step before the battle, reached either directly or after the cooldown was cleared. With
// no token left it asks for the token price instead of fighting, which leads to the purchase
// alert.
void ArenaPanel::ArenaFightHandler() {
    const auto* cell = arenaActivity();
    if (!cell || cell->ActiveOpenData.red_point() < 1) {
        ArenaRequest::BuyArenaTokenInfo(kArenaFightCommon);
        return;
    }
    if (!mArenaRankInfo || !mArenaRankInfo->base_info().has_arena_role()) {
        engine::Log::error("Arena Item.ArenaRankInfo is error.");
        m_fightGuard.release();
        return;
    }
    // The opponent's rank is sent as it was when the row was tapped, taken from the stored copy.
    ArenaRequest::ArenaFightReq(kArenaFightCommon, mArenaRankInfo->base_info().arena_role(),
                                mArenaRankInfo->base_info().rank());
}

// The panel can be hidden and shown by scale alone as well as by enabling. m_shown joins both
// ways, so onShown runs only on a change from hidden to shown and not on repeated calls with true.
void ArenaPanel::SetPanelVisiableByScale(bool value) {
    PanelBase::SetPanelVisiableByScale(value);
    const bool wasShown = m_shown;
    m_shown = value;
    if (value && !wasShown) onShown();
}

// Clears the flag so that the next enabling counts as a new appearance.
void ArenaPanel::onDisable() { m_shown = false; }

void ArenaPanel::awake() {
    PanelBase::awake();
    // The arena covers the whole screen, bars included: when a full-screen popup over it (the
    // fight's result) closes, the panel manager shows the bars again unless the screen below
    // is a full-screen one too, and they would lie over the arena's bottom buttons.
    mStyle = ui::PopupStyle::FullScreen;
    ui::changeSceneAndWait(*this, assets::SceneManager::SCENE_CLEAR);
}

void ArenaPanel::onEnable() {
    if (m_shown) return;
    m_shown = true;
    onShown();
}

// Runs at each appearance, including the return from a battle. The bars are hidden again because
// other screens may have brought them back. If a fight was started, the held-back ladder is
// applied first and then the award alert is prepared; only then is mDelayRefresh cleared, so later
// refreshes go straight to the screen.
void ArenaPanel::onShown() {
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_TOP);
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_BOTTOM);
    if (mDelayRefresh) {
        if (mRefreshRes) SetContent(mRefreshRes->res());
        if (mFightRes) ShowBestAwardAlert();
    }
    mDelayRefresh = false;
    if (auto* audio = assets::AudioManager::Instance()) audio->TryPlayMusic("audio/music/ui", true);
}

void ArenaPanel::ShowBestAwardAlert() {
    // Takes the result out of the member, so one fight can announce its award only once, however
    // often the panel is shown again.
    auto res = std::move(mFightRes);
    mFightRes = nullptr;
    if (!res || !res->has_history_award()) return;
    m_bestRank = res->history_award().best_rank();
    // update() counts this half second down and then calls bestAwardDue, so the alert does not
    // open in the same moment as the panel.
    m_bestAlertLeft = 0.5;
}

void ArenaPanel::bestAwardDue() {
    const int best = m_bestRank;
    // Reset before the checks: an alert that can't be shown now, because another panel is current
    // or a guide is running, is dropped and not tried again on the next frame.
    m_bestRank = -1;
    if (ui::PanelManager::Instance().GetCurrentScenePath() != kArenaPanel) return;
    if (battle::resultServices().guideRunning && battle::resultServices().guideRunning()) return;
    showAlert(text("Arena_Best_Award_Content", {std::to_string(best)}), text("Arena_Best_Award_Ok"),
              [] { ui::PanelManager::Instance().ShowPopup("panels/MailPopup"); }, nullptr,
              text("Arena_Best_Award_Cancel"));
}

// Shared by the back key and the close button, so both leave for the PvP panel.
bool ArenaPanel::onBackKey() {
    ui::PanelManager::Instance().ChangePanel(social::kPvpPanel);
    return true;
}

}  // namespace features::pvp
