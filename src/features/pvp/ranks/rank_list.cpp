/*
 * Asks the server for a ranking and shows the reply as pages of reused rows. onRankInfos hands the
 * replied list to the popup, in the opening bundle or, while the popup is open, in a
 * RANK_CHANGE_TAB message; both ways end in showList. showList picks the tab from the list's rank
 * type and calls showPage, which fills rows through onSetRanks and then the row class's InitInfo.
 * Turning a page sends nothing: the list stays in mRankList, and m_startByTab holds the first rank
 * shown on each tab. The list and the tab index must be set before showPage, which reads both.
 */
#include "features/pvp/ranks/rank_list.h"

#include <algorithm>

#include "app/player_data.h"
#include "app/session_handlers.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "config/npc_config.h"
#include "config/proto_manager.h"
#include "features/guild/guild_requests.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_info_cards.h"
#include "features/heroes/hero_requests.h"
#include "features/pvp/arena/arena_panel.h"
#include "features/pvp/gsa/gsa_widgets.h"
#include "ui/widgets/ui_widget_depth_fixer.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/scroll_view.h"
#include "gui/sprite.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/reply_table.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_rank.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::pvp {

namespace {

namespace mr = module_rank;
// Rows are placed by hand from the top down: row 0 at y 200, row 1 at 112, row 19 at 200 - 88 * 19
// = -1472.
constexpr float kRowStep = 88;
constexpr float kRowTop = 200;
// The page buttons cover ranks 1 to 100 at twenty a page; a longer list is reached further with
// the next button.
constexpr int kPageTabs = 5;

using gsa_ui::text;

// Null when the child or its label component is missing. Row templates differ in the labels they
// have, so callers test the result and skip what is not there.
gui::UILabel* labelAt(engine::Transform& root, const char* path) {
    engine::Transform* t = root.find(path);
    return t ? t->gameObject()->getComponent<gui::UILabel>() : nullptr;
}

// The rows lie on light grounds: a name of the plain quality, which the quality colours draw
// white, takes the rows' dark text colour instead.
constexpr engine::Color kRowText{0.2f, 0.15f, 0.12f, 1.0f};

engine::Color rowNameColour(int colorType) {
    const engine::Color colour = core::ConstDefine::GetColor(colorType);
    return colour == engine::Color::white() ? kRowText : colour;
}

}  // namespace

// ---- requests and the reply ----

void RankRequest::onEnterRank(int type) {
    mr::PBMsgGetRankInfoReq request;
    request.set_rank_type(type);
    net::NetManager::Instance().SendPbNetMessage(mr::ID_C2S_RANK_INFO_REQ, request);
}

void RankRequest::onSelectRank(int type, int beginIndex, int num, int param) {
    mr::PBMsgRankListReq request;
    request.set_rank_list_type(type);
    request.set_begin_index(beginIndex);
    request.set_num(num);
    request.set_client_param(param);
    net::NetManager::Instance().SendPbNetMessage(mr::ID_C2S_RANK_INFO_REQ, request);
}

// Only the first list of the reply is used, and an empty reply changes nothing. The list is copied
// into a shared const object, so the popup can keep it after the reply is gone.
void RankReceive::onRankInfos(protocol::MessageId, std::shared_ptr<mr::PBMsgGetRankInfoRes> res) {
    if (!res || res->rank().empty()) return;
    auto list = std::make_shared<const mr::PBS2CRankList>(res->rank(0));
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("rank", list);
    // initialize reads the start under this same spelling of the key; changing it in one place
    // alone would silently fall back to the default of 1.
    bundle->setValue("begain", 1);
    ui::PanelManager& panels = ui::PanelManager::Instance();
    if (panels.CheckPanelBase(kRankListPopup)) {
        core::MsgManager::Instance().SendMsg(core::MsgID::RANK_CHANGE_TAB, bundle);
    } else {
        panels.ShowPopup(kRankListPopup, bundle);
    }
}

void installRankHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Pvp, [](net::NetManager& m) {
        m.Register<mr::PBMsgGetRankInfoRes>(mr::ID_S2C_RANK_INFO_RES, &RankReceive::onRankInfos);
    });
}

// ---- tabs and paging ----

