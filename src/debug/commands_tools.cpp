// Commands on widgets, resources and photos: card widgets, template loads, portrait deletion,
// the glyph texture export and the UI draw-call listing.
#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "assets/loading/res.h"
#include "debug/command_helpers.h"
#include "engine/asset_bundle.h"
#include "engine/filesystem.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_photo.h"
#include "features/items/item_card.h"
#include "gui/draw_call.h"
#include "gui/font.h"
#include "gui/label.h"
#include "platform/plat_form_interface.h"
#include "ui/framework/dialogs/toast.h"

namespace debug::commands {

namespace {

void toastMedium(const std::string& text) { ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastMedium(text)); }

// A template path of the packaged content: relative, without ".." segments.
bool packagedPath(const std::string& path) {
    // Tests the text before the disk: empty, absolute and backslash paths are refused first, then
    // resolveInside must find the path within the content folder. A backslash separates folders on
    // Windows but is an ordinary character elsewhere, so refusing it gives the same answer on each
    // platform.
    return !path.empty() && !engine::FileSystem::Path(path).is_absolute() && path.find('\\') == std::string::npos &&
           engine::FileSystem::resolveInside(engine::FileSystem::contentFolder(), path).has_value();
}

void resLoad(const std::string& path) {
    if (!packagedPath(path)) throw CommandError("not a packaged template path: \"" + path + "\"");
    // The callback captures path by value, so its message can still name the template if it runs
    // after this function has returned.
    assets::Res::Load<engine::TemplateAsset>(path, [path](std::shared_ptr<engine::TemplateAsset> proto) {
        // A template that did not load is logged here and not thrown, since the callback may run
        // when the command is already over.
        if (!proto) {
            engine::Log::warning("resload: no template " + path);
            return;
        }
        proto->instantiate();
    });
}

void deleteFace(const std::string& id) {
    engine::Log::error(" star Delete ");
    // The outcome is known only in the callback, which receives it as text. Exactly "success"
    // counts; every other answer is logged as a failure and leaves the photo version alone.
    platform::PlatFormInterface::Instance().deleteHeroPhoto(id, [](const std::string& answer) {
        if (answer == "success") {
            engine::Log::error(" success ");
            // Called only after a successful deletion, and with false, where the "onchangeversion"
            // command passes true.
            features::heroes::HeroPhotoLoad::onChangeVersion(false);
        } else {
            engine::Log::error(" Photo Delete faild !");
        }
    });
}

}  // namespace

// The glyph textures of the fonts the scene's labels use, each saved as a PNG under the data
// folder as filename + "_" + k + ".png". The name is one file name: separators and ".." are
// refused, so nothing is written outside the data folder.
void exportFontTextures(const std::string& filename) {
    // The test for ".." looks anywhere in the name, so "a..b" is refused as well as "..". The
    // check comes before the scene is searched, so a bad name fails even when no font would be
    // found.
    if (filename.empty() || filename.find('/') != std::string::npos || filename.find('\\') != std::string::npos ||
        filename.find("..") != std::string::npos)
        throw CommandError("fonttexture takes a plain file name: \"" + filename + "\"");
    std::vector<std::shared_ptr<gui::DynamicFont>> fonts;
    for (gui::UILabel* label : engine::findObjectsOfType<gui::UILabel>()) {
        std::shared_ptr<gui::DynamicFont> font = label->trueTypeFont();
        // Labels without a font, a material or a main texture are left out here, which is why the
        // export loop below can follow the same pointers unchecked.
        if (!font || !font->material() || !font->material()->mainTexture()) continue;
        // Many labels share a font, so each font is kept once. The list keeps the order of first
        // appearance, and that order decides the number in the file name.
        if (std::find(fonts.begin(), fonts.end(), font) == fonts.end()) fonts.push_back(font);
    }
    if (fonts.empty()) {
        toastMedium("no font found");
        return;
    }
    int k = 0;
    for (const auto& font : fonts) {
        // Raised before use, so numbering starts at 1: the name "glyphs" with two fonts gives
        // glyphs_1.png and glyphs_2.png.
        ++k;
        std::shared_ptr<engine::Texture> source = font->material()->mainTexture();
        auto target = std::make_shared<engine::RenderTexture>(source->width(), source->height(), 0,
                                                              engine::RenderTextureFormat::ARGB32);
        target->setName("render texture.....");
        // The glyph texture is not read directly. It is drawn into a render target of the same
        // size, that target is made active, and its pixels are read into a texture that can be
        // written as a PNG.
        engine::Graphics::blit(source, target.get());
        engine::RenderTexture* previous = engine::RenderTexture::active();
        engine::RenderTexture::setActive(target.get());
        engine::Texture2D readable(source->width(), source->height(), engine::TextureFormat::RGBA32, false);
        readable.readPixels(engine::Rect(0, 0, static_cast<float>(source->width()), static_cast<float>(source->height())),
                            0, 0);
        // The former target is restored right after the read and before the write that may throw,
        // so neither a failed write nor the end of this iteration leaves the temporary target
        // active.
        engine::RenderTexture::setActive(previous);
        const engine::FileSystem::Path path = engine::FileSystem::dataFolder() / fmt::format("{}_{}.png", filename, k);
        // A failed write ends the export; files already written for earlier fonts stay on disk.
        if (!readable.writePng(path)) throw CommandError("cannot write " + path.string());
        toastMedium("Success!\n" + path.string());
    }
}

