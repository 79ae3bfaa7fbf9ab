// A role's name plate ("panels/title/PlayerName"): the name in the quality colour of the role's
// main hero, the month-card mark, the VIP badge with its level's digits and the worn title, laid
// out one after the other. Rows of other features make one per row with
// TitleManager::CreatNameInfo and refill it with setData; a non-player opponent's plate comes
// from the NPC tables (setDataNpc).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"

namespace engine {
class Fields;
}
namespace gui {
class UILabel;
class UISprite;
}
namespace module_define {
class PBRoleDisplay;
class PBTitleDisplay;
}

namespace features::social {

class TitleSpt;

class PlayerNameInfo : public core::MonoBase {
public:
    static constexpr const char* kPath = "panels/title/PlayerName";
    // The title root's distance from the VIP badge.
    static constexpr float kTitleAfterVip = 74;
    // The depth step of the two frames of settling.
    static constexpr float kSettleLift = 0.125f;

    PlayerNameInfo();
    ~PlayerNameInfo() override;

    engine::Ref<gui::UILabel> m_name;
    engine::Ref<gui::UISprite> m_mouthCard;  // the month-card mark (the template's field key)
    engine::Ref<gui::UISprite> m_buttonVip;  // the VIP badge
    // The VIP level's digits: one sprite per digit, copied from the root's first child.
    engine::Ref<engine::GameObject> mSpritesVipLevel;
    engine::Ref<engine::GameObject> m_titleRoot;

    // The plate's state. The VIP level: 0 no badge, negative a badge without digits, positive a
    // badge with that number.
    std::string _playerName;
    int _vipLevel = 0;
    bool _isMonthCard = false;
    // Frames of layout settling still to run.
    int countIndex = 2;

    // Fills the plate from a display record and lays it out: a non-player opponent's record
    // (`is_npc`) as setDataNpc of its id; the player's own plate (`isMyself`) from the player
    // state; another role's from the record. Without a record (and not the player's own) the
    // plate keeps what it showed and is laid out again. The name is drawn as typed (it may hold
    // markup characters); the depths are those of the title's press area, the title's picture
    // and the VIP marks.
    void setData(const module_define::PBRoleDisplay* display, int boxColliderDepth, int spriteDepth,
                 int vipDepth, bool isMyself);
    // The plate of the non-player team `npcId`: the VIP badge, month-card mark and title go
    // first; then, when the team and its leader hero have records, the team's name in the
    // leader's quality colour. A missing record leaves the name as it was.
    void setDataNpc(int npcId);
    // Lays out the name, the month-card mark, the VIP badge and the title root.
    void ShowVIP();

    // The title the plate's badge shows for another role (an empty record before any).
    const module_define::PBTitleDisplay& titleDisplay() const { return *_titleDisplay; }
    TitleSpt* titleSpt() const { return _titleSpt.get(); }
    // The digit sprites shown now, most significant first.
    std::vector<std::string> vipDigits() const;

    void update() override;
    static void describe(engine::Fields& f);

private:
    void showDigits(int level);

    std::unique_ptr<module_define::PBTitleDisplay> _titleDisplay;
    engine::Ref<TitleSpt> _titleSpt;
    std::vector<engine::Ref<gui::UISprite>> m_digits;
    // Whether the settling lift is applied now (so a refill during the settling never leaves
    // the plate displaced).
    bool m_lifted = false;
};

}  // namespace features::social
