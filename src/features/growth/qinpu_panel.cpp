/*
 * Shows the score poems as a column of selectable items with a bottom block for the selected one,
 * and sends the unlock or upgrade request. The panel builds one item per table row, all starting
 * as locked, and refresh then applies the held poems and redraws the bottom block. Selecting an
 * item moves the mark, places the column and fills the block from the item's node. Replies arrive
 * as messages after the cache has been updated; the panel copies the poems again, refreshes, and
 * plays the effect on the poem concerned.
 */
#include "features/growth/qinpu_panel.h"

#include <cstdio>

#include "assets/atlas/icon_atlas.h"
#include "assets/audio_manager.h"
#include "assets/scenes/scene_manager.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/game_common.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/component_types.h"
#include "engine/log.h"
#include "engine/render/particles.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/growth/growth_net.h"
#include "features/growth/qinpu_data.h"
#include "features/growth/qinqu_config.h"
#include "features/growth/qinqu_node_config.h"
#include "features/items/item_card.h"
#include "features/items/item_collect_popup.h"
#include "features/items/pack_data.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/ui_dragable_object.h"

namespace features::growth {

namespace {

// Null when either the table or the row for that level is missing; callers treat it as having
// nothing to show.
std::shared_ptr<const db_configs::DBQinquNode> nodeOf(int id, int level) {
    auto nodes = config::ProtoManager::Instance().getProto<QinquNodeConfig>();
    return nodes ? nodes->GetQinquNode(id, level) : nullptr;
}

void toast(const std::string& text) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(text, 1.0), 0);
}

}  // namespace

std::string qinpuAttrValueText(int value, bool percentage) {
    if (!percentage) return "+" + std::to_string(value);
    // Percentage values are stored in hundredths of a percent, and trailing zeros are dropped:
    // 1200 gives "+12%", 1250 gives "+12.5%" and 1234 gives "+12.34%".
    const int decimals = value % 100 == 0 ? 0 : value % 10 == 0 ? 1 : 2;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "+%.*f%%", decimals, value * 0.01);
    return buffer;
}

int qinpuHeld(int itemId) {
    return itemId == 0 ? 0 : items::PackData::Instance().GetPropNumById(itemId, true);
}

std::string qinpuCountText(int gain, int need) {
    const std::string text = core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(gain), std::to_string(need)});
    // The colour tells whether the need is met: 3 of 5 is red, 5 of 5 is green. The closing tag
    // ends the colour, so text appended later is not tinted.
    return (gain < need ? "[ff0000]" : "[00ff00]") + text + "[-]";
}

// --- the attribute row ---

void QinpuAttrItem::describe(engine::Fields& f) {
    using A = QinpuAttrItem;
    f.ref("m_TextName", &A::m_TextName).ref("m_TextAttrType", &A::m_TextAttrType).ref("m_TextAttrValue", &A::m_TextAttrValue);
}

void QinpuAttrItem::SetNodeData(const std::shared_ptr<const db_configs::DBQinquNode>& node) {
    if (!node) {
        engine::Log::error("Oh! Alleluia. There is something wrong!");
        return;
    }
    ui::setText(m_TextName, node->name());
    auto properties = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto property = properties ? properties->getProperity(node->attrtype()) : nullptr;
    // The name is already written at this point; with an unknown attribute type the other two
    // labels keep the text they had.
    if (!property) return;
    ui::setText(m_TextAttrType, property->properityName);
    ui::setText(m_TextAttrValue, qinpuAttrValueText(node->attrvalue(), property->properityPercentage == 1));
}

// --- the poem item ---

void QinpuItem::describe(engine::Fields& f) {
    using I = QinpuItem;
    f.ref("m_TextName", &I::m_TextName)
        .ref("m_SelectTag", &I::m_SelectTag)
        .ref("m_RedDot", &I::m_RedDot)
        .ref("m_Icon", &I::m_Icon)
        .value("m_UpgradeEffectId", &I::m_UpgradeEffectId)
        .value("m_UnlockEffectId", &I::m_UnlockEffectId);
}

