// The official rank overview ("panels/GovernmentPopup"): this rank against the next one and the
// glamour against what the next rank asks, with the small blocks the rank screens share (the
// rank's three bonuses and title, a value block) and a vertical name list that snaps to one
// entry.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UIButton;
}  // namespace gui
namespace ui {
class ExperienceBar;
}

namespace features::growth {

// One rank's bonuses and title; `exp` is the glamour that rank asks.
class GovernmentClassAttr : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _attrHp, _attrAtt, _attrDef, _attrName;

    // False, with nothing changed, when the rank has no record.
    bool setClass(int classValue, int gender);
    int Exp() const { return exp; }
    static void describe(engine::Fields& f);

private:
    int exp = 0;
};

class GovernmentValue : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _hp, _Att, _Def;

    void setValue(int hp, int att, int def);
    static void describe(engine::Fields& f);
};

class GovernmentPopupListItem;

// A vertical list of names that snaps to one entry when released; a tap on the entry it rests on
// hides the list.
class GovernmentPopupList : public core::MonoBase {
public:
    using OnSelectItem = std::function<void(GovernmentPopupListItem&)>;
    static constexpr double kSnapSeconds = 0.2;

    engine::Ref<engine::GameObject> _item, _root, _boxCollider;

    void setData(const std::vector<std::string>& names, OnSelectItem onSelect);
    // The content's drag along y; refused past either end.
    void onDrag(engine::Vec2 delta) override;
    // A release snaps to the nearest entry and reports it.
    void handlePress(bool pressed);
    void onItemClick(int index);
    // The entry nearest to a content position (halves to the even one), within the list.
    static int snapIndex(float y, float boxY, int num);
    int count() const { return mNum; }
    float boxY() const { return mBoxY; }
    const std::vector<engine::Ref<GovernmentPopupListItem>>& entries() const { return items; }
    void start() override;
    static void describe(engine::Fields& f);

private:
    float contentY() const;
    int mNum = 0;
    float mBoxY = 0;
    OnSelectItem onSelectItem;
    std::vector<engine::Ref<GovernmentPopupListItem>> items;
    engine::Subscriptions m_subs;
};

class GovernmentPopupListItem : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _className;
    std::string className;
    int index = 0;
    std::function<void(int)> mOnClick;
    std::function<void(engine::Vec2)> mOnDrag;
    std::function<void(bool)> mOnPress;

    void onClick() override;
    void onDrag(engine::Vec2 delta) override;
    void onPress(bool pressed) override;
    static void describe(engine::Fields& f);
};

class GovernmentPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/GovernmentPopup";

    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    engine::Ref<ui::ExperienceBar> _expBar;
    engine::Ref<gui::UILabel> _expLabel;
    engine::Ref<GovernmentClassAttr> _curAttr, _NextAttr;
    engine::Ref<gui::UIButton> _btnClose;
    engine::Ref<engine::GameObject> _lastClass, _mask;
};

void registerGovernmentScreens();

}  // namespace features::growth
