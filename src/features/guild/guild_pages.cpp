/*
 * Draws guild data into prefab widgets and turns taps into server requests or popups. A page
 * receives the guild record and the member list in one call, finds the player's own record in that
 * list, and derives from its position which buttons show and which taps work. Lists are built by
 * copying a hidden template row, and each row or head then holds a shared pointer to the record it
 * shows. Popups get their input through a bundle of named values, so the keys written by a page
 * must match those read in the popup's initialize. The applicant list takes a longer path: the
 * page sends a request, waits for a message carrying the reply, and only then opens the popup.
 */
#include "features/guild/guild_pages.h"

#include <cmath>
#include <string>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/guild/guild_config.h"
#include "features/guild/guild_constant.h"
#include "features/guild/guild_face_tex.h"
#include "features/guild/guild_paths.h"
#include "features/guild/guild_requests.h"
#include "features/guild/guild_rules.h"
#include "features/guild/guild_screen_kit.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/slider.h"
#include "gui/sprite.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_guild.pb.h"

namespace features::guild {

using namespace guild_kit;
using core::LanguageUtil;
namespace mg = module_guild;

namespace {

// Empty both when the guild table is not available and when it has no row for the level, so
// callers handle the two alike: the header keeps what it shows, while the applicant popup falls
// back to a limit of 1.
std::optional<GuildConfig::GuildData> levelRow(int level) {
    auto table = config::ProtoManager::Instance().getProto<GuildConfig>();
    return table ? table->GetGuildData(level) : std::nullopt;
}

// Row copies of a hidden template under its parent, placed one pitch apart downwards; rows
// beyond `count` are destroyed.
template <typename Item>
void layRows(engine::GameObject* templ, std::vector<engine::Ref<Item>>& rows, size_t count, float pitch) {
    // Without a template the rows stay as they are, so after a first call the vector can be
    // shorter than `count`; callers index rows by the vector's own size.
    if (templ == nullptr) return;
    templ->setActive(false);
    // Surplus rows go from the back, so the surviving ones keep their index, name and position.
    // With 5 rows and a count of 3, Row4 goes first, then Row3.
    while (rows.size() > count) {
        if (rows.back()) engine::destroy(rows.back()->gameObject());
        rows.pop_back();
    }
    engine::GameObject* parent = templ->transform().parent() ? templ->transform().parent()->gameObject() : nullptr;
    for (size_t i = 0; i < count; ++i) {
        // An existing slot whose reference has become empty is refilled in place, which keeps the
        // later rows at their indexes.
        if (i >= rows.size() || !rows[i]) {
            engine::GameObject* go = engine::instantiate(*templ, parent);
            go->setName("Row" + std::to_string(i));
            // The template must carry an Item component, because the row is dereferenced just
            // below.
            Item* item = go->getComponent<Item>();
            if (i < rows.size()) rows[i] = engine::Ref<Item>(item);
            else rows.emplace_back(item);
        }
        engine::GameObject* go = rows[i]->gameObject();
        // Needed for reused rows as well as new ones: a member item hides its own object when it
        // is given no member.
        go->setActive(true);
        // The offset is measured from the template each time, not from the previous row. With a
        // pitch of 80 and a template at y 0, the rows sit at 0, -80 and -160.
        const engine::Vec3 p = templ->transform().localPosition();
        go->transform().setLocalPosition({p.x, p.y - pitch * static_cast<float>(i), p.z});
    }
}

// A tap on the object itself.
void onSelfClick(engine::GameObject& go, engine::Subscriptions& subs, std::function<void()> fn) {
    subs += gui::UIEventListener::Get(go)->subscribeClick([fn = std::move(fn)](engine::GameObject&) { fn(); }, &go);
}

}  // namespace

// ---- the header ----

void GuildBriefInfo::SetGuildBriefInfo(const mg::PBGuildBriefInfo* b) {
    if (b == nullptr) return;
    // The table row is fetched before any label is written because the members label needs its
    // limit. Returning here leaves the whole header as it was instead of half updated.
    const std::optional<GuildConfig::GuildData> row = levelRow(b->guild_level());
    if (!row) return;
    engine::GameObject* go = gameObject();
    if (engine::GameObject* group = findChild(go, "LevelDigits")) {
        setShownByScale(group, true);
        showDigitSprites(group, b->guild_level());
    }
    // Only the guild name is escaped, so markup characters in it appear as text; the server name
    // is joined in front of it unchanged.
    childText(go, "Name", GuildConstant::GetServerNameByEratingId(b->erating_id()) + gui::escapeMarkup(b->guild_name()));
    childText(go, "Id", LanguageUtil::Get("Guildd_Member_ID", {std::to_string(b->guild_id())}));
    childText(go, "Power", LanguageUtil::Get("Guild_Power", {std::to_string(b->guild_power())}));
    childText(go, "Members", LanguageUtil::Get("Guildd_Member_Num", {std::to_string(b->member_num()),
                                                                     std::to_string(row->guildMember)}));
    const GuildExpBar bar = GuildExpProgress(b->guild_level(), b->cur_guild_exp());
    // A have of 250 and a need of 1000 give 0.25. A need of 0 or less shows a full bar, which also
    // avoids the division by zero. The quotient is taken in double and narrowed to float
    // afterwards.
    if (auto* progress = findChildComponent<gui::UIProgressBar>(go, "Bar"))
        progress->setValue(bar.need > 0 ? static_cast<float>(static_cast<double>(bar.have) / static_cast<double>(bar.need)) : 1.0f);
    childText(go, "Exp", LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(bar.have), std::to_string(bar.need)}));
}

