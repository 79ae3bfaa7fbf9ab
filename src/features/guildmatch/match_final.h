// The knockout phase of both tournaments: the final bracket panel. The local tournament shows
// its two pairings (semi-finals, or the final and the third-place match) as small brackets with
// a winner slot; the cross-server one shows its eight-guild bracket of seven matches and the
// champion box. Every block opens its match's room.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "features/guildmatch/match_integral.h"

namespace gui {
class UIWidget;
}

namespace features::guildmatch {

// The bracket's decisions, kept apart from the widgets so both panels and the tests share them.
class GuildMatchFinalRules {
public:
    // A side of a pairing: the first guild, the second, or neither.
    static constexpr int kFirst = 0, kSecond = 1, kNeither = -1;
    // The cross-server line colouring leaves the lines alone when a block has no guild at all.
    static constexpr int kLeaveLines = -2;

    // The label of an empty local slot.
    static std::string localEmptyLabel(int type, int index, bool winnerSlot, bool hasGuild);
    // The side of the local pairing that won: the first guild with `fight_result` 1, else the
    // second.
    static int localWinner(const module_guild_match::PBMatchPairBrief& pair);

    // The places of one cross-server block (indices into `knockout_guild_list`, −1 for none)
    // and the result that decided it, if any.
    struct Block {
        int group = 0;
        int first = -1;
        int second = -1;
        int result = -1;  // index into `knockout_fight_result`
    };
    // The group index of block `position` within its round.
    static int groupOf(int matchType, int position);
    static Block globalBlock(const pb_ggm::PBS2CMsgMatchGroupListRes& res, int position, int matchType);
    // The place of the champion, −1 when the final is undecided or its winner is not listed.
    static int championPlace(const pb_ggm::PBS2CMsgMatchGroupListRes& res);
    // The side that advances from a cross-server block, or kLeaveLines.
    static int globalAdvancing(const pb_ggm::PBCGuildFightInfo* first, const pb_ggm::PBCGuildFightInfo* second,
                               const pb_ggm::PBCKnockoutFightResult* result);
};

// The line widgets of a bracket: the winner's in gold, the rest grey.
struct MatchLineColors {
    static engine::Color winner();
    static engine::Color normal();
    static void paint(const std::vector<engine::Ref<gui::UIWidget>>& lines, bool won);
};

// ---- local ----

class GuildMatchFinalMatchItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _hasWiner, _champion, _win, _background, _selfBackground;
    engine::Ref<gui::UILabel> _noneWiner, _guildRank, _guildName, _guildPower, _lastTime;
    engine::Ref<engine::Transform> _iconRoot;

    void SetData(int type, int status, const module_guild_match::PBGuildMatchBrief* guild, int index,
                 bool isWinnerSlot);
    ui::CardBase* face() const { return m_face.get(); }
    static void describe(engine::Fields& f);

private:
    engine::Ref<ui::CardBase> m_face;
};

class GuildMatchFinalMatch : public engine::Behaviour {
public:
    engine::Ref<GuildMatchFinalMatchItem> _item;
    engine::Ref<engine::Transform> _guildRoot1, _guildRoot2, _guildWinerRoot;
    engine::Ref<gui::UIWidget> _line;
    std::vector<engine::Ref<gui::UIWidget>> _lines1, _lines2;
    engine::Ref<engine::GameObject> _btnEnterMatch;

    std::vector<engine::Ref<GuildMatchFinalMatchItem>> mItems;
    int mMatchType = 0;
    int mMatchStatus = 0;
    int mIndex = 0;

    void SetData(int type, int status, const module_guild_match::PBMatchPairBrief* pair, int index);
    void start() override;
    static void describe(engine::Fields& f);
};

class GuildMatchFinalPanel : public MatchRoundPanel {
public:
    engine::Ref<gui::UILabel> _title;
    engine::Ref<GuildMatchFinalMatch> _match1, _match2;
    engine::Ref<engine::GameObject> _btnFinalRank;

    void initialize(const core::BundlePtr& bundle) override;
    void refreshPanel(const core::BundlePtr& bundle) override;
    void start() override;
    static void describe(engine::Fields& f);

protected:
    virtual void fromBundle(const core::BundlePtr& bundle);
    // The title and which of the rank buttons shows, by the current kind of match.
    virtual void drawHeader();
    void SetData(const module_guild_match::PBMsgMatchListRes& res);
};

// ---- cross-server ----

class GuildGlobalMatchFinalMatchItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _hasGuild, _win, _background, _selfBackground;
    engine::Ref<gui::UILabel> _noneGuild, _guildRank, _guildName;
    engine::Ref<engine::Transform> _iconRoot;

    int32_t mGuildId = 0;

    void SetData(const pb_ggm::PBCGuildFightInfo* guild);
    void start() override;
    ui::CardBase* face() const { return m_face.get(); }
    static void describe(engine::Fields& f);

private:
    engine::Ref<ui::CardBase> m_face;
};

class GuildGlobalMatchFinalMatchChampion : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _hasGuild, _noneGuild, _win;
    engine::Ref<engine::Transform> _iconRoot;
    engine::Ref<gui::UILabel> _guildName;

    int32_t mGuildId = 0;

    void SetData(const pb_ggm::PBCGuildFightInfo* guild);
    void start() override;
    ui::CardBase* face() const { return m_face.get(); }
    static void describe(engine::Fields& f);

private:
    engine::Ref<ui::CardBase> m_face;
};

class GuildGlobalMatchFinalMatch : public engine::Behaviour {
public:
    static constexpr int kGlowEffect = 10000000;

    engine::Ref<GuildGlobalMatchFinalMatchItem> _item1, _item2;
    std::vector<engine::Ref<gui::UIWidget>> _lines1, _lines2;
    engine::Ref<engine::GameObject> _btnEnterMatch;
    // This block's kind of match, fixed by the screen template.
    int MatchType = 0;

    int mIndex = 0;
    engine::Ref<engine::GameObject> mEffect;

    void SetData(int status, const pb_ggm::PBCKnockoutFightResult* result, const pb_ggm::PBCGuildFightInfo* guild1,
                 const pb_ggm::PBCGuildFightInfo* guild2, int group);
    void start() override;
    static void describe(engine::Fields& f);
};

class GuildGlobalMatchFinalPanel : public GuildMatchFinalPanel {
public:
    std::vector<engine::Ref<GuildGlobalMatchFinalMatch>> _matchs;
    engine::Ref<GuildGlobalMatchFinalMatchChampion> _champion;

    const MatchTwin& twin() const override { return globalMatchTwin(); }
    void setMatch(const pb_ggm::PBS2CMsgMatchGroupListRes& res, int position, int status);
    static void describe(engine::Fields& f);

protected:
    void fromBundle(const core::BundlePtr& bundle) override;
    void drawHeader() override;
    void SetData(const pb_ggm::PBS2CMsgMatchGroupListRes& res);
};

void registerMatchFinalComponents();

}  // namespace features::guildmatch
