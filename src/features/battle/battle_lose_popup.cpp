/*
 * Ends a lost battle on screen: it shows why and what to improve, then reports the way out the
 * player took. initialize gathers the state (drop amount, stars, chosen advice buttons) and
 * refresh paints from it, so refresh shows defaults until initialize has run. The mask, the advice
 * buttons and the back key all lead to jumpToAndBack, which posts the end of the fight and sets
 * m_FightEndCalled. The destructor reads that same flag to decide whether the message is still
 * owed.
 */
#include "features/battle/battle_lose_popup.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_cards.h"
#include "features/battle/result_rules.h"
#include "features/battle/result_screens.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_arena.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::battle {

using result::text;

namespace {

// The advice buttons by kind (1 to 7), the template's node names.
const char* const kAdviceButtons[] = {"buttonAdviceToChouka",    "buttonAdviceToShangZhen",
                                      "buttonAdviceToEquip",     "buttonAdviceToUpgrade",
                                      "buttonAdviceToHeroEvo",   "buttonAdviceToEquipEvo",
                                      "buttonAdviceToGemInlay"};

}  // namespace

BattleLosePopup::~BattleLosePopup() {
    // Destroyed before any way out was taken (another screen change): the battle still ends.
    if (!m_FightEndCalled && core::MsgManager::isInstance())
        core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, nullptr, 0.0);
}

void BattleLosePopup::bindWidgets() {
    m_mask = bindObject("mask");
    m_title = bind<gui::UISprite>("Offset/Title");
    m_tips = bind<gui::UILabel>("Offset/LoseTips");
    m_drop = bindObject("Offset/Drop");
    m_dropCount = bind<gui::UILabel>("Offset/Drop/Count");
    // kAdviceKinds bounds this loop while kAdviceButtons takes its size from its own list, so the
    // two must keep the same count or the loop reads past the names.
    for (size_t i = 0; i < kAdviceKinds; ++i)
        m_advice[i] = bind<gui::UIButton>(std::string("Offset/") + kAdviceButtons[i]);
}

void BattleLosePopup::bindEvents() {
    onClick(m_mask.get(), [this] { jumpToAndBack(0); });
    // Kinds count from 1 and the array from 0: kind 3 is m_advice[2], "buttonAdviceToEquip". The
    // kind is captured by value, and adviceJump is asked at the click, not here.
    for (int kind = 1; kind <= static_cast<int>(kAdviceKinds); ++kind)
        onClick(m_advice[static_cast<size_t>(kind - 1)].get(),
                [this, kind] { jumpToAndBack(adviceJump(kind)); });
}

void BattleLosePopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const module_arena::PBMsgArenaFightRes>>("res")
                      : nullptr;
    // The amount stays empty unless a first drop with a first prop exists, and refresh hides the
    // drop object on that. Further drops or props are not counted.
    if (res && res->has_fight_drop() && res->fight_drop().arena_drop_size() > 0 &&
        res->fight_drop().arena_drop(0).drop().props_list_size() > 0) {
        m_dropAmount = res->fight_drop().arena_drop(0).drop().props_list(0).props_num();
    }
    // -1 stands for no voice, whether the key is absent or holds that value; an id of 12 plays
    // "voice/12".
    const int audio = bundle && bundle->contains("AudioId") ? bundle->getValue<int>("AudioId") : -1;
    if (audio != -1) {
        result::playSound("voice/" + std::to_string(audio));
    } else {
        result::playSound("audio/sound/zd_lose");
    }
    _star = FightData::Instance().Star;
    if (!m_title) return;  // no title: no advice; the mask and the back key still leave
    std::vector<int32_t> kinds =
        resultServices().advices ? resultServices().advices() : std::vector<int32_t>{1};
    if (kinds.empty()) kinds = {1};
    for (int32_t kind : kinds) {
        // Unknown kinds are passed over and take no place, and the list is cut at two buttons: {9,
        // 2, 5, 3} leaves the buttons of kinds 2 and 5.
        if (kind < 1 || kind > static_cast<int32_t>(kAdviceKinds) || btnGos.size() == 2) continue;
        if (gui::UIButton* button = m_advice[static_cast<size_t>(kind - 1)].get())
            btnGos.push_back(button->gameObject());
    }
}

void BattleLosePopup::refresh() {
    for (const engine::Ref<gui::UIButton>& button : m_advice) {
        const bool chosen = button && std::find(btnGos.begin(), btnGos.end(),
                                                button->gameObject()) != btnGos.end();
        ui::setShown(button, chosen);
    }
    ui::setShown(m_drop, m_dropAmount.has_value());
    if (m_dropAmount && m_dropCount)
        m_dropCount->setText(text("Common_Num", {std::to_string(*m_dropAmount)}));
    gui::UISprite* title = m_title.get();
    if (!title) return;
    const ResultTitle t = loseTitle(_star);
    title->setSpriteName(t.sprite);
    if (m_tips) m_tips->setText(text(t.tipKey));
    // The chosen buttons share the first button's height, in a row.
    const gui::UIButton* first = m_advice[0].get();
    // Height and depth come from the button of kind 1 even when it is hidden; adviceRow must give
    // one x per chosen button, since xs is indexed unchecked.
    const engine::Vec3 anchor = first ? first->transform().localPosition() : engine::Vec3::zero();
    const std::vector<float> xs = adviceRow(btnGos.size());
    for (size_t i = 0; i < btnGos.size(); ++i)
        btnGos[i]->transform().setLocalPosition({xs[i], anchor.y, anchor.z});
}

void BattleLosePopup::jumpToAndBack(int32_t jump) {
    // Posted once: a second action during the closing delay is ignored.
    if (m_FightEndCalled) return;
    if (resultServices().guideRunning && resultServices().guideRunning())
        core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
    const int32_t type = FightData::Instance().fightType;
    ui::PanelManager::Instance().ClosePopup(gameObject(), 0.2, this);
    auto bundle = core::Bundle::create();
    // A Military fight leaves with jump 6 whatever was clicked, the mask included.
    bundle->setValue("jump", type == FightData::Military ? 6 : jump);
    bundle->setValue("win", false);
    // Set before sending, so that if the message leads back here or destroys the popup, no second
    // FIGHT_END goes out.
    m_FightEndCalled = true;
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, bundle, 0.0);
}

bool BattleLosePopup::onBackKey() {
    jumpToAndBack(0);
    return true;
}

}  // namespace features::battle
