/*
 * Runs the guild boss screens on server replies: the boss popup with its hit points and fights
 * left, and the boss list, award boxes, prize preview and damage ranking around it. Popups are
 * filled in initialize from the bundle they are opened with, and the boss popup and the boxes are
 * then kept current by subscribed messages. Fights, box openings and purchases are only requested
 * here, so their counters change when a reply arrives and not at the tap. Rows, boxes and prizes
 * are copies of a hidden template child. Marks, digits, pages and row colours are decided in
 * GuildBossRules, and the code here applies them to widgets.
 */
#include "features/guild/guild_boss_screens.h"

#include <algorithm>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "battle/logic/report_provider.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "features/activities/active_data.h"
#include "features/battle/fight_data.h"
#include "features/charge/vip_request.h"
#include "features/guild/guild_boss_award_config.h"
#include "features/guild/guild_boss_config.h"
#include "features/guild/guild_boss_rules.h"
#include "features/guild/guild_face_tex.h"
#include "features/guild/guild_paths.h"
#include "features/guild/guild_requests.h"
#include "features/guild/guild_screen_kit.h"
#include "features/heroes/hero_texture_specify.h"
#include "features/items/item_config.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "net/net_manager.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/dialogs/position_calc.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::guild {

using namespace guild_kit;
using core::LanguageUtil;
namespace mg = module_guild;

namespace {

constexpr int kActivityBattle = 2;          // the battle information popup's activity kind
constexpr int ACTIVE_GUILD_BOX_AWARD = 51;  // the boxes a member may still open

// The boxes activity while it is open, else none; its red point counts the boxes left.
const activities::ActiveData::ActiveCell* openBoxActivity() {
    const activities::ActiveData::ActiveCell* cell =
        activities::ActiveData::Instance().getActive(ACTIVE_GUILD_BOX_AWARD);
    // A cell whose open value is 0 counts as no activity, so callers handle closed and missing
    // alike with one null check.
    return cell && cell->ActiveOpenData.open() > 0 ? cell : nullptr;
}

// The result can be none, so the table is tested before it is asked for a boss.
std::shared_ptr<GuildBossConfig> bossTable() { return config::ProtoManager::Instance().getProto<GuildBossConfig>(); }

// Gives an empty name when the item table or the item is missing, so callers need no check of
// their own.
std::string itemName(int itemId) {
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item = items ? items->getItemConfigData(itemId) : nullptr;
    return item ? item->ItemName : std::string();
}

// Positions 1 and 2 may choose the next boss; any other value, 0 included, gets the look-only
// list.
bool isManager(int position) { return position == 1 || position == 2; }

// The cell size of a grid: the template's touch area.
engine::Vec2 cellOf(engine::GameObject& tpl) {
    // Without a collider on the template the grid falls back to cells of 100 by 100, so the copies
    // still get separate places.
    if (auto* box = tpl.getComponent<engine::BoxCollider>()) return {box->size().x, box->size().y};
    return {100, 100};
}

}  // namespace

// ---- the replay ----

void GuildBossFight::StartFight(const module_fight::PBFightEndReport& fightEndReport, core::BundlePtr bundle) {
    // A bundle passed in is extended, not replaced, so FIGHT_START also carries what the sender
    // had put there; the fight result handler passes its own message bundle this way.
    if (!bundle) bundle = core::Bundle::create();
    bundle->setValue("isReplay", false);
    // The battle gets a finished report wrapped as a provider: the outcome is already settled when
    // the fight starts to play.
    bundle->setValue("report",
                     std::shared_ptr<::battle::IFightReportProvider>(
                         std::make_shared<::battle::FightReportReplayProvider>(fightEndReport)));
    bundle->setValue("fightType", static_cast<int>(battle::FightData::GuildBoss));
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START, bundle);
}

// ---- the boss popup ----

GuildBossPopup::GuildBossPopup()
    : m_fightGuard({core::MsgID::FIGHT_START}, net::NetManager::waitTimeOut(), "guild boss fight") {}

void GuildBossPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildBossPopup::bindWidgets() {
    m_fight = bindObject("ButtonFight");
    m_award = bindObject("ButtonAward");
    m_awardPreview = bindObject("ButtonAwardPreview");
    m_help = bindObject("ButtonHelp");
    m_close = bindObject("ButtonClose");
    m_setBoss = bindObject("ButtonSetBoss");
    m_bossList = bindObject("ButtonBossList");
    m_buy = bindObject("ButtonBuy");
    m_rank = bindObject("ButtonRank");
    m_killed = bindObject("Killed");
    m_portrait = bindObject("Portrait");
    // Bound as an object and not as a label, because initialize fetches the label from it and also
    // sets a countdown on it.
    m_resetTime = bindObject("ResetTime");
    m_name = bind<gui::UILabel>("Name");
    m_remainLabel = bind<gui::UILabel>("RemainNum");
    m_hpBar = bind<ui::ExperienceBar>("HpBar");
    m_hpLabel = bind<gui::UILabel>("HpBar/Label");
}