void QinpuItem::InitData(std::shared_ptr<const db_configs::DBQinqu> row, engine::GameObject* dragObject,
                         Callback callback) {
    mQinqu = std::move(row);
    m_callback = std::move(callback);
    m_dragObject = dragObject;
    // The row has to be stored before this call, because SetData reads it. Passing null puts the
    // item in its locked state until refresh supplies a poem.
    SetData(nullptr);
    if (!mQinqu || mQinqu->iconres().empty() || !assets::IconAtlas::isInstance()) return;
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    if (assets::IconAtlas::Instance().getItem(mQinqu->iconres(), material, uv)) {
        // The path is recorded only after the atlas has handed the icon out, so onDestroy releases
        // exactly what was taken. This holds even when there is no m_Icon widget to show it.
        m_iconPath = mQinqu->iconres();
        if (m_Icon) {
            m_Icon->setMaterial(material);
            m_Icon->setUvRect(uv);
        }
    }
}

// Derives the item's node, level and label from the poem; null means locked. The poem pointer is
// not kept, so it need only live for the duration of the call. The check on the node list comes
// first because the locked branch reads its first entry.
void QinpuItem::SetData(const module_guqin::PBPoem* poem) {
    if (!mQinqu || mQinqu->nodelist_size() == 0) {
        engine::Log::error("Current qinqu node is error : " + (poem ? std::to_string(poem->poem_id()) : std::string()));
        return;
    }
    m_open = poem != nullptr;
    if (poem && poem->paragraphs_size() > 0) {
        // The panel shows and raises the first paragraph of a poem.
        const module_guqin::PBParagraph& p = poem->paragraphs(0);
        mNode = nodeOf(p.paragraph_id(), p.paragraph_level());
        // With no row for this level the node stays null, and the bottom block then leaves its
        // contents alone for this item.
        if (!mNode) return;
        if (m_TextName) {
            m_TextName->setColor({1, 1, 1, 1});
            m_TextName->setText(mNode->name());
        }
        m_Level = mNode->level();
        return;
    }
    // A locked poem shows the level 1 values of its first node as a preview, while its own level
    // is set to -1 to tell it apart from an opened one.
    mNode = nodeOf(mQinqu->nodelist(0), 1);
    m_Level = -1;
    ui::setText(m_TextName, core::LanguageUtil::Get("Qinpu_Locked", {mQinqu->name()}));
}

void QinpuItem::setSelected(bool value) {
    // The mark is touched only when the state changes. Selecting an item that is already selected
    // therefore does not bring the mark back while an effect is hiding it.
    if (value != m_Seletcted) ui::setShown(m_SelectTag, value);
    m_Seletcted = value;
}

void QinpuItem::setRedDotEnable(bool value) { ui::setShown(m_RedDot, value); }

const std::string& QinpuItem::LockTips() {
    if (mLockTips.empty() && mQinqu)
        mLockTips = core::LanguageUtil::Get("Qinpu_Item_Unlock", {std::to_string(mQinqu->unlockitemid())});
    return mLockTips;
}

// The caller passes the slot that keeps the effect object, so the effect is added once and later
// plays restart its particles. The selection mark is hidden meanwhile and returns after the delay,
// but only if the item is still selected by then.
void QinpuItem::playEffect(int effectId, engine::Ref<engine::GameObject>& kept, bool upgrade) {
    if (!kept) kept = core::GameCommon::AddUIEffect(gameObject(), effectId);
    engine::ParticleSystem* particles = kept ? kept->getComponentInChildren<engine::ParticleSystem>(true) : nullptr;
    if (particles) {
        particles->clear();
        particles->play();
    }
    ui::setShown(m_SelectTag, false);
    // An upgrade uses the fixed time whatever its particles last. An unlock waits for the particle
    // duration, so a 2 second effect hides the mark for 2 seconds, and without particles the delay
    // is 0.
    const double delay = upgrade ? kUpgradeMarkSeconds : particles ? particles->duration() : 0.0;
    // The delayed call holds a Ref and checks it, since the item may be gone when the delay ends.
    engine::Ref<QinpuItem> self(this);
    invoke(delay, [self] {
        if (self && self->m_Seletcted) ui::setShown(self->m_SelectTag, true);
    });
}

void QinpuItem::PlayUnlockEffect() { playEffect(m_UnlockEffectId, m_UnlockEffect, false); }

void QinpuItem::PlayUpgradeEffect() {
    if (m_UnlockEffect) {
        engine::destroyNow(m_UnlockEffect.get());
        // The slot is emptied along with the object, so a later unlock effect is created anew
        // instead of replaying a destroyed one.
        m_UnlockEffect = {};
    }
    playEffect(m_UpgradeEffectId, m_UpgradeEffect, true);
}

void QinpuItem::onClick() {
    if (m_callback) m_callback(*this);
}

