/*
 * Draws the bag as tabs of entries and keeps them in step with PackData. PackPopup pairs the
 * template's pages with the rows of the tab table, and a page's entries are created when its tab
 * is first shown, in batches spread over time. From then on the page keeps its list in PropsData,
 * and bag notices and changes of worn equipment patch that list instead of rebuilding it. An unset
 * PropsData means the page was never built, which is different from an empty list, and the updates
 * skip such pages. Tab changes go through m_wantedTab and refresh, which also redraws the counts
 * and the money.
 */
#include "features/items/pack_popup.h"

#include <algorithm>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/other_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "assets/loading/pools.h"
#include "assets/textures/texture_loader.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/items/pack_detail_popup.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/items_services.h"
#include "features/items/pack_tab_config.h"
#include "features/items/sell_rules.h"
#include "features/items/table_loader_of.h"
#include "gui/button.h"
#include "gui/toggle.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::items {

namespace {

constexpr int kPlayerPack = module_define::E_PLAYER_PACK;
constexpr int kShopPageNormal = 1;
constexpr int kSilver = module_props::NUMERICAL_SILVER;
constexpr int kGold = module_props::NUMERICAL_GOLD;

}  // namespace

// ---- entries ----

void PackItemBase::setItem(const module_props::PBPropsGrid2& grid) {
    // Unpacks the grid for the overload below, which does the work; the position comes from the
    // grid itself, the rest from its props info.
    const module_props::PBPropsInfo& info = grid.props().props_info();
    setItem(info.props_id(), info.props_info_id(), info.props_type(), info.props_num(), grid.pos());
}

void PackItemBase::setItem(int id, int infoId, int type, int num, int pos) {
    ui::CardBase* card = mItemCard.get();
    // Types 8 and 4 get a new card on each call, even for the same item. The reference is cleared
    // along with the destroyed card, so the creation below runs and nothing stale remains if no
    // card can be made.
    if (card && (id != mItemId || type == 8 || type == 4)) {
        engine::destroyNow(card->gameObject());
        card = nullptr;
        mItemCard = nullptr;
    }
    if (card == nullptr) {
        card = ui::CardCreater::CreateCard(id, infoId, type);
        if (card) {
            mItemCard = card;
            // Without an icon root the card hangs directly under the entry. Position and scale are
            // reset after the change of parent, so the card sits at the parent's origin at its
            // full size.
            engine::GameObject* parent = _iconRoot ? _iconRoot.get() : gameObject();
            card->gameObject()->setParent(parent, false);
            card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
            card->gameObject()->transform().setLocalScale(engine::Vec3::one());
            ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardDepth);
            if (gui::UILabel* name = _itemName.get()) {
                name->setText(card->CardName());
                name->setColor(core::ConstDefine::GetColor(card->CardColor()));
            }
        }
    } else if (auto* item = dynamic_cast<ItemCard*>(card)) {
        if (type == 6) {
            item->setFragmentId(infoId);
        } else {
            item->setItemId(infoId);
        }
    }
    if (gui::UILabel* count = _itemNum.get()) {
        // The count's holder is shown only from two pieces up; a single piece carries no number.
        if (engine::GameObject* holder = count->gameObject()->parent()) holder->setActive(num > 1);
        count->setText("×" + core::LanguageUtil::CompressNumber(num));
    }
    mItemId = infoId;
    mType = type;
    mItemNum = num;
    mPos = pos;
}

void PackItemBase::ClearItemCardTex() {
    // Only an ItemCard is cleared; other kinds of card keep what they show. The entry's own id
    // stays, as the card alone is changed.
    if (auto* item = dynamic_cast<ItemCard*>(mItemCard.get())) item->setItemId(0);
}

void PackItemBase::onPress(bool pressed) {
    // Passes the press on to the list so that a drag starting on an entry scrolls it. The test
    // against the entry's own object keeps the message from being delivered back to this handler
    // without end.
    engine::GameObject* root = dragRoot();
    if (root && root != gameObject()) engine::deliver(*root, engine::Message::press(pressed));
}

