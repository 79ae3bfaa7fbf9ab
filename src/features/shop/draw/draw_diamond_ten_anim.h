// The crystal movie of a ten draw of heroes: ten crystals rise from the stage (nine on a circle
// around the tenth) from 2 s on, then fall one after the other from 6 s on; each landing shakes
// the camera, plays the collision effect and its sound and flies the next hero's card up before
// the camera, whose name shows once it stands (DRAW_CARD_SHOW_ONE_CARD {"item_id", "show"}).
// Crystal i lands at 7 + 3 i seconds; SHOW_DRAW_CARD_UI follows 2 s after the last landing.
// Runs its own timeline on scaled game time rather than the movie's steps. Objects its template
// ("card/DrawCardDiamondTen", the diamond ten draw's) does not carry (the card, the crystal, the
// effects) are made in code. Flights past the last hero fly no card.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "features/shop/draw/mutual_movie.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine
namespace assets {
class SceneItem3D;
}

namespace features::shop {

class DrawDiamondTenAnim : public MutualMovie {
public:
    engine::Ref<engine::GameObject> _card, _crystalTemplate, _particleSys, _showEffect, _camera;
    std::vector<std::string> _crystalAnims{"rise", "fall"};
    std::string _cameraAnim = "camera";
    engine::Vec3 _crystalEndPos{0, 1.5f, 4}, _crystalDispearPos{0, 0, 4};
    float _stepCameraAnimTime = 0;

    float _radio = 3;
    float _crystalMoveUpTime = 1, _crystalMoveUpInterval = 0.3f;
    float _crystalMoveDownTime = 0.6f, _crystalMoveDownInterval = 3;
    float _crystalShakeTime = 0.4f, _cardFlyTime = 0.5f;
    float _stepCrystalMoveUpTime = 2, _stepCrystalMoveDownTime = 6;
    float _cardInitScale = 0.2f, _cardDisCamera = 1.3f, _cardEndHight = 2;
    int _crystalNum = 10;

    // The heroes of the flights in landing order; more than ten keeps the first ten.
    void setHerosId(const std::vector<int>& ids);
    const std::vector<int>& heroIds() const { return m_heroIds; }
    // The crystal place: the origin for the last, else on the circle around it.
    engine::Vec3 crystalPlace(int index, engine::Vec3 origin) const;
    const std::vector<engine::Ref<engine::GameObject>>& crystals() const { return m_crystals; }
    assets::SceneItem3D* sceneItem() const { return _sceneItem.get(); }
    bool finished() const { return m_finished; }
    // Shows the name for half a second (not part of the sequence).
    void playShowCardName(int heroId);

    std::function<void(const std::string& path)> playSound;

    // Makes the crystals, the card's scene item and what else the template lacks.
    void start() override;
    // One step of the movie's own timeline.
    void stepMovie(double deltaTime);
    void update() override;

    static void describe(engine::Fields& f);

private:
    struct Due {
        double at;
        std::function<void()> act;
    };
    void prepare();
    void at(double time, std::function<void()> act);
    void rise();
    void fall();
    void land(int index);
    void flyCard(int flight);
    void sound(const std::string& path);

    std::vector<int> m_heroIds;
    std::vector<engine::Ref<engine::GameObject>> m_crystals;
    engine::Ref<assets::SceneItem3D> _sceneItem;
    std::vector<Due> m_due;
    engine::Vec3 m_riseFrom{0, 0, 4};
    engine::Vec3 m_cardPos{0, 0, 0}, m_cardEuler{0, 0, 0};
    float m_cardScale = 1;
    double m_time = 0;
    int m_flights = 0;
    bool m_prepared = false, m_cameraDone = false, m_rose = false, m_fell = false, m_finished = false;
};

}  // namespace features::shop
