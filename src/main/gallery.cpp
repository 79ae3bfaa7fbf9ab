#include "gallery.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "gui/panel.h"
#include "gui/rasterizer.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_manager.h"

namespace client {

namespace fs = std::filesystem;

namespace {

// Enough frames for a screen to set itself up and for the usual entry animations to end.
constexpr int kSettleFrames = 20;

std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void step(engine::World& world, double dt, int frames) {
    for (int i = 0; i < frames; ++i) world.step(dt);
}

// The file name of a template's picture: its path with the folders joined by "_".
std::string pictureOf(const std::string& templatePath) {
    std::string name = templatePath.substr(std::string("panels/").size());
    std::replace(name.begin(), name.end(), '/', '_');
    return name + ".png";
}

module_props::PBPropsInfo props(int type, int id, int count, int infoId = 0) {
    module_props::PBPropsInfo info;
    info.set_props_type(type);
    info.set_props_id(id);
    info.set_props_num(count);
    info.set_props_info_id(infoId != 0 ? infoId : id);
    return info;
}

// What the screens that show nothing without one are opened with, as the client opens them:
// items and a battle of the sample tables (the demo's pearl, silk thread, jade hairpin fragment
// and silver; the first battle of the first chapter; heroine 1001).
const std::map<std::string, std::function<core::BundlePtr()>>& sampleBundles() {
    using module_props::DROP_TYPE_HERO;
    using module_props::DROP_TYPE_NUMERICAL;
    using module_props::DROP_TYPE_PROPS;
    static const std::map<std::string, std::function<core::BundlePtr()>> bundles = {
        {"panels/CheckDetailPopup",
         [] {
             auto b = core::Bundle::create();
             b->setValue("itemId", 40002).setValue("type", int{DROP_TYPE_PROPS}).setValue("number", 3);
             return b;
         }},
        {"panels/ItemCollectPopup",
         [] {
             auto b = core::Bundle::create();
             b->setValue("item_id", 50001).setValue("max", 10);
             return b;
         }},
        {"panels/GateInfoPopup",
         [] {
             auto battle = std::make_shared<module_battle::PBBattleInfo>();
             battle->set_id(10101);
             battle->set_star(2);
             battle->set_basic_num(3);
             battle->set_left_num(3);
             auto b = core::Bundle::create();
             b->setValue("battle", battle);
             return b;
         }},
        {"panels/GainPropPopup",
         [] {
             auto drop = std::make_shared<module_drop::PBDropList>();
             *drop->add_props_list() = props(DROP_TYPE_PROPS, 40002, 3);
             *drop->add_props_list() = props(DROP_TYPE_PROPS, 40001, 5);
             *drop->add_props_list() = props(DROP_TYPE_NUMERICAL, 10001, 1200);
             auto b = core::Bundle::create();
             b->setValue("props", drop);
             return b;
         }},
        {"panels/partner/AwardHeroPopup",
         [] {
             module_drop::PBDropList drop;
             *drop.add_props_list() = props(DROP_TYPE_HERO, 1001, 1, 1001);
             auto b = core::Bundle::create();
             b->setValue("list", drop).setValue("reallist", drop);
             return b;
         }},
    };
    return bundles;
}

// The alerts over the screens (children of the alert canvas other than the tips' parent): the
// gallery runs without a server, so a screen that sends a request raises the disconnection
// alert, which would hide the screen's own picture. The template of the alert itself is shown
// on the popup layer, like every other part.
std::vector<engine::GameObject*> alertsShown() {
    std::vector<engine::GameObject*> alerts;
    if (engine::GameObject* canvas = engine::GameObject::find("UIRoot/AlertCanvas")) {
        for (engine::GameObject* child : canvas->children())
            if (child->name() != "TipsParent") alerts.push_back(child);
    }
    return alerts;
}

core::BundlePtr sampleBundleOf(const std::string& path) {
    const auto& bundles = sampleBundles();
    const auto it = bundles.find(path);
    return it == bundles.end() ? nullptr : it->second();
}

// Opens one template as the client would show it; the object it made (for parts), or null.
engine::GameObject* open(const std::string& path, engine::GameObject*& holder) {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    const std::string name = path.substr(path.rfind('/') + 1);
    if (endsWith(name, "Popup")) {
        panels.ShowPopup(path, sampleBundleOf(path));
        return nullptr;
    }
    if (endsWith(name, "Panel")) {
        panels.ChangePanel(path, sampleBundleOf(path));
        return nullptr;
    }
    // A part of screens (an item card, a frame, a bar): alone on a panel of its own in the
    // popup layer, so that it draws over the screen behind.
    engine::GameObject* canvas = engine::GameObject::find("UIRoot/PopupCanvas");
    holder = engine::GameObject::create("GalleryPart", canvas);
    holder->setLayer(5);
    holder->addComponent<gui::UIPanel>()->setDepth(100);
    return engine::Templates::instantiate(path, holder);
}

}  // namespace

std::vector<std::string> galleryTemplates(const fs::path& resources) {
    std::vector<std::string> paths;
    const fs::path root = resources / "panels";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        fs::path relative = fs::relative(it->path(), resources, ec);
        relative.replace_extension();
        paths.push_back(relative.generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string galleryIndex(const std::vector<GalleryEntry>& screens,
                         const std::vector<GalleryEntry>& roads) {
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Vermilion screens</title>\n"
        "<style>body{font-family:sans-serif;background:#222;color:#eee}"
        "figure{display:inline-block;margin:8px;vertical-align:top;width:240px}"
        "img{width:240px;border:1px solid #555}figcaption{font-size:13px}"
        ".error{color:#f88;font-size:12px;white-space:pre-wrap}</style></head><body>\n";
    auto section = [&html](const char* title, const std::vector<GalleryEntry>& entries) {
        if (entries.empty()) return;
        html += fmt::format("<h1>{}</h1>\n", title);
        for (const GalleryEntry& e : entries) {
            html += "<figure>";
            if (!e.picture.empty())
                html += fmt::format("<a href=\"{0}\"><img src=\"{0}\" alt=\"{1}\"></a>",
                                    escapeHtml(e.picture), escapeHtml(e.name));
            html += fmt::format("<figcaption>{}</figcaption>", escapeHtml(e.name));
            for (const std::string& error : e.errors)
                html += fmt::format("<div class=\"error\">{}</div>", escapeHtml(error));
            html += "</figure>\n";
        }
    };
    section("Screens after the login", roads);
    section("Every screen template", screens);
    html += "</body></html>\n";
    return html;
}

int runGallery(engine::World& world, const fs::path& resources, const fs::path& folder,
               double dt, const std::string& only) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        fmt::print(stderr, "vermilion: --gallery: cannot make '{}': {}\n", folder.string(),
                   ec.message());
        return 2;
    }
    // The client starts as it does for a player: the configuration loads and the login screen
    // opens; the screens then open over it one after another.
    step(world, dt, 60);

    std::vector<GalleryEntry> screens;
    int unwritten = 0;
    for (const std::string& path : galleryTemplates(resources)) {
        if (!only.empty() && path.find(only) == std::string::npos) continue;
        const auto started = std::chrono::steady_clock::now();
        GalleryEntry entry;
        entry.name = path;
        engine::LogCapture log;
        engine::GameObject* holder = nullptr;
        engine::GameObject* part = open(path, holder);
        step(world, dt, kSettleFrames);
        if (holder != nullptr && part == nullptr) entry.errors.push_back("the template could not be opened");
        for (const engine::LogLine& line : log.lines()) {
            if (line.level >= engine::LogLevel::Error) entry.errors.push_back(line.text);
        }
        // Hidden for the picture, closed after it with whatever else the screen left.
        const std::vector<engine::GameObject*> alerts = alertsShown();
        for (engine::GameObject* alert : alerts) alert->setActive(false);
        const std::string picture = pictureOf(path);
        if (gui::UIRasterizer::capture(world, folder / picture)) {
            entry.picture = picture;
        } else {
            entry.errors.push_back("the picture could not be written");
            ++unwritten;
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        fmt::print("gallery: {} ({} errors, {} ms{})\n", path, entry.errors.size(), took.count(),
                   alerts.empty() ? "" : fmt::format(", {} alerts hidden", alerts.size()));
        ui::PanelManager::Instance().CloseAllPopups();
        if (holder != nullptr) engine::destroyNow(holder);
        // An alert a screen raised after its picture would stay over every later one; the tips'
        // parent under the same canvas stays, or no later toast would show.
        for (engine::GameObject* alert : alertsShown()) engine::destroy(alert);
        step(world, dt, 2);
        screens.push_back(std::move(entry));
    }

    std::vector<GalleryEntry> roads;
    const fs::path roadFolder = folder / "roads";
    for (auto it = fs::directory_iterator(roadFolder, ec); !ec && it != fs::end(it); it.increment(ec)) {
        if (it->path().extension() != ".png") continue;
        roads.push_back({it->path().stem().string(), "roads/" + it->path().filename().string(), {}});
    }
    std::sort(roads.begin(), roads.end(),
              [](const GalleryEntry& a, const GalleryEntry& b) { return a.name < b.name; });

    std::ofstream index(folder / "index.html", std::ios::binary | std::ios::trunc);
    index << galleryIndex(screens, roads);
    if (!index) {
        fmt::print(stderr, "vermilion: --gallery: cannot write '{}'\n",
                   (folder / "index.html").string());
        return 2;
    }
    fmt::print("gallery: {} screens, {} road pictures, index at {}\n", screens.size(),
               roads.size(), (folder / "index.html").string());
    return unwritten == 0 ? 0 : 1;
}

}  // namespace client
