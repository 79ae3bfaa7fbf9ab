/*
 * Shows the results of a sweep as a column of entries that appear one at a time. initialize queues
 * an entry per drop and adds up the experience; appendNext takes the front entry and schedules
 * showEntry, which draws it and schedules onSweepItemFinish, which calls appendNext again until
 * the queue is empty. The three wait members set the pace of this loop, and the first background
 * tap shrinks them. The team row is planned in initialize but built in refresh.
 */
#include "features/battle/battle_sweep_result_popup.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/battle/result_cards.h"
#include "features/battle/result_rules.h"
#include "features/battle/result_screens.h"
#include "gui/button.h"
#include "gui/label.h"
#include "protocol/module_battle.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::battle {

using result::text;

namespace {

// The label at `path` under an entry's copy, when it has one.
void setText(engine::GameObject& root, std::string_view path, const std::string& value) {
    // A missing child or label is skipped silently, so an entry template may leave out any of
    // these texts.
    if (engine::GameObject* go = ui::findChild(&root, path)) {
        if (auto* label = go->getComponent<gui::UILabel>()) label->setText(value);
    }
}

}  // namespace

void BattleSweepResultPopup::bindWidgets() {
    m_list = bindObject("Center/List");
    m_entryTpl = bindObject("Center/List/EntryTpl");
    m_topCollider = bindObject("Center/TopCollider");
    m_bottomCollider = bindObject("Center/BottomCollider");
    m_heroRoot = bindObject("Center/Heroes");
    m_empty = bindObject("Center/Empty");
    m_close = bind<gui::UIButton>("Center/Close");
    // The templates stay hidden; their copies show.
    ui::setShown(m_entryTpl, false);
    ui::setShown(bindObject("Center/Heroes/HeroTpl"), false);
}

void BattleSweepResultPopup::bindEvents() {
    // The list and both colliders feed the same tap counter, so a tap on one and then on another
    // counts as two.
    onClick(m_list.get(), [this] { onClickBg(); });
    onClick(m_topCollider.get(), [this] { onClickBg(); });
    onClick(m_bottomCollider.get(), [this] { onClickBg(); });
    onClick(m_close.get(), [this] { onBack(); });
}

void BattleSweepResultPopup::initialize(const core::BundlePtr& bundle) {
    result::playSound("audio/sound/zd_shengli");
    if (resultServices().checkLevelUp) resultServices().checkLevelUp(0, 0);
    auto drops = bundle ? bundle->getValue<std::vector<std::shared_ptr<module_battle::PBBattleDrop>>>("drops")
                        : std::vector<std::shared_ptr<module_battle::PBBattleDrop>>{};
    if (bundle && bundle->contains("BattleType")) mBattleType = bundle->getValue<int>("BattleType");
    int32_t ranking = 0;
    for (const auto& drop : drops) {
        if (!drop) continue;
        // Null drops take no number, so the headings stay consecutive: drops A, null, B are ranked
        // 1 and 2.
        ++ranking;
        mSweepDatas.push_back(Entry{nullptr, drop, ranking, sweepEntryHeight(*drop)});
        // These totals cover the whole sweep, whereas an entry's own experience is worked out
        // again from its drop list in showEntry.
        for (const auto& p : drop->drop_list().props_list()) {
            if (p.props_type() != numerical::kType) continue;
            if (p.props_id() == numerical::kExp) playerAddExp += p.props_num();
            if (p.props_id() == numerical::kHeroExp) heroAddExp += p.props_num();
        }
    }
    // The team row follows the detail of the last drop alone, while the gains passed to it are the
    // sums over all drops. A null last drop, or one without detail, leaves the row hidden.
    const module_battle::PBBattleDrop* last = drops.empty() ? nullptr : drops.back().get();
    m_heroRowShown = last && last->has_drop_detail();
    if (m_heroRowShown) {
        m_heroPlan = planHeroRow(last->drop_detail(), result::heroRowInput());
        m_heroRowPending = true;
    }
    if (mSweepDatas.empty()) {
        // Nothing was swept: the empty result shows, and the list can be dragged at once.
        m_emptyShown = true;
        m_draggable = true;
        return;
    }
    appendNext(0.2);
}

void BattleSweepResultPopup::refresh() {
    // The flag is cleared before the row is built, so later refreshes only switch visibility and
    // do not place a second row.
    if (m_heroRowPending) {
        // The team row is built on the first draw; its experience scrolls start with it.
        m_heroRowPending = false;
        m_heroes = result::placeHeroRow(m_heroRoot.get(), m_heroPlan, playerAddExp, heroAddExp,
                                        [this](BattleWinHeroItem& item) {
                                            // A tap matters only on a slot that is open and empty:
                                            // it opens the team popup and closes this one.
                                            if (item.slotCode() != slot::kOpenEmpty) return;
                                            auto data = core::Bundle::create();
                                            data->setValue("teamPos", 0);
                                            data->setValue("type", 0);
                                            ui::PanelManager::Instance().ShowPopup("panels/HeroTeamPopup", data);
                                            onBack();
                                        });
    }
    ui::setShown(m_heroRoot, m_heroRowShown);
    ui::setShown(m_empty, m_emptyShown);
}

