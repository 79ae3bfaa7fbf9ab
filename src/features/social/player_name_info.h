// A role's name plate ("panels/title/PlayerName"): the name in the quality colour of the role's
// main hero, the VIP level, the month-card mark and the worn title. Rows of other features make
// one per row with TitleManager::CreatNameInfo and refill it with setData.
#pragma once

#include "core/mono_base.h"
#include "engine/object.h"

namespace engine {
class Fields;
}
namespace gui {
class UILabel;
}
namespace module_define {
class PBRoleDisplay;
}

namespace features {

class TitleSpt;

class PlayerNameInfo : public core::MonoBase {
public:
    static constexpr const char* kPath = "panels/title/PlayerName";

    engine::Ref<gui::UILabel> m_name, m_vip;
    engine::Ref<engine::GameObject> m_vipRoot, m_monthCard;
    engine::Ref<engine::GameObject> m_titleRoot;

    // Fills the plate from a display record (none empties it). The name is drawn as typed (it
    // may hold markup characters); the depths are those of the title's press area, the title's
    // picture and the VIP mark.
    void setData(const module_define::PBRoleDisplay* display, int boxColliderDepth, int spriteDepth,
                 int vipDepth, bool isMyself);
    // Fills the plate for the non-player team `npcId`: its name in the quality colour of its
    // leader hero, no VIP or month-card mark and no title. A team without a record leaves the
    // plate as it is.
    void setDataNpc(int npcId);
    static void describe(engine::Fields& f);

private:
    engine::Ref<TitleSpt> m_title;
};

}  // namespace features