void PackItemBase::onDrag(engine::Vec2 delta) {
    engine::GameObject* root = dragRoot();
    if (root && root != gameObject()) engine::deliver(*root, engine::Message::drag(delta));
}

engine::GameObject* PackItemBase::listTwoLevelsUp() {
    // Expects the entry to lie in a content object that lies in the list. The result is kept only
    // once found, so an entry asked before it has both parents tries again later.
    if (!mListTwoLevelsUp) {
        engine::GameObject* content = gameObject()->parent();
        engine::GameObject* list = content ? content->parent() : nullptr;
        if (list == nullptr) return nullptr;
        mListTwoLevelsUp = engine::Ref<engine::GameObject>(list);
    }
    return mListTwoLevelsUp.get();
}

void PackItemBase::describe(engine::Fields& f) {
    f.ref("_iconRoot", &PackItemBase::_iconRoot)
        .ref("_itemName", &PackItemBase::_itemName)
        .ref("_itemNum", &PackItemBase::_itemNum);
}

void PackItem::setData(GridPtr grid, bool red, std::function<void(PackItem&)> click) {
    setData(std::move(grid), red);
    // Set after the data, which is fine because drawing never calls it. An empty function gives
    // back the default click, the detail popup.
    mOnPackItemClick = std::move(click);
}

void PackItem::setData(GridPtr grid, bool red) {
    mProp = std::move(grid);
    mRed = red;
    // An entry on a hidden page only remembers its grid and dot; SetCardActive(true) calls this
    // again with both and draws them then.
    if (!mActive || !mProp) return;
    setItem(*mProp);
    // Reads mItemId, so setItem has to come first. An item without a record keeps the kind it had
    // before.
    if (auto record = itemRecordOf(mItemId)) mItemType = static_cast<ItemType>(record->ItemType);
    if (engine::GameObject* dot = _redDot.get()) dot->setActive(red);
    gameObject()->transform().setLocalScale(engine::Vec3::one());
    gameObject()->setActive(true);
    showTip();
}

void PackItem::showTip() {
    gui::UILabel* tip = _tip.get();
    if (tip == nullptr) return;
    std::string suffix;
    // Blueprints, materials and items of the default other type have no word of their own and get
    // Pack_Look_Up. An item without a record in the other table leaves the tip unchanged.
    if (mItemType == ItemType::Blueprint || mItemType == ItemType::Stuff) {
        suffix.clear();
    } else if (mItemType == ItemType::Item) {
        auto others = loader<config::OtherConfig>();
        auto other = others ? others->getOtherData(mItemId) : nullptr;
        if (!other) return;
        if (other->otherType != config::OtherConfig::OtherType::Default)
            suffix = otherTypeName(other->otherType);
    } else {
        suffix = itemTypeName(mItemType);
    }
    tip->setText(core::LanguageUtil::Get("Pack_" + (suffix.empty() ? std::string("Look_Up") : suffix)));
}

void PackItem::SetCardActive(bool active) {
    mActive = active;
    if (active) {
        // Replays the stored grid, which brings back the picture that hiding took away and picks
        // up a grid that was set in the meantime.
        setData(mProp, mRed);
    } else {
        ClearItemCardTex();
    }
}

engine::GameObject* PackItem::dragRoot() {
    engine::GameObject* list = listTwoLevelsUp();
    // Falls back to the entry itself when there is no list, which the handlers above take as
    // nobody to pass the drag to.
    return list ? list : gameObject();
}

void PackItem::onClick() {
    // A callback replaces the default click entirely. Otherwise the position decides what is
    // shown, and the id and count matter only if the bag no longer holds a grid there.
    if (mOnPackItemClick) {
        mOnPackItemClick(*this);
        return;
    }
    PackDetailPopup::showDetailPopup(mItemId, mPos, mItemNum);
}