void GuildBossPopup::bindEvents() {
    onClick(m_fight.get(), [this] { onFight(); });
    // Opens nothing itself: the boxes popup needs the server's box list in its bundle, so it can't
    // be filled before the answer to this request.
    onClick(m_award.get(), [] { GuildRequests::GuildBossAwardBoxListReq(); });
    onClick(m_rank.get(), [] { GuildRequests::GuildDamageRankReq(); });
    // Both buttons run the same method, since initialize shows just one of them and OpenBossList
    // works out the mode from the player's position.
    onClick(m_setBoss.get(), [this] { OpenBossList(); });
    onClick(m_bossList.get(), [this] { OpenBossList(); });
    onClick(m_buy.get(), [] {
        charge::vip_request::GetVipBuyInfo(
            charge::eVipPrivilegeKinds::PRIVILEGE_GUILD_BOSS_FIGHT_NUM, 0);
    });
    onClick(m_awardPreview.get(), [this] {
        core::BundlePtr b = core::Bundle::create();
        // Read at the tap, so the preview shows the prizes of the boss that initialize stored
        // last.
        b->setValue("awardIds", BossAwards);
        panels().ShowPopup(guild::kBossAwardPreviewPopup, b);
    });
    onClick(m_help.get(), [] {
        core::BundlePtr b = core::Bundle::create();
        b->setValue("notice", LanguageUtil::Get("Guild_Boss_Help"));
        b->setValue("title", LanguageUtil::Get("Guild_Boss_Help_Btn"));
        panels().ShowPopup("panels/SevenDayNoticePopup", b);
    });
    onClick(m_close.get(), [this] { panels().ClosePopup(gameObject()); });
    using core::MsgID;
    subscribe(MsgID::GUILD_BOSS_FIGHT_RESULT, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgGuildFightRes>>(guild::kRes) : nullptr;
        // A message without the typed reply changes nothing; the other reply handlers here keep to
        // the same rule.
        if (!res) return;
        // The replay first; the counters behind it follow.
        GuildBossFight::StartFight(res->fight_report().report(), b);
        remainNum = res->remain_num();
        RefreshRemain();
        // The reply brings only the current hit points, so they are drawn against the max_hp kept
        // from initialize. With 0 left, DrawHp also shows the killed label and disables the fight
        // button.
        current_hp = res->boss_cur_hp();
        DrawHp(current_hp, max_hp);
        // Replaces the whole list instead of adding to it, so a boss unlocked by this fight is
        // marked the next time OpenBossList hands the ids on.
        UnlockBossId.assign(res->unlock_boss_list().unlock_boss_id().begin(),
                            res->unlock_boss_list().unlock_boss_id().end());
    });
    subscribe(MsgID::GUILD_BOSS_SET, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgGuildBossSetRes>>(guild::kRes) : nullptr;
        // NextBossId follows the server's answer and not the tap in the list, so a choice that was
        // never confirmed does not show as chosen when the list is opened again.
        if (res) NextBossId = res->boss_id();
    });
    subscribe(MsgID::GUILD_BOSS_BUY_NUM, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgBuyGuildBossFightNumRes>>(guild::kRes) : nullptr;
        if (!res) return;
        // The reply holds the new number of fights, not the number bought, so it is assigned and
        // not added.
        remainNum = res->fight_num();
        RefreshRemain();
    });
    subscribe(MsgID::GUILD_BOSS_AWARD_DOT, [this](int32_t, const core::BundlePtr& b) {
        // The key is tested before it is read, so a message without the flag turns the dot off.
        const bool on = b && b->contains("guildAward") && b->getValue<bool>("guildAward");
        setShownByScale(findChild(m_award.get(), "Dot"), on);
    });
}

void GuildBossPopup::start() {
    ui::PanelBase::start();
    if (auto* audio = assets::AudioManager::Instance()) audio->TryPlayMusic("audio/music/ui", true);
    // The box dot as the notification dots compute it, from the boxes activity; later changes
    // arrive as GUILD_BOSS_AWARD_DOT.
    const activities::ActiveData::ActiveCell* boxes = openBoxActivity();
    setShownByScale(findChild(m_award.get(), "Dot"),
                    boxes && boxes->ActiveOpenData.red_point() > 0);
}

bool GuildBossPopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

void GuildBossPopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgEnterGuildBossRes>>(guild::kRes) : nullptr;
    // Managers choose the boss, from the player's own guild record.
    const bool manager = isManager(myGuildRecordPosition());
    setShown(m_setBoss, manager);
    setShown(m_bossList, !manager);
    setShown(m_awardPreview, false);
    if (!res) return;
    CurrentBossId = res->boss_id();
    NextBossId = res->next_boss_id();
    // Keeps the number of fights as it stood on opening. onFight passes it on as BattleBaseNum
    // beside the live count: opened with 3 and one fight later, the battle popup gets 2 and 3.
    allNum = res->remain_num();
    if (res->next_reset_time() > 0 && m_resetTime) {
        // The countdown's callback runs long after this method has returned, so it holds a Ref to
        // the label and tests it before writing, in case the label has been destroyed by then.
        engine::Ref<gui::UILabel> label(m_resetTime->getComponent<gui::UILabel>());
        auto show = [label](int seconds) {
            if (label)
                label->setText(LanguageUtil::Get(
                    "Guild_Boss_Refresh_time", {LanguageUtil::FormatTime(seconds, "{hh}:{mm}:{ss}")}));
        };
        // Written once by hand, so the time is readable before the countdown reports for the first
        // time.
        show(res->next_reset_time());
        if (auto* cd = ui::UILabelCountDown::Set(*m_resetTime, res->next_reset_time())) {
            // Assigned before begin, so no step of the countdown can pass without updating the
            // label.
            cd->onCountDown = [show](ui::UILabelCountDown& c) { show(c.curSecs()); };
            cd->begin();
        }
    }
    current_hp = res->cur_hp();
    max_hp = res->max_hp();
    DrawHp(current_hp, max_hp);
    // When the reply has no list, the ids already held stay as they are.
    if (res->has_unlock_boss_list())
        UnlockBossId.assign(res->unlock_boss_list().unlock_boss_id().begin(), res->unlock_boss_list().unlock_boss_id().end());
    remainNum = res->remain_num();
    RefreshRemain();
    auto table = bossTable();
    GuildBossConfig::DataPtr boss = table ? table->getGuildBossConfigData(res->boss_id()) : nullptr;
    if (!boss) {
        // No record: no battle to fight and a placeholder name, never another boss's.
        battleId = kNoBattle;
        // With kNoBattle onFight returns before it opens the battle popup, and the empty list
        // makes the prize preview stop before it builds a prize.
        BossAwards.clear();
        setText(m_name, LanguageUtil::Get("Guild_Boss_Unknown"));
        return;
    }
    battleId = boss->battleId;
    BossAwards = boss->awardIds;
    setText(m_name, boss->name);
    if (boss->faceId != CurrentBossId) {
        CurrentBossId = boss->faceId;
        // The boss's face is a picture of the hero picture table: its full figure.
        if (auto* face = m_portrait ? m_portrait->getComponent<heroes::HeroTextureSpecify>() : nullptr)
            face->SetHeroResId(boss->faceId);
    }
}

// Applies the verdict of GuildBossRules::Hp to the widgets. It runs on opening and after a fight,
// so the shown and hidden state is set both ways each time instead of only being switched on.
void GuildBossPopup::DrawHp(int remain, int max) {
    const GuildBossRules::HpView v = GuildBossRules::Hp(remain, max);
    setShown(m_killed, v.killed);
    if (auto* b = m_fight ? m_fight->getComponent<gui::UIButton>() : nullptr) b->setIsEnabled(v.fightEnabled);
    if (m_remainLabel) m_remainLabel->gameObject()->setActive(v.remainShown);
    // A max below 1 stops here: the flags above are already applied, while the bar and its text
    // keep their last values instead of being drawn against an empty range.
    if (!v.drawBar) return;
    if (m_hpBar) m_hpBar->setValue(remain, max);
    setText(m_hpLabel, LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(remain), std::to_string(max)}));
}

// Assigning remainNum does not redraw the label, so initialize, the fight result and the purchase
// call this right after they set it. A new place that changes the count has to do the same.
void GuildBossPopup::RefreshRemain() {
    setText(m_remainLabel, LanguageUtil::Get("Guild_Boss_RemainNum", {std::to_string(remainNum)}));
}

void GuildBossPopup::onFight() {
    // Checked before the battle id, so a player without fights left gets the toast even when the
    // boss has no record. Neither case sends a request.
    if (remainNum == 0) {
        ui::ToastData data = ui::ToastData::ToastShort(LanguageUtil::Get("Guild_Boss_NoNum"));
        data.duration = 0.8f;
        panels().ShowToast(data);
        return;
    }
    if (battleId == kNoBattle) return;
    // Made on the first tap and then reused, so each opening of the battle popup is given the same
    // callback object.
    if (!m_fightCall) {
        // A Ref and not a plain pointer, because the battle popup shares the callback and may call
        // it after this popup has been closed.
        engine::Ref<GuildBossPopup> self(this);
        // One fight at a time: further taps on the battle popup send nothing until the replay
        // starts or the server refuses.
        m_fightCall = std::make_shared<std::function<void(int32_t)>>([self](int32_t) {
            if (self) self->m_fightGuard.send([] { GuildRequests::GuildFightReq(); });
        });
    }
    core::BundlePtr b = core::Bundle::create();
    b->setValue("BattleId", static_cast<int32_t>(battleId));
    b->setValue("BattleType", static_cast<int32_t>(kActivityBattle));
    b->setValue("BattleNum", static_cast<int32_t>(remainNum));
    b->setValue("BattleBaseNum", static_cast<int32_t>(allNum));
    b->setValue("fightCall", m_fightCall);
    // No fight is requested yet: the request leaves only when the opened popup calls fightCall,
    // which then goes through m_fightGuard.
    panels().ShowPopup("panels/GateInfoPopup", b);
}

// Opens the one list popup in either of its modes. The position is read again at the tap, so a
// change of rank since opening counts.
void GuildBossPopup::OpenBossList() {
    const bool manager = isManager(myGuildRecordPosition());
    core::BundlePtr b = core::Bundle::create();
    b->setValue("BossPopupType", static_cast<int>(manager ? GuildBossPreviewPopup::BossPopup
                                                          : GuildBossPreviewPopup::BossPreviewPopup));
    b->setValue("BossIds", UnlockBossId);
    // Left out for members; the list then reads no choice (0) and has nothing to mark or to send.
    if (manager) b->setValue("nextBossId", NextBossId);
    panels().ShowPopup(guild::kBossPreviewPopup, b);
}