// ---- the overview page ----

void GuildManagerHead::InitBaseInfo(int index, Click onClick) {
    m_index = index;
    m_onClick = std::move(onClick);
}

// Valid indexes run from 0 to 4. A head that never went through InitBaseInfo still holds -1 and
// fails this check, which is how onTap rejects it.
int GuildManagerHead::Index() const {
    if (m_index < 0 || m_index >= GuildOverviewPage::MAX_MANAGER_COUNT) {
        engine::Log::error("GuildManagerHead : index error.");
        return -1;
    }
    return m_index;
}

// Needs both head 0 and a member who holds the leader position. It reads m_index directly, so an
// uninitialised head answers false without logging.
bool GuildManagerHead::IsLeader() const {
    return m_index == 0 && m_member && m_member->guild_position() == E_GUILD_MEMBER_LEADER;
}

// An empty head answers -1.
int32_t GuildManagerHead::RoleId() const { return m_member ? m_member->role_display().role_id() : -1; }

void GuildManagerHead::SetMember(CachedGuildData::MemberPtr member) {
    m_member = std::move(member);
    engine::GameObject* go = gameObject();
    childText(go, "Position", m_member ? GuildConstant::GetGuildPosition(m_member->guild_position()) : std::string());
    childText(go, "Name", m_member ? gui::escapeMarkup(m_member->role_display().role_name()) : std::string());
    // The face must be cleared explicitly for an empty head, or the previous member's picture
    // would stay beside blank labels.
    if (auto* face = findChildComponent<GuildFaceTex>(go, "Face")) {
        if (m_member)
            face->SetFaceId(m_member->role_display().face_id());
        else
            face->ClearTex();
    }
}

void GuildManagerHead::start() { onSelfClick(*gameObject(), m_subs, [this] { onTap(); }); }

// An empty head still reports its tap, since only the index is checked and not the member. That
// lets the leader open the list from a place nobody holds yet.
void GuildManagerHead::onTap() {
    if (Index() < 0) return;
    if (m_onClick) m_onClick(*this);
}

void GuildOverviewPage::start() {
    engine::GameObject* go = gameObject();
    onChildClick(go, "ButtonStudy", m_subs, [] { GuildRequests::EnterGuildStudyReq(); });
    onChildClick(go, "ButtonBuild", m_subs, [] { GuildRequests::EnterGuildBuildReq(); });
    onChildClick(go, "ButtonEditNotice", m_subs, [] { panels().ShowPopup(guild::kModifyNoticePopup); });
    // Membership is checked at the moment of the tap, not when the button is wired, because it can
    // change while the page exists.
    onChildClick(go, "ButtonRecord", m_subs, [] {
        if (inGuild()) GuildRequests::GetGuildLogReq();
    });
}

