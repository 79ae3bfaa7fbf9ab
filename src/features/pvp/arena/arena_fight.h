// Arena fights are fought by the server and replayed here: the replay start, the popup after a
// won fight with its rank change, portraits and award blocks, and the fight-result portrait
// the result popups of other features share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/bundle.h"
#include "core/mono_base.h"
#include "engine/object.h"
#include "features/battle/result_role_view.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UISprite;
class UIButton;
}  // namespace gui
namespace module_define {
class PBRoleDisplay;
}
namespace module_fight {
class PBFightEndReport;
class PBClientSquare;
}  // namespace module_fight
namespace module_arena {
class PBMsgArenaFightRes;
class PBArenaDrop;
}  // namespace module_arena
namespace ui {
class CardBase;
}

namespace features::pvp {

// The arena opponent kind that is a computer player (E_ARENA_NPC).
inline constexpr int kArenaNpcType = 1;

inline constexpr const char* kArenaResultPopup = "panels/ArenaResultPopup";

struct ArenaFight {
    // Adds "report" (a replay over the finished report) and "fightType" Arena to the bundle and
    // posts FIGHT_START with it.
    static void StartFight(const module_fight::PBFightEndReport& report, core::BundlePtr bundle);
};

// Installs the arena's battle end: a won fight opens the result popup with the start bundle,
// a lost one the common defeat screen with the fight reply.
void installArenaEndRoute();

// One fight-result portrait: a card, the coloured name, level and power; grey for the loser.
class ResultRoleInfo : public core::MonoBase, public battle::IResultRoleView {
public:
    void SetData(const module_define::PBRoleDisplay& role, bool winer) override;
    void SetData(const module_fight::PBClientSquare& client, bool winer);
    const std::string& shownName() const { return m_name; }
    bool winer() const { return m_winer; }
    ui::CardBase* card() const { return mCard.get(); }

protected:
    void awake() override;

private:
    engine::Ref<engine::Transform> _roleIconRoot;
    engine::Ref<gui::UILabel> _roleNameLabel, _roleLevelLabel, _rolePowerLabel;
    engine::Ref<ui::CardBase> mCard;
    std::string m_name;
    bool m_winer = false;
};

// One awarded item of an award block.
class ArenaResultMoneyAndHonour : public core::MonoBase {
public:
    // Below 10000 the plain number; from 10000 on the hundreds kept, in ten-thousands with two,
    // one or no decimals, followed by the ten-thousand text.
    static std::string formatAmount(std::int64_t n);
    void SetPropsInfo(int32_t id, int32_t infoId, int32_t type, std::int64_t num);
};

// One award block: its titles and its items.
class ArenaResultAward : public core::MonoBase {
public:
    // The x of item i of count: a single item in the middle, pairs spread right and left.
    static float itemX(int i, int count);
    void SetArenaDrop(const module_arena::PBArenaDrop& drop);
    void SetDropTitle(int type, int value);
};

class ArenaResultPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override { return true; }  // only the close button ends the popup
    void OnClickClose();
    int star() const { return _star; }
    int awardCount() const;

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void setRoleinfo(const module_arena::PBMsgArenaFightRes& res);
    void SetFightResult();
    void ShowRewards(bool show);

    engine::Ref<engine::GameObject> _rankChange, _winTitle, _loseTitle, _awardRoot, _awardTemplate;
    engine::Ref<gui::UILabel> _before, _now;
    engine::Ref<gui::UISprite> _starSprite;
    engine::Ref<gui::UIButton> _btnClose;
    engine::Ref<ResultRoleInfo> RoleInfo1, RoleInfo2;
    std::shared_ptr<const module_arena::PBMsgArenaFightRes> mFightResult;
    bool mIsWin = false;
    bool m_closed = false;
    int _star = 3;
};

}  // namespace features::pvp
