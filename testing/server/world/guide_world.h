// The guide world: the server keeps the client data the client sends (request 1049, the guide's
// and the story's records) and returns it in the role base of the next login. A body that does
// not decode, or records past their bounds (more ids than any table holds, ids below 1), is
// refused and the stored data stays as it was.
#pragma once

#include "testing/server/world/game_world.h"

namespace testserver {

class GuideWorld : public WorldModule {
public:
    static constexpr int kMaxIds = 2000;

    explicit GuideWorld(GameWorld& world);
    std::string name() const override { return "guide"; }

private:
    static Reply onChangeClientData(Session& session, const ClientFrame& frame);
};

}  // namespace testserver
