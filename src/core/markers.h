// Small marker types that screens attach to scene objects or keep for pickable scene items.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"

#include <cstdint>

namespace core {

class Flag : public engine::Behaviour {
public:
    enum class ObjFlag { Show = 0 };
    ObjFlag flag = ObjFlag::Show;

    static void describe(engine::Fields& f) { f.value("flag", &Flag::flag); }
};

class FlagIndex : public engine::Behaviour {
public:
    int32_t index = 0;

    static void describe(engine::Fields& f) { f.value("index", &FlagIndex::index); }
};

// A pickable item of a 3D scene.
struct BaseSceneItemInfo {
    enum class Type { Default = 0, Building = 1, Hero = 2 };
    Type type = Type::Default;
    int32_t indexFlag = 0;
};

}  // namespace core
