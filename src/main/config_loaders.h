// Every module's table loaders in the standard order, provided before the configuration load
// (by the client's start-up and by the configuration tests).
#pragma once

void provideAllConfigLoaders();
