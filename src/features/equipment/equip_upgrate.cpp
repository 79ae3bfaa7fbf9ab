/*
 * Shows one equipment piece, sends its upgrade requests and plays the reply back one level step at
 * a time. RefreshInfos stores the slot and its grid, fills the labels and the comparison row, then
 * the resonance progress. A reply message appends its crit list to mSteps; startStep and
 * finishStep then hand over to each other through a timer until the list has been played. During
 * that playback mCurrentLevel is counted up locally instead of being read from the grid again.
 * Leaving the view or switching tabs drops the steps still waiting.
 */
#include "features/equipment/equip_upgrate.h"

#include "assets/audio_manager.h"

#include "app/player_data.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "config/db_configs.pb.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "engine/log.h"
#include "core/const_define.h"
#include "features/equipment/equip_config_data_tool.h"
#include "features/equipment/equip_resonate_config.h"
#include "gui/tweens.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/ui_sprites.h"
#include "features/equipment/equip_change_popup.h"
#include "features/equipment/equip_config.h"
#include "features/equipment/equip_detail_popup.h"
#include "features/equipment/equip_evolution.h"
#include "features/equipment/equip_jing_lian.h"
#include "features/equipment/equip_top_list.h"
#include "features/equipment/equip_fragment_compose_popup.h"
#include "features/equipment/equip_resonate_popup.h"
#include "features/equipment/equip_tab_rules.h"
#include "features/equipment/equip_team.h"
#include "features/equipment/equip_upgrade_cost_config.h"
#include "features/equipment/equipment_net.h"
#include "features/equipment/equips_up_popup.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "ui/framework/panel_manager.h"

