/*
 * Draws one worn piece beside the piece it evolves into, sends the evolve request and plays the
 * animation of the reply. RefreshInfos stores the slot and the piece, counts the pack, then runs
 * fill, which reads the evolution table and sets the material slots, the cost and the attribute
 * labels. A matching reply swaps in the new piece and starts a chain: dots fly, showResult fades
 * the new card in, and endFinish redraws the view. mStuffInPack links counting and filling, so the
 * count comes first. m_run links the delayed callbacks to the animation that started them, and
 * isAnimation blocks another request meanwhile.
 */
#include "features/equipment/equip_evolution.h"

#include <algorithm>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "features/equipment/equip_config.h"
#include "features/equipment/equip_config_data_tool.h"
#include "features/equipment/equip_evo_config.h"
#include "features/equipment/equip_team.h"
#include "features/equipment/equipment_net.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/item_handlers.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/dialogs/position_calc.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::equipment {

namespace {

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};

// Null when the table itself is not available, so a caller tests one result for both the table and
// the record.
std::shared_ptr<const EquipConfig::EquipConfigData> equipOf(int id) {
    auto equips = config::ProtoManager::Instance().getProto<EquipConfig>();
    return equips ? equips->getEquipConfigData(id) : nullptr;
}


}  // namespace

// ---- rules -----------------------------------------------------------------------------------

EvoMaterialView EquipEvoRules::materialView(int held, int needed) {
    EvoMaterialView view;
    view.text = std::to_string(held) + "/" + std::to_string(needed);
    view.enough = held >= needed;
    // The width grows with the text up to a cap: "3/10" has 4 characters and gives 52, while
    // "12/345" has 6, which would give 78 and is cut to 70. The cast is needed because std::min
    // takes two arguments of one type.
    view.bgWidth = std::min(13 * static_cast<int>(view.text.size()), 70);
    return view;
}

// The first short material decides: with {5,5} and {2,3} the second pair returns false before
// silver is looked at. An empty list passes the loop, which leaves the answer to silver alone. In
// fill the result shows or hides m_btnEffect.
bool EquipEvoRules::canEvolve(const std::vector<std::pair<int, int>>& heldNeeded, std::int64_t silver, int cost) {
    for (const auto& [held, needed] : heldNeeded)
        if (held < needed) return false;
    return silver > cost;
}

// The colour code goes in front of the compressed number, so it is part of the label's text and
// not a colour set on the label. With a cost of 500 and 499 silver the prefix is added.
std::string EquipEvoRules::costText(int cost, std::int64_t silver) {
    const std::string text = core::LanguageUtil::CompressNumber(cost);
    return silver < cost ? "[ff0000]" + text : text;
}

// ---- material slots --------------------------------------------------------------------------

void MaterialItem::describe(engine::Fields& f) {
    // The keys are plain strings, so renaming a member does not rename its key.
    f.ref("_nameLabel", &MaterialItem::_nameLabel)
        .ref("_numLabel", &MaterialItem::_numLabel)
        .ref("_numBg", &MaterialItem::_numBg);
}

// The card is made once and then kept, so the scale of the first successful call stays. Slots made
// by buildOnce are cleared first and therefore get 0.92; the 0.8 of SetMaterial counts for a slot
// that was never cleared.
void MaterialItem::ensureCard(float scale) {
    if (!_itemCard)
        _itemCard =
            makeEquipCard(*gameObject(), static_cast<int>(items::ItemCard::CardSize::Small), scale);
}

// Sets what the slot asks for but leaves the count label as it was. The caller must follow with
// SetMaterialNumInPack, as fill does, because that method compares against the mMax stored here.
void MaterialItem::SetMaterial(int id, int num) {
    ensureCard(0.8f);
    mItemId = id;
    mMax = num;
    if (items::ItemCard* card = _itemCard.get()) card->setItemId(id);
    auto item = items::itemRecordOf(id);
    if (gui::UILabel* name = _nameLabel.get()) {
        name->setText(item ? item->ItemName : std::string());
        if (item) name->setColor(core::ConstDefine::GetColor(item->ItemColor));
        // The name and its plate show only for a material the table names.
        name->gameObject()->setActive(item != nullptr);
    }
}

