/*
 * Builds the screen where the player replays stories chapter by chapter. The popup's initialize
 * reads the campaign progress, clones chapter icons from a template and calls CurrentItem, which
 * turns a chapter's table rows into sorted entries and redraws through refresh and showRows.
 * Arrows and icon taps end in CurrentItem too, so the chapter, its rows and the arrows change
 * together. Rows are pooled and refilled; a tap on an unlocked one opens the comic or talk popup
 * with its data in a bundle. Row icons borrow atlas pictures and record what they took, to give
 * back exactly that.
 */
#include "features/guide/story_review.h"

#include <algorithm>

#include "assets/atlas/icon_atlas.h"
#include "config/db_configs.pb.h"
#include "config/loader_of.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/guide/comic_trigger_config.h"
#include "features/guide/guide_services.h"
#include "features/guide/story_config.h"
#include "features/guide/story_item_config.h"
#include "features/guide/story_manager.h"
#include "features/guide/story_reiview_config.h"
#include "features/guide/story_screens.h"
#include "gui/atlas.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/scroll_view.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "ui/framework/panel_manager.h"

namespace features::guide {

namespace {

using config::loader;

// Null once the atlas singleton is gone, so a row destroyed during shutdown does not reach for it;
// callers test the result.
assets::IconAtlas* atlas() {
    return assets::IconAtlas::isInstance() ? &assets::IconAtlas::Instance() : nullptr;
}

}  // namespace

std::vector<StoryItemData> GetStoryItemList(const std::vector<int>& ids) {
    std::vector<StoryItemData> items;
    StoryItemConfig table;
    for (int id : ids) {
        auto row = table.getRecord(id);
        // An id without a record is skipped without a log line, so the result can be shorter than
        // ids and its positions do not match theirs. An id listed twice gives two items.
        if (!row) continue;
        items.push_back({row->itmeid(), row->storyid(), row->faceid(), row->title(), row->describe(),
                         row->itemcolor()});
    }
    return items;
}

// ---- ReviewItemIcon ----

std::string ReviewItemIcon::framePathOf(const std::string& picture) {
    return "textures/icons/item/frame/" + picture + "_s.png";
}

std::pair<std::string, std::string> ReviewItemIcon::picturesOf(int colour) {
    // The clamp matters to direct callers of SetColor: 0 gives the gray pair and 9 the orange one.
    // ShowIcon has already turned away colours below 1.
    switch (std::clamp(colour, 1, 6)) {
    case 1: return {"card_frame_gray", "card_bg_gray"};
    case 2: return {"card_frame_green", "card_bg_green"};
    case 3: return {"card_frame_blue", "card_bg_blue"};
    case 4: return {"card_frame_purple", "card_bg_purple"};
    default: return {"card_frame_orange", "card_bg_orange"};
    }
}

void ReviewItemIcon::describe(engine::Fields& f) {
    f.ref("mIcon", &ReviewItemIcon::mIcon);
    f.ref("background0", &ReviewItemIcon::background0);
    f.ref("frame", &ReviewItemIcon::frame);
}

// Gives back what the fields say is held, then resets them, so a second call releases nothing
// twice. That lets ShowIcon call it before each refill and onDestroy call it again at the end. An
// mResId of -1 means no avatar is held; 0 counts as a real one.
void ReviewItemIcon::release() {
    assets::IconAtlas* icons = atlas();
    if (icons && mResId >= 0) icons->releaseHeroAvatar(mResId);
    mResId = -1;
    if (icons && !mFramePath.empty()) icons->releaseItem(mFramePath);
    if (icons && !mBgPath.empty()) icons->releaseItem(mBgPath);
    mFramePath.clear();
    mBgPath.clear();
}

// Works out the two paths and leaves the widgets alone; ShowIcon loads them afterwards. These are
// the wanted paths, while mFramePath and mBgPath name the pictures really taken.
void ReviewItemIcon::SetColor(int colour) {
    auto [framePicture, bgPicture] = picturesOf(colour);
    strFrame = framePathOf(framePicture);
    strBg = framePathOf(bgPicture);
}

void ReviewItemIcon::ShowIcon(const StoryItemData& data) {
    // The old pictures go back before new ones are taken, because the held fields have room for
    // one set and would be overwritten below.
    release();
    assets::IconAtlas* icons = atlas();
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    if (icons && mIcon && icons->getHeroAvatar(data.FaceId, material, uv)) {
        mIcon->setMaterial(material);
        mIcon->setUvRect(uv);
        // Noted only after the atlas has delivered, so release never gives back an avatar that was
        // not taken.
        mResId = data.FaceId;
    }
    // An ItemColor of -1 becomes 4, the purple pair; 0 becomes 0, which hides the frame and leaves
    // no frame or background path held.
    const int colour = StoryReviewPopup::frameColour(data.ItemColor);
    if (colour < 1) {
        if (frame) frame->gameObject()->setActive(false);
        return;
    }
    SetColor(colour);
    // Fills one widget and sets held on success alone. If the atlas lacks the picture, held stays
    // empty from the release above and nothing is given back for it later.
    const auto show = [&](const engine::Ref<gui::UITexture>& widget, const std::string& path,
                          std::string& held) {
        if (!widget) return;
        widget->gameObject()->setActive(true);
        if (icons && icons->getItem(path, material, uv)) {
            widget->setMaterial(material);
            widget->setUvRect(uv);
            held = path;
        }
    };
    show(frame, strFrame, mFramePath);
    show(background0, strBg, mBgPath);
}

void ReviewItemIcon::onDestroy() { release(); }

// ---- ReviewItem ----

bool ReviewItem::IsComic(int id) {
    auto comics = loader<ComicTriggerConfig>();
    // Without the comic table the answer is false, and the id is then treated as a talk's.
    return comics && comics->GetComicTrigger(id) != nullptr;
}

void ReviewItem::describe(engine::Fields& f) {
    f.ref("mTitle", &ReviewItem::mTitle);
    f.ref("mDescribe", &ReviewItem::mDescribe);
    f.ref("mBtnReview", &ReviewItem::mBtnReview);
    f.ref("mIcon", &ReviewItem::mIcon);
    f.ref("mNewMark", &ReviewItem::mNewMark);
}

void ReviewItem::start() {
    // m_bound keeps a repeated start from subscribing twice, which would open the story twice on
    // one tap.
    if (m_bound || !mBtnReview) return;
    m_bound = true;
    m_subs += gui::UIEventListener::Get(*mBtnReview)->subscribeClick(
        [this](engine::GameObject&) { OnClickReview(); }, this);
}

bool ReviewItem::SetReviewItem(const StoryItemData* data) {
    if (!data) return false;
    // The row keeps its own copy, so the caller's entry may be moved or destroyed afterwards.
    m_data = *data;
    m_new = false;
    if (mIcon) {
        mIcon->gameObject()->setActive(true);
        mIcon->ShowIcon(m_data);
    }
    // This lock follows the story record alone. showRows overrides it with the arranged entry's
    // lock, which can differ: a story missing from the record is still unlocked in a chapter below
    // the highest.
    m_locked = !StoryManager::Instance().IsInRecord(m_data.StoryId);
    applyLook();
    return true;
}

void ReviewItem::setLock(bool locked) {
    m_locked = locked;
    applyLook();
}

void ReviewItem::setNew(bool isNew) {
    m_new = isNew;
    applyLook();
}

// Redraws the row from m_locked, m_new and m_data, so a setter changes its field and then calls
// this. The colour tag goes into the text as its first parameter: dark gray when locked, red when
// open.
void ReviewItem::applyLook() {
    const std::string colour = m_locked ? "[4e4e4e]" : "[960000]";
    if (mTitle) mTitle->setText(core::LanguageUtil::Get("Story_Review_Lebel", {colour, m_data.Title}));
    if (mDescribe)
        mDescribe->setText(core::LanguageUtil::Get("Story_Review_Lebel", {colour, m_data.Describe}));
    if (mNewMark) mNewMark->setActive(m_new);
    if (mBtnReview) {
        // The button takes the lock when there is one; otherwise its collider is switched off so
        // that it receives no taps.
        if (auto* button = mBtnReview->getComponent<gui::UIButton>()) button->setIsEnabled(!m_locked);
        else if (auto* box = mBtnReview->getComponent<engine::BoxCollider>()) box->setEnabled(!m_locked);
    }
}

void ReviewItem::OnClickReview() {
    // Checked here as well because the method is public and can be called without going through
    // the button.
    if (m_locked) return;
    auto bundle = core::Bundle::create();
    if (IsComic(m_data.StoryId)) {
        // The key and the int type must match what StoryComicPopup::initialize reads.
        bundle->setValue("triggerId", m_data.StoryId);
        ui::PanelManager::Instance().ShowPopup(StoryComicPopup::kPath, bundle);
        return;
    }
    auto talks = loader<StoryConfig>();
    auto talk = talks ? talks->GetTalkById(m_data.StoryId) : nullptr;
    if (!talk) {
        engine::Log::error("can not find the story which id is :" + std::to_string(m_data.ItemId));
        return;
    }
    // NpcTalkPopup::initialize reads this key as a shared pointer to constant story data, so the
    // type stored here must stay the same.
    bundle->setValue("story", talk);
    ui::PanelManager::Instance().ShowPopup(NpcTalkPopup::kPath, bundle);
}

// ---- StoryChapterIcon ----

void StoryChapterIcon::describe(engine::Fields& f) {
    f.ref("mName", &StoryChapterIcon::mName);
    f.ref("mPicture", &StoryChapterIcon::mPicture);
    f.ref("mSelect", &StoryChapterIcon::mSelect);
    f.ref("mDragTarget", &StoryChapterIcon::mDragTarget);
}

void StoryChapterIcon::setChapterName(const std::string& name) {
    if (mName) mName->setText(name);
}

void StoryChapterIcon::setChapterIcon(const std::string& spriteName) {
    // The sprite is looked up before anything changes, since its width and height are needed to
    // size the widget.
    if (!mPicture || !mPicture->atlas()) return;
    const gui::UISpriteData* sprite = mPicture->atlas()->getSprite(spriteName);
    if (!sprite) return;
    mPicture->setSpriteName(spriteName);
    mPicture->setDimensions(sprite->width, sprite->height);
}

void StoryChapterIcon::Select(bool selected) {
    m_selected = selected;
    if (mSelect) mSelect->setActive(selected);
}

void StoryChapterIcon::setDragTarget(gui::UIScrollView* strip) { mDragTarget = strip; }

void StoryChapterIcon::onClick() {
    // The callback is tested first because calling an empty std::function throws. Its result is
    // not used here.
    if (OnClickCallback) OnClickCallback(*this, true);
}

// The icon receives the drag itself, so it passes it on to the strip; without this a drag that
// starts on an icon would not scroll. onPress does the same for the press and its release.
void StoryChapterIcon::onDrag(engine::Vec2 delta) {
    if (gui::UIScrollView* strip = mDragTarget.get()) strip->onDrag(delta);
}

void StoryChapterIcon::onPress(bool pressed) {
    if (gui::UIScrollView* strip = mDragTarget.get()) strip->onPress(pressed);
}

// ---- StoryReviewPopup ----

int StoryReviewPopup::highestChapter(int lastStageId) { return std::max(1, lastStageId - 100); }

int StoryReviewPopup::frameColour(int itemColour) {
    // Tested before the line below, which would otherwise turn -1 into 0 and hide the frame.
    if (itemColour == -1) return 4;
    if (itemColour < 1) return 0;
    return std::min(itemColour, 6);
}

std::vector<StoryReviewPopup::Entry> StoryReviewPopup::arrangeItems(std::vector<Entry> items,
                                                                    int chapterId, int highest) {
    if (chapterId != highest) {
        for (Entry& item : items) item.unlocked = true;
    } else {
        // Searches backwards for the last unlocked item, which must happen before the sort because
        // it relies on table order. With locks open, shut, open, shut, last is 2: items 0 and 1
        // become unlocked, item 2 is marked new and item 3 stays shut. With none open, last stays
        // -1 and nothing changes.
        int last = -1;
        for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
            if (items[static_cast<std::size_t>(i)].unlocked) {
                last = i;
                break;
            }
        }
        for (int i = 0; i < last; ++i) items[static_cast<std::size_t>(i)].unlocked = true;
        if (last >= 0) items[static_cast<std::size_t>(last)].isNew = true;
    }
    // The comic rule applies among unlocked items alone; locked ones follow their id. An open talk
    // 3, an open comic 7 and a locked comic 1 come out as 7, 3, 1. Equal ids keep the order they
    // had.
    std::stable_sort(items.begin(), items.end(), [](const Entry& a, const Entry& b) {
        if (a.unlocked != b.unlocked) return a.unlocked;
        if (a.unlocked && a.IsComic != b.IsComic) return a.IsComic;
        return a.data.ItemId < b.data.ItemId;
    });
    return items;
}

