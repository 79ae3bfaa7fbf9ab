/*
 * Runs the guild's seek popup with its list rows, the main guild panel, the notice and log popups
 * and the card of another guild. The screens bind their widgets by path, wire clicks and local
 * messages, then fill themselves from a bundle or from CachedGuildData. Many clicks send a
 * GuildRequests call, and the reply returns as a message whose handler updates rows, buttons or
 * the cache. The panel edits the shared cache in HandleMessage and redraws from it in refresh, so
 * a cache change has to come before the redraw.
 */
#include "features/guild/guild_screens.h"

#include <algorithm>

#include "app/game_status.h"
#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/callback.h"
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
#include "features/guild/guild_cache.h"
#include "features/guild/guild_config.h"
#include "features/guild/guild_constant.h"
#include "features/guild/guild_face_tex.h"
#include "features/guild/guild_log.h"
#include "features/guild/guild_log_config.h"
#include "features/guild/guild_paths.h"
#include "features/guild/guild_requests.h"
#include "features/guild/guild_rules.h"
#include "features/guild/guild_screen_kit.h"
#include "features/guild/guild_boss_screens.h"
#include "features/guild/guild_build_screens.h"
#include "features/guild/guild_member_screens.h"
#include "features/guild/guild_pages.h"
#include "features/heroes/hero_requests.h"
#include "ui/widgets/card_base.h"
#include "assets/audio_manager.h"
#include "ui/widgets/ui_label_count_down.h"
#include "assets/scenes/scene_manager.h"
#include "engine/physics.h"
#include "features/guild/guild_services.h"
#include "features/items/item_navigation.h"
#include "gui/button.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "net/net_manager.h"
#include "protocol/module_rank.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_guild.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::guild {

namespace {

using core::LanguageUtil;
namespace mg = module_guild;

using namespace guild_kit;

// The apply button's sound (its own click sound is off).
constexpr int kApplySound = 8087;

}  // namespace

// ---- a guild of the lists ----

engine::GameObject* GuildBriefItem::part(const char* name) {
    // The search starts at this row, and null comes back when the part is missing. The callers
    // test for that, so a row that lacks a part still works with the rest.
    engine::Transform* t = transform().find(name);
    return t ? t->gameObject() : nullptr;
}

gui::UILabel* GuildBriefItem::label(const char* name) {
    engine::GameObject* go = part(name);
    return go ? go->getComponent<gui::UILabel>() : nullptr;
}

void GuildBriefItem::start() {
    if (part("Face")) onChildClick(gameObject(), "Face", m_subs, [this] { onLeaderFace(); });
    for (auto [name, fn] : {std::pair<const char*, void (GuildBriefItem::*)()>{"ButtonApply", &GuildBriefItem::onApply},
                            {"ButtonWithdraw", &GuildBriefItem::onWithdraw}})
        if (engine::GameObject* go = part(name))
            if (auto* button = go->getComponent<gui::UIButton>())
                m_subs += button->onClicked.subscribe([this, fn] { (this->*fn)(); }, this);
}

void GuildBriefItem::onApply() {
    // m_info is empty until SetGuildBriefInfo has accepted a guild, so a tap before that does
    // nothing.
    if (!m_info) return;
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound(kApplySound);
    // A player below the guild's need gets the toast and no request goes out. Equal power is
    // enough: with a need of 20000, 20000 passes and 19999 does not.
    if (app::PlayerData::Instance().power < m_info->need_role_power()) {
        toast(LanguageUtil::Get("Guild_Seek_Apply_Limit"));
        return;
    }
    GuildRequests::JoinGuildReq(m_info->guild_id(), GuildConstant::GUILD_APPLY);
}

void GuildBriefItem::onWithdraw() {
    if (m_info) GuildRequests::JoinGuildReq(m_info->guild_id(), GuildConstant::GUILD_CANCEL_APPLY);
}

void GuildBriefItem::onLeaderFace() {
    if (m_info) heroes::HeroRequests::RoleInfo(m_info->role_display().role_id());
}

// Fills the whole row from one guild and returns whether it can be shown. On false the row keeps
// its former guild and texts, so the caller has to hide or destroy it. Labels and buttons are
// looked up by name each time, and missing ones are passed over.
bool GuildBriefItem::SetGuildBriefInfo(std::shared_ptr<const mg::PBGuildBriefInfo> info) {
    if (!info || !GuildSeekRules::listable(*info)) return false;
    // info is empty after the move. b refers to the message m_info now holds, so m_info must not
    // be replaced before the method ends.
    m_info = std::move(info);
    const mg::PBGuildBriefInfo& b = *m_info;
    auto put = [this](const char* name, const std::string& text) {
        if (gui::UILabel* l = label(name)) l->setText(text);
    };
    put("Name", ServerQualifiedName(b.erating_id(), b.guild_name()));
    // Without a row of the guild table for its level the level and member labels stay empty.
    auto table = config::ProtoManager::Instance().getProto<GuildConfig>();
    const std::optional<GuildConfig::GuildData> level = table ? table->GetGuildData(b.guild_level()) : std::nullopt;
    put("Level", level ? LanguageUtil::Get("Guild_Level", {std::to_string(b.guild_level())}) : std::string());
    put("Members", level ? LanguageUtil::Get("Guild_Seek_Member_Num", {std::to_string(b.member_num()),
                                                                        std::to_string(level->guildMember)})
                         : std::string());
    // Level, name and members read as one line.
    if (gui::UILabel* lv = label("Level"))
        if (gui::UILabel* name = label("Name")) {
            // Name is placed first because Members is measured from Name's new right edge. Name
            // keeps its own height, while Members takes the height of Name.
            placeAfter(*lv, *name, false);
            if (gui::UILabel* members = label("Members")) placeAfter(*name, *members, true);
        }
    // The notice is text typed by players, so its markup is escaped before the label shows it.
    put("Notice", gui::escapeMarkup(b.guild_brief()));
    // Whole units of 10000: a need of 25000 shows as 2, and 9999 gives 0 and leaves the label
    // empty. A guild already applied to shows no need either.
    const int need = b.need_role_power() / 10000;
    put("Power", need != 0 && !b.is_applied()
                     ? LanguageUtil::Get("Guild_Power_Need", {std::to_string(need)})
                     : std::string());
    // The leader's small card, made once per row; a tap on it asks for the leader's role card.
    engine::Ref<GuildBriefItem> self(this);
    m_card = engine::Ref<ui::CardBase>(showFaceCard(part("Face"), m_card.get(), b.role_display(), [self] {
        if (self) self->onLeaderFace();
    }, m_subs));
    // A leader face with no hero record (a VIP face, an uploaded picture) keeps the default
    // colour; the guild stays listed.
    if (std::optional<engine::Color> color = faceColor(b.role_display().face_id())) {
        if (gui::UILabel* l = label("Name")) l->setColor(*color);
        if (gui::UILabel* l = label("Level")) l->setColor(*color);
    }
    RefreshStatus(b.is_applied());
    return true;
}