const std::vector<RankTab>& rankTabs() {
    // The order is the contract: entry i is tab position i + 1, which names the button "Tab<i+1>",
    // indexes this table and keys the remembered pages. A new entry in the middle therefore shifts
    // the tabs after it. Types are not positions: type 12 stands at position 5. Entries with the
    // same row class, such as types 2 and 3, share their row objects, and an empty caption blanks
    // both labels of the player's own value.
    static const std::vector<RankTab> tabs = {
        {1, "Rank_Parm_Level", "LevelRankItem"},       {2, "Rank_Parm_Power", "PowerRankItem"},
        {3, "Rank_Parm_Stars", "PowerRankItem"},       {4, "", "PlunderRankItem"},
        {12, "Rank_Parm_Question", "QuestionRankItem"}, {6, "", "GuildRankItem"},
        {8, "", "GuildScoreRankItem"},                 {11, "", "GuildFinalItem"},
        {18, "", "GuildScoreRankItem"},                {19, "", "GuildFinalItem"},
        {20, "", "roleScoreItem"},                     {21, "", "roleScoreItem"},
        {22, "", "roleScoreItem"},                     {23, "", "roleFanalItem"},
        {24, "", "roleFanalItem"},                     {25, "", "roleFanalItem"},
    };
    return tabs;
}

int rankTabPosition(int type) {
    const auto& tabs = rankTabs();
    // Positions count from 1 so that 0 can mean "no tab"; callers subtract 1 before they index the
    // table.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].type == type) return static_cast<int>(i) + 1;
    return 0;
}

// Starts are ranks counted from 1. With 45 entries, a start of -19 becomes 1, 41 stays 41, and 61
// is past 46, so the current start comes back, or 1 when the tab has none yet. The + 1 lets start
// 1 through for an empty list, which then shows an empty first page.
int RankPaging::clampStart(int start, int count, int current) {
    if (start < 1) start = 1;
    if (start > count + 1) return current < 1 ? 1 : current;
    return start;
}

float RankPaging::stripX(int position) {
    // The first four tabs need no shift. From the fifth on the strip moves left by 130 a tab:
    // position 5 gives -130 + 30 = -100, position 16 gives -1530.
    return position > 4 ? static_cast<float>((4 - position) * 130 + 30) : 0.0f;
}

// ---- one row ----

engine::Color RanksItemBase::backgroundFor(int num, int selfNum) {
    // The player's own row is tested first, so a player ranked second sees the own colour and not
    // the second-place one.
    if (num == selfNum) return core::ConstDefine::_COLOR_SELF;
    switch (num) {
        case 1: return core::ConstDefine::_COLOR_TOP_1;
        case 2: return core::ConstDefine::_COLOR_TOP_2;
        case 3: return core::ConstDefine::_COLOR_TOP_3;
        default: return core::ConstDefine::_COLOR_COMMON;
    }
}