// Uses the mMax left by the last SetMaterial or ClearItemSlot, so the needed number must be set
// first. With mMax 10, a value of 3 shows "3/10" in red and returns false; 10 shows "10/10" in
// green and returns true.
bool MaterialItem::SetMaterialNumInPack(int value) {
    mNum = value;
    const EvoMaterialView view = EquipEvoRules::materialView(value, mMax);
    if (gui::UILabel* label = _numLabel.get()) {
        label->setText(view.text);
        label->setColor(view.enough ? kGreen : kRed);
    }
    if (gui::UISprite* bg = _numBg.get()) {
        // ClearItemSlot hides this plate, so a slot that is filled again has to show it here.
        bg->gameObject()->setActive(true);
        bg->setWidth(view.bgWidth);
    }
    return view.enough;
}

// kEmptyId is negative, and that marks the slot as empty for the rest of the code: countMaterials
// and startFinish skip ids of 0 or less, and onClick ignores ids below 1.
void MaterialItem::ClearItemSlot() {
    ensureCard(0.92f);
    mItemId = kEmptyId;
    mNum = 0;
    mMax = 0;
    if (items::ItemCard* card = _itemCard.get()) card->setItemId(kEmptyId);
    ui::setText(_nameLabel, "");
    if (gui::UILabel* name = _nameLabel.get()) name->gameObject()->setActive(false);
    ui::setText(_numLabel, "");
    if (gui::UISprite* bg = _numBg.get()) bg->gameObject()->setActive(false);
}

void MaterialItem::onClick() {
    engine::Log::debug("EquipForge -> Material ItemId : " + std::to_string(mItemId));
    if (mItemId < 1) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("item_id", mItemId);
    // The popup receives the number needed, not the number held.
    bundle->setValue("max", mMax);
    ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
}

// ---- the view --------------------------------------------------------------------------------

void EquipEvolution::describe(engine::Fields& f) {
    // The base class registers its own references first; without this call they would be missing
    // from the description.
    EquipBase::describe(f);
    f.ref("m_matItemProto", &EquipEvolution::m_matItemProto)
        .ref("m_btnEvo", &EquipEvolution::m_btnEvo)
        .ref("m_btnEffect", &EquipEvolution::m_btnEffect)
        .ref("m_cost", &EquipEvolution::m_cost)
        .ref("_effectRoot", &EquipEvolution::_effectRoot)
        .refs("m_dotsEffects", &EquipEvolution::m_dotsEffects)
        .ref("mTransRootBefore", &EquipEvolution::mTransRootBefore)
        .ref("mTransRootAfter", &EquipEvolution::mTransRootAfter)
        .ref("mGoAfterLevel", &EquipEvolution::mGoAfterLevel)
        .ref("mLabelLevel1", &EquipEvolution::mLabelLevel1)
        .ref("mLabelFirst1", &EquipEvolution::mLabelFirst1)
        .ref("mLabelFirstValue1", &EquipEvolution::mLabelFirstValue1)
        .ref("mLabelSecond1", &EquipEvolution::mLabelSecond1)
        .ref("mLabelSecondValue1", &EquipEvolution::mLabelSecondValue1)
        .ref("mLabelEquipName2", &EquipEvolution::mLabelEquipName2)
        .ref("mLabelLevel2", &EquipEvolution::mLabelLevel2)
        .ref("mLabelFirst2", &EquipEvolution::mLabelFirst2)
        .ref("mLabelFirstValue2", &EquipEvolution::mLabelFirstValue2)
        .ref("mLabelSecond2", &EquipEvolution::mLabelSecond2)
        .ref("mLabelSecondValue2", &EquipEvolution::mLabelSecondValue2);
}

// Connects the button and three messages. Each handler tests its Ref before use, and the
// subscriptions are collected in m_subs so that onDestroy can drop them together.
void EquipEvolution::start() {
    engine::Ref<EquipEvolution> self(this);
    if (m_btnEvo)
        m_subs += gui::UIEventListener::Get(*m_btnEvo)->subscribeClick(
            [self](engine::GameObject&) {
                if (self) self->onClickEvo();
            },
            this);
    core::MsgManager& bus = core::MsgManager::Instance();
    m_subs += bus.subscribe(
        core::MsgID::EQUIP_ADVANCED_FINISH,
        [self](int32_t, const core::BundlePtr& bundle) {
            if (self) self->onEvolveReply(bundle);
        },
        this, "EquipEvolution");
    // A pack change recounts the held numbers in the slots without running fill, so the chosen
    // materials and the attribute labels stay as they are.
    m_subs += bus.subscribe(
        core::MsgID::PACK_UPDATE,
        [self](int32_t, const core::BundlePtr&) {
            if (self) self->countMaterials();
        },
        this, "EquipEvolution");
    m_subs += bus.subscribe(
        core::MsgID::UPDATE_ROLE_BASE_INFO,
        [self](int32_t, const core::BundlePtr&) {
            if (self) self->showCost();
        },
        this, "EquipEvolution");
}

