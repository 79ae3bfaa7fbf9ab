// A chat channel page: laying out a full page of 20 mixed cells (texts from other players and
// the player, faces, links, red packets) against adding one cell to a full page, which
// destroys the oldest and re-places the rest.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/player_data.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "features/chat/chat_cell.h"
#include "features/chat/chat_handlers.h"
#include "features/chat/chat_popup.h"
#include "gui/ui_root.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_hyperlink.pb.h"
#include "ui/framework/ui_config.h"

namespace {

// Two cycles overlap here: the sender repeats every 3 numbers and the kind every 4, so a sender
// and kind pair recurs after 12. Number 5, for example, comes from speaker 105 and carries the
// face text "#qm_6#".
features::chat::ChatLine message(int i) {
    auto m = std::make_shared<module_chat::PBChatContent2>();
    m->set_speaker_type(1);
    m->set_speaker_id(i % 3 == 0 ? 4242 : 100 + i);
    m->set_speaker_name("Speaker " + std::to_string(i));
    m->set_time(1700000000 + i);
    module_chat::PBChatContent* c = m->mutable_content();
    c->set_channel_type(1);
    switch (i % 4) {
        case 0: c->set_content_type(1); c->set_content("A line long enough to wrap over the bubble's width, number " + std::to_string(i)); break;
        // The remainder plus one keeps the face number within 1 to 21: 41 gives 21, and 21 starts
        // again at 1.
        case 1: c->set_content_type(1); c->set_content("#qm_" + std::to_string(1 + i % 21) + "#"); break;
        case 2: c->set_content_type(4); c->set_content("link"); c->mutable_hyperlink()->set_tpl_id(1022); break;
        default: c->set_content_type(3); c->set_content("Good fortune!"); break;
    }
    return m;
}

struct Page {
    engine::World world;
    engine::GameObject* root = nullptr;
    std::vector<features::chat::ChatLine> lines;

    Page() {
        engine::Log::setConsoleOutput(false);
        gui::registerComponents();
        ui::registerFrameworkComponents();
        features::chat::registerChatComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        app::PlayerData::Instance().roleId = 4242;
        root = engine::GameObject::create("Pages");
        // 64 lines are more than a page of 20 needs, so the adding benchmark has others to go on
        // with.
        for (int i = 0; i < 64; ++i) lines.push_back(message(i));
    }
};

void BM_ChatFullPageLayout(benchmark::State& state) {
    Page page;
    for (auto _ : state) {
        engine::GameObject* holder = engine::GameObject::create("Page1", page.root);
        features::chat::ChannelPage channel(holder);
        for (int i = 0; i < 20; ++i) channel.add(page.lines[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(channel.cells().size());
        // Destroying the holder is left out of the timing, and doing it each turn keeps old pages
        // from piling up under the root.
        state.PauseTiming();
        engine::destroyNow(holder);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChatFullPageLayout)->Unit(benchmark::kMicrosecond);

void BM_ChatAddOneToAFullPage(benchmark::State& state) {
    Page page;
    engine::GameObject* holder = engine::GameObject::create("Page1", page.root);
    features::chat::ChannelPage channel(holder);
    for (int i = 0; i < 20; ++i) channel.add(page.lines[static_cast<size_t>(i)]);
    size_t next = 20;
    for (auto _ : state) {
        channel.add(page.lines[next++ % page.lines.size()]);
        benchmark::DoNotOptimize(channel.cells().size());
    }
}
BENCHMARK(BM_ChatAddOneToAFullPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