// Builds the heads once; later calls return at the first test and the same heads are refilled.
// SetGuildDetailInfo calls this itself, so the page can be filled whether or not start() has run.
void GuildOverviewPage::makeHeads() {
    if (!m_heads.empty()) return;
    engine::GameObject* templ = findChild(gameObject(), "Heads/Head");
    if (templ == nullptr) return;
    templ->setActive(false);
    for (int i = 0; i < MAX_MANAGER_COUNT; ++i) {
        engine::GameObject* go = engine::instantiate(*templ, templ->transform().parent()->gameObject());
        go->setName("Head" + std::to_string(i));
        go->setActive(true);
        // Centres the five heads on the parent: x runs -236, -118, 0, 118, 236, with head 0, the
        // leader's, at the far left.
        go->transform().setLocalPosition({static_cast<float>(i - 2) * kHeadSpacing, 0, 0});
        auto* head = go->getComponent<GuildManagerHead>();
        if (!head) continue;
        // Taps come back to the page through this callback, because a head knows its own index and
        // member but not the player's rights.
        head->InitBaseInfo(i, [this](GuildManagerHead& h) { onHead(h); });
        m_heads.emplace_back(head);
    }
}

// Returns null for an index out of range, which covers the time before the heads are built.
GuildManagerHead* GuildOverviewPage::head(int i) const {
    return i >= 0 && i < static_cast<int>(m_heads.size()) ? m_heads[static_cast<size_t>(i)].get() : nullptr;
}

// Reads back the state that SetGuildDetailInfo gave the button, and answers false when the button
// does not exist.
bool GuildOverviewPage::editNoticeShown() const {
    engine::GameObject* b = findChild(gameObject(), "ButtonEditNotice");
    return b && b->activeSelf();
}

void GuildOverviewPage::SetGuildDetailInfo(const mg::PBGuildBriefInfo* brief,
                                           const std::vector<CachedGuildData::MemberPtr>& members) {
    // The member list is kept as well as drawn, because onHead builds the popup's list from it
    // later.
    m_brief = brief;
    m_members = members;
    mMember.reset();
    engine::GameObject* go = gameObject();
    if (auto* header = findChildComponent<GuildBriefInfo>(go, "Header"))
        header->SetGuildBriefInfo(brief);
    childText(go, "Notice", brief ? gui::escapeMarkup(brief->guild_brief()) : std::string());
    makeHeads();
    // Every head is emptied first, since the new list may fill fewer of them; someone who is no
    // longer an elder would otherwise stay on screen.
    for (auto& h : m_heads)
        if (h) h->SetMember(nullptr);
    // Counts the elders placed so far; elder heads start at 1 because head 0 is the leader's. For
    // a list of elder A, leader, plain member, elder B, A takes head 1, the leader head 0, the
    // plain member none and B head 2.
    int elders = 0;
    for (const auto& m : m_members) {
        if (!m) continue;
        // This comes before the elder limit and the manager test, so the player's own record is
        // found wherever it stands in the list and whatever its position. The first match is kept.
        if (!mMember && m->role_display().role_id() == myRoleId()) mMember = m;
        if (elders >= MAX_MANAGER_COUNT - 1 || !CachedGuildData::IsGuildManager(m.get())) continue;
        if (m->guild_position() == E_GUILD_MEMBER_LEADER) {
            if (GuildManagerHead* h = head(0)) h->SetMember(m);
        } else if (GuildManagerHead* h = head(1 + elders++)) {
            h->SetMember(m);
        }
    }
    // The button is hidden when the player's record was not in the list, just as for a plain
    // member.
    if (engine::GameObject* b = findChild(go, "ButtonEditNotice"))
        b->setActive(mMember && CachedGuildData::IsGuildManager(mMember.get()));
}