namespace features::equipment {

// ---- steps -----------------------------------------------------------------------------------

void EquipUpSteps::append(const std::vector<int>& crits) {
    // Entries of dropped steps may still be in front, so new ones must go to the back, where
    // current() counts from.
    mCrits.insert(mCrits.end(), crits.begin(), crits.end());
    mUpCount += static_cast<int>(crits.size());
}

std::optional<int> EquipUpSteps::current() const {
    // The casts keep the subtraction signed. With two leftover entries and a reply of {2, 0}, the
    // size is 4 and mUpCount 2, so index 2 gives crit 2; after done() index 3 gives 0.
    const long i = static_cast<long>(mCrits.size()) - mUpCount;
    // With no step left the index would be one past the end; the empty result tells a late timer
    // that its steps were dropped.
    if (mUpCount < 1 || i < 0 || i >= static_cast<long>(mCrits.size())) return std::nullopt;
    return mCrits[static_cast<std::size_t>(i)];
}

void EquipUpSteps::done() {
    // Clearing waits for the last step because current() needs the full size until then. A call
    // with no step left also ends at 0.
    if (--mUpCount < 1) {
        mUpCount = 0;
        mCrits.clear();
    }
}

// ---- the badge -------------------------------------------------------------------------------

void EquipUpEffectBo::describe(engine::Fields& f) {
    f.ref("mBao", &EquipUpEffectBo::mBao).ref("mUp", &EquipUpEffectBo::mUp).ref("mCount", &EquipUpEffectBo::mCount);
}

void EquipUpEffectBo::start() { reSet(); }

void EquipUpEffectBo::setEffectBao(int count) {
    // A step without extra levels still gets the badge, only without the critical mark: count 0
    // selects bao_1, count 2 shows the mark and selects bao_3.
    ui::setShown(mBao, count > 0);
    ui::setShown(mUp, true);
    if (ui::UISprites* sprites = mCount.get()) sprites->setSpriteNames({"bao_" + std::to_string(count + 1)});
    // Only the end scale is given; the growth starts from the scale the badge has now, which is
    // zero after reSet().
    if (gui::TweenScale* grow = gui::TweenScale::Begin(*gameObject(), kGrowSeconds, {1, 1, 1}))
        grow->setMethod(gui::TweenMethod::EaseInOut);
    // A new badge replaces the one still showing, with its own time.
    if (m_resetCall != 0) cancelInvoke(m_resetCall);
    engine::Ref<EquipUpEffectBo> self(this);
    m_resetCall = invoke(kStaySeconds, [self] {
        if (!self) return;
        // This call has fired, so its id is forgotten first; 0 means no reset is pending and keeps
        // the next badge from cancelling a finished call.
        self->m_resetCall = 0;
        self->reSet();
    });
}

void EquipUpEffectBo::reSet() {
    ui::setShown(mBao, false);
    ui::setShown(mUp, false);
    gameObject()->transform().setLocalScale({0, 0, 0});
}

// ---- the comparison row ----------------------------------------------------------------------

void EquipProBar::describe(engine::Fields& f) {
    f.value("mJoinType", &EquipProBar::mJoinType)
        .ref("mTitle", &EquipProBar::mTitle)
        .ref("mStart", &EquipProBar::mStart)
        .ref("mEnd", &EquipProBar::mEnd)
        .ref("mPlus", &EquipProBar::mPlus)
        .ref("mArrow", &EquipProBar::mArrow);
}

// Stores the choice and redraws nothing, so it has to come before the setters whose text should
// carry the colour. Colour 0 keeps the previous mColor but still turns off the default markup,
// because the draw methods test for values below 0.
void EquipProBar::setSColor(int color) {
    m_sColor = color;
    if (color >= 1) mColor = core::ConstDefine::GetColor(color);
}

void EquipProBar::drawTitle() {
    gui::UILabel* title = mTitle.get();
    if (!title) return;
    // The upgrade view hands over attribute names that already end in their colon: one is shown.
    const std::string text = m_title.ends_with(':') ? m_title : m_title + ":";
    if (m_sColor < 0) {
        title->setText(std::string(kTitleColor) + text);
    } else {
        title->setText(text);
        title->setColor(mColor);
    }
}

void EquipProBar::setTitle(const std::string& value) {
    m_title = value;
    drawTitle();
}

void EquipProBar::drawStart(bool inRowColor) {
    // An empty start number hides the title too, so title and value come and go together.
    const bool shown = !m_sNumber.empty();
    ui::setShown(mTitle, shown);
    ui::setShown(mStart, shown);
    gui::UILabel* start = mStart.get();
    if (!shown || !start) return;
    start->setText(" " + m_sNumber);
    if (inRowColor) start->setColor(mColor);
}

void EquipProBar::setSNumber(const std::string& number) {
    m_sNumber = number;
    // Colour 0 does not recolour the number here, whereas setStart() applies mColor in every case.
    drawStart(m_sColor > 0);
    if (!m_sNumber.empty()) layoutSoon();
}

void EquipProBar::drawEnd() {
    if (m_eNumber.empty()) {
        ui::setShown(mEnd, false);
        ui::setShown(mPlus, false);
        ui::setShown(mArrow, false);
        return;
    }
    ui::setShown(mEnd, true);
    gui::UILabel* end = mEnd.get();
    // setProperityBar() picks the joiner to place by the same test, so the visible joiner and the
    // placed one must stay in step.
    if (mJoinType == JoinType::Plus) {
        ui::setShown(mPlus, true);
        ui::setShown(mArrow, false);
        gui::UILabel* plus = mPlus.get();
        if (m_sColor < 0) {
            if (plus) plus->setText(std::string(kPlusColor) + "+");
            if (end) end->setText(std::string(kPlusColor) + m_eNumber);
        } else {
            if (plus) {
                plus->setText("+");
                plus->setColor(mColor);
            }
            if (end) {
                end->setText(m_eNumber);
                end->setColor(mColor);
            }
        }
    } else {
        ui::setShown(mPlus, false);
        ui::setShown(mArrow, true);
        if (end) end->setText(m_eNumber);
    }
}

void EquipProBar::setENumber(const std::string& number) {
    m_eNumber = number;
    drawEnd();
    if (!m_eNumber.empty()) setProperityBar();
}

void EquipProBar::setActive(bool active) {
    m_active = active;
    setProperityBar();
}

void EquipProBar::setStart(const std::string& title, const std::string& number) {
    m_title = title;
    m_sNumber = number;
    drawTitle();
    drawStart(true);
    if (!m_sNumber.empty()) layoutSoon();
}

void EquipProBar::layoutSoon() {
    // The labels measure their text once they have been filled.
    if (!gameObject()->activeInHierarchy()) return setProperityBar();
    engine::Ref<EquipProBar> self(this);
    invoke(kLayoutDelay, [self] {
        if (self) self->setProperityBar();
    });
}

// Chains the row from left to right; the title stays put and each part follows the one before it.
// With a title at x 0 printed 60 wide, the start goes to 50; being 40 wide, it puts the joiner at
// 90, and a joiner 12 wide puts the end at 102. Repeated passes give the same result, since no
// part's own old position is used.
void EquipProBar::setProperityBar() {
    auto widthOf = [](gui::UIWidget* w) -> float {
        if (!w) return 0;
        // A label's box can be wider than its text, so labels are measured by what they print and
        // sprites by their widget width.
        if (auto* label = dynamic_cast<gui::UILabel*>(w)) return label->printedSize().x;
        return static_cast<float>(w->width());
    };
    gui::UILabel* title = mTitle.get();
    gui::UILabel* start = mStart.get();
    gui::UILabel* end = mEnd.get();
    gui::UIWidget* joiner = mJoinType == JoinType::Plus ? static_cast<gui::UIWidget*>(mPlus.get())
                                                        : static_cast<gui::UIWidget*>(mArrow.get());
    if (title && start) {
        const engine::Vec3 t = title->transform().localPosition();
        // The start sits 10 units inside the title's measured width; y and z are copied along so
        // that the row keeps to the title's line.
        start->transform().setLocalPosition({t.x + widthOf(title) - 10, t.y, t.z});
    }
    if (start && joiner) {
        const engine::Vec3 s = start->transform().localPosition();
        joiner->transform().setLocalPosition({s.x + widthOf(start), s.y, s.z});
    }
    if (joiner && end) {
        const engine::Vec3 j = joiner->transform().localPosition();
        end->transform().setLocalPosition({j.x + widthOf(joiner), j.y, j.z});
    }
    // An inactive row gets mColor at alpha 150/255, about 0.59, on all five widgets. It happens in
    // the layout pass because drawing a number can set the full colour again.
    if (!m_active) {
        engine::Color faded = mColor;
        faded.a = 150.f / 255.f;
        for (gui::UIWidget* w : {static_cast<gui::UIWidget*>(title), static_cast<gui::UIWidget*>(start),
                                 static_cast<gui::UIWidget*>(end), static_cast<gui::UIWidget*>(mPlus.get()),
                                 static_cast<gui::UIWidget*>(mArrow.get())})
            if (w) w->setColor(faded);
    }
}

// ---- the upgrade view ------------------------------------------------------------------------

EquipPriceView EquipUpgrate::priceView(int cost, std::int64_t silver, int level, int playerLevel) {
    EquipPriceView view;
    if (cost < 0) {
        view.price = "-";
        return view;
    }
    view.price = core::LanguageUtil::CompressNumber(cost);
    // Having exactly the price is enough, but the level must be strictly below the player's: a
    // cost of 500 with 500 silver glows at level 9 for a level 10 player, and not at level 10.
    view.glow = silver >= cost && level < playerLevel;
    return view;
}

void EquipUpgrate::describe(engine::Fields& f) {
    EquipBase::describe(f);
    f.ref("mBtnUpgrade", &EquipUpgrate::mBtnUpgrade)
        .ref("mBtnAuto", &EquipUpgrate::mBtnAuto)
        .ref("mBtnChange", &EquipUpgrate::mBtnChange)
        .ref("mSpriteStar", &EquipUpgrate::mSpriteStar)
        .ref("mEffectUpBoo", &EquipUpgrate::mEffectUpBoo)
        .ref("mTransRoot", &EquipUpgrate::mTransRoot)
        .ref("mLabelLevel1", &EquipUpgrate::mLabelLevel1)
        .ref("mLabelFirst1", &EquipUpgrate::mLabelFirst1)
        .ref("mLabelFirstValue1", &EquipUpgrate::mLabelFirstValue1)
        .ref("mLabelSecond1", &EquipUpgrate::mLabelSecond1)
        .ref("mLabelSecondValue1", &EquipUpgrate::mLabelSecondValue1)
        .ref("mLabelLevel2", &EquipUpgrate::mLabelLevel2)
        .ref("mLabelFirst2", &EquipUpgrate::mLabelFirst2)
        .ref("mLabelFirstValue2", &EquipUpgrate::mLabelFirstValue2)
        .ref("mLabelSecond2", &EquipUpgrate::mLabelSecond2)
        .ref("mLabelSecondValue2", &EquipUpgrate::mLabelSecondValue2)
        .ref("mLabelCostCoin", &EquipUpgrate::mLabelCostCoin)
        .ref("mLabelDescrip", &EquipUpgrate::mLabelDescrip)
        .ref("mLabelResonate", &EquipUpgrate::mLabelResonate)
        .ref("mEffectBtn1", &EquipUpgrate::mEffectBtn1)
        .ref("mEffectBtn2", &EquipUpgrate::mEffectBtn2)
        .ref("mEffectUpItem", &EquipUpgrate::mEffectUpItem)
        .ref("mResonateBar", &EquipUpgrate::mResonateBar)
        .ref("mProBar", &EquipUpgrate::mProBar);
}

void EquipUpgrate::start() {
    engine::Ref<EquipUpgrate> self(this);
    // This helper lives only during start(), so the stored handler copies self and fn. A button
    // that is not set is skipped.
    auto click = [&](const engine::Ref<engine::GameObject>& go, std::function<void(EquipUpgrate&)> fn) {
        if (!go) return;
        m_subs += gui::UIEventListener::Get(*go)->subscribeClick(
            [self, fn](engine::GameObject&) {
                if (self) fn(*self.get());
            },
            this);
    };
    click(mBtnUpgrade, [](EquipUpgrate& v) { v.onClickUp(module_hero::E_UPGRADE_EQUIP_COMMON); });
    click(mBtnAuto, [](EquipUpgrate& v) { v.onClickUp(module_hero::E_UPGRADE_EQUIP_AUTO); });
    click(mBtnChange, [](EquipUpgrate& v) { v.onClickChange(); });
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::EQUIP_UPGRATE_FINISH,
        [self](int32_t, const core::BundlePtr& bundle) {
            if (self) self->onUpgradeReply(bundle);
        },
        this, "EquipUpgrate");
}

