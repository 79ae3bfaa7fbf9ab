/*
 * Replaces a large background picture by loading it through TextureLoader and duplicating the
 * displayed object on arrival, so the old object can fade out above a copy that carries the new
 * picture. In both switchers control runs from setImage through loadBackground to onTexture, and
 * the first picture needs no copy. Shown textures go on mDestroyList, each entry standing for one
 * loader reference, and are given back when their fade ends or the switcher is destroyed.
 * Callbacks hold the switcher through a Ref and check it, because a load or fade can outlast it.
 */
#include "assets/textures/background_switchers.h"

#include "assets/layer_services.h"
#include "assets/mesh/image_3d.h"
#include "assets/textures/texture_loader.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"

#include <algorithm>

namespace assets {

namespace {

// The slot is looked up by name on the first call only and the reference is kept, so the services
// must keep that object at the same address.
std::shared_ptr<IImageFade3D>& installedFade() {
    static std::shared_ptr<IImageFade3D>& fade =
        assets::services().own<std::shared_ptr<IImageFade3D>>("assets::IImageFade3D installed");
    return fade;
}

// Asks the loader for a background: decoded, kept readable, a normal cache entry. A failed load
// forgets the path so that asking for it again retries.
template <typename Switcher>
void loadBackground(Switcher* self, const std::string& path, std::string& lastImage,
                    void (Switcher::*arrived)(std::shared_ptr<engine::Texture2D>,
                                              const std::string&)) {
    // The path is remembered when asked for, not when it arrives, so a repeat request during the
    // load is dropped. Asking for A, B and then A again does load A a second time.
    if (path.empty() || path == lastImage) return;
    lastImage = path;
    const engine::Ref<Switcher> ref(self);
    // The path travels along as the parameter and returns as `asked`, which lets usable() compare
    // it with the latest request.
    TextureLoader::LoadQueue<std::string>(
        path,
        [ref, arrived](std::shared_ptr<engine::Texture2D> texture, std::string asked) {
            Switcher* s = ref.get();
            if (s == nullptr) {
                // The load already counted a reference for this switcher, and with the switcher
                // gone nobody else would give it back.
                if (texture) TextureLoader::Unload(texture);
                return;
            }
            (s->*arrived)(std::move(texture), asked);
        },
        path, true, false, false);
}

// Whether an arrived picture is to be shown: a failed load forgets its path for a retry, and a
// switcher without a picture object gives the texture back.
bool usable(const std::shared_ptr<engine::Texture2D>& texture, const std::string& path,
            std::string& lastImage, bool hasImage) {
    if (!texture) {
        // Only the latest request may be forgotten: if A fails after B was asked for, lastImage
        // must stay B.
        if (lastImage == path) lastImage.clear();
        return false;
    }
    if (!hasImage) {
        TextureLoader::Unload(texture);
        return false;
    }
    return true;
}

// The lists hold the base texture type while the loader takes 2D textures. A null or another kind
// of texture fails the cast and is skipped.
void giveBack(const std::shared_ptr<engine::Texture>& texture) {
    if (auto t2d = std::dynamic_pointer_cast<engine::Texture2D>(texture)) TextureLoader::Unload(t2d);
}

}  // namespace

void BackgroundSwitcher::installFade(std::shared_ptr<IImageFade3D> fade) {
    installedFade() = std::move(fade);
}

void BackgroundSwitcher::describe(engine::Fields& f) {
    f.ref("image", &BackgroundSwitcher::image);
    f.value("duration", &BackgroundSwitcher::duration);
    f.value("baseRenderQ", &BackgroundSwitcher::baseRenderQ);
}

void BackgroundSwitcher::setImage(const std::string& path) {
    loadBackground(this, path, mLastImage, &BackgroundSwitcher::onTexture);
}

// Stacks the quads by render queue, where the higher number is drawn later. With baseRenderQ at
// 2999 the new quad starts at 2999 and the old one fades above it at 3000; fadeFinished then lifts
// the new quad to 3000.
void BackgroundSwitcher::onTexture(std::shared_ptr<engine::Texture2D> texture,
                                   const std::string& path) {
    // Past this check the method holds a texture reference, so each way out must either unload it
    // or put it on mDestroyList.
    if (!usable(texture, path, mLastImage, static_cast<bool>(image))) return;
    auto material = std::make_shared<engine::Material>(engine::Shader::find(kShader));
    std::function<void()> finishNow;  // without a fade the old quad goes once the new one shows
    if (mFirst) {
        mFirst = false;
        material->setRenderQueue(baseRenderQ + 1);
    } else {
        // Old quad, material and texture are captured before `image` moves to the copy, because
        // the end of the fade has to remove exactly these.
        const engine::Ref<Image3D> old = image;
        const std::shared_ptr<engine::Material> oldMaterial = old->material();
        const std::shared_ptr<engine::Texture> oldTexture =
            oldMaterial ? oldMaterial->mainTexture() : nullptr;
        if (oldMaterial) oldMaterial->setRenderQueue(baseRenderQ + 1);
        // The copy is made under the same parent, or without one if the old quad has none.
        engine::GameObject* copy =
            engine::instantiate(*old->gameObject(), old->transform().parent()
                                                        ? old->transform().parent()->gameObject()
                                                        : nullptr,
                                true);
        Image3D* copied = copy != nullptr ? copy->getComponent<Image3D>() : nullptr;
        if (copied == nullptr) {  // an unregistered image type cannot be copied: no fade
            if (copy != nullptr) engine::destroy(copy);
            // `image` still points at the old quad here, so only the new texture has to be
            // returned.
            TextureLoader::Unload(texture);
            return;
        }
        image = copied;
        const engine::Ref<BackgroundSwitcher> self(this);
        auto finished = [self, old, oldMaterial, oldTexture] {
            if (BackgroundSwitcher* s = self.get()) s->fadeFinished(old, oldMaterial, oldTexture);
        };
        if (const std::shared_ptr<IImageFade3D>& fade = installedFade()) {
            fade->fadeOut(*old, duration, finished);
        } else {
            finishNow = finished;
        }
        material->setRenderQueue(baseRenderQ);
    }
    material->setMainTexture(texture);
    image->setMaterial(material);
    // The alpha is forced to 1 because the quad, or the one it was copied from, may carry another
    // value. The new picture stands opaque beneath the fading one instead of fading in.
    engine::Color color = image->color();
    color.a = 1;
    image->setColor(color);
    mDestroyList.push_back({material, texture});
    // This has to wait until the new material is set: fadeFinished raises the queue of whatever
    // material `image` has, which before that point would not be the new one.
    if (finishNow) finishNow();
}

// Matches material and texture together, since one cached texture can be listed twice with
// different materials. A pair that is not listed was not created here and is left alone.
void BackgroundSwitcher::forget(const std::shared_ptr<engine::Material>& material,
                                const std::shared_ptr<engine::Texture>& texture) {
    auto owned = std::find_if(mDestroyList.begin(), mDestroyList.end(), [&](const Owned& o) {
        return o.material == material && o.texture == texture;
    });
    if (owned == mDestroyList.end()) return;
    giveBack(owned->texture);
    if (owned->material) owned->material->destroy();
    mDestroyList.erase(owned);
}

void BackgroundSwitcher::fadeFinished(const engine::Ref<Image3D>& old,
                                      const std::shared_ptr<engine::Material>& material,
                                      const std::shared_ptr<engine::Texture>& texture) {
    // The quad may have gone with its scene before the fade ended; its material and texture still
    // have to be released.
    if (Image3D* quad = old.get()) engine::destroy(quad->gameObject());
    forget(material, texture);
    if (image && image->material()) image->material()->setRenderQueue(baseRenderQ + 1);
}

// Also covers pictures still fading: their finish callbacks find no switcher afterwards and do
// nothing, so nothing is given back twice.
void BackgroundSwitcher::onDestroy() {
    for (const Owned& owned : mDestroyList) {
        giveBack(owned.texture);
        if (owned.material) owned.material->destroy();
    }
    mDestroyList.clear();
}

void BackGround2DSwitcher::describe(engine::Fields& f) {
    f.ref("image", &BackGround2DSwitcher::image);
    f.value("duration", &BackGround2DSwitcher::duration);
    f.value("baseDepth", &BackGround2DSwitcher::baseDepth);
}

void BackGround2DSwitcher::setImage(const std::string& path) {
    loadBackground(this, path, mLastImage, &BackGround2DSwitcher::onTexture);
}

// Same scheme as the 3D switcher, but stacked by widget depth and without materials: with
// baseDepth 0 the old widget moves to 1 and the copy sits at 0.
void BackGround2DSwitcher::onTexture(std::shared_ptr<engine::Texture2D> texture,
                                     const std::string& path) {
    if (!usable(texture, path, mLastImage, static_cast<bool>(image))) return;
    if (mFirst) {
        mFirst = false;
    } else {
        const engine::Ref<gui::UITexture> old = image;
        const std::shared_ptr<engine::Texture> oldTexture = old->mainTexture();
        old->setDepth(baseDepth + 1);
        engine::GameObject* copy = engine::instantiate(
            *old->gameObject(),
            old->transform().parent() ? old->transform().parent()->gameObject() : nullptr, true);
        gui::UITexture* copied = copy != nullptr ? copy->getComponent<gui::UITexture>() : nullptr;
        if (copied == nullptr) {  // an unregistered widget type cannot be copied: no fade
            if (copy != nullptr) engine::destroy(copy);
            TextureLoader::Unload(texture);
            return;
        }
        image = copied;
        image->setDepth(baseDepth);
        const engine::Ref<BackGround2DSwitcher> self(this);
        auto finished = [self, old, oldTexture] {
            BackGround2DSwitcher* s = self.get();
            // A destroyed switcher has already given back its textures in onDestroy.
            if (s == nullptr) return;
            if (gui::UITexture* widget = old.get()) engine::destroy(widget->gameObject());
            // The same texture may be listed more than once. The entries are interchangeable, so
            // removing the first match drops exactly one reference.
            auto owned = std::find(s->mDestroyList.begin(), s->mDestroyList.end(), oldTexture);
            if (owned != s->mDestroyList.end()) {
                giveBack(*owned);
                s->mDestroyList.erase(owned);
            }
            if (s->image) s->image->setDepth(s->baseDepth);
        };
        if (gui::TweenAlpha* fade = gui::TweenAlpha::Begin(*old->gameObject(), duration, 0)) {
            fade->onFinished.addOneShot(finished);
        } else {
            // Finishing before the new texture is set works because the callback touches only the
            // old widget, the old texture and the depth of the copy.
            finished();
        }
    }
    image->setMainTexture(texture);
    // The alpha starts at 0 so that the tween has a range to cover. This runs for the first
    // picture too, which therefore fades in.
    image->setAlpha(0);
    gui::TweenAlpha::Begin(*image->gameObject(), duration, 1);
    mDestroyList.push_back(texture);
}

void BackGround2DSwitcher::onDestroy() {
    for (const auto& texture : mDestroyList) giveBack(texture);
    mDestroyList.clear();
}

void registerBackgroundSwitcherComponents() {
    engine::ComponentTypes::add<BackgroundSwitcher>("BackgroundSwitcher");
    engine::ComponentTypes::add<BackGround2DSwitcher>("BackGround2DSwitcher");
}

}  // namespace assets
