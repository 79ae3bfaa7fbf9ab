/*
 * Fetches the title list, opens the title screen on the answer and keeps its pages in step with
 * the worn title. The popup copies the list out of the bundle, makes one tab per config row and
 * builds a tab's page only when that tab is first shown, keeping it for later visits. A choice
 * changes nothing locally until its reply is posted as TITLE_REFRESH; the popup then rewrites the
 * figure's line, and the pages update the row buttons. Pages share three static stores: background
 * textures by path, rows by title id, and the id of the row last marked as worn.
 */
#include "features/social/title_popup.h"

#include "gui/ui_camera.h"

#include <algorithm>

#include "app/player_data.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/social/title_config.h"
#include "features/social/title_manager.h"
#include "features/social/title_tab_config.h"
#include "gui/atlas.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/toggle.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_define.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::social {

namespace mt = module_title;

namespace {

// Pages are switched by scale, 1 to show and 0 to hide, so a hidden page stays an active object
// and keeps its state. A null object is ignored.
void setScale(engine::GameObject* go, float s) {
    if (go) go->transform().setLocalScale({s, s, s});
}

}  // namespace

// ---- requests and replies ----

bool TitleRequests::TitleListReq() {
    return net::NetManager::Instance().SendPbNetMessage(mt::ID_GET_TITLE_LIST_REQ, mt::PBMsgTitleListReq());
}

// Only sends the wish; PlayerData and the buttons stay as they are until the reply reaches
// TitleTemplate::applyChoice. The result is that of the send, not the server's verdict.
bool TitleRequests::TitleChooseReq(int32_t id) {
    mt::PBMsgChooseTitleReq req;
    req.set_choose_title_id(id);
    return net::NetManager::Instance().SendPbNetMessage(mt::ID_CHOOSE_TITLE_REQ, req);
}

// Both replies are dropped when DataNullChecker refuses them, so the code behind the popup and the
// message gets a "res" that passed it.
void installTitleHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Social, [](net::NetManager& m) {
        m.Register<mt::PBMsgTitleListRes>(
            mt::ID_GET_TITLE_LIST_RES, [](protocol::MessageId, std::shared_ptr<mt::PBMsgTitleListRes> res) {
                if (!net::NetGameReceive::DataNullChecker(res)) return;
                auto bundle = core::Bundle::create();
                // The value is stored as a shared_ptr to const, and TitlePopup::initialize asks
                // the bundle for exactly that type; change both together.
                bundle->setValue("res", std::shared_ptr<const mt::PBMsgTitleListRes>(std::move(res)));
                ui::PanelManager::Instance().ShowPopup(TitlePopup::kPath, bundle);
            });
        m.Register<mt::PBMsgChooseTitleRes>(
            mt::ID_CHOOSE_TITLE_RES, [](protocol::MessageId, std::shared_ptr<mt::PBMsgChooseTitleRes> res) {
                if (!net::NetGameReceive::DataNullChecker(res)) return;
                auto bundle = core::Bundle::create();
                bundle->setValue("res", std::shared_ptr<const mt::PBMsgChooseTitleRes>(std::move(res)));
                // Posted rather than applied here, because the popup and each started page listen
                // separately. The subscribers read "res" with the same const pointer type as
                // stored above.
                core::MsgManager::Instance().SendMsg(core::MsgID::TITLE_REFRESH, bundle);
            });
    });
}

// ---- TitleItem ----