std::vector<StoryReviewPopup::Entry> StoryReviewPopup::chapterItems(int chapterId, int highest) {
    std::vector<Entry> items;
    auto chapters = loader<StoryReiviewConfig>();
    std::shared_ptr<const db_configs::story_review_config> chapter;
    if (chapters)
        for (const auto& row : chapters->getAllRecords())
            if (!chapter && row->chapterid() == chapterId) chapter = row;
    if (!chapter) return items;
    const std::vector<int> ids(chapter->storylist().begin(), chapter->storylist().end());
    StoryManager& stories = StoryManager::Instance();
    // The entries start with the plain record state and no new mark; arrangeItems then applies the
    // chapter's rule.
    for (const StoryItemData& data : GetStoryItemList(ids))
        items.push_back({data, ReviewItem::IsComic(data.StoryId), stories.IsInRecord(data.StoryId), false});
    return arrangeItems(std::move(items), chapterId, highest);
}

void StoryReviewPopup::bindWidgets() {
    m_prev = bindObject("offset/BtnPrev");
    m_next = bindObject("offset/BtnNext");
    m_close = bindObject("offset/BtnClose");
    m_iconTemplate = bindObject("offset/Chapters/IconTemplate");
    m_iconRoot = bindObject("offset/Chapters/Strip/Icons");
    m_strip = bind<gui::UIScrollView>("offset/Chapters/Strip");
    m_itemTemplate = bindObject("offset/Items/ItemTemplate");
    m_itemRoot = bindObject("offset/Items/List/Root");
}