// Where both buttons exist, exactly one is active after this call. m_info is left alone, so its
// is_applied() keeps the value the server sent.
void GuildBriefItem::RefreshStatus(bool applied) {
    m_applied = applied;
    if (engine::GameObject* go = part("ButtonApply")) go->setActive(!applied);
    if (engine::GameObject* go = part("ButtonWithdraw")) go->setActive(applied);
}

// ---- the seek popup ----

void GuildSeekPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildSeekPopup::bindWidgets() {
    _tabApply = bindObject("Tabs/Apply");
    _tabCreate = bindObject("Tabs/Create");
    _tabSearch = bindObject("Tabs/Search");
    _pageJoin = bindObject("PageJoin");
    _pageCreate = bindObject("PageCreate");
    _pageSearch = bindObject("PageSearch");
    _rowsRoot = bindObject("PageJoin/Rows");
    _rowTemplate = bindObject("PageJoin/Rows/Item");
    _labelCd = bind<gui::UILabel>("PageJoin/CoolDown");
    _cdLabelObject = bindObject("PageJoin/CoolDown");
    _inputName = bind<gui::UIInput>("PageCreate/Name");
    _labelCost = bind<gui::UILabel>("PageCreate/Cost");
    _btnCreate = bindObject("PageCreate/ButtonCreate");
    _inputSearch = bind<gui::UIInput>("PageSearch/Id");
    _btnSearch = bindObject("PageSearch/ButtonSearch");
    _btnClose = bindObject("ButtonClose");
    // The search result is one fixed item of its page, unlike the join rows, which are cloned from
    // the template. m_searchItem stays null when the object or its component is missing, and the
    // search code tests for that.
    if (engine::GameObject* item = bindObject("PageSearch/Item"))
        m_searchItem = engine::Ref<GuildBriefItem>(item->getComponent<GuildBriefItem>());
}

void GuildSeekPopup::bindEvents() {
    onClick(_tabApply.get(), [this] { ShowTab(Apply); });
    onClick(_tabCreate.get(), [this] { ShowTab(Create); });
    onClick(_tabSearch.get(), [this] { ShowTab(Search); });
    onClick(_btnCreate.get(), [this] { onCreate(); });
    onClick(_btnSearch.get(), [this] { onSearch(); });
    onClick(_btnClose.get(), [this] { panels().ClosePopup(gameObject()); });
    onClick(_cdLabelObject.get(), [] { GuildRequests::GuildJoinCDInfoReq(); });
    using core::MsgID;
    subscribe(MsgID::GUILD_SEEK_JOIN_LIST, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgGetJoinGuildListRes>>(guild::kRes) : nullptr;
        if (!res) return;
        // The list holds plain pointers into the reply. They are good only while res lives, so res
        // is also passed on as the owner and the rows share it.
        std::vector<const mg::PBGuildBriefInfo*> list;
        for (const auto& info : res->brief_list().guild_list()) list.push_back(&info);
        // Only a list with guilds in it counts as arrived, so after an empty one ShowTab asks
        // again on the next return to the join page.
        if (!list.empty()) m_listArrived = true;
        list = GuildSeekRules::joinListOrder(list);
        SetJoinGuildList(list.data(), list.size(), res);
        RefreshCDTime(res->clear_cd_info().join_guild_cd());
    });
    subscribe(MsgID::GUILD_SEEK_JOIN, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgJoinGuildRes>>(guild::kRes) : nullptr;
        // routeJoin gives Nothing for a null reply, so the cases that dereference res are reached
        // only with a real one.
        switch (GuildSeekRules::routeJoin(res.get())) {
            case GuildSeekRules::JoinRoute::Nothing: return;
            case GuildSeekRules::JoinRoute::CooldownAlert:
                JoinCDAlert(GuildSeekRules::cooldownPrice(*res));
                return;
            case GuildSeekRules::JoinRoute::EnterGuild: GuildRequests::EnterGuildReq(); return;
            case GuildSeekRules::JoinRoute::Pages: SetJoinGuildRes(*res); return;
        }
    });
    subscribe(MsgID::GUILD_SEEK_CREATE, [](int32_t, const core::BundlePtr&) {
        // Founded: the enter reply fills the cache and opens the guild panel.
        GuildRequests::EnterGuildReq();
    });
    subscribe(MsgID::GUILD_SEEK_SEARCH, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgSearchGuildRes>>(guild::kRes) : nullptr;
        if (!res || !m_searchItem) return;
        // The aliasing pointer points at the guild inside the reply and keeps the whole reply
        // alive for as long as the row uses it.
        const bool shown = m_searchItem->SetGuildBriefInfo(
            std::shared_ptr<const mg::PBGuildBriefInfo>(res, &res->brief_info()));
        // A guild that cannot be listed hides the item, so the result of an earlier search does
        // not stay on screen.
        m_searchItem->gameObject()->setActive(shown);
    });
    subscribe(MsgID::GUILD_SEEK_JOIN_CD_REFRESH, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgClearJoinGuildCdRes>>(guild::kRes) : nullptr;
        if (res) RefreshCDTime(res->join_guild_cd());
    });
    subscribe(MsgID::GUILD_SEEK_JOIN_CD_INFO, [](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgJoinGuildCdInfoRes>>(guild::kRes) : nullptr;
        if (!res || res->clear_cd_info().join_guild_cd() == 0) return;
        const auto& props = res->clear_cd_info().consume().props_list();
        JoinCDAlert(props.empty() ? 0 : props.Get(0).props_num());
    });
}

