// The award hub's rank event page ("panels/award/AwardTemplateRankActive"): the power and the
// arena rankings of the event, each on its own tab when it has award bands, with the period,
// the player's power and rank, three rows of the top players with their awards and one row per
// lower band. Other players' names are drawn with their markup escaped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "features/activities/award_popup.h"
#include "protocol/module_active_yy.pb.h"

namespace gui {
class UILabel;
class UIPanel;
}  // namespace gui
namespace ui {
class UISprites;
class UITextureSpecify;
}  // namespace ui

namespace features::items {
class PackItemBase;
}  // namespace features::items
namespace features::events {

// The award items of a row, made once.
struct RankAwardItems {
    std::vector<engine::Ref<engine::GameObject>> mItems;
    bool made = false;
    void fill(engine::GameObject* itemTemplate, engine::GameObject* root, const module_drop::PBDropList& award);
};

// A row of a top player with the band's awards.
class AwardTemplateRankActiveItem : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> _itemRoot, _item, headIconRoot, yueKaIcon, _DragObject;
    engine::Ref<gui::UILabel> _title1, playerName, playerPower, playerLevel, awardTex;
    engine::Ref<ui::UISprites> vipSpr;
    int32_t roleId = 0;
    bool m_IsNpc = false;

    void SetData(int32_t type, const module_active_yy::PBYYActiveRankAward& info,
                 const module_active_yy::PBYYActiveRankRole& roleInfo, engine::GameObject* dragObj);
    // An NPC answers with a toast, a player opens that player's details.
    void OnClick();
    const RankAwardItems& items() const { return mItems; }
    // The VIP mark's sprites: empty hides the mark.
    static std::vector<std::string> vipSpriteNames(int32_t vipLvl);

    void start() override;
    void onDrag(engine::Vec2 delta) override;
    void onPress(bool pressed) override;
    static void describe(engine::Fields& f);

private:
    RankAwardItems mItems;
    engine::Ref<engine::GameObject> mCard;
    engine::Subscriptions m_clicks;
};

// A row of a lower band with its awards.
class AwardTemplateRankActiveOtherItem : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> _itemRoot, _item;
    engine::Ref<gui::UILabel> _title1;

    void SetData(int32_t type, const module_active_yy::PBYYActiveRankAward& info);
    const RankAwardItems& items() const { return mItems; }
    static void describe(engine::Fields& f);

private:
    RankAwardItems mItems;
};

// One ranking's list.
class AwardTemplateRankActivePage : public core::MonoBase {
public:
    static constexpr float kRowStep = 150;
    engine::Ref<engine::GameObject> _itemRoot, _item, _itemOther, _redDot;
    int32_t playerRankNum = 3;

    void SetData(const module_active_yy::PBYYActiveRank* ranking);
    const std::vector<engine::Ref<engine::GameObject>>& rows() const { return mRows; }
    static void describe(engine::Fields& f);

private:
    engine::GameObject* row(engine::GameObject* tpl, int index);
    std::vector<engine::Ref<engine::GameObject>> mRows;
};

class AwardTemplateRankAvtive : public activities::AwardTemplateBase {
public:
    static constexpr const char* kPath = "panels/award/AwardTemplateRankActive";
    static constexpr const char* kNoticePopup = "panels/SevenDayNoticePopup";
    enum class TabIndex { None = 0, FightTab = 1, ArenaTab = 2 };

    engine::Ref<gui::UILabel> _talk, _activeTime, _endTimeLabel, _zhanliTex, _rankTex, _explainBtnLabel;
    engine::Ref<ui::UITextureSpecify> _role;
    engine::Ref<engine::GameObject> _tabFight, _tabArena, _ExplainBtn;
    engine::Ref<AwardTemplateRankActivePage> _pageFight, _pageArena;
    engine::Ref<gui::UIPanel> _panel, _contentPanel, _contentPanel2;

    // Which tab buttons show and which tab is chosen for a reply. A missing ranking counts as
    // one without bands.
    struct TabChoice {
        bool fight = false;
        bool arena = false;
        TabIndex index = TabIndex::None;  // None: neither ranking has bands
    };
    static TabChoice chooseTabs(const module_active_yy::PBYYActiveRank* fight,
                                const module_active_yy::PBYYActiveRank* arena, TabIndex current);
    // The ordinal word of a band's last rank, or its plain number when the word list is short.
    static std::string bandWord(int32_t rankTo);

    void start() override;
    void setData(const activities::AwardPopup::AwardClass& info) override;
    void setPanelDepth(int mainDepth) override;
    void onRankData(const module_active_yy::PBMsgYYActiveRankRes& res);
    void setTab(TabIndex index, bool refresh);
    void OnExplain();
    TabIndex index() const { return mIndex; }
    static void describe(engine::Fields& f);

private:
    TabIndex mIndex = TabIndex::None;
    module_active_yy::PBYYActiveRank mFightRankData;
    module_active_yy::PBYYActiveRank mArenaRankData;
    bool mHasFight = false;
    bool mHasArena = false;
};

void registerRankActivePage();

}  // namespace features::events