void listDrawCalls() {
    // One format for both lists. A draw call without a texture still gets its line, with "no
    // texture" in place of the name.
    const auto line = [](const gui::UIDrawCall& call) {
        return fmt::format("render queue : {}    {}    {}", call.finalRenderQueue(), call.name(),
                           call.mainTexture() ? call.mainTexture()->name() : std::string("no texture"));
    };
    // The log level tells the lists apart: active draw calls are written as warnings, inactive
    // ones further down as errors. Null entries are skipped in both.
    for (const auto& call : gui::UIDrawCall::activeList())
        if (call) engine::Log::warning(line(*call));
    for (const auto& call : gui::UIDrawCall::inactiveList())
        if (call) engine::Log::error(line(*call));
}

// Adds the tool rows to out. The card handlers create a widget and leave it in place, so each call
// of such a command adds another card.
void appendToolCommands(std::vector<Command>& out) {
    const std::vector<Command> rows = {
        {"createitemcard", 2,
         [](const Args& a) {
             const int32_t id = DebugCommands::parseInt(a[0]);
             const int32_t size = DebugCommands::parseInt(a[1]);
             using Size = features::items::ItemCard::CardSize;
             // Any size other than 0 gives the large card, negative numbers included.
             features::items::ItemCard* card =
                 features::items::ItemCard::createItemCard(size != 0 ? Size::Large : Size::Small);
             if (card == nullptr) throw CommandError("no item card template");
             // The sign of the id picks the content: -1 becomes the EmptyType with the value -1,
             // while 0 and above are set as an item id.
             if (id < 0)
                 card->setEmpty(static_cast<features::items::ItemCard::EmptyType>(id));
             else
                 card->setItemId(id);
         }},
        {"createherocard", 1,
         [](const Args& a) {
             const int32_t id = DebugCommands::parseInt(a[0]);
             using Size = features::heroes::HeroCard::CardSize;
             // Here the argument chooses the card size and not the hero: 1 gives Embattle, 2 gives
             // Large, everything else Small. The hero shown is the same each time.
             const Size size = id == 1 ? Size::Embattle : id == 2 ? Size::Large : Size::Small;
             features::heroes::HeroCard* card = features::heroes::HeroCard::createHeroCard(size);
             if (card == nullptr) throw CommandError("no hero card template");
             card->setHeroCard(10031, 0, 0);
         }},
        {"resload", 1, [](const Args& a) { resLoad(a[0]); }},
        plain("resunload", 0, [] { assets::Res::UnloadAll(); }),
        // The portrait to delete is named on the line: no account's data lives in the code.
        {"deleteface", 1, [](const Args& a) { deleteFace(a[0]); }},
        plain("onchangeversion", 0, [] { features::heroes::HeroPhotoLoad::onChangeVersion(true); }),
        {"fonttexture", 1, [](const Args& a) { exportFontTextures(a[0]); }},
        plain("uidrawcall", 0, listDrawCalls),
        {"removeheroatsquare", 1,
         [](const Args& a) {
             const int32_t square = DebugCommands::parseInt(a[0]);
             const auto& team = app::PlayerData::Instance().heroTeam;
             if (!team) return;
             const int hero = team->getHeroPosAtSquareIndex(square);
             // The test against -1 comes first because both lookups could return it. Two such
             // results would be equal, and the leader warning would then appear for a square
             // without a hero.
             if (hero != -1 && hero == team->getHeroPosAtTeamIndex(0))
                 engine::Log::warning("cannot remove team leader");
         }},
    };
    out.insert(out.end(), rows.begin(), rows.end());
}

}  // namespace debug::commands
