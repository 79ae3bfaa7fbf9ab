// The framed screenshot a share sends: the screen as it is at the end of the frame, scaled to
// 80 % of the canvas and centred on black, with the share frame picture drawn over it, as a
// canvas-sized 24-bit picture. The frame picture is loaded first; the picture is composed three
// frames after it arrives. A frame picture that cannot be loaded delivers null, so the caller
// can put back what it hid.
#pragma once

#include <functional>
#include <memory>

#include "engine/component.h"

namespace engine {
class Texture2D;
}

namespace features::social {

class ShareRender : public engine::Behaviour {
public:
    static constexpr const char* kFramePath = "textures/ui/share_frame_960.png";
    using Rendered = std::function<void(std::shared_ptr<engine::Texture2D>)>;

    // Starts one screenshot; `onRendered` runs once, with the picture or null on failure.
    static void RenderShareTexture(Rendered onRendered);
    // The composed picture of a capture and a frame picture on a canvas of the size given.
    static std::shared_ptr<engine::Texture2D> compose(const engine::Texture2D& capture,
                                                      const engine::Texture2D* frame, int width, int height);

    int mWaitFrame = -1;
    void update() override;
    void onDestroy() override;

private:
    void deliver(std::shared_ptr<engine::Texture2D> picture);
    std::shared_ptr<engine::Texture2D> m_capture, m_frame;
    Rendered mOnRendered;
    bool m_delivered = false;
};

}  // namespace features::social