void TitleItem::setData(const mt::PBRoleTitle& title, std::function<void(bool, int)> onShowtip) {
    titleId = title.title().title_id();
    mOnShowtip = std::move(onShowtip);
    owned = title.is_get() != 0;
    auto record = titleRecord(titleId);
    if (!record) return;
    // A picture the atlas lacks keeps the template's.
    const gui::UISpriteData* picture = _titleSpt && _titleSpt->atlas() && !record->titleicon().empty()
                                           ? _titleSpt->atlas()->getSprite(record->titleicon())
                                           : nullptr;
    if (picture) {
        _titleSpt->setSpriteName(record->titleicon());
        _titleSpt->setDimensions(picture->width, picture->height);
    }
    if (title.reamin_time() < 1) {
        ui::setShown(_remainTime.get(), false);
    } else if (_remainLabel) {
        _remainLabel->setText(core::LanguageUtil::Get("Title_Remain_Time:" + std::to_string(title.reamin_time())));
    }
    ShowUseButtons(owned);
    // The handlers are bound once, however often the row is refilled. They read titleId and
    // mOnShowtip when they fire, so a refill needs no new binding.
    if (!m_bound) {
        m_bound = true;
        if (_useBtn) gui::UIEventListener::Get(*_useBtn)->setOnClick([this](engine::GameObject&) { onUse(); });
        if (_goGetBtn) {
            gui::UIEventListener::Get(*_goGetBtn)->setOnClick([this](engine::GameObject&) { onGoGet(); });
        }
        if (_cardRoot) {
            // Releases are passed on as well as presses, since the page hides its tip on the
            // release.
            gui::UIEventListener::Get(*_cardRoot)->setOnPress([this](engine::GameObject&, bool pressed) {
                if (mOnShowtip) mOnShowtip(pressed, titleId);
            });
        }
    }
}

// Picks one of three states. A locked title shows the link button, an owned one shows the in-use
// mark if PlayerData holds its id, and any other owned one shows the use button. With title 7
// worn, owned row 7 gets the mark and owned row 3 the button. PlayerData must therefore hold the
// new id before this is called.
void TitleItem::ShowUseButtons(bool isGet) {
    owned = isGet;
    isUse = titleId == app::PlayerData::Instance().titleId;
    ui::setShown(_goGetBtn.get(), !isGet);
    ui::setShown(_titleUsed.get(), isGet && isUse);
    ui::setShown(_useBtn.get(), isGet && !isUse);
    if (_remainLabel) ui::setShown(_remainLabel->gameObject(), !isGet);
}

void TitleItem::onUse() { TitleRequests::TitleChooseReq(titleId); }

void TitleItem::onGoGet() { TitleManager::TitleLink(titleId); }

void TitleItem::describe(engine::Fields& f) {
    f.ref("_useBtn", &TitleItem::_useBtn)
        .ref("_goGetBtn", &TitleItem::_goGetBtn)
        .ref("_cardRoot", &TitleItem::_cardRoot)
        .ref("_titleUsed", &TitleItem::_titleUsed)
        .ref("_remainTime", &TitleItem::_remainTime)
        .ref("_titleSpt", &TitleItem::_titleSpt)
        .ref("_remainLabel", &TitleItem::_remainLabel);
}

// ---- TitleTabItem ----

void TitleTabItem::setAwardName(const std::string& name) {
    if (_awardName) _awardName->setText(name);
}

// An icon the atlas lacks leaves the template's picture and size alone; a known one is shown at
// the size of its sprite in the atlas.
void TitleTabItem::setAwardIcon(const std::string& icon) {
    if (!_awardImg || !_awardImg->atlas()) return;
    const gui::UISpriteData* data = _awardImg->atlas()->getSprite(icon);
    if (!data) return;
    _awardImg->setSpriteName(icon);
    _awardImg->setDimensions(data->width, data->height);
}

void TitleTabItem::setRedDot(int value) { ui::setShown(_redDot.get(), value > 0); }

// Changes only the look and the flag that onTabClick checks; showing the page is the popup's work.
void TitleTabItem::Select(bool on) {
    m_selected = on;
    ui::setShown(_select.get(), on);
    ui::setShown(_select2.get(), on);
}

// The true marks a real click. The popup passes false when it selects the first tab itself, which
// gets round the check for an already selected tab.
void TitleTabItem::onClick() {
    if (callback) callback(*this, true);
}

