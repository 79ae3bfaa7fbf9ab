/*
 * Fills one contact entry from a role record and manages the atlas avatar it borrows. SetData
 * gives back the previous avatar before it takes the next, and onDestroy gives back the last;
 * mResId remembers which one is held, with -1 for none.
 */
#include "features/chat/link_man_item.h"

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "assets/atlas/icon_atlas.h"
#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/texture_widget.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"

namespace features::chat {

LinkManItem::LinkManItem() : mPrivateChatData(std::make_unique<module_chat::PBMsgChatRoleInfoRes>()) {}

// Defined here because the header only forward-declares the message, and unique_ptr needs the
// complete type to delete it.
LinkManItem::~LinkManItem() = default;

void LinkManItem::release() {
    if (mResId >= 0 && assets::IconAtlas::isInstance()) assets::IconAtlas::Instance().releaseHeroAvatar(mResId);
    // Makes a second call harmless, so an avatar is not given back twice.
    mResId = -1;
}

void LinkManItem::SetData(const module_chat::PBMsgChatRoleInfoRes& record) {
    release();
    *mPrivateChatData = record;
    engine::GameObject* go = gameObject();
    if (engine::GameObject* name = go->findChild("label"))
        if (auto* label = name->getComponent<gui::UILabel>())
            label->setText(gui::escapeMarkup(record.role_display().role_name()));
    const int faceId = record.role_display().face_id();
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(faceId) : nullptr;
    if (!hero) {
        engine::Log::warning("this face_id : " + std::to_string(faceId) + " is not find, please check it!!!!!!");
        return;
    }
    engine::GameObject* iconGo = go->findPath("IconGo/Icon");
    gui::UITexture* icon = iconGo ? iconGo->getComponent<gui::UITexture>() : nullptr;
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    // The id is kept only when the atlas supplied the avatar, so release() returns nothing that
    // was not taken.
    if (icon && assets::IconAtlas::Instance().getHeroAvatar(hero->resId, material, uv)) {
        if (material) icon->setMaterial(std::move(material));
        icon->setUvRect(uv);
        mResId = hero->resId;
    }
}

void LinkManItem::onDestroy() { release(); }

}  // namespace features::chat
