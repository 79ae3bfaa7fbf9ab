// The guild's screens: the seek popup (join list, founding, search), the guild panel with its
// header, notice and materials, the notice popup, the log popup and another guild's info card.
// Each binds its template once, holds its subscriptions, and redraws from the guild cache or
// its bundle in refresh().
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UIInput;
}  // namespace gui
namespace ui {
class CardBase;
}
namespace module_guild {
class PBGuildBriefInfo;
class PBGuildLog;
class PBMsgJoinGuildRes;
}  // namespace module_guild

namespace features::guild {

// One guild of the join list or the search result: a row of the seek popup.
class GuildBriefItem : public core::MonoBase {
public:
    // False (the row is not shown) without members or a leader display.
    bool SetGuildBriefInfo(std::shared_ptr<const module_guild::PBGuildBriefInfo> info);
    // Apply or withdraw, as the guild's application state says.
    void RefreshStatus(bool applied);
    const std::shared_ptr<const module_guild::PBGuildBriefInfo>& GuildBriefInfo() const { return m_info; }
    bool applied() const { return m_applied; }
    void start() override;
    void onApply();
    void onWithdraw();
    // A tap on the leader's face asks for the leader's role card.
    void onLeaderFace();
    ui::CardBase* leaderCard() const { return m_card.get(); }

private:
    engine::GameObject* part(const char* name);
    gui::UILabel* label(const char* name);
    std::shared_ptr<const module_guild::PBGuildBriefInfo> m_info;
    bool m_applied = false;
    engine::Ref<ui::CardBase> m_card;
    engine::Subscriptions m_subs;
};

class GuildSeekPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildSeekPopup";
    enum Tab { Apply = 0, Create = 1, Search = 2 };

    void initialize(const core::BundlePtr& bundle) override;
    void start() override;
    bool onBackKey() override;
    void ShowTab(int tab);
    int tab() const { return m_tab; }
    // The founding button: the checks in order, then one confirmation that cannot queue twice.
    void onCreate();
    void onSearch();
    // The join cooldown alert with its price; OK clears the cooldown.
    static void JoinCDAlert(int num);
    const net::PendingRequest& createGuard() const { return m_createGuard; }
    size_t rowCount() const { return m_rows.size(); }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void SetJoinGuildList(const module_guild::PBGuildBriefInfo* const* list, size_t count,
                          const std::shared_ptr<const void>& owner);
    void SetJoinGuildRes(const module_guild::PBMsgJoinGuildRes& res);
    void RefreshCDTime(int seconds);

    int m_tab = Apply;
    bool m_listArrived = false;
    std::vector<engine::Ref<GuildBriefItem>> m_rows;
    engine::Ref<GuildBriefItem> m_searchItem;
    net::PendingRequest m_createGuard;
    engine::Ref<engine::GameObject> _pageJoin, _pageCreate, _pageSearch, _tabApply, _tabCreate,
        _tabSearch, _rowTemplate, _rowsRoot, _btnCreate, _btnSearch, _btnClose, _cdLabelObject;
    engine::Ref<gui::UIInput> _inputName, _inputSearch;
    engine::Ref<gui::UILabel> _labelCost, _labelCd;
};

class GuildBriefInfo;
class GuildOverviewPage;
class GuildMemberPage;

class GuildPanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildPanel";
    static constexpr const char* kScene = "scene_clear";
    // The currency bar's cells: guild contribution, silver, gold.
    static constexpr std::array<int, 3> kMoneyCells{9, 1, 2};
    enum class Page { None, Overview, Members };

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle);
    // Closes the popups and goes home, opening the seek popup there, with a short toast.
    void LeaveGuild(const std::string& toastKey);
    void onBack();
    // The icon row's x positions: centred on 0 at the given spacing.
    static std::vector<float> iconRowX(size_t count, float spacing);
    bool inited() const { return m_inited; }
    // Shows one of the pages (the same one again hides it) fed from the guild cache.
    void ShowPage(Page page);
    Page page() const { return m_page; }
    bool hasMoneyBar() const { return static_cast<bool>(m_redrawMoney); }
    void onEnable() override;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void layOutIcons();
    // The panel's own header, notice, materials and match buttons, which a page covers.
    void showHome(bool shown);
    bool m_inited = false;
    bool mDotGuildAward = false, mDotGuildNum = false;
    Page m_page = Page::None;
    std::function<void()> m_redrawMoney;
    engine::Ref<gui::UILabel> _notice, _materials;
    engine::Ref<GuildBriefInfo> _header;
    engine::Ref<GuildOverviewPage> _overview;
    engine::Ref<GuildMemberPage> _memberPage;
    engine::Ref<engine::GameObject> _back, _rules, _shop, _memberBtn, _log, _rank, _match,
        _globalMatch, _noticeRoot, _editNotice, _build, _boss, _moneyRoot, _overviewBtn, _memberPageBtn, _lockBtn;
};

class GuildModifyNoticePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildModifyNoticePopup";
    static constexpr int GUILD_LENGTH = 20;  // characters
    // Sends the typed notice unless it is empty or unchanged; a long one gets a toast.
    void onConfirm();
    void initialize(const core::BundlePtr& bundle) override;
    // The back key closes the popup as its close button does, and counts as handled.
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    engine::Ref<gui::UIInput> _input;
    engine::Ref<gui::UILabel> _length;
    engine::Ref<engine::GameObject> _ok, _close;
    std::string m_current;
};

class GuildLogPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildLogPopup";
    static constexpr int kRowPitch = 96;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    size_t rowCount() const { return m_rows; }
    static constexpr float kFaceScale = 0.7f;
    static constexpr int kFaceDepth = 12;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    size_t m_rows = 0;
    engine::Subscriptions m_subs;
    engine::Ref<engine::GameObject> _rowTemplate, _rowsRoot, _close;
};

class GuildInfoCardPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildInfoCardPopup";
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    bool applyShown() const;
    bool withdrawShown() const;
    // The leader's face: the player's own team for the player, else the leader's role card.
    void onLeaderFace();
    ui::CardBase* leaderCard() const { return m_card.get(); }
    static constexpr int kFaceDepth = 6;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void showButtons(bool apply, bool withdraw);
    std::shared_ptr<const module_guild::PBGuildBriefInfo> mBriefInfo;
    int mGuildTitle = -1;
    engine::Ref<gui::UILabel> _name, _id, _power, _members, _notice, _leader, _needPower, _leaderPower,
        _leaderLevel;
    engine::Ref<engine::GameObject> _apply, _withdraw, _close, _levelDigits, _face;
    engine::Ref<ui::CardBase> m_card;
    engine::Subscriptions m_subs;
};

}  // namespace features::guild