void TitleTabItem::describe(engine::Fields& f) {
    f.ref("_awardName", &TitleTabItem::_awardName)
        .ref("_awardImg", &TitleTabItem::_awardImg)
        .ref("_select", &TitleTabItem::_select)
        .ref("_select2", &TitleTabItem::_select2)
        .ref("_redDot", &TitleTabItem::_redDot);
}

// ---- TitleTemplate ----

std::map<std::string, TitleTemplate::TexData>& TitleTemplate::texCache() {
    static std::map<std::string, TexData> cache;
    return cache;
}

// Rows of all built pages by title id, which lets applyChoice reach the old and the new row even
// when they sit on different pages.
std::map<int, engine::Ref<TitleItem>>& TitleTemplate::Titles() {
    static std::map<int, engine::Ref<TitleItem>> titles;
    return titles;
}

// The id of the row last marked as worn. It trails PlayerData's id during a change, and that is
// how applyChoice finds the row to reset.
int& TitleTemplate::titleID() {
    static int id = 0;
    return id;
}

void TitleTemplate::start() {
    const int worn = app::PlayerData::Instance().titleId;
    // With no title worn, the shared id keeps whatever value it had.
    if (worn != 0) titleID() = worn;
    // The handler captures nothing and works on the shared stores. With several pages started it
    // runs once for each of them, which does no harm because applyChoice can be repeated.
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::TITLE_REFRESH, [](int32_t, const core::BundlePtr& b) {
            if (!b || !b->contains("res")) return;
            auto res = b->getValue<std::shared_ptr<const mt::PBMsgChooseTitleRes>>("res");
            if (res) applyChoice(res->choose_title_id());
        });
}

void TitleTemplate::applyChoice(int chosen) {
    auto& titles = Titles();
    // Must come first: ShowUseButtons compares each row with this id. Going from 3 to 7, row 3
    // would otherwise still count as worn and keep its mark.
    app::PlayerData::Instance().titleId = chosen;
    auto old = titles.find(titleID());
    // On a repeated call with the same id the shared id already equals `chosen`, so this step is
    // skipped and only the new row is drawn again. For a choice of 0 this is the step that takes
    // the mark off the old row.
    if (old != titles.end() && old->second && titleID() != chosen) {
        old->second->ShowUseButtons(old->second->owned);
        titleID() = chosen;
    }
    auto now = titles.find(chosen);
    if (now != titles.end() && now->second) {
        // A title that was chosen counts as owned, so a row built as locked switches to the owned
        // look too. It stays under the root it was made in.
        now->second->ShowUseButtons(true);
        titleID() = chosen;
    }
}

