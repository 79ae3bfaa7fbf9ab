/*
 * Draws the hunt's map page and the popup in which a node's difficulty is chosen. start()
 * subscribes to the hunt's messages and sends the enter request; the reply fills WhereGoInfo and
 * comes back as WHEREGO_BATTLE_REFRESH, on which refreshMapData builds the nodes.
 * WHEREGO_BATLLE_STATUS keeps those nodes and updates them through refreshMap, which draws the
 * line to a newly opened node before unlocking it. A tap on the current node leads to
 * WhereGoGateInfoPopup, whose entries send the fight request. Timers, downloads and line drawing
 * can finish after their object is gone, so their callbacks hold an engine::Ref and test it.
 */
#include "features/challenges/where_go_map.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "features/challenges/active_where_go_config.h"
#include "features/challenges/hunt_services.h"
#include "features/challenges/pin_tu_manager.h"
#include "features/challenges/pin_tu_view.h"
#include "features/challenges/where_go_popups.h"
#include "features/items/item_config.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "protocol/module_drop.pb.h"
#include "script/ftimer.h"

#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/challenges/challenge_requests.h"
#include "features/charge/vip_request.h"
#include "gui/button.h"
#include "gui/label.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_texture_specify.h"

namespace features::challenges {

namespace req = challenge_request;

namespace where_go_rules {

// Comparing r with 6 / count amounts to asking whether curIndex is above 6; up to there currentY
// is returned. Beyond it the result falls from x towards -x as r goes from 0 to 1. For curIndex 9
// of 12 at height 960, r is 0.75 and x is 290, giving 290 - 580 × 0.75 = -145. The count check
// avoids a division by zero.
float mapPositionY(int curIndex, int count, float uiHeight, float currentY) {
    if (count <= 0) return currentY;
    const double r = static_cast<double>(curIndex) / count;
    const double x = uiHeight <= 960 ? 290 : 180;
    if (r > 6.0 / count) return static_cast<float>(x - 2 * x * r);
    return currentY;
}

}  // namespace where_go_rules

namespace {

constexpr const char* kDefaultStageBg = "textures/backgrounds/equip_background.jpg";
constexpr int kBattleTypeActivity = 2;  // the battle information popup's activity kind
}  // namespace

// ---- MapItem -----------------------------------------------------------------------------------

void MapItem::describe(engine::Fields& f) {
    f.ref("_name", &MapItem::_name)
        .ref("_new", &MapItem::_new)
        .ref("_passed", &MapItem::_passed)
        .ref("_locked", &MapItem::_locked)
        .ref("_star", &MapItem::_star)
        .ref("_drop", &MapItem::_drop)
        .ref("_soulMark", &MapItem::_soulMark)
        .ref("_dropPicture", &MapItem::_dropPicture)
        .ref("_light", &MapItem::_light);
}

// Moves the page's one unlock effect onto this node, fades the light and, when the delay is over,
// redraws the node and calls done. Since the effect becomes a child of the node, refreshMapData
// has to take it off again before it destroys nodes.
void MapItem::PlayUnlockAni(engine::GameObject& effect, float delay, std::function<void()> done) {
    effect.transform().setParent(&transform(), false);
    effect.transform().setLocalPosition({0, 0, 0});
    effect.transform().setLocalScale({1, 1, 1});
    effect.transform().setLocalEulerAngles({0, 0, 0});
    // Off and on again, so that an effect still active from an earlier unlock gets a fresh
    // activation.
    effect.setActive(false);
    effect.setActive(true);
    // The fade lasts as long as the timer below, so the redraw comes when the light has gone out.
    if (_light) gui::TweenAlpha::Begin(*_light, delay, 0.f);
    engine::Ref<MapItem> self(this);
    m_unlock = script::FTimer::subscribeTimer(
        delay,
        [self, done = std::move(done)] {
            // The node can be destroyed while the timer runs, for instance by a map rebuild. In
            // that case done is not called either, and the rebuild places the current-node effect
            // itself.
            if (!self) return;
            self->m_unlock.reset();
            self->SetData(self->data);
            if (done) done();
        },
        this);
}

// Stars are children found by name: a count of 3 lights smallStar0 to smallStar2, or bigStar0 to
// bigStar2 on a boss node. All children are switched off first, so a lower count than before
// leaves none lit by mistake. A name the holder lacks is skipped.
void MapItem::SetStars(int32_t count) {
    if (!_star) return;
    engine::Transform& holder = _star->transform();
    for (int i = 0; i < holder.childCount(); ++i) holder.child(i)->gameObject()->setActive(false);
    const std::string kind = IsBoss() ? "bigStar" : "smallStar";
    for (int32_t i = 0; i < count; ++i)
        if (engine::Transform* star = holder.find(kind + std::to_string(i)))
            star->gameObject()->setActive(true);
}

void MapItem::SetData(const UIMapItemData& item, int32_t bossId, bool anim) {
    data = item;
    // The boss id is accepted only while none is set. refreshMap passes -1 on its updates, which
    // therefore does not erase the id given when the node was built. It has to be settled before
    // the IsBoss() calls below.
    if (mBossId < 1) mBossId = bossId;
    mIsLock = !(item.isPass || item.isNew);
    // Only a boss node shows what it drops; the new one bobs to draw the eye.
    ui::setShown(_drop, IsBoss());
    if (IsBoss() && _drop) {
        // The earlier bob is removed on each update, so a node that is no longer new stops moving.
        if (auto* old = _drop->getComponent<gui::TweenPosition>()) engine::destroyNow(old);
        if (item.isNew) {
            const engine::Vec3 at = _drop->transform().localPosition();
            if (auto* bob = gui::TweenPosition::Begin(*_drop, 2.0, at + engine::Vec3{0, 10, 0})) {
                bob->setStyle(gui::TweenStyle::PingPong);
                bob->setMethod(gui::TweenMethod::BounceIn);
            }
        }
        const bool hasDrop = item.drop.has_value();
        if (_dropPicture) {
            _dropPicture->gameObject()->setActive(hasDrop);
            if (hasDrop) {
                _dropPicture->setSpriteName(items::itemSmallIcon(item.drop->props_info_id()));
                _dropPicture->setColor({0.5f, 0.5f, 0.5f, 1});  // greyed until won
            }
        }
        ui::setShown(_soulMark, !hasDrop);
    }
    // An empty name keeps the label. refreshMap passes items straight from getBattleInfo, which
    // sets no name, so the text given by refreshMapData has to survive.
    if (_name && !item.name.empty()) _name->setText(item.name);
    ui::setShown(_new, item.isNew);
    ui::setShown(_passed, item.isPass);
    ui::setShown(_locked, mIsLock);
    // With anim set, the light is left as it is for PlayUnlockAni to fade. Otherwise it follows
    // the lock state, and the zero-length tween brings its alpha back to 1 in case a fade had
    // lowered it.
    if (_light && !anim) {
        _light->setActive(mIsLock);
        if (mIsLock) gui::TweenAlpha::Begin(*_light, 0, 1.f);
    }
    SetStars(item.star);
}

// ---- WhereGoMapPopup ---------------------------------------------------------------------------

void WhereGoMapPopup::describe(engine::Fields& f) {
    f.ref("_btnReset", &WhereGoMapPopup::_btnReset)
        .ref("_btnPintu", &WhereGoMapPopup::_btnPintu)
        .ref("_leftTimes", &WhereGoMapPopup::_leftTimes)
        .ref("_progress", &WhereGoMapPopup::_progress)
        .ref("_desc", &WhereGoMapPopup::_desc)
        .ref("_dragRoot", &WhereGoMapPopup::_dragRoot)
        .ref("_nodeTemplate", &WhereGoMapPopup::_nodeTemplate)
        .ref("_resetDot", &WhereGoMapPopup::_resetDot)
        .ref("_pintuDot", &WhereGoMapPopup::_pintuDot)
        .ref("_pintu", &WhereGoMapPopup::_pintu)
        .ref("_pintuCell", &WhereGoMapPopup::_pintuCell)
        .ref("_dotTemplate", &WhereGoMapPopup::_dotTemplate);
}

// The map is whatever object holds the node template; the nodes are created beside the template
// under the same parent. Null when the template is unbound or has no parent.
engine::GameObject* WhereGoMapPopup::mapObject() const {
    if (!_nodeTemplate || !_nodeTemplate->transform().parent()) return nullptr;
    return _nodeTemplate->transform().parent()->gameObject();
}

// Creates an effect only while its Ref is empty, so start() and refreshMapData can both call this.
// The effects hang two levels above the map, inactive until a node needs them. A path without a
// template leaves the Ref empty, which every use of the effects tests for.
void WhereGoMapPopup::loadEffects() {
    engine::GameObject* map = mapObject();
    engine::Transform* parent = map && map->transform().parent() ? map->transform().parent()->parent() : nullptr;
    if (!parent) return;
    auto make = [parent](const char* path) -> engine::Ref<engine::GameObject> {
        if (!engine::Templates::exists(path)) return {};
        engine::GameObject* go = engine::Templates::instantiate(path, parent->gameObject());
        if (!go) return {};
        go->transform().setLocalPosition({0, 0, 0});
        go->transform().setLocalScale({1, 1, 1});
        go->transform().setLocalEulerAngles({0, 0, 0});
        go->setActive(false);
        return engine::Ref<engine::GameObject>(go);
    };
    if (!m_unlockEffect) m_unlockEffect = make(kUnlockEffect);
    if (!m_currentEffect) m_currentEffect = make(kCurrentEffect);
}

// The node's first battle decides its gate. A node without battles, a missing table and a missing
// record all give 0, which ShowEffect and refreshMap take to mean that no line leads to the node.
int32_t WhereGoMapPopup::gateIdOf(const UIMapItemData& item) {
    if (item.battleDatas.empty()) return 0;
    auto table = config::ProtoManager::Instance().getProto<ActiveWhereGoConfig>();
    auto record = table ? table->getRecord(item.battleDatas.front().battle_id()) : nullptr;
    return record ? record->gateid() : 0;
}

// Draws the line to a node and files it in m_lines under its name. Unanimated, it is for nodes
// already open while the map is being built; animated, the finished line triggers the node's
// unlock through onNewLineDrawn.
void WhereGoMapPopup::ShowEffect(const UIMapItemData& item, bool animated) {
    engine::GameObject* map = mapObject();
    const int32_t gate = gateIdOf(item);
    const auto& services = huntServices();
    if (!map || !_dotTemplate || gate == 0 || !services.lineName || !services.drawLine) return;
    const std::string name = services.lineName(gate);
    if (name.empty()) return;
    // One line per name: the previous object is destroyed before its replacement is drawn, so
    // redrawing does not stack lines.
    if (auto old = m_lines.find(name); old != m_lines.end()) {
        if (old->second) engine::destroyNow(old->second.get());
        m_lines.erase(old);
    }
    std::function<void()> drawn;
    if (animated) {
        engine::Ref<WhereGoMapPopup> self(this);
        // The index is copied because item belongs to the caller's map data, which may be gone by
        // the time the line is finished.
        drawn = [self, index = item.mapIndex] {
            if (self) self->onNewLineDrawn(index);
        };
    }
    if (engine::GameObject* line = services.drawLine(*map, *_dotTemplate, gate, animated, std::move(drawn)))
        m_lines[name] = engine::Ref<engine::GameObject>(line);
    else if (animated)
        onNewLineDrawn(item.mapIndex);  // a line that cannot be drawn still opens its node
}

void WhereGoMapPopup::clearLines() {
    for (auto& [name, line] : m_lines)
        if (line) engine::destroyNow(line.get());
    m_lines.clear();
}

// Second step of opening a node: the line is done, now the node unlocks, and after that the
// current-node effect moves onto it. Without an unlock effect the last step follows at once. Index
// 0 and an index with no node on the map do nothing.
void WhereGoMapPopup::onNewLineDrawn(int32_t mapIndex) {
    if (mapIndex == 0) return;
    for (auto& node : m_nodes) {
        if (!node || node->GetId() != mapIndex) continue;
        engine::Ref<WhereGoMapPopup> self(this);
        auto done = [self] {
            if (self) self->placeCurrentEffect();
        };
        if (m_unlockEffect) node->PlayUnlockAni(*m_unlockEffect, kUnlockDelay, done);
        else done();
        return;
    }
}

// There is one current-node effect for the page, and it goes to the first node marked new. With no
// such node, as when every node is passed, it is hidden.
void WhereGoMapPopup::placeCurrentEffect() {
    if (!m_currentEffect) return;
    for (auto& node : m_nodes) {
        if (!node || !node->data.isNew) continue;
        m_currentEffect->transform().setParent(&node->transform(), false);
        m_currentEffect->transform().setLocalPosition({0, 0, 0});
        m_currentEffect->transform().setLocalScale({1, 1, 1});
        m_currentEffect->setActive(true);
        return;
    }
    m_currentEffect->setActive(false);
}

// Updates the existing nodes in place; it neither creates nor removes any. Suppose node 5 has just
// become new and its line is not in m_lines: the node keeps its light, the line is drawn, and the
// unlock follows. On the next call the name is found in m_lines and node 5 simply shows its state.
void WhereGoMapPopup::refreshMap(const UIMapData& data) {
    if (m_currentEffect) m_currentEffect->setActive(false);
    bool drawing = false;
    for (const UIMapItemData& item : data.mapDataArray) {
        for (auto& node : m_nodes) {
            if (!node || node->GetId() != item.mapIndex) continue;
            std::string name;
            if (item.isNew && !item.battleDatas.empty()) {
                const int32_t gate = gateIdOf(item);
                const auto& lineName = huntServices().lineName;
                if (gate != 0 && lineName) name = lineName(gate);
            }
            // A node whose line is still to be drawn keeps its light for the unlock to fade;
            // every other node shows its state at once.
            const bool unlocking = !name.empty() && !m_lines.count(name);
            node->SetData(item, -1, unlocking);
            if (!unlocking) continue;
            // The node opens once its line is drawn.
            ShowEffect(item, true);
            drawing = true;
        }
    }
    // While a line is being drawn the effect stays hidden; the end of the unlock places it.
    // Placing it here would mark the node before its line has reached it.
    if (!drawing) placeCurrentEffect();
}

void WhereGoMapPopup::start() {
    using core::MsgID;
    auto& bus = core::MsgManager::Instance();
    engine::Ref<WhereGoMapPopup> self(this);
    auto on = [self](int32_t id, const core::BundlePtr& bundle) {
        if (self) self->HandleMessage(id, bundle);
    };
    for (int32_t id :
         {MsgID::WHEREGO_BATTLE_REFRESH, MsgID::WHEREGO_RESETTIMES_REFRESH,
          MsgID::WHEREGO_BATLLE_STATUS, MsgID::WHEREGO_PINTU_RESET, MsgID::WHEREGO_BUY_RESET_NUM})
        m_subs += bus.subscribe(id, on, this, "WhereGoMapPopup");
    if (_btnReset)
        m_subs += _btnReset->onClicked.subscribe([self] {
            if (self) self->OnReset();
        });
    if (_btnPintu) m_subs += _btnPintu->onClicked.subscribe([] { OpenPintuPopup(); });
    if (_pintu && _pintuCell) {
        // The template is hidden before it is copied; init switches each copy on itself.
        ui::setShown(_pintuCell, false);
        _pintu->init(WhereGoInfo::PintuRow, WhereGoInfo::PintuCol, 80, 80, _pintuCell.get());
        if (auto* tapJigsaw = _pintu->gameObject()->getComponent<gui::UIButton>())
            m_subs += tapJigsaw->onClicked.subscribe([self] {
                if (self) self->OpenJigsaw();
            });
    }
    if (_desc) _desc->setText(core::LanguageUtil::Get("Active_HDQN_ProduceDesc"));
    ui::setShown(_dotTemplate, false);
    loadEffects();
    // Sent last, when the subscriptions, the jigsaw cells and the effects are in place for the
    // reply's refresh.
    req::WhereGoEnter();
}

void WhereGoMapPopup::onDestroy() {
    // Subscriptions go first, so no message or click reaches the page while the rest is taken
    // down.
    m_subs.reset();
    // The jigsaw picture goes with the page; the next page's entry loads it again.
    PinTuManager::Instance().destroy();
    // The page base hands back the background and marks the page gone.
    activities::ActiveTemplateBase::onDestroy();
}

// The enter and reset messages rebuild the nodes, whereas the battle status updates them in place
// so that a new line can be animated. A reset leaves the pieces alone, hence no jigsaw refresh
// there. Buying resets changes only the counter and its dot.
void WhereGoMapPopup::HandleMessage(int32_t msgId, const core::BundlePtr& bundle) {
    using core::MsgID;
    switch (msgId) {
        case MsgID::WHEREGO_BATTLE_REFRESH:
            refreshMapData();
            refreshLeftTimes();
            refreshPintu();
            return;
        case MsgID::WHEREGO_RESETTIMES_REFRESH:
            refreshMapData();
            refreshLeftTimes();
            return;
        case MsgID::WHEREGO_BATLLE_STATUS: {
            // The campaign's battle-status form carries "Ids" only: a redraw.
            auto data = WhereGoInfo::Instance().getBattleInfo();
            if (!data || data->mapDataArray.empty()) return;
            setMapPosition(*data);
            refreshMap(*data);
            resetProgess();
            refreshPintu();
            // The key is tested before it is read because the form with "Ids" does not carry it.
            if (bundle && bundle->contains("fragFinish") && bundle->getValue<bool>("fragFinish"))
                OpenPintuPopup();
            return;
        }
        case MsgID::WHEREGO_PINTU_RESET:
            refreshPintu();
            return;
        case MsgID::WHEREGO_BUY_RESET_NUM:
            refreshLeftTimes();
            return;
        default:
            return;
    }
}

// Rebuilds the map from nothing: effects are moved off the nodes, then nodes and lines are
// destroyed, then each node is created with its line. The order matters, since destroying a node
// also destroys its children. If the cache has no nodes, the function returns early and the map
// stays as it is.
void WhereGoMapPopup::refreshMapData() {
    auto data = WhereGoInfo::Instance().getBattleInfo();
    if (!data || !_nodeTemplate || !_dragRoot) return;
    // The effects sit on nodes: back to the page before the nodes go.
    loadEffects();
    for (engine::GameObject* effect : {m_unlockEffect.get(), m_currentEffect.get()})
        if (effect && mapObject() && mapObject()->transform().parent()) {
            effect->transform().setParent(mapObject()->transform().parent()->parent(), false);
            effect->setActive(false);
        }
    for (auto& node : m_nodes)
        if (node) engine::destroyNow(node->gameObject());
    m_nodes.clear();
    // Forgetting the lines also resets refreshMap's test for lines already drawn. The loop below
    // draws those of passed and new nodes again, so they are not animated a second time.
    clearLines();
    ui::setShown(_nodeTemplate, false);
    int placed = 0;
    for (const UIMapItemData& item : data->mapDataArray) {
        // A node without a battle to fight is left off the map.
        if (item.battleDatas.empty()) continue;
        // The campaign's record names the node, places it and gives its boss; a battle its table
        // lacks is left off. Without the campaign the nodes climb in a fixed column.
        std::optional<HuntBattleRecord> record;
        if (const auto& lookup = huntServices().battleRecord) {
            record = lookup(item.battleDatas.front().battle_id());
            if (!record) {
                engine::Log::warning("hunt map: no battle record " + std::to_string(item.battleDatas.front().battle_id()));
                continue;
            }
        }
        // Works on a copy, as the name comes from the battle record while the server's data has
        // none.
        UIMapItemData entry = item;
        if (record) entry.name = record->battleName;
        // A second node with the same index replaces the first.
        for (auto it = m_nodes.begin(); it != m_nodes.end();)
            if (*it && (*it)->GetId() == item.mapIndex) {
                engine::destroyNow((*it)->gameObject());
                it = m_nodes.erase(it);
            } else {
                ++it;
            }
        engine::GameObject* go =
            engine::instantiate(*_nodeTemplate, _nodeTemplate->transform().parent()->gameObject());
        if (!go) continue;
        go->setName("AreaItem" + std::to_string(item.mapIndex));
        // The chain climbs from the bottom of the map; the drag root follows the current node.
        const engine::Vec3 column{0, kFirstNodeY + kNodePitch * static_cast<float>(placed++), 0};
        go->transform().setLocalPosition(record ? record->pos : column);
        // The copy is switched on explicitly because the template was hidden above.
        go->setActive(true);
        auto* node = go->getComponent<MapItem>();
        if (!node) continue;
        node->SetData(entry, record ? record->bossId : -1);
        // The click handler reads node->data at the moment of the tap. After refreshMap has
        // updated a node, the same subscription therefore acts on its new state.
        engine::Ref<WhereGoMapPopup> self(this);
        if (auto* button = go->getComponent<gui::UIButton>())
            m_subs += button->onClicked.subscribe([self, node = engine::Ref<MapItem>(node)] {
                if (self && node) self->EnterWhereGateInfo(node->data);
            });
        m_nodes.emplace_back(node);
        // The line that leads to an opened node is drawn at once.
        if (entry.isPass || entry.isNew) ShowEffect(entry, false);
    }
    // Has to follow the loop, since it searches m_nodes for the new node.
    placeCurrentEffect();
    resetProgess();
    setMapPosition(*data);
}

void WhereGoMapPopup::refreshLeftTimes() {
    const WhereGoBaseData& base = WhereGoInfo::Instance().BaseData;
    if (_leftTimes)
        _leftTimes->setText(core::LanguageUtil::Get("Active_HDQN_LeftTimes",
                                                    {std::to_string(base.remain_reset_num), "1"}));
    // The dot shows while at least one reset is left, the same limit OnReset uses to choose
    // between resetting and the purchase query.
    ui::setShown(_resetDot, base.remain_reset_num > 0);
}

// Shows passed nodes against all nodes in the cache: 4 passed out of 12 puts "4" and "12" into the
// text. The total includes nodes that refreshMapData leaves off the map.
void WhereGoMapPopup::resetProgess() {
    const WhereGoInfo& info = WhereGoInfo::Instance();
    if (_progress)
        _progress->setText(core::LanguageUtil::Get(
            "Active_HDQN_Progress", {std::to_string(info.getPassLevel(info.Difficulty)),
                                     std::to_string(info.BattleList.size())}));
}

// kStartY, not the present position, is the fallback, so a map whose current node is among the
// first seven returns to its start wherever it was dragged. Only y is changed. A height of 960 is
// assumed when no UIConfig is found.
void WhereGoMapPopup::setMapPosition(const UIMapData& data) {
    if (!_dragRoot) return;
    float height = 960;
    if (auto* config = engine::World::current().findObjectOfType<ui::UIConfig>())
        height = config->FixedScreenHeight();
    engine::Transform& root = _dragRoot->transform();
    engine::Vec3 pos = root.localPosition();
    pos.y = where_go_rules::mapPositionY(data.curIndex, static_cast<int>(data.mapDataArray.size()),
                                         height, kStartY);
    root.setLocalPosition(pos);
}

void WhereGoMapPopup::refreshPintu() {
    const WhereGoInfo& info = WhereGoInfo::Instance();
    if (_pintu) refreshPintu(*_pintu, info.FragList, true);
    // The finished jigsaw's dot lights once per page; new kinds light it again.
    const bool finished = info.IsFinished();
    bool newKind = false;
    for (const NewStatus& status : info.NewFragList) newKind = newKind || status.newAdd;
    // Three cases: a whole jigsaw lights the dot the first time or when a new kind is listed, an
    // incomplete one hides it, and a whole one already announced leaves the dot in its present
    // state.
    if (finished && (!showFnished || newKind)) {
        showFnished = true;
        ui::setShown(_pintuDot, true);
    } else if (!finished) {
        ui::setShown(_pintuDot, false);
    }
}

// With no reset left, the purchase information is requested instead. Otherwise the player sees the
// price first, and the reset request goes out only from the alert's OK handler.
void WhereGoMapPopup::OnReset() {
    const WhereGoBaseData& base = WhereGoInfo::Instance().BaseData;
    if (base.remain_reset_num < 1) {
        charge::vip_request::GetVipBuyInfo(
            charge::eVipPrivilegeKinds::PRIVILEGE_RESET_FIND_EMPEROR_NUM, 0);
        return;
    }
    // While a reset is unanswered no second alert opens. The OK handler sends through the same
    // guard, which covers an alert that was already on screen.
    if (m_resetGuard.pending()) return;
    // The price is shown: the server charges it.
    auto data = std::make_shared<ui::AlertData>(
        "",
        core::LanguageUtil::Get("WhereGo_Reset_content", {std::to_string(base.next_reset_cost)}),
        true);
    data->alertMode = ui::AlertData::AlertMode::none;
    engine::Ref<WhereGoMapPopup> self(this);
    data->setOKHandler<int>(
        [self](int) {
            if (self) self->m_resetGuard.send([] { req::WhereGoReset(); });
        },
        0);
    ui::PanelManager::Instance().ShowAlert(data);
}

void WhereGoMapPopup::OpenJigsaw() {
    // A whole jigsaw has nothing left to show but its quarry: the finished popup offers the boss.
    if (WhereGoInfo::Instance().IsFinished()) {
        ui::PanelManager::Instance().ShowPopup(WheroGoFinishedPopup::kPath);
        return;
    }
    auto frag = std::make_shared<module_drop::PBDropList>();
    // The pieces are copied into a message of their own, so a later reply that replaces FragList
    // does not change what the popup was given.
    for (const auto& piece : WhereGoInfo::Instance().FragList) *frag->add_props_list() = piece;
    auto bundle = core::Bundle::create();
    bundle->setValue("frag", std::shared_ptr<const module_drop::PBDropList>(frag));
    ui::PanelManager::Instance().ShowPopup(PinTuPopup::kPath, bundle);
}

// Only the current node can be entered. A passed one answers with a toast and a locked one with
// nothing. The item travels in the bundle under "mapData", where WhereGoGateInfoPopup::initialize
// looks for it.
void WhereGoMapPopup::EnterWhereGateInfo(const UIMapItemData& data) {
    if (data.isPass) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(core::LanguageUtil::Get("WhereGo_PassLevel")));
        return;
    }
    if (!data.isNew) return;  // a locked node
    auto bundle = core::Bundle::create();
    bundle->setValue("mapIndex", data.mapIndex);
    bundle->setValue("mapData", data);
    ui::PanelManager::Instance().ShowPopup(WhereGoGateInfoPopup::kPath, bundle);
}

