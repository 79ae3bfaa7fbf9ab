// Keeps its scene object alive across level loads, one object per object name: a later object
// of a name already kept is destroyed as soon as it is created.
#pragma once

#include "engine/component.h"

#include <string>
#include <vector>

namespace core {

class DontDestroyComponent : public engine::Behaviour {
public:
    void awake() override;

    // Names of the objects made persistent so far. Names are never removed, so a kept object
    // that was destroyed cannot come back under the same name.
    static const std::vector<std::string>& persistentNames() { return mObjects(); }
    // Forgets every name (a new session of the process, or a test that made objects persistent).
    static void clearPersistentNames() { mObjects().clear(); }

private:
    static std::vector<std::string>& mObjects();
};

}  // namespace core