// Dragging over the items scrolls the column they stand in.
void QinpuItem::onPress(bool pressed) {
    if (engine::GameObject* drag = m_dragObject.get())
        if (auto* d = drag->getComponent<ui::UIDragableObject>()) d->onPress(pressed);
}

void QinpuItem::onDrag(engine::Vec2 delta) {
    if (engine::GameObject* drag = m_dragObject.get())
        if (auto* d = drag->getComponent<ui::UIDragableObject>()) d->onDrag(delta);
}

void QinpuItem::onDestroy() {
    // Gives back the icon taken in InitData. The instance check comes first, so the atlas is used
    // only while it exists, and clearing the path prevents a second release.
    if (!m_iconPath.empty() && assets::IconAtlas::isInstance()) assets::IconAtlas::Instance().releaseItem(m_iconPath);
    m_iconPath.clear();
}

// --- the bottom block ---

void QinpuBottomInfo::describe(engine::Fields& f) {
    using B = QinpuBottomInfo;
    f.ref("m_CardRoot", &B::m_CardRoot)
        .ref("m_TextName", &B::m_TextName)
        .ref("m_TextNum", &B::m_TextNum)
        .ref("m_MatGo", &B::m_MatGo)
        .ref("m_CostGo", &B::m_CostGo)
        .ref("m_TextUnlockTips", &B::m_TextUnlockTips)
        .ref("m_TextEmpty", &B::m_TextEmpty)
        .ref("m_TextSilver", &B::m_TextSilver)
        .ref("m_AttrCurr", &B::m_AttrCurr)
        .ref("m_AttrNext", &B::m_AttrNext)
        .ref("m_LabelButton", &B::m_LabelButton)
        .ref("m_TextMatsTitle", &B::m_TextMatsTitle);
}

void QinpuBottomInfo::start() {
    engine::Transform* parent = m_CardRoot ? m_CardRoot->transform().parent() : nullptr;
    if (!parent) return;
    engine::Ref<QinpuBottomInfo> self(this);
    // The listener sits on the parent of the card root, because the card itself is not created
    // until a material is first shown. The item id is read at click time, so the popup follows the
    // current selection; without a card the id is 0 and the click does nothing.
    m_subs += gui::UIEventListener::Get(*parent->gameObject())->subscribeClick([self](engine::GameObject&) {
        if (!self || self->materialId() <= 0) return;
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("item_id", self->materialId());
        ui::PanelManager::Instance().ShowPopup(items::ItemCollectPopup::kPath, bundle);
    }, this);
}

int QinpuBottomInfo::materialId() const { return mItemCard ? mItemCard->ItemId() : 0; }

// Fills the whole block for one item. An open poem shows its current values, the next level if
// there is one, and the upgrade cost; a locked one shows the preview values and its unlock item.
// An item without a row or node leaves the block unchanged.
void QinpuBottomInfo::SetCurrentItem(QinpuItem* item) {
    if (!item || !item->Qinqu() || !item->QinpuNode()) return;
    const auto& node = item->QinpuNode();
    if (m_AttrCurr) m_AttrCurr->SetNodeData(node);
    std::shared_ptr<const db_configs::DBQinquNode> next;
    ENodeStatus status = LOCKED;
    std::string title;
    if (item->open()) {
        SetCurrentNodeData(node);
        ui::setText(m_LabelButton, core::LanguageUtil::Get("Qinpu_Practice"));
        // The next level must be both flagged and found in the table. At level 3 with the flag
        // set, a missing row for level 4 leaves next null, and the status becomes MAX_LEVEL.
        if (node->nextlevelexist() >= 1) next = nodeOf(node->qinqunodeid(), node->level() + 1);
        title = "Qinpu_Upgrade_Mats";
        status = next ? UPGRADE : MAX_LEVEL;
    } else {
        const int unlock = item->Qinqu()->unlockitemid();
        const int have = qinpuHeld(unlock);
        // Unlocking takes one item, so the count reads as held of 1, matching the test in the
        // readiness rule.
        SetMaterialIdNum(unlock, have, 1);
        ui::setText(m_TextUnlockTips,
                have < 1 ? core::LanguageUtil::Get("Qinpu_Item_Unlock", {item->Qinqu()->stagename()}) : std::string());
        ui::setText(m_LabelButton, core::LanguageUtil::Get("Qinpu_Btn_Unlock"));
        title = "Qinpu_Active_Mats";
    }
    // This runs after SetCurrentNodeData, which puts the current row at the centre; the final
    // position is decided here.
    SetAttrNextData(next);
    SetBottomStatus(status);
    ui::setText(m_TextMatsTitle, core::LanguageUtil::Get(title));
}