void PackItem::describe(engine::Fields& f) {
    PackItemBase::describe(f);
    f.ref("_redDot", &PackItem::_redDot).ref("_tip", &PackItem::_tip);
}

// ---- pages ----

int PackPage::tabIndex() const {
    // Before setData has given the page its row the index is -1.
    return mConfig ? mConfig->packtabindex() : -1;
}

// The row must not be null when the page has a tab button, since its name is read for the labels.
// The click goes through a checked reference, so it does nothing once the page is gone.
void PackPage::setData(Row config, std::function<void(int)> callback) {
    mConfig = std::move(config);
    mOnClick = std::move(callback);
    if (gui::UIButton* tab = _tab.get()) {
        for (gui::UILabel* label : tab->gameObject()->getComponentsInChildren<gui::UILabel>(true)) {
            label->setText(mConfig->packtabname());
        }
        engine::Ref<PackPage> self(this);
        m_click = tab->onClicked.subscribe(
            [self] {
                if (self && self->mOnClick) self->mOnClick(self->tabIndex());
            },
            this);
    }
    // Marks the page as not built, so the next time its tab is shown the entries are created.
    PropsData.reset();
}

void PackPage::check(int index) {
    // Called on the pages with the same index, so one comes forward while the others step back. A
    // hidden page is scaled to zero and loses its collider instead of being deactivated, and its
    // entries release their pictures.
    m_current = index == tabIndex();
    engine::GameObject* content = _contentRoot.get();
    if (engine::GameObject* container = content ? content->parent() : nullptr) {
        container->transform().setLocalScale(m_current ? engine::Vec3::one() : engine::Vec3::zero());
        if (auto* collider = container->getComponent<engine::BoxCollider>())
            collider->setEnabled(m_current);
    }
    if (gui::UIButton* tab = _tab.get()) {
        if (auto* toggle = tab->gameObject()->getComponent<gui::UIToggle>())
            toggle->setValue(m_current);
    }
    if (content) {
        for (PackItem* item : content->getComponentsInChildren<PackItem>(true))
            item->SetCardActive(m_current);
    }
}

void PackPage::describe(engine::Fields& f) {
    f.ref("_tab", &PackPage::_tab).ref("_contentRoot", &PackPage::_contentRoot);
}

// ---- the screen ----

void PackPopup::bindWidgets() {
    if (engine::GameObject* proto = _packItem.get()) {
        // The prototype stays hidden and only its copies are switched on. Its collider gives the
        // cell size by which setItemsPos lays out the entries.
        proto->setActive(false);
        if (auto* collider = proto->getComponent<engine::BoxCollider>()) mItemSize = collider->size();
    }
    auto tabs = loader<PackTabConfig>();
    if (!tabs || tabs->getTab().size() != _pages.size()) {
        // The tab table and the template disagree: the screen stays inert.
        return;
    }
    m_inert = false;
    engine::Ref<PackPopup> self(this);
    // Page i belongs to row i of the table, but it is filed under the row's own tab index, which
    // is what clicks and lookups use. That is why the two counts must agree before anything is
    // bound.
    for (size_t i = 0; i < _pages.size(); ++i) {
        PackPage* page = _pages[i].get();
        if (page == nullptr) continue;
        const auto& row = tabs->getTab()[i];
        mPages[row->packtabindex()] = page;
        page->setData(row, [self](int index) {
            if (self) self->SetE_PACK_TYPE(index);
        });
    }
}