void EquipUpgrate::onDisable() {
    // Leaving the view drops the steps still to play.
    mSteps.stop();
    cancelInvokes();
}

void EquipUpgrate::RefreshInfos(int teamPos, int index, const items::GridPtr& props) {
    floatCardHolder();
    mUping = false;
    mTeamPos = teamPos;
    mEquipIndex = index;
    mProps = props;
    // InitEquipInfo() reads the fields set above, and the resonance progress needs the
    // mCurrentLevel it takes from the grid, so this order matters.
    InitEquipInfo();
    onCheckResonateInfo();
}

void EquipUpgrate::dropEffect() {
    if (mUpgrateEffect1) engine::destroy(mUpgrateEffect1.get());
    // The empty handle is what lets startStep() create the next copy; with no effect running this
    // changes nothing.
    mUpgrateEffect1 = {};
}

void EquipUpgrate::onChangeTab(mEquipSelectCallBack callBack) {
    dropEffect();
    // A step timer may still be pending; finishStep() then finds no current step and returns.
    mSteps.stop();
    if (callBack) callBack();
}

void EquipUpgrate::InitEquipInfo() {
    dropEffect();
    mSteps.stop();
    mUping = false;
    if (!mProps) return;
    const module_props::PBPropsInfo& info = mProps->props().props_info();
    mEquipId = info.props_info_id();
    // The second parameter feeds the stars and the attribute lookup, the first one is the upgrade
    // level.
    mJlLevel = info.props_param2();
    mCurrentLevel = info.props_param1();
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item = items ? items->getItemConfigData(mEquipId) : nullptr;
    ui::setText(mLabelDescrip, item ? item->ItemDescription() : std::string());
    if (!fillCurrent()) return;
    if (ui::UISprites* stars = mSpriteStar.get()) stars->setSpriteNames(EquipTeam::getEquipJlLevel(mJlLevel));
}

