/*
 * Shows two rankings, power and arena, each as a list of award rows behind its own tab. One
 * request brings both; the reply is copied into the page, a tab is chosen from what it holds, and
 * the lists are built by cloning row templates, each row then cloning its own award items.
 * Switching tabs afterwards works from the stored copies: it rescales the two lists and rewrites
 * the labels without asking the server or building rows. The reply's subscription therefore has to
 * come before the request, and the stored rankings have to be set before a tab is shown.
 */
#include "features/events/rank_active_page.h"

#include <sstream>

#include "app/hero_data/hero_res_config.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/events/event_requests.h"
#include "features/events/event_rules.h"
#include "features/items/item_config.h"
#include "features/items/pack_popup.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/panel.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_sprites.h"
#include "ui/widgets/ui_texture_specify.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::events {

namespace my = module_active_yy;

namespace {
// Distance between award items along a row: the items stand at 0, 90, 180 and so on.
constexpr float kAwardStep = 90;
constexpr float kAwardScale = 0.75f;
// Base depth given both to the award items and to the head card of a top row.
constexpr int kDepth = 5;
}  // namespace

// Fills the row once. `made` is set only after the null checks, so a call without a template or
// root can be repeated, but after a successful call later ones return at once, even with a
// different award. An empty award also counts as filled.
void RankAwardItems::fill(engine::GameObject* itemTemplate, engine::GameObject* root,
                          const module_drop::PBDropList& award) {
    if (made || !itemTemplate || !root) return;
    made = true;
    for (int k = 0; k < award.props_list_size(); ++k) {
        const auto& p = award.props_list(k);
        engine::GameObject* go = engine::instantiate(*itemTemplate, root);
        // The clone is switched on explicitly, so the item template itself may stay hidden.
        go->setActive(true);
        go->transform().setLocalScale({kAwardScale, kAwardScale, kAwardScale});
        go->transform().setLocalPosition({kAwardStep * static_cast<float>(k), 0, 0});
        if (auto* item = go->getComponent<items::PackItemBase>())
            item->setItem(p.props_id(), p.props_info_id(), p.props_type(), p.props_num(), 0);
        ui::UIWidgetDepthFixer::setBaseDepth(*go, kDepth);
        mItems.emplace_back(go);
    }
}

// ---- a top row ----

std::vector<std::string> AwardTemplateRankActiveItem::vipSpriteNames(int32_t vipLvl) {
    // Level 0 gives an empty list, which hides the badge. A negative level gives the label alone.
    // Otherwise one sprite per digit follows the label: for the digits 1 and 2 the list is
    // txt_vip_label, txt_vip_1, txt_vip_2.
    if (vipLvl == 0) return {};
    std::vector<std::string> names{"txt_vip_label"};
    if (vipLvl < 0) return names;
    for (int d : event_rules::vipDigits(vipLvl)) names.push_back("txt_vip_" + std::to_string(d));
    return names;
}