void GuildOverviewPage::onHead(GuildManagerHead& h) {
    if (!mMember) {
        engine::Log::error("GuildOverview : mMember is null.");
        return;
    }
    // Taps by anyone but the leader are ignored silently; only a missing own record is logged.
    if (mMember->guild_position() != E_GUILD_MEMBER_LEADER) return;
    std::vector<CachedGuildData::MemberPtr> others;
    for (const auto& m : m_members)
        if (m && m->role_display().role_id() != myRoleId()) others.push_back(m);
    core::BundlePtr b = core::Bundle::create();
    b->setValue("memberList", others);
    // Index() is valid here because onTap has already checked it. A tap on head 0 passes 1, and a
    // tap on head 3 passes 0.
    b->setValue("appointType", h.Index() == 0 ? 1 : 0);
    panels().ShowPopup(GuildManagerListPopup::kPath, b);
}

void GuildManagerItem::start() { onSelfClick(*gameObject(), m_subs, [this] { onTap(); }); }

void GuildManagerItem::SetMember(CachedGuildData::MemberPtr member) {
    m_member = std::move(member);
    childText(gameObject(), "Position", m_member ? GuildConstant::GetGuildPosition(m_member->guild_position()) : std::string());
    childText(gameObject(), "Name", m_member ? gui::escapeMarkup(m_member->role_display().role_name()) : std::string());
}

// A tap on a filled row does nothing; only a row without a member is reported.
void GuildManagerItem::onTap() {
    if (!m_member) engine::Log::error("Popup choose the guild memeber to elder.");
}

void GuildManagerListPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildManagerListPopup::bindEvents() {
    onClick(bindObject("ButtonClose"), [this] { panels().ClosePopup(gameObject()); });
}

bool GuildManagerListPopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

void GuildManagerListPopup::initialize(const core::BundlePtr& bundle) {
    std::vector<CachedGuildData::MemberPtr> members;
    if (bundle && bundle->contains("memberList"))
        members = bundle->getValue<std::vector<CachedGuildData::MemberPtr>>("memberList");
    // A missing value reads -1, which stays distinct from both 1 and 0.
    m_appointType = bundle && bundle->contains("appointType") ? bundle->getValue<int>("appointType") : -1;
    // The vector starts empty, so layRows leaves it either empty, when there is no template, or
    // exactly as long as `members`. That keeps members[i] in range below; only the row count is
    // kept afterwards.
    std::vector<engine::Ref<GuildManagerItem>> rows;
    layRows(findChild(gameObject(), "Rows/Item"), rows, members.size(), kRowPitch);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]) rows[i]->SetMember(members[i]);
    m_rows = rows.size();
}

// ---- the member page ----

void GuildMemberItem::start() {
    // opensInfo and the member are read at the tap, so the information popup can switch the tap
    // off after start() has wired it, and a reused row opens its current member.
    onSelfClick(*gameObject(), m_subs, [this] {
        if (!opensInfo || !m_member) return;
        core::BundlePtr b = core::Bundle::create();
        b->setValue("member", m_member);
        panels().ShowPopup(GuildMemberInfoPopup::kPath, b);
    });
}

void GuildMemberItem::SetMember(CachedGuildData::MemberPtr member) {
    m_member = std::move(member);
    engine::GameObject* go = gameObject();
    // An item without a member disappears altogether instead of showing blank labels. Setting a
    // member later does not bring it back by itself; on the member page layRows reactivates it.
    if (!m_member) {
        go->setActive(false);
        return;
    }
    const auto& role = m_member->role_display();
    childText(go, "Name", gui::escapeMarkup(role.role_name()));
    childText(go, "Level", LanguageUtil::Get("Common_LevelShort", {std::to_string(role.role_lvl())}));
    // The id label shows the role's id, by which players find each other.
    childText(go, "Id", LanguageUtil::Get("Guildd_Member_ID", {std::to_string(role.role_id())}));
    childText(go, "Power", LanguageUtil::Get("Guild_Member_Power", {std::to_string(role.power())}));
    if (auto* face = findChildComponent<GuildFaceTex>(go, "Face")) face->SetFaceId(role.face_id());
}