bool EquipUpgrate::fillCurrent() {
    auto equips = config::ProtoManager::Instance().getProto<EquipConfig>();
    auto record = equips ? equips->getEquipConfigData(mEquipId) : nullptr;
    if (!record) {
        engine::Log::error(" can not find Equip by ID: " + std::to_string(mEquipId));
        return false;
    }
    maxLevel = record->qualityLevel;
    const int playerLevel = app::PlayerData::Instance().level;
    // The cap shown is the lower of the piece's and the player's level: a piece with cap 80 at
    // level 20 shows 20 against 35 for a level 35 player.
    ui::setText(mLabelLevel1,
                core::LanguageUtil::Get("Common_Num1OfNum2",
                                        {std::to_string(mCurrentLevel),
                                         std::to_string(std::min(maxLevel, playerLevel))}));
    const std::vector<base::AttrPair> now =
        EquipConfigDataTool::GetAllAttrList(mEquipId, mCurrentLevel, mJlLevel);
    if (now.empty()) {
        engine::Log::error(" the AttrPair is Null , mEquipId : " + std::to_string(mEquipId));
        // Still true, because the record exists: the caller goes on to set the stars, and only the
        // attribute and next-level parts are left alone.
        return true;
    }
    const InfoData lines = setEquipProperity(now, false);
    ui::setText(mLabelFirst1, lines.mPropety1);
    ui::setText(mLabelFirstValue1, lines.mValue1);
    ui::setText(mLabelSecond1, lines.mPropety2);
    ui::setText(mLabelSecondValue1, lines.mValue2);
    if (EquipProBar* bar = mProBar.get()) bar->setStart(nameText(now[0].type), valueText(now[0]));
    fillNextLevel();
    return true;
}