// Fills a top row from two sources, the award band and the player who holds the place. The role id
// and the NPC flag are kept because `OnClick` needs them long after the messages have gone out of
// use. Each widget is optional and is skipped when the template lacks it.
void AwardTemplateRankActiveItem::SetData(int32_t type, const my::PBYYActiveRankAward& info,
                                          const my::PBYYActiveRankRole& roleInfo, engine::GameObject* dragObj) {
    (void)type;
    const module_define::PBRoleDisplay& role = roleInfo.role_display();
    _DragObject = engine::Ref<engine::GameObject>(dragObj);
    roleId = role.role_id();
    if (yueKaIcon) yueKaIcon->setActive(role.is_month_active() == 1);
    if (playerPower) playerPower->setText(core::LanguageUtil::Get("Rank_Active_Power", {std::to_string(role.power())}));
    if (playerLevel) playerLevel->setText(std::to_string(role.role_lvl()));
    if (vipSpr) {
        const std::vector<std::string> names = vipSpriteNames(role.vip_lvl());
        // The badge object is hidden for an empty list, and `setSpriteNames` is then not called,
        // so it is never handed an empty list.
        vipSpr->gameObject()->setActive(!names.empty());
        if (!names.empty()) vipSpr->setSpriteNames(names);
    }
    m_IsNpc = role.is_npc();
    // The previous card is destroyed before `mCard` is overwritten; otherwise a second fill would
    // leave the old head icon under the new one.
    if (mCard) engine::destroy(mCard.get());
    ui::CardBase* card = m_IsNpc ? ui::CardCreater::CreateNpcCard(role.face_id(), false)
                                 : ui::CardCreater::CreateHeroCard(role.face_id(), false, false);
    if (card) {
        mCard = engine::Ref<engine::GameObject>(card->gameObject());
        // The parent is set before the local position and scale, so that those values are relative
        // to the head icon root.
        if (headIconRoot) card->transform().setParent(&headIconRoot->transform(), false);
        card->transform().setLocalPosition(engine::Vec3::zero());
        card->transform().setLocalScale({0.8f, 0.8f, 0.8f});
        ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kDepth);
    }
    // An NPC's name comes from its card, so an NPC without a card shows an empty name; a player's
    // name comes from the role data and needs no card.
    if (playerName) {
        // A player's own name may hold markup characters; it is shown as written.
        playerName->setText(m_IsNpc ? (card ? card->CardName() : std::string()) : gui::escapeMarkup(role.role_name()));
        // The name takes the card's colour, or the colour looked up for -1 when no card could be
        // made.
        playerName->setColor(core::ConstDefine::GetColor(card ? card->CardColor() : -1));
    }
    if (_title1)
        _title1->setText(core::LanguageUtil::Get("Rank_Active_Title", {AwardTemplateRankAvtive::bandWord(info.rank_lvl_to())}));
    // Unlike the rest of the row, the awards are made on the first call only and are not changed
    // by a later one.
    mItems.fill(_item.get(), _itemRoot.get(), info.award());
}

// An NPC has no role page to open, so a tap gives a short toast. For a player the id stored by
// `SetData` is used.
void AwardTemplateRankActiveItem::OnClick() {
    if (m_IsNpc) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(core::LanguageUtil::Get("Ranks_Npc_Tip")), 0);
        return;
    }
    app::onRoleInfo(1, roleId);
}

// The click listener sits on the row's own object, so the whole row acts as the button.
void AwardTemplateRankActiveItem::start() {
    if (awardTex) awardTex->setText(core::LanguageUtil::Get("Task_Award_Lable"));
    engine::Ref<AwardTemplateRankActiveItem> self(this);
    m_clicks += gui::UIEventListener::Get(*gameObject())->subscribeClick(
        [self](engine::GameObject&) { if (self) self->OnClick(); }, this);
}

// The row receives the drag that starts on it, so it hands it on to the object given in `SetData`,
// which is the list page. The comparison with its own object keeps the message from being
// delivered straight back to this handler.
void AwardTemplateRankActiveItem::onDrag(engine::Vec2 delta) {
    if (_DragObject && _DragObject.get() != gameObject()) engine::deliver(*_DragObject, engine::Message::drag(delta));
}

// Press and release take the same path as the drag, so the receiver also learns when the gesture
// begins and ends.
void AwardTemplateRankActiveItem::onPress(bool pressed) {
    if (_DragObject && _DragObject.get() != gameObject()) engine::deliver(*_DragObject, engine::Message::press(pressed));
}

// Binds the template's references by these names; the strings must stay as they are even if a
// member is renamed.
void AwardTemplateRankActiveItem::describe(engine::Fields& f) {
    f.ref("_itemRoot", &AwardTemplateRankActiveItem::_itemRoot)
        .ref("_item", &AwardTemplateRankActiveItem::_item)
        .ref("headIconRoot", &AwardTemplateRankActiveItem::headIconRoot)
        .ref("yueKaIcon", &AwardTemplateRankActiveItem::yueKaIcon)
        .ref("_title1", &AwardTemplateRankActiveItem::_title1)
        .ref("playerName", &AwardTemplateRankActiveItem::playerName)
        .ref("playerPower", &AwardTemplateRankActiveItem::playerPower)
        .ref("playerLevel", &AwardTemplateRankActiveItem::playerLevel)
        .ref("awardTex", &AwardTemplateRankActiveItem::awardTex)
        .ref("vipSpr", &AwardTemplateRankActiveItem::vipSpr);
}

