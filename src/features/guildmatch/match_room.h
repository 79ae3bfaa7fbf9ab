// The match room: the popup of one pairing of two guilds, with both guild cards, the countdown
// to the next event and the buttons the stage allows, for the local tournament
// (`GuildMatchPopup`) and the cross-server one (`GuildGlobalMatchPopup`); the local inspiration
// confirmation; and the leader entries the report popups show.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/guildmatch/match_team_views.h"
#include "features/heroes/hero_info_cards.h"
#include "core/msg_id.h"
#include "net/pending_request.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "ui/framework/panel_base.h"
#include "ui/widgets/ui_rich_label.h"

namespace gui {
class UITexture;
}
namespace ui {
class UILabelCountDown;
}
namespace module_props {
class PBPropsInfo;
}

namespace features::guildmatch {

// The room's decisions, the same for every screen that shows them.
struct MatchRoomButtons {
    bool setSquare = false;
    bool fight = false;
    bool end = false;
    bool operator==(const MatchRoomButtons&) const = default;
};

class MatchRoomRules {
public:
    // The last side whose guild is the player's, -1 without a guild (`guildId` 0) or a match.
    static int localOwnSide(const google::protobuf::RepeatedPtrField<module_guild_match::PBGuildMatchBrief>& sides,
                            uint32_t guildId);
    static bool localDecided(const google::protobuf::RepeatedPtrField<module_guild_match::PBGuildMatchBrief>& sides);
    static bool localEndText(int stage, bool decided, int nextRoundTime);
    static MatchRoomButtons localButtons(int ownSide, int stage, bool finished);
    // The countdown's text key by stage, empty outside the line-up and fight stages.
    static std::string localCountDownKey(int stage);

    static int globalOwnSide(const pb_ggm::PBCGuildFightInfo& src, const pb_ggm::PBCGuildFightInfo& des,
                             uint32_t guildId);
    static bool globalEndText(int stage, bool decided, int64_t targetMs);
    static MatchRoomButtons globalButtons(int ownSide, int stage, bool decided);
    static std::string globalCountDownKey(int stage, bool decided);

    // The value-up banner's sprites for an inspiration of `value` hundredths.
    static std::vector<std::string> valueUpSprites(int value);
};

// The price text of one inspiration: icon, name, held and needed amount.
std::string matchConsumeLabel(const module_props::PBPropsInfo& consume);

// What both rooms share: widgets, buttons, the round gate and the countdown.
class MatchRoomPopupBase : public ui::PanelBase, public MatchTwinned {
public:
    engine::Ref<engine::GameObject> _btnBack, _btnReadme, _btnReplayFight, _btnReplayEnd, _btnInspireGold,
        _btnInspireSpecial, _btnSetSequence, _btnSelectTeam;
    engine::Ref<engine::GameObject> _fightBtns, _endBtns, _setSquareBtns;
    // Rich labels: a price draws its item's icon.
    engine::Ref<ui::UIRichLabel> _labelInspireGoldConsume, _labelInspireSpecialConsume;
    engine::Ref<gui::UILabel> _countDown;
    engine::Ref<GuildMatchPlayerGuild> _playerGuild1, _playerGuild2;
    engine::Ref<engine::GameObject> _glow;

    int mCurrentRound = 0;
    bool mIsFinish = false;
    bool mNeedRefresh = false;

    bool onBackKey() override;
    void start() override;
    void onEnable() override;
    void OnCountDown(int64_t seconds);
    MatchRoomButtons shownButtons() const;

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    // The new-round gate: true when the room asked for the round's replay and keeps its content.
    bool roundGate(int ownSide, bool decided, bool init);
    void showButtons(const MatchRoomButtons& buttons);
    void showEndText(const std::string& key);
    void startCountDown(int64_t targetMs);
    void hideGroups();
    void showCards();
    virtual void sendRoundReport() = 0;
    virtual void sendRoom() = 0;
    virtual void sendReportList() = 0;
    virtual void onInspire(int type) = 0;
    virtual std::string countDownKey() const = 0;
    ui::UILabelCountDown* mCountDown = nullptr;
    int m_roomIndex = -1;
    int m_stage = 0;
    bool m_decided = false;
};

class GuildMatchPopup : public MatchRoomPopupBase {
public:
    module_guild_match::PBGuildMatchBuff mInspireGold, mInspireProps;