void PackPopup::bindEvents() {
    // bindWidgets has to have run, because it clears this flag. An inert screen gets no handlers,
    // though the back key still closes it.
    if (m_inert) return;
    onClick(_btnClose.get(), [this] { onBackKey(); });
    onClick(_btnSell.get(), [this] { onSellClick(); });
    onClick(_btnShop.get(), [] {
        callItemsSlot(itemsServices().shopGetInfo, module_shop::SHOP_TYPE_COMMON, kShopPageNormal);
        ui::PanelManager::Instance().ClosePopup(kPath);
    });
    onClick(_btnAddBag.get(), [this] { onAddBag(); });
    subscribe(core::MsgID::PACK_UPDATE, [this](int32_t, const core::BundlePtr& bundle) {
        // The entries are patched first, because refresh counts the page's list for the tip line.
        // A notice without a bundle only redraws.
        if (bundle) refreshData(bundle->getValue<std::vector<ItemChangeData>>("ChangeList"));
        refresh();
    });
    subscribe(core::MsgID::REFRESH_PACK_LIMIT, [this](int32_t, const core::BundlePtr&) { refresh(); });
    // Putting equipment or keepsakes on or off changes which grids the equipment tab shows,
    // without any need for a bag notice.
    for (int32_t id : {core::MsgID::EQUIP_CHANGE_REFRESH, core::MsgID::TEAM_TOKEN_REFRESH})
        subscribe(id, [this](int32_t, const core::BundlePtr&) { refreshEquip(); });
    subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO,
              [this](int32_t, const core::BundlePtr&) { refresh(); });
}

void PackPopup::onDestroy() {
    // Gives the picture back to the loader, but only if it is a Texture2D.
    gui::UITexture* image = _image.get();
    if (image == nullptr) return;
    if (auto texture = std::dynamic_pointer_cast<engine::Texture2D>(image->mainTexture())) {
        assets::TextureLoader::Unload(texture);
    }
}

void PackPopup::refreshMoney() {
    // The money cells are drawn by a service; until one is installed they stay as they are.
    const auto& refresh = itemsServices().refreshMoneyCell;
    if (!refresh) return;
    if (engine::GameObject* cell = _jinbi.get()) refresh(*cell, kSilver);
    if (engine::GameObject* cell = _gold.get()) refresh(*cell, kGold);
}

void PackPopup::refreshEquip() {
    auto tabs = loader<PackTabConfig>();
    if (!tabs) return;
    const int tab = tabs->checkItemPack(ItemType::Equip);
    PackPage* pg = page(tab);
    // A tab that was never built needs no patching: it will read the current grids when it is
    // first shown.
    if (!pg || !pg->PropsData) return;
    // The equipment tab's grids leave out those worn.
    GridList wanted = tabGrids(*pg);
    auto& list = *pg->PropsData;
    // Entries are matched to grids by position. A match is taken out of wanted, so one grid keeps
    // at most one entry; entries without a match are destroyed. What is left in wanted are the
    // grids that have no entry yet.
    std::erase_if(list, [&wanted](const engine::Ref<PackItem>& entry) {
        auto it = entry ? std::find_if(wanted.begin(), wanted.end(),
                                       [&entry](const GridPtr& g) { return g->pos() == entry->Pos(); })
                        : wanted.end();
        if (it != wanted.end()) {
            wanted.erase(it);
            return false;
        }
        if (entry) engine::destroy(entry->gameObject());
        return true;
    });
    // The rest is still in sorted order, which the insertion by index relies on. With grids A, B,
    // C, D and entries A, C, B goes in at 1, giving A, B, C, and D at 3, the end.
    for (const GridPtr& grid : wanted) InsertOne(grid->pos(), tab, list);
    setItemsPos();
    refresh();
}

void PackPopup::initialize(const core::BundlePtr& bundle) {
    // Only records the tab to open; the first refresh shows it. Without an index it is tab 1.
    m_wantedTab = bundle && bundle->contains("Index") ? bundle->getValue<int>("Index") : 1;
}

void PackPopup::refresh() {
    // Later redraws find both values equal and leave the tab alone, so a bag notice does not
    // switch or rebuild pages.
    if (!m_inert && m_wantedTab != mIndex) showTab(m_wantedTab);
    if (!m_inert) {
        PackPage* current = page(mIndex);
        if (gui::UIButton* sell = _btnSell.get()) {
            sell->gameObject()->setActive(current && current->Config()->containsell() > 0);
        }
        // showTab may have just started a page and left its full count in m_createdCount. The
        // value is used once and set back to -1, which makes later redraws count the list itself.
        setItemNum(m_createdCount);
        m_createdCount = -1;
    }
    refreshMoney();
}

