// The hero's two pictures on a growth screen, the battle picture and the background, each
// cross-fading to a newly loaded one. The screens differ only in when they load again: on every
// refresh, when the battle picture's name changed, or when the picture resource changed.
#pragma once

#include <memory>
#include <string>

#include "engine/object.h"
#include "features/team/picture_cross_fade.h"

namespace engine {
class Behaviour;
}
namespace gui {
class UITexture;
}

namespace features::growth {

class HeroPortraits {
public:
    enum class Reload { Always, NameChanged, ResChanged };

    explicit HeroPortraits(Reload reload = Reload::Always);
    ~HeroPortraits();
    HeroPortraits(const HeroPortraits&) = delete;
    HeroPortraits& operator=(const HeroPortraits&) = delete;

    // The two widgets the pictures go to; a cross-fade replaces them with their copies.
    void bind(gui::UITexture* roleCard, gui::UITexture* background);
    // Loads the pictures of `heroId` for `owner` unless the reload rule says they are shown
    // already. A picture record without names logs "Can not find the background texture by id : "
    // and the hero id; a picture arriving after the owner went is given back unseen.
    void refresh(engine::Behaviour& owner, int heroId);
    // Gives back every picture held; the screen calls it when it goes.
    void release();

    gui::UITexture* roleCard() const;
    gui::UITexture* background() const;
    int resId() const { return m_resId; }
    const std::string& heroPath() const { return m_heroPath; }

private:
    struct State;
    Reload m_reload;
    int m_resId = -1;
    std::string m_heroPath;
    std::shared_ptr<State> m_state;
};

}  // namespace features::growth
