/*
 * Runs a three-card carousel and an icon strip over a list of fashions, whose statuses are worked
 * out from the player's entries. A card has no fixed role: its resting x decides whether it is the
 * left, centre or right one, so CreateMyFashions must place the cards before UpdateFashionList
 * fills them. A move locks clicks, slides the cards, and changes the current item when the last
 * slide ends. The strip keeps its own copy of the list and its own selection. The two halves do
 * not call each other; their callbacks let the owner keep them in step.
 */
#include "features/wardrobe/fashion_mine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/fashion_data/fashion_suit_config.h"
#include "app/player_data.h"
#include "assets/textures/texture_loader.h"
#include "engine/render/texture.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/wardrobe/fashion_info_popup.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/scroll_view.h"
#include "gui/ui_camera.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "features/wardrobe/wardrobe_lookup.h"
#include "protocol/module_fashion.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::wardrobe {

namespace {

using wardrobe::kSmallItemCard;
// The remaining-time pattern of the carousel's labels, in the client's language (its unit
// words are the font's characters).
std::string durationPattern() { return core::LanguageUtil::Get("Fashion_Duration_Format"); }

using wardrobe::table;

using wardrobe::child;

void setX(engine::GameObject& go, float x) {
    engine::Vec3 p = go.transform().localPosition();
    p.x = x;
    go.transform().setLocalPosition(p);
}

// The name is copied out before the card is destroyed, because the temporary card exists only to
// supply it. Without a card the id is used as text.
std::string cardName(int fashionId) {
    ui::CardBase* card = ui::CardCreater::CreateCard(0, fashionId, kSmallItemCard);
    if (!card) return std::to_string(fashionId);
    std::string name = card->CardName();
    engine::destroyNow(card->gameObject());
    return name;
}

}  // namespace

// ---- FashionHeroItem ----

void FashionHeroItem::SetData(int id, bool asDefault) {
    // The default flag must be stored before UpdateFashionStatus, which reads it. An unknown id
    // leaves def null, and the bonus lists are then empty.
    fashionId = id;
    isDefault = asDefault;
    auto fashions = table<app::fashion_data::FashionConfig>();
    def = fashions ? fashions->getDataById(id) : nullptr;
    UpdateFashionStatus();
}

void FashionHeroItem::UpdateFashionStatus() {
    status = isDefault ? FashionStatus::MyFashion
                       : app::fashion_data::FashionManager::GetFashionStatus(
                             fashionId, app::PlayerData::Instance().fashionList);
}

std::vector<std::pair<int, int>> FashionHeroItem::getProperList() const {
    return def ? def->bonuses() : std::vector<std::pair<int, int>>{};
}

// The suit is reached through the fashion's own row, so a missing row on either step gives an
// empty list.
std::vector<std::pair<int, int>> FashionHeroItem::getSuitProperList() const {
    if (!def) return {};
    auto suits = table<app::fashion_data::FashionSuitConfig>();
    app::fashion_data::FashionSuitConfig::DataPtr suit =
        suits ? suits->getDataById(def->SuitId) : nullptr;
    return suit ? suit->bonuses() : std::vector<std::pair<int, int>>{};
}

// Being worn matters for three statuses: an owned or not yet active fashion loses its button, and
// a counting one offers renewal in place of wearing. An expired fashion offers renewal either way,
// and Other falls through to the where-to-get button.
FashionButton fashionButtonFor(FashionStatus status, bool worn) {
    switch (status) {
        case FashionStatus::MyFashion:
        case FashionStatus::NotActive:
            return worn ? FashionButton::Hidden : FashionButton::Wear;
        case FashionStatus::InCountDown:
            return worn ? FashionButton::Renew : FashionButton::Wear;
        case FashionStatus::TimeOver:
            return FashionButton::Renew;
        case FashionStatus::Other:
            break;
    }
    return FashionButton::WhereToGet;
}

