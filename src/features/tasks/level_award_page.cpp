/*
 * Builds the level award page, along with the row and card components that the award list page
 * uses too. Level tasks from ActiveData pass through levelAwardRows, which picks the open ones, to
 * createItem, which clones a row and fills in its state, cards and requirement. Clicks run the
 * other way: a row's button or card calls a callback set by the page, which sends a claim or opens
 * a preview. When TASK_LIST_REFRESH arrives, onTaskRefresh updates the rows, removes a finished
 * one and adds open tasks not yet shown. A separate component fits the clip region and positions
 * to the screen height.
 */
#include "features/tasks/level_award_page.h"

#include <algorithm>

#include "assets/textures/texture_loader.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/promotion_popup.h"
#include "features/base/layer_services.h"
#include "features/guide/guide_records.h"
#include "features/tasks/task_list.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/texture_widget.h"
#include "gui/widget.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::tasks {

namespace {
// Limits both the first fill and the open tasks looked at on a refresh. The two have to agree, or
// a refresh would add rows the first fill had left out.
constexpr std::size_t kMaxRows = 7;
// Matches the three item roots listed in setAwardIds; a higher number needs another root there.
constexpr int kMaxCards = 3;
// Rows that ever started in this process; the first registers the guide's key. Back to 0 with
// the layer's reset.
int& btbase() {
    static int counter = 0;
    return counter;
}
[[maybe_unused]] const bool kFiledBtbase =
    base::services().onReset("features::AwardTemplateListItem btbase", [] { btbase() = 0; });
bool guiding() { return guide::GuideManager::Instance().IsGuiding(); }
}  // namespace

// Takes the list by value so that sorting leaves the caller's order alone. For example, tasks 8
// and 3 that both need level 10 come out as 3, 8, after a task that needs level 5.
std::vector<module_task::PBTaskInfo> levelAwardRows(std::vector<module_task::PBTaskInfo> tasks) {
    // Equal levels keep an order by task id, so the sort is a strict order.
    std::sort(tasks.begin(), tasks.end(), [](const auto& a, const auto& b) {
        if (a.need_value() != b.need_value()) return a.need_value() < b.need_value();
        return a.task_id() < b.task_id();
    });
    std::vector<module_task::PBTaskInfo> rows;
    for (const auto& t : tasks) {
        // Ended tasks are passed over before the limit is counted, so they use up no place: of ten
        // tasks with four ended, the other six are all returned.
        if (t.task_statu() == module_task::TASK_END) continue;
        rows.push_back(t);
        if (rows.size() >= kMaxRows) break;
    }
    return rows;
}

// ---- the reward card ----

void AwardTemplateListItemCard::describe(engine::Fields& f) {
    f.ref("_itemName", &AwardTemplateListItemCard::_itemName)
        .ref("_cardRoot", &AwardTemplateListItemCard::_cardRoot)
        .ref("_dragPanel", &AwardTemplateListItemCard::_dragPanel)
        .ref("_count", &AwardTemplateListItemCard::_count);
}

std::string AwardTemplateListItemCard::countText(int type, int num) {
    // For fashion the number is a duration in days, and 0 means it is kept forever. For all other
    // types it is a quantity, where 0 has no special meaning.
    if (type == module_props::DROP_TYPE_FASHION) {
        if (num == 0) return core::LanguageUtil::Get("Fashion_Forever");
        return core::LanguageUtil::Get("Fashion_Days", {core::LanguageUtil::CompressNumber(num)});
    }
    return core::LanguageUtil::Get("Common_Multiply", {core::LanguageUtil::CompressNumber(num)});
}

void AwardTemplateListItemCard::setCard(int id, int infoId, int type, int num) {
    itemId = infoId;
    ui::CardBase* card = ui::CardCreater::CreateCard(id, infoId, type);
    // The card may be null, and then the root stays empty. Position and scale are set after the
    // parent because they are relative to it.
    if (card && _cardRoot) {
        card->transform().setParent(&_cardRoot->transform(), false);
        card->transform().setLocalPosition(engine::Vec3::zero());
        card->transform().setLocalScale({1, 1, 1});
        ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), 8);
    }
    // This return covers the count as well: without a name label, neither text is set.
    if (!_itemName) return;
    if (_count) _count->setText(countText(type, num));
    if (card) _itemName->setText(card->CardName());
}

