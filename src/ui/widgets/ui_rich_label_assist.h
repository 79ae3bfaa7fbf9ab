// The emoticon overlay of a rich label: a child widget named "Assist" that draws the emoticon
// sprites from the emoticon atlas at the placements the label's printing left as transparent
// placeholders (the label itself draws with the font's material only).
#pragma once

#include <memory>
#include <vector>

#include "engine/fields.h"
#include "gui/atlas.h"
#include "gui/widget.h"
#include "ui/widgets/rich_text.h"

namespace ui {

class UIRichLabelAssist : public gui::UIWidget {
public:
    using FaceSyn = ui::FaceSyn;

    const std::shared_ptr<gui::UIAtlas>& atlas() const { return mAtlas; }
    void setAtlas(std::shared_ptr<gui::UIAtlas> atlas);
    const std::vector<FaceSyn>& Faces() const { return mFaces; }
    // Stores the placements and marks the overlay for a refill.
    void setFaces(std::vector<FaceSyn> faces);

    // ---- overrides ----
    // Around the pivot, trimmed for an odd atlas texture, then the draw region.
    engine::Vec4 drawingDimensions() const override;
    std::shared_ptr<engine::Material> material() const override;
    // One sprite quad per placement whose sprite the atlas holds, in the widget's own colour
    // (a fading panel does not fade emoticons).
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

private:
    std::shared_ptr<gui::UIAtlas> mAtlas;
    std::vector<FaceSyn> mFaces;
};

}  // namespace ui