void QinpuBottomInfo::SetCurrentNodeData(const std::shared_ptr<const db_configs::DBQinquNode>& node) {
    if (m_AttrCurr) m_AttrCurr->gameObject()->transform().setLocalPosition({0, 0, 0});
    if (!node) return;
    // At the last level the material is left as it was, which does not show because
    // SetBottomStatus hides that part.
    if (node->nextlevelexist() > 0) SetMaterialIdNum(node->matid1(), qinpuHeld(node->matid1()), node->matnum1());
    ui::setText(m_TextSilver, std::to_string(node->costsilver()));
}

void QinpuBottomInfo::SetAttrNextData(const std::shared_ptr<const db_configs::DBQinquNode>& node) {
    if (m_AttrNext) ui::setShown(m_AttrNext->gameObject(), node != nullptr);
    if (node && m_AttrNext) m_AttrNext->SetNodeData(node);
    // The current row moves 144 units left to make room for the next one, and goes back to the
    // centre when it stands alone.
    if (m_AttrCurr) m_AttrCurr->gameObject()->transform().setLocalPosition({node ? -144.0f : 0.0f, 0, 0});
}

// LOCKED shows the material and the unlock hint, UPGRADE the material and the silver cost, and
// MAX_LEVEL only the text for nothing left to raise.
void QinpuBottomInfo::SetBottomStatus(ENodeStatus status) {
    m_status = status;
    ui::setShown(m_MatGo, status != MAX_LEVEL);
    ui::setShown(m_CostGo, status == UPGRADE);
    if (m_TextEmpty) ui::setShown(m_TextEmpty->gameObject(), status == MAX_LEVEL);
    if (m_TextUnlockTips) ui::setShown(m_TextUnlockTips->gameObject(), status != UPGRADE && status != MAX_LEVEL);
}

void QinpuBottomInfo::SetMaterialIdNum(int itemId, int gain, int need) {
    // The card is created on first use and then reused for each later material, so switching items
    // only changes its id.
    if (!mItemCard && m_CardRoot) {
        if (items::ItemCard* card =
                items::ItemCard::createItemCard(items::ItemCard::CardSize::Small)) {
            card->gameObject()->setParent(m_CardRoot.get(), false);
            card->gameObject()->transform().setLocalPosition({0, 0, 0});
            card->gameObject()->transform().setLocalScale({1, 1, 1});
            mItemCard = card;
        }
    }
    if (mItemCard) {
        mItemCard->setItemId(itemId);
        // The name comes from the card, so the item id must be set first or the label would show
        // the previous material.
        ui::setText(m_TextName, mItemCard->CardName());
    }
    ui::setText(m_TextNum, qinpuCountText(gain, need));
}

// --- the panel ---

QinpuPanel::QinpuPanel()
    : m_guard({core::MsgID::QINPU_UPGRADE_RES, core::MsgID::QINPU_UNLOCK_RES}, growthGuardTimeout(), "music score") {}

void QinpuPanel::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.value("m_ItemSpaceX", &QinpuPanel::m_ItemSpaceX).value("m_FirstSelectedPos", &QinpuPanel::m_FirstSelectedPos);
}

void QinpuPanel::ShowQinpuPanel() { QinpuRequests::ShowQinpuPanel(); }

void QinpuPanel::onEnable() {
    // The panel builds itself once the clear scene stands behind it.
    increaseInitCount();
    engine::Ref<QinpuPanel> self(this);
    // The init count is raised before the scene change is requested, so it is already up even if
    // the callback runs at once. Each raise needs its matching decrease, and the callback checks
    // the panel still exists before doing it.
    assets::SceneManager::ChangeScene(kScene, [self] {
        if (self) self->decreaseInitCount();
    });
}

void QinpuPanel::start() {
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayAudio(kAudio);
    PanelBase::start();
}

void QinpuPanel::bindWidgets() {
    m_BtnBack = bind<gui::UIButton>("Top/BtnBack");
    m_BtnDetails = bind<gui::UIButton>("Bottom/BtnDetails");
    m_BtnSound = bind<gui::UIButton>("Bottom/BtnSound");
    m_BtnUpgrade = bind<gui::UIButton>("Bottom/BtnUpgrade");
    m_QinquProto = bindObject("List/Proto");
    m_QinquRoot = bindObject("List/Panel/Root");
    m_DragObject = bind<ui::UIDragableObject>("List/Panel/Drag");
    m_BottomInfo = bind<QinpuBottomInfo>("Bottom");
}

