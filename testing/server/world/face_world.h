// The face world: the account's avatar. The face list answers the faces the account owns by
// kind; a face change takes an owned face (a VIP face only up to the account's VIP level), or the
// lead heroine's own face or a preset face of the hero face table as a common one. The portrait version follows the client's rule (the
// change count one up, bit 0 whether the uploaded portrait is used); switching a new portrait on
// waits for the end of the cooldown, starts the next one and announces it, and the cooldown can
// be ended for gold. At login the custom-portrait (17) and VIP (12) module switches go out. Before
// each face answer the world keeps the lists in step with the account: a heroine the account
// holds without a face of her becomes a common face (13317), a new VIP level sends the VIP list
// again (13318), and a current face the account may no longer wear falls back to the lead's own
// (13319). What the state does not allow is refused with the schema's codes.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

inline constexpr std::int32_t kFaceClearGold = 50;
// The wait after a portrait is switched on, and the sample's wait still running at login.
inline constexpr std::int64_t kFaceCooldownSeconds = 2 * 3600;
inline constexpr std::int64_t kFaceSampleWaitSeconds = 3 * 3600;
// The portrait feature's switch of the module status notice (the VIP switch is the login's).
inline constexpr std::int32_t kModuleCustomFace = 17;
// The portrait version's change count starts over at this value.
inline constexpr std::int32_t kFaceVersionCounterLimit = 102400;

// The VIP faces of the sample and the level each opens at.
struct VipFaceSample {
    std::int32_t faceId;
    std::int32_t vipLevel;
};
const std::vector<VipFaceSample>& vipFaceSamples();
// The sample's unlock face and composed face.
inline constexpr std::int32_t kSampleUnlockFace = 1007;
inline constexpr std::int32_t kSampleComposedFace = 1010;

// The sample faces: the lead heroine's and the second sample heroine's common faces, one unlock
// face, the VIP faces at 6, 8, 9, 12 and 13 and one composed face; the portrait wait running until
// kFaceSampleWaitSeconds after `nowSeconds`, ended for kFaceClearGold.
void addFaceSample(PlayerState& player, std::int64_t nowSeconds);

// The preset faces of the hero face table (content/tables/hero_face_config.json), in table
// order; and whether a face id is one of them.
const std::vector<std::int32_t>& presetFaces();
bool isPresetFace(std::int32_t faceId);

// The hero at pack position 1, whose own face every account may wear; 0 when there is none.
std::int32_t leadHeroOf(const PlayerState& player);

class FaceWorld : public WorldModule {
public:
    explicit FaceWorld(GameWorld& world);
    std::string name() const override { return "faces"; }

    // The world's clock in Unix seconds, as the client counts on from the login's server time.
    std::int64_t nowSeconds() const { return m_world.nowSeconds(); }

private:
    Reply onFaceList(Session&, const ClientFrame&);
    Reply onFaceChange(Session&, const ClientFrame&);
    Reply onVersion(Session&, const ClientFrame&);
    Reply onEnterPortrait(Session&, const ClientFrame&);
    Reply onClearCooldown(Session&, const ClientFrame&);
    // The notices that bring the client's lists in step with the account, the state changed.
    std::vector<std::string> keepInStep(PlayerState& player);

    GameWorld& m_world;
    std::mutex m_mutex;
    std::map<std::string, std::int32_t> m_vipTold;  // account -> the VIP level its list was sent for
};

}  // namespace testserver
