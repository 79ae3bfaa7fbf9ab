// Floating change messages that share the toast stacker: the player's combat-power change (a
// number counting up from "+0", or the plain fall) and one line announcing an active bond.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "gui/label.h"
#include "gui/widget.h"

#include <functional>
#include <limits>
#include <string>

namespace ui {

// A change of combat power: new minus old, and how long it stays.
struct AttrData {
    AttrData(int delta_, float duration_) : delta(delta_), duration(duration_) {}
    int delta = 0;
    float duration = 0;
};

struct JoinAndResonateData {
    JoinAndResonateData(std::string content_, float duration_)
        : content(std::move(content_)), duration(duration_) {}
    std::string content;
    float duration = 0;
};

class AttrChangeCommon : public engine::Behaviour {
public:
    static constexpr double kNotCounting = std::numeric_limits<double>::max();
    using onAttrDelete = std::function<void(engine::GameObject*)>;

    engine::Ref<gui::UIWidget> mWidgetBg;
    engine::Ref<engine::GameObject> mGoAddPart, mGoDesPart;
    engine::Ref<gui::UILabel> mLabelAdd, mLabelDes;
    engine::Ref<engine::Transform> mRoot;
    onAttrDelete onDie;
    float margin = 20;
    double mLifeTimeLeft = kNotCounting;
    double mLifeTime = 0;
    double mChangeTime = -1;
    int mAddDelta = 0;

    // Plays the rise's sound (installed by the audio player).
    static void setSoundHook(std::function<void(const std::string& path)> hook);

    void InitData(const AttrData& data);
    void beginDie();
    float getHeight() const;
    void update() override;
    static void describe(engine::Fields& f);
};

class JoinAndResonateCommon : public engine::Behaviour {
public:
    static constexpr double kNotCounting = std::numeric_limits<double>::max();
    using onJoinDelete = std::function<void(engine::GameObject*)>;

    engine::Ref<gui::UIWidget> mWidgetBg;
    engine::Ref<gui::UILabel> mLabelContent;
    engine::Ref<engine::Transform> mRoot;
    onJoinDelete onDie;
    double mLifeTimeLeft = kNotCounting;
    double mLifeTime = 0;

    void InitData(const JoinAndResonateData& data);
    void beginDie() { mLifeTimeLeft = mLifeTime; }
    float getHeight() const;
    void update() override;
    static void describe(engine::Fields& f);
};

void registerAttrChangeComponents();

}  // namespace ui