std::string fashionTimeText(const FashionHeroItem& item) {
    const app::fashion_data::FashionList& player = app::PlayerData::Instance().fashionList;
    const module_fashion::PBFashionInfo* entry =
        app::fashion_data::FashionManager::FindFashionById(item.fashionId, player);
    switch (item.status) {
        case FashionStatus::MyFashion:
            return core::LanguageUtil::Get("Fashion_Forever");
        case FashionStatus::NotActive:
            // Without an entry the label shows a time of 0.
            return core::LanguageUtil::Get("Fashion_Time_Label", {std::to_string(entry ? entry->valid_time() : 0)});
        case FashionStatus::InCountDown: {
            const int64_t left = static_cast<int64_t>(entry->deadline()) * 1000 - core::TimeUtil::getUTCTimeNow();
            return core::LanguageUtil::FormatTime(static_cast<int32_t>(left / 1000), durationPattern());
        }
        case FashionStatus::TimeOver:
            return core::LanguageUtil::Get("Fashion_TimeOut_Label");
        case FashionStatus::Other:
            break;
    }
    // Other ends here with the table's own description of the time, or an empty one when the
    // fashion has no row.
    return core::LanguageUtil::Get("Fashion_Tips_Color", {item.def ? item.def->TimeDesc : std::string()});
}

// ---- FashionCardHeroItem ----

void FashionCardHeroItem::bind(engine::GameObject* card) {
    // The labels are children found by name, while the picture is a component of the card itself.
    // Parts not found stay null and are skipped when the card is filled.
    m_go = card;
    engine::GameObject* name = child(card, "Name");
    engine::GameObject* time = child(card, "Time");
    m_name = name ? name->getComponent<gui::UILabel>() : nullptr;
    m_time = time ? time->getComponent<gui::UILabel>() : nullptr;
    m_image = card ? card->getComponent<gui::UITexture>() : nullptr;
}

void FashionCardHeroItem::SetData(int index, const FashionHeroItem& item) {
    // onCardPressed uses this index to find the fashion the card shows.
    itemIndex = index;
    if (m_name) m_name->setText(cardName(item.fashionId));
    if (m_time) {
        m_time->setText(fashionTimeText(item));
        engine::GameObject& label = *m_time->gameObject();
        const app::fashion_data::FashionList& player = app::PlayerData::Instance().fashionList;
        const module_fashion::PBFashionInfo* entry =
            app::fashion_data::FashionManager::FindFashionById(item.fashionId, player);
        // The deadline is scaled by 1000 to match the millisecond clock, and widened to 64 bits
        // first because the product would overflow 32. With 90500 ms left the countdown starts at
        // 90 seconds.
        const int64_t left = item.status == FashionStatus::InCountDown && entry
                                 ? static_cast<int64_t>(entry->deadline()) * 1000 - core::TimeUtil::getUTCTimeNow()
                                 : 0;
        // Under a second left nothing is restarted; a new countdown replaces the old one.
        if (left / 1000 > 0) {
            ui::UILabelCountDown::Set(label, static_cast<int32_t>(left / 1000), durationPattern())->begin();
        } else {
            // Cards are reused, so a countdown left from the fashion shown before must be stopped
            // or it would write over the new text.
            ui::UILabelCountDown::Stop(label);
        }
    }
    loadPicture(item);
}

void FashionCardHeroItem::loadPicture(const FashionHeroItem& item) {
    const std::string picture = item.def ? item.def->ImageName : std::string();
    // Refilling a card with the same fashion, as each status update does, asks for no new load.
    if (picture == m_picture) return;
    m_picture = picture;
    // The number goes up before the check for an empty picture, so a load still running is
    // disowned even when the new fashion has none. If A is asked as 1 and B as 2, a late answer
    // for A carries 1, differs from 2 and is given back.
    const int generation = ++*m_generation;
    if (!m_image || picture.empty() || picture == "textures/fashion/") return;
    engine::Ref<gui::UITexture> image = m_image;
    // The callback holds the counter weakly and never touches the card object, so it can arrive
    // after the card is gone: lock() then returns null and the texture is unloaded.
    std::weak_ptr<int> current = m_generation;
    assets::TextureLoader::Load<int>(
        picture,
        [image, current, generation](std::shared_ptr<engine::Texture2D> tex, int) {
            auto now = current.lock();
            // Lent by the loader: an answer for a card gone or showing another fashion goes back.
            if (!image || !now || *now != generation) {
                if (tex) assets::TextureLoader::Unload(tex);
                return;
            }
            image->setMainTexture(tex);
        },
        0);
}

// ---- FashionMine ----