void WhereGoMapPopup::OpenPintuPopup() {
    // Uses no page state, which is why start() can bind it without capturing the page. The guard
    // is held by the fightCall closure and so lives as long as the popup keeps that callback, even
    // if the map page is destroyed.
    const WhereGoInfo& info = WhereGoInfo::Instance();
    // One fight per offer: later presses wait for the battle or a refusal.
    auto guard = std::make_shared<net::PendingRequest>(
        std::vector<int32_t>{core::MsgID::FIGHT_START}, 0, "hunt boss fight");
    auto bundle = core::Bundle::create();
    bundle->setValue("BattleId", static_cast<int>(info.BaseData.boss_battle_id));
    bundle->setValue("BattleType", kBattleTypeActivity);
    bundle->setValue("BattleNum", -1);
    bundle->setValue("whereGo", true);
    // The boss is asked for by the true flag, with 0 for battle and difficulty; the number the
    // popup passes in is ignored. OnClickEntry makes the same request with false and real values.
    bundle->setValue("fightCall", std::make_shared<std::function<void(int32_t)>>([guard](int32_t) {
                         guard->send([] { req::WhereGoFight(0, true, 0); });
                     }));
    ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", bundle);
}

// ---- WhereGoGateInfoPopup ----------------------------------------------------------------------

void WhereGoGateInfoPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void WhereGoGateInfoPopup::bindWidgets() {
    m_entryRoot = bindObject("Entries");
    m_entryTemplate = bindObject("Entries/Entry");
    m_stageBg = bindObject("StageBg");
    m_stagePicture = bindObject("StageBg/Picture");
    m_desc = bind<gui::UILabel>("Desc");
    m_title = bind<gui::UILabel>("Title");
    m_close = bind<gui::UIButton>("BtnClose");
}

bool WhereGoGateInfoPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void WhereGoGateInfoPopup::bindEvents() {
    onClick(m_close.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    // The battle starts: this popup is done.
    subscribe(core::MsgID::FIGHT_START,
              [this](int32_t, const core::BundlePtr&) { ui::PanelManager::Instance().ClosePopup(gameObject()); });
}

// Without "mapData" the item keeps its defaults. Its battle list is then empty, so showStage
// returns early and refresh creates no entries.
void WhereGoGateInfoPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("mapData")) data = bundle->getValue<UIMapItemData>("mapData");
}

// Text and pictures come from the record of the node's first battle, whichever difficulty is
// chosen later. With no lookup, battle or record the widgets keep their content, and refresh still
// builds the entries.
void WhereGoGateInfoPopup::showStage() {
    const auto& lookup = huntServices().battleRecord;
    if (!lookup || data.battleDatas.empty()) return;
    const std::optional<HuntBattleRecord> record = lookup(data.battleDatas.front().battle_id());
    if (!record) return;
    if (m_desc) m_desc->setText(record->talk);
    if (m_title) m_title->setText(record->battleName);
    if (m_stagePicture) {
        engine::Vec3 at = m_stagePicture->transform().localPosition();
        // Only x comes from the record; the height set in the layout is kept.
        at.x = record->imageOffset;
        m_stagePicture->transform().setLocalPosition(at);
    }
    // Both pictures are downloaded: the stage picture is asked for once the background has
    // arrived, and fades in when it arrives itself.
    auto* bg = m_stageBg ? m_stageBg->getComponent<gui::UITexture>() : nullptr;
    if (!bg) return;
    engine::Ref<WhereGoGateInfoPopup> self(this);
    const std::string stageImage = record->stageImage;
    ui::loadPictureInto(bg, record->gateBg.empty() ? std::string(kDefaultStageBg) : record->gateBg,
                        [self, stageImage](bool) {
                            // The popup can be closed during the download, hence the test of self.
                            // This callback does not look at its flag, so the stage picture is
                            // requested whatever the background's result was.
                            if (!self || stageImage.empty() || !self->m_stagePicture) return;
                            auto* picture = self->m_stagePicture->getComponent<gui::UITexture>();
                            if (!picture) return;
                            self->_lastStageImage = stageImage;
                            engine::Ref<engine::GameObject> target(self->m_stagePicture.get());
                            ui::loadPictureInto(picture, stageImage, [target](bool loaded) {
                                if (!loaded || !target) return;
                                // Alpha is set to 0 first so that the tween runs from invisible to
                                // full in 0.3 seconds. A picture that failed to load is left as it
                                // was.
                                if (auto* widget = target->getComponent<gui::UITexture>()) widget->setAlpha(0);
                                gui::TweenAlpha::Begin(*target, 0.3, 1.0f);
                            });
                        });
}