// The dots hang under the parent of the material template rather than in a list the engine knows,
// so they are destroyed here along with the subscriptions.
void EquipEvolution::onDestroy() {
    m_subs.reset();
    clearDots();
}

// Makes the result card and the material slots on the first refresh. isInit is set before anything
// can fail, so a missing template is not tried again, and the view then works with an empty
// m_matItems.
void EquipEvolution::buildOnce() {
    if (isInit) return;
    isInit = true;
    if (mTransRootAfter)
        mEquipAfter =
            makeEquipCard(*mTransRootAfter, static_cast<int>(items::ItemCard::CardSize::Large), 1);
    engine::GameObject* proto = m_matItemProto.get();
    if (!proto) return;
    // The template is active while it is copied and hidden again after the loop, which leaves the
    // copies as the visible slots.
    proto->setActive(true);
    engine::GameObject* parent = proto->transform().parent() ? proto->transform().parent()->gameObject() : nullptr;
    const std::vector<engine::Vec3> cells =
        ui::PositionCalc::calcMutiLinePos(MATERIAL_MAX_AMOUNT, MATERIAL_MAX_AMOUNT, {90, 90});
    for (int k = 0; k < MATERIAL_MAX_AMOUNT; ++k) {
        engine::GameObject* copy = engine::instantiate(*proto, parent);
        if (!copy) continue;
        copy->transform().setLocalScale({0.82f, 0.82f, 0.82f});
        if (static_cast<std::size_t>(k) < cells.size()) copy->transform().setLocalPosition(cells[k]);
        MaterialItem* item = copy->getComponent<MaterialItem>();
        if (!item) continue;
        // Gives the new slot its card and the empty id, so the count that follows in RefreshInfos
        // passes over it until fill assigns a material.
        item->ClearItemSlot();
        // A failed copy is skipped, so m_matItems can hold fewer than MATERIAL_MAX_AMOUNT entries.
        // Code that walks it uses its size, not the constant.
        m_matItems.emplace_back(item);
    }
    proto->setActive(false);
}

// The order matters. buildOnce must make the slots before they are filled, and countMaterials must
// fill mStuffInPack before fill looks up held numbers. The slide-in comes last because it depends
// on the m_nextExist that fill settles.
void EquipEvolution::RefreshInfos(int teamPos, int index, const items::GridPtr& props) {
    mTeamPos = teamPos;
    mEquipIndex = index;
    mProps = props;
    buildOnce();
    // fill changes the visibility of the next piece when its answer differs from m_nextExist.
    // Setting the flag to true therefore has to go together with showing the card and its level
    // here, or a piece shown after one at its last step would keep them hidden.
    m_nextExist = true;
    if (mEquipAfter) mEquipAfter->gameObject()->setActive(true);
    ui::setShown(mGoAfterLevel, true);
    countMaterials();
    fill();
    if (mTransRootBefore) gui::TweenPosition::Begin(*mTransRootBefore, m_duration, {-EQUIP_PART_TO_ABS, 30, 0});
    if (m_nextExist && mTransRootAfter) {
        if (mEquipAfter) mEquipAfter->gameObject()->setActive(true);
        // The next piece is put back at x 445 on each refresh and slides to 120, whereas the
        // current piece moves to -120 from wherever it stands.
        mTransRootAfter->transform().setLocalPosition({EQUIP_PART_FROM_ABS, 100, 0});
        gui::TweenPosition::Begin(*mTransRootAfter, m_duration, {EQUIP_PART_TO_ABS, 100, 0});
    }
}

// This view has no closing animation to wait for, so the callback runs at once; an empty callback
// is skipped.
void EquipEvolution::onChangeTab(mEquipSelectCallBack callBack) {
    if (callBack) callBack();
}