void StoryReviewPopup::bindEvents() {
    onClick(m_prev.get(), [this] { selectItem(false); });
    onClick(m_next.get(), [this] { selectItem(true); });
    onClick(m_close.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
}

void StoryReviewPopup::initialize(const core::BundlePtr& bundle) {
    if (m_iconTemplate) {
        // The template's collider width becomes the spacing of the icons in placeChapterIcons.
        if (auto* box = m_iconTemplate->getComponent<engine::BoxCollider>()) mIconWidth = box->size().x;
        m_iconTemplate->setActive(false);
    }
    if (m_itemTemplate) m_itemTemplate->setActive(false);
    // Remembers where the list rests, so showRows can return it there after the player has
    // scrolled. It must be read before the first CurrentItem, which already writes it back.
    if (m_itemRoot) mTemp = m_itemRoot->transform().localPosition();
    m_highest = highestChapter(guideServices().lastNormalStageId());
    // Comes before CurrentItem, whose refresh needs m_chapterCount for the next arrow and mIcons
    // for the selection mark.
    makeChapterIcons();
    CurrentItem(bundle && bundle->contains("chapterId") ? bundle->getValue<int>("chapterId") : 1);
    placeChapterIcons();
}

void StoryReviewPopup::makeChapterIcons() {
    auto chapters = loader<StoryReiviewConfig>();
    if (!chapters) {
        engine::Log::error("can not find the StoryReiviewConfig");
        return;
    }
    // Set before the widget check, so the arrows still know the number of chapters when no icons
    // can be made.
    m_chapterCount = static_cast<int>(chapters->getAllRecords().size());
    if (!m_iconTemplate || !m_iconRoot) return;
    for (const auto& row : chapters->getAllRecords()) {
        engine::GameObject* go = engine::instantiate(*m_iconTemplate, m_iconRoot.get());
        go->setName("Chapter" + std::to_string(row->chapterid()));
        go->transform().setLocalPosition({0, 0, 0});
        go->transform().setLocalScale({1, 1, 1});
        // The template was hidden in initialize, so a clone has to be switched on.
        go->setActive(true);
        auto* icon = go->getComponent<StoryChapterIcon>();
        if (!icon) continue;
        icon->ChapterId = row->chapterid();
        icon->Select(false);
        icon->setChapterName(row->name());
        icon->setChapterIcon(row->chaptericon());
        icon->setDragTarget(m_strip.get());
        icon->OnClickCallback = [this](StoryChapterIcon& chosen, bool on) { return OnIconItemClick(chosen, on); };
        mIcons[row->chapterid()] = engine::Ref<StoryChapterIcon>(icon);
    }
}

void StoryReviewPopup::placeChapterIcons() {
    for (auto& [chapterId, icon] : mIcons) {
        if (!icon) continue;
        // The place follows the chapter id, not the map position: with a width of 120, chapter 3
        // sits at x 240.
        icon->transform().setLocalPosition({static_cast<float>(chapterId - 1) * mIconWidth, 0, 0});
        const bool open = chapterId <= m_highest;
        if (auto* button = icon->gameObject()->getComponent<gui::UIButton>()) button->setIsEnabled(open);
        else if (auto* box = icon->gameObject()->getComponent<engine::BoxCollider>()) box->setEnabled(open);
    }
}

StoryChapterIcon* StoryReviewPopup::chapterIcon(int chapterId) const {
    auto it = mIcons.find(chapterId);
    return it == mIcons.end() ? nullptr : it->second.get();
}

void StoryReviewPopup::CurrentItem(int chapterId) {
    // Set before the lookup, so the selection mark and arrows move to the new chapter even when it
    // has no rows of its own.
    m_chapter = chapterId;
    auto chapters = loader<StoryReiviewConfig>();
    std::shared_ptr<const db_configs::story_review_config> chapter;
    if (chapters)
        for (const auto& row : chapters->getAllRecords())
            if (!chapter && row->chapterid() == chapterId) chapter = row;
    // A chapter without items keeps the rows shown before, under this chapter's lock rule.
    if (!chapter) {
        engine::Log::error("can not find the StoryReviewData");
        m_items = arrangeItems(std::move(m_items), chapterId, m_highest);
    } else if (chapter->storylist_size() == 0) {
        engine::Log::error("the StoryReviewData's StoryList is null which id is:" + std::to_string(chapterId));
        m_items = arrangeItems(std::move(m_items), chapterId, m_highest);
    } else if (std::vector<Entry> items = chapterItems(chapterId, m_highest); items.empty()) {
        engine::Log::error("can not find the StoryList which chapterId is:" + std::to_string(chapterId));
        m_items = arrangeItems(std::move(m_items), chapterId, m_highest);
    } else {
        m_items = std::move(items);
    }
    refresh();
}

void StoryReviewPopup::refresh() {
    showRows();
    for (auto& [chapterId, icon] : mIcons)
        if (icon) icon->Select(chapterId == m_chapter);
    if (m_prev) m_prev->setActive(m_chapter > 1);
    // Stops at the lower of progress and table size: with highest 7 and 5 chapters, the arrow is
    // hidden on chapter 5.
    if (m_next) m_next->setActive(m_chapter < std::min(m_highest, m_chapterCount));
}

void StoryReviewPopup::showRows() {
    if (m_itemRoot) m_itemRoot->transform().setLocalPosition(mTemp);
    // Hides the whole pool first, so rows left from a longer chapter do not stay visible below a
    // shorter one.
    for (auto& row : m_pool)
        if (row) row->gameObject()->setActive(false);
    m_shown.clear();
    if (!m_itemTemplate || !m_itemRoot) return;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (i >= m_pool.size()) {
            engine::GameObject* go = engine::instantiate(*m_itemTemplate, m_itemRoot.get());
            go->setName("Item" + std::to_string(i));
            go->transform().setLocalScale({1, 1, 1});
            // Stored even when the clone has no ReviewItem, which keeps pool index and item index
            // equal; the check below then skips that row.
            m_pool.emplace_back(go->getComponent<ReviewItem>());
        }
        ReviewItem* row = m_pool[i].get();
        if (!row) continue;
        row->gameObject()->setActive(true);
        // Must come before setLock and setNew, because it sets the lock from the record and clears
        // the new mark.
        row->SetReviewItem(&m_items[i].data);
        row->setLock(!m_items[i].unlocked);
        row->setNew(m_items[i].isNew);
        // Rows go downwards by kItemStep: the third, index 2, is at y -260.
        row->transform().setLocalPosition({0, -kItemStep * static_cast<float>(i), 0});
        m_shown.push_back(m_pool[i]);
    }
}

