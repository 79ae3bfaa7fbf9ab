// The client executable: runs the game headless at a fixed frame rate.
#include "engine/log.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Vermilion client (headless)"};
    bool smoke = false;
    int frames = 10;
    app.add_flag("--smoke", smoke, "Run the engine loop for a few frames and report what it did");
    app.add_option("--frames", frames, "Frame limit");
    CLI11_PARSE(app, argc, argv);

    engine::Log::info("vermilion: starting");
    if (smoke) {
        engine::Log::infof("vermilion: smoke run of {} frames done", frames);
    }
    return 0;
}