// ---- the boss list ----

void GuildBossItem::start() {
    // The callback is looked up at the tap and not captured here, so the popup can set onChoose
    // after the row is built, and a row without one ignores the tap.
    onChildClick(gameObject(), "ButtonChoose", m_subs, [this] {
        if (onChoose) onChoose(*this);
    });
}

// The mark is kept nowhere but in the child's active flag, which chosen() reads back. A layout
// without that child takes the call without effect and reads as not chosen.
void GuildBossItem::SetChosen(bool chosen) {
    if (auto* go = findChild(gameObject(), "Chosen")) go->setActive(chosen);
}

void GuildBossItem::SetMarks(bool choiceFrame, bool cleared) {
    if (auto* go = findChild(gameObject(), "ChoiceFrame")) go->setActive(choiceFrame);
    if (auto* go = findChild(gameObject(), "Cleared")) go->setActive(cleared);
}

bool GuildBossItem::chosen() const {
    // The cast is needed because findChild is given a non-const object; nothing is changed through
    // it. The two getters below do the same.
    auto* go = findChild(const_cast<GuildBossItem*>(this)->gameObject(), "Chosen");
    return go && go->activeSelf();
}
bool GuildBossItem::cleared() const {
    auto* go = findChild(const_cast<GuildBossItem*>(this)->gameObject(), "Cleared");
    return go && go->activeSelf();
}
bool GuildBossItem::choiceFrame() const {
    auto* go = findChild(const_cast<GuildBossItem*>(this)->gameObject(), "ChoiceFrame");
    return go && go->activeSelf();
}

void GuildBossPreviewPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildBossPreviewPopup::bindWidgets() {
    m_root = bindObject("Rows");
    m_template = bindObject("Rows/Item");
    m_close = bindObject("ButtonClose");
    m_title = bind<gui::UILabel>("Title");
}

void GuildBossPreviewPopup::bindEvents() { onClick(m_close.get(), [this] { Close(); }); }

bool GuildBossPreviewPopup::onBackKey() {
    Close();
    return true;
}

// The close button and the back key both end here, so a choice is sent whichever way the list is
// left. The id is copied first because the popup may be gone after ClosePopup. It is sent even if
// no row was tapped: opened with nextBossId 3, closing sends 3. In the look-only list chooseId is
// 0 and nothing is sent.
void GuildBossPreviewPopup::Close() {
    const int chosen = chooseId;
    panels().ClosePopup(gameObject());
    if (chosen > 0) GuildRequests::GuildBossSetReq(chosen);
}

void GuildBossPreviewPopup::initialize(const core::BundlePtr& bundle) {
    // The template lies under the same parent as its copies and would show as an extra row, so it
    // is hidden here and each copy is switched on by itself.
    if (m_template) m_template->setActive(false);
    auto table = bossTable();
    if (table && m_template && m_root) {
        int i = 0;
        for (const GuildBossConfig::DataPtr& boss : table->getAllGuildBossConfigData()) {
            if (!boss || row(boss->bossId)) continue;  // the first row of an id wins
            engine::GameObject* go = engine::instantiate(*m_template, m_root.get());
            go->setActive(true);
            go->setName("Boss" + std::to_string(boss->bossId));
            // The counter moves only for rows that are really built, so skipped records leave no
            // gap: the rows stand at 0, 1, 2 times ITEM_SPACE.
            go->transform().setLocalPosition({0, ITEM_SPACE * static_cast<float>(i++), 0});
            go->transform().setLocalScale({1, 1, 1});
            // A template that already carries the component brings it along in the copy; adding
            // another would give the row two.
            auto* item = go->getComponent<GuildBossItem>();
            if (!item) item = go->addComponent<GuildBossItem>();
            item->bossId = boss->bossId;
            childText(go, "Name", boss->name);
            childText(go, "Describe", boss->describe);
            // The copy takes over whatever the template shows, and the loop over ListMarks touches
            // only the ids it returns, so the marks of the remaining rows must be cleared here.
            item->SetMarks(false, false);
            item->SetChosen(false);
            m_rows.emplace_back(item);
        }
    }
    // Without a type in the bundle the list opens as look-only, the mode that never sends a
    // choice.
    type = bundle && bundle->contains("BossPopupType") ? bundle->getValue<int>("BossPopupType") : BossPreviewPopup;
    std::vector<int> ids = bundle ? bundle->getValue<std::vector<int>>("BossIds") : std::vector<int>{};
    chooseId = bundle && bundle->contains("nextBossId") ? bundle->getValue<int>("nextBossId") : 0;
    const bool setMode = type == BossPopup;
    setText(m_title, LanguageUtil::Get(setMode ? "Guild_Boss_Set" : "Guild_Boss_Preview"));
    // Has to run after the rows are built, since it looks them up by id. Ids that have no row,
    // such as a boss missing from the table, are passed over.
    for (const auto& [id, marks] : GuildBossRules::ListMarks(ids, setMode, chooseId))
        if (GuildBossItem* r = row(id)) {
            r->SetMarks(marks.choiceFrame, marks.cleared);
            r->SetChosen(marks.chosen);
        }
    if (!setMode) chooseId = 0;  // nothing to send from the look-only list
    // The rows keep these callbacks for as long as they live, so they hold a Ref to the popup and
    // test it instead of trusting a captured this.
    engine::Ref<GuildBossPreviewPopup> self(this);
    for (auto& r : m_rows)
        if (r) r->onChoose = [self](GuildBossItem& item) {
            if (self) self->Choose(item);
        };
}