// Rebuilds the held numbers by item id and updates the slots that have a material. While the pack
// is absent or not filled it returns early, keeping the previous numbers and sending no message.
void EquipEvolution::countMaterials() {
    if (!items::PackData::isInstance() || !items::PackData::Instance().filled()) return;
    const items::GridList grids = items::PackData::Instance().GetStuffAndBlueprintProps(true);
    mStuffInPack.clear();
    for (const items::GridPtr& grid : grids) {
        const module_props::PBPropsInfo& info = grid->props().props_info();
        // One item can lie in several grids, so their numbers are added: stacks of 30 and 12 count
        // as 42 held.
        mStuffInPack[info.props_info_id()] += info.props_num();
    }
    for (const engine::Ref<MaterialItem>& slot : m_matItems) {
        MaterialItem* item = slot.get();
        if (!item || item->ItemId() <= 0) continue;
        auto it = mStuffInPack.find(item->ItemId());
        item->SetMaterialNumInPack(it == mStuffInPack.end() ? 0 : it->second);
    }
    // RefreshInfos also gets here through its count, so a listener that answered this message by
    // refreshing this view would start a loop.
    core::MsgManager::Instance().SendMsg(core::MsgID::EQUIP_TEAM_REFRESH, nullptr);
}

// Reads the evolution record of mProps and redraws from it. Without a piece or a record it returns
// and leaves the view as it was. It does not count the pack itself but relies on the last
// countMaterials.
void EquipEvolution::fill() {
    if (!mProps) return;
    const int id = mProps->props().props_info().props_info_id();
    auto evos = config::ProtoManager::Instance().getProto<EquipEvoConfig>();
    auto evo = evos ? evos->GetEquipEvoData(id) : nullptr;
    if (!evo) {
        engine::Log::error(" the equipId is can not find : " + std::to_string(id));
        return;
    }
    const bool next = evo->nextEquipId > 0;
    if (next != m_nextExist) {
        m_nextExist = next;
        if (mEquipAfter) mEquipAfter->gameObject()->setActive(next);
        ui::setShown(mGoAfterLevel, next);
    }
    // -1 tells fillAttributes that there is no next piece.
    int nextId = -1;
    if (m_nextExist) {
        nextId = evo->nextEquipId;
        // showCost reads m_evoCost, so the new cost has to be stored before the call.
        m_evoCost = evo->cost;
        showCost();
        std::vector<std::pair<int, int>> heldNeeded;
        for (std::size_t k = 0; k < m_matItems.size(); ++k) {
            MaterialItem* item = m_matItems[k].get();
            if (!item) continue;
            // Slots and materials are matched by position: with two materials, slots 0 and 1 are
            // filled and slots 2 and 3 cleared. A material beyond the last slot is neither shown
            // nor added to heldNeeded.
            if (k < evo->stuffList.size()) {
                const EquipEvoConfig::Stuff& stuff = evo->stuffList[k];
                item->SetMaterial(stuff.stuffId, stuff.stuffNum);
                auto it = mStuffInPack.find(stuff.stuffId);
                const int held = it == mStuffInPack.end() ? 0 : it->second;
                item->SetMaterialNumInPack(held);
                heldNeeded.emplace_back(held, stuff.stuffNum);
            } else {
                item->ClearItemSlot();
            }
        }
        ui::setShown(m_btnEffect, EquipEvoRules::canEvolve(heldNeeded, app::PlayerData::Instance().silver, m_evoCost));
    } else {
        ui::setShown(m_btnEffect, false);
    }
    fillAttributes(id, nextId);
}