void GuildSeekPopup::initialize(const core::BundlePtr& bundle) {
    // A caller can open the popup on another page through tabIndex; without a bundle or that key
    // it opens on the join page. refresh has to come after this, since it shows the page m_tab
    // names.
    m_tab = bundle && bundle->contains("tabIndex") ? bundle->getValue<int>("tabIndex") : Apply;
    if (_rowTemplate) _rowTemplate->setActive(false);
    if (m_searchItem) m_searchItem->gameObject()->setActive(false);
    setText(_labelCost, LanguageUtil::CompressNumber(GuildConstant::kCreateCost));
    refresh();
}

void GuildSeekPopup::start() {
    ui::PanelBase::start();
    if (auto* audio = assets::AudioManager::Instance()) audio->TryPlayMusic("audio/music/ui", true);
    GuildRequests::GetJoinGuildListReq();
}

bool GuildSeekPopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

void GuildSeekPopup::ShowTab(int tab) {
    // Numbers outside the range from Apply to Search fall back to the join page.
    if (tab < Apply || tab > Search) tab = Apply;
    // The join page asks again when shown while no list has arrived.
    if (tab == Apply && m_tab != Apply && !m_listArrived) GuildRequests::GetJoinGuildListReq();
    // Written after the request test, which compares the old tab with the new one: tapping Apply
    // while already on it sends nothing.
    m_tab = tab;
    refresh();
}

void GuildSeekPopup::refresh() {
    setShown(_pageJoin, m_tab == Apply);
    setShown(_pageCreate, m_tab == Create);
    setShown(_pageSearch, m_tab == Search);
}

void GuildSeekPopup::onCreate() {
    const std::string name = _inputName ? _inputName->value() : std::string();
    switch (GuildSeekRules::checkCreate(name, app::PlayerData::Instance().gold)) {
        case GuildSeekRules::CreateCheck::Empty: toast(LanguageUtil::Get("Guild_Seek_Create")); return;
        case GuildSeekRules::CreateCheck::TooLong:
            toast(LanguageUtil::Get("Guild_Create_Too_Long"));
            return;
        case GuildSeekRules::CreateCheck::NoGold: {
            // OK leads to the Charge entry and Cancel to the popup for collecting item 3, so
            // Cancel is a second route here and not a plain dismissal.
            auto data = alert(LanguageUtil::Get("DrawCard_NotEnough_Diamond"), true);
            data->labelOK = LanguageUtil::Get("Alert_Chongzhi");
            data->labelCancel = LanguageUtil::Get("Alert_toGet");
            data->focusOK = true;
            data->okHandler =
                action([] { items::ItemEntries::run(items::entry::Charge, nullptr); });
            data->cancelHandler = action([] {
                core::BundlePtr b = core::Bundle::create();
                b->setValue("item_id", 3);
                panels().ShowPopup("panels/ItemCollectPopup", b);
            });
            panels().ShowAlert(data);
            return;
        }
        case GuildSeekRules::CreateCheck::Confirm: break;
    }
    // While an earlier founding is still pending, a further tap that passes the checks is dropped
    // without an alert.
    if (m_createGuard.pending()) return;
    auto data = alert(LanguageUtil::Get("Guild_Skke_Create_Tip", {std::to_string(GuildConstant::kCreateCost)}), true);
    // The alert can outlive this popup, so its handler holds a reference it can test. The name is
    // captured by value, so the name that passed the check is the one sent, even if the input is
    // edited afterwards.
    engine::Ref<GuildSeekPopup> self(this);
    data->okHandler = action([self, name] {
        if (!self) return;
        // One paid founding at a time, until its reply or a refusal.
        self->m_createGuard.send([&] { GuildRequests::CreateGuildReq(name); });
    });
    panels().ShowAlert(data);
}

void GuildSeekPopup::onSearch() {
    const std::string text = _inputSearch ? _inputSearch->value() : std::string();
    std::optional<uint32_t> id = GuildSeekRules::parseSearchId(text);
    if (!id) {
        toast(LanguageUtil::Get("Guild_Search_Toast"));
        return;
    }
    // Asking for the guild already on screen is skipped. The activeSelf test matters because a
    // hidden item may still hold an earlier guild, and then the search has to go out again.
    if (m_searchItem && m_searchItem->GuildBriefInfo() && m_searchItem->GuildBriefInfo()->guild_id() == *id &&
        m_searchItem->gameObject()->activeSelf())
        return;  // already shown
    GuildRequests::SearchGuildReq(*id);
}

// num is only put into the text; the player's purse is not compared with it here. Cancel gets no
// handler. GuildInfoCardPopup raises this alert too, for its own join replies.
void GuildSeekPopup::JoinCDAlert(int num) {
    auto data = alert(LanguageUtil::Get("Guild_Seek_CD", {std::to_string(num)}), true);
    data->labelOK = LanguageUtil::Get("Guild_Seek_Clear_CD");
    data->okHandler = action([] { GuildRequests::GuildJoinCDReq(); });
    panels().ShowAlert(data);
}

// Rebuilds the join page from scratch: the old rows are destroyed first, even when the new list is
// empty. owner is the reply that the pointers in list point into; the rows share it, so it lives
// at least until the last of them lets go.
void GuildSeekPopup::SetJoinGuildList(const mg::PBGuildBriefInfo* const* list, size_t count,
                                      const std::shared_ptr<const void>& owner) {
    for (auto& row : m_rows)
        if (row) engine::destroy(row->gameObject());
    m_rows.clear();
    if (!_rowTemplate || !_rowsRoot) return;
    for (size_t i = 0; i < count; ++i) {
        engine::GameObject* go = engine::instantiate(*_rowTemplate, _rowsRoot.get());
        go->setActive(true);
        auto* item = go->getComponent<GuildBriefItem>();
        if (!item || !item->SetGuildBriefInfo(std::shared_ptr<const mg::PBGuildBriefInfo>(owner, list[i]))) {
            engine::destroy(go);
            continue;  // the rest move up
        }
        // The slot comes from the rows kept so far, not from i, so a rejected guild leaves no gap:
        // if the second of three is rejected, the others stand at 0 and -135. The row is added
        // only after being placed, or it would count itself.
        go->transform().setLocalPosition({0, -135.0f * static_cast<float>(m_rows.size()), 0});
        m_rows.emplace_back(item);
    }
}

