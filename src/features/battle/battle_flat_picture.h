// The flat stand-in of a battle-scene object (engine/render/flat_stand_in.h) with a picture
// from the downloads: the battle background behind the fight and each fighter's battle picture
// on its card, so that the software picture of a battle shows the scene and not only the HUD.
// The picture is read through the texture loader like the scene's other pictures; the component
// holds one loader reference to it and gives it back when the picture changes or the object
// goes. Until the picture has arrived, or when it is missing (the loader logs that), the
// stand-in shows its labelled card.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class FlatStandIn;
class GameObject;
class Texture2D;
}  // namespace engine

namespace features::battle {

class BattleFlatPicture final : public engine::Behaviour {
public:
    // The picture by its download name; the same name again keeps what is loaded or loading,
    // an empty name drops the picture.
    void setPicture(const std::string& name);
    const std::string& pictureName() const { return m_name; }
    const std::shared_ptr<engine::Texture2D>& picture() const { return m_texture; }

    // The stand-in on the same object, made when missing.
    engine::FlatStandIn& standIn();

    void onDestroy() override;

private:
    void onLoaded(std::shared_ptr<engine::Texture2D> texture, int generation);
    void release();

    std::string m_name;
    std::shared_ptr<engine::Texture2D> m_texture;
    int m_generation = 0;  // loads asked before the last change are given back unused
};

// The object's picture component, added with its stand-in when missing.
BattleFlatPicture& flatPictureOf(engine::GameObject& go);

}  // namespace features::battle
