// The practice battle against a friend: the server fights it and answers the finished report
// (3101), which is played as a friend battle; the role card closes when it starts. A won battle
// ends on the result screen ("panels/friends/FriendFrightResultPopup") with both roles and a
// title by the star grade; a lost one on the common lose screen a second after the end.
#pragma once

#include <string>

#include "core/mono_base.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}
namespace module_define {
class PBRoleDisplay;
}
namespace module_fight {
class PBFightEndReport;
}

namespace features::social {

// The win title's picture by the star grade of the battle.
std::string friendFightTitleSprite(int star);

// One side of the result: name, level and power of the role.
class FriendFightRoleInfo : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> m_name, m_level, m_power;
    bool winner = false;
    std::string shownName;
    void SetData(const module_define::PBRoleDisplay& role, bool isWinner);
    static void describe(engine::Fields& f);
};

class FriendFrightResultPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/friends/FriendFrightResultPopup";
    static constexpr const char* kWinSound = "audio/sound/zd_shengli";

    engine::Ref<FriendFightRoleInfo> RoleInfo1, RoleInfo2;
    engine::Ref<engine::GameObject> m_mask, WinTitle;

    void initialize(const core::BundlePtr& bundle) override;
    void setRoleinfo(const module_fight::PBFightEndReport& report);
    void SetTitle();
    void onClose();
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
};

// Registers the reply 3101 and the friend battle's end route.
void installFriendFight();

}  // namespace features::social