void GuildMemberPage::start() {
    engine::GameObject* go = gameObject();
    onChildClick(go, "Buttons/ButtonManage", m_subs, [this] { onManage(); });
    onChildClick(go, "Buttons/ButtonApply", m_subs, [this] { onApplications(); });
    onChildClick(go, "Buttons/ButtonSet", m_subs, [this] { onSettings(); });
    onChildClick(go, "Buttons/ButtonQuit", m_subs, [this] { onQuit(); });
    // The application list arrives as a message and not as a return value of the request, so the
    // page listens from start() on and onApplicationList decides whether the message concerns it.
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::GUILD_APPLICANT_MANAGE_INIT,
        [this](int32_t, const core::BundlePtr& b) { onApplicationList(b); }, gameObject(), "GuildMemberPage");
}

void GuildMemberPage::SetGuildDetailsInfo(const mg::PBGuildBriefInfo* brief,
                                          const std::vector<CachedGuildData::MemberPtr>& members) {
    // Kept as a plain pointer and read again by later taps and by the application reply, so the
    // record must stay valid until the next call replaces it.
    m_brief = brief;
    mMember.reset();
    // Null entries are dropped here, so the items have no gaps and m_items[i] matches shown[i].
    std::vector<CachedGuildData::MemberPtr> shown;
    for (const auto& m : members) {
        if (!m) continue;
        shown.push_back(m);
        if (!mMember && m->role_display().role_id() == myRoleId()) mMember = m;
    }
    // The count includes the player, which is why onManage compares it with 2.
    m_memberCount = shown.size();
    engine::GameObject* go = gameObject();
    layRows(findChild(go, "Items/Item"), m_items, shown.size(), kItemPitch);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]) m_items[i]->SetMember(shown[i]);
    const bool manager = mMember && CachedGuildData::IsGuildManager(mMember.get());
    // Looked up ahead of the loop because its x position also places the quit button below.
    engine::GameObject* manage = findChild(go, "Buttons/ButtonManage");
    for (const char* name : {"Buttons/ButtonManage", "Buttons/ButtonApply", "Buttons/ButtonSet"})
        if (engine::GameObject* b = findChild(go, name)) b->setActive(manager);
    // With the manage button at x -150, a manager's quit button goes to 150 and anyone else's to
    // 0. The absolute value puts it on the right whichever side the manage button is on, and
    // repeated refreshes give the same result.
    if (engine::GameObject* quit = findChild(go, "Buttons/ButtonQuit")) {
        // A manager's quit button mirrors the manage button to the right; others' is centred.
        const float x = manager && manage ? std::fabs(manage->transform().localPosition().x) : 0.0f;
        const engine::Vec3 p = quit->transform().localPosition();
        quit->transform().setLocalPosition({x, p.y, p.z});
    }
}

// One button answers for all three, since SetGuildDetailsInfo switches them together.
bool GuildMemberPage::managerButtonsShown() const {
    engine::GameObject* b = findChild(gameObject(), "Buttons/ButtonManage");
    return b && b->activeSelf();
}

void GuildMemberPage::onManage() {
    // A count of 1 means the player is alone, so a message is shown instead of an empty management
    // list.
    if (m_memberCount < 2) {
        toast(LanguageUtil::Get("Guild_Member_Manage"));
        return;
    }
    core::BundlePtr b = core::Bundle::create();
    // The popup gets the cache's current list, not the filtered one this page drew.
    b->setValue("memberList", CachedGuildData::Instance().MemberList());
    b->setValue("guildLevel", m_brief ? m_brief->guild_level() : 0);
    panels().ShowPopup(guild::kMemberManagePopup, b);
}

void GuildMemberPage::onApplications() {
    // Raised before the request goes out, so the reply is recognised however soon it arrives.
    m_awaitingApplicants = true;
    GuildRequests::GetGuildApplicationReq();
}

