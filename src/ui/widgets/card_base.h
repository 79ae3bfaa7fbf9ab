// The common base of the small card widgets (hero and item cards): a background, a picture, a
// quality frame and a soul mark, with colour operations on the whole card; and the six
// quality colours screens use for names, rings and marks.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/widget.h"

namespace ui {

class CardBase : public engine::Behaviour {
public:
    static constexpr std::string_view FRAME_BASE = "textures/icons/item/";

    engine::Ref<gui::UIWidget> background0;
    engine::Ref<gui::UITexture> ItemImg;
    engine::Ref<gui::UIWidget> frame;
    engine::Ref<gui::UISprite> soul;
    engine::Color bgColor = engine::Color::white();
    engine::Color imgColor = engine::Color::white();
    engine::Color frameColor = engine::Color::white();
    // Set before the content is assigned: the cards pick saturation-capable materials then.
    bool frameSaturation = false;
    bool contentSaturation = false;

    virtual std::string CardName() const { return {}; }
    virtual std::string CardDetail() const { return {}; }
    // The quality 1..7 of what the card shows; -1 for none.
    virtual int CardColor() const { return -1; }
    virtual bool loaded() const { return false; }
    virtual bool valid() const { return false; }

    // The objects of background, picture and frame (not the card's own); missing parts are
    // skipped, as in every operation below.
    void setActive(bool enabel);
    void recordColor();
    void restoreColor();
    // Tints the parts whose colour is still the recorded one, so tinting twice tints once.
    void mixColor(engine::Color color);
    void setColor(engine::Color color);
    void setBrighten(float brighten);
    // 0 grey, 1 full colour; visible on saturation-capable materials only.
    void setSaturation(float saturation);

    static void describe(engine::Fields& f);

private:
    template <typename F>
    void eachPart(F&& fn);
};

class GetCardColor {
public:
    // `write` is the first quality, spelled as every caller spells it.
    enum class ColorType : int { write = 1, green = 2, blue = 3, purple = 4, orange = 5, red = 6 };

    static constexpr float divide255 = 1.0f / 255.0f;

    // The quality colour for 1..6; the engine's grey (0.5, 0.5, 0.5, 1) otherwise.
    static engine::Color GetCardColorByType(ColorType type);
    // The quality colour for 1..6; the first quality's colour otherwise.
    static engine::Color GetCardColorByIndex(int index);
};

}  // namespace ui
