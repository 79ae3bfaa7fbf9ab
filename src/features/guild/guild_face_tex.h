// A guild face: a texture widget showing a member's avatar from the icon atlas, holding one
// atlas reference at a time and releasing it when the face changes or the widget goes.
#pragma once

#include "core/mono_base.h"
#include "engine/object.h"

namespace gui {
class UITexture;
}

namespace features::guild {

class GuildFaceTex : public core::MonoBase {
public:
    ~GuildFaceTex() override;
    // Shows the avatar of the hero with that id. A face no hero has (a VIP face, an uploaded
    // picture) leaves the widget empty: the atlas may hand its old region to another avatar.
    void SetFaceId(int faceId);
    // Releases the held avatar and empties the widget.
    void ClearTex();
    gui::UITexture* cachedUITexture();
    int mResId = -1;

private:
    void release();
    engine::Ref<gui::UITexture> mTex;
};

}  // namespace features::guild
