// The guild boss screens: the boss popup (portrait, hit points, fights left, reset countdown and
// the fight through the battle information popup), the boss list in which managers choose the
// next boss, the award boxes, the prize preview and the damage ranking.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UIButton;
}  // namespace gui
namespace ui {
class ExperienceBar;
}
namespace module_fight {
class PBFightEndReport;
}
namespace module_guild {
class PBGuildBossBox;
class PBGuildDamageRank;
class PBMsgGuildDamageRankRes;
}  // namespace module_guild

namespace features::guild {

class GuildBossFight {
public:
    // Replays a boss fight: the report provider, "isReplay" false and the guild boss battle type
    // join the bundle (which keeps the fight reply under "res"), then FIGHT_START.
    static void StartFight(const module_fight::PBFightEndReport& fightEndReport, core::BundlePtr bundle);
};

class GuildBossPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildBossPopup";
    static constexpr int kNoBattle = -9999;

    GuildBossPopup();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void start() override;
    void onFight();
    // Draws `remain` of `max` hit points.
    void DrawHp(int remain, int max);
    const net::PendingRequest& fightGuard() const { return m_fightGuard; }

    int CurrentBossId = -1;  // the boss id, then the face id of the portrait shown
    int NextBossId = 0;
    std::vector<int> UnlockBossId;
    std::vector<int> BossAwards;
    int battleId = kNoBattle;
    int remainNum = 0;
    int allNum = 0;
    int max_hp = 0;
    int current_hp = 0;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void RefreshRemain();
    void OpenBossList();

    net::PendingRequest m_fightGuard;
    std::shared_ptr<std::function<void(int32_t)>> m_fightCall;
    engine::Ref<engine::GameObject> m_fight, m_award, m_awardPreview, m_help, m_close, m_setBoss, m_bossList,
        m_buy, m_rank, m_killed, m_portrait, m_resetTime;
    engine::Ref<gui::UILabel> m_name, m_remainLabel, m_hpLabel;
    engine::Ref<ui::ExperienceBar> m_hpBar;
};

// One boss of the boss list.
class GuildBossItem : public core::MonoBase {
public:
    int bossId = 0;
    std::function<void(GuildBossItem&)> onChoose;
    void SetChosen(bool chosen);
    void SetMarks(bool choiceFrame, bool cleared);
    bool chosen() const;
    bool cleared() const;
    bool choiceFrame() const;
    void start() override;

private:
    engine::Subscriptions m_subs;
};

class GuildBossPreviewPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildBossPreviewPopup";
    enum BossPopupType { BossPopup = 0, BossPreviewPopup = 1 };
    static constexpr float ITEM_SPACE = -157;
    static constexpr float ITEM_OFFSET_X = -149;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void Close();
    void Choose(GuildBossItem& row);
    GuildBossItem* row(int bossId) const;
    int chooseId = -1;
    int type = BossPreviewPopup;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    std::vector<engine::Ref<GuildBossItem>> m_rows;
    engine::Ref<engine::GameObject> m_template, m_root, m_close;
    engine::Ref<gui::UILabel> m_title;
};

// One award box.
class GuildBossAwardItem : public core::MonoBase {
public:
    void SetBox(const module_guild::PBGuildBossBox& box);
    int AwardSerialId = 0;
    bool isOpen = false;
    std::function<void(GuildBossAwardItem&)> onChoose;
    void start() override;

private:
    engine::Subscriptions m_subs;
};

class GuildBossAwardPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildBossAwardPopup";
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void start() override;
    int OpenBoxNum = 0;
    int bossid = 0;
    int ClickboxId = -1;
    size_t boxCount() const { return m_items.size(); }
    GuildBossAwardItem* box(size_t i) const { return i < m_items.size() ? m_items[i].get() : nullptr; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void RefreshBoxNum(int num);
    std::vector<engine::Ref<GuildBossAwardItem>> m_items;
    engine::Ref<engine::GameObject> m_template, m_root, m_close, m_preview;
    engine::Ref<gui::UILabel> m_boxNum;
};

class GuildBossAwardPreviewPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildBossAwardPreviewPopup";
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    size_t prizeCount() const { return m_prizes; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    size_t m_prizes = 0;
    engine::Ref<engine::GameObject> m_template, m_root, m_close;
};

class GuildBossRankPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/guild/GuildBossRankPopup";
    static constexpr int mListPerPage = 10;
    static constexpr float mDistance = 88;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    // Shows the page that starts at entry `start`; a start outside the list closes the popup.
    void ShowPage(int start);
    void onPage(bool next);
    int page() const { return mCurIndex; }
    int shownRows() const;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void FillRow(engine::GameObject& row, const module_guild::PBGuildDamageRank& entry, int rank);
    void RefreshButtons();
    std::shared_ptr<const module_guild::PBMsgGuildDamageRankRes> m_list;
    std::vector<engine::Ref<engine::GameObject>> m_rows;
    int mCurIndex = 1;
    bool m_sliding = false;
    // Where the template puts the rows' root: each page's rows start there again.
    engine::Vec3 m_rootHome{0, 300, 0};
    // The one callback waiting on the slide's tween (the same tween slides out, then back in).
    engine::Subscription m_slideDone;
    engine::Ref<engine::GameObject> m_template, m_root, m_slide, m_prev, m_next, m_close;
};

void registerGuildBossComponents();

}  // namespace features::guild
