// The battle HUD's adviser ("pet") bars: per adviser of the wave an icon by the adviser's kind, a
// row of anger segments with a glow on the newest, a skill-ready mark when the anger is full; an
// enemy adviser releases by itself, a tap releases one's own. Below the unlock level one grey
// preview bar stands in. The state is plain so the HUD draws it with its own widgets.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace features::battle {

class PetItem {
public:
    static constexpr int32_t kSegments = 3;
    static constexpr float spaceX = 37;
    static constexpr float space = 3;
    static constexpr float kSegmentWidth = 41;

    void SetData(int32_t index);
    void Init(int32_t index);
    void PreView(bool isEnemy);
    void SetMoral(float value);
    void ReleaseSkill(bool autoRelease);
    void BarReset(bool isLeft);
    void onTap();

    int32_t index = 0;
    bool isPreView = false;
    bool hidden = false;
    bool isEnemy = false;
    int32_t moralMax = 3;
    int32_t mIconIndex = 0;  // 1-based: the hundreds digit of the hero id
    std::vector<bool> lit = std::vector<bool>(kSegments, false);
    int32_t glow = -1;       // the glowing segment, -1 for none
    bool skillReady = false;
    std::string framePrefix = "sleep_";
    engine::Vec3 position{};
    bool isLeft = false;
    float backgroundWidth = 0;
    std::vector<float> segmentX;
    bool grey = false;
};

// The bars of the wave's advisers, kept by hero index.
class PetBars {
public:
    void CreatePet(const std::vector<int32_t>& indexes);
    void UpdatePetMoral(int32_t heroIndex, int32_t value);
    PetItem* GetPetByIndex(int32_t index);
    PetItem* preview() { return prePet.get(); }
    size_t size() const { return petItems.size(); }

private:
    std::map<int32_t, std::unique_ptr<PetItem>> petItems;
    std::unique_ptr<PetItem> prePet;
};

}  // namespace features::battle
