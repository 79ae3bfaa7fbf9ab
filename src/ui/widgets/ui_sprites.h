// Several atlas sprites side by side as one widget, in a row or a column (numbers drawn with
// digit sprites); the widget takes the size of the result on every fill.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "gui/atlas.h"
#include "gui/widget.h"

namespace ui {

class UISprites : public gui::UIWidget {
public:
    enum class DirectType : int { Horizontal = 0, Vertical = 1 };

    const std::shared_ptr<gui::UIAtlas>& atlas() const { return uAtlas; }
    // Stored only; the next fill uses it.
    void setAtlas(std::shared_ptr<gui::UIAtlas> atlas) { uAtlas = std::move(atlas); }
    const std::vector<std::string>& spriteNames() const { return uNames; }
    void setSpriteNames(std::vector<std::string> names);
    DirectType type() const { return dType; }
    void setType(DirectType type);

    std::shared_ptr<engine::Material> material() const override;
    // A name the atlas lacks takes no room and appends an empty quad.
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

private:
    std::shared_ptr<gui::UIAtlas> uAtlas;
    std::vector<std::string> uNames{""};
    DirectType dType = DirectType::Horizontal;
};

}  // namespace ui
