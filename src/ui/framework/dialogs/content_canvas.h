// Screen adapters: `UIContentCanvas` scales and places a content canvas by the UI root's fit,
// and `UIContentCornerAdaptor` moves a screen's "AnchorTop" and "AnchorBottom" children to the
// real screen edges on screens taller than the design, sending "OnCornerInited" until it has.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace ui {

class UIConfig;

class UIContentCanvas : public engine::Behaviour {
public:
    float PositionZ = 0;
    bool center = false;

    void start() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    void applyScale();

    engine::Ref<UIConfig> mConfig;
    int mBuffScreenWidth = 0;
    int mBuffScreenHeight = 0;
};

class UIContentCornerAdaptor : public engine::Behaviour {
public:
    float MarginTop = 0;
    float MarginBottom = 0;

    void update() override;
    bool cornerInited() const { return mIsCornerInited; }
    static void describe(engine::Fields& f);

private:
    void placeCorners();

    int m_ScreenWidth = 320;
    int m_ScreenHeight = 480;
    bool mIsCornerInited = false;
};

void registerContentCanvasComponents();

}  // namespace ui
