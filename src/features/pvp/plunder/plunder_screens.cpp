/*
 * Runs two plunder screens: one shows the treasures as a sorted strip beside a fragment carousel,
 * the other lists the targets for one fragment. Server replies arrive as messages, each carrying
 * its result in a bundle; handlers replace the stored data, rebuild the strip or rows, then call
 * refresh, which ends in update. The treasure screen tracks its selection by item id, because
 * sorting moves indices, and strip and carousel both derive their index from it. Both screens turn
 * remaining protection seconds into an absolute end time that update compares with the clock.
 * Rebuilding must follow new data, since strip entries keep the index they were created with.
 */
#include "features/pvp/plunder/plunder_screens.h"

#include <algorithm>
#include <cmath>

#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "assets/background_tex_config.h"
#include "battle/logic/report_provider.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "app/hero_data/hero_config.h"
#include "engine/physics.h"
#include "features/battle/fight_data.h"
#include "features/campaign/campaign_services.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/pvp/gsa/gsa_widgets.h"
#include "features/pvp/plunder/fragment_texture_loader.h"
#include "features/pvp/plunder/fragment_widgets.h"
#include "features/pvp/plunder/plunder_net.h"
#include "features/pvp/plunder/plunder_target_item.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "net/net_manager.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/tab_base.h"