// ---- a band row ----

void AwardTemplateRankActiveOtherItem::SetData(int32_t type, const my::PBYYActiveRankAward& info) {
    (void)type;
    // The "to" rank is the first argument and "from" the second: a band with to 4 and from 10
    // passes "4" and then "10". Swapping them would turn the range around in the text.
    if (_title1)
        _title1->setText(core::LanguageUtil::Get(
            "Rank_Active_Other_Title", {std::to_string(info.rank_lvl_to()), std::to_string(info.rank_lvl_from())}));
    mItems.fill(_item.get(), _itemRoot.get(), info.award());
}

void AwardTemplateRankActiveOtherItem::describe(engine::Fields& f) {
    f.ref("_itemRoot", &AwardTemplateRankActiveOtherItem::_itemRoot)
        .ref("_item", &AwardTemplateRankActiveOtherItem::_item)
        .ref("_title1", &AwardTemplateRankActiveOtherItem::_title1);
}

// ---- one ranking's list ----

engine::GameObject* AwardTemplateRankActivePage::row(engine::GameObject* tpl, int index) {
    // Clones a template into the list. The template is switched on for the copy, so the row starts
    // active, and off again at once, so the template itself does not show. Rows go downwards by
    // index: index 0 at 0, index 2 two steps below it. Returns null without a template or root,
    // and callers then skip the row.
    if (!tpl || !_itemRoot) return nullptr;
    tpl->setActive(true);
    engine::GameObject* go = engine::instantiate(*tpl, _itemRoot.get());
    tpl->setActive(false);
    go->transform().setLocalPosition({0, -kRowStep * static_cast<float>(index), 0});
    go->transform().setLocalScale({1, 1, 1});
    mRows.emplace_back(go);
    return go;
}

// The templates are hidden before the null test, so a page without a ranking does not show its raw
// templates either.
void AwardTemplateRankActivePage::SetData(const my::PBYYActiveRank* ranking) {
    if (_item) _item->setActive(false);
    if (_itemOther) _itemOther->setActive(false);
    if (!ranking) return;
    if (_redDot) _redDot->setActive(false);
    const int bands = ranking->award_list_size();
    // Players and award bands are counted separately, since a ranking can have more bands than
    // players or the other way round.
    const int players = ranking->rank_list().rank_role_list_size();
    // Top rows only where both a band and a player exist.
    for (int i = 0; i < playerRankNum && i < bands && i < players; ++i)
        if (engine::GameObject* go = row(_item.get(), i))
            if (auto* top = go->getComponent<AwardTemplateRankActiveItem>())
                top->SetData(0, ranking->award_list(i), ranking->rank_list().rank_role_list(i), gameObject());
    // Band rows start at the fixed index, not after the last top row made. If `playerRankNum` were
    // 3, with 5 bands and 2 players, the top rows would take places 0 and 1, place 2 would stay
    // empty, and the bands would take 3 and 4. With no more bands than `playerRankNum` the loop
    // makes nothing.
    for (int i = playerRankNum; i < bands; ++i)
        if (engine::GameObject* go = row(_itemOther.get(), i))
            if (auto* other = go->getComponent<AwardTemplateRankActiveOtherItem>()) other->SetData(0, ranking->award_list(i));
}

void AwardTemplateRankActivePage::describe(engine::Fields& f) {
    f.ref("_itemRoot", &AwardTemplateRankActivePage::_itemRoot)
        .ref("_item", &AwardTemplateRankActivePage::_item)
        .ref("_itemOther", &AwardTemplateRankActivePage::_itemOther)
        .ref("_redDot", &AwardTemplateRankActivePage::_redDot);
}

// ---- the page ----

