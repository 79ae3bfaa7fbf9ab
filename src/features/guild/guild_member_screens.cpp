/*
 * Drives the screens for managing a guild's people: member rows, applications, the page of actions
 * on one member, the join limit and the titles. Buttons send requests, in many cases after a
 * confirming alert, and replies come back as local messages. Message handlers update
 * CachedGuildData where needed and the popups redraw from it, so the cache is the state they
 * share. What a player may do is decided by the rules classes. Member and application rows are
 * pooled and refilled, so their tap handlers are attached once and look up the current record when
 * tapped.
 */
#include "features/guild/guild_member_screens.h"

#include <algorithm>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "features/chat/chat_popup.h"
#include "features/heroes/hero_requests.h"
#include "features/social/player_name_info.h"
#include "features/social/title_manager.h"
#include "gui/event_listener.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"
#include "features/guild/guild_cache.h"
#include "features/guild/guild_config.h"
#include "features/guild/guild_manage_rules.h"
#include "features/guild/guild_paths.h"
#include "features/guild/guild_requests.h"
#include "features/guild/guild_screen_kit.h"
#include "gui/button.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_hyperlink.pb.h"
#include "ui/widgets/ui_input_restrict.h"

namespace features::guild {

using namespace guild_kit;
using core::LanguageUtil;
namespace mg = module_guild;

namespace {

// Played on accepting, appointing, swapping the leader and impeaching; refusing, demoting, kicking
// and quitting stay silent.
constexpr int kManageSound = 8087;
// The name plate's press area, title and VIP mark.
constexpr int kPlateColliderDepth = -5, kPlateSpriteDepth = 15, kPlateVipDepth = 2;

void playSound(int id) {
    // Without an audio manager the sound is skipped and the caller carries on with its request.
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound(id);
}

// The clock counts milliseconds, whereas logout times are compared in seconds, hence the division.
int64_t nowSeconds() { return core::TimeUtil::getUTCTimeNow() / 1000; }

// Guards the applications tab, the application request and the settings button, so these three
// always agree on who counts as a manager.
bool isManager(int position) { return position == E_GUILD_MEMBER_LEADER || position == E_GUILD_MEMBER_ELDER; }

}  // namespace

// Creates the face card on the first call and refills it on later ones. The caller stores the
// returned pointer and passes it in again next time; passing null again would stack a second card
// on the root. The click handler is attached at creation only and ignored on a refill, so it must
// read the current record when it runs and not capture the role shown at first.
ui::CardBase* showFaceCard(engine::GameObject* root, ui::CardBase* card, const module_define::PBRoleDisplay& role,
                           std::function<void()> onClick, engine::Subscriptions& subs, int depth, float scale) {
    if (root == nullptr) return card;
    if (card != nullptr) {
        // Without an installed creater the card keeps its old face, but it is still returned, so
        // the caller does not lose it.
        if (auto maker = ui::CardCreater::installed()) maker->setHeroCardFace(*card, role);
        return card;
    }
    card = ui::CardCreater::CreateHeroFace(role, false);
    if (card == nullptr) return nullptr;
    engine::Transform& t = card->gameObject()->transform();
    t.setParent(&root->transform(), false);
    // Position and scale are set after the parent, because both are relative to it.
    t.setLocalPosition({0, 0, 0});
    t.setLocalScale({scale, scale, scale});
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), depth);
    // The card takes the touches over its root, so it answers the face's tap itself.
    if (onClick) {
        // The subscription goes into the owner's set, which ties the handler's life to the row
        // that owns the card.
        gui::UIEventListener* listener = gui::UIEventListener::Get(*card->gameObject());
        subs += listener->subscribeClick([onClick](engine::GameObject&) { onClick(); });
    }
    return card;
}

// Same contract as showFaceCard: an existing plate is refilled and returned, and a new one is made
// only when there is none. The result is null when there is no plate yet and no root to build on,
// and callers then fall back to a plain label.
social::PlayerNameInfo* showNamePlate(engine::GameObject* root, social::PlayerNameInfo* plate,
                                      const module_define::PBRoleDisplay& role) {
    if (plate != nullptr) {
        plate->setData(&role, kPlateColliderDepth, kPlateSpriteDepth, kPlateVipDepth, false);
        return plate;
    }
    return root
               ? social::TitleManager::CreatNameInfo(&root->transform(), &role, kPlateColliderDepth,
                                                     kPlateSpriteDepth, kPlateVipDepth, false)
               : nullptr;
}

// ---- a member row ----

void GuildMemberManageItem::start() {
    // Attached once per pooled row. The row shows other members after a re-sort, so the handlers
    // capture the row and not a member.
    onChildClick(gameObject(), "ButtonManager", m_subs, [this] {
        if (onManage) onManage(*this);
    });
    onChildClick(gameObject(), "ButtonQuit", m_subs, [this] { onQuit(); });
    onChildClick(gameObject(), "ButtonTanhe", m_subs, [this] { onImpeach(); });
    onChildClick(gameObject(), "Face", m_subs, [this] { onFace(); });
}

void GuildMemberManageItem::onFace() {
    if (!m_member) return;
    const int32_t roleId = m_member->role_display().role_id();
    // The own row shows the player's team; another row asks for that role's card, whose reply
    // opens the role card.
    if (roleId == myRoleId())
        panels().ShowPopup("panels/HeroTeamPopup");
    else
        heroes::HeroRequests::RoleInfo(roleId);
}