void AwardTemplateListItemCard::onDrag(engine::Vec2 delta) {
    // The card hands the drag on to _dragPanel, so a drag that starts on a card can still move
    // that panel. Without one the drag is dropped.
    if (_dragPanel) engine::deliver(*_dragPanel, engine::Message::drag(delta));
}

void AwardTemplateListItemCard::onPress(bool pressed) {
    // Press and release are both passed on, so the panel sees the start and the end of the touch
    // around its drags.
    if (_dragPanel) engine::deliver(*_dragPanel, engine::Message::press(pressed));
}

void AwardTemplateListItemCard::onClick() {
    if (onClicked) onClicked();
}

// ---- a row ----

void AwardTemplateListItem::describe(engine::Fields& f) {
    f.ref("_requirement", &AwardTemplateListItem::_requirement)
        .ref("_itemRoot0", &AwardTemplateListItem::_itemRoot0)
        .ref("_itemRoot1", &AwardTemplateListItem::_itemRoot1)
        .ref("_itemRoot2", &AwardTemplateListItem::_itemRoot2)
        .ref("_isFinish", &AwardTemplateListItem::_isFinish)
        .ref("_btnOk", &AwardTemplateListItem::_btnOk)
        .ref("_item", &AwardTemplateListItem::_item)
        .ref("_btnBackground", &AwardTemplateListItem::_btnBackground);
}

// Shows one of three states: ended has the mark and no button, complete has a coloured, enabled
// button, and in progress has the same button grey and disabled. m_statu is what onGetAward and
// onPreview read later, so state changes should go through here.
void AwardTemplateListItem::setStatu(int32_t statu) {
    switch (statu) {
        case module_task::TASK_END:
            ui::setShown(_isFinish, true);
            ui::setShown(_btnOk, false);
            break;
        case module_task::TASK_COMPLATE:
        case module_task::TASK_ING: {
            const bool done = statu == module_task::TASK_COMPLATE;
            ui::setShown(_isFinish, false);
            ui::setShown(_btnOk, true);
            if (_btnBackground) _btnBackground->setSaturation(done ? 1.f : 0.f);
            if (_btnOk) _btnOk->setIsEnabled(done);
            break;
        }
        default:
            // An unknown state changes neither the widgets nor m_statu, so the two still agree.
            return;
    }
    m_statu = statu;
}

void AwardTemplateListItem::setAwardIds(const module_drop::PBDropList& awards) {
    // The whole list is kept, not just the three awards shown, because the preview lists all of
    // them.
    m_awards = awards;
    if (!_item) return;
    // The template has to be active while it is cloned and is hidden again at the end. Cards are
    // added without removing earlier ones, so this is meant to be called once per row, as both
    // pages do.
    _item->setActive(true);
    engine::GameObject* slots[kMaxCards] = {_itemRoot0.get(), _itemRoot1.get(), _itemRoot2.get()};
    for (int i = 0; i < kMaxCards && i < awards.props_list_size(); ++i) {
        // A missing root skips its award and does not shift the others: without the second root,
        // awards 1 and 3 are still shown in their own places.
        if (!slots[i]) continue;
        const module_props::PBPropsInfo& p = awards.props_list(i);
        engine::GameObject* go = engine::instantiate(*_item, slots[i]);
        go->transform().setLocalPosition(engine::Vec3::zero());
        go->transform().setLocalScale({1, 1, 1});
        if (auto* card = go->getComponent<AwardTemplateListItemCard>()) {
            card->setCard(p.props_id(), p.props_info_id(), p.props_type(), p.props_num());
            engine::Ref<AwardTemplateListItem> self(this);
            // onClickCard is looked up at the click, so the page can set it after the cards are
            // made. Where it is not set, as in the award list, a click on a card does nothing.
            card->onClicked = [self] {
                if (self && self->onClickCard) self->onClickCard(*self);
            };
        }
    }
    _item->setActive(false);
}