void FashionMine::CreateMyFashions(std::array<engine::GameObject*, 3> cards, engine::GameObject* owner) {
    m_owner = owner;
    for (int i = 0; i < 3; ++i) {
        m_cards[i].bind(cards[i]);
        if (!cards[i]) continue;
        // The cards land at 320, 960 and 1600, and the last is wrapped to -320. Card 0 therefore
        // starts in the centre, card 1 on the right and card 2 on the left.
        float x = static_cast<float>(i) * spacing + centreX;
        if (x >= 1600) x = leftX;
        setX(*cards[i], x);
    }
}

int FashionMine::wrapIndex(int i) const {
    const int n = static_cast<int>(fashionList.size());
    // The remainder of a negative number is negative in C++, hence the added n: with five items -1
    // becomes 4 and 5 becomes 0. An empty list gives 0, which is not a valid index, so callers
    // check for that first.
    return n == 0 ? 0 : ((i % n) + n) % n;
}

int FashionMine::centreCard() const {
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = m_cards[i].go();
        // Positions are compared after rounding, so small float errors left by a tween do not
        // matter. If no card rests in the centre, as in the middle of a move, the answer is slot
        // 0.
        if (go && std::lround(go->transform().localPosition().x) == std::lround(centreX)) return i;
    }
    return 0;
}

void FashionMine::UpdateFashionList(std::vector<FashionHeroItem> list, int selectIndex) {
    fashionList = std::move(list);
    // The list has to be replaced first, because wrapIndex works with its size.
    curItemIndex = wrapIndex(selectIndex);
    UpdateHeroItemIndex();
}

void FashionMine::UpdateHeroItemIndex() {
    if (fashionList.empty()) return;
    for (FashionCardHeroItem& card : m_cards) {
        engine::GameObject* go = card.go();
        if (!go) continue;
        const long x = std::lround(go->transform().localPosition().x);
        // Any x other than the two side places counts as the centre, so the cards must be at rest
        // here. With two fashions both side cards show the same one: from item 0, -1 and 1 both
        // wrap to 1.
        const int offset = x == std::lround(leftX) ? -1 : x == std::lround(rightX) ? 1 : 0;
        const int index = wrapIndex(curItemIndex + offset);
        card.SetData(index, fashionList[index]);
    }
}

void FashionMine::UpdateAllFashionStatus() {
    for (FashionHeroItem& item : fashionList) item.UpdateFashionStatus();
    UpdateHeroItemIndex();
}

std::vector<std::pair<int, int>> FashionMine::SetProperties() const {
    const FashionHeroItem* item = CheakFashion();
    return item ? item->getProperList() : std::vector<std::pair<int, int>>{};
}

FashionStatus FashionMine::getFashionStatus(int fashionId) const {
    for (const FashionHeroItem& item : fashionList)
        if (item.fashionId == fashionId) return item.status;
    return FashionStatus::Other;
}

const FashionHeroItem* FashionMine::CheakFashion() const {
    if (fashionList.empty()) return nullptr;
    // The pointer goes into fashionList and is good only until UpdateFashionList replaces the
    // list.
    return &fashionList[wrapIndex(curItemIndex)];
}

// The target may run one past either end; step wraps it.
void FashionMine::NextFashion() { step(1, curItemIndex + 1); }
void FashionMine::PriviousFashion() { step(-1, curItemIndex - 1); }

void FashionMine::SelectFashion(int index) {
    if (fashionList.empty() || wrapIndex(index) == curItemIndex) return;
    // The direction follows the order of the indices, not the shorter way round: from 0 to 4 in a
    // list of five the cards move as for the next fashion.
    step(index > curItemIndex ? 1 : -1, index);
}