// Runs again on the same row object for every page and tab that reuses it, so it overwrites the
// row's state each time. `num` is the rank from 1, and `tabType` is the server's rank type, not
// the tab position.
void RanksItemBase::onSetRanks(int num, int selfNum, const mr::PBS2CRankInfo& info, int tabType) {
    m_rank = num;
    m_self = num == selfNum;
    // The entry is copied into the row, because InitInfo's helpers and a later click read it from
    // here.
    rInfo = info;
    rDisplay = info.role_display();
    const module_define::PBRoleDisplay& display = rDisplay;
    m_IsNpc = display.is_npc();
    mRoleId = display.role_id();
    mGuildId = info.param1();
    engine::Transform& root = *cachedTransform();
    if (engine::Transform* bg = root.find("Bg"))
        if (auto* sprite = bg->gameObject()->getComponent<gui::UISprite>()) sprite->setColor(backgroundFor(num, selfNum));
    if (auto* rank = labelAt(root, "Rank")) rank->setText(std::to_string(num));
    if (auto* name = labelAt(root, "Name")) {
        name->setSupportEncoding(false);  // the player's own text, shown as it is
        name->setText(display.role_name());
    }
    if (auto* level = labelAt(root, "Level")) level->setText(text("HeroLevel", {std::to_string(display.role_lvl())}));
    if (auto* value = labelAt(root, "Value")) {
        // Type 2 shows the power from the role's display data; the other types show the entry's
        // own ranking value.
        const bool byPower = tabType == 2;
        value->setText(byPower ? std::to_string(display.power()) : std::to_string(info.param()));
    }
    // Subscribed on the first fill only. A row is filled many times, and a subscription per fill
    // would run OnClick several times for one click. The handler tests its reference to the row
    // before the call.
    if (m_subs.empty()) {
        engine::Ref<RanksItemBase> self(this);
        m_subs += gui::UIEventListener::Get(*gameObject())
                      ->subscribeClick([self](engine::GameObject&) { if (self) self->OnClick(); }, this);
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("data", std::make_shared<const mr::PBS2CRankInfo>(info));
    // Last on purpose: the row class can rely on rInfo, rDisplay and the ids, and can replace what
    // the common part wrote, such as the name.
    InitInfo(num, bundle);
}

// A row without a class of its own shows just the common part.
void RanksItemBase::InitInfo(int, const core::BundlePtr&) {}

// The rows are made under "List/Rows", so without an explicit target the grandparent is "List".
// Null when the row has no such ancestor, and the event is then dropped.
engine::GameObject* RanksItemBase::dragTarget() {
    if (mGoDragPanel) return mGoDragPanel.get();
    engine::Transform* parent = cachedTransform()->parent();
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    return grand ? grand->gameObject() : nullptr;
}

// A drag that starts on a row scrolls the list.
void RanksItemBase::onDrag(engine::Vec2 delta) {
    if (engine::GameObject* target = dragTarget()) engine::deliver(*target, engine::Message::drag(delta));
}

// Press and release both go to the object that gets the drags, so it sees where a drag begins and
// ends.
void RanksItemBase::onPress(bool pressed) {
    if (engine::GameObject* target = dragTarget()) engine::deliver(*target, engine::Message::press(pressed));
}

// The card is created once and reused for later fills, so callers must set its face each time. A
// template without "ItemRoot" yields null, as does a failed creation; neither is remembered, so
// the next fill tries again.
ui::CardBase* RanksItemBase::card() {
    if (m_card) return m_card.get();
    engine::Transform* root = cachedTransform()->find("ItemRoot");
    if (!root) return nullptr;
    heroes::HeroCard* made = heroes::HeroCard::createHeroCard(heroes::HeroCard::CardSize::Small);
    if (!made) return nullptr;
    made->transform().setParent(root, false);
    made->transform().setLocalPosition({0, 0, 0});
    made->transform().setLocalScale({1, 1, 1});
    ui::UIWidgetDepthFixer::setBaseDepth(*made->gameObject(), 5);
    m_card = engine::Ref<ui::CardBase>(made);
    return made;
}

// Meant for InitInfo, after onSetRanks has stored the ids and the display data. Card and name are
// handled apart: a row without a card still gets its name, and one without a name label still gets
// its card.
void RanksItemBase::fillCardAndName(bool serverPrefix) {
    auto* heroCard = dynamic_cast<heroes::HeroCard*>(card());
    gui::UILabel* name = labelAt(*cachedTransform(), "Name");
    if (m_IsNpc) {
        // An NPC entry carries no player: its face id is turned into the id for the card, and its
        // role id is the key into the NPC table. If that table has no entry, the name written by
        // onSetRanks stays.
        if (heroCard) heroCard->npcId(ArenaPanel::GetIdByFaceId(1, rDisplay.face_id()));
        auto npcs = config::ProtoManager::Instance().getProto<config::NPCConfig>();
        auto npc = npcs ? npcs->getNPCConfigData(mRoleId) : nullptr;
        if (npc && name) {
            name->setText(npc->npcName());
            name->setColor(rowNameColour(heroCard ? heroCard->CardColor() : 1));
        }
        return;
    }
    // The face is set before the name because the prefixed name takes its colour from the card.
    if (heroCard) heroCard->SetHeroCardFace(&rDisplay);
    if (!name) return;
    if (serverPrefix) {
        // The server's name, then the player's name, in the colour the card took.
        name->setText(heroes::serverNameByEratingId(static_cast<uint32_t>(rDisplay.erating_id())) +
                      rDisplay.role_name());
        name->setColor(rowNameColour(heroCard ? heroCard->CardColor() : 1));
        return;
    }
    name->setText(rDisplay.role_name());
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    // Without the prefix the colour comes from the configuration of the player's main hero, so it
    // does not depend on a card being there.
    auto hero = heroes ? heroes->getHeroConfigData(rDisplay.main_hero_id()) : nullptr;
    if (hero) name->setColor(rowNameColour(hero->color));
}

void RanksItemBase::setText(const char* path, const std::string& value) {
    if (gui::UILabel* label = labelAt(*cachedTransform(), path)) label->setText(value);
}

void RanksItemBase::fillMemberCount(const core::BundlePtr& bundle) {
    // The bundle only decides whether to fill; the numbers come from rInfo, which onSetRanks set
    // just before.
    if (!bundle || !bundle->contains("data")) return;
    setText("Count", text("Rank_Guild_Member_Num", {std::to_string(rInfo.guild_cur_people_num()),
                                                    std::to_string(rInfo.guild_sum_people_num())}));
}

void RanksItemBase::fillRankBadge(int num, const core::BundlePtr& bundle) {
    engine::Transform* badge = cachedTransform()->find("Badge");
    // Without a badge in the template the method stops here, so the plain rank text stays visible.
    // With one, rank 2 picks the sprite named mSpriteTitle followed by "2".
    if (!badge || !bundle || !bundle->contains("data")) return;
    if (auto* sprite = badge->gameObject()->getComponent<gui::UISprite>())
        sprite->setSpriteName(mSpriteTitle + std::to_string(num));
    if (engine::Transform* rank = cachedTransform()->find("Rank")) rank->gameObject()->setActive(false);
}

void RanksItemBase::OnClick() {
    // The order of the tests matters. An NPC's role id is a table key and must not reach the
    // player request below, and guild rows must leave before the own-row test, since the player's
    // own guild also counts as self.
    if (m_IsNpc) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData(text("Ranks_Npc_Tip"), 0.8f));
        return;
    }
    if (!isRole) {
        // A guild row, the player's own guild's included: the guild's card.
        if (mGuildId > 0) guild::GuildRequests::GuildInfoCard(static_cast<uint32_t>(mGuildId));
        return;
    }
    if (m_self) {
        // The own row: the own team, and the lists close.
        ui::PanelManager& panels = ui::PanelManager::Instance();
        panels.ClosePopup(kRankListPopup);
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("teamPos", 0);
        bundle->setValue("type", 1);
        panels.ShowPopup("panels/HeroTeamPopup", bundle);
        return;
    }
    if (mRoleId > 0) heroes::HeroRequests::RoleInfo(mRoleId);
}