// Fills the current side first and then the next side, because the next side uses the current
// attributes. A missing record is logged and ends the work there, so labels set before that point
// keep their new text.
void EquipEvolution::fillAttributes(int id, int nextId) {
    const module_props::PBPropsInfo& info = mProps->props().props_info();
    const int level = info.props_param1();
    const int stars = info.props_param2();
    const InfoData now = setEquipProperity(EquipConfigDataTool::GetAllAttrList(id, level, stars), false);
    auto equip = equipOf(id);
    if (!equip) {
        engine::Log::error(" can not find Equip , equipId :  " + std::to_string(id));
        return;
    }
    const int playerLevel = app::PlayerData::Instance().level;
    // The upper number is the lower of the piece's own limit and the player's level: a level 30
    // piece with a qualityLevel of 60 and a player at level 45 gives "30" and "45".
    ui::setText(mLabelLevel1, core::LanguageUtil::Get(
                                  "Common_Num1OfNum2",
                                  {std::to_string(level),
                                   std::to_string(std::min(equip->qualityLevel, playerLevel))}));
    ui::setText(mLabelFirst1, now.mPropety1);
    ui::setText(mLabelFirstValue1, now.mValue1);
    ui::setText(mLabelSecond1, now.mPropety2);
    ui::setText(mLabelSecondValue1, now.mValue2);
    if (nextId < 0) {
        // The loop runs over pointers to the members, so it reaches the label references
        // themselves without copying them.
        for (auto* label : {&mLabelEquipName2, &mLabelFirst2, &mLabelFirstValue2, &mLabelSecond2, &mLabelSecondValue2})
            ui::setText(*label, "");
        return;
    }
    auto nextEquip = equipOf(nextId);
    if (!nextEquip) {
        engine::Log::error(" can not find Equip , equipId :  " + std::to_string(nextId));
        return;
    }
    ui::setText(mLabelLevel2,
                core::LanguageUtil::Get(
                    "Common_Num1OfNum2",
                    {"1", std::to_string(std::min(nextEquip->qualityLevel, playerLevel))}));
    if (mEquipAfter) mEquipAfter->setItemId(nextId);
    auto nextItem = items::itemRecordOf(nextId);
    if (!nextItem) {
        engine::Log::error(" the next equipId is Errow : " + std::to_string(nextId));
        return;
    }
    if (gui::UILabel* name = mLabelEquipName2.get()) {
        name->setText(nextItem->ItemName);
        name->setColor(core::ConstDefine::GetColor(nextItem->ItemColor));
    }
    // The preview is worked out at level 1 with the present stars, which matches the "1" shown as
    // its level. The last argument tells setEquipProperity whether the current piece has a second
    // attribute.
    const InfoData then =
        setEquipProperity(EquipConfigDataTool::GetAllAttrList(nextId, 1, stars), !now.mPropety2.empty());
    ui::setText(mLabelFirst2, now.mPropety1);
    ui::setText(mLabelFirstValue2, then.mValue1);
    ui::setText(mLabelSecond2, then.mPropety2);
    ui::setText(mLabelSecondValue2, then.mValue2);
}

// Also runs when the role's base information changes, and then reuses the cost stored by fill. At
// the last step there is no cost to show, so it returns.
void EquipEvolution::showCost() {
    if (!m_nextExist) return;
    ui::setText(m_cost, EquipEvoRules::costText(m_evoCost, app::PlayerData::Instance().silver));
}

// Refuses while the finishing animation runs and before RefreshInfos has supplied a slot, since
// mEquipIndex starts at -1. m_guard goes with the request and is set up with the same message that
// onEvolveReply handles.
void EquipEvolution::onClickEvo() {
    if (isAnimation || mTeamPos < 0 || mEquipIndex < 1) return;
    EquipRequests::EquipAdvanced(mTeamPos, mEquipIndex, m_guard);
}

void EquipEvolution::onEvolveReply(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const module_hero::PBMsgEquipAdvancedRes>>("res") : nullptr;
    // A reply for another position is dropped, for example when the user has stepped to the next
    // piece in the meantime.
    if (!res || res->equip_index() != mEquipIndex) return;
    const EquipTeam* team = currentEquipTeam();
    const int pos = team ? team->getEquipPackPosAtTeamPos(mTeamPos, mEquipIndex) : -1;
    // The evolved piece is read again from the pack. mProps changes now, but the labels keep the
    // old figures until endFinish runs fill. If the pack has no such entry, the previous mProps
    // stays.
    if (items::GridPtr grid = pos >= 1 && items::PackData::isInstance()
                                  ? items::PackData::Instance().GetPropByPos(pos)
                                  : nullptr)
        mProps = grid;
    startFinish();
    if (res->has_drop_list() && res->drop_list().props_list_size() > 0)
        items::showGainProps(nullptr, res->drop_list());
}

