// A fold-out menu: one button opens and closes a fan of item buttons laid out in columns that
// grow to the left and rows that grow upwards, while a background turns.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"

namespace ui {

class ButtonsControl : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> mRotebg;
    std::vector<engine::Ref<engine::Transform>> mTransItems;
    engine::Ref<engine::GameObject> mGoFrame;
    float mCloseAngle = 0;
    float mOpenAngle = 0;
    float mShowIconTime = 0.2f;
    float mShowRotateTime = 0.2f;
    int32_t countPerColumn = 0;

    bool isMoving() const { return mIsMoving; }
    bool isOpen() const { return mIsOpen; }
    // Item i opens to (-100 x (i div count), 100 x (i mod count), 0).
    static std::vector<engine::Vec3> calcMutiColumnPos(int32_t countPerColumn, int32_t count,
                                                       engine::Vec3 spacing);

    void start() override;
    void onClick() override;
    static void describe(engine::Fields& f);

private:
    void open();
    void showItems();
    void close();
    void finishMove();

    std::vector<engine::Vec3> mPoses;
    bool mIsMoving = false;
    bool mIsOpen = false;
};

}  // namespace ui