// Returns false for a null member and leaves the row as it was. Otherwise every button and
// background is set explicitly, on or off, because a reused row still carries the state of the
// member it showed before.
bool GuildMemberManageItem::SetGuildMemberData(std::shared_ptr<mg::PBGuildMember> guildMember, int myPos) {
    if (!guildMember) return false;
    m_member = std::move(guildMember);
    m_myPos = myPos;
    engine::GameObject* go = gameObject();
    const auto& role = m_member->role_display();
    const bool own = role.role_id() == myRoleId();
    // The position comes from the caller, while the own role id and the time are read here. The
    // impeach button therefore reflects the moment of the last refresh and does not appear by
    // itself while the popup stays open.
    const GuildMemberRules::RowButtons buttons = GuildMemberRules::Buttons(myPos, myRoleId(), *m_member, nowSeconds());
    if (auto* b = findChild(go, "ButtonManager")) b->setActive(buttons.manage);
    if (auto* b = findChild(go, "ButtonQuit")) b->setActive(buttons.quit);
    if (auto* b = findChild(go, "ButtonTanhe")) b->setActive(buttons.impeach);
    if (auto* b = findChild(go, "BackOwn")) b->setActive(own);
    if (auto* b = findChild(go, "BackOther")) b->setActive(!own);
    if (auto* t = findChild(go, "Time")) t->setActive(!own);
    childText(go, "Level", LanguageUtil::Get("Guildd_Member_Level", {std::to_string(role.role_lvl())}));
    childText(go, "Power", LanguageUtil::Get("Guildd_Member_Power", {std::to_string(role.power())}));
    childText(go, "Time", GuildMemberRules::LastSeenText(m_member->last_logout_time(), nowSeconds()));
    childText(go, "Gongxian", std::to_string(m_member->contribution()));
    // Title 0 stands for no title and is drawn as a single space.
    childText(go, "Title", m_member->guild_title() != 0
                               ? LanguageUtil::Get("Guild_Title_" + std::to_string(m_member->guild_title()))
                               : std::string(" "));
    if (auto* title = findChildComponent<gui::UILabel>(go, "Title"))
        if (std::optional<engine::Color> c = faceColor(role.main_hero_id())) title->setColor(*c);
    // Another player's name, drawn as typed; the name plate shows it when it can be made.
    childText(go, "VIPRoot/Name", gui::escapeMarkup(role.role_name()));
    // The previous plate is passed in so that it is refilled. The plain name written just before
    // is hidden once a plate exists, otherwise the name would show twice.
    m_nameInfo = showNamePlate(findChild(go, "VIPRoot"), m_nameInfo.get(), role);
    if (auto* name = findChild(go, "VIPRoot/Name")) name->setActive(!m_nameInfo);
    m_card = showFaceCard(
        findChild(go, "Face"), m_card.get(), role, [this] { onFace(); }, m_subs);
    const int position = m_member->guild_position();
    auto* sprite = findChildComponent<gui::UISprite>(go, "Position");
    const bool ranked = position == E_GUILD_MEMBER_LEADER || position == E_GUILD_MEMBER_ELDER;
    // Common members have no rank sprite. It is hidden for them, since the row may have shown a
    // leader or an elder before.
    if (sprite) {
        sprite->gameObject()->setActive(ranked);
        if (ranked) sprite->setSpriteName(position == E_GUILD_MEMBER_LEADER ? "frame_mengzhu" : "frame_fumengzhu");
    }
    // Ranked rows, elders as well as the leader, use kFaceLeaderY to go with the rank sprite. The
    // z value is kept as it is.
    if (auto* face = findChild(go, "Face"))
        face->transform().setLocalPosition({kFaceX, ranked ? kFaceLeaderY : kFaceCommonY, face->transform().localPosition().z});
    return true;
}

// The wording depends on the position stored at the last refresh. The request goes out from the OK
// handler, so closing the alert any other way sends nothing, and it names the player's own role
// id, not the row's.
void GuildMemberManageItem::onQuit() {
    const bool leader = m_myPos == E_GUILD_MEMBER_LEADER;
    auto data = alert(LanguageUtil::Get(leader ? "Guild_Quit_PlayerInfo" : "Guild_Quit_Common"), true);
    data->title.clear();
    data->okHandler = action([] { GuildRequests::GuildMemberManagerReq(module_define::E_GUILD_MEMBER_QUIT, myRoleId()); });
    panels().ShowAlert(data);
}

// The alert names the leader from the row, but the request carries no role id. The name is escaped
// because it becomes part of the alert's text.
void GuildMemberManageItem::onImpeach() {
    if (!m_member) return;
    auto data = alert(LanguageUtil::Get("Guild_Tanhe_Common", {gui::escapeMarkup(m_member->role_display().role_name())}), true);
    data->title.clear();
    data->okHandler = action([] {
        GuildRequests::ImpeachGuildLeaderReq();
        playSound(kManageSound);
    });
    panels().ShowAlert(data);
}

// ---- an application row ----

void GuildMemberApplyItem::start() {
    // Agreeing and refusing share one callback and differ in the code they pass. The role id is
    // read at tap time, so a reused row answers for the applicant it shows now.
    onChildClick(gameObject(), "ButtonAgree", m_subs, [this] {
        playSound(kManageSound);
        if (onHandle) onHandle(m_roleId, GUILD_JOIN_ACCEPT);
    });
    onChildClick(gameObject(), "ButtonRefuse", m_subs, [this] {
        if (onHandle) onHandle(m_roleId, GUILD_JOIN_REFUSE);
    });
}

