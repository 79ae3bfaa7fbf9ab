#include "features/pvp/plunder/plunder_screens.h"

#include <algorithm>
#include <cmath>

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
#include "features/battle/fight_data.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/pvp/plunder/fragment_texture_loader.h"
#include "features/pvp/plunder/fragment_widgets.h"
#include "features/pvp/plunder/plunder_net.h"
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

namespace features {

namespace {

namespace mp = module_plunder;
using core::MsgID;

constexpr int kTokenItem = 21706;  // ItemConfig.Plunder_Token_Item

std::string text(const std::string& key, std::vector<std::string> args = {}) {
    return core::LanguageUtil::Get(key, std::move(args));
}

std::shared_ptr<ItemConfig> items() { return config::ProtoManager::Instance().getProto<ItemConfig>(); }

gui::UILabel* labelAt(engine::GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    engine::Transform* t = root->transform().find(path);
    return t ? t->gameObject()->getComponent<gui::UILabel>() : nullptr;
}

engine::GameObject* childAt(engine::GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    engine::Transform* t = root->transform().find(path);
    return t ? t->gameObject() : nullptr;
}

void setLabel(engine::GameObject* root, std::string_view path, const std::string& value) {
    if (gui::UILabel* label = labelAt(root, path)) label->setText(value);
}

void setShown(engine::GameObject* go, bool shown) {
    if (go) go->setActive(shown);
}

std::string twoDigits(std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// ---- rules ----

std::vector<mp::PBPlunderFragListInfo> PlunderRules::sortTreasures(const mp::PBPlunderPropsList& list) {
    std::vector<mp::PBPlunderFragListInfo> out(list.props_list().begin(), list.props_list().end());
    auto table = items();
    auto colorOf = [&](int id) -> int {
        auto record = table ? table->getItemConfigData(id) : nullptr;
        return record ? record->ItemColor : -1;  // missing records sort last
    };
    std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        const int ca = colorOf(a.props_id()), cb = colorOf(b.props_id());
        if (ca != cb) return ca > cb;
        return a.props_id() < b.props_id();
    });
    return out;
}

std::optional<float> PlunderRules::stripTarget(float x, float w, int n, bool left) {
    if (n < 6) return std::nullopt;
    const float lowest = -w * static_cast<float>(n - 5);
    if (left && x < -(w - 10) * static_cast<float>(n - 5)) return std::nullopt;
    const float target = std::clamp(left ? x - w : x + w, lowest, 0.0f);
    if (target == x) return std::nullopt;
    return target;
}

std::string PlunderRules::clock(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(0, seconds);
    return twoDigits(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

std::string PlunderRules::percent(std::int32_t value) {
    const std::int32_t whole = value / 100, rest = std::abs(value % 100);
    if (rest == 0) return std::to_string(whole) + "%";
    if (rest % 10 == 0) return std::to_string(whole) + "." + std::to_string(rest / 10) + "%";
    return std::to_string(whole) + "." + twoDigits(rest) + "%";
}

int PlunderRules::held(int itemId) { return PackData::Instance().GetPropNumById(itemId, true); }

std::string PlunderRules::coloured(const std::string& name, int color) {
    return core::ConstDefine::GetColoredString(gui::escapeMarkup(name), color);
}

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
    m_avoid = bind<gui::UILabel>("Offset/AvoidTime");
    m_token = bind<gui::UILabel>("Offset/Token");
    m_mask = bindObject("Mask");
    m_stripRoot = bindObject("Offset/StripView/Strip");
    m_stripTemplate = bindObject("Offset/StripView/Strip/Template");
    m_btnCompound = bind<gui::UIButton>("Offset/BtnCompound");
    m_carousel = engine::Ref(bind<PlunderFragmentRootScript>("Offset"));
    if (m_stripTemplate) m_stripTemplate->setActive(false);
}

void PlunderPopup::bindEvents() {
    onClick(m_btnCompound.get(), [this] { OnClickCompound(); });
    onClick(bindObject("Offset/BtnClose"), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    onClick(bindObject("Offset/BtnAvoid"), [this] { OnClickAvoid(); });
    // The arrows: the previous and the next treasure, as a slide would.
    onClick(bindObject("Offset/BtnLeft"), [this] {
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
        if (goods && goods->goods_id() == mAvoidGoods->goods_id()) mAvoidGoods = goods;
    });
    if (m_carousel) {
        engine::Ref<PlunderPopup> self(this);
        m_carousel->panel.setDataing = [self](bool on) { if (self) self->m_dataing = on; };
        m_carousel->panel.setBtnOkState = [self](bool complete) {
            if (self && self->m_btnCompound) self->m_btnCompound->setIsEnabled(complete);
        };
        // A move to the neighbouring treasure scrolls the strip a step, within its ends.
        m_carousel->panel.fixMaterialContainerPos = [self](int, bool left) {
            if (!self || !self->m_stripRoot) return;
            engine::Transform& strip = self->m_stripRoot->transform();
            const auto target = PlunderRules::stripTarget(strip.localPosition().x, kStripWidth,
                                                          static_cast<int>(self->m_treasures.size()), left);
            if (!target) return;
            engine::Vec3 p = strip.localPosition();
            gui::TweenPosition::Begin(*self->m_stripRoot, 0.5, {*target, p.y, p.z});
        };
    }
    subscribe(MsgID::PLUNDER_AVOIDWAR, [this](int32_t, const core::BundlePtr& bundle) {
        if (!bundle) return;
        m_avoidEndMs = core::TimeUtil::getUTCTimeNow() +
                       static_cast<std::int64_t>(bundle->getValue<int>("avoidTime")) * 1000;
        refresh();
    });
    subscribe(MsgID::PLUNDER_COMPOUND, [this](int32_t, const core::BundlePtr& bundle) {
        // Every compound reply lifts the mask, a failed one included.
        setMask(false);
        auto res = bundle ? bundle->getValue<std::shared_ptr<const mp::PBPlunderCompoundRes>>("Res") : nullptr;
        if (!res) return;
        if (res->has_props_list()) setTreasures(res->props_list());
        if (res->result() == mp::EM_SUCCESS && res->has_compound_drop()) {
            core::BundlePtr gain = core::Bundle::create();
            gain->setValue("props", std::make_shared<const module_drop::PBDropList>(res->compound_drop()));
            // The fragments fly into the picture; the gains show when the effect is over.
            engine::Ref<PlunderPopup> self(this);
            auto shown = [self, gain] {
                ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", gain);
                if (!self) return;
                if (self->m_carousel) self->m_carousel->ChangeFragmentAtIndex(self->selectedIndex(), true);
                self->refresh();
            };
            if (m_carousel) m_carousel->playCombineAnim(shown, m_treasures);
            else shown();
            return;
        }
        refresh();
    });
    subscribe(MsgID::PLUNDER_GET_NOTIFY, [this](int32_t, const core::BundlePtr& bundle) {
        auto res = bundle ? bundle->getValue<std::shared_ptr<const mp::PBPlunderUpdateNotify>>("Res") : nullptr;
        if (res && res->has_props_list()) setTreasures(res->props_list());
        refresh();
    });
    subscribe(MsgID::PACK_UPDATE, [this](int32_t, const core::BundlePtr&) { refresh(); });
    subscribe(MsgID::ON_SERVER_ERROR, [this](int32_t, const core::BundlePtr&) { setMask(false); });
}

void PlunderPopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const mp::PBPlunderEnterRes>>("Res") : nullptr;
    if (!res) {
        engine::Log::error("PlunderPopup without an entry reply");
        return;
    }
    m_avoidEndMs = core::TimeUtil::getUTCTimeNow() + static_cast<std::int64_t>(res->avoid_war_remain_time()) * 1000;
    mSelectId = res->props_id();
    if (res->has_avoid_token()) mAvoidGoods = std::make_shared<const module_shop::PBShopGoodsInfo>(res->avoid_token());
    setTreasures(res->props_list());
    setMask(false);
    refresh();
}

void PlunderPopup::setTreasures(const mp::PBPlunderPropsList& list) {
    m_treasures = PlunderRules::sortTreasures(list);
    // The selection survives a re-sort: it is kept by id.
    if (!selected() && !m_treasures.empty()) mSelectId = m_treasures.front().props_id();
}

const mp::PBPlunderFragListInfo* PlunderPopup::selected() const {
    for (const auto& t : m_treasures)
        if (t.props_id() == mSelectId) return &t;
    return nullptr;
}

void PlunderPopup::SelectTreasure(int propsId) {
    if (m_dataing) return;  // a change is sliding in
    const int before = selectedIndex();
    mSelectId = propsId;
    const int after = selectedIndex();
    if (m_carousel && m_carousel->current() && after != before) m_carousel->ChangeFragmentAtIndex(after, false);
    refresh();
}

bool PlunderPopup::maskShown() const { return m_mask && m_mask->activeSelf(); }

void PlunderPopup::setMask(bool on) { setShown(m_mask.get(), on); }

void PlunderPopup::OnClickCompound() {
    const auto* treasure = selected();
    if (!treasure) return;
    const int id = treasure->compound_props_id() != 0 ? treasure->compound_props_id() : treasure->props_id();
    if (m_compound.send([id] { PlunderRequest::PlunderCombine(id); })) setMask(true);
}

void PlunderPopup::OnClickAvoid() {
    core::BundlePtr bundle = core::Bundle::create();
    if (mAvoidGoods) bundle->setValue("GoodsInfo", mAvoidGoods);
    ui::PanelManager::Instance().ShowPopup(kPlunderAvoidPopup, bundle);
}

void PlunderPopup::OnClickPicture() {
    const auto* treasure = selected();
    if (!treasure) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("TokenId", treasure->props_id());
    bundle->setValue("TokenLevel", 1);
    ui::PanelManager::Instance().ShowPopup(kPlunderDetailPopup, bundle);
}

void PlunderPopup::OnClickFragment(int slot) {
    PlunderFragmentContainer* shown = m_carousel ? m_carousel->current() : nullptr;
    if (!shown || slot < 0 || slot >= static_cast<int>(shown->items().size())) return;
    if (PlunderFragmentItem* item = shown->items()[static_cast<size_t>(slot)].get()) item->OnClick();
}

int PlunderPopup::selectedIndex() const {
    for (size_t i = 0; i < m_treasures.size(); ++i)
        if (m_treasures[i].props_id() == mSelectId) return static_cast<int>(i);
    return 0;
}

std::string PlunderPopup::picturePath() const {
    PlunderFragmentContainer* shown = m_carousel ? m_carousel->current() : nullptr;
    return shown ? shown->picturePath() : std::string();
}

void PlunderPopup::PreDestroy() { PanelBase::PreDestroy(); }

void PlunderPopup::refresh() {
    const auto* treasure = selected();
    if (m_title) m_title->setText(treasure ? PlunderRules::itemName(treasure->props_id(), false) : "");
    if (m_token) m_token->setText(text("Common_Num", {std::to_string(PlunderRules::held(kTokenItem))}));
    // The strip: one entry a treasure at x = i·w − 225.
    for (auto& entry : m_strip)
        if (entry) engine::destroyNow(entry.get());
    m_strip.clear();
    if (m_stripTemplate && m_stripRoot) {
        for (size_t i = 0; i < m_treasures.size(); ++i) {
            engine::GameObject* entry = engine::instantiate(*m_stripTemplate, m_stripRoot.get());
            entry->setName("Item" + std::to_string(i));
            entry->setActive(true);
            entry->transform().setLocalPosition({static_cast<float>(i) * kStripWidth - 225.0f, 0, 0});
            const auto& t = m_treasures[i];
            if (auto* material = entry->getComponent<PlunderMaterial>()) {
                engine::Ref<PlunderPopup> self(this);
                material->CreateItem(t.props_id(), static_cast<int>(i), selectedIndex(), t.compound_props_id(),
                                     [self](PlunderMaterial& picked, bool first) {
                                         if (self && !first) self->SelectTreasure(picked.ItemId());
                                     });
            }
            m_strip.emplace_back(entry);
        }
    }
    // The treasure with its fragments round its picture; the counts follow the bag.
    if (m_carousel) {
        if (!m_carousel->current()) {
            engine::Ref<PlunderPopup> self(this);
            m_carousel->Init(m_treasures, selectedIndex(), [self](int index) {
                // The carousel has moved already: the selection follows it.
                if (!self || index < 0 || index >= static_cast<int>(self->m_treasures.size())) return;
                self->mSelectId = self->m_treasures[static_cast<size_t>(index)].props_id();
                self->refresh();
            });
        } else {
            m_carousel->Refresh(m_treasures, selectedIndex());
        }
    }
    m_shownSeconds = -1;
    update();
}

void PlunderPopup::update() {
    const std::int64_t left = (m_avoidEndMs - core::TimeUtil::getUTCTimeNow() + 999) / 1000;
    const std::int64_t shown = std::max<std::int64_t>(0, left);
    if (shown == m_shownSeconds || !m_avoid) return;
    m_shownSeconds = shown;
    m_avoid->setText(PlunderRules::clock(shown));
}

// ---- the target list ----

PlunderTargetSelectPopup::PlunderTargetSelectPopup()
    : m_challenge({MsgID::FIGHT_START, MsgID::PLUNDER_MULTI_FINISH}, net::NetManager::waitTimeOut(),
                  "plunder challenge") {}

void PlunderTargetSelectPopup::bindWidgets() {
    m_token = bind<gui::UILabel>("Offset/Token");
    m_avoid = bind<gui::UILabel>("Offset/AvoidTime");
    for (int i = 0; i < kRows; ++i) m_rows.emplace_back(bindObject("Offset/List/Row" + std::to_string(i)));
}

void PlunderTargetSelectPopup::bindEvents() {
    for (int i = 0; i < kRows; ++i) {
        engine::GameObject* row = m_rows[static_cast<size_t>(i)].get();
        onClick(childAt(row, "Bot/BtnOk"), [this, i] { OnTargetSelect(i, false); });
        onClick(childAt(row, "Bot/BtnMulti"), [this, i] { OnTargetSelect(i, true); });
    }
    onClick(bindObject("Offset/BtnClose"), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    onClick(bindObject("Offset/BtnRefresh"), [this] {
        if (m_res) PlunderRequest::PlunderGetTarget(m_res->plunder_frag_id(), mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_REQ);
    });
    subscribe(MsgID::PLUNDER_TARGET_REFRESH, [this](int32_t, const core::BundlePtr& bundle) {
        auto res = bundle ? bundle->getValue<std::shared_ptr<const mp::PBPlunderGetChallengeListRes>>("Res") : nullptr;
        if (!res) return;
        m_res = res;
        m_avoidEndMs = core::TimeUtil::getUTCTimeNow() + static_cast<std::int64_t>(res->avoid_war_remain_time()) * 1000;
        refresh();
    });
    subscribe(MsgID::PLUNDER_MULTI_FINISH, [this](int32_t, const core::BundlePtr& bundle) {
        const bool got = bundle && bundle->contains("got") && bundle->getValue<bool>("got");
        if (got) {
            ui::PanelManager::Instance().ClosePopup(gameObject());
        } else if (m_res) {
            PlunderRequest::PlunderGetTarget(m_res->plunder_frag_id(), mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_REQ);
        }
    });
    subscribe(MsgID::PACK_UPDATE, [this](int32_t, const core::BundlePtr&) { refresh(); });
}

void PlunderTargetSelectPopup::initialize(const core::BundlePtr& bundle) {
    m_res = bundle ? bundle->getValue<std::shared_ptr<const mp::PBPlunderGetChallengeListRes>>("Res") : nullptr;
    if (!m_res) {
        engine::Log::error("PlunderTargetSelectPopup without a target list");
        return;
    }
    m_avoidEndMs = core::TimeUtil::getUTCTimeNow() + static_cast<std::int64_t>(m_res->avoid_war_remain_time()) * 1000;
    refresh();
}

void PlunderTargetSelectPopup::refresh() {
    if (m_token) m_token->setText(text("Common_Num1OfNum2", {std::to_string(PlunderRules::held(kTokenItem)), "1"}));
    for (int i = 0; i < kRows; ++i) {
        engine::GameObject* row = m_rows[static_cast<size_t>(i)].get();
        const bool used = m_res && i < m_res->roles_info_size();
        setShown(row, used);
        if (!used) continue;
        const mp::PBPlunderRoleInfo& role = m_res->roles_info(i);
        const bool npc = role.target_type() == mp::EM_NPC;
        const std::string name = npc ? text("Plunder_Npc_Name", {std::to_string(role.role_display().face_id())})
                                     : PlunderRules::coloured(role.role_display().role_name(), 2);
        setLabel(row, "Name", name);
        setLabel(row, "Level", std::to_string(role.role_display().role_lvl()));
        setLabel(row, "Chance", text("Plunder_Probability_" + std::to_string(role.probability())));
        // Player rows never offer five at once; the list says whether it is open.
        setShown(childAt(row, "Bot/BtnMulti"), npc && m_res->continuous() != 0);
    }
    update();
}

void PlunderTargetSelectPopup::update() {
    if (!m_avoid) return;
    const std::int64_t left = (m_avoidEndMs - core::TimeUtil::getUTCTimeNow() + 999) / 1000;
    m_avoid->gameObject()->setActive(left > 0);
    if (left > 0) m_avoid->setText(PlunderRules::clock(left));
}

void PlunderTargetSelectPopup::OnTargetSelect(int row, bool multi) {
    if (!m_res || row < 0 || row >= m_res->roles_info_size() || m_challenge.pending()) return;
    if (PlunderRules::held(kTokenItem) < 1) {
        PlunderRequest::PlunderTokenGetGoodsInfo();
        return;
    }
    const bool player = m_res->roles_info(row).target_type() == mp::EM_ROLE;
    const bool protectedNow = m_avoidEndMs > core::TimeUtil::getUTCTimeNow();
    if (player && protectedNow) {
        // Challenging a player ends the own protection: ask first.
        auto alert = std::make_shared<ui::AlertData>("", text("Plunder_AvoidAlert"), true);
        alert->alertMode = ui::AlertData::AlertMode::none;
        engine::Ref<PlunderTargetSelectPopup> self(this);
        alert->setOKHandler<int>([self, row, multi](int) { if (self) self->challenge(row, multi); }, 0);
        ui::PanelManager::Instance().ShowAlert(alert);
        return;
    }
    challenge(row, multi);
}

void PlunderTargetSelectPopup::challenge(int row, bool multi) {
    if (!m_res || row < 0 || row >= m_res->roles_info_size()) return;
    const mp::PBPlunderRoleInfo& role = m_res->roles_info(row);
    const int roleId = role.role_display().role_id();
    const int type = role.target_type();
    const int fragId = m_res->plunder_frag_id();
    m_challenge.send([&] {
        if (multi) {
            PlunderRequest::PlunderMultiChallenge(fragId, roleId, type);
        } else {
            PlunderRequest::PlunderChallenge(roleId, type, fragId, false);
        }
    });
}

}  // namespace features
