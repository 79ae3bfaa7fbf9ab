// What the pet detail screen needs of the talent list on its talent tab. The list widget belongs
// to the hero features, which sit above the wardrobe; its component implements this and the
// screen finds it with getComponent.
#pragma once

namespace features::wardrobe {

class IPetTalentView {
public:
    virtual ~IPetTalentView() = default;
    // The series' talents shown for a form of evolution `evo`.
    virtual float SetTalentDetails(int seriesId, int evo) = 0;
};

}  // namespace features::wardrobe