// Only moves the mark and remembers the id; the request waits for Close, so trying several bosses
// sends one choice. With 2 chosen, a tap on 5 marks 5, unmarks 2 and stores 5.
void GuildBossPreviewPopup::Choose(GuildBossItem& item) {
    if (type != BossPopup) return;
    item.SetChosen(true);
    // The second test keeps a repeated tap on the chosen row from removing the mark that was just
    // set.
    if (chooseId > 0 && chooseId != item.bossId)
        if (GuildBossItem* old = row(chooseId)) old->SetChosen(false);
    chooseId = item.bossId;
}

// Also serves initialize while the rows are being built, where a hit means the id already has its
// row. Rows that have been destroyed are skipped.
GuildBossItem* GuildBossPreviewPopup::row(int bossId) const {
    for (const auto& r : m_rows)
        if (r && r->bossId == bossId) return r.get();
    return nullptr;
}

// ---- the award boxes ----

void GuildBossAwardItem::start() {
    onChildClick(gameObject(), "", m_subs, [this] {
        if (onChoose) onChoose(*this);
    });
}

// Draws the box for its state: turn_back 0 is closed, 1 is opened, and any other value leaves the
// look and isOpen as they were. It runs again on the same object when a box is opened, so each
// branch also hides what the other one shows.
void GuildBossAwardItem::SetBox(const mg::PBGuildBossBox& box) {
    AwardSerialId = box.box_id();
    engine::GameObject* go = gameObject();
    auto* sprite = findChildComponent<gui::UISprite>(go, "Box");
    if (box.turn_back() == 0) {
        isOpen = false;
        if (auto* n = findChild(go, "Opener")) n->setActive(false);
        if (sprite) sprite->setSpriteName("icon_baoxiang1");
        if (auto* card = findChild(go, "Card")) card->setActive(false);
        // One sprite per digit, so box 105 reads 1, 0, 5.
        const std::vector<std::string> digits = GuildBossRules::BoxNumberSprites(box.box_id());
        // The layout has three digit places, D0 to D2, filled from the left. Box 42 puts 4 and 2
        // in the first two and hides the third.
        for (int i = 0; i < 3; ++i) {
            auto* d =
                findChildComponent<gui::UISprite>(go, ("Number/D" + std::to_string(i)).c_str());
            if (!d) continue;
            const bool shown = i < static_cast<int>(digits.size());
            d->gameObject()->setActive(shown);
            if (shown) d->setSpriteName(digits[static_cast<size_t>(i)]);
        }
        if (auto* n = findChild(go, "Number")) n->setActive(true);
    } else if (box.turn_back() == 1) {
        if (auto* n = findChild(go, "Number")) n->setActive(false);
        isOpen = true;
        if (auto* label = findChildComponent<gui::UILabel>(go, "Opener")) {
            label->gameObject()->setActive(true);
            // The name is another player's free text, so it is escaped to be shown as written and
            // not read as label markup.
            label->setText(gui::escapeMarkup(box.role_name()));
            if (box.role_name() == app::PlayerData::Instance().roleName)
                label->setColor(core::ConstDefine::GetColor(4));
        }
        if (sprite) sprite->setSpriteName("icon_baoxiang2");
        if (auto* card = findChild(go, "Card")) card->setActive(true);
        // Only the first prize of the box is named on its card; with an empty drop list the label
        // is left alone.
        if (box.drop_list().props_list_size() > 0)
            childText(go, "ItemName", itemName(box.drop_list().props_list(0).props_id()));
    }
}

void GuildBossAwardPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildBossAwardPopup::bindWidgets() {
    m_root = bindObject("Boxes");
    m_template = bindObject("Boxes/Item");
    m_close = bindObject("ButtonClose");
    m_preview = bindObject("ButtonPreview");
    m_boxNum = bind<gui::UILabel>("BoxNum");
}

