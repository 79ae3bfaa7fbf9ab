// The client's install list: the component types, every feature's handlers, services and slots,
// and the start-up component, in the order the executable runs them. The install test runs the
// same functions and fails on any slot they leave at its inert default.
#pragma once

#include "features/campaign/campaign_battle_end.h"

namespace app {
class Main;
}
namespace engine {
class World;
}

namespace client {

// Every module's component types, before any template is opened.
void registerClientComponents();

// What a run watches of the campaign's battle end (the headless shell prints it).
struct ClientObservers {
    features::campaign::CampaignBattleEndObserver campaignBattleEnd;
};

// The features as the game runs them: their reply handlers and services, the battle presentation
// and the campaign's battle end. Runs after the world exists and before the start-up component
// builds the network manager (handlers are registered for the next one).
void installClient(engine::World& world, ClientObservers observers = {});

// The platform bridge and the start-up component on the first scene, as a phone starts the game.
app::Main* startClient();

}  // namespace client
