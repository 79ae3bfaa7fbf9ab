#include "ui/widgets/ui_sprites.h"

#include <algorithm>
#include <array>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "ui/widgets/fill_colour.h"
#include "ui/widgets/quad_sink.h"

namespace ui {

void UISprites::setSpriteNames(std::vector<std::string> names) {
    uNames = std::move(names);
    markAsChanged();
}

void UISprites::setType(DirectType type) {
    dType = type;
    markAsChanged();
}

std::shared_ptr<engine::Material> UISprites::material() const {
    return uAtlas ? uAtlas->spriteMaterial() : nullptr;
}

void UISprites::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                       std::vector<engine::Color>& cols) {
    if (dType != DirectType::Horizontal && dType != DirectType::Vertical) return;
    const engine::Color col = fillColour(*this, FillColour::FinalAlphaPremultiplied);
    struct Entry {
        float w = 0, h = 0;
        std::array<engine::Vec2, 4> uv{};
    };
    std::vector<Entry> entries(uNames.size());
    const auto texture = mainTexture();
    const float W = texture ? static_cast<float>(texture->width()) : 0;
    const float H = texture ? static_cast<float>(texture->height()) : 0;
    for (size_t i = 0; i < uNames.size(); ++i) {
        const gui::UISpriteData* s = uAtlas ? uAtlas->getSprite(uNames[i]) : nullptr;
        if (!s) continue;
        Entry& e = entries[i];
        e.w = static_cast<float>(s->width);
        e.h = static_cast<float>(s->height);
        if (W > 0 && H > 0) {
            const float uMin = static_cast<float>(s->x) / W;
            const float uMax = static_cast<float>(s->x + s->width) / W;
            const float vMin = (H - static_cast<float>(s->y) - e.h) / H;
            const float vMax = vMin + e.h / H;
            e.uv = {engine::Vec2{uMin, vMin}, {uMin, vMax}, {uMax, vMax}, {uMax, vMin}};
        }
    }
    const bool horizontal = dType == DirectType::Horizontal;
    float sum = 0, largest = 0;
    for (const Entry& e : entries) {
        sum += horizontal ? e.w : e.h;
        largest = std::max(largest, horizontal ? e.h : e.w);
    }
    // Sized directly, without the size properties' notification.
    m_width = static_cast<int>(horizontal ? sum : largest);
    m_height = static_cast<int>(horizontal ? largest : sum);
    if (entries.empty()) return;
    const engine::Vec4 d = drawingDimensions();
    const engine::Vec2 pivot = pivotOffset();
    QuadSink sink(verts, uvs, cols);
    float offset = 0;
    for (const Entry& e : entries) {
        engine::Vec4 xy;
        if (horizontal) {
            xy = {d.x + offset, -e.h * pivot.y, d.x + offset + e.w, e.h * (1 - pivot.y)};
            offset += e.w;
        } else {
            const float top = d.y + sum;
            xy = {-e.w * pivot.x, top - offset - e.h, e.w * (1 - pivot.x), top - offset};
            offset += e.h;
        }
        sink.addQuad({engine::Vec2{xy.x, xy.y}, {xy.x, xy.w}, {xy.z, xy.w}, {xy.z, xy.y}}, e.uv,
                     col);
    }
}

void UISprites::describe(engine::Fields& f) {
    UIWidget::describe(f);
    f.property<UISprites, std::string>(
        "uAtlas", [](const UISprites& s) { return s.uAtlas ? s.uAtlas->resourcePath() : std::string(); },
        [](UISprites& s, std::string path) {
            s.setAtlas(path.empty() ? nullptr : gui::UIAtlas::load(path));
        });
    f.value("uNames", &UISprites::uNames)
        .property<UISprites, int>(
            "dType", [](const UISprites& s) { return static_cast<int>(s.dType); },
            [](UISprites& s, int v) { s.setType(static_cast<DirectType>(v)); });
}

}  // namespace ui