void GuildMemberApplyItem::SetGuildMemberApply(std::shared_ptr<mg::PBGuildApplication> guildMember) {
    m_apply = std::move(guildMember);
    if (!m_apply) return;
    // Kept apart from the record, because the two buttons pass on nothing but this id.
    m_roleId = m_apply->role_id();
    engine::GameObject* go = gameObject();
    childText(go, "Level", LanguageUtil::Get("Guildd_Member_Level2", {std::to_string(m_apply->role_level())}));
    childText(go, "Name", gui::escapeMarkup(m_apply->role_name()));
    childText(go, "Power", LanguageUtil::Get("Guildd_Member_Power", {std::to_string(m_apply->power())}));
    const int vip = m_apply->role_display().vip_lvl();
    engine::GameObject* vipRoot = findChild(go, "Vip");
    // Digits are drawn from level 1 up. At level 0 the whole mark is hidden, so digits left over
    // from an earlier applicant cannot show.
    if (vipRoot) vipRoot->setActive(vip >= 1);
    if (vip >= 1) showDigitSprites(vipRoot, vip);
    if (auto* month = findChild(go, "MonthCard"))
        month->setActive(vip >= 1 && m_apply->role_display().is_month_active() == 1);
    // No click handler is passed, so tapping an applicant's face does nothing here, unlike in a
    // member row.
    m_card =
        showFaceCard(findChild(go, "Face"), m_card.get(), m_apply->role_display(), nullptr, m_subs);
}

// ---- the manage page ----

void ManagePage::start() {
    onChildClick(gameObject(), "ButtonAppoint", m_subs, [this] { onAppoint(); });
    onChildClick(gameObject(), "ButtonDissoveAppoint", m_subs, [this] { onDemote(); });
    onChildClick(gameObject(), "ButtonSwap", m_subs, [this] { onSwap(); });
    onChildClick(gameObject(), "ButtonKick", m_subs, [this] { onKick(); });
    onChildClick(gameObject(), "ButtonSetTitle", m_subs, [this] { onSetTitle(); });
    // A tap anywhere else on the page forgets the member.
    onChildClick(gameObject(), "Mask", m_subs, [this] { hide(); });
}

// Forgetting the member also disarms the buttons, since confirm and onSetTitle return without one.
// An alert that is already open keeps working, because it holds its own copy of the role id.
void ManagePage::hide() {
    m_member.reset();
    m_state = -1;
    gameObject()->setActive(false);
}

// Fills the page for one member as seen by a player at position pos. The caller must place the
// page first, because the raise below is added to its current position.
void ManagePage::inite(std::shared_ptr<mg::PBGuildMember> guildmember, int pos) {
    m_member = std::move(guildmember);
    m_pos = pos;
    const GuildMemberRules::ManagePage page =
        GuildMemberRules::Page(pos, m_member ? m_member->guild_position() : 0);
    // A missing member and a pair of positions without allowed actions, such as two elders, end
    // the same way: the page is hidden and its state cleared.
    if (!m_member || !page.shown) {
        hide();
        return;
    }
    gameObject()->setActive(true);
    m_state = page.state;
    engine::GameObject* go = gameObject();
    for (auto [name, shown] : {std::pair{"ButtonAppoint", page.appoint}, {"ButtonDissoveAppoint", page.demote},
                               {"ButtonSwap", page.swap}, {"ButtonKick", page.kick}, {"ButtonSetTitle", page.title}})
        if (auto* b = findChild(go, name)) b->setActive(shown);
    const GuildMemberRules::PageState st = GuildMemberRules::State(page.state);
    if (auto* s = findChildComponent<gui::UISprite>(go, "Bg0"))
        s->setHeight(static_cast<int>(st.height0));
    if (auto* s = findChildComponent<gui::UISprite>(go, "Bg1"))
        s->setHeight(static_cast<int>(st.height1));
    // Moves the button vertically to fit the height of the background; x and z keep the values of
    // the layout.
    if (page.appoint)
        if (auto* b = findChild(go, "ButtonAppoint")) {
            engine::Vec3 p = b->transform().localPosition();
            b->transform().setLocalPosition({p.x, st.appointY, p.z});
        }
    // Relative and never undone here. An elder opening a common member's page moves it up by 75,
    // and without a fresh position before each call repeated openings would creep upwards.
    if (page.raise != 0) {
        engine::Vec3 p = go->transform().localPosition();
        go->transform().setLocalPosition({p.x, p.y + page.raise, p.z});
    }
}

// Shared by the four actions that need a confirmation. The role id is copied into the OK handler,
// so the request still goes to the member named in the alert even if the page is hidden or moves
// on to another member in the meantime.
void ManagePage::confirm(const char* key, std::function<void(int32_t)> onOk) {
    if (!m_member) return;
    const int32_t roleId = m_member->role_display().role_id();
    auto data = alert(LanguageUtil::Get(key, {gui::escapeMarkup(m_member->role_display().role_name())}), true);
    data->title.clear();
    data->okHandler = action([onOk = std::move(onOk), roleId] { onOk(roleId); });
    panels().ShowAlert(data);
}

