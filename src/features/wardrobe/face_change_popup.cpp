/*
 * Lays out the whole popup once, when it opens, and then builds its icons over the following
 * frames. initialize() takes the lists from playerFaces(), filters and orders the VIP ones through
 * FaceChangeRules, and walks a y cursor down the sections, placing each line before its icons are
 * queued against it. update() drains that queue through makeIcon(), which clones the hidden
 * template, fills in the avatar and wires the click. Avatars taken from the icon atlas are
 * recorded in mResIds and given back in onDestroy(), so the two must stay paired.
 */
#include "features/wardrobe/face_change_popup.h"

#include <algorithm>
#include <cmath>

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/wardrobe/pet_requests.h"
#include "gui/drag_forwarder.h"
#include "gui/scroll_view.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "engine/log.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_sprites.h"

namespace features::wardrobe {

namespace mci = module_change_info;

// Integer division does the rounding: level 7 gives 12 / 6 * 6 = 12, while level 6 gives 11 / 6 *
// 6 = 6 and stays. Level 0 or below gives 0, which the floor of 6 lifts to the first tier.
int FaceChangeRules::vipLimit(int vipLevel) {
    const int tier = (std::max(vipLevel, 0) + 5) / 6 * 6;
    return std::max(tier, 6);
}

std::vector<mci::PBFace> FaceChangeRules::vipFaces(std::vector<mci::PBFace>& faces, int vipLevel) {
    const int limit = vipLimit(vipLevel);
    std::vector<mci::PBFace> unlocked, locked;
    for (mci::PBFace& face : faces) {
        // Faces beyond the tier are left out of the result, and their records keep whatever lock
        // mark they had.
        if (static_cast<int>(face.unlock_vip_lvl()) > limit) continue;
        // The mark is set before the copy is pushed, so the caller's record and the returned one
        // agree. At level 7 the limit is 12: a face opening at 7 is unlocked, one at 8 to 12 is
        // locked, one at 13 was skipped above.
        face.set_is_lock(static_cast<int>(face.unlock_vip_lvl()) > vipLevel);
        (face.is_lock() ? locked : unlocked).push_back(face);
    }
    std::sort(unlocked.begin(), unlocked.end(), [](const mci::PBFace& a, const mci::PBFace& b) {
        if (a.unlock_vip_lvl() != b.unlock_vip_lvl()) return a.unlock_vip_lvl() > b.unlock_vip_lvl();
        return a.face_id() > b.face_id();
    });
    std::sort(locked.begin(), locked.end(), [](const mci::PBFace& a, const mci::PBFace& b) {
        if (a.unlock_vip_lvl() != b.unlock_vip_lvl()) return a.unlock_vip_lvl() < b.unlock_vip_lvl();
        return a.face_id() > b.face_id();
    });
    // Locked faces must come last: initialize() looks only at the final entry to learn whether the
    // section holds a locked one.
    unlocked.insert(unlocked.end(), locked.begin(), locked.end());
    return unlocked;
}

void FaceChangeRules::sortUnlock(std::vector<mci::PBFace>& faces) {
    // Faces with equal ids keep the order they arrived in.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const mci::PBFace& a, const mci::PBFace& b) { return a.face_id() > b.face_id(); });
}

std::vector<std::string> FaceChangeRules::getSpritesName(int num, bool containLV) {
    std::vector<std::string> names;
    if (containLV) names.emplace_back("pattern_lv_gold");
    // A negative number is shown as 0, so there is always at least one digit; 12 gives
    // "txt_1_gold", "txt_2_gold".
    for (char d : std::to_string(std::max(num, 0))) names.push_back(std::string("txt_") + d + "_gold");
    return names;
}

float FaceChangeRules::sectionHeight(int n, float headerSpan) {
    // Rounds up to whole rows, and gaps count only between rows. Five icons make 2 rows: 15 + 200
    // + 15 + 25 = 255 plus the header span; no icons still take 15 + 25 = 40 plus the span.
    const int rows = (n + kPerRow - 1) / kPerRow;
    return mIconToLineTopSpace + static_cast<float>(rows) * mIconWidth +
           mIconSpace * static_cast<float>(std::max(rows - 1, 0)) + mIconToLineBottomSpace + headerSpan;
}

namespace {

// |the header's local y| + its height: the room a section's header takes under its line.
float headerSpan(const gui::UILabel* header) {
    if (!header) return 0;
    return std::fabs(header->transform().localPosition().y) + static_cast<float>(header->height());
}

}  // namespace

void FaceChangePopup::bindWidgets() {
    mContentCanvas = bindObject("Content");
    mDragRoot = bindObject("Content/DragRoot");
    mIconGo = bindObject("Content/IconGo");
    mIconMask = bindObject("Content/IconMask");
    const char* lines[4] = {"Content/Line1", "Content/Line2", "Content/Line2_5", "Content/Line3"};
    for (int i = 0; i < 4; ++i) m_lines[i] = bindObject(lines[i]);
    mTittleLabel1 = bind<gui::UILabel>("Content/Line1/Title");
    mTittleLabel2 = bind<gui::UILabel>("Content/Line2/Title");
    mVipTypeNoticeLabel = bind<gui::UILabel>("Content/Line2/Notice");
    mComposeTypeNoticeLabel = bind<gui::UILabel>("Content/Line2_5/Notice");
    mTittleLabel3 = bind<gui::UILabel>("Content/Line3/Title");
    mUnlockTypeNoticeLabel = bind<gui::UILabel>("Content/Line3/Notice");
    m_btnClose = bindObject("BtnClose");
    // The two templates stay hidden; each clone is switched on by itself in makeIcon() and
    // addVipMask().
    if (mIconGo) mIconGo->setActive(false);
    if (mIconMask) mIconMask->setActive(false);
}

void FaceChangePopup::bindEvents() {
    onClick(m_btnClose, [this] { close(); });
}

// Lines and icons lie over the scrolled content, so each needs its own forwarder for a drag begun
// on it to move the list.
void FaceChangePopup::forwardDrags(engine::GameObject& go) {
    auto* view = mContentCanvas ? mContentCanvas->getComponent<gui::UIScrollView>() : nullptr;
    go.getOrAddComponent<gui::UIDragScrollView>()->setScrollView(view);
}

void FaceChangePopup::initialize(const core::BundlePtr&) {
    const std::pair<gui::UILabel*, const char*> texts[] = {
        {mTittleLabel1, "FaceChangeTittle1"},      {mTittleLabel2, "FaceChangeTittle2"},
        {mTittleLabel3, "FaceChangeTittle3"},      {mUnlockTypeNoticeLabel, "FaceUnlockTypeNotice"},
        {mVipTypeNoticeLabel, "FaceVipTypeNotice"}, {mComposeTypeNoticeLabel, "ComposeTypeNotice"}};
    for (const auto& [label, key] : texts)
        if (label) label->setText(core::LanguageUtil::Get(key));
    for (engine::GameObject* line : m_lines)
        if (line) forwardDrags(*line);

    Faces& faces = playerFaces();
    app::PlayerData& player = app::PlayerData::Instance();
    // mVipFaces is a filtered copy, so the lock marks shown are those for the player's level at
    // opening. The unlock list, by contrast, is reordered in the shared player data itself.
    mVipFaces = FaceChangeRules::vipFaces(faces.mVipFaces, player.vipLevel);
    FaceChangeRules::sortUnlock(faces.mUnlockFaces);
    // Top to bottom: common, VIP, composed, unlock; lines 2 and 2.5 sit on the line above when
    // their sections are not shown.
    const std::array<const std::vector<mci::PBFace>*, 4> sections = {&faces.mCommonFaces, &mVipFaces,
                                                                     &faces.mComposedFaces, &faces.mUnlockFaces};
    const std::array<gui::UILabel*, 4> headers = {mTittleLabel1, mVipTypeNoticeLabel, mComposeTypeNoticeLabel,
                                                  mUnlockTypeNoticeLabel};
    // The first line's template position anchors the column; the other lines' template heights are
    // overwritten below.
    float y = m_lines[0] ? m_lines[0]->transform().localPosition().y : 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        engine::GameObject* line = m_lines[s];
        // The common and unlock sections keep their line and header even with no faces; the VIP
        // and composed ones vanish when empty.
        const bool shown = s == 0 || s == 3 || !sections[s]->empty();
        if (line) {
            ui::setShown(line, shown);
            engine::Vec3 at = line->transform().localPosition();
            at.y = y;
            line->transform().setLocalPosition(at);
        }
        if (!shown) continue;
        // Needs the line already moved to y, since queueSection() reads the position back from it.
        queueSection(*sections[s], line, headers[s]);
        y -= FaceChangeRules::sectionHeight(static_cast<int>(sections[s]->size()), headerSpan(headers[s]));
        // Locked icons get 28 more units below the section. back() needs a non-empty list, which
        // holds here because an empty VIP section has already left through the continue.
        if (s == 1 && mVipFaces.back().is_lock()) y -= 28;
    }
}