void EquipUpgrate::fillNextLevel() {
    auto nextLines = [this](const InfoData& lines) {
        ui::setText(mLabelFirst2, lines.mPropety1);
        ui::setText(mLabelFirstValue2, lines.mValue1);
        ui::setText(mLabelSecond2, lines.mPropety2);
        ui::setText(mLabelSecondValue2, lines.mValue2);
    };
    auto glow = [this](bool on) {
        ui::setShown(mEffectBtn1, on);
        ui::setShown(mEffectBtn2, on);
    };
    EquipProBar* bar = mProBar.get();
    // Relies on the maxLevel that fillCurrent() has just stored. The player's level does not end
    // the column; it only affects the displayed cap and the glow.
    if (mCurrentLevel >= maxLevel) {
        nextLines({});
        ui::setText(mLabelLevel2, "-");
        // Nothing more to buy: no price either.
        ui::setText(mLabelCostCoin, "0");
        glow(false);
        if (bar) bar->setENumber("");
        return;
    }
    const std::vector<base::AttrPair> next =
        EquipConfigDataTool::GetAllAttrList(mEquipId, mCurrentLevel + 1, mJlLevel);
    // The list can be empty below the cap too, and next[0] further down relies on this exit.
    if (next.empty()) {
        glow(false);
        ui::setText(mLabelCostCoin, "0");
        if (bar) bar->setENumber("");
        return;
    }
    const app::PlayerData& player = app::PlayerData::Instance();
    ui::setText(mLabelLevel2,
                core::LanguageUtil::Get("Common_Num1OfNum2",
                                        {std::to_string(mCurrentLevel + 1),
                                         std::to_string(std::min(maxLevel, player.level))}));
    auto costs = config::ProtoManager::Instance().getProto<EquipUpgradeCostConfig>();
    // The price is looked up by the level being left, while the attributes are those of the level
    // after it: at level 12 the price for 12 stands beside the attributes of 13.
    const int cost = costs ? costs->GetCostSilver(mEquipIndex, mCurrentLevel, mEquipId) : EquipUpgradeCostConfig::kNoPrice;
    const EquipPriceView view = priceView(cost, player.silver, mCurrentLevel, player.level);
    ui::setText(mLabelCostCoin, view.price);
    glow(view.glow);
    nextLines(setEquipProperity(next, false));
    if (bar) bar->setENumber(valueText(next[0]));
}