// ---- the popup ----

void RankListPopup::bindWidgets() {
    mButtonBack = engine::Ref(bind<gui::UIButton>("ButtonBack"));
    mBtnPreview = engine::Ref(bind<gui::UIButton>("Pages/ButtonPrev"));
    mBtnNext = engine::Ref(bind<gui::UIButton>("Pages/ButtonNext"));
    mLabelRankNum = engine::Ref(bind<gui::UILabel>("RankNum"));
    mLabelParm = engine::Ref(bind<gui::UILabel>("Parm"));
    mLabelParmNum = engine::Ref(bind<gui::UILabel>("ParmNum"));
    mDragRoot = engine::Ref(bindObject(kTabStrip));
    mRankRoot = engine::Ref(bindObject("List/Rows"));
    mGoItem = engine::Ref(bindObject("List/Template"));
    // Buttons are looked up by position, "Tab1" to "Tab16", so the layout must number them in the
    // order of rankTabs().
    for (size_t i = 0; i < rankTabs().size(); ++i)
        m_tabButtons.emplace_back(bind<gui::UIButton>(std::string(kTabStrip) + "/Tab" + std::to_string(i + 1)));
    // Page buttons are named after the first rank they show: "Page1", "Page21", up to "Page81".
    for (int k = 0; k < kPageTabs; ++k)
        m_pageButtons.emplace_back(bind<gui::UIButton>("Pages/Page" + std::to_string(RankPaging::pageStart(k))));
}

void RankListPopup::bindEvents() {
    onClick(mButtonBack.get(), [this] { onBackKey(); });
    for (size_t i = 0; i < m_tabButtons.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        onClick(m_tabButtons[i].get(), [this, position] {
            if (position == mCurIndex) return;  // the shown tab asks nothing
            // The click only sends the request. The highlight, the rows and mCurIndex change when
            // the reply arrives, so without a reply the old tab stays whole.
            RankRequest::onEnterRank(rankTabs()[static_cast<size_t>(position - 1)].type);
        });
    }
    for (int k = 0; k < kPageTabs; ++k)
        onClick(m_pageButtons[static_cast<size_t>(k)].get(), [this, k] { showPage(RankPaging::pageStart(k)); });
    // Stepping back from the first page asks for 1 - 20 = -19, which clampStart turns into 1.
    onClick(mBtnPreview.get(), [this] { showPage(currentStart() - RankPaging::perCount); });
    onClick(mBtnNext.get(), [this] { showPage(currentStart() + RankPaging::perCount); });
    subscribe(core::MsgID::RANK_CHANGE_TAB, [this](int32_t, const core::BundlePtr& bundle) {
        auto list = bundle ? bundle->getValue<std::shared_ptr<const mr::PBS2CRankList>>("rank") : nullptr;
        // The tab keeps its own page; the bundle's start is for a first showing only.
        if (list) showList(list, 0);
    });
}