// Builds the page's rows from the full title list, keeping those of the tab's title type, and then
// opens the sub-page to show first. The list is the popup's own copy and is sorted in place.
void TitleTemplate::setData(const db_configs::title_tab_config& tab, mt::PBRoleTitleList& list) {
    auto* items = list.mutable_title_list();
    std::stable_sort(items->begin(), items->end(), [](const mt::PBRoleTitle& a, const mt::PBRoleTitle& b) {
        if (!a.has_title() || !b.has_title()) return false;
        auto ra = titleRecord(a.title().title_id()), rb = titleRecord(b.title().title_id());
        if (!ra || !rb) return false;
        // The higher itemorder comes first and equal ones go by the lower id: orders 5, 9 and 5
        // for ids 1, 2 and 3 give 2, 1, 3.
        if (ra->itemorder() != rb->itemorder()) return ra->itemorder() > rb->itemorder();
        return a.title().title_id() < b.title().title_id();
    });
    int unlocked = 0, locked = 0;
    for (const mt::PBRoleTitle& title : *items) {
        if (!title.has_title() || !titleRecord(title.title().title_id())) continue;
        if (title.title().title_type() != tab.titletabtype() || !_item) continue;
        const bool owned = title.is_get() != 0;
        engine::Transform* root = owned ? _itemUnlockRoot.get() : _itemLockRoot.get();
        if (!root) continue;
        engine::GameObject* go = engine::instantiate(*_item->gameObject(), root->gameObject());
        TitleItem* row = go ? go->getComponent<TitleItem>() : nullptr;
        if (!row) continue;
        go->setActive(true);
        // Owned and locked rows are counted apart, because each kind is stacked from the top of
        // its own root.
        int& k = owned ? unlocked : locked;
        // Rows are 105 units apart going down, so the third row of a kind has k = 2 and sits at y
        // = -210.
        go->transform().setLocalPosition({5, -105.0f * k, 0});
        go->transform().setLocalScale({1, 1, 1});
        ++k;
        const int id = title.title().title_id();
        // A copy, which OnTips reads on a press, so the tip doesn't depend on the popup's list
        // that later pages sort again.
        TitleDic[id] = title;
        Titles()[id] = row;
        m_rows.emplace_back(row);
        row->setData(title, [this](bool pressed, int tid) { OnTips(pressed, tid); });
    }
    // Each title type gets its own radio group, such as 24003 for type 3, so the sub-page buttons
    // of one tab's page don't switch off those of another type.
    const int group = kRadioGroupBase + tab.titletabtype();
    if (_tabUnlock) _tabUnlock->setGroup(group);
    if (_tabLock) _tabLock->setGroup(group);
    // Opens on the owned titles when there is at least one row of them, otherwise on the locked
    // ones. setTab is called directly because the toggles' change handlers are subscribed only
    // further down.
    if (unlocked > 0) {
        setTab(TabIndex::unlock);
        if (_tabUnlock) _tabUnlock->setValue(true);
    } else {
        setTab(TabIndex::locked);
        if (_tabLock) _tabLock->setValue(true);
        if (_tabUnlock) _tabUnlock->setValue(false);
    }
    if (_tabUnlock) {
        m_subs += _tabUnlock->onChange.subscribe([this] {
            // A change to off is ignored; only the button that is now on decides which sub-page is
            // shown.
            if (_tabUnlock && _tabUnlock->value()) setTab(TabIndex::unlock);
        }, this);
    }
    if (_tabLock) {
        m_subs += _tabLock->onChange.subscribe([this] {
            if (_tabLock && _tabLock->value()) setTab(TabIndex::locked);
        }, this);
    }
}

void TitleTemplate::setTab(TabIndex index) {
    shownTab = index;
    setScale(_pageLock.get(), index == TabIndex::locked ? 1.0f : 0.0f);
    setScale(_pageUnlock.get(), index == TabIndex::unlock ? 1.0f : 0.0f);
}

// Stacks the page below the popup's depth `m`: background at m - 3, the page itself at m - 2, both
// sub-pages at m - 1. A page without a panel of its own changes nothing.
void TitleTemplate::setPanelDepth(int m) {
    gui::UIPanel* own = gameObject()->getComponent<gui::UIPanel>();
    if (!own) return;
    own->setDepth(m - 2);
    for (engine::GameObject* page : {_pageUnlock.get(), _pageLock.get()}) {
        if (gui::UIPanel* p = page ? page->getComponent<gui::UIPanel>() : nullptr) p->setDepth(m - 1);
    }
    if (TexturePanel) TexturePanel->setDepth(m - 3);
}

void TitleTemplate::setBackgroundPath(const std::string& path) {
    mPath = path;
    if (!_background1 || !_background1->gameObject()->activeInHierarchy()) return;
    auto& cache = texCache();
    auto it = cache.find(path);
    if (it != cache.end()) {
        ++it->second.mRefCount;
        // A loaded texture is shown at once. While it still loads, the page joins the waiters and
        // onTextureLoaded hands it over.
        if (it->second.mTex) {
            showTexture(it->second.mTex);
        } else {
            it->second.waiters.emplace_back(this);
        }
        return;
    }
    // A new entry starts with a count of 1, which stands for this page, so nothing is added here.
    // The page is put among the waiters before the load starts, so an answer arriving within the
    // call would still find it.
    TexData& entry = cache[path];
    entry.loading = true;
    entry.waiters.emplace_back(this);
    // The callback gets the path as its argument and holds no page, so a page may be destroyed
    // while its texture loads.
    assets::TextureLoader::Load<std::string>(
        path, [](std::shared_ptr<engine::Texture2D> tex, std::string p) { onTextureLoaded(p, std::move(tex)); },
        path);
}