bool PackPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

PackPage* PackPopup::page(int tabIndex) const {
    auto it = mPages.find(tabIndex);
    return it == mPages.end() ? nullptr : it->second.get();
}

void PackPopup::SetE_PACK_TYPE(int index) {
    // A click on the open tab does nothing. Otherwise the wish is stored and refresh does the
    // switch, so a tab opened by click and one opened by the bundle take the same path.
    if (index == mIndex) return;
    m_wantedTab = index;
    refresh();
}

void PackPopup::showTab(int index) {
    // Has to be set before createPageData, which finds its page through mIndex.
    mIndex = index;
    for (const auto& p : _pages) {
        if (PackPage* pg = p.get()) pg->check(index);
    }
    PackPage* current = page(mIndex);
    if (current && !current->PropsData) createPageData();
}

GridList PackPopup::tabGrids(const PackPage& pg) const {
    const auto& types = pg.Config()->packcontentitemtype();
    // Always sorted, because InsertOne takes an entry's place in this list as its place on the
    // page.
    GridList grids = PackData::Instance().GetPropsByTypes(std::vector<int>(types.begin(), types.end()),
                                                          true);
    // Only a tab that includes equipment leaves out worn grids, so the creation, refreshEquip and
    // InsertOne agree on what such a tab contains.
    if (std::find(types.begin(), types.end(), static_cast<int>(ItemType::Equip)) != types.end()) {
        std::erase_if(grids, [](const GridPtr& g) { return PackData::isWorn(*g); });
    }
    return grids;
}

void PackPopup::createPageData() {
    PackPage* current = page(mIndex);
    engine::GameObject* proto = _packItem.get();
    engine::GameObject* parent = current ? current->_contentRoot.get() : nullptr;
    if (!current || !proto || !parent) return;
    const GridList grids = tabGrids(*current);
    // Filled in before any entry exists: it marks the page as built, and the callback below gives
    // up when it finds no list.
    current->PropsData.emplace();
    core::BundlePtr bundle = core::Bundle::create();
    // Later batches read this list rather than the bag, so their indexes still fit after the bag
    // has changed.
    bundle->setValue("Props", grids);
    // Later batches join the page the creation was started for, whichever tab is shown then.
    engine::Ref<PackPage> target(current);
    engine::Ref<PackPopup> self(this);
    assets::AsyncInstantiate::Batch first = assets::AsyncInstantiate::CreateGameObject(
        static_cast<int>(grids.size()), kFirstBatch, kPerFrame, *proto, &parent->transform(),
        bundle,
        [self, target](const std::vector<engine::GameObject*>& objects, int startIndex,
                       core::BundlePtr b) {
            // Popup or page may be gone by the time a batch arrives; the checked references catch
            // that and the batch is dropped.
            if (!self || !target || !target->PropsData) return false;
            const GridList props = b->getValue<GridList>("Props");
            for (size_t i = 0; i < objects.size(); ++i) {
                // Maps a batch onto the whole list: object 3 of a batch starting at 12 shows grid
                // 15.
                const size_t index = static_cast<size_t>(startIndex) + i;
                if (index >= props.size()) break;
                if (PackItem* item = self->itemSetData(props[index], objects[i], nullptr)) {
                    target->PropsData->emplace_back(item);
                }
            }
            self->setItemsPos(*target->PropsData);
            return true;
        });
    // The first batch comes back from the call and is filled here, so the page has entries at
    // once; it may be missing or shorter than the list.
    if (first) {
        for (size_t i = 0; i < first->size() && i < grids.size(); ++i) {
            if (PackItem* item = itemSetData(grids[i], (*first)[i], nullptr)) {
                current->PropsData->emplace_back(item);
            }
        }
    }
    setItemsPos(*current->PropsData);
    // The count line of a page being made counts every grid it will hold.
    m_createdCount = static_cast<int>(grids.size());
}