void AwardTemplateListItem::setRequirement(const std::string& text) {
    m_requirement = text;
    if (_requirement) _requirement->setText(text);
}

void AwardTemplateListItem::start() {
    // The guard keeps a repeated start from subscribing twice, which would claim twice on one
    // click.
    if (_btnOk && m_clicks.empty()) {
        engine::Ref<AwardTemplateListItem> self(this);
        m_clicks += _btnOk->onClicked.subscribe([self] {
            if (self) self->getAward();
        });
    }
    // The counter goes up for each started row of either page, and only the row that finds it at 0
    // registers the key, so the key names one button.
    if (btbase()++ == 0 && _btnOk) ui::ButtonBase::Creat(_btnOk->gameObject(), "award_awarditem_1");
}

void AwardTemplateListItem::getAward() {
    // The page's callback runs first, so the claim is under way before the guide is told to move
    // on.
    if (onClickOk) onClickOk(*this);
    if (guiding()) core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
}

// ---- the page ----

void AwardTemplateLevel::describe(engine::Fields& f) {
    activities::HubPage::describe(f);
    f.ref("_embellish", &AwardTemplateLevel::_embellish)
        .ref("_itemRoot", &AwardTemplateLevel::_itemRoot)
        .ref("_awardItem", &AwardTemplateLevel::_awardItem)
        .ref("_Panel", &AwardTemplateLevel::_Panel)
        .ref("_contentPanel", &AwardTemplateLevel::_contentPanel);
}

void AwardTemplateLevel::setPanelDepth(int mainDepth) {
    if (_contentPanel) _contentPanel->setDepth(mainDepth - 1);
    if (_Panel) _Panel->setDepth(mainDepth - 2);
}

void AwardTemplateLevel::setData(const activities::AwardPopup::AwardClass& info) {
    // The callbacks below may run after the page is gone, so they hold this handle and test it.
    engine::Ref<AwardTemplateLevel> self(this);
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::TASK_LIST_REFRESH,
        [self](int32_t, const core::BundlePtr&) {
            if (self) self->onTaskRefresh();
        },
        gameObject(), "AwardTemplateLevel");
    assets::TextureLoader::Load<int>(
        kEmbellish,
        [self](std::shared_ptr<engine::Texture2D> texture, int) {
            if (!texture) return;
            // The texture can arrive after the page was destroyed. onDestroy can no longer release
            // it then, so it is unloaded right here.
            if (!self) {
                assets::TextureLoader::Unload(texture);
                return;
            }
            // The page holds one texture at a time: the previous one is released before the new
            // one takes its place.
            if (self->mEmbellish) assets::TextureLoader::Unload(self->mEmbellish);
            self->mEmbellish = texture;
            if (self->_embellish) self->_embellish->setMainTexture(texture);
        },
        0);
    mAwardRequirement = info.awardRequirement;
    ui::setShown(_awardItem, false);
    const activities::ActiveData::LevelTasks* tasks =
        activities::ActiveData::Instance().getLevelTaskInfo();
    // With no level tasks loaded the page stays without rows; the texture and the requirement text
    // are already taken care of.
    if (!tasks) return;
    for (const module_task::PBTaskInfo& task : levelAwardRows(*tasks)) createItem(task);
    if (!perGo.empty()) calcPosition();
}