void FaceChangePopup::queueSection(const std::vector<mci::PBFace>& faces, engine::GameObject* line,
                                   gui::UILabel* header) {
    const float lineY = line ? line->transform().localPosition().y : 0;
    // Centre of the first row. With the line at 200 and a header span of 40 it is 200 - 40 - 15 -
    // 50 = 95, and the second row sits at -20. This must use the same spacings as sectionHeight(),
    // or sections would overlap or drift apart.
    const float y0 = lineY - headerSpan(header) - FaceChangeRules::mIconToLineTopSpace - FaceChangeRules::mIconWidth / 2;
    const int n = static_cast<int>(faces.size());
    // Each entry holds its own copy of the face, so later changes to the player's lists do not
    // reach icons still waiting. An empty section queues nothing and costs no frame.
    for (int i = 0; i < n; ++i)
        m_queue.push_back({faces[static_cast<std::size_t>(i)], FaceChangeRules::iconX(i), FaceChangeRules::iconY(i, y0), i,
                           i == n - 1});
}

void FaceChangePopup::update() {
    // Up to thirty icons a frame; a section's last icon ends the frame, so the next section
    // starts one frame later.
    while (m_next < m_queue.size()) {
        // The index moves on before the icon is made, so one that cannot be built is passed over
        // instead of being retried every frame.
        const Pending& p = m_queue[m_next++];
        makeIcon(p);
        // The count restarts with each section: 35 faces followed by a section of 3 take three
        // frames, with 30, 5 and 3 icons.
        if (p.lastOfSection || (p.indexInSection + 1) % FaceChangeRules::kIconsPerFrame == 0) break;
    }
}

