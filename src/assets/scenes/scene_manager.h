// Changing the 3D background scene by scene id: an empty level is loaded (which removes every
// object not marked persistent, the previous scene with it), then the scene's template is placed
// at the root and its map configuration applied, and the requester is called back.
#pragma once

#include "engine/component.h"
#include "engine/routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace assets {

class SceneManager final : public engine::Behaviour {
public:
    // The named scene ids, as the scene loads name them.
    static constexpr const char* SCENE_UI = "empty_scene";
    static constexpr const char* SCENE_CARD = "map_xr_02";
    static constexpr const char* SCENE_MAIN = "main";
    static constexpr const char* SCENE_MENU = "map_zy_01";
    static constexpr const char* SCENE_QUILLHALL = "map_qh_01";
    static constexpr const char* SCENE_HUANGGONG = "map_hg_01";
    static constexpr const char* SCENE_CHANGLANG = "map_cl_01";
    static constexpr const char* SCENE_YIKUNGONG = "map_ykg_01";
    static constexpr const char* SCENE_WORLD_MAP = "map_zmd";
    static constexpr const char* SCENE_ZHULIN = "map_zl_01";
    static constexpr const char* SCENE_BATTLE = "map_common_battle";
    static constexpr const char* SCENE_YUHUAYUAN = "map_yhy_01";
    static constexpr const char* SCENE_HUANGGONG2 = "map_hg_02";
    static constexpr const char* SCENE_HETANG = "map_hetang_01";
    static constexpr const char* SCENE_QUILLHALL02 = "map_quillhall_02";
    static constexpr const char* SCENE_MAIN3D = "map_zhuye_01";
    static constexpr const char* SCENE_CLEAR = "scene_clear";
    static constexpr const char* SCENE_PERFAB_PATH = "Scenes/";
    static constexpr const char* kEmptyLevel = "empty2";
    static constexpr const char* kLoaderName = "scene laoder";

    template <typename T>
    using ScneneLoadedDelegate = std::function<void(const std::string&, T)>;

    static void ChangeScene(const std::string& id) { request(id, nullptr, false); }
    static void ChangeScene(const std::string& id, std::function<void()> onLoaded) {
        request(id, std::move(onLoaded), false);
    }
    template <typename T>
    static void ChangeScene(const std::string& id, ScneneLoadedDelegate<T> onLoaded, T param) {
        request(id, bind(id, std::move(onLoaded), std::move(param)), false);
    }
    // Loads the scene even when it is the current one.
    template <typename T>
    static void ReEnterScene(const std::string& id, ScneneLoadedDelegate<T> onLoaded, T param) {
        request(id, bind(id, std::move(onLoaded), std::move(param)), true);
    }
    // The id of the last requested scene; "" before the first.
    static const std::string& currentScene();
    // Back to no current scene (test fixtures).
    static void resetForTests();

private:
    template <typename T>
    static std::function<void()> bind(const std::string& id, ScneneLoadedDelegate<T> onLoaded,
                                      T param) {
        if (!onLoaded) return nullptr;
        return [id, onLoaded = std::move(onLoaded), param = std::move(param)] {
            onLoaded(id, param);
        };
    }
    static void request(const std::string& id, std::function<void()> onLoaded, bool reenter);
    engine::Routine load();
    void finish();

    std::string m_id;
    uint64_t m_request = 0;
    std::vector<std::function<void()>> m_callbacks;
};

}  // namespace assets