    void initialize(const core::BundlePtr& bundle) override;
    void refreshPanel(const core::BundlePtr& bundle) override;
    void SetData(const module_guild_match::PBMsgEnterGuildMatchFightRes& res, bool init);
    void SetBuffInfo(const google::protobuf::RepeatedPtrField<module_guild_match::PBGuildMatchBuff>& buffs);
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle);
    static int getMyGuildIndex(const module_guild_match::PBMsgEnterGuildMatchFightRes& res);
    static bool isFinish(const module_guild_match::PBMsgEnterGuildMatchFightRes& res);
    // Sends the inspiration of `type` for the room unless one is on its way; false then.
    bool requestInspire(int type);
    bool inspirePending() const { return m_inspire.pending(); }
    void PreDestroy() override;

protected:
    void bindEvents() override;
    void sendRoundReport() override;
    void sendRoom() override;
    void sendReportList() override;
    void onInspire(int type) override;
    std::string countDownKey() const override;

private:
    // The inspiration spends the guild's materials: one at a time, open again on its result.
    net::PendingRequest m_inspire{{core::MsgID::GUILD_MATCH_INSPIRE}, 0, "guild match inspiration"};
};

class GuildGlobalMatchPopup : public MatchRoomPopupBase {
public:
    pb_ggm::PBCInspireBuff mInspireGold, mInspireProps;
    int mMatchType = 0;

    const MatchTwin& twin() const override { return globalMatchTwin(); }
    void initialize(const core::BundlePtr& bundle) override;
    void refreshPanel(const core::BundlePtr& bundle) override;
    void SetData(const pb_ggm::PBS2CMsgMatchGroupInfoRes& res, bool init);
    void SetBuffInfo(const google::protobuf::RepeatedPtrField<pb_ggm::PBCInspireBuff>& buffs);
    int getMyGuildIndex(const pb_ggm::PBS2CMsgMatchGroupInfoRes& res) const;
    bool isFinish(const pb_ggm::PBS2CMsgMatchGroupInfoRes& res) const;
    void PreDestroy() override;

protected:
    void bindEvents() override;
    void sendRoundReport() override;
    void sendRoom() override;
    void sendReportList() override;
    void onInspire(int type) override;
    std::string countDownKey() const override;
};

// The local inspiration's confirmation: its price and gain, sent on OK.
class GuildMatchConfirmPopup : public ui::PanelBase {
public:
    engine::Ref<gui::UITexture> _picture;
    engine::Ref<ui::UIRichLabel> _content;
    engine::Ref<engine::GameObject> _btnBack, _btnOk;
    bool mDestroy = false;
    int mInspireType = 0;

    void initialize(const core::BundlePtr& bundle) override;
    static std::string GetConsumeLabel(const module_guild_match::PBGuildMatchBuff& buff);
    void onClickOk();
    void onClickClose();
    bool onBackKey() override;
    void PreDestroy() override;

    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
};

// A leader entry of the report popups.
class GuildMatchBrief : public heroes::HeroItembase {
public:
    engine::Ref<gui::UILabel> remainNum;
    void SetItem(const module_guild_match::PBGuildMatchBrief* brief);
    static void describe(engine::Fields& f);
};

class GuildGlobalMatchBrief : public heroes::HeroItembase {
public:
    engine::Ref<gui::UILabel> remainNum;
    engine::Ref<gui::UILabel> guildName;
    void SetItem(const pb_ggm::PBCGuildFightInfo* brief);
    static void describe(engine::Fields& f);
};

void registerMatchRoomComponents();

}  // namespace features::guildmatch