// Reached for replies that neither raise the cooldown alert nor enter a guild. GUILD_APPLY then
// marks the guild as applied, which brings up the withdraw button; another type brings the apply
// button back. The same guild can stand in the list and in the search item, so both are updated.
void GuildSeekPopup::SetJoinGuildRes(const mg::PBMsgJoinGuildRes& res) {
    const bool applied = res.join_type() == GuildConstant::GUILD_APPLY;
    for (auto& row : m_rows)
        if (row && row->GuildBriefInfo() && row->GuildBriefInfo()->guild_id() == res.guild_id())
            row->RefreshStatus(applied);
    if (m_searchItem && m_searchItem->GuildBriefInfo() &&
        m_searchItem->GuildBriefInfo()->guild_id() == res.guild_id())
        m_searchItem->RefreshStatus(applied);
}

void GuildSeekPopup::RefreshCDTime(int seconds) {
    setShown(_cdLabelObject, seconds > 0);
    if (seconds <= 0 || !_cdLabelObject) return;
    if (_labelCd) _labelCd->setColor({1, 0, 0, 1});
    // The label counts down on its own and hides itself at the end.
    ui::UILabelCountDown* countDown = ui::UILabelCountDown::Set(
        *_cdLabelObject, seconds, LanguageUtil::Get("Guild_Join_CD_Time_Left"));
    if (countDown == nullptr) return;
    // The countdown may finish after the popup has gone, so the callback holds a reference it can
    // test and not the popup itself.
    engine::Ref<engine::GameObject> label = _cdLabelObject;
    countDown->onFinish = [label](ui::UILabelCountDown&) {
        if (label) label->setActive(false);
    };
}

// ---- the guild panel ----

void GuildPanel::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildPanel::bindWidgets() {
    _header = bind<GuildBriefInfo>("Header");
    _notice = bind<gui::UILabel>("Notice/Text");
    _noticeRoot = bindObject("Notice");
    _materials = bind<gui::UILabel>("Materials");
    _editNotice = bindObject("Notice/ButtonEdit");
    _back = bindObject("ButtonBack");
    _rules = bindObject("Icons/Rules");
    _shop = bindObject("Icons/Shop");
    _memberBtn = bindObject("Icons/Members");
    _log = bindObject("Icons/Log");
    _rank = bindObject("Icons/Rank");
    _match = bindObject("ButtonMatch");
    _globalMatch = bindObject("ButtonGlobalMatch");
    _build = bindObject("ButtonBuild");
    _boss = bindObject("ButtonBoss");
    _lockBtn = bindObject("ButtonZhangyi");
    _moneyRoot = bindObject("MoneyBarRoot");
    _overviewBtn = bindObject("ButtonOverview");
    _memberPageBtn = bindObject("ButtonMemberPage");
    _overview = bind<GuildOverviewPage>("OverviewPage");
    _memberPage = bind<GuildMemberPage>("MemberPage");
}

void GuildPanel::onEnable() {
    // The panel builds itself once the clear scene stands behind it.
    increaseInitCount();
    // The count raised above is lowered only in the scene callback, so the two must stay paired or
    // the panel would not get to build itself. The callback tests self because the panel may be
    // gone when the scene arrives.
    engine::Ref<GuildPanel> self(this);
    assets::SceneManager::ChangeScene(kScene, [self] {
        if (self) self->decreaseInitCount();
    });
}

// Works as a toggle: asking for the page that is open closes it. From None, Members opens the
// member page; Members again returns to None and the home widgets. m_page is set before refresh,
// which fills only the page it names.
void GuildPanel::ShowPage(Page page) {
    m_page = m_page == page ? Page::None : page;
    if (_overview) _overview->gameObject()->setActive(m_page == Page::Overview);
    if (_memberPage) _memberPage->gameObject()->setActive(m_page == Page::Members);
    showHome(m_page == Page::None);
    refresh();
}

// A page stands over the middle of the panel, where the header, the notice, the materials and
// the match buttons lie: they are hidden while it is shown, so that neither its words nor its
// touches mix with theirs, and come back with the page closed.
void GuildPanel::showHome(bool shown) {
    if (_header) _header->gameObject()->setActive(shown);
    setShown(_noticeRoot, shown);
    if (_materials) _materials->gameObject()->setActive(shown);
    setShown(_globalMatch, shown);  // the local match button follows in refresh()
}

void GuildPanel::bindEvents() {
    onClick(_back.get(), [this] { onBack(); });
    onClick(_rules.get(), [] {
        core::BundlePtr b = core::Bundle::create();
        b->setValue("title", LanguageUtil::Get("Guild_Rule_Title"));
        b->setValue("notice", LanguageUtil::Get("Guild_Rule_Content"));
        panels().ShowPopup("panels/SevenDayNoticePopup", b);
    });
    onClick(_shop.get(), [] { items::ItemEntries::run(items::entry::GuildShop, nullptr); });
    onClick(_memberBtn.get(), [] { panels().ShowPopup(guild::kMemberManagePopup); });
    onClick(_log.get(), [] {
        if (inGuild()) GuildRequests::GetGuildLogReq();
    });
    onClick(_rank.get(), [] {
        // The guild ranking (rank type 6); the reply opens the rank list.
        module_rank::PBMsgGetRankInfoReq req;
        req.set_rank_type(6);
        net::NetManager::Instance().SendPbNetMessage(module_rank::ID_C2S_RANK_INFO_REQ, req);
    });
    onClick(_match.get(), [] {
        if (guildServices().enterMatch) guildServices().enterMatch(kPath);
    });
    onClick(_globalMatch.get(), [] {
        if (guildServices().enterGlobalMatch) guildServices().enterGlobalMatch(kPath);
    });
    onClick(_build.get(), [] { GuildRequests::EnterGuildBuildReq(); });
    onClick(_boss.get(), [] { GuildRequests::EnterGuildBossReq(); });
    onClick(_lockBtn.get(), [] {
        toast(LanguageUtil::Get("Module_Lock", {LanguageUtil::Get("Guild_Main_ZhangYi")}));
    });
    onClick(_overviewBtn.get(), [this] { ShowPage(Page::Overview); });
    onClick(_memberPageBtn.get(), [this] { ShowPage(Page::Members); });
    onClick(_editNotice.get(), [] {
        // Only the leader and elders get the popup, and only while a brief is cached, since the
        // popup starts from the cached notice. Others see the toast. The position is read from the
        // cache at each tap.
        const int position = CachedGuildData::Instance().GetMyPosition();
        if ((position != E_GUILD_MEMBER_LEADER && position != E_GUILD_MEMBER_ELDER) ||
            CachedGuildData::Instance().BriefInfo() == nullptr) {
            toast(LanguageUtil::Get("Guild_MemberApply_Manage"));
            return;
        }
        panels().ShowPopup(guild::kModifyNoticePopup);
    });
    using core::MsgID;
    // One handler takes all of these messages. ACTIVE_DATA_REFRESH has no case of its own there
    // and just leads to the redraw at the end.
    for (int32_t id : {MsgID::UPDATE_ROLE_BASE_INFO, MsgID::GUILD_BOSS_AWARD_DOT,
                       MsgID::GUILD_BOSS_FITHT_NUM_DOT, MsgID::GUILD_BUILD_RES,
                       MsgID::GUILD_MEMBER_MANAGE_RES, MsgID::GUILD_MODIFY_BRIEF_RES,
                       MsgID::GUILD_APPLICANT_MANAGE_RES, MsgID::GUILD_APPOINT_RES,
                       MsgID::GUILD_MEMBER_MODIFY_NOTIFY, MsgID::GUILD_BRIEF_REFRESH,
                       MsgID::ACTIVE_DATA_REFRESH})
        subscribe(id, [this](int32_t msgID, const core::BundlePtr& b) { HandleMessage(msgID, b); });
}