// Promotion has a request of its own, while demoting, swapping and kicking go through
// GuildMemberManagerReq with different action codes.
void ManagePage::onAppoint() {
    confirm("Guild_Appoint_Elder_Alert", [](int32_t roleId) {
        GuildRequests::AppointGuildPositionReq(module_define::E_GUILD_MEMBER_ELDER, roleId);
        playSound(kManageSound);
    });
}

void ManagePage::onDemote() {
    confirm("Guild_Dissove_Appoint_Elder_Alert", [](int32_t roleId) {
        GuildRequests::GuildMemberManagerReq(module_define::E_GUILD_MEMBER_DEMOTION, roleId);
    });
}

void ManagePage::onSwap() {
    confirm("Guild_Appoint_Swap_Alert", [](int32_t roleId) {
        GuildRequests::GuildMemberManagerReq(module_define::E_GUILD_MEMBER_SWAP_LEADER, roleId);
        playSound(kManageSound);
    });
}

void ManagePage::onKick() {
    confirm("Guild_Member_Kick", [](int32_t roleId) {
        GuildRequests::GuildMemberManagerReq(module_define::E_GUILD_MEMBER_KICK, roleId);
    });
}

// The title popup requires these three keys, with the numbers as int and the name as a string. If
// one is missing it stays empty and its confirm button does nothing. The name is passed raw and
// escaped there when drawn, so escaping it here would do it twice.
void ManagePage::onSetTitle() {
    if (!m_member) return;
    core::BundlePtr b = core::Bundle::create();
    b->setValue("guild_title", static_cast<int>(m_member->guild_title()));
    b->setValue("roleid", static_cast<int>(m_member->role_display().role_id()));
    b->setValue("rolename", m_member->role_display().role_name());
    panels().ShowPopup(guild::kAppointPopup, b);
}

// ---- the member popup ----

void GuildMemberManagePopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildMemberManagePopup::bindWidgets() {
    m_btnMember = bindObject("Tabs/Member");
    m_btnMemberCheck = bindObject("Tabs/MemberCheck");
    m_member = bindObject("Member");
    // The template sits inside the rows root, and the copies are placed beside it under the same
    // parent.
    m_memberRoot = bindObject("Member/Rows");
    m_memberTemplate = bindObject("Member/Rows/Item");
    m_memberCheck = bindObject("MemberCheck");
    m_applyRoot = bindObject("MemberCheck/Rows");
    m_applyTemplate = bindObject("MemberCheck/Rows/Item");
    m_labelMemberNum = bind<gui::UILabel>("MemberNum");
    m_btnClose = bindObject("ButtonClose");
    m_btnShare = bindObject("ButtonShare");
    m_btnSet = bindObject("ButtonSet");
    m_popup = bindObject("Member/ManagePage");
    m_page = bind<ManagePage>("Member/ManagePage");
}

void GuildMemberManagePopup::bindEvents() {
    onClick(m_btnClose.get(), [this] { panels().ClosePopup(gameObject()); });
    onClick(m_btnMember.get(), [this] { SelectTab(Member); });
    onClick(m_btnMemberCheck.get(), [this] { onApplicationsTab(); });
    onClick(m_btnShare.get(), [this] { onShare(); });
    onClick(m_btnSet.get(), [this] { onSettings(); });
    using core::MsgID;
    // Redraws after a change to the cached members. It is ignored until initialize has succeeded,
    // because before that the member limit and the cache have not been checked. The page is hidden
    // at the end, since its member may have left, changed position or moved to another row.
    subscribe(MsgID::GUILD_MEMEBER_MANAGER_POPUP_RF, [this](int32_t, const core::BundlePtr&) {
        if (!m_inited) return;
        RefreshMemberItems();
        RefreshApplyTabButton();
        RefreshMemberNum();
        if (m_page) m_page->hide();
    });
    subscribe(MsgID::GUILD_APPLICANT_MANAGE_INIT, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgGetGuildApplicationRes>>(guild::kRes) : nullptr;
        if (!res) return;
        // The server sends the whole list: an empty one means every application was handled.
        std::vector<CachedGuildData::ApplyPtr> list;
        // The entries point into the reply and share its ownership, so nothing is copied and the
        // reply lives for as long as one entry does. The cast removes the const that the bundle
        // added, because the cache's pointer type is not const.
        for (const auto& a : res->application_list().application_list())
            list.emplace_back(res, const_cast<mg::PBGuildApplication*>(&a));
        CachedGuildData::Instance().InitGuildApplyList(list);
        RefreshApplyItems();
        RefreshMemberNum();
    });
    subscribe(MsgID::GUILD_APPLICANT_MANAGE_RES, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgHandleGuildApplicationRes>>(guild::kRes) : nullptr;
        if (!res) return;
        // Removes one applicant by role id and redraws. Handling several in a row therefore needs
        // no new request for the list.
        CachedGuildData::Instance().DeleteGuildApplyMember(res->role_id());
        RefreshApplyItems();
    });
    // Sent once a title has been set. The page is closed because it was opened for the member as
    // they were before the change.
    subscribe(MsgID::GUILD_MEMBER_ITEM_RES, [this](int32_t, const core::BundlePtr&) {
        if (m_page) m_page->hide();
    });
}

bool GuildMemberManagePopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

