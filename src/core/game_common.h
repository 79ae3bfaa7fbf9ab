// Helpers that screens of many features share: UI effects and object templates placed under a
// parent, voice lines by id, keeping a pool of list items at a wanted count, and the
// main-heroine id test.
//
// The effect table, the voice-line table and the audio manager belong to later modules, which
// install their lookups here at start-up (inert until then).
#pragma once

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/transform.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// What a voice-line record says about where its clip is.
struct DubLine {
    int32_t id = 0;
    int32_t IsNecessary = 0;  // 1: the clip ships in the package
    std::string ResPath;
};

// Installed by the modules that own the tables and the audio.
struct GameCommonServices {
    // The resource path of a UI effect; empty when the table has no such id.
    std::function<std::string(int32_t effectId)> uiEffectUrl;
    // The voice-line record of an id, or none.
    std::function<std::optional<DubLine>(int32_t dubId)> findDub;
    // Plays a packaged voice clip by resource path.
    std::function<void(const std::string& resPath)> playTalkSound;
    // Plays the downloaded voice clip of a record.
    std::function<void(const DubLine& dub)> playTalkSoundExtern;
};

class GameCommon {
public:
    static void setServices(GameCommonServices services);
    static const GameCommonServices& services();

    // The effect template of the UI effect table's id under `parent`; null with an error
    // line for a null parent or an unknown effect.
    static engine::GameObject* AddUIEffect(engine::GameObject* parent, int32_t effectId);
    // The effect template at `effectPath` under `parent`, local position 0 and scale 1; null
    // with an error line for a null parent, an empty path or a template that does not load.
    static engine::GameObject* AddUIEffectByPath(engine::GameObject* parent,
                                                 std::string_view effectPath);
    // Plays a voice line: packaged clips by path, the others from the downloaded voice files.
    static void PlayDub(int32_t id);
    // True for the main heroine's ids, 300000 to 300999.
    static bool IsMainHero(int32_t heroId) { return heroId >= 300000 && heroId <= 300999; }
    // A new instance of the template at `path`; null with an error line when it does not load.
    static engine::GameObject* InstByPath(std::string_view path);
    // Places `trans` under `parent` at local position 0 with local scale 1.
    static void SetParentNormal(engine::Transform* trans, engine::Transform* parent);

    // Makes sure `list` holds at least `count` items: items from `count` on are switched off
    // (never removed, and earlier ones are not switched on again), missing ones are cloned
    // from `proto` without a parent. Returns `count` (negative counts as 0), or the list's
    // length with an error line when items are missing and `proto` is null.
    template <typename T>
    static int MakeSureCount(std::vector<engine::Ref<T>>& list, engine::GameObject* proto,
                             int count);

private:
    static engine::GameObject* cloneWithoutParent(const engine::GameObject& proto);
};

template <typename T>
int GameCommon::MakeSureCount(std::vector<engine::Ref<T>>& list, engine::GameObject* proto,
                              int count) {
    if (count < 0) count = 0;
    const int size = static_cast<int>(list.size());
    if (count == size) return count;
    if (count < size) {
        for (int i = count; i < size; ++i) {
            if (T* item = list[static_cast<size_t>(i)].get()) item->gameObject()->setActive(false);
        }
        return count;
    }
    if (!proto) {
        engine::Log::error("GameCommon.MakeSureCount proto param is null.");
        return size;
    }
    for (int i = size; i < count; ++i) {
        engine::GameObject* clone = cloneWithoutParent(*proto);
        list.emplace_back(clone ? clone->getComponent<T>() : nullptr);
    }
    return count;
}

}  // namespace core