void TitleTemplate::onTextureLoaded(const std::string& path, std::shared_ptr<engine::Texture2D> tex) {
    auto& cache = texCache();
    auto it = cache.find(path);
    if (!tex) {
        engine::Log::warning("title page: background " + path + " did not load");
        // Dropping the entry lets a later request for the path start a new load; its waiters keep
        // the template's background.
        if (it != cache.end() && !it->second.mTex) cache.erase(it);
        return;
    }
    if (it == cache.end()) {
        // Every page that asked for it is gone.
        assets::TextureLoader::Unload(tex);
        return;
    }
    it->second.mTex = tex;
    it->second.loading = false;
    // The waiters are taken out of the entry first, so the loop runs on a list of its own and the
    // entry holds no page any longer.
    auto waiters = std::move(it->second.waiters);
    it->second.waiters.clear();
    for (auto& page : waiters) {
        // Skips a page that is gone or whose onDestroy has already run.
        if (page && !page->mDestroy) page->showTexture(tex);
    }
}

void TitleTemplate::showTexture(const std::shared_ptr<engine::Texture2D>& tex) {
    if (_background1) _background1->setMainTexture(tex);
}

// A release hides the box whatever the id. A press fills it from the page's copy of the title at
// the last touch position, with 0 as remaining time.
void TitleTemplate::OnTips(bool pressed, int id) {
    TitleTips* tips = _tips.get();
    if (tips == nullptr) return;
    if (!pressed) {
        tips->hideNow();
        return;
    }
    auto it = TitleDic.find(id);
    if (it == TitleDic.end() || !it->second.has_title()) return;
    const module_title::PBTitleInfo& info = it->second.title();
    tips->setData(id, 0, info.property(), info.title_process(), gui::UICamera::lastTouchPosition());
}

void TitleTemplate::onDestroy() {
    mDestroy = true;
    auto& cache = texCache();
    auto it = mPath.empty() ? cache.end() : cache.find(mPath);
    if (it != cache.end()) {
        auto& w = it->second.waiters;
        // Removes this page, and any reference that has become empty, so a texture that arrives
        // later is not handed to it.
        w.erase(std::remove_if(w.begin(), w.end(), [this](const auto& r) { return !r || r.get() == this; }),
                w.end());
        // When the count runs out, the texture is unloaded and the entry erased. If it is still
        // loading there is nothing to unload yet; onTextureLoaded then finds no entry and unloads
        // the texture on arrival.
        if (--it->second.mRefCount <= 0) {
            if (it->second.mTex) assets::TextureLoader::Unload(it->second.mTex);
            cache.erase(it);
        }
    }
    Titles().clear();
    m_subs.reset();
}

void TitleTemplate::describe(engine::Fields& f) {
    f.ref("_item", &TitleTemplate::_item)
        .ref("_itemUnlockRoot", &TitleTemplate::_itemUnlockRoot)
        .ref("_itemLockRoot", &TitleTemplate::_itemLockRoot)
        .ref("_pageUnlock", &TitleTemplate::_pageUnlock)
        .ref("_pageLock", &TitleTemplate::_pageLock)
        .ref("_tabUnlock", &TitleTemplate::_tabUnlock)
        .ref("_tabLock", &TitleTemplate::_tabLock)
        .ref("_background1", &TitleTemplate::_background1)
        .ref("TexturePanel", &TitleTemplate::TexturePanel)
        .ref("_tips", &TitleTemplate::_tips);
}

// ---- TitlePopup ----