PackItem* PackPopup::itemSetData(const GridPtr& grid, engine::GameObject* object,
                                 engine::GameObject* parent) {
    if (object == nullptr) return nullptr;
    // Copies made by InsertOne come with a parent and are attached to it without keeping their
    // world position. Batch copies are already under the content and only have their scale reset.
    if (parent) {
        object->setParent(parent, false);
    } else {
        object->transform().setLocalScale(engine::Vec3::one());
    }
    object->setActive(true);
    // Null when the copy has no PackItem, in which case the callers add nothing to the list.
    auto* item = object->getComponent<PackItem>();
    if (item) item->setData(grid, checkItemDot(grid->props().props_info().props_info_id()));
    return item;
}

void PackPopup::setItemsPos(const std::vector<engine::Ref<PackItem>>& items) const {
    for (size_t i = 0; i < items.size(); ++i) {
        if (PackItem* item = items[i].get()) {
            // Two columns centred on x 0, filled row by row downwards. Entry 5 is in column 1, row
            // 2: half a cell to the right and two cells down. An empty reference still takes up
            // its cell.
            item->gameObject()->transform().setLocalPosition(
                {mItemSize.x * (static_cast<float>(i % 2) - 0.5f),
                 -mItemSize.y * static_cast<float>(i / 2), 0});
        }
    }
}

void PackPopup::setItemsPos() const {
    for (const auto& [index, pg] : mPages) {
        if (pg && pg->PropsData) setItemsPos(*pg->PropsData);
    }
}

bool PackPopup::checkItemDot(int id) {
    // The dot marks an item that can be used now: one that needs no other item, or whose related
    // item is held at least once. Kinds other than ItemType::Item never get it, nor do items
    // without a record.
    auto record = itemRecordOf(id);
    if (!record || static_cast<ItemType>(record->ItemType) != ItemType::Item) return false;
    auto others = loader<config::OtherConfig>();
    auto other = others ? others->getOtherData(id) : nullptr;
    if (!other) return false;
    return other->related == 0 || PackData::Instance().GetPropNumById(other->related, true) > 0;
}

void PackPopup::setItemNum(int num) {
    app::PlayerData& player = app::PlayerData::Instance();
    // Worn grids are part of the bag but are not counted against its limit: 50 grids with 8 worn
    // show as 42.
    int shown = PackData::Instance().PropsNum();
    for (const GridPtr& grid : PackData::Instance().GetAllProps(false)) {
        if (PackData::isWorn(*grid)) --shown;
    }
    if (gui::UILabel* count = _itemNum.get()) {
        count->setText(core::LanguageUtil::Get(
            "Common_Number_1",
            {core::LanguageUtil::Get("Common_Num1OfNum2",
                                     {std::to_string(shown), std::to_string(player.bagLimit)})}));
    }
    gui::UILabel* tip = _tip.get();
    if (tip == nullptr) return;
    // With nothing to show, the empty text replaces the tab's tip and the tab's own count is not
    // needed.
    if (shown < 1) {
        tip->setText(core::LanguageUtil::Get("Pack_Empty_Count", {std::to_string(shown)}));
        return;
    }
    PackPage* current = page(mIndex);
    // A negative number asks for the count of entries on the page. A page still being created
    // passes its full count instead, as its list is shorter until the last batch.
    if (num < 0) num = current && current->PropsData ? static_cast<int>(current->PropsData->size()) : 0;
    if (current) {
        tip->setText(core::LanguageUtil::formatComposite(current->Config()->tip(),
                                                         {std::to_string(num)}));
    }
}

