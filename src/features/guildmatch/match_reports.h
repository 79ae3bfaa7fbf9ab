// A room's fight reports in both tournaments (the two guilds' leaders above every fight of the
// room, each fight replayed on a tap) and the result popup every match replay ends on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/guildmatch/match_room.h"

namespace module_fight {
class PBFightEndReport;
}

namespace features::guildmatch {

// One fighter of a report row: the role's card and name, its power and the winner mark.
class GuildMatchReportItemBrief : public heroes::HeroItembase {
public:
    engine::Ref<engine::GameObject> WinSpt;
    engine::Ref<gui::UILabel> power;
    void setData(const module_define::PBRoleDisplay* role, bool won);
    static void describe(engine::Fields& f);
};
class GuildGlobalMatchReportItemBrief : public GuildMatchReportItemBrief {};

// One fight of the room.
class GuildMatchReportItem : public engine::Behaviour, public MatchTwinned {
public:
    engine::Ref<engine::Transform> briefMeRoot, briefOtherRoot;
    engine::Ref<engine::GameObject> _BriefItem;
    engine::Ref<gui::UILabel> _fightNumLb;
    int64_t reportId = 0;

    void setData(const module_guild_match::PBGuildMatchReportPairDisplay* pair, int number);
    void setData(const pb_ggm::PBCOneFightInfo* fight, int number);
    void OnPlayFight();
    bool clickable() const { return m_clickable; }
    const std::vector<engine::Ref<GuildMatchReportItemBrief>>& fighters() const { return m_fighters; }
    void start() override;
    static void describe(engine::Fields& f);

private:
    GuildMatchReportItemBrief* addFighter(engine::Transform* root, const module_define::PBRoleDisplay& role, bool won);
    void ready(int64_t id, int number);
    std::vector<engine::Ref<GuildMatchReportItemBrief>> m_fighters;
    bool m_clickable = false;
};
class GuildGlobalMatchReportItem : public GuildMatchReportItem {
public:
    const MatchTwin& twin() const override { return globalMatchTwin(); }
};

class GuildMatchReportPopup : public ui::PanelBase, public MatchTwinned {
public:
    static constexpr float kRowStep = 135;
    engine::Ref<engine::Transform> briefMeRoot, briefOtherRoot;
    engine::Ref<engine::GameObject> _BriefItem, _DetailItem;
    engine::Ref<engine::Transform> _DetailRoot;
    engine::Ref<engine::GameObject> glow;

    const std::vector<engine::Ref<GuildMatchReportItem>>& rows() const { return m_rows; }
    const std::vector<engine::Ref<engine::GameObject>>& headers() const { return m_headers; }

    void initialize(const core::BundlePtr& bundle) override;
    // A new round's reports: the headers and rows are built again.
    void refreshPanel(const core::BundlePtr& bundle) override;
    void close();
    bool onBackKey() override;
    void start() override;
    void onEnable() override;
    void PreDestroy() override;
    static void describe(engine::Fields& f);

protected:
    virtual void build(const core::BundlePtr& bundle);
    void clear();
    engine::GameObject* addHeader(engine::Transform* root);
    GuildMatchReportItem* addRow(int index);
    std::vector<engine::Ref<engine::GameObject>> m_headers;
    std::vector<engine::Ref<GuildMatchReportItem>> m_rows;
    ui::ScrollFrame* mRectFrame = nullptr;
};
class GuildGlobalMatchReportPopup : public GuildMatchReportPopup {
public:
    const MatchTwin& twin() const override { return globalMatchTwin(); }

protected:
    void build(const core::BundlePtr& bundle) override;
};

// One side of the result popup: the role's card in colour for the winner, grey for the loser,
// with its name, power, level and the attack or defence flag.
class GuildMatchResultRoleInfo : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _roleIconRoot;
    engine::Ref<gui::UILabel> _roleNameLabel, _roleLevelLabel, _rolePowerLabel;
    engine::Ref<gui::UISprite> _flag;
    void SetData(const module_define::PBRoleDisplay& role, bool attackerWon, bool isAttacker);
    static void describe(engine::Fields& f);

private:
    engine::Ref<ui::CardBase> m_card;
};

class GuildMatchResultPopup : public ui::PanelBase {
public:
    engine::Ref<GuildMatchResultRoleInfo> RoleInfo1, RoleInfo2;
    engine::Ref<gui::UILabel> _guildName;
    engine::Ref<engine::GameObject> _mask, _glow;
    int mGuildMatchType = Normal;
    // Whether the report could be shown.
    bool shown() const { return m_shown; }

    void initialize(const core::BundlePtr& bundle) override;
    void onClose();
    void start() override;
    static void describe(engine::Fields& f);

private:
    bool m_shown = false;
};

void registerMatchReportComponents();

}  // namespace features::guildmatch