namespace features::pvp {

namespace {

namespace mp = module_plunder;
using core::MsgID;

constexpr const char* kHeroTeamPopup = "panels/HeroTeamPopup";
constexpr int kHeroTeamEquip = 2;     // the team popup's equipment view
constexpr int kCompleteTrigger = 33;  // the guide's trigger: a treasure can be compounded

using gsa_ui::text;

// Looked up anew on each call. The result can be null, so callers test the table before they ask
// it for a record.
std::shared_ptr<items::ItemConfig> items() {
    return config::ProtoManager::Instance().getProto<items::ItemConfig>();
}

using gsa_ui::setShown;

// Adds one zero to a single digit: 7 gives 07, 12 stays 12 and 120 stays 120. Callers pass
// non-negative values only.
std::string zeroPadBelowTen(std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// ---- rules ----

std::vector<mp::PBPlunderFragListInfo> PlunderRules::sortTreasures(const mp::PBPlunderPropsList& list) {
    std::vector<mp::PBPlunderFragListInfo> out(list.props_list().begin(), list.props_list().end());
    auto table = items();
    auto colorOf = [&](int id) -> int {
        auto record = table ? table->getItemConfigData(id) : nullptr;
        return record ? record->ItemColor : -1;  // missing records sort last
    };
    // The two keys give a fixed order for distinct ids, whatever order the server sends; entries
    // sharing an id keep their incoming order.
    std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        const int ca = colorOf(a.props_id()), cb = colorOf(b.props_id());
        if (ca != cb) return ca > cb;
        return a.props_id() < b.props_id();
    });
    return out;
}

// Gives the x the strip should scroll to for one step, or nothing when it should stay. Up to five
// entries never scroll. With w = 90 and n = 7 the range is -180 to 0: a left step from 0 gives
// -90, the next -180, and a right step from 0 clamps back to 0 and so gives nothing.
std::optional<float> PlunderRules::stripTarget(float x, float w, int n, bool left) {
    if (n < 6) return std::nullopt;
    const float lowest = -w * static_cast<float>(n - 5);
    // Stops a left step that starts near the end, with 10 units of slack for each entry beyond
    // five. For w = 90 and n = 7 the limit is -160, so a strip resting at -180 does not move.
    if (left && x < -(w - 10) * static_cast<float>(n - 5)) return std::nullopt;
    const float target = std::clamp(left ? x - w : x + w, lowest, 0.0f);
    if (target == x) return std::nullopt;
    return target;
}

// Formats seconds as hours, minutes and seconds: 3725 becomes 01:02:05. Negative input counts as
// zero, and hours are not wrapped into days, so 90000 becomes 25:00:00.
std::string PlunderRules::clock(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(0, seconds);
    return zeroPadBelowTen(seconds / 3600) + ":" + zeroPadBelowTen(seconds / 60 % 60) + ":" + zeroPadBelowTen(seconds % 60);
}

// Takes hundredths of a percent and drops trailing zeros: 1200 gives 12%, 1250 gives 12.5% and
// 1234 gives 12.34%.
std::string PlunderRules::percent(std::int32_t value) {
    const std::int32_t whole = value / 100, rest = std::abs(value % 100);
    if (rest == 0) return std::to_string(whole) + "%";
    if (rest % 10 == 0) return std::to_string(whole) + "." + std::to_string(rest / 10) + "%";
    // The padding keeps the place value of a small remainder: 1205 leaves 5, which must read
    // 12.05% and not 12.5%.
    return std::to_string(whole) + "." + zeroPadBelowTen(rest) + "%";
}

int PlunderRules::held(int itemId) {
    return items::PackData::Instance().GetPropNumById(itemId, true);
}

// The name is escaped before the colour is put round it. In the other order the colour's own
// markup would be escaped too and show as text.
std::string PlunderRules::coloured(const std::string& name, int color) {
    return core::ConstDefine::GetColoredString(gui::escapeMarkup(name), color);
}

// An item without a record, or a missing table, falls back to the id as text, so a caller always
// has something to display.
std::string PlunderRules::itemName(int itemId, bool withColour) {
    auto table = items();
    auto record = table ? table->getItemConfigData(itemId) : nullptr;
    if (!record) return std::to_string(itemId);
    return withColour ? coloured(record->ItemName, record->ItemColor) : record->ItemName;
}

// ---- the main screen ----

PlunderPopup::PlunderPopup()
    : m_compound({MsgID::PLUNDER_COMPOUND}, net::NetManager::waitTimeOut(), "plunder compound") {}

void PlunderPopup::bindWidgets() {
    m_title = bind<gui::UILabel>("Offset/Title");
    m_timeParent = bindObject("Offset/TimeParent");
    m_avoid = bind<gui::UILabel>("Offset/TimeParent/AvoidTime");
    m_avoiding = bind<gui::UILabel>("Offset/Avoiding");
    m_token = bind<gui::UILabel>("Offset/Token");
    m_mask = bindObject("Mask");
    m_stripRoot = bindObject("Offset/StripView/Strip");
    m_stripTemplate = bindObject("Offset/StripView/Strip/Template");
    m_btnCompound = bind<gui::UIButton>("Offset/BtnCompound");
    m_carousel = engine::Ref(bind<PlunderFragmentRootScript>("Offset"));
    // The template only serves as the source for clones. It is hidden here, and buildStrip
    // switches each clone on itself.
    if (m_stripTemplate) m_stripTemplate->setActive(false);
    // The glow that hints at a complete set, off until the carousel shows one.
    if (m_btnCompound) mEffect = engine::Ref(plunderUiEffect(kGlowEffect, m_btnCompound->gameObject()));
    // The pictures behind the screen; one arriving after the screen went is given back at once.
    m_background.load(kBackgroundPicture, bind<gui::UITexture>("BackgroundTex"));
    auto backgrounds = config::ProtoManager::Instance().getProto<assets::BackgroundTexConfig>();
    m_window.load(backgrounds ? backgrounds->GetTexPath(kWindowBackground) : std::string(),
                  bind<gui::UITexture>("Window"), nullptr, true);
}

void PlunderPopup::bindEvents() {
    onClick(m_btnCompound.get(), [this] { OnClickCompound(); });
    onClick(bindObject("Offset/BtnClose"), [this] { onBackKey(); });
    onClick(bindObject("Offset/BtnAvoid"), [this] { OnClickAvoid(); });
    onClick(bindObject("Offset/BtnEquip"), [this] { OnClickEquip(); });
    // The arrows: the previous and the next treasure, as a slide would.
    onClick(bindObject("Offset/BtnLeft"), [this] {
        // The arrow names the opposite slide: the left arrow acts like a slide to the right, which
        // brings in the previous treasure. Presses are dropped while a change is still sliding in,
        // as SelectTreasure does with strip taps.
        if (m_carousel && !m_dataing) m_carousel->onFragmentSlide(PlunderFragmentRootScript::Right);
    });
    onClick(bindObject("Offset/BtnRight"), [this] {
        if (m_carousel && !m_dataing) m_carousel->onFragmentSlide(PlunderFragmentRootScript::Left);
    });
    subscribe(MsgID::SHOP_BUYGOODS_INPACK, [this](int32_t, const core::BundlePtr& bundle) {
        // A purchase of the writ's goods replaces the record, so the avoid-war popup shows the
        // current purchase count.
        if (!mAvoidGoods || !bundle || !bundle->contains("GoodsInfo")) return;
        auto goods = bundle->getValue<std::shared_ptr<const module_shop::PBShopGoodsInfo>>("GoodsInfo");
        // Purchases of other goods send the same message, so only a record with the matching goods
        // id replaces the stored one. The shared record is swapped whole, never edited.
        if (goods && goods->goods_id() == mAvoidGoods->goods_id()) mAvoidGoods = goods;
    });
    if (m_carousel) {
        engine::Ref<PlunderPopup> self(this);
        // The carousel reports the start and end of a change here. The flag blocks the arrows and
        // strip taps meanwhile, so a second change cannot begin on top of the first.
        m_carousel->panel.setDataing = [self](bool on) { if (self) self->m_dataing = on; };
        // Only a hint: the button stays pressable, and the server decides whether the set is
        // complete.
        m_carousel->panel.setBtnOkState = [self](bool complete) {
            if (self && self->mEffect) self->mEffect->setActive(complete);
        };
        // A move to the neighbouring treasure scrolls the strip a step, within its ends.
        m_carousel->panel.fixMaterialContainerPos = [self](int, bool left) {
            if (!self || !self->m_stripRoot) return;
            engine::Transform& strip = self->m_stripRoot->transform();
            // The target is worked out from where the strip stands now, not from the selected
            // index. An empty result means too few entries or an end already reached.
            const auto target = PlunderRules::stripTarget(strip.localPosition().x, kStripWidth,
                                                          static_cast<int>(self->m_treasures.size()), left);
            if (!target) return;
            engine::Vec3 p = strip.localPosition();
            // Only x is animated; y and z are passed through so the strip keeps its place in the
            // layout.
            gui::TweenPosition::Begin(*self->m_stripRoot, 0.5, {*target, p.y, p.z});
        };
    }
    subscribe(MsgID::PLUNDER_AVOIDWAR, [this](int32_t, const core::BundlePtr& bundle) {
        if (!bundle) return;
        // The message carries seconds still to run, while the field holds an end time in
        // milliseconds. The widening comes before the multiplication, so the product cannot
        // overflow an int.
        m_avoidEndMs = core::TimeUtil::getUTCTimeNow() +
                       static_cast<std::int64_t>(bundle->getValue<int>("avoidTime")) * 1000;
        refresh();
    });
    subscribe(MsgID::PLUNDER_COMPOUND, [this](int32_t, const core::BundlePtr& bundle) {
        // Every compound reply lifts the mask, a failed one included.
        setMask(false);
        auto res = bundle ? bundle->getValue<std::shared_ptr<const mp::PBPlunderCompoundRes>>("Res") : nullptr;
        if (!res) return;
        // The new list is stored before the outcome is looked at, because a reply can carry one
        // whether or not the compound succeeded. Strip and carousel are brought in line further
        // down.
        if (res->has_props_list()) setTreasures(res->props_list());
        if (res->result() == mp::EM_SUCCESS && res->has_compound_drop()) {
            if (auto* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound(kCompoundSound);
            core::BundlePtr gain = core::Bundle::create();
            gain->setValue("props", std::make_shared<const module_drop::PBDropList>(res->compound_drop()));
            // The fragments fly into the picture; the gains show when the effect is over.
            engine::Ref<PlunderPopup> self(this);
            // Runs once the combine effect is over. The gains popup opens before the check on the
            // screen, so it does not depend on the screen still existing; the strip and carousel
            // steps do.
            auto shown = [self, gain] {
                ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", gain);
                if (!self) return;
                self->buildStrip();
                // The new list may have sorted the selected treasure to another place, so its
                // index is looked up again after the rebuild.
                if (self->m_carousel) self->m_carousel->ChangeFragmentAtIndex(self->selectedIndex(), true);
                self->refresh();
            };
            // The strip keeps its old entries during the effect, since the rebuild waits in the
            // callback. Without a carousel there is no effect to wait for and the callback runs at
            // once.
            if (m_carousel) m_carousel->playCombineAnim(shown, m_treasures);
            else shown();
            return;
        }
        buildStrip();
        refresh();
    });
    // Fragment counts pushed by the server, without a request from this screen. The whole list is
    // replaced, and the strip is rebuilt because its dots and guide triggers are set only in
    // buildStrip.
    subscribe(MsgID::PLUNDER_GET_NOTIFY, [this](int32_t, const core::BundlePtr& bundle) {
        auto res = bundle ? bundle->getValue<std::shared_ptr<const mp::PBPlunderUpdateNotify>>("Res") : nullptr;
        if (!res || !res->has_props_list()) return;
        setTreasures(res->props_list());
        buildStrip();
        refresh();
    });
    subscribe(MsgID::PACK_UPDATE, [this](int32_t, const core::BundlePtr&) { refresh(); });
    // An error may stand in for the compound reply. Without this the mask raised by
    // OnClickCompound would stay up.
    subscribe(MsgID::ON_SERVER_ERROR, [this](int32_t, const core::BundlePtr&) { setMask(false); });
}

void PlunderPopup::onEnable() {
    PanelBase::onEnable();
    auto* audio = assets::AudioManager::Instance();
    if (!audio) return;
    // Remembers the track to return to on closing. When the screen is enabled again while its own
    // music plays, the earlier track is kept instead of being overwritten by this one.
    if (audio->CurrentMusic() != kMusic) lastMusic = audio->CurrentMusic();
    audio->TryPlayMusic(kMusic, true);
}

// Also the close button's path. The earlier music comes back only if onEnable recorded one;
// otherwise the current track plays on.
bool PlunderPopup::onBackKey() {
    if (auto* audio = assets::AudioManager::Instance(); audio && !lastMusic.empty()) audio->PlayMusic(lastMusic);
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// Needs the entry reply in the bundle; without it the error is logged and the screen keeps no
// data. The selected id is set before setTreasures, which checks it against the list, and the
// strip is built last because its entries need the final selection.
void PlunderPopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const mp::PBPlunderEnterRes>>("Res") : nullptr;
    if (!res) {
        engine::Log::error("PlunderPopup without an entry reply");
        return;
    }
    // The reply gives a remaining time in seconds. Storing the end time instead lets update derive
    // the countdown from the clock, with no error adding up from frame to frame.
    m_avoidEndMs = core::TimeUtil::getUTCTimeNow() + static_cast<std::int64_t>(res->avoid_war_remain_time()) * 1000;
    mSelectId = res->props_id();
    if (res->has_avoid_token()) mAvoidGoods = std::make_shared<const module_shop::PBShopGoodsInfo>(res->avoid_token());
    setTreasures(res->props_list());
    buildStrip();
    setMask(false);
    ui::TabBase::Creat(gameObject(), kPlunderPopup, mSelectId);
}

void PlunderPopup::setTreasures(const mp::PBPlunderPropsList& list) {
    m_treasures = PlunderRules::sortTreasures(list);
    // The selection survives a re-sort: it is kept by id.
    if (!selected() && !m_treasures.empty()) mSelectId = m_treasures.front().props_id();
}

// The pointer leads into m_treasures, so it is valid only until setTreasures replaces that list.
// Null means the selected id is not listed.
const mp::PBPlunderFragListInfo* PlunderPopup::selected() const {
    for (const auto& t : m_treasures)
        if (t.props_id() == mSelectId) return &t;
    return nullptr;
}

void PlunderPopup::SelectTreasure(int propsId) {
    if (m_dataing) return;  // a change is sliding in
    // Taken before the id changes, so that a tap on the treasure already selected does not start a
    // carousel change.
    const int before = selectedIndex();
    mSelectId = propsId;
    const int after = selectedIndex();
    // Before the carousel has been initialised there is nothing to change; the refresh below then
    // initialises it at the new index.
    if (m_carousel && m_carousel->current() && after != before) m_carousel->ChangeFragmentAtIndex(after, false);
    refresh();
}

bool PlunderPopup::maskShown() const { return m_mask && m_mask->activeSelf(); }

bool PlunderPopup::glowShown() const { return mEffect && mEffect->activeSelf(); }

void PlunderPopup::setMask(bool on) { setShown(m_mask.get(), on); }

void PlunderPopup::OnClickCompound() {
    const auto* treasure = selected();
    if (!treasure) return;
    // The reply may name a separate id for compounding; zero means there is none and the
    // treasure's own id is used.
    const int id = treasure->compound_props_id() != 0 ? treasure->compound_props_id() : treasure->props_id();
    // The mask goes up only when send reports success, so a press it turns down does not cover the
    // screen with nothing to wait for. The compound reply or a server error takes the mask down
    // again.
    if (m_compound.send([id] { PlunderRequest::PlunderCombine(id); })) setMask(true);
}

void PlunderPopup::OnClickAvoid() {
    core::BundlePtr bundle = core::Bundle::create();
    if (mAvoidGoods) bundle->setValue("GoodsInfo", mAvoidGoods);
    ui::PanelManager::Instance().ShowPopup(kPlunderAvoidPopup, bundle);
}

void PlunderPopup::OnClickEquip() {
    // The equipment view of the first team position.
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", 0);
    bundle->setValue("type", kHeroTeamEquip);
    ui::PanelManager::Instance().ShowPopup(kHeroTeamPopup, bundle);
}

void PlunderPopup::OnClickPicture() {
    const auto* treasure = selected();
    if (!treasure) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("TokenId", treasure->props_id());
    bundle->setValue("TokenLevel", 1);
    ui::PanelManager::Instance().ShowPopup(kPlunderDetailPopup, bundle);
}

// Acts as a tap on the fragment in the given slot of the treasure now in the carousel. A slot out
// of range, or no treasure shown yet, does nothing.
void PlunderPopup::OnClickFragment(int slot) {
    PlunderFragmentContainer* shown = m_carousel ? m_carousel->current() : nullptr;
    if (!shown || slot < 0 || slot >= static_cast<int>(shown->items().size())) return;
    if (PlunderFragmentItem* item = shown->items()[static_cast<size_t>(slot)].get()) item->OnClick();
}

// Falls back to 0 when the id is not found or the list is empty, so 0 does not prove that a
// selection exists; selected tells the two apart.
int PlunderPopup::selectedIndex() const {
    for (size_t i = 0; i < m_treasures.size(); ++i)
        if (m_treasures[i].props_id() == mSelectId) return static_cast<int>(i);
    return 0;
}

std::string PlunderPopup::picturePath() const {
    PlunderFragmentContainer* shown = m_carousel ? m_carousel->current() : nullptr;
    return shown ? shown->picturePath() : std::string();
}

void PlunderPopup::PreDestroy() {
    PanelBase::PreDestroy();
    m_background.release();
    m_window.release();
}

// Throws away the old entries and creates one for each treasure in list order. Waiting guide
// triggers are dropped too, and complete treasures are queued again with the full delay, so each
// rebuild restarts that wait.
void PlunderPopup::buildStrip() {
    for (auto& entry : m_strip)
        if (entry) engine::destroyNow(entry.get());
    m_strip.clear();
    m_triggers.clear();
    if (!m_stripTemplate || !m_stripRoot) return;
    // Up to five entries cannot scroll, as stripTarget returns nothing for them. A strip left
    // scrolled by a longer list would have no way back, so it is put at x = 0 here.
    if (m_treasures.size() <= 5) {
        engine::Vec3 p = m_stripRoot->transform().localPosition();
        m_stripRoot->transform().setLocalPosition({0, p.y, p.z});
    }
    // One entry a treasure at x = i·w − 225.
    for (size_t i = 0; i < m_treasures.size(); ++i) {
        engine::GameObject* entry = engine::instantiate(*m_stripTemplate, m_stripRoot.get());
        entry->setName("Item" + std::to_string(i));
        entry->setActive(true);
        entry->transform().setLocalPosition({static_cast<float>(i) * kStripWidth - 225.0f, 0, 0});
        const auto& t = m_treasures[i];
        if (auto* material = entry->getComponent<PlunderMaterial>()) {
            engine::Ref<PlunderPopup> self(this);
            // The entry gets its own index and the selected one. A callback flagged as first is
            // ignored, so it cannot change the selection or start a refresh while the strip is
            // still being built.
            material->CreateItem(t.props_id(), static_cast<int>(i), selectedIndex(), t.compound_props_id(),
                                 [self](PlunderMaterial& picked, bool first) {
                                     if (self && !first) self->SelectTreasure(picked.ItemId());
                                 });
            // Complete means at least one of each fragment kind: counts of 2, 1 and 0 are not
            // enough. A treasure with an empty fragment list counts as complete.
            const bool complete = std::all_of(t.frag_list().begin(), t.frag_list().end(),
                                              [](const auto& f) { return f.plunder_frag_num() > 0; });
            material->Dot(complete);
            if (complete) m_triggers.push_back({t.props_id(), kCompleteTriggerDelay});
        }
        // Stored even when the entry has no PlunderMaterial, so the next rebuild still destroys
        // it.
        m_strip.emplace_back(entry);
    }
}

// Brings the texts, strip marks, guide tab and carousel in line with the current selection and
// bag. It creates no strip entries; a changed treasure list needs buildStrip first.
void PlunderPopup::refresh() {
    const auto* treasure = selected();
    if (m_title) m_title->setText(treasure ? PlunderRules::itemName(treasure->props_id(), false) : "");
    // The token line: the token's name and the count held; without its record the line stays.
    auto table = items();
    if (auto token =
            table ? table->getItemConfigData(items::ItemConfig::Plunder_Token_Item) : nullptr;
        token && m_token)
        m_token->setText(text("Plunder_TokenNum",
                              {token->ItemName, std::to_string(PlunderRules::held(
                                                    items::ItemConfig::Plunder_Token_Item))}));
    const int index = selectedIndex();
    for (auto& entry : m_strip)
        if (auto* material = entry ? entry->getComponent<PlunderMaterial>() : nullptr)
            material->Select(material->Index() == index);
    // The guide's tab follows the selected treasure.
    if (auto* tab = gameObject()->getComponent<ui::TabBase>()) tab->SetTabKey(kPlunderPopup, mSelectId);
    else ui::TabBase::Creat(gameObject(), kPlunderPopup, mSelectId);
    // The treasure with its fragments round its picture; the counts follow the bag.
    if (m_carousel) {
        // The first refresh initialises the carousel and hands it the callback for its own moves;
        // later ones only pass the new data.
        if (!m_carousel->current()) {
            engine::Ref<PlunderPopup> self(this);
            m_carousel->Init(m_treasures, index, [self](int moved) {
                // The carousel has moved already: the selection follows it.
                if (!self || moved < 0 || moved >= static_cast<int>(self->m_treasures.size())) return;
                // Only the id is stored. SelectTreasure is not used here, because it would ask the
                // carousel for a move it has already made.
                self->mSelectId = self->m_treasures[static_cast<size_t>(moved)].props_id();
                self->refresh();
            });
        } else {
            m_carousel->Refresh(m_treasures, index);
        }
    }
    // Applies a changed end time at once instead of waiting for the next frame.
    update();
}

void PlunderPopup::update() {
    // A complete treasure's entry tells the guide a moment after the strip was built.
    if (!m_triggers.empty()) {
        const double dt = engine::World::current().time().deltaTime();
        for (auto it = m_triggers.begin(); it != m_triggers.end();) {
            // Each entry counts down by the frame time and is removed once it has fired, so it
            // notifies the guide once for each strip build. Erasing yields the next entry, which
            // is why only the waiting branch steps forward.
            it->left -= dt;
            if (it->left > 0) {
                ++it;
                continue;
            }
            core::BundlePtr trigger = core::Bundle::create();
            trigger->setValue("trigger", kCompleteTrigger);
            trigger->setValue("propId", it->propId);
            core::MsgManager::Instance().SendMsg(MsgID::GUIDE_TRIGGER, trigger);
            it = m_triggers.erase(it);
        }
    }
    // Rounds up to whole seconds: 500 ms left gives 1499 / 1000 = 1, and 1001 ms gives 2. The
    // countdown therefore reaches 0 only when the end time has come.
    const std::int64_t left = (m_avoidEndMs - core::TimeUtil::getUTCTimeNow() + 999) / 1000;
    const std::int64_t shown = std::max<std::int64_t>(0, left);
    // Runs every frame but touches the widgets only when the displayed second changes.
    if (shown == m_shownSeconds) return;
    m_shownSeconds = shown;
    // Under a second left counts as none: the countdown goes and the line says the player can
    // be plundered, also when a running countdown ends.
    const bool protectedNow = shown >= 1;
    setShown(m_timeParent.get(), protectedNow);
    if (m_avoiding) m_avoiding->setText(text(protectedNow ? "Plunder_Avoiding" : "Plunder_Avoid"));
    if (m_avoid && protectedNow) m_avoid->setText(PlunderRules::clock(shown));
}

// ---- the target list ----

PlunderTargetSelectPopup::PlunderTargetSelectPopup()
    : _btnStatus({MsgID::FIGHT_START, MsgID::PLUNDER_MULTI_FINISH, MsgID::PLUNDER_TARGET_REFRESH},
                 net::NetManager::waitTimeOut(), "plunder challenge") {}

void PlunderTargetSelectPopup::bindWidgets() {
    m_token = bind<gui::UILabel>("Offset/Token");
    m_tokenIcon = bind<gui::UISprite>("Offset/ConsumeIcon");
    m_avoid = bind<gui::UILabel>("Offset/AvoidTime");
    m_itemRoot = bindObject("Offset/List");
    // The row template sits inside the list itself, so it is hidden and kept; fill copies it and
    // also reads the first row's position from it.
    m_rowTemplate = bindObject("Offset/List/TargetItem");
    if (m_rowTemplate) m_rowTemplate->setActive(false);
}

void PlunderTargetSelectPopup::bindEvents() {
    onClick(bindObject("Offset/BtnClose"), [this] { onBackKey(); });
    onClick(bindObject("Offset/BtnRefresh"), [this] { OnClickRefresh(); });
    // Handles the fresh list, whether it came from the refresh button or from the request after a
    // multiple run. A message without a reply leaves the present rows alone.
    subscribe(MsgID::PLUNDER_TARGET_REFRESH, [this](int32_t, const core::BundlePtr& bundle) {
        auto res = bundle ? bundle->getValue<std::shared_ptr<const mp::PBPlunderGetChallengeListRes>>("Res") : nullptr;
        if (!res) return;
        fill(res);
        refresh();
    });
    subscribe(MsgID::PLUNDER_MULTI_FINISH, [this](int32_t, const core::BundlePtr& bundle) {
        const bool got = bundle && bundle->contains("got") && bundle->getValue<bool>("got");
        // A run that took the fragment closes this list. Otherwise, including when the message
        // carries no such flag, the list stays open and asks for new targets.
        if (got) {
            ui::PanelManager::Instance().ClosePopup(gameObject());
            return;
        }
        // The run is over whichever of the two hears of it first: the fresh list is the next
        // request.
        _btnStatus.release();
        _btnStatus.send([this] { PlunderRequest::PlunderGetTarget(mFragId, mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_REQ); });
        refresh();
    });
    // The token count follows the bag; the list's lock waits for its own reply.
    subscribe(MsgID::PACK_UPDATE, [this](int32_t, const core::BundlePtr&) { refresh(); });
}

// Only fills in the rows. The token count and icon are set by refresh, which onEnable calls.
void PlunderTargetSelectPopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const mp::PBPlunderGetChallengeListRes>>("Res") : nullptr;
    if (!res) {
        engine::Log::error("PlunderTargetSelectPopup without a target list");
        return;
    }
    fill(res);
}

void PlunderTargetSelectPopup::onEnable() {
    PanelBase::onEnable();
    refresh();
}

bool PlunderTargetSelectPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// Null for an index out of range, a row whose object is gone, or a row without the target
// component.
PlunderTargetItem* PlunderTargetSelectPopup::row(int index) const {
    if (index < 0 || index >= rows() || !mTargetList[static_cast<size_t>(index)]) return nullptr;
    return mTargetList[static_cast<size_t>(index)]->getComponent<PlunderTargetItem>();
}

// Replaces the whole list with the reply's. The fragment id and the multiple-run flag are kept as
// well, since later challenges and refreshes send or pass them on.
void PlunderTargetSelectPopup::fill(const std::shared_ptr<const mp::PBPlunderGetChallengeListRes>& res) {
    m_res = res;
    m_avoidEndMs = core::TimeUtil::getUTCTimeNow() + static_cast<std::int64_t>(res->avoid_war_remain_time()) * 1000;
    mMultiPlunder = res->continuous() != 0;
    mFragId = res->plunder_frag_id();
    for (auto& entry : mTargetList)
        if (entry) engine::destroyNow(entry.get());
    mTargetList.clear();
    if (!m_rowTemplate || !m_itemRoot) return;
    const engine::Vec3 origin = m_rowTemplate->transform().localPosition();
    auto* box = m_rowTemplate->getComponent<engine::BoxCollider>();
    // The row spacing is the height of the template's collider, or 170 without one. At 170 the
    // third row lies 340 below the template's position.
    const float height = box ? box->size().y : 170.0f;
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    // The smaller of the two counts: extra targets in the reply are ignored, and a short reply
    // simply gives fewer rows.
    const int n = std::min(kRows, res->roles_info_size());
    for (int i = 0; i < n; ++i) {
        const mp::PBPlunderRoleInfo& role = res->roles_info(i);
        const module_define::PBRoleDisplay& display = role.role_display();
        engine::GameObject* go = engine::instantiate(*m_rowTemplate, m_itemRoot.get());
        go->setName("Row" + std::to_string(i));
        go->setActive(true);
        go->transform().setLocalScale({1, 1, 1});
        const float y = origin.y - static_cast<float>(i) * height;
        // Each row starts at the slide's starting x, already at its final height, and the tween
        // below brings x to 0. Row 0 waits one stagger step and row 2 waits three.
        go->transform().setLocalPosition({kSlideFrom, y, origin.z});
        // Recorded before the component is checked, so the next fill destroys this row even if it
        // was never filled in.
        mTargetList.emplace_back(go);
        auto* item = go->getComponent<PlunderTargetItem>();
        if (!item) continue;
        item->MultiPlunder(mMultiPlunder);
        item->TargetType(role.target_type());
        item->RoleId(display.role_id());
        item->Probability(role.probability());
        item->RoleLevel(display.role_lvl());
        engine::Ref<PlunderTargetSelectPopup> self(this);
        item->onBtnClick = [self](int roleId, int type, bool isMulti) {
            if (self) self->OnTargetSelect(roleId, type, isMulti);
        };
        // Only targets of this type receive name, title, face, fashion and heroes from the reply.
        // The others keep what the row template shows for these.
        if (role.target_type() == mp::EM_ROLE) {
            auto hero = heroes ? heroes->getHeroConfigData(display.main_hero_id()) : nullptr;
            // The name's colour is that of the main hero; when its record is missing the colour is
            // left unset.
            if (hero) item->RoleColor(hero->color);
            item->RoleName(display.role_name());
            item->Title(display.title_display());
            item->FaceId(display.face_id());
            item->FashionId(display.fashion_id());
            std::vector<int> ids;
            for (const auto& h : role.heros_info()) ids.push_back(h.hero_id());
            item->Heros(std::move(ids));
        }
        item->IsMonth(display.is_month_active() > 0);
        item->VipLevel(display.vip_lvl());
        // The rows slide in one after another.
        if (gui::TweenPosition* slide =
                gui::TweenPosition::Begin(*go, kSlideSeconds, {0, y, origin.z}, (i + 1) * kSlideStagger))
            slide->setMethod(gui::TweenMethod::EaseOut);
        // The guide finds the buttons by a key counted from 1, so row 0 gets the key ending in 1.
        if (engine::GameObject* button = ui::findChild(go, "Bot/BtnOk"))
            ui::ButtonBase::Creat(button, kGuideKey + std::to_string(i + 1));
    }
}

void PlunderTargetSelectPopup::refresh() {
    // One token a challenge, of the tokens held.
    mPlunderTokenNum = PlunderRules::held(items::ItemConfig::Plunder_Token_Item);
    if (m_tokenIcon)
        m_tokenIcon->setSpriteName(items::itemSmallIcon(items::ItemConfig::Plunder_Token_Item));
    if (m_token) m_token->setText(text("Common_Num1OfNum2", {std::to_string(mPlunderTokenNum), "1"}));
    update();
}

void PlunderTargetSelectPopup::update() {
    const std::int64_t left = (m_avoidEndMs - core::TimeUtil::getUTCTimeNow() + 999) / 1000;
    // Zero stands for no protection. This runs before the label is checked, so the end is recorded
    // even without a label to show it.
    if (m_avoidEndMs != 0 && left <= 0) m_avoidEndMs = 0;  // the protection's countdown ended
    if (!m_avoid) return;
    m_avoid->gameObject()->setActive(left > 0);
    if (left > 0) m_avoid->setText(PlunderRules::clock(left));
}

void PlunderTargetSelectPopup::OnClickRefresh() {
    // The reply is one of the messages _btnStatus is set up with, the same lock that
    // OnTargetSelect checks before a challenge.
    _btnStatus.send([this] { PlunderRequest::PlunderGetTarget(mFragId, mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_REQ); });
}

// The checks run in a fixed order: a request still open, then the token, then the protection. A
// player without a token is therefore never asked to give up the protection for a fight that could
// not start.
void PlunderTargetSelectPopup::OnTargetSelect(int roleId, int type, bool isMulti) {
    if (_btnStatus.pending()) return;
    if (mPlunderTokenNum < 1) {
        // The reply offers tokens, or the VIP purchases when none are left.
        PlunderRequest::PlunderTokenGetGoodsInfo();
        return;
    }
    // At least one full second must remain: with 1000 ms the question appears, with 999 ms it does
    // not. Targets of other types never raise it.
    const bool protectedNow = (m_avoidEndMs - core::TimeUtil::getUTCTimeNow()) >= 1000;
    if (protectedNow && type == mp::EM_ROLE) {
        // Challenging a player ends the own protection: ask first.
        auto alert = std::make_shared<ui::AlertData>("", text("Plunder_AvoidAlert"), true);
        alert->alertMode = ui::AlertData::AlertMode::none;
        engine::Ref<PlunderTargetSelectPopup> self(this);
        // The choice is copied into the handler, because the answer comes after this method has
        // returned. The list may have closed by then, hence the check on self.
        alert->setOKHandler<int>([self, roleId, type, isMulti](int) {
            if (!self) return;
            self->challenge(roleId, type, isMulti);
        }, 0);
        ui::PanelManager::Instance().ShowAlert(alert);
        return;
    }
    // Set before the request goes out, so a second tap on a row is turned away by the pending
    // check at the top.
    _btnStatus.begin();
    challenge(roleId, type, isMulti);
}

void PlunderTargetSelectPopup::challenge(int roleId, int type, bool isMulti) {
    if (isMulti) PlunderRequest::PlunderMultiChallenge(mFragId, roleId, type);
    else PlunderRequest::PlunderChallenge(roleId, type, mFragId, false);
    // The hook may be unset, and calling an empty std::function would throw, so it is tested
    // before the call.
    const bool guiding =
        campaign::campaignServices().guideRunning && campaign::campaignServices().guideRunning();
    // Sent after the request, so a running guide moves on only once the challenge has been asked
    // for.
    if (guiding) core::MsgManager::Instance().SendMsg(MsgID::GUIDE_NEXT);
}

}  // namespace features::pvp
