#include "features/wardrobe/face_change_popup.h"

#include <algorithm>
#include <cmath>

#include "app/player_data.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/wardrobe/pet_requests.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features {

namespace mci = module_change_info;

int FaceChangeRules::vipLimit(int vipLevel) {
    const int tier = (std::max(vipLevel, 0) + 5) / 6 * 6;
    return std::max(tier, 6);
}

std::vector<mci::PBFace> FaceChangeRules::vipFaces(std::vector<mci::PBFace>& faces, int vipLevel) {
    const int limit = vipLimit(vipLevel);
    std::vector<mci::PBFace> unlocked, locked;
    for (mci::PBFace& face : faces) {
        if (static_cast<int>(face.unlock_vip_lvl()) > limit) continue;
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
    unlocked.insert(unlocked.end(), locked.begin(), locked.end());
    return unlocked;
}

void FaceChangeRules::sortUnlock(std::vector<mci::PBFace>& faces) {
    std::stable_sort(faces.begin(), faces.end(),
                     [](const mci::PBFace& a, const mci::PBFace& b) { return a.face_id() > b.face_id(); });
}

float FaceChangeRules::sectionHeight(int n, float headerSpan) {
    const int rows = (n + kPerRow - 1) / kPerRow;
    return mIconToLineTopSpace + static_cast<float>(rows) * mIconWidth +
           mIconSpace * static_cast<float>(std::max(rows - 1, 0)) + mIconToLineBottomSpace + headerSpan;
}

void FaceChangePopup::bindWidgets() {
    m_dragRoot = bindObject("Content/DragRoot");
    m_iconGo = bindObject("Content/IconGo");
    const char* lines[4] = {"Content/Line1", "Content/Line2", "Content/Line2_5", "Content/Line3"};
    for (int i = 0; i < 4; ++i) m_lines[i] = bindObject(lines[i]);
    m_btnClose = bindObject("BtnClose");
    if (m_iconGo) m_iconGo->setActive(false);
}

void FaceChangePopup::bindEvents() {
    onClick(m_btnClose, [this] { close(); });
}

void FaceChangePopup::initialize(const core::BundlePtr&) {
    Faces& faces = playerFaces();
    app::PlayerData& player = app::PlayerData::Instance();
    mVipFaces = FaceChangeRules::vipFaces(faces.mVipFaces, player.vipLevel);
    FaceChangeRules::sortUnlock(faces.mUnlockFaces);
    // Lines 2 and 2.5 collapse onto the line above when their sections are empty.
    constexpr float kHeaderSpan = 40;
    float y = m_lines[0] ? m_lines[0]->transform().localPosition().y : 0;
    const std::vector<const std::vector<mci::PBFace>*> sections = {&faces.mCommonFaces, &mVipFaces,
                                                                   &faces.mComposedFaces, &faces.mUnlockFaces};
    for (int s = 0; s < 4; ++s) {
        engine::GameObject* line = m_lines[s];
        const bool shown = s == 0 || s == 3 || !sections[s]->empty();
        if (line) {
            line->setActive(shown);
            engine::Vec3 at = line->transform().localPosition();
            at.y = y;
            line->transform().setLocalPosition(at);
        }
        if (!shown) continue;
        queueSection(*sections[s], line);
        y -= FaceChangeRules::sectionHeight(static_cast<int>(sections[s]->size()), kHeaderSpan);
        if (s == 1 && !mVipFaces.empty() && mVipFaces.back().is_lock()) y -= 28;
    }
}

void FaceChangePopup::queueSection(const std::vector<mci::PBFace>& faces, engine::GameObject* line) {
    const float lineY = line ? line->transform().localPosition().y : 0;
    const float y0 = lineY - 40 - FaceChangeRules::mIconToLineTopSpace - FaceChangeRules::mIconWidth / 2;
    for (int i = 0; i < static_cast<int>(faces.size()); ++i)
        m_queue.push_back({faces[static_cast<std::size_t>(i)], FaceChangeRules::iconX(i), FaceChangeRules::iconY(i, y0)});
}

void FaceChangePopup::update() {
    // Thirty icons a frame.
    for (int made = 0; made < FaceChangeRules::kIconsPerFrame && m_next < m_queue.size(); ++made)
        makeIcon(m_queue[m_next++]);
}

void FaceChangePopup::makeIcon(const Pending& p) {
    if (!m_iconGo || !m_dragRoot) return;
    engine::GameObject* go = engine::instantiate(*m_iconGo, m_dragRoot);
    go->setActive(true);
    go->transform().setLocalPosition({p.x, p.y, 0});
    go->addComponent<FaceData>()->SetData(p.face);
    if (engine::Transform* label = go->transform().find("Id"))
        if (auto* l = label->gameObject()->getComponent<gui::UILabel>())
            l->setText((p.face.is_lock() && p.face.face_type() == Faces::Vip ? "VIP " + std::to_string(p.face.unlock_vip_lvl()) + " " : std::string()) +
                       std::to_string(p.face.face_id()));
    const mci::PBFace face = p.face;
    onClick(go, [this, face] { onIconClick(face); });
    m_icons.emplace_back(go);
}

void FaceChangePopup::onIconClick(const mci::PBFace& face) {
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

bool FaceChangePopup::onBackKey() {
    close();
    return true;
}

void FaceChangePopup::close() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

}  // namespace features