void StoryReviewPopup::selectItem(bool next) {
    if (m_chapter < 1 || m_chapter > m_chapterCount) return;
    if (m_chapter == 1) {
        if (next && m_highest >= 2) CurrentItem(2);
        return;
    }
    // On the last reachable chapter only the way back works: with highest 4, next on chapter 4
    // does nothing and back shows 3.
    if (m_chapter == m_highest || m_chapter == m_chapterCount) {
        if (!next) CurrentItem(m_chapter - 1);
        return;
    }
    CurrentItem(next ? m_chapter + 1 : m_chapter - 1);
}

bool StoryReviewPopup::OnIconItemClick(StoryChapterIcon& icon, bool) {
    // A tap on the chapter already shown returns early, so the list is not rebuilt and keeps its
    // scroll position.
    if (icon.ChapterId == m_chapter) return false;
    CurrentItem(icon.ChapterId);
    return true;
}

bool StoryReviewPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// showRows and makeChapterIcons fetch ReviewItem and StoryChapterIcon from cloned templates by
// type; registerStoryComponents calls this along with the other story screens.
void registerStoryReviewComponents() {
    engine::ComponentTypes::add<StoryReviewPopup>("StoryReviewPopup");
    engine::ComponentTypes::add<ReviewItem>("ReviewItem");
    engine::ComponentTypes::add<ReviewItemIcon>("ReviewItemIcon");
    engine::ComponentTypes::add<StoryChapterIcon>("StoryChapterIcon");
}

}  // namespace features::guide