void GuildPanel::initialize(const core::BundlePtr& bundle) {
    (void)bundle;
    // The panel works from a brief that should already be cached. Without one m_inited is false,
    // and HandleMessage then refuses its messages.
    m_inited = CachedGuildData::Instance().BriefInfo() != nullptr;
    // The widgets are bound once the clear scene has loaded, so the bar and the icon row are
    // made here rather than at start.
    if (_moneyRoot && guildServices().makeMoneyBar && !m_redrawMoney)
        m_redrawMoney = guildServices().makeMoneyBar(&_moneyRoot->transform(), kMoneyCells);
    layOutIcons();
    if (_overview) _overview->gameObject()->setActive(false);
    if (_memberPage) _memberPage->gameObject()->setActive(false);
    // The boss button's dots: the notification dots answer with both states.
    if (guildServices().computeBossDots) guildServices().computeBossDots();
}

// Collects the icons that exist and spreads them in one centred row. The rank icon joins only
// while the rank list is open, so the row may hold four icons or five and its positions are worked
// out from the count. Without a touch box on the first icon the spacing is 0 and they share one x.
void GuildPanel::layOutIcons() {
    std::vector<engine::GameObject*> icons;
    for (auto* go : {_rules.get(), _shop.get(), _memberBtn.get(), _log.get()})
        if (go) icons.push_back(go);
    const bool rank = app::GameStatus::RankListOpen();
    setShown(_rank, rank);
    if (rank && _rank) icons.push_back(_rank.get());
    // Spaced by the width of the first icon's touch box.
    auto* box = icons.empty() ? nullptr : icons.front()->getComponent<engine::BoxCollider>();
    std::vector<float> xs = iconRowX(icons.size(), box ? box->size().x : 0.0f);
    for (size_t i = 0; i < icons.size(); ++i)
        icons[i]->transform().setLocalPosition({xs[i], icons[i]->transform().localPosition().y, 0});
}

// Centres the positions on 0. With spacing 100, four icons stand at -150, -50, 50 and 150, and
// five run from -200 to 200. A count of 0 gives an empty list.
std::vector<float> GuildPanel::iconRowX(size_t count, float spacing) {
    std::vector<float> xs;
    for (size_t i = 0; i < count; ++i)
        xs.push_back((static_cast<float>(i) - (static_cast<float>(count) - 1.0f) / 2.0f) * spacing);
    return xs;
}

// Redraws from the cache and the services without asking the server. The match button, the money
// bar and an open page are handled before the brief is tested, so they are redrawn even without
// one, and the pages may be handed a null brief. Header, notice and materials then keep what they
// last showed.
void GuildPanel::refresh() {
    CachedGuildData& cache = CachedGuildData::Instance();
    const mg::PBGuildBriefInfo* b = cache.BriefInfo();
    setShown(_match, m_page == Page::None && guildServices().localMatchOpen &&
                         guildServices().localMatchOpen());
    if (m_redrawMoney) m_redrawMoney();
    if (_overview && m_page == Page::Overview) _overview->SetGuildDetailInfo(b, cache.MemberList());
    if (_memberPage && m_page == Page::Members) _memberPage->SetGuildDetailsInfo(b, cache.MemberList());
    if (!b) {
        engine::Log::error("brief info is null");
        return;
    }
    if (_header) _header->SetGuildBriefInfo(b);
    setText(_notice, gui::escapeMarkup(b->guild_brief()));
    setText(_materials, LanguageUtil::Get("Guild_Main_Mattaria", {std::to_string(b->total_materials())}));
}

