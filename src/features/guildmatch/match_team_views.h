// A match room's guild cards and what they show: the members bar, the three team status views
// (line-up, fight, finish) and the card that picks one by the stage; and the member list popups
// a card opens. Each class serves the local tournament; its "GuildGlobalMatch" twin differs
// only in its traits object (faces, stages, name separator, requests) and reads the
// cross-server records through its own SetData overloads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/guildmatch/match_twin.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UISprite;
class UIWidget;
class UIScrollView;
}  // namespace gui
namespace ui {
class CardBase;
class ScrollFrame;
}  // namespace ui
namespace module_define {
class PBRoleDisplay;
}
namespace module_guild_match {
class PBGuildMatchBrief;
class PBGuildMatchHeroSquareInfo;
class PBGuildMatchResultRoleList;
class PBGuildMatchBuff;
class PBMsgMemberInfoRes;
}  // namespace module_guild_match
namespace pb_ggm {
class PBCGuildFightInfo;
class PBCPlayerFightInfo;
class PBCGuildFightResultInfo;
class PBCInspireBuff;
}  // namespace pb_ggm
namespace google::protobuf {
template <typename T>
class RepeatedPtrField;
}

namespace features::guildmatch {

// A component that serves one tournament; the twin classes override `twin()`.
class MatchTwinned {
public:
    virtual ~MatchTwinned() = default;
    virtual const MatchTwin& twin() const { return localMatchTwin(); }
};

// The bar of the members still standing: `Value` over `Max`.
class GuildMatchProgressBar : public engine::Behaviour, public MatchTwinned {
public:
    engine::Ref<gui::UIWidget> _progress;
    int _cellWidth = 0;
    engine::Ref<gui::UILabel> _num;

    int Max() const { return mMax; }
    void setMax(int max) { mMax = max; }
    int Value() const { return mValue; }
    void setValue(int value);

    static void describe(engine::Fields& f);

private:
    int mMax = 10;
    int mValue = 0;
};

// The line-up view: the leader's face and the guild's power.
class GuildMatchTeamInfoSetSquare : public engine::Behaviour, public MatchTwinned {
public:
    engine::Ref<gui::UILabel> _guildPower;
    engine::Ref<engine::Transform> _leaderIconRoot;

    void SetData(const module_guild_match::PBGuildMatchBrief* brief);
    void SetData(const pb_ggm::PBCGuildFightInfo* info);
    ui::CardBase* face() const { return m_face.get(); }

    static void describe(engine::Fields& f);

private:
    void fill(const module_define::PBRoleDisplay& display, int64_t power, int32_t guildId);
    engine::Ref<ui::CardBase> m_face;
};

// The fight view: the current fighter's name, power, heroes, energy pips and inspirations.
class GuildMatchTeamInfoFight : public engine::Behaviour, public MatchTwinned {
public:
    engine::Ref<gui::UILabel> _playerName;
    engine::Ref<gui::UILabel> _power;
    engine::Ref<engine::Transform> _iconRoot;
    engine::Ref<gui::UILabel> _inspireGold;
    engine::Ref<gui::UILabel> _inspireSpecial;
    engine::Ref<gui::UIScrollView> _teamView;
    std::vector<engine::Ref<gui::UISprite>> _hps;

    void SetData(const module_guild_match::PBGuildMatchHeroSquareInfo* info);
    void SetData(const pb_ggm::PBCPlayerFightInfo* info);
    void refreshInspire(const google::protobuf::RepeatedPtrField<module_guild_match::PBGuildMatchBuff>& buffs);
    void refreshInspire(const google::protobuf::RepeatedPtrField<pb_ggm::PBCInspireBuff>& buffs);
    const std::vector<engine::Ref<ui::CardBase>>& cards() const { return mCards; }
    // Whether a click on the team area now reaches the guild card.
    bool clickBound() const { return m_clickBound; }

    static void describe(engine::Fields& f);

private:
    template <typename Info>
    void fill(const Info* info);
    template <typename Buffs>
    void applyBuffs(const Buffs& buffs);
    void bindClick();
    std::vector<engine::Ref<ui::CardBase>> mCards;
    bool m_clickBound = false;
};

// The finish view: the leader, every member who fought, the guild's power and the win mark.
class GuildMatchTeamInfoFinish : public engine::Behaviour, public MatchTwinned {
public:
    engine::Ref<engine::Transform> _leaderIconRoot;
    engine::Ref<engine::Transform> _memberIconRoot;
    engine::Ref<gui::UILabel> _guildPower;
    engine::Ref<engine::GameObject> _win;
    engine::Ref<gui::UIScrollView> _teamView;

    void SetData(const module_guild_match::PBGuildMatchBrief* brief,
                 const module_guild_match::PBGuildMatchResultRoleList* result);
    void SetData(const pb_ggm::PBCGuildFightInfo* info, const pb_ggm::PBCGuildFightResultInfo* result);
    ui::CardBase* leaderCard() const { return m_leader.get(); }
    const std::vector<engine::Ref<ui::CardBase>>& memberCards() const { return m_members; }

