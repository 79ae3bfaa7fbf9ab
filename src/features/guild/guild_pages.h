// The guild panel's pages and the small screens they open: the guild header widget, the
// overview page with its five manager heads and the managers' list popup, the member page with
// its member items and a member's information popup, and the stand-alone applicant popup. The
// pages draw the guild cache's own records; the panel shows one page at a time.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/guild/guild_cache.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}
namespace module_guild {
class PBGuildBriefInfo;
class PBGuildApplication;
class PBMsgGetGuildApplicationRes;
}  // namespace module_guild

namespace features::guild {

// The guild header: level digits, server and name, id, power, members and the experience bar.
class GuildBriefInfo : public core::MonoBase {
public:
    // A missing record, or a level the guild table lacks, changes nothing.
    void SetGuildBriefInfo(const module_guild::PBGuildBriefInfo* guildBriefInfo);
};

// One of the overview page's manager heads.
class GuildManagerHead : public core::MonoBase {
public:
    using Click = std::function<void(GuildManagerHead&)>;
    void InitBaseInfo(int index, Click onClick);
    // Shows a member (none empties the labels and clears the face).
    void SetMember(CachedGuildData::MemberPtr member);
    // The head's index; an invalid one logs and reads -1.
    int Index() const;
    bool IsLeader() const;
    int32_t RoleId() const;
    void onTap();
    void start() override;

private:
    int m_index = -1;
    Click m_onClick;
    CachedGuildData::MemberPtr m_member;
    engine::Subscriptions m_subs;
};

// The overview page: the header, the notice, the managers' heads and the study, build, notice
// and log buttons.
class GuildOverviewPage : public core::MonoBase {
public:
    static constexpr int MAX_MANAGER_COUNT = 5;
    static constexpr float kHeadSpacing = 118;
    void SetGuildDetailInfo(const module_guild::PBGuildBriefInfo* brief,
                            const std::vector<CachedGuildData::MemberPtr>& members);
    GuildManagerHead* head(int i) const;
    bool editNoticeShown() const;
    void start() override;

private:
    void makeHeads();
    void onHead(GuildManagerHead& head);
    const module_guild::PBGuildBriefInfo* m_brief = nullptr;
    std::vector<CachedGuildData::MemberPtr> m_members;
    CachedGuildData::MemberPtr mMember;  // the player's own record
    std::vector<engine::Ref<GuildManagerHead>> m_heads;
    engine::Subscriptions m_subs;
};

// A member row of the managers' list popup: position and name, no taps.
class GuildManagerItem : public core::MonoBase {
public:
    void SetMember(CachedGuildData::MemberPtr member);
    void onTap();
    void start() override;

private:
    CachedGuildData::MemberPtr m_member;
    engine::Subscriptions m_subs;
};

// The members a leader's tap on a manager head lists: "memberList" (every member but the
// player) and "appointType" (1 the leader's head, 0 an elder's).
class GuildManagerListPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildManagerListPopup";
    static constexpr float kRowPitch = 60;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    int appointType() const { return m_appointType; }
    size_t rowCount() const { return m_rows; }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    int m_appointType = -1;
    size_t m_rows = 0;
};

// One member of the member page; a tap shows the member's information popup.
class GuildMemberItem : public core::MonoBase {
public:
    void SetMember(CachedGuildData::MemberPtr member);
    const CachedGuildData::MemberPtr& member() const { return m_member; }
    // Open the information popup on a tap (the popup's own item does not).
    bool opensInfo = true;
    void start() override;

private:
    CachedGuildData::MemberPtr m_member;
    engine::Subscriptions m_subs;
};

// The member page: one item per member and, for managers, the manage, applications and
// settings buttons; everyone gets the quit button.
class GuildMemberPage : public core::MonoBase {
public:
    static constexpr float kItemPitch = 80;
    void SetGuildDetailsInfo(const module_guild::PBGuildBriefInfo* brief,
                             const std::vector<CachedGuildData::MemberPtr>& members);
    size_t itemCount() const { return m_items.size(); }
    bool managerButtonsShown() const;
    void onManage();
    void onApplications();
    void onSettings();
    void onQuit();
    void start() override;

private:
    void onApplicationList(const core::BundlePtr& bundle);
    const module_guild::PBGuildBriefInfo* m_brief = nullptr;
    size_t m_memberCount = 0;
    CachedGuildData::MemberPtr mMember;
    bool m_awaitingApplicants = false;
    std::vector<engine::Ref<GuildMemberItem>> m_items;
    engine::Subscriptions m_subs;
};

// One member's information: bundle "member" (the cached record).
class GuildMemberInfoPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildMemberInfoPopup";
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
};

// One application of the applicant popup.
class GuildApplicantItem : public core::MonoBase {
public:
    void SetApplication(std::shared_ptr<const module_guild::PBGuildApplication> apply);
    int32_t roleId() const;
    void start() override;

private:
    std::shared_ptr<const module_guild::PBGuildApplication> m_apply;
    engine::Subscriptions m_subs;
};

// The pending applications on their own: bundle "res" (the application list reply),
// "memberNum" and "guildLevel".
class GuildApplicantManagePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildApplicantManagePopup";
    static constexpr float kRowPitch = 100;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    size_t rowCount() const { return m_rows.size(); }
    // Accepts (1) or refuses (2) a role's application.
    static void Handle(int32_t roleId, int handleType);
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    std::vector<engine::Ref<GuildApplicantItem>> m_rows;
};

// The boss widget (a body picture, a name and a hit-point bar) and the boss choice popup:
// templates the boss screens keep for their layout, with no behaviour of their own.
class GuildBoss : public core::MonoBase {};
class GuildBossChoosePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildBossChoosePopup";
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
};

void registerGuildPageComponents();

}  // namespace features::guild
