// Flies a dropped item along an arc with scale and turn animations by playing an action script,
// then removes it and reports the counts it carried. Each flight needs a component of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/component.h"
#include "engine/object.h"

namespace ui {

class UIParabolicImg : public engine::Behaviour {
public:
    using AddItemsDelegate = std::function<void(int32_t items, int32_t silvers)>;

    static constexpr const char* kFlightScript =
        "Sequence(Delay(delay),Spawn(ScaleTo(sfrom,sfrom,sfrom,0.01),RotateTo(0,0,180,0.01)),"
        "Spawn(MoveTo(xm,ym,0,d*0.3),RotateTo(0,0,360,d*0.3),CallFunc(TweenA,0.3*d,a),"
        "ScaleTo(0.8,0.8,0.8,0.3*d)),ScaleTo(smiddle,smiddle,smiddle,0.11*d),"
        "ScaleTo(0.8,0.8,0.8,0.11*d),Spawn(BezierMove(xm,ym,0,-90,0,0,x1-xm,y1-ym+400,0,x1,y1,"
        "0,0.6*d),ScaleTo(sto,sto,sto,0.6*d)))";

    AddItemsDelegate addItems;

    // Starts the flight of `go`; it lasts delay + 0.01 + 1.12 x dr seconds.
    void TweenImg(engine::GameObject& go, float xm, float ym, float x1, float y1, float dr,
                  float delay, float a, float sfrom, float smiddle, float sto, int32_t items,
                  int32_t silvers);
    // The script's callback: both texts are expressions over the flight's variables.
    void PlayTweenAlpha(const std::string& duration, const std::string& alpha);

private:
    engine::Ref<engine::GameObject> gobj;
    std::unordered_map<std::string, float> d1;
};

}  // namespace ui
