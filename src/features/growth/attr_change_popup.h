// The animated displays of a value change: the short banner of sprites that grows in, holds and
// shrinks away (`ValueUpEffectPopup`), and the popup that shows a stack of attribute changes one
// row after another, each sliding up and fading, with the power change counted up in digit
// sprites (`AttrChangePopup`, its rows `PopChangeprefab` fed by `PopBase` entries).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UIWidget;
}  // namespace gui
namespace ui {
class UISprites;
}
namespace module_hero {
class PBHeroAttrChange;
}
namespace module_active {
class PBQinganAttr;
}

namespace features::growth {

enum class PopSize { Small = 0, Middle = 1, Large = 2 };

// One row request. Accessor names as the callers know them.
class PopBase {
public:
    PopBase(PopSize size, int type) : mSize(size), mType(type) {}

    PopSize size() const { return mSize; }
    bool _strong() const { return mStrong; }
    bool _percent() const { return mPercent; }
    void set_percent(bool v) { mPercent = v; }
    int _type() const { return mType; }
    const std::string& _tilte() const { return mTitle; }
    void set_tilte(std::string v) { mTitle = std::move(v); }
    int _change() const { return mChange; }
    // An increase is a change above 0.
    void set_change(int v) {
        mChange = v;
        mStrong = v > 0;
    }

private:
    PopSize mSize = PopSize::Large;
    bool mStrong = true;
    bool mPercent = false;
    int mType = 0;  // 1: the power row, shown as counting digit sprites
    std::string mTitle;
    int mChange = 0;
};

// The digit sprites of a power change, left to right: sign sprite and sign, then one sprite per
// decimal digit of |power|; none for a power of 0.
std::vector<std::string> getSpritesNamebyPower(int power);

// A text row's text: title, "+" for an increase, then the value ("Common_Percent" {change / 100,
// whole division} for a percentage).
std::string popRowText(const PopBase& pop);

// One row of the attribute popup.
class PopChangeprefab : public core::MonoBase {  // the component's template name
public:
    static constexpr const char* kUp = "[00ff0c]";
    static constexpr const char* kDown = "[ff0000]";
    static constexpr int width1 = 300, height1 = 30, font1 = 24;
    static constexpr int width2 = 500, height2 = 50, font2 = 40;
    static constexpr int width3 = 700, height3 = 70, font3 = 56;
    static constexpr float _time = 0.4f;
    static constexpr float kSlide = 100;
    static constexpr float kMoveSeconds = 0.3f;

    engine::Ref<gui::UIWidget> mBg;
    engine::Ref<gui::UILabel> mLabe;
    engine::Ref<ui::UISprites> mBattle;

    void setPrefabs(const PopBase& pop, bool Power);
    void setPrefabs(int change, bool Power);
    void hidePower();
    void set_text(const std::string& text);
    void set_power(int power);
    bool _strong() const { return m_strong; }
    int power() const { return mPower; }

    static void describe(engine::Fields& f);

private:
    void setSize(PopSize size);
    bool m_strong = true;
    std::string mText;
    int mPower = 0;
};

class AttrChangePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/AttrChangePopup";
    static constexpr float nextTime = 0.2f;
    static constexpr float changeTime = 0.3f;
    static constexpr float kRise = 80;
    static constexpr float kCloseAfter = 0.5f;

    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    const std::vector<PopBase>& entries() const { return popList; }
    const std::vector<engine::Ref<PopChangeprefab>>& rows() const { return mPopScripts; }

protected:
    void bindWidgets() override;

private:
    void showEntry(int index, bool last);
    void close();

    engine::Ref<engine::GameObject> mTemplate;
    engine::Ref<engine::Transform> mRoots;
    std::vector<PopBase> popList;
    std::vector<engine::Ref<engine::GameObject>> mParents;
    std::vector<engine::Ref<PopChangeprefab>> mPopScripts;
    std::vector<float> mTimes;
    float DelayTime = 0.5f;
    int count = 0;
    bool isQingAn = false;
    bool mSetUp = false;
};

class ValueUpEffectPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ValueUpEffectPopup";
    static constexpr float kGrowSeconds = 0.2f;

    void initialize(const core::BundlePtr& bundle) override;
    // While the row shows, the back key closes the banner. Shrunk to nothing it is off the
    // back-key stack, so the key reaches the screen under it.
    bool onBackKey() override;
    const std::vector<std::string>& values() const { return valueArr; }
    bool showing() const { return mShowing; }

protected:
    void bindWidgets() override;

private:
    void onHoldEnd();
    bool mShowing = false;

    engine::Ref<ui::UISprites> mCount;
    engine::Ref<engine::Transform> root;
    std::vector<std::string> valueArr;
    float delta = 0.8f;
    bool autoClose = false;
};

void registerAttrChangeDisplays();

}  // namespace features::growth