    static void describe(engine::Fields& f);

private:
    template <typename Guild, typename Members>
    void fill(const Guild* guild, const Members* members);
    void clear();
    engine::Ref<ui::CardBase> m_leader;
    std::vector<engine::Ref<ui::CardBase>> m_members;
};

// One side of a match room: name, flag, members bar and the view of the stage.
class GuildMatchPlayerGuild : public engine::Behaviour, public MatchTwinned {
public:
    engine::Ref<GuildMatchProgressBar> _bar;
    engine::Ref<GuildMatchTeamInfoFight> _fightView;
    engine::Ref<GuildMatchTeamInfoFinish> _finishView;
    engine::Ref<GuildMatchTeamInfoSetSquare> _setSquareView;
    engine::Ref<gui::UISprite> _flag;
    engine::Ref<gui::UILabel> _name;
    engine::Ref<engine::GameObject> _myGuild;

    int32_t mGuildId = 0;
    int32_t mCurrentRoleId = 0;
    int mStatus = 0;

    // Local: side `index` of the room's lists.
    void SetData(int status, int index,
                 const google::protobuf::RepeatedPtrField<module_guild_match::PBGuildMatchBrief>* briefs,
                 const google::protobuf::RepeatedPtrField<module_guild_match::PBGuildMatchHeroSquareInfo>* simpleInfo,
                 const google::protobuf::RepeatedPtrField<module_guild_match::PBGuildMatchResultRoleList>* resuleRoleInfo,
                 bool myGuild);
    // Cross-server: one side's records; `attacker` for the source guild.
    void SetData(int status, const pb_ggm::PBCGuildFightInfo* info, const pb_ggm::PBCPlayerFightInfo* fightInfo,
                 const pb_ggm::PBCGuildFightResultInfo* resuleInfo, bool attacker, bool myGuild);
    void RefreshInspire(const google::protobuf::RepeatedPtrField<module_guild_match::PBGuildMatchBuff>& buffs);
    void RefreshInspire(const google::protobuf::RepeatedPtrField<pb_ggm::PBCInspireBuff>& buffs);
    void OnClickFrame();

    void start() override;
    static void describe(engine::Fields& f);

private:
    template <typename Guild>
    void fillCommon(int status, const Guild& guild, const char* flagSprite);
    void hideViews(bool myGuild);
    bool ownGuild() const;
};

// One member of a member list.
class GuildMatchMemberInfoItem : public engine::Behaviour, public MatchTwinned {
public:
    engine::Ref<engine::Transform> _faceRoot;
    engine::Ref<gui::UILabel> _name;
    engine::Ref<gui::UILabel> _power;
    engine::Ref<gui::UILabel> _level;
    int32_t mRoleId = 0;

    // `guildId`: the guild of the list (the cross-server faces carry it).
    void Setdata(const module_define::PBRoleDisplay* display, int32_t guildId = 0);
    void onClick() override;
    ui::CardBase* face() const { return m_face.get(); }

    void start() override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<ui::CardBase> m_face;
};

// The fielded members of a room's guild, strongest first.
class GuildMatchMemberInfoPopup : public ui::PanelBase, public MatchTwinned {
public:
    engine::Ref<engine::GameObject> _itemTemplate;
    engine::Ref<engine::Transform> _itemRoot;
    engine::Ref<gui::UILabel> _memberNum;
    engine::Ref<engine::GameObject> _noneMember;
    engine::Ref<engine::GameObject> _hasMember;

    std::vector<engine::Ref<GuildMatchMemberInfoItem>> mItems;
    float mSizeY = 0;

    void initialize(const core::BundlePtr& bundle) override;
    void refreshPanel(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void CreateItems(const module_guild_match::PBMsgMemberInfoRes& res);
    static bool sortRoleByPower(const module_define::PBRoleDisplay& a, const module_define::PBRoleDisplay& b);
    void OnClickBtnClose();

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void fromBundle(const core::BundlePtr& bundle);
    ui::ScrollFrame* m_frame = nullptr;
};

// The cross-server twins.
#define VERMILION_GLOBAL_TWIN(Name, Base)                                               \
    class Name : public Base {                                                          \
    public:                                                                             \
        const MatchTwin& twin() const override { return globalMatchTwin(); }            \
    };
VERMILION_GLOBAL_TWIN(GuildGlobalMatchProgressBar, GuildMatchProgressBar)
VERMILION_GLOBAL_TWIN(GuildGlobalMatchTeamInfoSetSquare, GuildMatchTeamInfoSetSquare)
VERMILION_GLOBAL_TWIN(GuildGlobalMatchTeamInfoFight, GuildMatchTeamInfoFight)
VERMILION_GLOBAL_TWIN(GuildGlobalMatchTeamInfoFinish, GuildMatchTeamInfoFinish)
VERMILION_GLOBAL_TWIN(GuildGlobalMatchPlayerGuild, GuildMatchPlayerGuild)
VERMILION_GLOBAL_TWIN(GuildGlobalMatchMemberInfoItem, GuildMatchMemberInfoItem)
VERMILION_GLOBAL_TWIN(GuildGlobalMatchMemberInfoPopup, GuildMatchMemberInfoPopup)
#undef VERMILION_GLOBAL_TWIN

// The views', cards' and member lists' component types.
void registerMatchTeamComponents();

}  // namespace features::guildmatch