// Works with two levels: the set's lowest picks the resonance stage, and this piece's own level
// fills the bar towards the next stage. An early return leaves the bar and label as they are.
void EquipUpgrate::onCheckResonateInfo() {
    const EquipTeam* team = currentEquipTeam();
    const module_hero::PBHeroPropsPosList* list = team ? team->getEquipPosAtTeamIndex(mTeamPos) : nullptr;
    if (!list || list->props_list_size() == 0) return;
    if (list->props_list_size() < EquipTeam::kFullSet) {
        mMinLevel = 1;
    } else {
        int lowest = 99;
        // Pieces at 12, 9 and 15 give 9. An entry with a position below 1, or without a grid,
        // takes no part.
        for (const module_hero::PBHeroPropsPos& e : list->props_list()) {
            items::GridPtr grid = e.props_pos() >= 1 && items::PackData::isInstance()
                                      ? items::PackData::Instance().GetPropByPos(e.props_pos())
                                      : nullptr;
            if (grid) lowest = std::min(lowest, grid->props().props_info().props_param1());
        }
        mMinLevel = lowest;
    }
    auto table = config::ProtoManager::Instance().getProto<EquipResonateConfig>();
    if (!table) return;
    const int r = table->getResonateLevel(mMinLevel);
    if (!table->GetEquipResonateData(r)) {
        engine::Log::error("mResoLevel is Error :  " + std::to_string(r));
        return;
    }
    auto next = table->GetEquipResonateData(r + 1);
    if (!next) {
        engine::Log::error("it over  max Level : " + std::to_string(r + 1));
        return;
    }
    const int t = next->equipLevel;
    // The bar stops at its end but the label does not: at level 23 with a target of 20 the bar
    // holds 20 of 20 and the text shows 23 against 20.
    if (ui::ExperienceBar* bar = mResonateBar.get()) bar->setValue(std::min(mCurrentLevel, t), t);
    ui::setText(mLabelResonate,
                core::LanguageUtil::Get("Common_Num1OfNum2",
                                        {std::to_string(mCurrentLevel), std::to_string(t)}));
}

void EquipUpgrate::onClickUp(int type) {
    if (mUping || mTeamPos < 0) return;
    EquipRequests::EquipUpgrate(mTeamPos, type, mEquipIndex, m_guard);
}

void EquipUpgrate::onClickChange() {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", mTeamPos);
    bundle->setValue("index", mEquipIndex);
    ui::PanelManager::Instance().ShowPopup(EquipChangePopup::kPath, bundle);
}

void EquipUpgrate::onUpgradeReply(const core::BundlePtr& bundle) {
    // The message also reaches a hidden view; nothing is played then, and only the refresh message
    // below goes out.
    if (gameObject()->activeInHierarchy()) {
        const std::vector<int> crits = bundle ? bundle->getValue<std::vector<int>>("Crit") : std::vector<int>{};
        mUping = true;
        // Appending comes before the count is tested: an empty list adds nothing and, with no step
        // waiting, takes the branch that reads the grid again.
        mSteps.append(crits);
        if (mSteps.upCount() < 1) {
            // A reply without a step would leave the buttons shut for good.
            mUping = false;
            InitEquipInfo();
        } else {
            startStep();
        }
    }
    // The popup's card and dots follow the bag at once while the steps count up.
    core::MsgManager::Instance().SendMsg(core::MsgID::EQUIP_REFRESH_INFO, nullptr);
}