// Hides the button, launches one dot for each filled slot that has an effect template, and counts
// them in m_dotsLeft. showResult runs when that count returns to zero.
void EquipEvolution::startFinish() {
    ui::setShown(m_btnEvo, false);
    isAnimation = true;
    clearDots();
    // A new number makes callbacks left from an earlier animation fail their comparison, so they
    // can neither lower this count nor end this animation early.
    const int run = ++m_run;
    const std::vector<float> starts = ui::PositionCalc::calcPositions(0, MATERIAL_MAX_AMOUNT, 110);
    const engine::Vec3 target{0, 150, 0};
    engine::GameObject* parent =
        m_matItemProto && m_matItemProto->transform().parent() ? m_matItemProto->transform().parent()->gameObject() : nullptr;
    engine::Ref<EquipEvolution> self(this);
    for (std::size_t k = 0; k < m_matItems.size(); ++k) {
        MaterialItem* item = m_matItems[k].get();
        if (!item || item->ItemId() <= 0 || k >= m_dotsEffects.size() || !m_dotsEffects[k]) continue;
        engine::GameObject* dot = engine::instantiate(*m_dotsEffects[k], parent);
        if (!dot) continue;
        dot->setActive(true);
        dot->transform().setLocalPosition({k < starts.size() ? starts[k] : 0, 0, 0});
        dot->transform().setLocalScale({1, 1, 1});
        // The delay is also added to the landing callback below. With 0.3 seconds the dot lands
        // after 0.8, and across the range landings fall between 0.7 and 1.0 seconds.
        const double delay = m_random.range(0.2f, 0.5f);
        gui::TweenPosition::Begin(*dot, kDotFlight, target, delay);
        m_dotEffectList.emplace_back(dot);
        ++m_dotsLeft;
        // Each dot reports its own landing; the delays are random, so the last to land (not the
        // last launched) ends the flights.
        invoke(delay + kDotFlight, [self, run] {
            if (self && self->m_run == run) self->onDotLanded();
        });
    }
    // Without a dot to wait for the result shows at once.
    if (m_dotsLeft == 0) showResult();
}

// clearDots sets the count to zero without changing m_run, so a landing of the same run can still
// arrive. The guard keeps the count from going below zero.
void EquipEvolution::onDotLanded() {
    if (m_dotsLeft <= 0) return;
    if (--m_dotsLeft == 0) showResult();
}

// Plays the effect and the sound and fades in the result card. That card still holds the item set
// by the last fill, which is the piece just gained, because fill does not run again until
// endFinish.
void EquipEvolution::showResult() {
    auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
    auto record = effects ? effects->getEffect(kEffectId) : nullptr;
    // A missing effect skips only the effect.
    if (record && _effectRoot && engine::Templates::exists(record->effecturl())) {
        if (engine::GameObject* effect = engine::Templates::instantiate(record->effecturl(), _effectRoot.get())) {
            effect->transform().setLocalPosition({320, -420, 0});
            effect->transform().setLocalScale({1, 1, 1});
            effect->setActive(true);
            // The effect lives as long as the card's fade, so it goes at about the time endFinish
            // redraws the view.
            engine::World::current().destroy(effect, kFadeSeconds);
        }
    }
    if (auto* audio = assets::AudioManager::existing()) audio->PlayOneShortSound("audio/sound/zb_jinjie");
    if (mEquipAfter) {
        engine::GameObject* card = mEquipAfter->gameObject();
        card->transform().setLocalPosition(engine::Vec3::zero());
        card->setActive(true);
        if (gui::TweenAlpha* fade = gui::TweenAlpha::Begin(*card, kFadeSeconds, 1)) fade->setFrom(0);
    }
    const int run = m_run;
    engine::Ref<EquipEvolution> self(this);
    invoke(kFadeSeconds, [self, run] {
        if (self && self->m_run == run) self->endFinish();
    });
}

// With mProps already replaced, fill now moves the view one step on: the gained piece becomes the
// current one and its own next step, if there is one, appears beside it. isAnimation is cleared
// before the message, so a listener finds the view idle.
void EquipEvolution::endFinish() {
    ui::setShown(m_btnEvo, true);
    isAnimation = false;
    fill();
    clearDots();
    core::MsgManager::Instance().SendMsg(core::MsgID::EQUIP_REFRESH_INFO, nullptr);
}

// Landed dots stay in the list until this call, so it removes them as well as dots still in
// flight. The list and the count are reset together, which lets startFinish begin from zero.
void EquipEvolution::clearDots() {
    for (const engine::Ref<engine::GameObject>& dot : m_dotEffectList)
        if (dot) engine::World::current().destroy(dot.get());
    m_dotEffectList.clear();
    m_dotsLeft = 0;
}

}  // namespace features::equipment