void GuildPanel::HandleMessage(int32_t msgID, const core::BundlePtr& bundle) {
    // When initialize found no brief, the message is logged and dropped with no redraw.
    if (!m_inited) {
        engine::Log::error("GuildPanel.HandleMessage error, msgId : " + std::to_string(msgID));
        return;
    }
    CachedGuildData& cache = CachedGuildData::Instance();
    // This may be null, so the cases test it before writing. It is fetched before the switch,
    // while refresh fetches the brief again afterwards, which matters once GUILD_BRIEF_REFRESH has
    // handed the cache a new one.
    mg::PBGuildBriefInfo* brief = cache.BriefInfo();
    using core::MsgID;
    auto refreshMembers = [] { core::MsgManager::Instance().SendMsg(MsgID::GUILD_MEMEBER_MANAGER_POPUP_RF); };
    switch (msgID) {
        case MsgID::GUILD_MEMBER_MODIFY_NOTIFY: {
            auto notify = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgGuildBroadcastNotify>>(guild::kRes) : nullptr;
            // The rules edit the cache and report what is left to do here. When the player was
            // removed the panel is left at once, and the return skips the redraw at the end.
            GuildBroadcastOutcome out = ApplyGuildBroadcast(notify, app::PlayerData::Instance().roleId);
            if (out.leave) {
                LeaveGuild("Guild_Kicked");
                return;
            }
            for (int i = 0; i < out.refreshPosts; ++i) refreshMembers();
            break;
        }
        case MsgID::GUILD_MEMBER_MANAGE_RES: {
            auto res = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgGuildMemberManageRes>>(guild::kRes) : nullptr;
            // Manage type 5 takes the player out by the same path as a removal, with another
            // toast. Other types only lead to the redraw.
            if (res && res->manage_type() == 5) {
                LeaveGuild("Guild_Leader_Quit");
                return;
            }
            break;
        }
        case MsgID::GUILD_MODIFY_BRIEF_RES: {
            auto res = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgModifyGuildBriefRes>>(guild::kRes) : nullptr;
            if (res && brief) brief->set_guild_brief(res->guild_brief());
            break;
        }
        case MsgID::GUILD_BRIEF_REFRESH: {
            auto card = bundle ? bundle->getValue<std::shared_ptr<const mg::PBGuildBriefInfo>>(guild::kRes) : nullptr;
            if (card) cache.InitGuildBriefInfo(card.get());
            break;
        }
        case MsgID::GUILD_BUILD_RES: {
            auto res = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgGuildBuildRes>>(guild::kRes) : nullptr;
            if (res && brief) brief->set_cur_guild_exp(res->cur_guild_exp());
            break;
        }
        case MsgID::GUILD_APPLICANT_MANAGE_RES: {
            auto res = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgHandleGuildApplicationRes>>(guild::kRes) : nullptr;
            // The member is added only when the reply has type 1 and carries the member. MemberPtr
            // shares ownership of the reply, so the cached entry stays valid once the handler
            // returns, and GUILD_APPOINT_RES can later write a position through it.
            if (res && res->handle_type() == 1 && res->has_member_info()) {
                cache.AddGuildMember(CachedGuildData::MemberPtr(
                    res, const_cast<mg::PBGuildMember*>(&res->member_info())));
                refreshMembers();
            }
            break;
        }
        case MsgID::GUILD_APPOINT_RES: {
            auto res = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgAppointGuildPositionRes>>(guild::kRes) : nullptr;
            if (!res) break;
            // One reply can change several positions. A role missing from the cache is logged and
            // skipped while the rest still apply, and a single refresh message follows the whole
            // list.
            for (const auto& p : res->member_list().position_list()) {
                if (CachedGuildData::MemberPtr m = cache.GetMemberByRoleId(p.role_id()))
                    m->set_guild_position(p.guild_position());
                else
                    engine::Log::error("dict.TryGetValue(mberPosition.role_id, out member) == false");
            }
            refreshMembers();
            break;
        }
        case MsgID::GUILD_BOSS_AWARD_DOT:
        case MsgID::GUILD_BOSS_FITHT_NUM_DOT: {
            // A bundle may carry one flag or both. A flag that is absent keeps its last value, so
            // news about the award does not wipe the fight state, and the shared dot shows while
            // at least one is true.
            if (bundle && bundle->contains("guildAward")) mDotGuildAward = bundle->getValue<bool>("guildAward");
            if (bundle && bundle->contains("guildFightNum")) mDotGuildNum = bundle->getValue<bool>("guildFightNum");
            setShownByScale(_boss ? findChild(_boss.get(), "Dot") : nullptr,
                            mDotGuildAward || mDotGuildNum);
            break;
        }
        case MsgID::UPDATE_ROLE_BASE_INFO: {
            const auto& base = app::PlayerData::Instance().guildBase;
            if (base && brief) brief->set_total_materials(base->guild_total_materials());
            break;
        }
        default: break;
    }
    refresh();
}

// The seek popup is opened from the callback given to the main menu, after the old popups have
// been closed; opened before CloseAllPopups, it would be closed with them. toastKey is a language
// key and not the finished text.
void GuildPanel::LeaveGuild(const std::string& toastKey) {
    panels().CloseAllPopups();
    core::BundlePtr b = core::Bundle::create();
    b->setValue("callback", core::FCallBack([] { panels().ShowPopup(guild::kSeekPopup); }));
    panels().ChangePanel("panels/MainMenuPanel", b);
    toast(LanguageUtil::Get(toastKey));
}

void GuildPanel::onBack() {
    core::BundlePtr b = core::Bundle::create();
    // The cache goes once the home screen is shown.
    b->setValue("callback", core::FCallBack([] { CachedGuildData::Instance().Clear(); }));
    panels().ChangePanel("panels/MainMenuPanel", b);
}

bool GuildPanel::onBackKey() {
    onBack();
    return true;
}

// ---- the notice popup ----

void GuildModifyNoticePopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildModifyNoticePopup::bindWidgets() {
    _input = bind<gui::UIInput>("Input");
    _length = bind<gui::UILabel>("Length");
    _ok = bindObject("ButtonOK");
    _close = bindObject("ButtonClose");
}

bool GuildModifyNoticePopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

void GuildModifyNoticePopup::bindEvents() {
    onClick(_ok.get(), [this] { onConfirm(); });
    onClick(_close.get(), [this] { panels().ClosePopup(gameObject()); });
    if (_input)
        m_subs += _input->onChange.subscribe([this] {
            const size_t n = _input->value().size();
            setText(_length, std::to_string(n) + "/" + std::to_string(GUILD_LENGTH));
            if (_length) _length->setColor(n <= GUILD_LENGTH ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1});
        }, this);
}

void GuildModifyNoticePopup::initialize(const core::BundlePtr&) {
    // The current notice is kept so that onConfirm can tell whether anything was changed. Without
    // a cached brief it is an empty string.
    const mg::PBGuildBriefInfo* b = CachedGuildData::Instance().BriefInfo();
    m_current = b ? b->guild_brief() : std::string();
}