AwardTemplateRankAvtive::TabChoice AwardTemplateRankAvtive::chooseTabs(const my::PBYYActiveRank* fight,
                                                                       const my::PBYYActiveRank* arena,
                                                                       TabIndex current) {
    // A tab counts as available only if its ranking exists and has at least one award band.
    TabChoice c;
    c.fight = fight && fight->award_list_size() > 0;
    c.arena = arena && arena->award_list_size() > 0;
    // Returning here when neither is available guarantees that at least one tab exists below, so
    // the two corrections cannot undo each other.
    if (!c.fight && !c.arena) return c;
    // The tab in use is kept if possible. With none chosen yet and only the arena available, the
    // choice starts at FightTab and moves to ArenaTab; if the arena ranking disappears while its
    // tab is open, it moves to FightTab.
    c.index = current == TabIndex::None ? TabIndex::FightTab : current;
    if (!c.fight && c.index == TabIndex::FightTab) c.index = TabIndex::ArenaTab;
    if (!c.arena && c.index == TabIndex::ArenaTab) c.index = TabIndex::FightTab;
    return c;
}

// The words come from one comma-separated text, the first standing for rank 1. A rank with no
// word, such as 0 or one beyond the list, is written as its number. The subtraction is done in 64
// bits, so even the smallest 32-bit value does not overflow.
std::string AwardTemplateRankAvtive::bandWord(int32_t rankTo) {
    std::vector<std::string> words;
    std::stringstream in(core::LanguageUtil::Get("Gift_Day"));
    for (std::string w; std::getline(in, w, ',');) words.push_back(w);
    if (auto i = event_rules::boundedIndex(int64_t{rankTo} - 1, words.size())) return words[*i];
    return std::to_string(rankTo);
}

// Only wires the clicks; the data arrives through `setData` and its reply. The tabs pass false for
// the refresh, so tapping the open tab does nothing.
void AwardTemplateRankAvtive::start() {
    engine::Ref<AwardTemplateRankAvtive> self(this);
    auto click = [&](const engine::Ref<engine::GameObject>& go, std::function<void()> fn) {
        if (go) m_subs += gui::UIEventListener::Get(*go)->subscribeClick([fn](engine::GameObject&) { fn(); }, this);
    };
    click(_tabFight, [self] { if (self) self->setTab(TabIndex::FightTab, false); });
    click(_tabArena, [self] { if (self) self->setTab(TabIndex::ArenaTab, false); });
    click(_ExplainBtn, [self] { if (self) self->OnExplain(); });
    if (_explainBtnLabel) _explainBtnLabel->setText(core::LanguageUtil::Get("Active_Explain"));
}

void AwardTemplateRankAvtive::setData(const activities::AwardPopup::AwardClass& info) {
    // Both tabs stay hidden until the reply tells which rankings have awards.
    if (_tabFight) _tabFight->setActive(false);
    if (_tabArena) _tabArena->setActive(false);
    // The activity's main texture is read as a hero picture id. If the text is not a whole number,
    // or no record has that id, the picture is left as it is.
    if (std::optional<int32_t> id = items::ItemConfig::wholeNumber(info.awardMainTexture);
        id && _role) {
        if (auto pictures =
                config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>())
            if (auto rec = pictures->findHeroResConfigData(*id, false)) _role->loadImage(rec->battleImage);
    }
    engine::Ref<AwardTemplateRankAvtive> self(this);
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::NEWSERVER_RANK_ACTIVE_ENTER,
        [self](int32_t, const core::BundlePtr& b) {
            // The key is checked before the value is read, and a null value is dropped as well, so
            // `onRankData` always gets a real reply.
            if (!self || !b || !b->contains("ActiveRankRes")) return;
            if (auto res = b->getValue<std::shared_ptr<const my::PBMsgYYActiveRankRes>>("ActiveRankRes"))
                self->onRankData(*res);
        },
        this, "AwardTemplateRankAvtive");
    // Sent after subscribing, so the reply cannot arrive unheard.
    event_request::RankActiveEnter();
}

// The panels are kept in order below the given depth: a main depth of 10 puts the page's panel at
// 8 and both content panels at 9, so the lists draw above the page.
void AwardTemplateRankAvtive::setPanelDepth(int mainDepth) {
    if (_panel) _panel->setDepth(mainDepth - 2);
    if (_contentPanel) _contentPanel->setDepth(mainDepth - 1);
    if (_contentPanel2) _contentPanel2->setDepth(mainDepth - 1);
}