// Both templates are hidden before any check, so a popup that gives up early shows no sample rows.
// The early returns come before m_inited is set, which keeps later refresh messages from acting on
// a guild that is not there.
void GuildMemberManagePopup::initialize(const core::BundlePtr&) {
    if (m_memberTemplate) m_memberTemplate->setActive(false);
    if (m_applyTemplate) m_applyTemplate->setActive(false);
    CachedGuildData& cache = CachedGuildData::Instance();
    if (!cache.hasDetail() || cache.MemberList().empty()) {
        engine::Log::error("GuildMemberManagePopup : GuildMemberList can not be null.");
        return;
    }
    const mg::PBGuildBriefInfo* brief = cache.BriefInfo();
    if (!brief) {
        engine::Log::error("GuildMemberManagePopup : mBriefinfo can not be null.");
        return;
    }
    m_inited = true;
    if (m_page) m_page->hide();
    auto table = config::ProtoManager::Instance().getProto<GuildConfig>();
    // When the level has no row in the table, the limit keeps its earlier value and the popup
    // still opens.
    if (auto level = table ? table->GetGuildData(brief->guild_level()) : std::nullopt) mMemberNumMax = level->guildMember;
    RefreshApplyTabButton();
    // Keeps a tab chosen earlier and falls back to the member tab. The index is reset to None
    // first, because SelectTab returns at once for the current tab and would then leave the
    // widgets unset.
    const int tab = mTabIndex == None ? Member : mTabIndex;
    mTabIndex = None;
    SelectTab(tab);
    RefreshMemberItems();
    RefreshMemberNum();
    // Only managers may see applications; a common member's request would only be refused.
    if (isManager(cache.GetMyPosition())) GuildRequests::GetGuildApplicationReq();
}

// Deliberately does nothing: redraws are driven by the messages subscribed in bindEvents.
void GuildMemberManagePopup::refresh() {}

// Shows one tab's widgets and hides the other's. The member count and the settings button belong
// to the applications tab, where it matters how many places are left.
void GuildMemberManagePopup::SelectTab(int tab) {
    if (tab == None || tab == mTabIndex) return;
    mTabIndex = tab;
    setShown(m_member, tab == Member);
    setShown(m_memberCheck, tab == MemberCheck);
    if (m_labelMemberNum) m_labelMemberNum->gameObject()->setActive(tab == MemberCheck);
    setShown(m_btnSet, tab == MemberCheck);
}

// The position is read from the cache on every tap, so a player demoted while the popup is open
// gets the notice and is sent to the member tab, even if the button is still visible.
void GuildMemberManagePopup::onApplicationsTab() {
    if (isManager(CachedGuildData::Instance().GetMyPosition())) {
        SelectTab(MemberCheck);
        return;
    }
    toast(LanguageUtil::Get("Guild_MemberApply_Manage"));
    SelectTab(Member);
}

void GuildMemberManagePopup::RefreshApplyTabButton() {
    setShown(m_btnMemberCheck, isManager(CachedGuildData::Instance().GetMyPosition()));
}

// The count is the size of the cached list, shown against the limit for the guild's level.
void GuildMemberManagePopup::RefreshMemberNum() {
    setText(m_labelMemberNum,
            LanguageUtil::Get("Guildd_Member_Num", {std::to_string(CachedGuildData::Instance().MemberList().size()),
                                                    std::to_string(mMemberNumMax)}));
}

// Sorts the cached members and lays them out from the top, reusing rows. An empty list is treated
// as an error and leaves the rows untouched, because a guild has at least the player in it.
void GuildMemberManagePopup::RefreshMemberItems() {
    CachedGuildData& cache = CachedGuildData::Instance();
    std::vector<CachedGuildData::MemberPtr>& list = cache.MemberList();
    if (list.empty()) {
        engine::Log::error("the MemberList is null");
        return;
    }
    // The list is a reference into the cache, so this reorders the cached list itself, and other
    // readers of MemberList see the new order too.
    GuildMemberRules::SortMembers(list);
    // Every row is hidden first and the ones in use are shown again below, which takes care of a
    // shrinking list: with 30 rows and 28 members the last two stay hidden. Hiding is done by
    // scale, and shownMembers relies on that.
    for (auto& row : m_memberRows)
        if (row) setShownByScale(row->gameObject(), false);
    if (!m_memberTemplate || !m_memberRoot) return;
    const int myPos = cache.GetMyPosition();
    size_t k = 0;
    for (const CachedGuildData::MemberPtr& member : list) {
        if (!member) continue;  // a missing record takes no place
        // Grows the pool by one copy when it is used up. Rows are not destroyed here when the list
        // shrinks, so their number is the largest member count drawn so far.
        if (k >= m_memberRows.size()) {
            engine::GameObject* go = engine::instantiate(*m_memberTemplate, m_memberRoot.get());
            go->setActive(true);
            go->setName("Row" + std::to_string(k));
            auto* item = go->getComponent<GuildMemberManageItem>();
            if (!item) item = go->addComponent<GuildMemberManageItem>();
            m_memberRows.emplace_back(item);
        }
        GuildMemberManageItem* row = m_memberRows[k].get();
        row->SetGuildMemberData(member, myPos);
        // The row keeps a reference that can be tested instead of a bare this, so a tap that comes
        // after the popup has gone is dropped.
        engine::Ref<GuildMemberManagePopup> self(this);
        row->onManage = [self](GuildMemberManageItem& r) {
            if (self) self->OpenManagePage(r);
        };
        // Rows run downwards from -4: row 0 lies at -4 and row 2 at -4 minus two pitches.
        row->transform().setLocalPosition({0, -kRowPitch * static_cast<float>(k) - 4, 0});
        setShownByScale(row->gameObject(), true);
        ++k;
    }
}