void TitlePopup::bindEvents() {
    onClick(_btnClose.get(), [this] { close(); });
    onClick(_leftBtn.get(), [this] { selectItem(false); });
    onClick(_rightBtn.get(), [this] { selectItem(true); });
    if (titleTabItem) {
        // The width of the tab template's press area becomes the step between tabs in initialize.
        // The template itself is then hidden, and its copies are switched on one by one.
        if (auto* box = titleTabItem->gameObject()->getComponent<engine::BoxCollider>()) mIconSize = box->size().x;
        titleTabItem->gameObject()->setActive(false);
    }
    // Only the figure's line is updated here; the rows follow through the pages' own
    // subscriptions.
    subscribe(core::MsgID::TITLE_REFRESH, [this](int32_t, const core::BundlePtr& b) {
        if (!b || !b->contains("res")) return;
        auto res = b->getValue<std::shared_ptr<const mt::PBMsgChooseTitleRes>>("res");
        if (res) setTalk(res->choose_title_id());
    });
}

void TitlePopup::initialize(const core::BundlePtr& bundle) {
    std::shared_ptr<const mt::PBMsgTitleListRes> res;
    if (bundle && bundle->contains("res")) res = bundle->getValue<std::shared_ptr<const mt::PBMsgTitleListRes>>("res");
    // Without a list, or with an empty one, the screen gets no tabs and no page, and the figure's
    // line stays as the template has it.
    if (!res || !res->has_title_list() || res->title_list().title_list_size() == 0) return;
    // Copied because the reply is const and shared, while each page sorts the list it is given.
    titleList = res->title_list();
    auto tabs = config::ProtoManager::Instance().getProto<TitleTabConfig>();
    if (tabs && titleTabItem && _tabRoot) {
        for (const auto& tab : tabs->getAllTitleTabConfigData()) {
            engine::GameObject* go = engine::instantiate(*titleTabItem->gameObject(), _tabRoot->gameObject());
            TitleTabItem* item = go ? go->getComponent<TitleTabItem>() : nullptr;
            if (!item) continue;
            go->transform().setLocalScale({1, 1, 1});
            // Placed by tab id, which counts from 1: with a width of 120, tab 1 is at x = 0 and
            // tab 3 at x = 240.
            go->transform().setLocalPosition({mIconSize * (tab->titletabid() - 1), 0, 0});
            go->setActive(true);
            item->awardId = tab->titletabid();
            item->Select(false);
            item->setAwardName(tab->titletabname());
            item->setAwardIcon(tab->titletabicon());
            item->callback = [this](TitleTabItem& t, bool click) { return onTabClick(t, click); };
            // The first tab made is the one the screen opens on.
            if (mTabItems.empty()) mCurAwardId = item->awardId;
            mTabItems.emplace_back(item);
        }
    }
    for (auto& tab : mTabItems) {
        if (tab && tab->awardId == mCurAwardId) onTabClick(*tab, false);
    }
    setTalk(titleList.choose_title_id());
}

// Id 0 and an id without a record both give the "no title" line. A record with an empty name
// leaves the present text standing.
void TitlePopup::setTalk(int chosen) {
    if (!_talk) return;
    auto record = chosen != 0 ? titleRecord(chosen) : nullptr;
    if (record) {
        if (!record->titlename().empty()) {
            _talk->setText(core::LanguageUtil::Get("Title_Current_Title", {record->titlename()}));
        }
    } else {
        _talk->setText(core::LanguageUtil::Get("Title_No_Title"));
    }
}

// Selects a tab and shows its page. False means nothing was done: the tab has no id yet, or it was
// clicked while already selected. All tabs are gone through so that exactly those with the chosen
// id are lit, and mCurIndex is kept for the arrow buttons.
bool TitlePopup::onTabClick(TitleTabItem& award, bool click) {
    if (award.awardId == -1 || (click && award.selected())) return false;
    for (size_t i = 0; i < mTabItems.size(); ++i) {
        if (!mTabItems[i]) continue;
        const bool on = mTabItems[i]->awardId == award.awardId;
        mTabItems[i]->Select(on);
        if (on) mCurIndex = static_cast<int>(i);
    }
    setBattleData(award.awardId, click);
    mCurAwardId = award.awardId;
    return true;
}