void FaceChangePopup::makeIcon(const Pending& p) {
    if (!mIconGo || !mDragRoot) return;
    engine::GameObject* go = engine::instantiate(*mIconGo, mDragRoot);
    if (!go) return;
    // Named by the face, so a script or a dump can tell the icons apart.
    go->setName("Face" + std::to_string(p.face.face_id()));
    go->setActive(true);
    go->transform().setLocalPosition({p.x, p.y, 0});
    go->transform().setLocalScale({1, 1, 1});
    go->addComponent<FaceData>()->SetData(p.face);
    // Recorded before the hero lookup, so icons() also includes those left empty for want of a
    // hero record.
    m_icons.emplace_back(go);
    // The picture and its background start hidden, and showAvatar() reveals them only once the
    // atlas has delivered an avatar.
    ui::setShown(go->transform().find("Icon") ? go->transform().find("Icon")->gameObject() : nullptr, false);
    ui::setShown(go->transform().find("IconBg") ? go->transform().find("IconBg")->gameObject() : nullptr, false);
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    if (!heroes || !heroes->getHeroConfigData(static_cast<int>(p.face.face_id()))) {
        // No such heroine: the icon stays empty and takes no click.
        engine::Log::warning("face popup: no hero record for face " + std::to_string(p.face.face_id()));
        return;
    }
    showAvatar(*go, static_cast<int>(p.face.face_id()));
    // While VIP is closed, a locked face carries no mask, yet it still refuses the press in
    // onIconClick().
    if (p.face.face_type() == Faces::Vip && p.face.is_lock() && app::PlayerData::Instance().isVipOpen)
        addVipMask(*go, static_cast<int>(p.face.unlock_vip_lvl()));
    forwardDrags(*go);
    // The handler captures its own copy, lock mark included, and so does not depend on the queue
    // entry.
    const mci::PBFace face = p.face;
    onClick(go, [this, face] { onIconClick(face); });
}