// Follows the same pooling as the member rows, with two differences: the server's order is kept,
// and an empty list is normal and just hides all rows.
void GuildMemberManagePopup::RefreshApplyItems() {
    const auto& list = CachedGuildData::Instance().ApplyList();
    for (auto& row : m_applyRows)
        if (row) setShownByScale(row->gameObject(), false);
    if (!m_applyTemplate || !m_applyRoot) return;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i >= m_applyRows.size()) {
            engine::GameObject* go = engine::instantiate(*m_applyTemplate, m_applyRoot.get());
            go->setActive(true);
            go->setName("Row" + std::to_string(i));
            auto* item = go->getComponent<GuildMemberApplyItem>();
            if (!item) item = go->addComponent<GuildMemberApplyItem>();
            m_applyRows.emplace_back(item);
        }
        GuildMemberApplyItem* row = m_applyRows[i].get();
        row->SetGuildMemberApply(list[i]);
        row->onHandle = [](int32_t roleId, int type) {
            // A negative id cannot belong to an applicant, so it is logged and no request is sent.
            if (roleId < 0) {
                engine::Log::error("Handle guild applicant role id error : " + std::to_string(roleId));
                return;
            }
            GuildRequests::HandleGuildApplicationReq(roleId, type);
        };
        row->transform().setLocalPosition({0, -kRowPitch * static_cast<float>(i), 0});
        setShownByScale(row->gameObject(), true);
    }
}

void GuildMemberManagePopup::OpenManagePage(GuildMemberManageItem& row) {
    if (!m_page || !m_member) return;
    // Beside the tapped row, in the member tab's space.
    const engine::Vec3 world = row.transform().position();
    // The order matters: this sets an absolute position, and inite then adds its raise to it. The
    // other way round the raise would be lost.
    m_page->transform().setPosition(world);
    m_page->inite(row.member(), CachedGuildData::Instance().GetMyPosition());
}

// Sends a chat line with a link to the guild. The guild's name goes in twice, in the sentence and
// as a link parameter, while the jump parameter carries its id as text.
void GuildMemberManagePopup::onShare() {
    const mg::PBGuildBriefInfo* brief = CachedGuildData::Instance().BriefInfo();
    if (!brief) return;
    module_chat::PBChatContent content;
    content.set_channel_type(1);  // the public channel
    content.set_content(LanguageUtil::Get("Guild_Member_Share_ToChat", {brief->guild_name()}));
    content.set_content_type(4);  // a hyperlink
    module_hyperlink::PBHyperLink* link = content.mutable_hyperlink();
    link->set_tpl_id(1022);
    link->add_jump_param(std::to_string(brief->guild_id()));
    module_hyperlink::PBHyperLinkParam* param = link->add_link_param();
    param->set_key(100);
    param->set_value(brief->guild_name());
    chat::ChatPopup::SendMessage(content);
}

void GuildMemberManagePopup::onSettings() {
    // Checked again on the tap, since the button's visibility follows the selected tab and not the
    // player's position.
    if (!isManager(CachedGuildData::Instance().GetMyPosition())) return;
    const mg::PBGuildBriefInfo* brief = CachedGuildData::Instance().BriefInfo();
    if (!brief) {
        engine::Log::error("GuildMemberPage : guild brief info is null. This should never happen.");
        return;
    }
    panels().ShowPopup(guild::kApplyLimitPopup);
}

// Counts the rows with a positive x scale. The size of the pool would be wrong, since it also
// includes rows that are hidden but kept for reuse.
size_t GuildMemberManagePopup::shownMembers() const {
    return static_cast<size_t>(std::count_if(m_memberRows.begin(), m_memberRows.end(), [](const auto& r) {
        return r && r->transform().localScale().x > 0;
    }));
}

size_t GuildMemberManagePopup::shownApplications() const {
    return static_cast<size_t>(std::count_if(m_applyRows.begin(), m_applyRows.end(), [](const auto& r) {
        return r && r->transform().localScale().x > 0;
    }));
}

// ---- the apply-limit popup ----

void GuildApplyLimitPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildApplyLimitPopup::bindWidgets() {
    // The tab constants serve as array indices and are also compared with the apply type from the
    // server, so their values must match the protocol's.
    m_tabs[Auto] = bindObject("Tabs/Auto");
    m_tabs[Check] = bindObject("Tabs/Check");
    m_tabs[Deny] = bindObject("Tabs/Deny");
    m_input = bind<gui::UIInput>("Input");
    m_confirm = bindObject("ButtonConfirm");
    m_close = bindObject("ButtonClose");
}