void TitlePopup::selectItem(bool next) {
    // The arrows stop at both ends: with five tabs, "next" on index 4 gives 5 and "previous" on
    // index 0 gives -1, and both are ignored.
    const int target = mCurIndex + (next ? 1 : -1);
    if (target < 0 || target >= static_cast<int>(mTabItems.size())) return;
    if (mTabItems[target]) onTabClick(*mTabItems[target], true);
}

// Shows the tab's page, building it on the first visit. Later visits only scale the kept page back
// up, so its rows and chosen sub-page are as they were left.
void TitlePopup::setBattleData(int tabId, bool click) {
    if (click && preItem) setScale(preItem->gameObject(), 0);
    TitleTemplate* page = nullptr;
    auto cached = pages.find(tabId);
    if (cached != pages.end() && cached->second) {
        page = cached->second.get();
    } else {
        auto tabs = config::ProtoManager::Instance().getProto<TitleTabConfig>();
        auto tab = tabs ? tabs->getTitleTabConfigData(tabId) : nullptr;
        if (!tab || tab->titleurl().empty() || !_itemRoot) return;
        engine::GameObject* go =
            engine::Templates::instantiate("panels/title/" + tab->titleurl(), _itemRoot->gameObject());
        page = go ? go->getComponent<TitleTemplate>() : nullptr;
        if (!page) {
            engine::Log::error("title screen: no page template panels/title/" + tab->titleurl());
            // A template without the page component is of no use, so the object just made is
            // removed at once and nothing is stored for the tab.
            if (go) engine::destroyNow(go);
            return;
        }
        page->setData(*tab, titleList);
        page->setBackgroundPath(tab->backgroundpath());
        engine::Resources::unloadUnusedAssets();
        pages[tabId] = page;
    }
    page->transform().setLocalPosition({0, 0, 0});
    setScale(page->gameObject(), 1);
    // Needed for a page built just now, since SetDepth only reaches pages that existed when it
    // ran.
    page->setPanelDepth(mDepth);
    preItem = page;
}

// Spreads the panels around depth + 8. For a depth of 100, mDepth is 108: frame 104, figure and
// page backgrounds 105, pages 106, sub-pages 107, the popup's own panel 108 and the award panel
// 109. A new panel has to fit into this order, together with the offsets in
// TitleTemplate::setPanelDepth.
void TitlePopup::SetDepth(int depth) {
    if (mDepth == depth + 8) return;
    mDepth = depth + 8;
    if (auto* panel = gameObject()->getComponent<gui::UIPanel>()) panel->setDepth(mDepth);
    if (_awardPanel) _awardPanel->setDepth(mDepth + 1);
    if (_npcTalk) _npcTalk->setDepth(mDepth - 3);
    // The frame (with the mask) goes below the talking figure and the pages' panels, which
    // start at mDepth - 3, and above the popup opened before this one.
    if (_framePanel) _framePanel->setDepth(mDepth - 4);
    // Hidden pages are moved too, so they are already at the right depth when their tab is opened
    // again.
    for (auto& [id, page] : pages) {
        if (page) page->setPanelDepth(mDepth);
    }
}

void TitlePopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool TitlePopup::onBackKey() {
    close();
    return true;
}

void TitlePopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_btnClose", &TitlePopup::_btnClose)
        .ref("_leftBtn", &TitlePopup::_leftBtn)
        .ref("_rightBtn", &TitlePopup::_rightBtn)
        .ref("titleTabItem", &TitlePopup::titleTabItem)
        .ref("_tabRoot", &TitlePopup::_tabRoot)
        .ref("_itemRoot", &TitlePopup::_itemRoot)
        .ref("_awardPanel", &TitlePopup::_awardPanel)
        .ref("_npcTalk", &TitlePopup::_npcTalk)
        .ref("_framePanel", &TitlePopup::_framePanel)
        .ref("_talk", &TitlePopup::_talk);
}

}  // namespace features::social