void BattleSweepResultPopup::appendNext(double delay) {
    // This is reached after the last entry's own wait has passed, so the list becomes draggable
    // only once that entry has had its time.
    if (mSweepDatas.empty()) {
        m_draggable = true;
        return;
    }
    m_draggable = false;
    Entry entry = mSweepDatas.front();
    // The entry leaves the queue before its delay starts, so while it waits it is counted neither
    // by queuedEntries nor by shownEntries.
    mSweepDatas.pop_front();
    invoke(delay, [this, entry] { showEntry(entry); });
}

void BattleSweepResultPopup::showEntry(Entry entry) {
    engine::GameObject* list = m_list.get();
    engine::GameObject* tpl = list ? m_entryTpl.get() : nullptr;
    float y = 0;
    // The offset is the sum of the heights already placed, downwards: after entries of 150 and 250
    // the next one stands at y = -400. The new entry joins m_entries further down, so its own
    // height is not included.
    for (const Entry& e : m_entries) y -= static_cast<float>(e.height);
    if (tpl) {
        entry.go = engine::instantiate(*tpl, list);
        entry.go->setName("Entry" + std::to_string(entry.ranking));
        entry.go->setActive(true);
        entry.go->transform().setLocalPosition({0, y, 0});
    } else {
        engine::Log::warning("BattleSweepResultPopup: no entry template; the entry is not drawn");
    }
    const SweepEntry shown = buildSweepEntry(entry.drop->drop_list());
    if (entry.go) {
        setText(*entry.go, "Heading",
                text(mBattleType == 5 ? "Tower_SweepRanking" : "Battle_SweepRanking",
                     {std::to_string(entry.ranking)}));
        // When the role and heroine amounts differ, neither is shown: the label keeps the
        // template's text and the mismatch is logged below.
        if (shown.expAgrees) {
            setText(*entry.go, "Exp", std::to_string(shown.exp));
        }
        if (engine::Transform* silver = entry.go->transform().find("Silver")) {
            silver->gameObject()->setActive(shown.silver > 0);
            setText(*silver->gameObject(), "Label", std::to_string(shown.silver));
        }
        if (engine::Transform* tip = entry.go->transform().find("Tip")) {
            tip->gameObject()->setActive(shown.cells.empty());
            if (auto* l = tip->gameObject()->getComponent<gui::UILabel>())
                l->setText(text("Battle_Sweep_Empty"));
        }
        engine::Transform* cellTpl = entry.go->transform().find("Drops/CellTpl");
        // The cell template belongs to this entry's copy and is hidden here; the cells are cloned
        // beside it under the same parent.
        if (cellTpl) cellTpl->gameObject()->setActive(false);
        for (size_t i = 0; i < shown.cells.size() && cellTpl; ++i) {
            engine::GameObject* cell =
                engine::instantiate(*cellTpl->gameObject(), cellTpl->parent()->gameObject());
            cell->setName("Cell" + std::to_string(i));
            cell->setActive(true);
            // Five cells make a row, 100 apart, with rows 96 apart: cell 7 is in column 2 of row
            // 1, at (200, -96).
            cell->transform().setLocalPosition(
                {static_cast<float>(i % 5) * 100.0f, -96.0f * static_cast<float>(i / 5), 0});
            auto* item = cell->getComponent<BattleWinDropItem>();
            if (!item) item = cell->addComponent<BattleWinDropItem>();
            item->SetPropsInfo(shown.cells[i], 0.8f);
        }
    }
    if (!shown.expAgrees)
        engine::Log::error("BattleSweepResultPopup: role experience " + std::to_string(shown.exp) +
                           " and heroine experience " + std::to_string(shown.heroExp) + " differ");
    // The entry is recorded even when it could not be drawn, so the count and the sequence go on
    // without a template.
    m_entries.push_back(entry);
    // The drops land one after another; an entry without drops (or without a drop list) reports
    // after its own wait, so the entries behind it always follow.
    const double wait = shown.cells.empty() ? m_noDropFinishDelty
                                            : m_durationTime * static_cast<double>(shown.cells.size());
    // With the starting values, six cells wait 0.6 s, and appendNext then adds 0.2 s before the
    // next entry shows.
    invoke(wait, [this] { onSweepItemFinish(); });
}

void BattleSweepResultPopup::onSweepItemFinish() {
    appendNext(appendDeltaTime);
}

void BattleSweepResultPopup::onClickBg() {
    ++m_clickTimes;
    if (m_clickTimes == 1) {
        // The new waits apply to what is scheduled from now on; a delay already running keeps its
        // length. Six cells then take 0.006 s instead of 0.6 s.
        m_durationTime = 0.001;
        m_noDropFinishDelty = 0;
        appendDeltaTime = 0.001;
        for (BattleWinHeroItem* hero : m_heroes) hero->finishScroll();
    } else if (m_clickTimes == 2) {
        // The second tap closes the popup even if entries are still queued.
        onBack();
    }
}

void BattleSweepResultPopup::onBack() {
    // The second tap, the close button, the back key and the empty team slot all end here; the
    // flag keeps the close and the triggers to one run.
    if (m_closing) return;
    m_closing = true;
    ui::PanelManager::Instance().ClosePopup(gameObject(), 0.2, this);
    result::sendTriggers({"EQUIP_ENABLE", "JEWEL_ENABLE", "XINGWU_ENABLE", "equip_evolution_avaliable"});
}

bool BattleSweepResultPopup::onBackKey() {
    onBack();
    return true;
}

}  // namespace features::battle