void GuildMemberPage::onApplicationList(const core::BundlePtr& bundle) {
    // The member popup shows the list it asked for itself; the page opens its own list only
    // for the request it sent.
    if (!m_awaitingApplicants) return;
    // Lowered before the remaining checks, so one reply uses up the wait even when nothing is
    // opened. Two quick taps followed by two replies open the popup once.
    m_awaitingApplicants = false;
    // While the member management popup is open it shows the list, so a second popup is not put
    // over it.
    if (panels().CheckPanelBase(guild::kMemberManagePopup) != nullptr) return;
    auto res = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgGetGuildApplicationRes>>(guild::kRes) : nullptr;
    if (!res) return;
    core::BundlePtr b = core::Bundle::create();
    // The reply is passed on as a shared pointer, and the popup's rows point into it without
    // copying the applications.
    b->setValue(guild::kRes, res);
    b->setValue("memberNum", static_cast<int>(m_memberCount));
    b->setValue("guildLevel", m_brief ? m_brief->guild_level() : 0);
    panels().ShowPopup(GuildApplicantManagePopup::kPath, b);
}

void GuildMemberPage::onSettings() {
    // The settings popup receives no bundle, so the record serves here only as a check that guild
    // data has been set.
    if (!m_brief) {
        engine::Log::error("GuildMemberPage : guild brief info is null. This should never happen.");
        return;
    }
    panels().ShowPopup(guild::kApplyLimitPopup);
}

void GuildMemberPage::onQuit() {
    if (!inGuild()) {
        engine::Log::error("GuildMemberPage : Only guild exist can quit. This should never happen.");
        return;
    }
    // The position only selects the wording of the question; the request sent is the same for
    // everyone.
    const bool manager = mMember && CachedGuildData::IsGuildManager(mMember.get());
    auto data = alert(LanguageUtil::Get(manager ? "Guild_Quit" : "Guild_Quit_Common"), true);
    // Nothing is sent until the player confirms. Quitting uses the general member management
    // request, aimed at the player's own role.
    data->okHandler = action([] { GuildRequests::GuildMemberManagerReq(module_define::E_GUILD_MEMBER_QUIT, myRoleId()); });
    panels().ShowAlert(data);
}

void GuildMemberInfoPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildMemberInfoPopup::bindEvents() {
    onClick(bindObject("ButtonQuit"), [this] { panels().ClosePopup(gameObject()); });
}

bool GuildMemberInfoPopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

void GuildMemberInfoPopup::initialize(const core::BundlePtr& bundle) {
    auto* item = findChildComponent<GuildMemberItem>(gameObject(), "Item");
    if (!bundle || !bundle->contains("member")) {
        engine::Log::error("GuildMemberPage : bundle must contain memberList.");
        // Passing no member hides the item, so the popup does not show the template's placeholder
        // contents.
        if (item) item->SetMember(nullptr);
        return;
    }
    if (!item) return;
    // This popup reuses the member page's item, whose tap would otherwise open another copy of the
    // same popup.
    item->opensInfo = false;
    item->SetMember(bundle->getValue<CachedGuildData::MemberPtr>("member"));
}

// ---- the applicant popup ----

void GuildApplicantItem::start() {
    // The role id is read at the tap and not bound here, because a row can be given another
    // application later.
    onChildClick(gameObject(), "ButtonAgree", m_subs, [this] { GuildApplicantManagePopup::Handle(roleId(), 1); });
    onChildClick(gameObject(), "ButtonRefuse", m_subs, [this] { GuildApplicantManagePopup::Handle(roleId(), 2); });
}

// A row without an application answers -1, which Handle refuses to send.
int32_t GuildApplicantItem::roleId() const { return m_apply ? m_apply->role_id() : -1; }

void GuildApplicantItem::SetApplication(std::shared_ptr<const mg::PBGuildApplication> apply) {
    m_apply = std::move(apply);
    // The old labels stay when there is no application, but the record is already dropped, so the
    // row's buttons can no longer answer for the former applicant.
    if (!m_apply) return;
    engine::GameObject* go = gameObject();
    childText(go, "Level", LanguageUtil::Get("Common_LevelShort", {std::to_string(m_apply->role_level())}));
    childText(go, "Name", gui::escapeMarkup(m_apply->role_name()));
    if (auto* face = findChildComponent<GuildFaceTex>(go, "Face"))
        face->SetFaceId(m_apply->role_display().face_id());
}