void FashionMine::step(int dir, int target) {
    // A single fashion has nowhere to move, and a call during a move is dropped, not queued.
    if (!isCanClick || fashionList.size() < 2) return;
    isCanClick = false;
    if (onClickable) onClickable(false);
    const int next = wrapIndex(target);
    // The card coming into the centre shows the target before it moves.
    for (FashionCardHeroItem& card : m_cards) {
        engine::GameObject* go = card.go();
        // For dir 1 the card waiting on the right comes in, for -1 the one on the left. It takes
        // the target directly, so a jump over several items still needs just one slide.
        if (go && std::lround(go->transform().localPosition().x) == std::lround(dir > 0 ? rightX : leftX))
            card.SetData(next, fashionList[next]);
    }
    m_pending = 0;
    for (FashionCardHeroItem& card : m_cards) {
        engine::GameObject* go = card.go();
        if (!go) continue;
        const engine::Vec3 from = go->transform().localPosition();
        gui::TweenPosition* tween =
            gui::TweenPosition::Begin(*go, kMoveSeconds, {from.x - dir * spacing, from.y, from.z});
        if (!tween) continue;
        // Only tweens that really started are counted, as each finish takes one off and the last
        // one closes the move.
        ++m_pending;
        engine::Ref<engine::GameObject> owner = m_owner;
        engine::Ref<engine::GameObject> self = go;
        tween->onFinished.addOneShot([this, owner, self, next] {
            // The handler holds a plain pointer to the carousel, so the owner object is checked
            // before any member is used. The carousel must therefore live at least as long as that
            // object.
            if (!owner || !self) return;
            const float x = self->transform().localPosition().x;
            if (x <= -960) setX(*self, rightX);
            if (x >= 1600) setX(*self, leftX);
            // The clicks open again, and the neighbours load, after the last card's move.
            if (--m_pending > 0) return;
            // Until this point the current item is still the old one. The cards are refilled once
            // all of them are at rest and wrapped, and the lock opens before the callbacks, so a
            // callback may start the next move.
            curItemIndex = next;
            UpdateHeroItemIndex();
            isCanClick = true;
            if (onClickable) onClickable(true);
            if (onMoved) onMoved(curItemIndex);
        });
    }
    // With no card to slide, no finish handler will come, so the selection changes at once and the
    // lock is released here.
    if (m_pending == 0) {
        curItemIndex = next;
        isCanClick = true;
        if (onClickable) onClickable(true);
    }
}

FashionButton FashionMine::button() const {
    const FashionHeroItem* item = CheakFashion();
    if (!item) return FashionButton::Hidden;
    // Worn id 0 is the lead's default dress.
    const int worn = app::PlayerData::Instance().fashionId;
    return fashionButtonFor(item->status, item->fashionId == worn || (item->isDefault && worn == 0));
}

void FashionMine::onClickUseBtn() {
    const FashionHeroItem* item = CheakFashion();
    // During a move the centre card already shows the target while the current item is still the
    // old one, so a click then would act on the wrong fashion.
    if (!item || !isCanClick) return;
    // The action is worked out again at the click from the current status and worn id. Wearing and
    // renewing just send a request; nothing in the carousel changes here.
    switch (button()) {
        case FashionButton::Wear:
            // The server takes 0 as the lead's default dress.
            app::fashion_data::FashionRequests::ChangeFashionReq(item->isDefault ? 0
                                                                                 : item->fashionId);
            break;
        case FashionButton::Renew:
            app::fashion_data::FashionRequests::RenewFashionInfoReq(item->fashionId);
            break;
        case FashionButton::WhereToGet: {
            core::BundlePtr bundle = core::Bundle::create();
            bundle->setValue("item_id", item->fashionId);
            ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
            break;
        }
        case FashionButton::Hidden:
            break;
    }
}

void FashionMine::onCardPressed(int card) {
    // `card` is a slot of m_cards, not a place on the screen, so a side card opens its own
    // fashion. The index is -1 before the first fill, and it can outlast its list, because an
    // empty list leaves the cards untouched.
    if (!isCanClick || card < 0 || card >= 3 || m_cards[card].itemIndex < 0 ||
        m_cards[card].itemIndex >= static_cast<int>(fashionList.size()))
        return;
    const FashionHeroItem& item = fashionList[m_cards[card].itemIndex];
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("fashionId", item.fashionId);
    bundle->setValue("fashionStatus", item.status);
    bundle->setValue("myfashions", app::PlayerData::Instance().fashionList);
    bundle->setValue("fashionSuitPro", item.getSuitProperList());
    ui::PanelManager::Instance().ShowPopup(FashionInfoPopup::kPath, bundle);
}

// ---- FashionIconItem ----

void FashionIconItem::bind(engine::GameObject* icon) {
    m_go = icon;
    m_noHave = child(icon, "NoHave");
    m_worn = child(icon, "Worn");
    m_select = child(icon, "Select");
}