void EquipUpgrate::startStep() {
    if (mSteps.upCount() < 1) return;
    // At most one copy runs at a time. A missing template or parent skips effect and sound, while
    // the step timer below still runs, so the levels count up regardless.
    if (!mUpgrateEffect1 && mEffectUpItem && mTransRoot) {
        if (engine::GameObject* copy = engine::instantiate(*mEffectUpItem, mTransRoot.get())) {
            copy->setActive(true);
            copy->transform().setLocalPosition({0, 0, 10});
            copy->transform().setLocalScale({1, 1, 1});
            mUpgrateEffect1 = engine::Ref<engine::GameObject>(copy);
        }
        invoke(kSoundDelay, [] {
            if (auto* audio = assets::AudioManager::existing()) audio->PlayOneShortSound(kUpgradeSound);
        });
    }
    engine::Ref<EquipUpgrate> self(this);
    // finishStep() comes back here while steps remain, so three steps play in sequence over about
    // three times 0.8, or 2.4 seconds.
    invoke(kStepSeconds, [self] {
        if (self) self->finishStep();
    });
}

void EquipUpgrate::finishStep() {
    // Has to be read before done(), which moves the index on or clears the list.
    const std::optional<int> crit = mSteps.current();
    if (!crit) return;
    if (EquipUpEffectBo* badge = mEffectUpBoo.get()) badge->setEffectBao(*crit);
    dropEffect();
    // A step is one level plus its extra ones: from level 10 the crits {0, 2, 1} lead to 11, 14
    // and 16.
    mCurrentLevel += 1 + *crit;
    // The stars and the description stay; the rest follows the new level.
    fillCurrent();
    mSteps.done();
    if (mSteps.upCount() < 1)
        mUping = false;
    else
        startStep();
    // Runs after the level was raised because the bar shows mCurrentLevel; the set's lowest level
    // comes from the bag, not from this count.
    onCheckResonateInfo();
}

// Pairs each component class with its template name. The strings must keep matching the templates
// even if a class is renamed, and a new equipment component needs its own line here.
void registerEquipmentScreens() {
    engine::ComponentTypes::add<EquipFragmentComposePopup>("EquipFragmentComposePopup");
    engine::ComponentTypes::add<ResonateItem>("ResonateItem");
    engine::ComponentTypes::add<EquipResonatePopup>("EquipResonatePopup");
    engine::ComponentTypes::add<EquipListGrids>("EquipListGrids");
    engine::ComponentTypes::add<EquipChangePopup>("EquipChangePopup");
    engine::ComponentTypes::add<EquipUpgrate>("EquipUpgrate");
    engine::ComponentTypes::add<EquipUpEffectBo>("EquipUpEffectBo");
    engine::ComponentTypes::add<EquipProBar>("EquipProBar");
    engine::ComponentTypes::add<EquipDetails>("EquipDetails");
    engine::ComponentTypes::add<MaterialItem>("MaterialItem");
    engine::ComponentTypes::add<EquipEvolution>("EquipEvolution");
    engine::ComponentTypes::add<EquipJLItem>("EquipJLItem");
    engine::ComponentTypes::add<EquipJingLian>("EquipJingLian");
    engine::ComponentTypes::add<TpEquipItem>("TpEquipItem");
    engine::ComponentTypes::add<EquipTopList>("EquipTopList");
    engine::ComponentTypes::add<EquipDetailPopup>("EquipDetailPopup");
    engine::ComponentTypes::add<EquipUpInfoItem>("EquipUpInfoItem");
    engine::ComponentTypes::add<EquipsUpPopup>("EquipsUpPopup");
}

}  // namespace features::equipment
