// One showcase card of the draw panel's carousel: the hero's name in its quality colour, its
// orientation icon and its picture, loaded a set number of frames after the card is given its hero (the three cards load on three successive frames) and
// faded in; a replaced picture is given back to the loader at once, as is one that arrives after
// the card went.
#pragma once

#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/component.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UILabel;
class UISprite;
class UITexture;
}  // namespace gui

namespace features::shop {

class DrawCardHeroItem : public engine::Behaviour {
public:
    static constexpr double kFadeSeconds = 0.4;

    engine::Ref<gui::UITexture> _texhero;
    // The card's "Duty" sprite and "Name" label unless set.
    engine::Ref<gui::UISprite> _spriteDuty;
    engine::Ref<gui::UILabel> _labelHeroName;

    // The hero to show once `frames` more frames have passed (0: on the next one).
    void setHero(int heroId, int frames);
    int heroId() const { return _heroId; }
    int pendingFrames() const { return _frame; }
    // The picture asked for last, and whether a texture shows.
    const std::string& picture() const { return m_picture; }
    bool pictureShown() const { return m_texture != nullptr; }
    void loddHeroImage(int heroId);

    void update() override;
    void onDestroy() override;

private:
    gui::UITexture* texture();
    void bindCard();

    int _frame = -1;
    int _heroId = -1;
    bool _destroyed = false;
    std::string m_picture;
    std::shared_ptr<engine::Texture2D> m_texture;
};

}  // namespace features::shop
