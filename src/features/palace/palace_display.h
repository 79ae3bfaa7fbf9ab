// The drawing rules the palace screens share: the five production beans with their robbed
// marks, the VIP sprite row, the log summaries of the main screen and the production popup, and
// the target's name and guild as safe text; also the confirmation popup's path and the talk
// sound.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/object.h"

namespace module_palace {
class PBPalaceOperaLog;
}
namespace module_define {
class PBRoleDisplay;
}

namespace engine {
class Transform;
class GameObject;
}  // namespace engine
namespace gui {
class UITexture;
class UIWidget;
}
namespace ui {
class UIRichLabel;
}
namespace features::social {
class TitleSpt;
}  // namespace features::social

namespace features::palace {

// The five beans of one production run and the robbed marks over them.
struct ProduceBeans {
    static constexpr std::array<float, 5> kMarkX{-110, -55, 0, 55, 110};
    std::array<float, 5> fill{};
    // Bean indexes (0 to 4) robbed in this run; the mark of index i sits at kMarkX[i].
    std::vector<int> marks;
};

// Bean k (1-based) fills (elapsed / total - 0.2 (k - 1)) / 0.2, clamped to [0, 1]; the `robbed`
// last completed periods are emptied and marked. A total of 0 or below draws empty beans.
ProduceBeans produceBeans(double elapsed, double total, int periods, int robbed);

// "txt_vip_label" then "txt_vip_<digit>" per digit; nothing for 0, the label alone below 0.
std::vector<std::string> vipSprites(int level);

// The newest-first summary of an operation log: at most `count` entries (stable among equal
// times), each taking its line even when it adds no text, every line but the last of the
// `count` ending in a line break. Keys are `prefix` + "BlessLog", "NaughtyLog",
// "RobAfterNaughtyLog", "RobLog", "RobLoseAfterNaughtyLog", "RobLoseLog". A line whose curse
// record is missing empties the whole text. Other players' names are escaped.
std::string operaLogSummary(std::vector<module_palace::PBPalaceOperaLog> log,
                            const std::string& prefix, int count);

// A VIP row laid after a fill: from the `first` frame to the `last` one (counted from the
// mark) its left side is anchored to the month-card mark when that is shown, else to the name;
// in the `titleFrame` (when later than `last`) the title widget that follows the row is laid
// out again; the count then ends until the next mark.
class VipRowAnchor {
public:
    VipRowAnchor(int first, int last, int titleFrame = 0)
        : m_first(first), m_last(last), m_titleFrame(titleFrame) {}
    void mark() {
        m_on = true;
        m_frame = 0;
    }
    bool pending() const { return m_on; }
    // Counts one frame and anchors when the frame is in range.
    void step(gui::UIWidget* row, engine::GameObject* month, engine::GameObject* name,
              features::social::TitleSpt* title = nullptr);

private:
    int m_first, m_last, m_titleFrame;
    bool m_on = false;
    int m_frame = 0;
};

// The visited player's title widget under `holder`: made on the first call (its press area at
// depth -2, its picture at the VIP row's depth, never the player's own), refreshed afterwards,
// and laid after the VIP row. Returns the widget (null without a holder or template).
features::social::TitleSpt* showTargetTitle(engine::Ref<features::social::TitleSpt>& kept,
                                            engine::GameObject* holder, gui::UIWidget* vipRow,
                                            const module_define::PBRoleDisplay& role);

// Another player's role name or guild name, safe to put into a markup label.
std::string safeName(const std::string& name);

// An item's small icon as a rich label draws it inline ("#sprite#", from the label's icon
// atlas), for the prices and gains the palace texts name; empty for an item without an icon,
// so that no text shows a sprite's name as words.
std::string inlineItemIcon(int itemId);
// The atlas that holds the items' small icons.
inline constexpr const char* kIconAtlas = "atlases/Common";
// Sets a rich label's text, its inline icons drawn from the icon atlas; nothing when the label is
// gone.
void setRichText(const engine::Ref<ui::UIRichLabel>& label, const std::string& text);

// Shows the texture at the resource path on the widget; false, with the widget unchanged, when
// either is missing.
bool showTexture(gui::UITexture* widget, const std::string& path);

// Shows hero `heroId`'s battle picture (or its portrait when `portrait`) on the widget; false,
// with the widget unchanged, without the hero, its picture record or the texture.
bool showHeroPicture(gui::UITexture* widget, int heroId, bool portrait = false);

// The grandparent of a list row: the scroll view its presses and drags go on to.
engine::GameObject* rowScrollTarget(engine::Transform& row);

// The confirmation popup the palace's paid actions open.
inline constexpr const char* kConfirmPopup = "panels/palace/PalaceConfirmPopup";

// Plays a heroine's talk sound; nothing without the audio manager.
void playTalk(int id);

}  // namespace features::palace