void RankListPopup::initialize(const core::BundlePtr& bundle) {
    // The template is a pattern to clone and not a row; showPage activates each row it fills.
    if (mGoItem) mGoItem->setActive(false);
    auto list = bundle && bundle->contains("rank")
                    ? bundle->getValue<std::shared_ptr<const mr::PBS2CRankList>>("rank")
                    : nullptr;
    if (list) showList(list, bundle->contains("begain") ? bundle->getValue<int>("begain") : 1);
}

// The list must not be null; both callers test it. A `begin` above 0 is a start to show, and 0
// asks for the page this tab last had, or the first page if it has none.
bool RankListPopup::showList(std::shared_ptr<const mr::PBS2CRankList> list, int begin) {
    const int position = rankTabPosition(list->rank_type());
    // Tested before anything is assigned, so an unknown type leaves the shown tab as it was.
    if (position == 0) {
        engine::Log::error("RankListPopup: no tab for rank type " + std::to_string(list->rank_type()));
        return false;
    }
    // `list` is empty after the move; the code below reads mRankList. mCurIndex must change before
    // showPage, which stores the page under it.
    mRankList = std::move(list);
    mCurIndex = position;
    for (size_t i = 0; i < m_tabButtons.size(); ++i)
        if (m_tabButtons[i])
            if (auto* sprite = m_tabButtons[i]->gameObject()->getComponent<gui::UISprite>())
                sprite->setColor(static_cast<int>(i) + 1 == position ? core::ConstDefine::_COLOR_SELF
                                                                     : core::ConstDefine::_COLOR_COMMON);
    if (mDragRoot) {
        engine::Vec3 p = mDragRoot->transform().localPosition();
        mDragRoot->transform().setLocalPosition({RankPaging::stripX(position), p.y, p.z});
    }
    // Ranks start at 1, so anything lower means the player is not ranked.
    const int self = mRankList->role_cur_rank();
    if (mLabelRankNum)
        mLabelRankNum->setText(self >= 1 ? text("Ranks_Rank", {std::to_string(self)}) : text("Rank_UnRanks"));
    const char* caption = rankTabs()[static_cast<size_t>(position - 1)].caption;
    if (mLabelParm) mLabelParm->setText(*caption ? text(caption) : std::string());
    if (mLabelParmNum) mLabelParmNum->setText(*caption ? std::to_string(mRankList->param()) : std::string());
    auto kept = m_startByTab.find(position);
    showPage(begin > 0 ? begin : kept != m_startByTab.end() ? kept->second : 1);
    return true;
}

int RankListPopup::currentStart() const {
    // 0 marks a tab that has not shown a page yet; showPage relies on it to tell a first showing
    // from a page turn.
    auto it = m_startByTab.find(mCurIndex);
    return it == m_startByTab.end() ? 0 : it->second;
}

