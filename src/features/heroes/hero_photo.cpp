/*
 * Answers questions about face photos by forwarding to the player state, and manages the photo
 * files on disk. A downloaded face is written as PNG first, and after a successful write the
 * folder is trimmed around the new file. Trimming relies on the file name form, in which the face
 * version follows the last underscore. The next face version is computed here and sent through
 * HeroRequests.
 */
#include "features/heroes/hero_photo.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/player_data.h"
#include "assets/textures/texture_tool.h"
#include "core/language_util.h"
#include "engine/decimal.h"
#include "engine/filesystem.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "features/heroes/hero_requests.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"

namespace features::heroes {

namespace playerphoto {

// The player state answers these; the forms below keep the numeric server id of the callers.
bool checkSelfPhoto(int faceVersion) {
    // Asking isInstance first makes the answer false while there is no player state.
    return app::PlayerData::isInstance() && app::PlayerData::Instance().checkSelfPhoto(faceVersion);
}

bool checkSelfPhoto() {
    return app::PlayerData::isInstance() && app::PlayerData::Instance().checkSelfPhoto();
}

std::string getPhotoName(int eratingId, int playerRoleID, int faceVersion) {
    return app::PlayerData::getPhotoName(std::to_string(eratingId), playerRoleID, faceVersion);
}

std::string getPathById(int eratingId, int playerRoleID, int faceVersion) {
    return app::PlayerData::getPathById(std::to_string(eratingId), playerRoleID, faceVersion)
        .value_or(std::string());
}

std::optional<int> selfServerId() {
    auto* facade = static_cast<platform::PlatFormInterface*>(platform::platformServices().facade.get());
    if (!facade) return std::nullopt;
    const std::string& text = facade->getServerId();
    // Text that does not parse and negative numbers both end as nullopt, so callers have a single
    // case to handle.
    const std::optional<int> value = engine::parseDecimal<int>(text);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

std::string getFolder() { return app::PlayerData::getFolder(); }

int getTargetResId(int heroId, int fashionId) {
    return app::PlayerData::getTargetResId(heroId, fashionId);
}

}  // namespace playerphoto

namespace {

namespace fs = std::filesystem;

// "<server>_<role>_" of a photo file name, the part all versions of one role's face share.
std::string rolePrefix(const std::string& fileName) {
    // Keeps the last underscore: "12_34_7.png" gives "12_34_", which does not match "12_345_1.png"
    // of role 345. A name without an underscore gives an empty prefix, and the caller then skips
    // the same-role test.
    const auto last = fileName.rfind('_');
    return last == std::string::npos ? std::string() : fileName.substr(0, last + 1);
}

void trimPhotoFolder(const fs::path& folder, const std::string& kept) {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    const std::string prefix = rolePrefix(kept);
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        // The file just written is left out of the list, so it can neither be deleted nor take up
        // room in the count below.
        if (name == kept) continue;
        if (!prefix.empty() && name.rfind(prefix, 0) == 0) {
            // An older face of the same role is never shown again.
            engine::FileSystem::deleteFile(entry.path());
            continue;
        }
        files.emplace_back(entry.last_write_time(ec), entry.path());
    }
    // One place is reserved for the kept file. With 205 other files, room is 199 and the 6 oldest
    // go, leaving 199 plus the kept one.
    const size_t room = HeroPhotoLoad::kMaxPhotoFiles - 1;
    // This return also keeps the unsigned subtraction in the loop from wrapping around.
    if (files.size() <= room) return;
    // Pairs compare by write time first, so the oldest files come to the front; equal times fall
    // back to the path.
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i < files.size() - room; ++i) engine::FileSystem::deleteFile(files[i].second);
}

}  // namespace

std::string HeroPhotoLoad::getTextureSavePath(const std::string& path) {
    return engine::FileSystem::dataFolder().string() + "/" + path;
}

void HeroPhotoLoad::AddRoleFace(const std::shared_ptr<engine::Texture2D>& tex,
                                const std::string& path) {
    if (!tex) return;
    const fs::path folder = getTextureSavePath(playerphoto::getFolder());
    engine::FileSystem::createDirectory(folder);
    // A failed write returns before the trimming, so the role's older face stays on disk.
    if (!assets::TextureTool::WriteTexture2DToDisk(tex.get(), getTextureSavePath(path))) {
        engine::Log::error(" Exist File path Faild :  " + path);
        return;
    }
    trimPhotoFolder(folder, fs::path(path).filename().string());
}

int HeroPhotoLoad::nextFaceVersion(int faceVersion, bool useSelf) {
    // The bits above bit 0 hold the change count. Version 7 with useSelf has count 3, which
    // becomes 4 and gives 2 * 4 + 1 = 9; count 102399 wraps to 0.
    int count = faceVersion >> 1;
    count = count + 1 < 102400 ? count + 1 : 0;
    return 2 * count + (useSelf ? 1 : 0);
}

bool HeroPhotoLoad::onChangeVersion(bool useSelf) {
    // Without a player state the count starts from 0, so version 2 or 3 is sent. Face_Version is
    // not changed here.
    const int current = app::PlayerData::isInstance() ? app::PlayerData::Instance().Face_Version : 0;
    return HeroRequests::ChangeFaceVersion(nextFaceVersion(current, useSelf));
}

bool HeroPhotoLoad::acceptablePhoto(const engine::Texture2D& tex) {
    return tex.width() > 0 && tex.height() > 0 && tex.width() <= kMaxPhotoEdge &&
           tex.height() <= kMaxPhotoEdge;
}

}  // namespace features::heroes