void QinpuPanel::bindEvents() {
    onClick(m_BtnDetails.get(), [this] { onDetails(); });
    onClick(m_BtnSound.get(), [this] { onPlay(); });
    onClick(m_BtnUpgrade.get(), [this] { onUpgrade(); });
    onClick(m_BtnBack.get(), [this] { onBackKey(); });
}

// Builds the items, selects the first and starts listening for replies. The items are still in
// their locked state here, whatever mList holds; refresh applies the poems.
void QinpuPanel::initialize(const core::BundlePtr&) {
    mList = QinpuData::Instance().Poems();
    // The prototype serves only as a template and stays hidden, so each copy has to be switched on
    // after it is made.
    if (m_QinquProto) m_QinquProto->setActive(false);
    auto scores = config::ProtoManager::Instance().getProto<QinquConfig>();
    const std::vector<std::shared_ptr<const db_configs::DBQinqu>> rows =
        scores ? scores->GetAllQinqu() : std::vector<std::shared_ptr<const db_configs::DBQinqu>>{};
    engine::Ref<QinpuPanel> self(this);
    for (std::size_t n = 0; n < rows.size() && m_QinquProto && m_QinquRoot; ++n) {
        const int i = static_cast<int>(n);
        const auto& row = rows[n];
        // The table list can hold the same id twice; only the first gets an item. The skipped row
        // still uses up its index, so the items after it keep the position of their row.
        if (mDict.count(row->qinquid())) {
            engine::Log::error("Qinpu dict has contain the key : " + std::to_string(row->qinquid()));
            continue;
        }
        engine::GameObject* go = engine::instantiate(*m_QinquProto, m_QinquRoot.get());
        go->setName(m_QinquProto->name() + std::to_string(i));
        go->setActive(true);
        auto* item = go->getComponent<QinpuItem>();
        if (!item) continue;
        item->InitData(row, m_DragObject ? m_DragObject->gameObject() : nullptr,
                       [self](QinpuItem& it) { if (self) self->onItemClick(it); });
        item->Index = i;
        mDict.emplace(row->qinquid(), item);
        mItems.emplace_back(item);
        // Items zigzag in two columns: even indexes stand at x 0, odd ones at x 108. Despite its
        // name, m_ItemSpaceX is the step along y, so index 3 stands at 108 and three steps.
        go->transform().setLocalPosition({i % 2 == 1 ? 108.0f : 0.0f, m_ItemSpaceX * static_cast<float>(i), 0});
        go->transform().setLocalScale({1, 1, 1});
        ui::ButtonBase::Creat(go, "qinqu_" + std::to_string(i + 1));
    }
    if (!mItems.empty()) setCurrQinpuItem(mItems.front().get());
    subscribe(core::MsgID::QINPU_UNLOCK_RES, [this](int32_t id, const core::BundlePtr& b) { onReply(id, b); });
    subscribe(core::MsgID::QINPU_UPGRADE_RES, [this](int32_t id, const core::BundlePtr& b) { onReply(id, b); });
}

// Brings the dots, the items and the bottom block in line with the data, in that order. The block
// comes last because it reads the node and open state that SetData has just set. Poems missing
// from mList are not touched, so their items keep the state they had.
void QinpuPanel::refresh() {
    const std::map<int, int> status = QinpuData::Instance().GetPoemStatus();
    for (const auto& item : mItems)
        if (item && item->Qinqu()) item->setRedDotEnable(status.count(item->Qinqu()->qinquid()) != 0);
    for (const module_guqin::PBPoem& poem : mList)
        if (QinpuItem* it = item(poem.poem_id())) it->SetData(&poem);
    if (m_BottomInfo) m_BottomInfo->SetCurrentItem(mCurrItem.get());
}

QinpuItem* QinpuPanel::item(int poemId) const {
    auto it = mDict.find(poemId);
    return it == mDict.end() ? nullptr : it->second.get();
}

void QinpuPanel::setCurrQinpuItem(QinpuItem* item) {
    // Selecting the current item again does nothing, so neither the column nor the block is
    // redone.
    if (!item || item == mCurrItem.get()) return;
    if (mCurrItem && mCurrItem->Selected()) mCurrItem->setSelected(false);
    mCurrItem = item;
    item->setSelected(true);
    placeContent();
    // Nodes are compared by pointer, which works because the node table returns its cached row for
    // the same id and level.
    if (item->QinpuNode() != mCurrNode) {
        mCurrNode = item->QinpuNode();
        if (m_BottomInfo) m_BottomInfo->SetCurrentItem(item);
    }
}