// Both rankings are copied because tab taps read them later, when the reply no longer exists. The
// two flags keep what the copies cannot show: an absent ranking is read as an empty default
// message, so presence has to be remembered separately.
void AwardTemplateRankAvtive::onRankData(const my::PBMsgYYActiveRankRes& res) {
    mHasFight = res.has_active_rank_power();
    mHasArena = res.has_active_rank_arean();
    mFightRankData = res.active_rank_power();
    mArenaRankData = res.active_rank_arean();
    const TabChoice c = chooseTabs(mHasFight ? &mFightRankData : nullptr, mHasArena ? &mArenaRankData : nullptr, mIndex);
    // With nothing to show, the tabs and lists are hidden and `setTab` is not called, so the
    // stored tab index keeps its value.
    if (c.index == TabIndex::None) {
        for (auto* go : {_tabFight.get(), _tabArena.get()})
            if (go) go->setActive(false);
        for (auto* page : {_pageFight.get(), _pageArena.get()})
            if (page) page->gameObject()->setActive(false);
        return;
    }
    if (_tabFight) _tabFight->setActive(c.fight);
    if (_tabArena) _tabArena->setActive(c.arena);
    // When only the arena has awards, its tab moves to the place of the hidden fight tab so that
    // no gap is left in front of it.
    if (!c.fight && c.arena && _tabFight && _tabArena)
        _tabArena->transform().setLocalPosition(_tabFight->transform().localPosition());
    // The refresh is forced because the chosen tab is often the one already open, and `setTab`
    // would otherwise return before drawing the new data.
    setTab(c.index, true);
}

// Shows one ranking's tab. With `refresh` false it does nothing for the open tab and otherwise
// changes only scales and labels; with `refresh` true it also passes both rankings to their lists.
void AwardTemplateRankAvtive::setTab(TabIndex index, bool refresh) {
    if (index == mIndex && !refresh) return;
    mIndex = index;
    // The list out of view is scaled to zero, not deactivated, so its object stays active and its
    // rows are kept for the next switch.
    auto scale = [](AwardTemplateRankActivePage* page, bool shown) {
        const float s = shown ? 1.f : 0.f;
        if (page) page->transform().setLocalScale({s, s, s});
    };
    scale(_pageFight.get(), mIndex == TabIndex::FightTab);
    scale(_pageArena.get(), mIndex == TabIndex::ArenaTab);
    const std::string format = core::LanguageUtil::Get("Rank_Active_TimeFormat");
    std::string start, end, talk;
    const bool fight = mIndex == TabIndex::FightTab;
    const my::PBYYActiveRank& ranking = fight ? mFightRankData : mArenaRankData;
    if (mIndex != TabIndex::None) {
        // Dates are written only if both are set. Otherwise both texts stay empty, and the helper
        // at the end hides their lines.
        if (ranking.from_date() >= 1 && ranking.to_date() >= 1) {
            // The seconds are widened to 64 bits before being multiplied by 1000, because a
            // present-day time in milliseconds does not fit in 32 bits.
            auto date = [&](int32_t s) {
                return core::LanguageUtil::FormatTime(core::TimeUtil::getDateTime(int64_t{s} * 1000), format);
            };
            start = core::LanguageUtil::Get("Rank_Active_StartTime", {date(ranking.from_date())});
            end = core::LanguageUtil::Get("Rank_Active_EndTime", {date(ranking.to_date())});
        }
        // The power shown is the player's current one from `PlayerData`, while the rank comes from
        // the stored reply, so the two may be of different age.
        const std::string power = std::to_string(app::PlayerData::Instance().power);
        // The two rankings write "not ranked" apart: the power ranking for 0 only.
        const bool unranked = fight ? ranking.self_rank() == 0 : ranking.self_rank() < 1;
        const std::string rank = unranked ? core::LanguageUtil::Get("Rank_UnRanks") : std::to_string(ranking.self_rank());
        if (_zhanliTex)
            _zhanliTex->setText(core::LanguageUtil::Get(fight ? "Rank_Active_Fight_PowerInfo" : "Rank_Active_Arena_PowerInfo", {power}));
        if (_rankTex)
            _rankTex->setText(core::LanguageUtil::Get(fight ? "Rank_Active_Fight_RankInfo" : "Rank_Active_Arena_RankInfo", {rank}));
        talk = fight ? "Rank_Active_FightTalk" : "Rank_Active_ArenaTalk";
    }
    // Both lists are filled together, whichever tab is open, so a later switch needs no further
    // work. An absent ranking is passed as null, not as its empty copy.
    if (refresh) {
        if (_pageArena) _pageArena->SetData(mHasArena ? &mArenaRankData : nullptr);
        if (_pageFight) _pageFight->SetData(mHasFight ? &mFightRankData : nullptr);
    }
    if (_talk && !talk.empty()) _talk->setText(core::LanguageUtil::Get(talk));
    // Switches the label's parent, not just the label, so anything placed beside the text
    // disappears with it when the text is empty and returns when there is one.
    auto line = [](gui::UILabel* label, const std::string& text) {
        if (!label) return;
        label->setText(text);
        if (engine::Transform* parent = label->transform().parent()) parent->gameObject()->setActive(!text.empty());
    };
    line(_activeTime.get(), start);
    line(_endTimeLabel.get(), end);
}