void GuildModifyNoticePopup::onConfirm() {
    const std::string text = _input ? _input->value() : std::string();
    // An empty or unchanged notice ends here, with no toast and the popup still open.
    if (text.empty() || text == m_current) return;
    // Counts characters, not bytes: a byte of the form 10xxxxxx continues a UTF-8 character and is
    // passed over, so é in two bytes counts once. Exactly GUILD_LENGTH characters still pass.
    size_t chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    if (chars > GUILD_LENGTH) {
        toast(LanguageUtil::Get("Guild_Notice_Too_Long"));
        return;
    }
    // The cached brief is not touched here; it changes when GUILD_MODIFY_BRIEF_RES reaches
    // GuildPanel. The popup closes without waiting for that.
    GuildRequests::ModifyGuildBriefReq(text);
    panels().ClosePopup(gameObject());
}

// ---- the log popup ----

void GuildLogPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildLogPopup::bindWidgets() {
    _rowsRoot = bindObject("Rows");
    _rowTemplate = bindObject("Rows/Item");
    _close = bindObject("ButtonClose");
}

void GuildLogPopup::bindEvents() {
    onClick(_close.get(), [this] { panels().ClosePopup(gameObject()); });
}

bool GuildLogPopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

// Builds the rows from the reply in the bundle; the popup subscribes to no message that would
// refresh them later. Without the reply, the template or the root it opens with no rows.
void GuildLogPopup::initialize(const core::BundlePtr& bundle) {
    if (_rowTemplate) _rowTemplate->setActive(false);
    auto res = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgGetGuildLogRes>>(guild::kRes) : nullptr;
    if (!res || !_rowTemplate || !_rowsRoot) return;
    std::vector<const mg::PBGuildLog*> logs;
    for (const auto& l : res->log_list().log_list()) logs.push_back(&l);
    // Newest first; equal times keep the server's order.
    std::stable_sort(logs.begin(), logs.end(),
                     [](const auto* a, const auto* b) { return a->log_time() > b->log_time(); });
    auto table = config::ProtoManager::Instance().getProto<GuildLogConfig>();
    // The inputs carry what a line needs from outside its log entry. A hero without a record gives
    // an empty colour code, and a player without a guild record an empty guild name.
    GuildLogInputs inputs;
    const auto& base = app::PlayerData::Instance().guildBase;
    inputs.guildName = base ? base->guild_name() : std::string();
    inputs.heroColorCode = [](int heroId) {
        std::optional<engine::Color> c = faceColor(heroId);
        return c ? ColorToMarkup(*c) : std::string();
    };
    for (const mg::PBGuildLog* log : logs) {
        // The text for this type comes from the table. An unknown type is logged and skipped,
        // while a line that BuildGuildLogLine marks as not valid is skipped quietly.
        std::optional<GuildLogConfig::GuildLogData> tpl = table ? table->GetGuildLogData(log->log_type()) : std::nullopt;
        if (!tpl) {
            engine::Log::error("Error guild log type : " + std::to_string(log->log_type()));
            continue;
        }
        GuildLogLine line = BuildGuildLogLine(*log, tpl->contents, inputs);
        if (!line.valid) continue;
        engine::GameObject* row = engine::instantiate(*_rowTemplate, _rowsRoot.get());
        row->setActive(true);
        // m_rows counts the rows already built and grows only at the end of a full pass, so
        // skipped entries leave no gap between the lines.
        row->transform().setLocalPosition({0, -static_cast<float>(kRowPitch * m_rows), 0});
        if (line.hasText) childText(row, "Text", line.text);
        // The guild's icon, or the small card of the role the line is about.
        const bool icon = line.picture == GuildLogLine::Picture::GuildIcon;
        if (engine::GameObject* go = findChild(row, "Icon")) go->setActive(icon);
        if (engine::GameObject* face = findChild(row, "Face")) {
            // Icon and face exclude each other, and Picture::None hides both. Role2Face takes the
            // entry's second role; another face picture takes the first.
            face->setActive(!icon && line.picture != GuildLogLine::Picture::None);
            if (face->activeSelf())
                showFaceCard(face, nullptr,
                             line.picture == GuildLogLine::Picture::Role2Face ? log->role2() : log->role1(), nullptr,
                             m_subs, kFaceDepth, kFaceScale);
        }
        // log_time is taken as UTC and turned into local time, then shown as two formatted parts
        // joined by a space.
        core::DateTime local = core::TimeUtil::convertToLocal(core::TimeUtil::getUTCDateTime(log->log_time()));
        if (auto* t = row->transform().find("Time"))
            if (auto* label = t->gameObject()->getComponent<gui::UILabel>())
                label->setText(LanguageUtil::FormatTime(local, LanguageUtil::Get("Common_Time_MD")) + " " +
                               LanguageUtil::FormatTime(local, LanguageUtil::Get("Common_Time_HM")));
        ++m_rows;
    }
}

// ---- another guild's card ----

void GuildInfoCardPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildInfoCardPopup::bindWidgets() {
    _name = bind<gui::UILabel>("Name");
    _id = bind<gui::UILabel>("Id");
    _power = bind<gui::UILabel>("Power");
    _members = bind<gui::UILabel>("Members");
    _notice = bind<gui::UILabel>("Notice");
    _leader = bind<gui::UILabel>("Leader");
    _needPower = bind<gui::UILabel>("NeedPower");
    _leaderPower = bind<gui::UILabel>("LeaderPower");
    _leaderLevel = bind<gui::UILabel>("LeaderLevel");
    _levelDigits = bindObject("LevelDigits");
    _face = bindObject("Face");
    _apply = bindObject("ButtonApply");
    _withdraw = bindObject("ButtonWithdraw");
    _close = bindObject("ButtonClose");
}

