// Players' face photos: the names and addresses of the cached photo files, storing a downloaded
// face, and the next face version the player asks the server for. File names are built from
// integers only, so no outside text can steer where a photo is written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Texture2D;
}

namespace features::heroes {

// What the player state answers about face photos and pictures.
namespace playerphoto {

// Bit 0 of the face version is set and the face-photo feature is on.
bool checkSelfPhoto(int faceVersion);
bool checkSelfPhoto();
// "photo/<server id>_<role id>_<face version>.png".
std::string getPhotoName(int eratingId, int playerRoleID, int faceVersion);
// The text "PhotoUrl" with {0} server id, {1} role id, {2} face version; empty without the text.
std::string getPathById(int eratingId, int playerRoleID, int faceVersion);
// The platform's server id as a number; none when it is not a plain non-negative integer.
std::optional<int> selfServerId();
// "photo".
std::string getFolder();
// The picture to show for a hero: a main-heroine hero with a known fashion shows the fashion's
// picture, others the hero's own; -1 when the hero has no record.
int getTargetResId(int heroId, int fashionId);

}  // namespace playerphoto

class HeroPhotoLoad {  // the name other code uses
public:
    // Photos larger than this on either edge are refused as not a face photo.
    static constexpr int kMaxPhotoEdge = 1024;
    // The photo folder keeps at most this many files; the oldest go first.
    static constexpr int kMaxPhotoFiles = 200;

    // The persistent data folder + "/" + path.
    static std::string getTextureSavePath(const std::string& path);
    // Stores a downloaded face as PNG at the relative path (replacing a file of that name),
    // drops the older versions of the same role's face and keeps the folder within its cap.
    static void AddRoleFace(const std::shared_ptr<engine::Texture2D>& tex, const std::string& path);
    // The version after `faceVersion`: the change count goes up by one (0 after 102399), bit 0
    // says whether the player shows an uploaded photo.
    static int nextFaceVersion(int faceVersion, bool useSelf);
    // Sends the next version of the player's face (1081); the server's answer updates the
    // player state.
    static bool onChangeVersion(bool useSelf);
    // Whether a photo's size is acceptable.
    static bool acceptablePhoto(const engine::Texture2D& tex);
};

}  // namespace features::heroes