// Appends one row at the end of perGo and leaves its position to calcPosition(), which callers run
// after adding their rows. Nothing is added when the template, its root or the row component is
// missing.
void AwardTemplateLevel::createItem(const module_task::PBTaskInfo& task) {
    if (!_awardItem || !_itemRoot) return;
    engine::GameObject* go = engine::instantiate(*_awardItem, _itemRoot.get());
    go->setName("Award" + std::to_string(task.task_id()));
    go->setActive(true);
    go->transform().setLocalScale({1, 1, 1});
    auto* row = go->getComponent<AwardTemplateListItem>();
    if (!row) {
        engine::destroyNow(go);
        return;
    }
    row->awardItemId = task.task_id();
    row->setStatu(task.task_statu());
    row->setAwardIds(task.reward());
    // The event's text gets the needed level as its only argument.
    row->setRequirement(core::LanguageUtil::formatComposite(mAwardRequirement, {std::to_string(task.need_value())}));
    engine::Ref<AwardTemplateLevel> self(this);
    row->onClickOk = [self](AwardTemplateListItem& r) {
        if (self) self->onGetAward(r);
    };
    row->onClickCard = [self](AwardTemplateListItem& r) {
        if (self) self->onPreview(r);
    };
    perGo.emplace_back(row);
    // The number in the key is taken after the row was appended, so the first row made is
    // level_award_get_1, not 0.
    if (row->_btnOk)
        ui::ButtonBase::Creat(row->_btnOk->gameObject(), "level_award_get_" + std::to_string(perGo.size()));
}

// Places the rows by their index in perGo, the first at 0 and each next one kRowStep lower.
// Running it again after a row was erased closes the gap that row left.
void AwardTemplateLevel::calcPosition() {
    for (std::size_t i = 0; i < perGo.size(); ++i)
        if (perGo[i]) perGo[i]->transform().setLocalPosition({0, -kRowStep * static_cast<float>(i), 0});
}

void AwardTemplateLevel::onGetAward(AwardTemplateListItem& row) {
    const int32_t id = row.awardItemId;
    // The guard returns false when it does not send, and then the guide does not move on either.
    // The id is captured by value because the row may be destroyed by a refresh.
    if (!m_claimGuard.send([id] { task_request::CompleteTaskReq(id); })) return;
    if (guiding()) core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
}

void AwardTemplateLevel::onPreview(AwardTemplateListItem& row) {
    activities::GiftPreview preview;
    preview.title = row.requirement();
    const int32_t statu = row.statu();
    // The preview counts states in its own way: 1 can be claimed, 2 is ended, and 0 is everything
    // else.
    preview.status = statu == module_task::TASK_COMPLATE ? 1 : statu == module_task::TASK_END ? 2 : 0;
    // The preview's button repeats the text of the row's button; with no button or label its text
    // stays at the default.
    if (row._btnOk)
        if (auto* label = row._btnOk->gameObject()->getComponentInChildren<gui::UILabel>())
            preview.ok = label->text();
    const auto& list = row.awards().props_list();
    preview.props.assign(list.begin(), list.end());
    engine::Ref<AwardTemplateLevel> self(this);
    engine::Ref<AwardTemplateListItem> claimed(&row);
    // A refresh can remove the row while the preview is open, so both the page and the row are
    // tested before claiming.
    preview.claim = [self, claimed] {
        if (self && claimed) self->onGetAward(*claimed);
    };
    activities::showGiftPreview(std::move(preview));
}

void AwardTemplateLevel::onTaskRefresh() {
    // A refresh only changes a page that already has rows.
    if (perGo.empty()) return;
    const activities::ActiveData::LevelTasks* levels =
        activities::ActiveData::Instance().getLevelTaskInfo();
    if (!levels) return;
    const CachedTaskData& cache = CachedTaskData::Instance();
    for (auto it = perGo.begin(); it != perGo.end(); ++it) {
        AwardTemplateListItem* row = it->get();
        if (!row) continue;
        const module_task::PBTaskInfo* task = cache.GetTaskInfo(row->awardItemId);
        // A task the cache does not know leaves its row as it was.
        if (!task) continue;
        if (task->task_statu() == module_task::TASK_END) {
            // The object is destroyed before its handle is erased, as the handle is how it is
            // reached. Erasing invalidates the iterator, so the loop has to be left here.
            engine::destroyNow(row->gameObject());
            perGo.erase(it);
            break;
        }
        row->setStatu(task->task_statu());
    }
    // Counts open tasks, not rows, up to the same limit as the first fill. With eight tasks listed
    // in level order and the first just ended, tasks 2 to 8 are the seven open ones; 2 to 7 are
    // already shown, so only 8 gets a new row, at the end.
    std::size_t open = 0;
    for (const module_task::PBTaskInfo& task : *levels) {
        if (open >= kMaxRows) break;
        if (task.task_statu() == module_task::TASK_END) continue;
        ++open;
        const bool shown = std::any_of(perGo.begin(), perGo.end(),
                                       [&](const auto& r) { return r && r->awardItemId == task.task_id(); });
        if (!shown) createItem(task);
    }
    if (!perGo.empty()) calcPosition();
}