void FashionIconItem::SetData(const FashionHeroItem& item, bool worn, bool isSelected) {
    // A fashion that is owned but not yet active does not count as missing.
    const bool missing = item.status == FashionStatus::TimeOver || item.status == FashionStatus::Other;
    if (m_noHave) m_noHave->setActive(missing);
    // An expired worn fashion shows both marks.
    if (m_worn) m_worn->setActive(worn && item.status != FashionStatus::Other);
    if (m_select) m_select->setActive(isSelected);
    if (m_go) {
        if (engine::GameObject* name = child(m_go.get(), "Name"))
            if (auto* label = name->getComponent<gui::UILabel>()) label->setText(cardName(item.fashionId));
    }
}

bool FashionIconItem::noHave() const { return m_noHave && m_noHave->activeSelf(); }
bool FashionIconItem::wornMark() const { return m_worn && m_worn->activeSelf(); }
bool FashionIconItem::selected() const { return m_select && m_select->activeSelf(); }

// ---- FashionIconPanel ----

float FashionIconPanel::iconMove(float contentX, float startX, float clipWidth, float iconLeft, float width) {
    // With start x -300 and a window of 600, content at -300 shows 0 to 600. The icon at 770, 110
    // wide, ends at 880, so the window must begin at 280 and the content goes to -580. From there
    // the icon at 110 lies to the left and brings it to -410. An icon already inside returns the
    // same x, which the caller takes as no move. The formula holds for a start x of zero or less.
    const float visibleLeft = std::fabs(contentX) - std::fabs(startX);
    float left = visibleLeft;
    if (iconLeft < visibleLeft) {
        left = iconLeft;
    } else if (iconLeft + width > visibleLeft + clipWidth) {
        left = iconLeft + width - clipWidth;
    } else {
        return contentX;
    }
    const float target = -(left + std::fabs(startX));
    return std::min(target, startX);
}

void FashionIconPanel::CreateIcons(engine::GameObject* content, float clipWidth,
                                   const std::vector<FashionHeroItem>& list, int wornId) {
    // The old icon objects are destroyed before the list is cleared, since it holds the panel's
    // only references to them.
    for (FashionIconItem& icon : m_icons)
        if (icon.go()) engine::destroyNow(icon.go());
    m_icons.clear();
    m_ids.clear();
    m_content = content;
    m_clipWidth = clipWidth;
    m_now = -1;
    if (!content) return;
    // The start x is read from where the content stands now, and all later scroll limits rest on
    // it, so the content must be at its unscrolled place when this runs.
    m_startX = content->transform().localPosition().x;
    engine::GameObject* prototype = child(content, "IconTemplate");
    for (const FashionHeroItem& item : list) {
        engine::GameObject* go = prototype ? engine::instantiate(*prototype, content)
                                           : engine::GameObject::create("Icon", content);
        // The copy is switched on explicitly, so the template itself may stay inactive in the
        // layout.
        go->setActive(true);
        go->setName("Icon" + std::to_string(m_icons.size()));
        FashionIconItem icon;
        icon.bind(go);
        // Taken before the push below, so it equals the icon's place in m_icons and m_ids.
        const int index = static_cast<int>(m_icons.size());
        // The handlers use the panel through a plain pointer; once the content object is gone this
        // reference is null and they do nothing.
        engine::Ref<engine::GameObject> guard = content;
        gui::UIEventListener* listener = gui::UIEventListener::Get(*go);
        listener->setOnClick([this, guard, index](engine::GameObject&) {
            if (guard) ClickIconItem(index);
        });
        listener->setOnPress([this, guard](engine::GameObject&, bool pressed) {
            if (guard) OnDragPress(pressed);
        });
        listener->setOnDrag([this, guard](engine::GameObject&, engine::Vec2 delta) {
            if (guard) OnDrag(delta);
        });
        m_icons.push_back(icon);
        m_ids.push_back(item.fashionId);
    }
    UpdateIconPos();
    refreshMarks(list, wornId);
}

void FashionIconPanel::UpdateIconPos() {
    for (size_t i = 0; i < m_icons.size(); ++i)
        if (engine::GameObject* go = m_icons[i].go())
            setX(*go, static_cast<float>(i) * kIconWidth + kIconWidth / 2);  // icons are placed by their centres
}

void FashionIconPanel::refreshMarks(const std::vector<FashionHeroItem>& list, int wornId) {
    // The copy lets a later selection redraw the marks without being handed the list again. Marks
    // are matched by position, so the list must keep the order given to CreateIcons.
    m_items = list;
    m_wornId = wornId;
    for (size_t i = 0; i < m_icons.size() && i < list.size(); ++i)
        m_icons[i].SetData(list[i], list[i].fashionId == wornId, static_cast<int>(i) == m_now);
}