void GuildBossAwardPopup::bindEvents() {
    onClick(m_close.get(), [this] { panels().ClosePopup(gameObject()); });
    onClick(m_preview.get(), [this] {
        auto table = bossTable();
        // Looked up at the tap from the bossid stored by initialize; without a record no preview
        // opens.
        GuildBossConfig::DataPtr boss = table ? table->getGuildBossConfigData(bossid) : nullptr;
        if (!boss) return;
        core::BundlePtr b = core::Bundle::create();
        b->setValue("awardIds", boss->awardIds);
        panels().ShowPopup(guild::kBossAwardPreviewPopup, b);
    });
    subscribe(core::MsgID::GUILD_BOSS_AWARD_BOX_OPEN, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgGetBossBoxAwardRes>>(guild::kRes) : nullptr;
        if (!res) return;
        // These point into the reply, which res keeps alive until the handler ends, so sorting
        // them moves no messages.
        std::vector<const mg::PBGuildBossBox*> boxes;
        for (const auto& box : res->box_list().boss_box()) boxes.push_back(&box);
        // Must be the same order as in initialize, because the boxes are matched to m_items by
        // index. Ids 7, 2, 5 become 2, 5, 7 and go to items 0, 1 and 2.
        std::stable_sort(boxes.begin(), boxes.end(), [](auto* x, auto* y) { return x->box_id() < y->box_id(); });
        // Bounded by both sizes, so a reply with more or fewer boxes than were built neither reads
        // past the end nor adds items.
        for (size_t i = 0; i < boxes.size() && i < m_items.size(); ++i)
            if (m_items[i]) m_items[i]->SetBox(*boxes[i]);
        OpenBoxNum = res->left_open_box_num();
        RefreshBoxNum(OpenBoxNum);
        // The reply describes the whole list, so the box the player tapped is picked out by
        // ClickboxId, and only its prizes are shown as gained.
        for (const mg::PBGuildBossBox* box : boxes)
            if (box->box_id() == ClickboxId) {
                core::BundlePtr gain = core::Bundle::create();
                // The drop list is copied into a message of its own, so the gain popup does not
                // depend on how long this reply lives.
                gain->setValue("props", std::shared_ptr<const module_drop::PBDropList>(
                    std::make_shared<module_drop::PBDropList>(box->drop_list())));
                panels().ShowPopup("panels/GainPropPopup", gain);
                break;
            }
    });
    subscribe(core::MsgID::GUILD_BOSS_AWARD_DOT, [this](int32_t, const core::BundlePtr&) {
        // The message only says that something changed; the number is taken from the activity, and
        // while that is closed the label keeps its text.
        if (const activities::ActiveData::ActiveCell* boxes = openBoxActivity())
            RefreshBoxNum(boxes->ActiveOpenData.red_point());
    });
}

void GuildBossAwardPopup::start() {
    ui::PanelBase::start();
    // The boxes left as the boxes activity counts them, when it is open.
    if (const activities::ActiveData::ActiveCell* boxes = openBoxActivity())
        RefreshBoxNum(boxes->ActiveOpenData.red_point());
}

bool GuildBossAwardPopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

void GuildBossAwardPopup::RefreshBoxNum(int num) {
    setText(m_boxNum, LanguageUtil::Get("Guild_Boss_Remain_BoxNum", {std::to_string(num)}));
}

void GuildBossAwardPopup::initialize(const core::BundlePtr& bundle) {
    if (m_template) m_template->setActive(false);
    auto res = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgGuildBossBoxListRes>>(guild::kRes) : nullptr;
    // Without the reply the popup stays open but empty, with the template already hidden.
    if (!res) {
        engine::Log::error("PBMsgGuildBossAwardRes can not be null.");
        return;
    }
    OpenBoxNum = res->left_open_box_num();
    std::vector<const mg::PBGuildBossBox*> boxes;
    for (const auto& box : res->box_list().boss_box()) boxes.push_back(&box);
    // Fixes which item stands for which box. The handler of an opened box sorts the same way and
    // relies on it.
    std::stable_sort(boxes.begin(), boxes.end(), [](auto* x, auto* y) { return x->box_id() < y->box_id(); });
    if (!boxes.empty() && m_template && m_root) {
        // One place per box is asked for, in the same order, because the loop below indexes pos
        // with the box's index.
        const std::vector<engine::Vec3> pos =
            ui::PositionCalc::calcMutiLinePos(3, static_cast<int>(boxes.size()), cellOf(*m_template));
        engine::Ref<GuildBossAwardPopup> self(this);
        for (size_t i = 0; i < boxes.size(); ++i) {
            engine::GameObject* go = engine::instantiate(*m_template, m_root.get());
            go->setActive(true);
            go->setName("Box" + std::to_string(i));
            go->transform().setLocalPosition(pos[i]);
            go->transform().setLocalScale({1, 1, 1});
            auto* item = go->getComponent<GuildBossAwardItem>();
            if (!item) item = go->addComponent<GuildBossAwardItem>();
            item->SetBox(*boxes[i]);
            item->onChoose = [self](GuildBossAwardItem& box) {
                // isOpen is set by SetBox and so follows the server: once a box has been reported
                // open, taps on it send nothing.
                if (!self || box.isOpen) return;
                // Stored before the request goes out, since the answer's handler needs it to find
                // the box that was tapped.
                self->ClickboxId = box.AwardSerialId;
                GuildRequests::GuildBossAwardBoxReq(box.AwardSerialId);
            };
            m_items.emplace_back(item);
        }
    }
    RefreshBoxNum(OpenBoxNum);
    bossid = res->boss_id();
}

// ---- the prize preview ----

void GuildBossAwardPreviewPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildBossAwardPreviewPopup::bindWidgets() {
    m_root = bindObject("Prizes");
    m_template = bindObject("Prizes/Item");
    m_close = bindObject("ButtonClose");
}