void GuildInfoCardPopup::bindEvents() {
    onClick(_close.get(), [this] { panels().ClosePopup(gameObject()); });
    onClick(_apply.get(), [this] {
        if (!mBriefInfo) return;
        if (auto* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound(kApplySound);
        // The same power test as in GuildBriefItem::onApply, so a change to the rule has to be
        // made in both places.
        if (app::PlayerData::Instance().power < mBriefInfo->need_role_power()) {
            toast(LanguageUtil::Get("Guild_Seek_Apply_Limit"));
            return;
        }
        GuildRequests::JoinGuildReq(mBriefInfo->guild_id(), GuildConstant::GUILD_APPLY);
    });
    onClick(_withdraw.get(), [this] {
        if (mBriefInfo) GuildRequests::JoinGuildReq(mBriefInfo->guild_id(), GuildConstant::GUILD_CANCEL_APPLY);
    });
    onClick(_face.get(), [this] { onLeaderFace(); });
    subscribe(core::MsgID::GUILD_SEEK_JOIN, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgJoinGuildRes>>(guild::kRes) : nullptr;
        switch (GuildSeekRules::routeJoin(res.get())) {
            case GuildSeekRules::JoinRoute::Nothing: return;
            case GuildSeekRules::JoinRoute::CooldownAlert:
                GuildSeekPopup::JoinCDAlert(GuildSeekRules::cooldownPrice(*res));
                return;
            case GuildSeekRules::JoinRoute::EnterGuild: GuildRequests::EnterGuildReq(); return;
            case GuildSeekRules::JoinRoute::Pages:
                // After a withdrawal the apply button returns, after an application the withdraw
                // button. Another join type leaves both hidden.
                showButtons(res->join_type() == GuildConstant::GUILD_CANCEL_APPLY,
                            res->join_type() == GuildConstant::GUILD_APPLY);
                return;
        }
    });
}

bool GuildInfoCardPopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

void GuildInfoCardPopup::onLeaderFace() {
    if (!mBriefInfo) return;
    // The player's own face opens the team popup without a request; another leader's role card is
    // asked from the server.
    const int32_t leader = mBriefInfo->role_display().role_id();
    if (leader == app::PlayerData::Instance().roleId)
        panels().ShowPopup("panels/HeroTeamPopup");
    else
        heroes::HeroRequests::RoleInfo(leader);
}

bool GuildInfoCardPopup::applyShown() const { return _apply && _apply->activeSelf(); }
bool GuildInfoCardPopup::withdrawShown() const { return _withdraw && _withdraw->activeSelf(); }

// A player already in a guild sees neither button, whatever the arguments say.
void GuildInfoCardPopup::showButtons(bool apply, bool withdraw) {
    setShown(_apply, apply && !inGuild());
    setShown(_withdraw, withdraw && !inGuild());
}

void GuildInfoCardPopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgGuildBriefInfoCardRes>>(guild::kRes) : nullptr;
    if (res && res->has_guild_card()) {
        // Points at the card inside the reply and keeps the whole reply alive with it.
        mBriefInfo = std::shared_ptr<const mg::PBGuildBriefInfo>(res, &res->guild_card());
        mGuildTitle = res->guild_title();
    }
    // Both a card and a title are needed, and -1 counts as no title. The buttons are hidden before
    // the early return, so a popup without its data offers no application.
    if (!mBriefInfo || mGuildTitle == -1) {
        engine::Log::error("the bundle losed some elememts");
        showButtons(false, false);
        return;
    }
    const mg::PBGuildBriefInfo& b = *mBriefInfo;
    setText(_name, ServerQualifiedName(b.erating_id(), b.guild_name()));
    setText(_id, LanguageUtil::Get("Guildd_Member_ID", {std::to_string(b.guild_id())}));
    if (_name && _id) placeAfter(*_name, *_id, false);
    setText(_power, LanguageUtil::Get("Guild_Card_Power", {std::to_string(b.guild_power())}));
    showDigitSprites(_levelDigits.get(), b.guild_level());
    // The title number is part of the language key: title 2 reads Guild_Title_2. The leader's name
    // is player text, so its markup is escaped.
    setText(_leader, LanguageUtil::Get("Guild_Title_" + std::to_string(mGuildTitle)) +
                         gui::escapeMarkup(b.role_display().role_name()));
    setText(_leaderPower, LanguageUtil::Get("Guildd_Card_Leader_Power", {std::to_string(b.role_display().power())}));
    setText(_leaderLevel, std::to_string(b.role_display().role_lvl()));
    engine::Ref<GuildInfoCardPopup> self(this);
    m_card = engine::Ref<ui::CardBase>(showFaceCard(_face.get(), m_card.get(), b.role_display(), [self] {
        if (self) self->onLeaderFace();
    }, m_subs, kFaceDepth));
    auto table = config::ProtoManager::Instance().getProto<GuildConfig>();
    // Without a table row for the guild's level the member limit is unknown, so the label is left
    // as it was.
    if (std::optional<GuildConfig::GuildData> level = table ? table->GetGuildData(b.guild_level()) : std::nullopt)
        setText(_members, LanguageUtil::Get("Guild_Card_Num", {std::to_string(b.member_num()),
                                                               std::to_string(level->guildMember)}));
    setText(_notice, b.guild_brief().empty() ? LanguageUtil::Get("Guild_BriefInfo_Notify_NO")
                                             : gui::escapeMarkup(b.guild_brief()));
    // Shown in whole units of 10000: 9999 reads as no need, 10000 as 1 and 25000 as 2.
    setText(_needPower, b.need_role_power() < 10000
                            ? LanguageUtil::Get("Guild_Power_Need_NO")
                            : LanguageUtil::Get("Guild_Power_Need", {std::to_string(b.need_role_power() / 10000)}));
    if (std::optional<engine::Color> color = faceColor(b.role_display().face_id())) {
        if (_name) _name->setColor(*color);
        if (_leader) _leader->setColor(*color);
    }
    showButtons(!b.is_applied(), b.is_applied());
}

// ---- registration ----

void registerGuildComponents() {
    // This file's components are registered under the string names given here, and the page,
    // member, build and boss groups through their own functions, so one call covers them together.
    registerGuildPageComponents();
    engine::ComponentTypes::add<GuildBriefItem>("GuildBriefItem");
    engine::ComponentTypes::add<GuildFaceTex>("GuildFaceTex");
    engine::ComponentTypes::add<GuildSeekPopup>("GuildSeekPopup");
    engine::ComponentTypes::add<GuildPanel>("GuildPanel");
    engine::ComponentTypes::add<GuildModifyNoticePopup>("GuildModifyNoticePopup");
    engine::ComponentTypes::add<GuildLogPopup>("GuildLogPopup");
    engine::ComponentTypes::add<GuildInfoCardPopup>("GuildInfoCardPopup");
    registerGuildMemberComponents();
    registerGuildBuildComponents();
    registerGuildBossComponents();
}

}  // namespace features::guild