void FashionIconPanel::ClickIconItem(int index) {
    if (!isCanClickIcon || index < 0 || index >= size()) return;
    // The selection is set before the callback, so the receiver already sees the new icon as
    // current.
    SetNowIconSelect(index);
    if (onIconClicked) onIconClicked(index);
}

void FashionIconPanel::clickTargeIcon(int fashionId) {
    // An id that has no icon leaves the selection as it is.
    for (int i = 0; i < size(); ++i)
        if (m_ids[i] == fashionId) return SetNowIconSelect(i);
}

void FashionIconPanel::ClickNowIcon() {
    // Falls back to the first icon when none carries the worn id.
    for (int i = 0; i < size(); ++i)
        if (m_ids[i] == m_wornId) return SetNowIconSelect(i);
    ClickFirstIcon();
}

void FashionIconPanel::ClickFirstIcon() {
    if (size() > 0) SetNowIconSelect(0);
}

void FashionIconPanel::SetNowIconSelect(int index) {
    if (index < 0 || index >= size()) return;
    m_now = index;
    // Every icon is redrawn, which also clears the mark on the one selected before.
    for (int i = 0; i < size() && i < static_cast<int>(m_items.size()); ++i)
        m_icons[i].SetData(m_items[i], m_items[i].fashionId == m_wornId, i == m_now);
    if (!m_content) return;
    engine::GameObject& content = *m_content;
    const float x = content.transform().localPosition().x;
    const float target = iconMove(x, m_startX, m_clipWidth, static_cast<float>(index) * kIconWidth, kIconWidth);
    // iconMove hands back the very same x for an icon in view, so the exact comparison of floats
    // is enough to skip the tween.
    if (target != x) {
        engine::Vec3 to = content.transform().localPosition();
        to.x = target;
        gui::TweenPosition::Begin(content, kMoveSeconds, to);
    }
}

float FashionIconPanel::dragTarget(float contentX, float units, float startX, float clipWidth, int icons) {
    // Ten icons take 1100; in a window of 600 that leaves 500 to scroll, so from a start x of -300
    // the content stays within -800 and -300. Icons that all fit give 0 and pin the strip to its
    // start. The floor of 0 also keeps the lower bound of std::clamp from passing the upper one.
    const float overflow = std::max(0.0f, static_cast<float>(icons) * kIconWidth - clipWidth);
    return std::clamp(contentX + units, startX - overflow, startX);
}

void FashionIconPanel::OnDragPress(bool pressed) {
    if (!pressed || !m_content) return;
    // The finger takes over from a scroll still running.
    if (auto* tween = m_content->getComponent<gui::TweenPosition>()) tween->setEnabled(false);
}

void FashionIconPanel::OnDrag(engine::Vec2 pixelDelta) {
    if (!m_content) return;
    // Once the finger drags, releasing it over the icon is no press of the icon.
    if (gui::UICamera::TouchState* touch = gui::UICamera::currentTouch())
        touch->clickNotification = gui::UICamera::ClickNotification::BasedOnDelta;
    engine::GameObject& content = *m_content;
    // The travel comes in screen pixels while the position is in the parent's units. Each step is
    // clamped on its own, so travel past an end is not saved up and the strip answers at once when
    // the finger turns back.
    const float units = gui::pixelsToParentUnits(content, pixelDelta).x;
    engine::Vec3 at = content.transform().localPosition();
    at.x = dragTarget(at.x, units, m_startX, m_clipWidth, size());
    content.transform().setLocalPosition(at);
}

void FashionIconPanel::NextIcon() {
    // With nothing selected m_now is -1, so the first call picks icon 0. Like PreviousIcon, this
    // bypasses the click lock and sends no onIconClicked.
    if (size() > 0) SetNowIconSelect((m_now + 1) % size());
}

void FashionIconPanel::PreviousIcon() {
    // Adding the size first keeps the remainder from going negative: from icon 0 of five, -1 + 5
    // gives 4, the last icon.
    if (size() > 0) SetNowIconSelect((m_now - 1 + size()) % size());
}

}  // namespace features::wardrobe
