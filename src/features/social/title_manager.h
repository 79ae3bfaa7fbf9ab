// Titles as other screens show them: the picture name of a title, a sprite set to a title's
// picture, and the tip a pressed title shows (its name, description and the attributes it
// grants). The worn title of the player comes with the player state; other roles' titles come
// in their display records.
#pragma once

#include <string>

#include "core/singleton.h"

namespace engine {
class GameObject;
class Transform;
}
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace module_define {
class PBRoleDisplay;
class PBTitleDisplay;
}

namespace features {

class TitleSpt;
class PlayerNameInfo;

class TitleManager : public core::Singleton<TitleManager> {
public:
    static constexpr int kKeepDepth = -100;

    // Makes the title widget ("panels/title/titlespt") under `parent`: its press area at
    // `boxColliderDepth`, its picture at `spriteDepth`, showing `title` (hidden for none).
    // Null for a missing parent or template.
    static TitleSpt* Creattitle(engine::Transform* parent, int boxColliderDepth, int spriteDepth,
                                const module_define::PBTitleDisplay* title, bool isMyself);

    // Makes the name plate ("panels/title/PlayerName") under `parent` and fills it from
    // `display` (none allowed). Null for a missing parent or template.
    static PlayerNameInfo* CreatNameInfo(engine::Transform* parent, const module_define::PBRoleDisplay* display,
                                         int boxColliderDepth, int spriteDepth, int vipDepth, bool isMyself);

    // The title's picture name: empty for 0, an id without a record or a record without one.
    static std::string GetTitle(int titleId);
    // Shows the sprite exactly when the id is 1 or more and has a picture; a picture the atlas
    // has is set with its own size and scale 0.8, and the depth unless it is kKeepDepth.
    static void setTitleSprite(gui::UISprite* img, int titleId, int depth = kKeepDepth);
    static void setTitleSprite(gui::UISprite* img, const module_define::PBTitleDisplay& title,
                               int depth = kKeepDepth);
    // Follows the feature link of the title's record; nothing for an id without a record.
    static void TitleLink(int titleId);
    // Opens the feature a configured link names (a screen, or the request whose answer opens
    // it), then closes the task list if it is open. True when the link named something.
    static bool Link(int linkType, int param);
};

// The title tip: pressing the object shows the title's tip, releasing hides it. For the
// player's own title (`isSelf`) the tip shows the title worn at the moment of the press.
class TitleTipManager {
public:
    static constexpr const char* kTipsPath = "panels/title/TitleTips";
    static void RegisterTipEvent(engine::GameObject& go, const module_define::PBTitleDisplay& title,
                                 bool isSelf);
    // The tip's text lines for a title: name, description and one line per attribute.
    static std::string tipText(const module_define::PBTitleDisplay& title);
};

// Fills the title slots other features call (the team screens' title picture and tip).
void installTitleServices();

}  // namespace features

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIWidget;
}

namespace features {

// The title widget beside a role's name: the title's picture, whose press shows the title's
// tip. The root's widget carries the press area and the anchors a screen lays it out by.
class TitleSpt : public engine::Behaviour {
public:
    static constexpr const char* kPath = "panels/title/titlespt";

    engine::Ref<gui::UISprite> m_titleSprite;

    // Shows the title, or hides the widget for no title (a null one, id 0 or an id without a
    // picture).
    void Refresh(const module_define::PBTitleDisplay* title, bool isMyself);
    // The root's widget, when the template gives it one.
    gui::UIWidget* widget() const;
    // Lays the widget out again after what it is anchored to has moved.
    void UpdateAnchors();
    static void describe(engine::Fields& f);
};

// The tip box of a pressed title ("panels/title/TitleTips"): bundle "title" (a
// module_define::PBTitleDisplay) and "isSelf".
class TitleTips : public ui::PanelBase {
public:
    engine::Ref<gui::UILabel> m_text;
    void initialize(const core::BundlePtr& bundle) override;
    static void describe(engine::Fields& f);

protected:
    void refresh() override;

private:
    std::string m_shown;
};

}  // namespace features
