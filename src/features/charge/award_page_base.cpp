/*
 * Keeps an award page's entry, clicks, message subscriptions, draw depths and loaded pictures for
 * the pages derived from it. An entry is stored and then handed to the derived page's fill step,
 * which can wire clicks and start picture loads. Loads finish later through a callback, so each
 * arriving texture is either recorded against its widget or given straight back to the loader. The
 * free functions at the end write into child objects and do nothing where the object or component
 * is absent.
 */
#include "features/charge/award_page_base.h"

#include <charconv>

#include "assets/textures/texture_loader.h"
#include "app/hero_data/hero_res_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "features/items/item_config.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/texture_widget.h"
#include "ui/framework/widget_ops.h"

namespace features::charge {

void AwardPageBase::setData(const AwardClass& info) {
    // Stored before filling, because fill() takes no argument and heroPicture() reads the entry
    // from here.
    m_info = info;
    fill();
}

// Only records the layer: its depth changes at the next setPanelDepth(), so parts are added before
// that call. Null objects are dropped.
void AwardPageBase::addDepthPart(engine::GameObject* go, int offset) {
    if (go) m_depthParts.emplace_back(engine::Ref<engine::GameObject>(go), offset);
}

void AwardPageBase::setPanelDepth(int mainDepth) {
    activities::HubPage::setPanelDepth(mainDepth);
    for (auto& [go, offset] : m_depthParts)
        if (go)
            if (auto* panel = go->getComponent<gui::UIPanel>()) panel->setDepth(mainDepth + offset);
}

// Prefers the object's own button and falls back to a click listener for plain objects. Either
// subscription goes into m_subs.
void AwardPageBase::onClick(engine::GameObject* go, std::function<void()> fn) {
    if (!go) return;
    if (auto* button = go->getComponent<gui::UIButton>()) {
        m_subs += button->onClicked.subscribe(std::move(fn), this);
        return;
    }
    m_subs += gui::UIEventListener::Get(*go)->subscribeClick(
        [fn = std::move(fn)](engine::GameObject&) { fn(); }, this);
}

void AwardPageBase::subscribe(int32_t msgId,
                              std::function<void(int32_t, const core::BundlePtr&)> fn) {
    m_subs += core::MsgManager::Instance().subscribe(
        msgId, std::move(fn), this, gameObject()->name() + " " + std::to_string(msgId));
}

void AwardPageBase::loadPicture(gui::UITexture* widget, const std::string& path,
                                std::function<void(gui::UITexture&, engine::Texture2D&)> arrived) {
    if (!widget || path.empty()) return;
    // The load can outlast this call, so the callback carries references and tests both again when
    // the texture arrives.
    engine::Ref<AwardPageBase> self(this);
    engine::Ref<gui::UITexture> target(widget);
    assets::TextureLoader::Load<int>(
        path,
        [self, target, arrived = std::move(arrived)](std::shared_ptr<engine::Texture2D> texture, int) {
            if (!texture) return;
            // The page or its picture went while the texture was on its way.
            if (!self || self->destroyed() || !target) {
                assets::TextureLoader::Unload(texture);
                return;
            }
            // Recorded and shown first, so `arrived` can size or adjust a widget that already has
            // its texture.
            self->hold(target.get(), texture);
            if (arrived) arrived(*target, *texture);
        },
        0);
}

void AwardPageBase::hold(gui::UITexture* widget, std::shared_ptr<engine::Texture2D> texture) {
    auto it = m_pictures.find(widget);
    // Each successful load is matched by one Unload: the widget's previous texture is released
    // here, the last one in onDestroy().
    if (it != m_pictures.end() && it->second.second) assets::TextureLoader::Unload(it->second.second);
    widget->setMainTexture(texture);
    m_pictures[widget] = {engine::Ref<gui::UITexture>(widget), std::move(texture)};
}

std::string AwardPageBase::heroPicture(bool battle) const {
    int resId = 0;
    const std::string& text = m_info.awardMainTexture;
    // Reads leading digits only: "120" and "120x" both give 120, while empty, non-numeric or
    // out-of-range text gives no picture.
    if (std::from_chars(text.data(), text.data() + text.size(), resId).ec != std::errc{}) return {};
    auto pictures = config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>();
    auto data = pictures ? pictures->getHeroResConfigData(resId) : nullptr;
    if (!data) return {};
    return battle ? data->battleImage : data->imageName;
}

void AwardPageBase::onDestroy() {
    activities::HubPage::onDestroy();
    for (auto& [widget, held] : m_pictures)
        if (held.second) assets::TextureLoader::Unload(held.second);
    m_pictures.clear();
}

void setChildText(engine::GameObject* root, std::string_view path, const std::string& text) {
    // An empty path means the root itself.
    engine::GameObject* go = path.empty() ? root : ui::findChild(root, path);
    if (auto* label = go ? go->getComponent<gui::UILabel>() : nullptr) label->setText(text);
}

void setChildEnabled(engine::GameObject* root, std::string_view path, bool enabled) {
    engine::GameObject* go = path.empty() ? root : ui::findChild(root, path);
    if (auto* button = go ? go->getComponent<gui::UIButton>() : nullptr) button->setIsEnabled(enabled);
}

void fillItemCell(engine::GameObject* cell, int itemInfoId, int num) {
    setChildText(cell, "Num", std::to_string(num));
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto record = items && itemInfoId > 0 ? items->getItemConfigData(itemInfoId) : nullptr;
    // An id of 0 or less, or an unknown item, blanks the name, so a reused cell does not keep the
    // previous one.
    setChildText(cell, "Name", record ? record->ItemName : std::string());
}

}  // namespace features::charge
