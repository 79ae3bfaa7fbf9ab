// The owned-fashion carousel and its icon strip on the fashion screen. The carousel shows three
// large cards (left, centre, right, 640 apart) that move one step at a time and wrap; the centre
// card is the selected fashion and the button under it wears, renews or leads to where the
// fashion is got. The strip shows one icon per fashion with its marks and scrolls the selected
// icon into view. Both lock their clicks until the last card's move has ended.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/fashion_data/fashion_config.h"
#include "app/fashion_data/fashion_manager.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
class UITexture;
}

namespace features::wardrobe {

using FashionStatus = app::fashion_data::FashionMineStatus::FashionStatus;

// One fashion as the pages show it: its definition and its status against the player's entries.
class FashionHeroItem {
public:
    void SetData(int fashionId, bool isDefault);
    // The status from the player's entries; the lead's default dress is owned for ever.
    void UpdateFashionStatus();
    std::vector<std::pair<int, int>> getProperList() const;
    std::vector<std::pair<int, int>> getSuitProperList() const;

    int fashionId = 0;
    bool isDefault = false;
    FashionStatus status = FashionStatus::Other;
    app::fashion_data::FashionConfig::DataPtr def;
};

// What the button under the centre card does.
enum class FashionButton { Wear, Hidden, Renew, WhereToGet };
FashionButton fashionButtonFor(FashionStatus status, bool worn);

// The text of a fashion's remaining time, under its status.
std::string fashionTimeText(const FashionHeroItem& item);

// One large card: the fashion it shows and its labels.
class FashionCardHeroItem {
public:
    void bind(engine::GameObject* card);
    void SetData(int itemIndex, const FashionHeroItem& item);
    engine::GameObject* go() const { return m_go ? m_go.get() : nullptr; }
    int itemIndex = -1;
    // The picture asked last ("textures/fashion/..."), empty for none.
    const std::string& picture() const { return m_picture; }

private:
    void loadPicture(const FashionHeroItem& item);

    engine::Ref<engine::GameObject> m_go;
    engine::Ref<gui::UILabel> m_name;
    engine::Ref<gui::UILabel> m_time;
    engine::Ref<gui::UITexture> m_image;
    std::string m_picture;
    // Answers for an earlier picture are dropped.
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
};

class FashionMine : public app::fashion_data::FashionMineStatus {
public:
    static constexpr float spacing = 640;
    static constexpr float leftX = -320;
    static constexpr float centreX = 320;
    static constexpr float rightX = 960;
    static constexpr double kMoveSeconds = 0.3;
    // The x of bonus label i of n under the centre card.
    static int labelX(int i, int n) { return -300 + 600 * (i + 1) / (n + 1); }

    // The three cards (in template order, laid at i x spacing + 320 and wrapped) and the list.
    void CreateMyFashions(std::array<engine::GameObject*, 3> cards, engine::GameObject* owner);
    // A new list keeps the selection at `selectIndex` and reloads the cards at once.
    void UpdateFashionList(std::vector<FashionHeroItem> list, int selectIndex);
    // Puts the centre card on the current item and its neighbours on theirs.
    void UpdateHeroItemIndex();
    void UpdateAllFashionStatus();
    // The centre fashion's bonus pairs.
    std::vector<std::pair<int, int>> SetProperties() const;
    // The status of a fashion on the carousel; 5 for an id it does not hold.
    FashionStatus getFashionStatus(int fashionId) const;
    // Moves one step toward `index` (right when it lies after the current item), whatever the
    // distance; the card that comes into the centre shows `index`.
    void SelectFashion(int index);
    void NextFashion();
    void PriviousFashion();
    FashionButton button() const;
    void onClickUseBtn();
    // The fashion on the centre card, or null for an empty list.
    const FashionHeroItem* CheakFashion() const;
    // Opens the information popup for the card pressed.
    void onCardPressed(int card);

    int curItemIndex = 0;
    bool isCanClick = true;
    const std::vector<FashionHeroItem>& list() const { return fashionList; }
    // The slot of the card now in the centre.
    int centreCard() const;
    // Told when a move ends, with the new current item.
    std::function<void(int)> onMoved;
    // Told when a move starts and ends (the strip's clicks follow).
    std::function<void(bool canClick)> onClickable;

private:
    void step(int dir, int target);
    int wrapIndex(int i) const;

    std::vector<FashionHeroItem> fashionList;
    std::array<FashionCardHeroItem, 3> m_cards;
    engine::Ref<engine::GameObject> m_owner;
    int m_pending = 0;
};

// One icon on the strip with its marks.
class FashionIconItem {
public:
    void bind(engine::GameObject* icon);
    void SetData(const FashionHeroItem& item, bool worn, bool selected);
    engine::GameObject* go() const { return m_go ? m_go.get() : nullptr; }
    bool noHave() const;
    bool wornMark() const;
    bool selected() const;

private:
    engine::Ref<engine::GameObject> m_go;
    engine::Ref<engine::GameObject> m_noHave;
    engine::Ref<engine::GameObject> m_worn;
    engine::Ref<engine::GameObject> m_select;
};

class FashionIconPanel {
public:
    static constexpr float kIconWidth = 110;
    static constexpr double kMoveSeconds = 0.3;

    // The content x that brings the icon at `iconLeft` (from the content's start) of `width`
    // into the visible window [L, L + clipWidth], L = |content x| - |start x|; the current x
    // when it is inside already; never beyond the start x.
    static float iconMove(float contentX, float startX, float clipWidth, float iconLeft, float width);

    // Builds one icon per fashion under `content`, removing the icons of an earlier build.
    void CreateIcons(engine::GameObject* content, float clipWidth, const std::vector<FashionHeroItem>& list,
                     int wornId);
    void UpdateIconPos();
    // The marks again (statuses, the worn id).
    void refreshMarks(const std::vector<FashionHeroItem>& list, int wornId);
    int NowFashionIcon() const { return m_now; }
    // A press on icon `index`: selects it and tells `onIconClicked`.
    void ClickIconItem(int index);
    void clickTargeIcon(int fashionId);
    void ClickNowIcon();
    void ClickFirstIcon();
    // Marks `index` selected and scrolls it into view (no message).
    void SetNowIconSelect(int index);
    void NextIcon();
    void PreviousIcon();
    // Dragging the strip by hand (a press or drag on any icon): the press stops the strip's own
    // scroll, each drag step moves the content by the finger's travel, held between the start x
    // and the x that shows the last icon at the window's right edge. A drag is no icon press.
    void OnDragPress(bool pressed);
    void OnDrag(engine::Vec2 pixelDelta);
    // The content x a drag of `units` from `contentX` reaches.
    static float dragTarget(float contentX, float units, float startX, float clipWidth, int icons);
    int size() const { return static_cast<int>(m_icons.size()); }
    const FashionIconItem& icon(int i) const { return m_icons[i]; }
    bool isCanClickIcon = true;
    std::function<void(int)> onIconClicked;

private:
    std::vector<FashionIconItem> m_icons;
    std::vector<int> m_ids;
    engine::Ref<engine::GameObject> m_content;
    float m_startX = 0;
    float m_clipWidth = 0;
    int m_now = -1;
    int m_wornId = 0;
    std::vector<FashionHeroItem> m_items;
};

}  // namespace features::wardrobe