void QinpuPanel::placeContent() {
    if (!mCurrItem) return;
    // Only the first item has a fixed resting place, which the column slides to. For the others
    // the drag object is asked to restrict the position. The running spring is cancelled before
    // the tween starts; keep that order.
    if (mCurrItem->Index != 0) {
        if (m_DragObject) m_DragObject->Restrict();
        return;
    }
    if (!m_QinquRoot) return;
    if (m_DragObject) m_DragObject->CancelSpring();
    gui::TweenPosition::Begin(*m_QinquRoot, kTweenSeconds, m_FirstSelectedPos);
}

void QinpuPanel::onItemClick(QinpuItem& item) {
    setCurrQinpuItem(&item);
    // The click still selects a poem at the top level, but no practice popup opens for it.
    if (item.GetPoemLevel() == m_MaxPoemLevel) return;
    core::BundlePtr bundle = core::Bundle::create();
    engine::Ref<QinpuPanel> self(this);
    // The popup's button comes back into onUpgrade, which acts on the item selected at that
    // moment. That is the clicked one, as it was selected before the popup opened.
    bundle->setValue("clickCallBack", std::function<void(engine::GameObject*)>([self](engine::GameObject*) {
        if (self) self->onUpgrade();
    }));
    bundle->setValue("QinPuInfo", engine::Ref<QinpuItem>(&item));
    ui::PanelManager::Instance().ShowPopup("panels/QinPuPracticePopup", bundle);
}

void QinpuPanel::onUpgrade() {
    QinpuItem* item = mCurrItem.get();
    if (!item || !item->Qinqu() || !mCurrNode) return;
    // One button serves both actions. Both requests share m_guard, which is built with both reply
    // messages, so an unlock and an upgrade are held by the same pending state.
    if (item->open()) {
        QinpuRequests::GuqinUpgradeReq(item->Qinqu()->qinquid(), mCurrNode->qinqunodeid(), m_guard);
    } else {
        QinpuRequests::GuqinOpenPoemReq(item->Qinqu()->qinquid(), m_guard);
    }
}

void QinpuPanel::onPlay() {
    QinpuItem* item = mCurrItem.get();
    if (!item || !item->Qinqu()) return;
    // A locked poem cannot be played; the player gets a toast and the popup stays closed.
    if (!item->open()) {
        toast(core::LanguageUtil::Get("Qinpu_Play_Poem_Error"));
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("qinquId", item->Qinqu()->qinquid());
    ui::PanelManager::Instance().ShowPopup(QinpuRequests::kContentPopup, bundle);
}

void QinpuPanel::onDetails() {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("list", mList);
    ui::PanelManager::Instance().ShowPopup("panels/QinpuAttrsPopup", bundle);
}

// Serves both replies and tells them apart by message id. The cache already holds the new poem, so
// the list is copied before refresh reads it. The items are redrawn even if the bundle carries no
// usable reply; only the effect is skipped.
void QinpuPanel::onReply(int32_t msgId, const core::BundlePtr& bundle) {
    mList = QinpuData::Instance().Poems();
    refresh();
    if (!bundle || !bundle->contains("res")) return;
    int poemId = 0;
    if (msgId == core::MsgID::QINPU_UPGRADE_RES) {
        auto res = bundle->getValue<std::shared_ptr<const module_guqin::PBMsgGuqinUpgradeRes>>("res");
        if (!res || !res->has_poem()) return;
        poemId = res->poem().poem_id();
    } else {
        auto res = bundle->getValue<std::shared_ptr<const module_guqin::PBMsgGuqinOpenPoemRes>>("res");
        if (!res || !res->has_poem()) return;
        poemId = res->poem().poem_id();
    }
    // The effect goes to the poem named in the reply, which need not be the selected one. A poem
    // without an item on this panel plays none.
    QinpuItem* it = item(poemId);
    if (!it) return;
    if (msgId == core::MsgID::QINPU_UPGRADE_RES) {
        // Played after refresh, so the item already shows its new level or name when the effect
        // starts.
        it->PlayUpgradeEffect();
    } else {
        it->PlayUnlockEffect();
    }
}

// The back button uses this as well, so both ways out lead to the main menu; true reports the key
// as handled.
bool QinpuPanel::onBackKey() {
    ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel");
    return true;
}

}  // namespace features::growth
