/*
 * Opens and closes a set of item buttons as a chain of animations. A click sets mIsMoving and
 * starts one chain: opening turns the background, then shows the items and slides them out;
 * closing slides them in, hides them, then turns the background back. Each step starts from the
 * finish of the one before, or directly when there is no animation to wait for. Target positions
 * are computed in start, so that must run before the first opening.
 */
#include "ui/widgets/buttons_control.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "script/tweeners.h"
#include "ui/widgets/ui_click_sound.h"

namespace ui {

std::vector<engine::Vec3> ButtonsControl::calcMutiColumnPos(int32_t perColumn, int32_t count,
                                                            engine::Vec3 spacing) {
    std::vector<engine::Vec3> out;
    // Zero per column would divide by zero below, so it yields no positions.
    if (perColumn <= 0) return out;
    // Fills one column before the next: with 3 per column and spacing (-100, -100), item 4 is in
    // column 1, row 1 and lands at (-100, 100, 0).
    for (int32_t i = 0; i < count; ++i) {
        out.push_back({spacing.x * static_cast<float>(i / perColumn),
                       -spacing.y * static_cast<float>(i % perColumn), 0});
    }
    return out;
}

void ButtonsControl::start() {
    if (!mTransItems.empty()) {
        mPoses = calcMutiColumnPos(countPerColumn, static_cast<int32_t>(mTransItems.size()),
                                   {-100, -100, 0});
    }
}

void ButtonsControl::onClick() {
    UIClickSound::play("audio/sound/dj_anniu");
    if (mIsMoving) return;
    // Set before open or close runs, since both can reach finishMove before returning; set
    // afterwards, the flag would stay on and block later clicks.
    mIsMoving = true;
    if (mIsOpen) {
        close();
    } else {
        open();
    }
}

void ButtonsControl::open() {
    engine::Ref<ButtonsControl> self(this);
    auto* turn =
        mRotebg ? script::TweenerRotationZ::To(*mRotebg->gameObject(), mShowRotateTime, mOpenAngle)
                : nullptr;
    if (!turn || !turn->enabled()) {
        showItems();
        return;
    }
    turn->onFinish().clear();
    turn->onFinish().push_back([self](script::TweenerBase&) {
        if (self) self->showItems();
    });
}

void ButtonsControl::showItems() {
    // Undoes the zero scale that close leaves on the items.
    for (const auto& item : mTransItems) {
        if (item) item->setLocalScale(engine::Vec3::one());
    }
    if (mGoFrame) mGoFrame->setActive(true);
    if (mTransItems.empty()) {
        finishMove();
        return;
    }
    engine::Ref<ButtonsControl> self(this);
    for (size_t i = 0; i < mTransItems.size(); ++i) {
        // Reached when countPerColumn is not positive or items were added after start. The flag is
        // freed without flipping mIsOpen, so the next click tries to open again.
        if (i >= mPoses.size()) {
            engine::Log::error(" mPoses is Error !");
            mIsMoving = false;
            return;
        }
        if (!mTransItems[i]) continue;
        engine::GameObject& go = *mTransItems[i]->gameObject();
        auto* move = gui::TweenPosition::Begin(go, mShowIconTime, mPoses[i]);
        if (move) move->onFinished.clear();
        if (go.getComponentInChildren<gui::UIWidget>()) {
            if (auto* fade = gui::TweenAlpha::Begin(go, mShowIconTime, 1)) {
                // Later items start fainter: item 0 at 0.8, item 4 at 0.
                fade->setFrom(1 - 0.2f * static_cast<float>(i + 1));
            }
        }
        // The moves share mShowIconTime, so the last item's finish stands for the whole set.
        if (i + 1 == mTransItems.size() && move) {
            move->onFinished.addOneShot([self] {
                if (self) self->finishMove();
            });
        }
    }
}

void ButtonsControl::close() {
    if (mTransItems.empty()) {
        finishMove();
        return;
    }
    engine::Ref<ButtonsControl> self(this);
    for (size_t i = 0; i < mTransItems.size(); ++i) {
        if (!mTransItems[i]) continue;
        engine::GameObject& go = *mTransItems[i]->gameObject();
        auto* move = gui::TweenPosition::Begin(go, mShowIconTime, engine::Vec3::zero());
        if (move) move->onFinished.clear();
        if (go.getComponentInChildren<gui::UIWidget>()) {
            // Mirrors the opening fade: item 0 ends at 0.8, item 2 at 0.4. What hides the items is
            // the zero scale set once the last one has arrived.
            gui::TweenAlpha::Begin(go, mShowIconTime, 1 - 0.2f * static_cast<float>(i + 1));
        }
        if (i + 1 != mTransItems.size() || !move) continue;
        move->onFinished.addOneShot([self] {
            if (!self) return;
            for (const auto& item : self->mTransItems) {
                if (item) item->setLocalScale(engine::Vec3::zero());
            }
            if (self->mGoFrame) self->mGoFrame->setActive(false);
            auto* turn = self->mRotebg ? script::TweenerRotationZ::To(*self->mRotebg->gameObject(),
                                                                      self->mShowRotateTime,
                                                                      self->mCloseAngle)
                                       : nullptr;
            if (!turn || !turn->enabled()) {
                self->finishMove();
                return;
            }
            turn->onFinish().clear();
            turn->onFinish().push_back([self](script::TweenerBase&) {
                if (self) self->finishMove();
            });
        });
    }
}

// The one place where mIsOpen changes, so it tells the state reached by the last completed chain.
void ButtonsControl::finishMove() {
    mIsMoving = false;
    mIsOpen = !mIsOpen;
}

void ButtonsControl::describe(engine::Fields& f) {
    f.ref("mRotebg", &ButtonsControl::mRotebg)
        .refs("mTransItems", &ButtonsControl::mTransItems)
        .ref("mGoFrame", &ButtonsControl::mGoFrame)
        .value("mCloseAngle", &ButtonsControl::mCloseAngle)
        .value("mOpenAngle", &ButtonsControl::mOpenAngle)
        .value("mShowIconTime", &ButtonsControl::mShowIconTime)
        .value("mShowRotateTime", &ButtonsControl::mShowRotateTime)
        .value("countPerColumn", &ButtonsControl::countPerColumn);
}

}  // namespace ui