void PackPopup::InsertOne(int pos, int tabIndex, std::vector<engine::Ref<PackItem>>& itemList) {
    GridPtr grid = PackData::Instance().GetPropByPos(pos);
    PackPage* pg = page(tabIndex);
    engine::GameObject* proto = _packItem.get();
    // Tests everything before a copy is made, so an early return leaves no stray object behind.
    if (!grid || !pg || !proto || !pg->_contentRoot) return;
    // The bag already holds the new grid, so its index in the sorted list is where the entry
    // belongs. An index past the end of the current list appends.
    const GridList sorted = tabGrids(*pg);
    size_t index = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i]->pos() == pos) {
            index = i;
            break;
        }
    }
    engine::GameObject* object = engine::instantiate(*proto, pg->_contentRoot.get());
    PackItem* item = itemSetData(grid, object, pg->_contentRoot.get());
    if (item == nullptr) return;
    item->gameObject()->transform().setLocalScale(engine::Vec3::one());
    if (index >= itemList.size()) {
        itemList.emplace_back(item);
    } else {
        itemList.insert(itemList.begin() + static_cast<std::ptrdiff_t>(index),
                        engine::Ref<PackItem>(item));
    }
}

void PackPopup::refreshData(const std::vector<ItemChangeData>& changeList) {
    auto tabs = loader<PackTabConfig>();
    for (const ItemChangeData& change : changeList) {
        // The old entry is looked for on all built pages, because a position may now hold an item
        // of another kind that belongs to a different tab.
        for (const auto& [index, pg] : mPages) {
            if (!pg || !pg->PropsData) continue;
            auto& list = *pg->PropsData;
            auto it = std::find_if(list.begin(), list.end(), [&change](const engine::Ref<PackItem>& e) {
                return e && e->Pos() == change.ItemPos;
            });
            // Removing and inserting again serves new and changed grids alike: the fresh entry
            // gets the new count and its place in the sort order. A deleted grid stops after this
            // step.
            if (it != list.end()) {
                engine::destroy((*it)->gameObject());
                list.erase(it);
            }
        }
        auto record = config::DBProtoManager::Instance().GetConfigItem<db_configs::item_config>(
            config::ConfigFile::item_config, change.ItemId);
        if (!record || !tabs) continue;
        const int tab = tabs->checkItemPack(record->itemtype());
        PackPage* pg = page(tab);
        // A page not built yet reads the bag when first shown, so nothing is inserted there.
        if (!pg || !pg->PropsData || change.NotifyType == module_define::E_NOTIFY_DELETE) continue;
        const auto& equipPos = itemsServices().equipTeamPosAtPackPos;
        // An item worn by the team must not come back to the page, even though its grid changed.
        if (equipPos && equipPos(change.ItemPos) >= 0) continue;
        InsertOne(change.ItemPos, tab, *pg->PropsData);
    }
    // Done once after all changes, since each removal or insertion shifts the entries behind it.
    setItemsPos();
}

void PackPopup::onSellClick() {
    GridList list;
    // The rules both decide whether the tab can sell and fill the list for the popup; when they
    // refuse, no popup opens here.
    if (!SellRules::CheckSellItem(mIndex, list)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("SellList", list);
    net::netServices().showPopup("panels/SellPopup", bundle);
}

void PackPopup::onAddBag() {
    // Only sends the request. The count line is redrawn with the player's current limit when
    // REFRESH_PACK_LIMIT is posted.
    net::NetManager::Instance().GameRequest().BagBuyInfo(kPlayerPack);
}

void PackPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.refs("_pages", &PackPopup::_pages)
        .ref("_btnClose", &PackPopup::_btnClose)
        .ref("_btnSell", &PackPopup::_btnSell)
        .ref("_btnShop", &PackPopup::_btnShop)
        .ref("_btnAddBag", &PackPopup::_btnAddBag)
        .ref("_packItem", &PackPopup::_packItem)
        .ref("_itemNum", &PackPopup::_itemNum)
        .ref("_tip", &PackPopup::_tip)
        .ref("_jinbi", &PackPopup::_jinbi)
        .ref("_gold", &PackPopup::_gold)
        .ref("_image", &PackPopup::_image);
}

}  // namespace features::items
