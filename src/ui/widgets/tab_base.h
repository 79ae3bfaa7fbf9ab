// Records, per screen path, the key of the tab that screen shows, so that the tutorial guide
// can tell whether the open screen shows the tab a step expects. An entry lasts as long as the
// tab component that made it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/mono_base.h"
#include "engine/fields.h"

namespace ui {

class TabBase : public core::MonoBase {
public:
    // The object's component, added when missing, with path and key registered; null (and
    // "gameobject is null") for a missing object.
    static TabBase* Creat(engine::GameObject* go, const std::string& path,
                          int32_t tabkey);  // the name other code uses
    // The key a live tab registered for the path; -1 for none.
    static int32_t GetTabKey(std::string_view path);
    // Forgets every entry (tests).
    static void resetRegistry();

    void SetTabKey(const std::string& path, int32_t tabkey);
    const std::string& path() const { return mpath; }
    int32_t tabKey() const { return mtabKey; }

    void start() override;
    static void describe(engine::Fields& f);

private:
    void InitKey();

    std::string mpath;
    int32_t mtabKey = -1;
};

}  // namespace ui