void GuildBossAwardPreviewPopup::bindEvents() { onClick(m_close.get(), [this] { panels().ClosePopup(gameObject()); }); }

bool GuildBossAwardPreviewPopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

void GuildBossAwardPreviewPopup::initialize(const core::BundlePtr& bundle) {
    if (m_template) m_template->setActive(false);
    childText(gameObject(), "Title", LanguageUtil::Get("Guild_Boss_Award_Preview"));
    const std::vector<int> ids = bundle ? bundle->getValue<std::vector<int>>("awardIds") : std::vector<int>{};
    // The title is set above this test, so an empty list still gives a popup with its heading.
    if (ids.empty() || !m_template || !m_root) return;
    auto awards = config::ProtoManager::Instance().getProto<GuildBossAwardConfig>();
    const std::vector<engine::Vec3> pos =
        ui::PositionCalc::calcMutiLinePos(3, static_cast<int>(ids.size()), cellOf(*m_template));
    for (size_t i = 0; i < ids.size(); ++i) {
        GuildBossAwardConfig::DataPtr award = awards ? awards->getGuildBossConfigAwardData(ids[i]) : nullptr;
        // The copy is made even when the award is missing, so the prizes after it keep their
        // places in the grid.
        engine::GameObject* go = engine::instantiate(*m_template, m_root.get());
        go->setActive(true);
        go->setName("Prize" + std::to_string(i));
        go->transform().setLocalPosition(pos[i]);
        go->transform().setLocalScale({1, 1, 1});
        // A missing award is an empty prize, never another award's.
        std::string text;
        // Three pieces of an item read as its name followed by x3. The text stays empty for a type
        // that neither test matches.
        if (award && award->awardType == 1) text = itemName(award->itemId) + " x" + std::to_string(award->itemNum);
        if (award && award->awardType == 2) text = itemName(award->heroId);
        childText(go, "Name", text);
        ++m_prizes;
    }
}

// ---- the damage ranking ----

void GuildBossRankPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildBossRankPopup::bindWidgets() {
    m_slide = bindObject("Slide");
    m_root = bindObject("Slide/Rows");
    // Taken while the rows still stand where the layout put them; onPage returns them to this
    // place on each turn of the page.
    if (m_root) m_rootHome = m_root->transform().localPosition();
    m_template = bindObject("Slide/Rows/Item");
    m_prev = bindObject("ButtonPrev");
    m_next = bindObject("ButtonNext");
    m_close = bindObject("ButtonClose");
}

void GuildBossRankPopup::bindEvents() {
    onClick(m_close.get(), [this] { panels().ClosePopup(gameObject()); });
    onClick(m_prev.get(), [this] { onPage(false); });
    onClick(m_next.get(), [this] { onPage(true); });
}

bool GuildBossRankPopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

void GuildBossRankPopup::initialize(const core::BundlePtr& bundle) {
    m_list = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgGuildDamageRankRes>>("list") : nullptr;
    // A missing or empty list makes this call log an error and close the popup. Pages are counted
    // from 1 and starts from 0, so start 0 goes with index 1, which has to be set before
    // RefreshButtons reads it.
    ShowPage(0);
    mCurIndex = 1;
    RefreshButtons();
}

int GuildBossRankPopup::shownRows() const {
    int n = 0;
    // Rows of a longer page stay in m_rows when they are hidden, so the active ones are counted
    // and not the vector's size.
    for (const auto& r : m_rows) n += r && r->activeSelf();
    return n;
}

// Fills one page from the whole ranking, which is already here, so turning pages asks the server
// for nothing. Rows are made when first needed and then reused: with 23 entries, start 20 fills
// rows 0 to 2 and hides rows 3 to 9.
void GuildBossRankPopup::ShowPage(int start) {
    const int length = m_list ? m_list->rank_list_size() : 0;
    const int rows = GuildBossRules::RowsOnPage(length, start);
    // Covers a missing list, an empty one and a start outside it. Callers must expect the popup to
    // be closed when this returns.
    if (rows == 0) {
        engine::Log::error("mRankList is Null ? " + std::string(m_list ? "false" : "true") + " startIndex is Error ? " +
                           std::to_string(start));
        panels().ClosePopup(gameObject());
        return;
    }
    if (!m_template || !m_root) return;
    for (int i = 0; i < rows; ++i) {
        if (i >= static_cast<int>(m_rows.size())) {
            engine::GameObject* go = engine::instantiate(*m_template, m_root.get());
            go->setName("Row" + std::to_string(i));
            go->transform().setLocalScale({1, 1, 1});
            go->transform().setLocalPosition({0, -mDistance * static_cast<float>(i), 0});
            m_rows.emplace_back(go);
        }
        m_rows[static_cast<size_t>(i)]->setActive(true);
        // The rank is the place in the list and not a field of the entry: start 20 with i 2 gives
        // rank 23.
        FillRow(*m_rows[static_cast<size_t>(i)], m_list->rank_list(start + i), start + i + 1);
    }
    for (size_t i = static_cast<size_t>(rows); i < m_rows.size(); ++i)
        if (m_rows[i]) m_rows[i]->setActive(false);
    // Hidden only after the copies are made; they are switched on one by one above, so they show
    // whatever state the template had.
    m_template->setActive(false);
}