// Opens the shared notice popup, which gets its text and title through the bundle under these two
// keys.
void AwardTemplateRankAvtive::OnExplain() {
    auto bundle = core::Bundle::create();
    bundle->setValue("notice", core::LanguageUtil::Get("Rank_Active_NoticeContent"));
    bundle->setValue("title", core::LanguageUtil::Get("Rank_Active_NoticeTitle"));
    ui::PanelManager::Instance().ShowPopup(kNoticePopup, bundle);
}

// The hub page's own fields are bound first, then this page's. As in the rows, the strings are
// binding names and must not follow a member's renaming.
void AwardTemplateRankAvtive::describe(engine::Fields& f) {
    activities::HubPage::describe(f);
    f.ref("_talk", &AwardTemplateRankAvtive::_talk)
        .ref("_activeTime", &AwardTemplateRankAvtive::_activeTime)
        .ref("_endTimeLabel", &AwardTemplateRankAvtive::_endTimeLabel)
        .ref("_role", &AwardTemplateRankAvtive::_role)
        .ref("_tabFight", &AwardTemplateRankAvtive::_tabFight)
        .ref("_tabArena", &AwardTemplateRankAvtive::_tabArena)
        .ref("_pageFight", &AwardTemplateRankAvtive::_pageFight)
        .ref("_pageArena", &AwardTemplateRankAvtive::_pageArena)
        .ref("_panel", &AwardTemplateRankAvtive::_panel)
        .ref("_contentPanel", &AwardTemplateRankAvtive::_contentPanel)
        .ref("_contentPanel2", &AwardTemplateRankAvtive::_contentPanel2)
        .ref("_zhanliTex", &AwardTemplateRankAvtive::_zhanliTex)
        .ref("_rankTex", &AwardTemplateRankAvtive::_rankTex)
        .ref("_ExplainBtn", &AwardTemplateRankAvtive::_ExplainBtn)
        .ref("_explainBtnLabel", &AwardTemplateRankAvtive::_explainBtnLabel);
}

// Registers the page together with its list and both row types. The lists and rows are looked up
// as components on cloned templates, so leaving one out would make those lookups fail and its rows
// stay unfilled.
void registerRankActivePage() {
    engine::ComponentTypes::add<AwardTemplateRankAvtive>("AwardTemplateRankAvtive");
    engine::ComponentTypes::add<AwardTemplateRankActivePage>("AwardTemplateRankActivePage");
    engine::ComponentTypes::add<AwardTemplateRankActiveItem>("AwardTemplateRankActiveItem");
    engine::ComponentTypes::add<AwardTemplateRankActiveOtherItem>("AwardTemplateRankActiveOtherItem");
}

}  // namespace features::events
