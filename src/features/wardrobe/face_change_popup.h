// The face popup ("panels/FaceChangePopup"): the player's faces in four sections (common, VIP,
// composed, unlock), four to a row, each face the avatar of its heroine from the icon atlas. VIP
// faces show up to the player's VIP tier (the level raised to a multiple of six); those above the
// player's level are locked, carry the tier's mask and only say which level opens them. A press
// on any other face closes the popup and asks to wear it. Icons are made 30 a frame and one
// section after the other, so a long list does not stall one frame.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "features/wardrobe/faces.h"
#include "gui/label.h"
#include "ui/framework/panel_base.h"

namespace features::wardrobe {

class FaceChangeRules {
public:
    static constexpr int kPerRow = 4;
    static constexpr float leftPosX = -172;
    static constexpr float mIconWidth = 100, mIconSpace = 15;
    static constexpr float mIconToLineTopSpace = 15, mIconToLineBottomSpace = 25;
    static constexpr int kIconsPerFrame = 30;

    // The VIP level raised to the next multiple of 6, at least 6.
    static int vipLimit(int vipLevel);
    // The VIP faces to show, unlocked (by unlock level high to low) then locked (low to high),
    // ties by face id high to low; the lock marks are written into the given records.
    static std::vector<module_change_info::PBFace> vipFaces(std::vector<module_change_info::PBFace>& faces,
                                                            int vipLevel);
    // Sorts the unlock list by face id, high to low, in place.
    static void sortUnlock(std::vector<module_change_info::PBFace>& faces);
    // Icon i's place under a section whose first icon centre is at y0.
    static float iconX(int i) { return leftPosX + static_cast<float>(i % kPerRow) * (mIconWidth + mIconSpace); }
    static float iconY(int i, float y0) { return y0 - static_cast<float>(i / kPerRow) * (mIconSpace + mIconWidth); }
    // A section's height for n icons under a header at |y| with its height.
    static float sectionHeight(int n, float headerSpan);
    // The digit sprites of a VIP level: "pattern_lv_gold" first when asked, then "txt_<d>_gold"
    // for each decimal digit.
    static std::vector<std::string> getSpritesName(int num, bool containLV);
};

// The face an icon stands for.
class FaceData : public engine::Behaviour {
public:
    module_change_info::PBFace data;
    void SetData(const module_change_info::PBFace& face) { data = face; }
};

class FaceChangePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = Faces::kPopupPath;

    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    void onDestroy() override;
    bool onBackKey() override;
    void onIconClick(const module_change_info::PBFace& face);
    std::size_t iconCount() const { return m_icons.size(); }
    const std::vector<engine::Ref<engine::GameObject>>& icons() const { return m_icons; }
    bool building() const { return m_next < m_queue.size(); }
    const std::vector<int>& heldResIds() const { return mResIds; }

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    struct Pending {
        module_change_info::PBFace face;
        float x, y;
        int indexInSection;
        bool lastOfSection;
    };
    void queueSection(const std::vector<module_change_info::PBFace>& faces, engine::GameObject* line,
                      gui::UILabel* header);
    void makeIcon(const Pending& p);
    void showAvatar(engine::GameObject& icon, int heroId);
    void addVipMask(engine::GameObject& icon, int unlockVipLevel);
    void forwardDrags(engine::GameObject& go);
    void close();

    // Field names below are the template's keys.
    engine::GameObject* mDragRoot = nullptr;
    engine::GameObject* mIconGo = nullptr;
    engine::GameObject* mIconMask = nullptr;
    engine::GameObject* mContentCanvas = nullptr;
    std::array<engine::GameObject*, 4> m_lines{};  // mPartingLine1, 2, 2_5, 3
    gui::UILabel* mTittleLabel1 = nullptr;
    gui::UILabel* mTittleLabel2 = nullptr;
    gui::UILabel* mTittleLabel3 = nullptr;
    gui::UILabel* mVipTypeNoticeLabel = nullptr;
    gui::UILabel* mUnlockTypeNoticeLabel = nullptr;
    gui::UILabel* mComposeTypeNoticeLabel = nullptr;
    engine::GameObject* m_btnClose = nullptr;
    std::vector<module_change_info::PBFace> mVipFaces;
    std::vector<int> mResIds;
    std::vector<Pending> m_queue;
    std::size_t m_next = 0;
    std::vector<engine::Ref<engine::GameObject>> m_icons;
};

}  // namespace features::wardrobe