void AwardTemplateLevel::onDestroy() {
    activities::HubPage::onDestroy();
    // Releases the texture taken over in setData; clearing the pointer keeps it from being
    // unloaded a second time.
    if (mEmbellish) assets::TextureLoader::Unload(mEmbellish);
    mEmbellish = nullptr;
}

// ---- the screen fit ----

void AwardTemplateFixPanelClippingSize::describe(engine::Fields& f) {
    f.ref("_background", &AwardTemplateFixPanelClippingSize::_background)
        .ref("_itemRoot", &AwardTemplateFixPanelClippingSize::_itemRoot)
        .ref("_embellish", &AwardTemplateFixPanelClippingSize::_embellish)
        .ref("_panel", &AwardTemplateFixPanelClippingSize::_panel)
        .value("_clipping960", &AwardTemplateFixPanelClippingSize::_clipping960)
        .value("_clipping1136", &AwardTemplateFixPanelClippingSize::_clipping1136)
        .value("_embellishPosY", &AwardTemplateFixPanelClippingSize::_embellishPosY)
        .value("_backgroundPosY", &AwardTemplateFixPanelClippingSize::_backgroundPosY)
        .value("_itemRootPosY", &AwardTemplateFixPanelClippingSize::_itemRootPosY);
}

float AwardTemplateFixPanelClippingSize::lerp(engine::Vec2 ends, float f) {
    // The factor is held between 0 and 1, so results never leave the two ends: {100, 200} gives
    // 125 at 0.25 and 200 at 1.5.
    const float t = std::clamp(f, 0.f, 1.f);
    return ends.x + (ends.y - ends.x) * t;
}

float AwardTemplateFixPanelClippingSize::FixPanelClipping() {
    auto* config = gameObject()->getComponentInParent<ui::UIConfig>();
    // Without a UIConfig above this object, a 640 by 960 screen is assumed.
    const float height = config ? config->FixedScreenHeight() : 960.f;
    const float width = config ? config->FixedScreenWidth() : 640.f;
    factor = fitFactor(height);
    if (gui::UIPanel* panel = _panel.get()) {
        const engine::Vec4 region = panel->baseClipRegion();
        // The region keeps its x and takes the screen's width. Each clipping pair holds the
        // region's y in its x and the height in its y, so the pairs are crossed here to blend like
        // with like.
        panel->setBaseClipRegion({region.x, lerp({_clipping960.x, _clipping1136.x}, factor), width,
                                  lerp({_clipping960.y, _clipping1136.y}, factor)});
    }
    // Changes only y, keeping x and z as laid out. In each pair, x is the position at factor 0 and
    // y the position at factor 1.
    auto moveY = [this](engine::GameObject* go, engine::Vec2 ends) {
        if (!go) return;
        engine::Vec3 p = go->transform().localPosition();
        p.y = lerp(ends, factor);
        go->transform().setLocalPosition(p);
    };
    moveY(_embellish.get(), _embellishPosY);
    moveY(_background.get(), _backgroundPosY);
    // Unlike the two objects above, the item root has its x and z set to 0.
    if (_itemRoot) _itemRoot->transform().setLocalPosition({0, lerp(_itemRootPosY, factor), 0});
    return factor;
}

// Also adds the row and card types that the award list page looks up on its clones.
void registerLevelAwardComponents() {
    engine::ComponentTypes::add<AwardTemplateLevel>("AwardTemplateLevel");
    engine::ComponentTypes::add<AwardTemplateListItem>("AwardTemplateListItem");
    engine::ComponentTypes::add<AwardTemplateListItemCard>("AwardTemplateListItemCard");
    engine::ComponentTypes::add<AwardTemplateFixPanelClippingSize>("AwardTemplateFixPanelClippingSize");
}

}  // namespace features::tasks
