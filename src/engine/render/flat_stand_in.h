// What a 3D object of a scene looks like in the software picture: the stand-in draws no meshes,
// so an object that must be readable there (a fighter's card, a scene's background) carries a
// flat picture: a camera-facing quad of a texture centred on the object, or, without a texture,
// a card in a colour derived from the object's name with a darker frame. A backdrop covers the
// whole view of each camera that sees its layer, behind everything else that camera draws. A bar
// (a fraction from 0 to 1, or none) is drawn along the quad's lower edge, as a life bar, and a
// label (a name plate) in white on a dark band across the quad's lower part.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Texture;

class FlatStandIn final : public Behaviour {
public:
    // Null: the labelled card.
    const std::shared_ptr<Texture>& picture() const { return m_picture; }
    void setPicture(std::shared_ptr<Texture> picture) { m_picture = std::move(picture); }

    // Width and height in the object's own units (scaled by its world scale).
    Vec2 size() const { return m_size; }
    void setSize(Vec2 size) { m_size = size; }

    // Multiplies the picture's colours.
    Color tint() const { return m_tint; }
    void setTint(Color tint) { m_tint = tint; }

    bool backdrop() const { return m_backdrop; }
    void setBackdrop(bool backdrop) { m_backdrop = backdrop; }

    // The filled part of the bar, clamped to 0..1; none hides the bar.
    std::optional<float> bar() const { return m_bar; }
    void setBar(std::optional<float> fraction) { m_bar = fraction; }

    // UTF-8; empty: no label.
    const std::string& label() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }

private:
    std::shared_ptr<Texture> m_picture;
    std::string m_label;
    Vec2 m_size{1, 1};
    Color m_tint = Color::white();
    bool m_backdrop = false;
    std::optional<float> m_bar;
};

}  // namespace engine
