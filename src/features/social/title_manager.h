// Titles as other screens show them: the picture name of a title, a sprite set to a title's
// picture, and the tip a pressed title shows (its name, description and the attributes it
// grants). The worn title of the player comes with the player state; other roles' titles come
// in their display records.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>

#include "config/db_configs_fwd.h"
#include "core/singleton.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Transform;
}
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace module_define {
class PBProperty;
class PBPropertyAttrList;
class PBRoleDisplay;
class PBTitleDisplay;
}
namespace module_title {
class PBTitleProcess;
}

namespace features::social {

class TitleSpt;
class PlayerNameInfo;

// The title table's row of the title, or none (no table yet, no such title).
std::shared_ptr<const db_configs::title_config> titleRecord(int titleId);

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
    // The link kinds `Link` knows: 1 battle information, 2 feature by module number, 3 stage,
    // 4 campaign screen, 5 activity battles, 6 award popup. Links from outside documents are
    // offered only for these.
    static constexpr int kFirstLinkType = 1;
    static constexpr int kLastLinkType = 6;
    static constexpr bool IsLinkType(int linkType) {
        return linkType >= kFirstLinkType && linkType <= kLastLinkType;
    }
};

class TitleTips;

// The title tip: one tip box for every title badge of the game, hung under the alert layer's
// "TipsParent". Pressing a registered object shows the title's tip beside the finger, releasing
// hides it. For the player's own title (`isSelf`) the tip shows the title worn at the moment of
// the press.
class TitleTipManager : public core::Singleton<TitleTipManager> {
public:
    static constexpr const char* kTipsPath = "panels/title/TitleTips";
    static constexpr int kTipsDepth = 900;

    // Takes the alert layer's child "TipsParent" (made when it has none) and puts its origin at
    // the lower-left corner of the design screen.
    void InitTrans(engine::Transform* trans);
    // The shared tip box, made on first use; null when its template is missing.
    TitleTips* Tips();
    engine::Transform* tipsParent() const { return mTipsParent.get(); }

    // Replaces the object's press handler with the tip's.
    static void RegisterTipEvent(engine::GameObject& go, const module_define::PBTitleDisplay& title,
                                 bool isSelf);
    // Shows the shared box filled with `title` while pressed; a release hides it at once.
    void OnTips(bool isPressed, const module_define::PBTitleDisplay* title);

private:
    engine::Ref<engine::Transform> mTipsParent;
    engine::Ref<TitleTips> mTi;
};

// Fills the title slots other features call (the team screens' title picture and tip).
void installTitleServices();

}  // namespace features::social

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIWidget;
}

namespace features::social {

// The title widget beside a role's name: the title's picture, whose press shows the title's
// tip. The root's widget carries the press area and the anchors a screen lays it out by.
class TitleSpt : public engine::Behaviour {
public:
    static constexpr const char* kPath = "panels/title/titlespt";

    engine::Ref<gui::UISprite> m_titleSprite;

    // Shows the title, or hides the widget for no title (a null one, id 0 or an id without a
    // picture); the depths stay as they are.
    void Refresh(const module_define::PBTitleDisplay* title, bool isMyself);
    // The same with depths: the player's own widget (`isMyself`) shows the title the player
    // wears instead of `title`; the picture takes `sptDepth` and the press area sits `boxDepth`
    // from where the template put it (set, not added, however often it is refreshed).
    void Refresh(int sptDepth, int boxDepth, const module_define::PBTitleDisplay* title, bool isMyself);
    // The root's widget, when the template gives it one.
    gui::UIWidget* widget() const;
    // Lays the widget out again after what it is anchored to has moved.
    void UpdateAnchors();
    static void describe(engine::Fields& f);

private:
    void show(const module_define::PBTitleDisplay* title, bool isMyself, int sptDepth);

    bool m_boxKnown = false;
    float m_boxZ = 0;
};

// One attribute line of a title tip.
class tipsProterityDes : public engine::Behaviour {
public:
    engine::Ref<gui::UILabel> _left, _right;
    // The attribute's name and value ("Xinji_Type_Property"); a key without a named record
    // leaves the label as it was.
    static void setdataToLable(gui::UILabel* label, const module_define::PBProperty& property);
    // The "no attribute" line.
    void setdataNull();
    void setdata(const module_define::PBProperty& left, const module_define::PBProperty& right);
    void setdataLeft(const module_define::PBProperty& left);
    static void describe(engine::Fields& f);
};

// The tip box of a pressed title ("panels/title/TitleTips"): the duration line, description and
// condition, one row per attribute and a background sized to them. It places itself on its
// second frame after being filled, when its labels have measured their text: beside the finger,
// below it when the box would reach past the top of the screen, above it otherwise.
class TitleTips : public engine::Behaviour {
public:
    engine::Ref<gui::UILabel> _remainTime, _conditions;
    engine::Ref<gui::UISprite> m_Background;
    engine::Ref<tipsProterityDes> _properity;
    engine::Ref<engine::Transform> _proterityRoot;
    std::vector<engine::Ref<tipsProterityDes>> properitys;

    float mOffset = 20;
    float mWidthOverOffset = 10;
    float mWidthOffset = -88;       // x of a tip from the title screen
    float mWidthOffFormTitle = 232; // x of any other tip
    int bgheight = 230;
    int width = 46;

    engine::Vec2 mTouchPos{};
    bool isFromTitlePopup = false;
    // -1 idle; 0 and 1 count the frames since new content.
    int mIsShow = -1;

    // The title screen's form: the title's record with its first condition's progress.
    void setData(int titleId, int remainTime, const module_define::PBPropertyAttrList& attr,
                 const google::protobuf::RepeatedPtrField<module_title::PBTitleProcess>& conditions,
                 engine::Vec2 touchPos);
    // The form for a worn title.
    void setData(const module_define::PBTitleDisplay& title, engine::Vec2 touchPos);
    void clearData();
    void HideTips(double duration);
    void OnClose() { mIsShow = -1; }
    // Hides the box at once and drops its rows (the release of a press).
    void hideNow();

    void update() override;
    static void describe(engine::Fields& f);

private:
    void creatlable(const module_define::PBPropertyAttrList& attr);
    void fitWidth();
    void place();
};

}  // namespace features::social