void GuildBossRankPopup::FillRow(engine::GameObject& row, const mg::PBGuildDamageRank& entry, int rank) {
    if (!entry.has_role_display()) {
        engine::Log::error("PBGuildDamageRank.role_display is null.(Server Data)");
        return;
    }
    const auto& role = entry.role_display();
    // Compared by id, so another player of the same name is not drawn as the player's own row.
    const bool self = role.role_id() == app::PlayerData::Instance().roleId;
    if (auto* bg = findChildComponent<gui::UISprite>(&row, "Bg"))
        if (std::optional<engine::Color> c = GuildBossRules::RankColor(rank, self)) bg->setColor(*c);
    childText(&row, "Rank", LanguageUtil::Get("Ranks_Rank", {std::to_string(rank)}));
    if (auto* face = findChildComponent<GuildFaceTex>(&row, "Face"))
        face->SetFaceId(role.face_id());
    if (auto* name = findChildComponent<gui::UILabel>(&row, "Name")) {
        name->setText(gui::escapeMarkup(role.role_name()));
        if (std::optional<engine::Color> c = faceColor(role.main_hero_id())) name->setColor(*c);
    }
    childText(&row, "Damage", std::to_string(entry.damage()));
    if (auto* month = findChild(&row, "MonthCard")) month->setActive(role.is_month_active() != 0);
    if (engine::GameObject* vip = findChild(&row, "Vip")) {
        vip->setActive(role.vip_lvl() >= 1);
        // The digits are drawn only for level 1 and up; at level 0 the whole badge is hidden and
        // they need no update.
        if (role.vip_lvl() >= 1) showDigitSprites(vip, role.vip_lvl());
    }
}

// Depends on mCurIndex, so it is called after each change of it. With 23 entries page 2 still has
// 3 left and shows next, while page 3 hides it; page 1 hides prev.
void GuildBossRankPopup::RefreshButtons() {
    const int length = m_list ? m_list->rank_list_size() : 0;
    setShown(m_next, GuildBossRules::NextShown(length, mCurIndex));
    setShown(m_prev, GuildBossRules::PrevShown(mCurIndex));
}

// Turns the page in two slides: the old page leaves, the rows are refilled out of view, and the
// new page comes in from the other side. Taps are ignored from the first slide until the second
// has finished, so the index can't move twice during one turn.
void GuildBossRankPopup::onPage(bool next) {
    if (m_sliding || !m_slide) return;
    m_sliding = true;
    engine::Ref<GuildBossRankPopup> self(this);
    auto* out = gui::TweenPosition::Begin(*m_slide, 0.2, {next ? -640.0f : 640.0f, 0, 0});
    // Runs when the old page has left. It holds a Ref to the popup because the popup can be closed
    // while the slide is still running.
    auto land = [self, next] {
        if (!self) return;
        // Only once: the slide back in reuses the same tween, whose finish must not turn the
        // page again.
        self->m_slideDone.reset();
        // Changed first, since both the buttons and the start of the page follow from it: next on
        // page 2 gives index 3 and start 20.
        self->mCurIndex += next ? 1 : -1;
        self->RefreshButtons();
        if (self->m_root) self->m_root->transform().setLocalPosition(self->m_rootHome);
        self->ShowPage((self->mCurIndex - 1) * mListPerPage);
        // ShowPage may have closed the popup, so both are tested again before the slide is
        // touched.
        if (!self || !self->m_slide) return;
        // Jumps to the opposite side without a slide: after next the old page left to -640, so the
        // new one starts at 640 and moves to 0.
        self->m_slide->transform().setLocalPosition({next ? 640.0f : -640.0f, 0, 0});
        // When no tween is returned, the flag is released at once; otherwise later taps on the
        // page buttons would be ignored for good.
        if (auto* back = gui::TweenPosition::Begin(*self->m_slide, 0.2, {0, 0, 0}))
            self->m_slideDone = back->onFinished.subscribe([self] {
                if (!self) return;
                self->m_sliding = false;
                self->m_slideDone.reset();
            }, self.get());
        else
            self->m_sliding = false;
    };
    // Without a tween no finish would ever be reported, so the page is turned directly.
    if (out)
        m_slideDone = out->onFinished.subscribe(land, this);
    else
        land();
}

void registerGuildBossComponents() {
    engine::ComponentTypes::add<GuildBossPopup>("GuildBossPopup");
    engine::ComponentTypes::add<GuildBossItem>("GuildBossItem");
    engine::ComponentTypes::add<GuildBossPreviewPopup>("GuildBossPreviewPopup");
    engine::ComponentTypes::add<GuildBossAwardItem>("GuildBossAwardItem");
    engine::ComponentTypes::add<GuildBossAwardPopup>("GuildBossAwardPopup");
    engine::ComponentTypes::add<GuildBossAwardPreviewPopup>("GuildBossAwardPreviewPopup");
    engine::ComponentTypes::add<GuildBossRankPopup>("GuildBossRankPopup");
}

}  // namespace features::guild