void RankListPopup::showPage(int start) {
    if (!mRankList || !mRankRoot || !mGoItem) return;
    const int count = mRankList->rank_list_size();
    const int current = currentStart();
    const int begin = RankPaging::clampStart(start, count, current);
    // With 45 entries and the page at 41, a request for 61 ends here and the rows stay. On a tab
    // without a page yet, clampStart has given 1 and the filling goes on.
    if (start > count + 1 && current >= 1) return;  // past the end: nothing changes
    m_startByTab[mCurIndex] = begin;
    mRankRoot->transform().setLocalPosition({0, -245, 0});
    const int type = mRankList->rank_type();
    const int self = mRankList->role_cur_rank();
    // The tab's row class: its own template, or the common one when the layout has none.
    const std::string rowClass = rankTabs()[static_cast<size_t>(mCurIndex - 1)].row;
    engine::GameObject* proto = mGoItem.get();
    // Templates are looked up beside the common one, under "List/Templates".
    if (engine::Transform* own = mGoItem->transform().parent()->find("Templates/" + rowClass)) proto = own->gameObject();
    // The empty key is the pool of the common template, shared by the tabs whose class has no
    // template of its own.
    const std::string key = proto == mGoItem.get() ? std::string() : rowClass;
    // The rows of another class step aside: hidden, and named apart so that "Row<i>" names
    // the shown tab's rows only.
    for (auto& [cls, others] : m_rowsByClass) {
        if (cls == key) continue;
        for (size_t i = 0; i < others.size(); ++i)
            if (others[i]) {
                others[i]->gameObject()->setActive(false);
                others[i]->gameObject()->setName(cls + "Row" + std::to_string(i));
            }
    }
    std::vector<engine::Ref<RanksItemBase>>& rows = m_rowsByClass[key];
    // The rows this page needs: with 45 entries, begin 1 gives 45, cut to 20, and begin 41 gives
    // 45 - 40 = 5. A begin just past the end gives 0.
    const int needed = std::clamp(count - (begin - 1), 0, RankPaging::perCount);
    // The pool only grows, to twenty rows at most; shorter pages hide the surplus further down.
    while (rows.size() < static_cast<size_t>(needed)) {
        engine::GameObject* clone = engine::instantiate(*proto, mRankRoot.get());
        rows.emplace_back(clone->getComponent<RanksItemBase>());
    }
    // Renamed on each showing, because a pool that stepped aside earlier still carries its
    // prefixed names.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]) rows[i]->gameObject()->setName("Row" + std::to_string(i));
    // Copies the references, not the rows: the pool and the shown list point at the same objects.
    mListRanksItems = rows;
    int shown = 0;
    // `index` counts entries from 0 while `begin` and ranks count from 1: begin 41 of 45 reads
    // entries 40 to 44 and shows ranks 41 to 45. `shown` picks the row and its place on the page,
    // and moves on even past a missing row.
    for (int index = begin - 1; index >= 0 && index < count && shown < RankPaging::perCount; ++index, ++shown) {
        RanksItemBase* row = mListRanksItems[static_cast<size_t>(shown)].get();
        if (!row) continue;
        row->gameObject()->setActive(true);
        row->transform().setLocalPosition({0, kRowTop - kRowStep * static_cast<float>(shown), 0});
        row->onSetRanks(index + 1, self, mRankList->rank_list(index), type);
    }
    // Rows left from a fuller page would otherwise still show their old entries.
    for (size_t i = static_cast<size_t>(shown); i < mListRanksItems.size(); ++i)
        if (mListRanksItems[i]) mListRanksItems[i]->gameObject()->setActive(false);
    // A new page starts at its top row, wherever the list was scrolled to.
    if (auto* view = mRankRoot->getComponentInParent<gui::UIScrollView>()) view->resetPosition();
    // Reads the start stored above, so it has to follow that step.
    refreshPaging();
}

void RankListPopup::refreshPaging() {
    const int count = mRankList ? mRankList->rank_list_size() : 0;
    const int start = currentStart();
    for (int k = 0; k < kPageTabs; ++k) {
        auto& button = m_pageButtons[static_cast<size_t>(k)];
        if (!button) continue;
        // With 45 entries the buttons for 1, 21 and 41 show. With 20 or fewer none do, as there is
        // no second page to choose.
        button->gameObject()->setActive(count > RankPaging::perCount && RankPaging::pageShown(k, count));
        if (auto* label = labelAt(button->transform(), "Label"))
            label->setText(text("Rank_TabLabel", {std::to_string(RankPaging::pageStart(k)),
                                                  std::to_string(RankPaging::pageStart(k) + RankPaging::perCount - 1)}));
    }
    // The arrows show only where a step leads to entries: with 45, start 21 has both, while start
    // 41 has no next one, since 61 is past the end.
    if (mBtnPreview) mBtnPreview->gameObject()->setActive(start > RankPaging::perCount);
    if (mBtnNext) mBtnNext->gameObject()->setActive(start + RankPaging::perCount <= count);
}

// Counts active rows, because the pool keeps hidden ones from longer pages.
int RankListPopup::rowCount() const {
    int n = 0;
    for (const auto& row : mListRanksItems)
        if (row && row->gameObject()->activeSelf()) ++n;
    return n;
}

// The ranks come in row order, top to bottom, without the hidden rows, whose stored ranks are from
// an earlier page.
std::vector<int> RankListPopup::shownRanks() const {
    std::vector<int> ranks;
    for (const auto& row : mListRanksItems)
        if (row && row->gameObject()->activeSelf()) ranks.push_back(row->rank());
    return ranks;
}

bool RankListPopup::onBackKey() {
    // The back button in the layout calls this too, so both ways of leaving close the popup alike.
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void RankListPopup::PreDestroy() { PanelBase::PreDestroy(); }

}  // namespace features::pvp
