// The integral rounds of both tournaments: the scene panel listing the round's pairings with
// the stage tip, the countdown and the round-deadline checker; each row shows the two guilds of
// a pairing and opens its room on a tap.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "features/guildmatch/match_team_views.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/pb_ggm.pb.h"

namespace features::guildmatch {

class GuildMatchIntegralRules {
public:
    // The stage tip's key, empty outside the tipped stages.
    static std::string localTip(int stat);
    static std::string globalTip(int stat);
};

class GuildMatchIntegralSessionPlayer : public engine::Behaviour, public MatchTwinned {
public:
    engine::Ref<engine::Transform> _iconRoot;
    engine::Ref<gui::UILabel> _guildName, _guildPower, _guildCount;
    engine::Ref<engine::GameObject> _win, _myGuild;

    void SetData(const module_guild_match::PBGuildMatchBrief* guild, uint32_t myGuildId);
    void SetData(const pb_ggm::PBCGuildFightInfo* guild, uint32_t myGuildId);
    ui::CardBase* face() const { return m_face.get(); }
    static void describe(engine::Fields& f);

private:
    template <typename Guild>
    void fill(const Guild* guild, uint32_t myGuildId);
    engine::Ref<ui::CardBase> m_face;
};

class GuildMatchIntegralSessionItem : public engine::Behaviour, public MatchTwinned {
public:
    using OnClick = std::function<void(GuildMatchIntegralSessionItem&)>;
    engine::Ref<GuildMatchIntegralSessionPlayer> _player1, _player2;
    engine::Ref<gui::UILabel> _sessionText;
    engine::Ref<engine::GameObject> _background, _selfBackground;

    int Index() const { return m_index; }
    bool clickable() const { return static_cast<bool>(mOnClick); }
    void SetData(const module_guild_match::PBMatchPairBrief* pair, int index, OnClick click);
    void SetData(const pb_ggm::PBCMatchGroupFightInfo* pair, int index, OnClick click);
    void start() override;
    static void describe(engine::Fields& f);

private:
    template <typename Guild>
    void fill(const Guild* first, const Guild* second, int index, OnClick click);
    OnClick mOnClick;
    int m_index = -1;
};

// What the integral and final panels share: the back and rank buttons, the round countdown,
// the round-deadline checker stepped every frame (a fresh one per list) and the activity
// refresh handed to the manager.
class MatchRoundPanel : public ui::PanelBase, public MatchTwinned {
public:
    engine::Ref<engine::GameObject> _btnReadme, _btnBack, _btnRank;
    engine::Ref<gui::UILabel> _timer;

    void OnCountDown(int64_t seconds);
    bool onBackKey() override;
    void update() override;
    // Whether a round-deadline checker runs (one per rebuild).
    bool hasTimeChecker() const { return m_localChecker || m_globalChecker; }
    const GuildMatchManager::GuildMatchTimeChecker* localChecker() const {
        return m_localChecker ? &*m_localChecker : nullptr;
    }
    static void describe(engine::Fields& f);

protected:
    // The opening sound, the back and rank buttons and the activity refresh.
    void startRound();
    // The countdown of the tournament's stage timer, then a new deadline checker.
    void restartRound();
    std::optional<GuildMatchManager::GuildMatchTimeChecker> m_localChecker;
    std::optional<GuildGlobalMatchManager::GuildGlobalMatchTimeChecker> m_globalChecker;
};

class GuildMatchIntegralPanel : public MatchRoundPanel {
public:
    engine::Ref<GuildMatchIntegralSessionItem> _sessionItem;
    engine::Ref<engine::Transform> _itemRoot;
    engine::Ref<gui::UILabel> _tip;

    std::vector<engine::Ref<GuildMatchIntegralSessionItem>> mItems;
    float mSizeY = 0;

    void initialize(const core::BundlePtr& bundle) override;
    void refreshPanel(const core::BundlePtr& bundle) override;
    void onItemClick(GuildMatchIntegralSessionItem& row);
    void start() override;
    static void describe(engine::Fields& f);

protected:
    virtual void fromBundle(const core::BundlePtr& bundle);
    template <typename List>
    void CreateItems(const List* list);
    bool m_started = false;
};

class GuildGlobalMatchIntegralSessionPlayer : public GuildMatchIntegralSessionPlayer {
public:
    const MatchTwin& twin() const override { return globalMatchTwin(); }
};
class GuildGlobalMatchIntegralSessionItem : public GuildMatchIntegralSessionItem {
public:
    const MatchTwin& twin() const override { return globalMatchTwin(); }
};
class GuildGlobalMatchIntegralPanel : public GuildMatchIntegralPanel {
public:
    const MatchTwin& twin() const override { return globalMatchTwin(); }

protected:
    void fromBundle(const core::BundlePtr& bundle) override;
};

void registerMatchIntegralComponents();

}  // namespace features::guildmatch