void FaceChangePopup::showAvatar(engine::GameObject& icon, int heroId) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto row = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    engine::Transform* iconAt = icon.transform().find("Icon");
    auto* texture = iconAt ? iconAt->gameObject()->getComponent<gui::UITexture>() : nullptr;
    if (!row || !texture) return;
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    // Without an avatar the picture stays hidden, but makeIcon() carries on and the icon can still
    // be pressed.
    if (!assets::IconAtlas::Instance().getHeroAvatar(row->resId, material, uv)) return;
    // One entry per successful fetch, repeats included, so that onDestroy() releases exactly as
    // many times as was fetched.
    mResIds.push_back(row->resId);
    texture->setMaterial(material);
    texture->setUvRect(uv);
    ui::setShown(iconAt->gameObject(), true);
    if (engine::Transform* bg = icon.transform().find("IconBg")) ui::setShown(bg->gameObject(), true);
}

void FaceChangePopup::addVipMask(engine::GameObject& icon, int unlockVipLevel) {
    if (!mIconMask) return;
    engine::GameObject* mask = engine::instantiate(*mIconMask, &icon);
    if (!mask) return;
    mask->transform().setLocalPosition({0, 0, 0});
    mask->transform().setLocalScale({1, 1, 1});
    mask->setActive(true);
    if (engine::Transform* digits = mask->transform().find("VIP/VIP_LV"))
        if (auto* sprites = digits->gameObject()->getComponent<ui::UISprites>())
            sprites->setSpriteNames(FaceChangeRules::getSpritesName(app::PlayerData::getVipLevel(unlockVipLevel), false));
    if (engine::Transform* tier = mask->transform().find("VIP/VIP_Icon/Icon"))
        if (auto* sprite = tier->gameObject()->getComponent<gui::UISprite>())
            if (std::optional<std::string> name = app::PlayerData::getVipIconName(unlockVipLevel))
                sprite->setSpriteName(*name);
}

void FaceChangePopup::onIconClick(const mci::PBFace& face) {
    // Only the VIP kind is checked for a lock; a face of another kind is requested whatever its
    // mark says. A locked VIP face leaves the popup open behind the toast.
    if (face.face_type() == Faces::Vip && face.is_lock()) {
        const bool vipOpen = app::PlayerData::Instance().isVipOpen;
        const std::string text = vipOpen ? core::LanguageUtil::Get("FaceVipLock", {std::to_string(face.unlock_vip_lvl())})
                                         : core::LanguageUtil::Get("FaceVipLock_IOS_Verify");
        ui::PanelManager::Instance().ShowToast(ui::ToastData(text, 1.0f), 0);
        return;
    }
    close();
    FaceRequests::FaceChange(face);
}

void FaceChangePopup::onDestroy() {
    // The avatars held from the icon atlas go back with the popup.
    if (assets::IconAtlas::isInstance())
        for (int resId : mResIds) assets::IconAtlas::Instance().releaseHeroAvatar(resId);
    // Emptied so that a repeated call would not release the same avatars twice.
    mResIds.clear();
    PanelBase::onDestroy();
}

bool FaceChangePopup::onBackKey() {
    close();
    return true;
}

void FaceChangePopup::close() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

}  // namespace features::wardrobe
