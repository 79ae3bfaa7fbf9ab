/*
 * Fills two kinds of floating message, runs their lifetime and reports the end through onDie.
 * InitData sets the texts and stores the lifetime, but nothing runs down until beginDie copies it
 * into mLifeTimeLeft; update then subtracts the frame time. Both kinds share the same countdown,
 * so InitData has to come before beginDie. A power rise also counts its number up during the first
 * part of that life.
 */
#include "ui/framework/dialogs/attr_change.h"

#include "core/call_if_set.h"
#include "core/singleton.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
struct AttrSound : core::Singleton<AttrSound> {
    std::function<void(const std::string&)> play;
};

// Counts the life down; the end is reported once.
template <typename Item>
void countDown(Item& item, double dt) {
    // kNotCounting is the largest double and stands both for a life not yet begun and for one
    // already reported.
    if (item.mLifeTimeLeft == Item::kNotCounting) return;
    item.mLifeTimeLeft -= dt;
    if (item.mLifeTimeLeft > 0) return;
    // Reset before the callback, so later updates stop at the check above and the end isn't
    // reported again. Nothing touches item after the call, which lets onDie dispose of the object.
    item.mLifeTimeLeft = Item::kNotCounting;
    core::callIfSet(item.onDie, item.gameObject());
}
}  // namespace

void AttrChangeCommon::setSoundHook(std::function<void(const std::string&)> hook) {
    AttrSound::Instance().play = std::move(hook);
}

void AttrChangeCommon::InitData(const AttrData& data) {
    // A zero change shows neither part and leaves mLifeTime at its old value, 0 on a fresh object;
    // beginDie then ends the message at the next update.
    if (data.delta == 0) return;
    if (data.delta < 0) {
        if (mGoDesPart) mGoDesPart->setActive(true);
        if (mLabelDes) mLabelDes->setText(std::to_string(data.delta));
    } else {
        if (mGoAddPart) mGoAddPart->setActive(true);
        // Only a rise stores mAddDelta, which is what makes beginDie start the count. A fall shows
        // its final number at once, with the minus sign from to_string.
        mAddDelta = data.delta;
        if (mLabelAdd) mLabelAdd->setText("+0");
        core::callIfSet(AttrSound::Instance().play, "audio/sound/power_up");
    }
    mLifeTime = data.duration;
}

void AttrChangeCommon::beginDie() {
    mLifeTimeLeft = mLifeTime;
    // The count takes at most one second and at most half the life, so the full number stays
    // readable afterwards.
    if (mAddDelta > 0) mChangeTime = std::min(mLifeTime * 0.5, 1.0);
}

float AttrChangeCommon::getHeight() const {
    return mWidgetBg ? static_cast<float>(mWidgetBg->height()) : 0.0f;
}

void AttrChangeCommon::update() {
    const double dt = world().time().deltaTime();
    if (mChangeTime >= 0) {
        mChangeTime -= dt;
        // For a life of 3 the count starts with mChangeTime at 1; with a delta of 200, after 0.25
        // seconds t is 0.25 and the label shows "+50". The last step usually takes mChangeTime
        // below 0, and the clamp then holds t at 1 so the label ends on the exact delta.
        const double t = std::clamp(1.0 - mChangeTime, 0.0, 1.0);
        // Halves go to the even neighbour (the default rounding mode).
        const long shown = std::lrint(mAddDelta * t);
        if (mLabelAdd) mLabelAdd->setText("+" + std::to_string(shown));
    }
    countDown(*this, dt);
}

void AttrChangeCommon::describe(engine::Fields& f) {
    f.ref("mWidgetBg", &AttrChangeCommon::mWidgetBg);
    f.ref("mGoAddPart", &AttrChangeCommon::mGoAddPart);
    f.ref("mGoDesPart", &AttrChangeCommon::mGoDesPart);
    f.ref("mLabelAdd", &AttrChangeCommon::mLabelAdd);
    f.ref("mLabelDes", &AttrChangeCommon::mLabelDes);
    f.ref("mRoot", &AttrChangeCommon::mRoot);
}

void JoinAndResonateCommon::InitData(const JoinAndResonateData& data) {
    // Empty content leaves both the label and the lifetime as they were.
    if (data.content.empty()) return;
    if (mLabelContent) mLabelContent->setText(data.content);
    mLifeTime = data.duration;
}

float JoinAndResonateCommon::getHeight() const {
    return mWidgetBg ? static_cast<float>(mWidgetBg->height()) : 0.0f;
}

void JoinAndResonateCommon::update() {
    countDown(*this, world().time().deltaTime());
}

void JoinAndResonateCommon::describe(engine::Fields& f) {
    f.ref("mWidgetBg", &JoinAndResonateCommon::mWidgetBg);
    f.ref("mLabelContent", &JoinAndResonateCommon::mLabelContent);
    f.ref("mRoot", &JoinAndResonateCommon::mRoot);
}

void registerAttrChangeComponents() {
    engine::ComponentTypes::add<AttrChangeCommon>("AttrChangeCommon");
    engine::ComponentTypes::add<JoinAndResonateCommon>("JoinAndResonateCommon");
}

}  // namespace ui