// Static, so an answer needs no popup instance. Any negative id is logged and goes no further.
void GuildApplicantManagePopup::Handle(int32_t roleId, int handleType) {
    if (roleId < 0) {
        engine::Log::error("Handle guild applicant role id error : " + std::to_string(roleId));
        return;
    }
    GuildRequests::HandleGuildApplicationReq(roleId, handleType);
}

void GuildApplicantManagePopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void GuildApplicantManagePopup::bindEvents() {
    onClick(bindObject("ButtonClose"), [this] { panels().ClosePopup(gameObject()); });
}

bool GuildApplicantManagePopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

void GuildApplicantManagePopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const mg::PBMsgGetGuildApplicationRes>>(guild::kRes) : nullptr;
    const int memberNum = bundle && bundle->contains("memberNum") ? bundle->getValue<int>("memberNum") : 0;
    const int level = bundle && bundle->contains("guildLevel") ? bundle->getValue<int>("guildLevel") : 0;
    // Without a bundle the level is 0. When the table has no row for the level, the limit reads 1:
    // 12 members show as 12 and 1, while a row allowing 30 shows 12 and 30.
    const std::optional<GuildConfig::GuildData> row = levelRow(level);
    childText(gameObject(), "MemberNum", LanguageUtil::Get("Common_Num1_Num2", {std::to_string(memberNum),
                                                                                 std::to_string(row ? row->guildMember : 1)}));
    // A missing reply counts as an empty list, so layRows removes any rows left from before.
    const int count = res ? res->application_list().application_list_size() : 0;
    layRows(findChild(gameObject(), "Rows/Item"), m_rows, static_cast<size_t>(count), kRowPitch);
    // The second bound covers a missing template, which leaves fewer rows than applications. Each
    // pointer made here shares ownership of the whole reply while pointing at one application
    // inside it, so the reply lives as long as any row still holds its entry.
    for (int i = 0; i < count && static_cast<size_t>(i) < m_rows.size(); ++i)
        if (m_rows[static_cast<size_t>(i)])
            m_rows[static_cast<size_t>(i)]->SetApplication(
                std::shared_ptr<const mg::PBGuildApplication>(res, &res->application_list().application_list(i)));
}

// ---- the boss templates ----

void GuildBossChoosePopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

// Closing is all this popup does; it takes nothing from a bundle and fills no widgets.
void GuildBossChoosePopup::bindEvents() {
    onClick(bindObject("ButtonClose"), [this] { panels().ClosePopup(gameObject()); });
}

bool GuildBossChoosePopup::onBackKey() {
    panels().ClosePopup(gameObject());
    return true;
}

// Each component is registered under its own class name, including GuildBoss, which adds nothing
// to its base. The item types must be the ones the templates carry, since layRows and makeHeads
// look them up by type on every copy.
void registerGuildPageComponents() {
    engine::ComponentTypes::add<GuildBriefInfo>("GuildBriefInfo");
    engine::ComponentTypes::add<GuildManagerHead>("GuildManagerHead");
    engine::ComponentTypes::add<GuildOverviewPage>("GuildOverviewPage");
    engine::ComponentTypes::add<GuildManagerItem>("GuildManagerItem");
    engine::ComponentTypes::add<GuildManagerListPopup>("GuildManagerListPopup");
    engine::ComponentTypes::add<GuildMemberItem>("GuildMemberItem");
    engine::ComponentTypes::add<GuildMemberPage>("GuildMemberPage");
    engine::ComponentTypes::add<GuildMemberInfoPopup>("GuildMemberInfoPopup");
    engine::ComponentTypes::add<GuildApplicantItem>("GuildApplicantItem");
    engine::ComponentTypes::add<GuildApplicantManagePopup>("GuildApplicantManagePopup");
    engine::ComponentTypes::add<GuildBoss>("GuildBoss");
    engine::ComponentTypes::add<GuildBossChoosePopup>("GuildBossChoosePopup");
}

}  // namespace features::guild
