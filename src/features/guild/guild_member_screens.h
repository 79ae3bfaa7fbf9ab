// The guild's member screens: the member popup with its member and application rows and the
// manage page, the apply-limit popup that sets the join rule and minimum power, and the title
// popup. Rows hold the guild cache's own records; every member change redraws from the cache.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/social/player_name_info.h"
#include "ui/framework/panel_base.h"
#include "ui/widgets/card_base.h"

namespace gui {
class UILabel;
class UIInput;
class UIButton;
}  // namespace gui
namespace module_guild {
class PBGuildMember;
class PBGuildApplication;
class PBGuildBriefInfo;
}  // namespace module_guild

namespace module_define {
class PBRoleDisplay;
}
namespace features::guild {

class GuildMemberManagePopup;

// A row's small face card of a role under `root`: made the first time, refilled later; a tap
// on it runs `onClick` while `subs` lives. Null when no card can be made.
// `depth` is the card's base depth over the row's widgets and `scale` its size on the row.
ui::CardBase* showFaceCard(engine::GameObject* root, ui::CardBase* card, const module_define::PBRoleDisplay& role,
                           std::function<void()> onClick, engine::Subscriptions& subs, int depth = 12,
                           float scale = 1.0f);
// A row's name plate under `root`, made the first time and refilled later; null without one.
social::PlayerNameInfo* showNamePlate(engine::GameObject* root, social::PlayerNameInfo* plate,
                                      const module_define::PBRoleDisplay& role);

// One member of the member popup.
class GuildMemberManageItem : public core::MonoBase {
public:
    static constexpr float kFaceLeaderY = 24, kFaceCommonY = 8, kFaceX = -193;
    // False only for a missing record.
    bool SetGuildMemberData(std::shared_ptr<module_guild::PBGuildMember> guildMember, int myPos);
    std::function<void(GuildMemberManageItem&)> onManage;
    const std::shared_ptr<module_guild::PBGuildMember>& member() const { return m_member; }
    void start() override;
    void onQuit();
    void onImpeach();
    // The face: the player's own team, or another role's card.
    void onFace();
    ui::CardBase* card() const { return m_card.get(); }

private:
    std::shared_ptr<module_guild::PBGuildMember> m_member;
    int m_myPos = 0;
    engine::Ref<ui::CardBase> m_card;
    engine::Ref<social::PlayerNameInfo> m_nameInfo;
    engine::Subscriptions m_subs;
};

// One pending application of the member popup.
class GuildMemberApplyItem : public core::MonoBase {
public:
    static constexpr int GUILD_JOIN_ACCEPT = 1, GUILD_JOIN_REFUSE = 2;
    void SetGuildMemberApply(std::shared_ptr<module_guild::PBGuildApplication> guildMember);
    std::function<void(int32_t roleId, int handleType)> onHandle;
    int32_t roleId() const { return m_roleId; }
    void start() override;

    ui::CardBase* card() const { return m_card.get(); }

private:
    std::shared_ptr<module_guild::PBGuildApplication> m_apply;
    int32_t m_roleId = -1;
    engine::Ref<ui::CardBase> m_card;
    engine::Subscriptions m_subs;
};

// The actions the player's position allows over one member, shown beside its row.
class ManagePage : public core::MonoBase {
public:
    void inite(std::shared_ptr<module_guild::PBGuildMember> guildmember, int pos);
    void hide();
    int state() const { return m_state; }
    void start() override;
    void onAppoint();
    void onDemote();
    void onSwap();
    void onKick();
    void onSetTitle();

private:
    void confirm(const char* key, std::function<void(int32_t)> onOk);
    std::shared_ptr<module_guild::PBGuildMember> m_member;
    int m_pos = 0;
    int m_state = -1;
    engine::Subscriptions m_subs;
};

class GuildMemberManagePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildMemberManagePopup";
    enum TabIndex { None = 0, Member = 1, MemberCheck = 2 };
    static constexpr float kRowPitch = 153;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void SelectTab(int tab);
    void onApplicationsTab();
    void onShare();
    void onSettings();
    int tab() const { return mTabIndex; }
    size_t shownMembers() const;
    size_t shownApplications() const;
    ManagePage* page() const { return m_page.get(); }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void RefreshMemberItems();
    void RefreshApplyItems();
    void RefreshMemberNum();
    void RefreshApplyTabButton();
    void OpenManagePage(GuildMemberManageItem& row);

    int mTabIndex = None;
    int mMemberNumMax = 0;
    bool m_inited = false;
    std::vector<engine::Ref<GuildMemberManageItem>> m_memberRows;
    std::vector<engine::Ref<GuildMemberApplyItem>> m_applyRows;
    engine::Ref<engine::GameObject> m_btnMember, m_btnMemberCheck, m_member, m_memberCheck, m_memberTemplate,
        m_memberRoot, m_applyTemplate, m_applyRoot, m_btnClose, m_btnShare, m_btnSet, m_popup;
    engine::Ref<gui::UILabel> m_labelMemberNum;
    engine::Ref<ManagePage> m_page;
};

class GuildApplyLimitPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildApplyLimitPopup";
    enum TabIndex { Auto = 0, Check = 1, Deny = 2, None = 3 };

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void SelectTab(int tab);
    void onConfirm();
    int applyType() const { return mApplyType; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    module_guild::PBGuildBriefInfo* mBriefInfo = nullptr;
    int mApplyType = 0;
    int mTabIndex = None;
    engine::Ref<engine::GameObject> m_tabs[3], m_confirm, m_close;
    engine::Ref<gui::UIInput> m_input;
};

class GuildAppointPopup;

// One title of the title popup.
class GuildAppointItem : public core::MonoBase {
public:
    void Init(GuildAppointPopup& popup, int titleId);
    // Shows the mark exactly when the row's title is the popup's choice.
    void Remark();
    int titleId() const { return mTitleId; }
    bool selected() const { return mSelected; }
    void onTouch();
    void start() override;

private:
    engine::Ref<GuildAppointPopup> m_popup;
    int mTitleId = 0;
    bool mSelected = false;
    engine::Subscriptions m_subs;
};

class GuildAppointPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildAppointPopup";

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onConfirm();
    // The title chosen for the member, shared by every row; each change tells the rows after
    // a short delay (GUILD_APPOINT_ITEM_RES) so they re-mark themselves together.
    int SelectedTitle() const { return m_selectedTitle; }
    void SetSelectedTitle(int title);
    void RefreshChosenLabel();
    GuildAppointItem* row(int titleId) const;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    int mguildTitle = 0;
    int32_t mroleId = 0;
    std::string mroleName;
    bool m_ready = false;
    int m_selectedTitle = 0;
    std::vector<engine::Ref<GuildAppointItem>> m_rows;
    engine::Ref<engine::GameObject> m_template, m_confirm, m_cancel, m_close;
    engine::Ref<gui::UILabel> m_tip, m_chosen;
};

void registerGuildMemberComponents();

}  // namespace features::guild