// Can run repeatedly: the old entries are destroyed before new ones are made from data. The
// template is hidden and each copy switched on, as with the map's nodes.
void WhereGoGateInfoPopup::refresh() {
    showStage();
    if (!m_entryTemplate || !m_entryRoot) return;
    for (auto& entry : m_entries)
        if (entry) engine::destroyNow(entry.get());
    m_entries.clear();
    ui::setShown(m_entryTemplate, false);
    const int32_t open = WhereGoInfo::Instance().Difficulty;
    // Entries sit at i × 180 where i counts every choice, so gaps stay.
    for (size_t i = 0; i < data.battleDatas.size(); ++i) {
        const auto& choice = data.battleDatas[i];
        engine::GameObject* go = engine::instantiate(*m_entryTemplate, m_entryRoot.get());
        if (!go) continue;
        go->setName("Entry" + std::to_string(i));
        go->transform().setLocalPosition({PosOffset * static_cast<float>(i), 0, 0});
        go->setActive(true);
        // A choice is locked when it is above the highest open difficulty: with 2 open, choices 1
        // and 2 can be tapped and 3 is disabled and shown as locked.
        const bool locked = open < choice.difficulty();
        if (engine::GameObject* status = go->findPath("Status"))
            if (auto* label = status->getComponent<gui::UILabel>())
                label->setText(
                    core::LanguageUtil::Get(locked ? "WhereGo_Lock" : "Palace_RobCouldEnter"));
        if (auto* button = go->getComponent<gui::UIButton>()) {
            button->setIsEnabled(!locked);
            // Copied into locals because the click comes long after this loop's reference to the
            // choice has gone out of scope.
            const int32_t battle = choice.battle_id(), difficulty = choice.difficulty();
            onClick(button, [this, battle, difficulty] { OnClickEntry(battle, difficulty); });
        }
        m_entries.emplace_back(go);
    }
}

// Passes false for a node fight, as opposed to the boss. The popup is not closed here: that
// happens when FIGHT_START arrives, so a request that starts no battle leaves the choice on
// screen.
void WhereGoGateInfoPopup::OnClickEntry(int32_t battleId, int32_t difficulty) {
    m_guard.send([battleId, difficulty] { req::WhereGoFight(battleId, false, difficulty); });
}

// Registers component types under their string names. IrregularFrag belongs in this list although
// its methods are defined beside WhereGoInfo, because the map page binds it as its jigsaw.
void registerWhereGoScreens() {
    engine::ComponentTypes::add<MapItem>("MapItem");
    engine::ComponentTypes::add<WhereGoMapPopup>("WhereGoMapPopup");
    engine::ComponentTypes::add<IrregularFrag>("IrregularFrag");
    engine::ComponentTypes::add<WhereGoGateInfoPopup>("WhereGoGateInfoPopup");
    registerPinTuView();
}

}  // namespace features::challenges