void GuildApplyLimitPopup::bindEvents() {
    // k is captured by value; by reference, the handlers would refer to a loop variable that no
    // longer exists.
    for (int k = Auto; k <= Deny; ++k) onClick(m_tabs[k].get(), [this, k] { SelectTab(k); });
    onClick(m_confirm.get(), [this] { onConfirm(); });
    onClick(m_close.get(), [this] { panels().ClosePopup(gameObject()); });
    // The popup closes on the reply and not on the confirm tap, so a request that gets no answer
    // leaves it open with the input intact. The values the server reports are stored, not the ones
    // typed.
    subscribe(core::MsgID::GUILD_APPLY_LIMIT_RES, [this](int32_t, const core::BundlePtr& b) {
        auto res = b ? b->getValue<std::shared_ptr<const mg::PBMsgGuildApplyLevelLimitRes>>(guild::kRes) : nullptr;
        if (!res || !mBriefInfo) return;
        // mBriefInfo points at the cached record, so the new rule is visible to other screens
        // without another request.
        mBriefInfo->set_apply_type(res->apply_type());
        mBriefInfo->set_need_role_power(res->power_limit());
        toast(LanguageUtil::Get("Guild_Apply_Limmit_Success"));
        panels().ClosePopup(gameObject());
    });
}

bool GuildApplyLimitPopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

// Without a guild record it returns before the input is set up, and the null pointer then makes
// onConfirm do nothing.
void GuildApplyLimitPopup::initialize(const core::BundlePtr&) {
    mBriefInfo = CachedGuildData::Instance().BriefInfo();
    if (!mBriefInfo) {
        engine::Log::error("the brief info is null");
        return;
    }
    if (m_input) {
        m_input->setValidator(ui::UIInputRestrict().AddExcepts("%/\\*.+- ").SetMaxUnicodeBytes(6).validator());
        m_input->setCharacterLimit(GuildApplyLimitRules::GUILD_POWERLIMIT_LENGTH);
        m_input->setDefaultText(LanguageUtil::Get("Guild_Application_PowerLabel"));
        // The field holds units of ten thousand: a stored 250000 appears as 25, and a stored 0
        // leaves it empty so that the default text can show.
        m_input->setValue(GuildApplyLimitRules::ShownLimit(mBriefInfo->need_role_power()));
    }
    mApplyType = mBriefInfo->apply_type();
    static const char* const kKeys[] = {"Guild_Apply_Limit_Auto", "Guild_Apply_Limit_Check", "Guild_Apply_Limit_Deny"};
    for (int k = Auto; k <= Deny; ++k) childText(m_tabs[k].get(), "Label", LanguageUtil::Get(kKeys[k]));
    if (mApplyType < Auto || mApplyType > Deny) engine::Log::error("GuildApplyLimitPopup : Apply type error....");
    SelectTab(mApplyType);
}

// Selecting a tab also sets the type that a confirm will send. Types outside the three tabs change
// nothing and leave the marks as they are.
void GuildApplyLimitPopup::SelectTab(int tab) {
    if (tab < Auto || tab > Deny || tab == mTabIndex) return;
    mTabIndex = tab;
    mApplyType = tab;
    for (int k = Auto; k <= Deny; ++k)
        if (auto* mark = findChild(m_tabs[k].get(), "Checked")) mark->setActive(k == tab);
}

void GuildApplyLimitPopup::onConfirm() {
    if (!mBriefInfo || !m_input) return;
    const std::string text = m_input->value();
    // Text that cannot be sent comes back as -1. 0 is a valid result and means no limit, so the
    // test below is for negative values and not for falsehood.
    const int32_t limit = GuildApplyLimitRules::LimitToSend(text, mBriefInfo->need_role_power());
    if (limit < 0) {
        toast(LanguageUtil::Get("Guild_Apply_Limit_Toast"));
        return;
    }
    // A request goes out when the type or the limit differs from the cached record. With 250000
    // stored, "25" and the same tab give the notice, while "30" sends 300000.
    if (mApplyType != mBriefInfo->apply_type() || limit != mBriefInfo->need_role_power()) {
        GuildRequests::GuildApplyLevelLimitReq(mApplyType, limit);
        return;
    }
    toast(LanguageUtil::Get("Guild_Apply_Limit_Toast3"));
}

// ---- the title popup ----

void GuildAppointItem::Init(GuildAppointPopup& popup, int titleId) {
    // Held as a reference that can be tested, because Remark runs from a delayed message and the
    // popup may be gone by then.
    m_popup = engine::Ref<GuildAppointPopup>(&popup);
    mTitleId = titleId;
    mSelected = false;
    if (auto* mark = findChild(gameObject(), "Mark")) mark->setActive(false);
    childText(gameObject(), "Name", LanguageUtil::Get("Guild_Title_" + std::to_string(titleId)));
}

void GuildAppointItem::start() {
    onChildClick(gameObject(), "", m_subs, [this] { onTouch(); });
    // The rows listen for the shared choice, which is how the row chosen before loses its mark
    // when another one is tapped.
    m_subs += core::MsgManager::Instance().subscribe(core::MsgID::GUILD_APPOINT_ITEM_RES,
                                                     [this](int32_t, const core::BundlePtr&) { Remark(); }, this);
}

// The mark is derived from the popup's choice and not toggled, so at most one title stays marked
// however many messages arrive.
void GuildAppointItem::Remark() {
    mSelected = m_popup && m_popup->SelectedTitle() == mTitleId;
    if (auto* mark = findChild(gameObject(), "Mark")) mark->setActive(mSelected);
}

void GuildAppointItem::onTouch() {
    if (!m_popup) return;
    // From the shared choice, not the row's own mark: the other rows re-mark a moment later.
    m_popup->SetSelectedTitle(GuildTitleRules::Toggle(m_popup->SelectedTitle(), mTitleId));
    // This row is marked at once for a quick response; the delayed message then repeats it without
    // effect.
    Remark();
    m_popup->RefreshChosenLabel();
}

void GuildAppointPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildAppointPopup::bindWidgets() {
    m_template = bindObject("Rows/Item");
    m_tip = bind<gui::UILabel>("Tip");
    m_chosen = bind<gui::UILabel>("Chosen");
    m_confirm = bindObject("ButtonConfirm");
    m_cancel = bindObject("ButtonCancel");
    m_close = bindObject("ButtonClose");
}

void GuildAppointPopup::bindEvents() {
    onClick(m_confirm.get(), [this] { onConfirm(); });
    onClick(m_cancel.get(), [this] { panels().ClosePopup(gameObject()); });
    onClick(m_close.get(), [this] { panels().ClosePopup(gameObject()); });
}

bool GuildAppointPopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

void GuildAppointPopup::initialize(const core::BundlePtr& bundle) {
    // Returning here leaves m_ready unset, so onConfirm cannot send a request for role id 0 or a
    // stale one.
    if (!bundle || !bundle->contains("guild_title") || !bundle->contains("roleid") || !bundle->contains("rolename"))
        return;
    mguildTitle = bundle->getValue<int>("guild_title");
    mroleId = bundle->getValue<int>("roleid");
    mroleName = bundle->getValue<std::string>("rolename");
    if (m_template) {
        const engine::Vec3 origin = m_template->transform().localPosition();
        // Makes 22 rows for titles 3 to 24, two to a line. Row 5 carries title 8 and sits 242 to
        // the right of the template and 152 below it.
        for (int i = 0; i < GuildTitleRules::kRows; ++i) {
            engine::GameObject* go = engine::instantiate(*m_template, m_template->transform().parent()
                                                                          ? m_template->transform().parent()->gameObject()
                                                                          : nullptr);
            go->setActive(true);
            go->setName("Title" + std::to_string(GuildTitleRules::kFirstOffered + i));
            go->transform().setLocalPosition(
                {origin.x + GuildTitleRules::RowX(i), origin.y + GuildTitleRules::RowY(i), origin.z});
            go->transform().setLocalScale({1, 1, 1});
            auto* item = go->getComponent<GuildAppointItem>();
            if (!item) item = go->addComponent<GuildAppointItem>();
            item->Init(*this, GuildTitleRules::kFirstOffered + i);
            m_rows.emplace_back(item);
        }
        // Hidden after the loop, once the copies have been taken from it.
        m_template->setActive(false);
    }
    m_ready = true;
    // The member's present title starts as the choice, so its row gets marked and tapping it
    // clears the title.
    SetSelectedTitle(mguildTitle);
    const auto& base = app::PlayerData::Instance().guildBase;
    // Without a guild record of the player's own the title counts as 0, and the tip shows a space
    // in its place.
    const int ownTitle = base ? base->guild_title() : 0;
    setText(m_tip, LanguageUtil::Get("Guild_SetTitle_Tip",
                                     {ownTitle != 0 ? LanguageUtil::Get("Guild_Title_" + std::to_string(ownTitle)) : " ",
                                      gui::escapeMarkup(mroleName)}));
    RefreshChosenLabel();
}

// Stores the choice and tells the rows 0.04 later. SelectedTitle already returns the new value in
// between, so code that runs right after a tap must read it there and not from the rows' marks.
void GuildAppointPopup::SetSelectedTitle(int title) {
    m_selectedTitle = title;
    core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_APPOINT_ITEM_RES, nullptr, 0.04);
}

void GuildAppointPopup::RefreshChosenLabel() {
    setText(m_chosen, LanguageUtil::Get("Guild_Title", {m_selectedTitle != 0
                                                             ? LanguageUtil::Get("Guild_Title_" + std::to_string(m_selectedTitle))
                                                             : std::string(" ")}));
}

// Returns null for a title that is not offered, such as 0 or 2.
GuildAppointItem* GuildAppointPopup::row(int titleId) const {
    for (const auto& r : m_rows)
        if (r && r->titleId() == titleId) return r.get();
    return nullptr;
}

void GuildAppointPopup::onConfirm() {
    if (!m_ready) return;
    // Compared with the title the member had when the popup opened. A choice of 0 is a real change
    // for a member with a title and is sent as such, which takes the title away.
    if (m_selectedTitle == mguildTitle) {
        toast(LanguageUtil::Get("Guild_Apply_Limit_Toast3"));
        return;
    }
    GuildRequests::GuildMemberSetTitle(m_selectedTitle, mroleId);
    // Closes straight away, unlike the apply-limit popup. The reply is handled by the member
    // popup, which then hides its manage page.
    panels().ClosePopup(gameObject());
}

void registerGuildMemberComponents() {
    engine::ComponentTypes::add<GuildMemberManageItem>("GuildMemberManageItem");
    engine::ComponentTypes::add<GuildMemberApplyItem>("GuildMemberApplyItem");
    engine::ComponentTypes::add<ManagePage>("ManagePage");
    engine::ComponentTypes::add<GuildMemberManagePopup>("GuildMemberManagePopup");
    engine::ComponentTypes::add<GuildApplyLimitPopup>("GuildApplyLimitPopup");
    engine::ComponentTypes::add<GuildAppointItem>("GuildAppointItem");
    engine::ComponentTypes::add<GuildAppointPopup>("GuildAppointPopup");
}

}  // namespace features::guild
