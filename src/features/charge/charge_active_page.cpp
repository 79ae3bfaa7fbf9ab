/*
 * Shows two server-run charge activities as tabbed lists of rows and lets the player claim a row.
 * Child objects are looked up once, then a fill asks the server for the lists; the reply goes
 * through onEnter to setTab, which rebuilds both lists and the VIP header. A press on a claim
 * button sends a request, and its answer comes back as a local message to onGet, which changes the
 * stored data and the row in place. The two stored activity messages are the source for the rows:
 * fillList sorts them in place and onGet edits them.
 */
#include "features/charge/charge_active_page.h"

#include <algorithm>

#include "app/player_data.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/charge/charge_net.h"
#include "features/charge/charge_rules.h"
#include "features/charge/vip_digits_view.h"
#include "features/items/item_config.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/sprites_name_tool.h"

namespace features::charge {

namespace {

namespace mc = module_charge;
using core::LanguageUtil;

// Takes Unix seconds, which are multiplied by 1000 because getDateTime is given milliseconds;
// formatKey is a language key whose text serves as the date pattern.
std::string date(std::int64_t seconds, const char* formatKey) {
    return LanguageUtil::FormatTime(core::TimeUtil::getDateTime(seconds * 1000),
                                    LanguageUtil::Get(formatKey));
}

// Claimable first, then below the threshold, then claimed; each by the smaller threshold.
int group(int status) { return status == 1 ? 0 : status == 0 ? 1 : 2; }

// The item found here is the template that fillList clones for its rows, so it is hidden at once
// and stays hidden itself.
void bindList(AwardTemplateChargeActivePage& list, engine::GameObject* root) {
    list.root = engine::Ref(root);
    list.itemRoot = engine::Ref(ui::findChild(root, "ItemRoot"));
    list.item = engine::Ref(ui::findChild(root, "ItemRoot/Item"));
    list.redDot = engine::Ref(ui::findChild(root, "RedDot"));
    ui::setShown(list.item, false);
}

// A scale of 0 makes an object vanish while it stays active, which is how setTab hides the list of
// the other tab. A null object is skipped.
void setScale(engine::GameObject* go, float s) {
    if (go) go->transform().setLocalScale({s, s, s});
}

}  // namespace

// Status 1 shows the claim button, 0 the go-charge button and 2 the claimed mark; with another
// value all three are hidden. The status is also stored, because claim checks it before sending.
void AwardTemplateChargeActiveItem::setStatus(int status) {
    mStatus = status;
    ui::setChildShown(go.get(), "BtnGet", status == 1);
    ui::setChildShown(go.get(), "BtnCharge", status == 0);
    ui::setChildShown(go.get(), "Already", status == 2);
}

// The pending claim is tied to CHARGE_ACTIVE_GET, the message that onChargeActiveGet posts when
// the server answers a claim.
AwardTemplateChargeAvtive::AwardTemplateChargeAvtive()
    : m_claim({core::MsgID::CHARGE_ACTIVE_GET}, 10, "charge activity claim") {}

void AwardTemplateChargeAvtive::start() { bindOnce(); }

// Called from both start and fill, whichever runs first. The flag keeps a later call from adding
// the depth parts and click handlers a second time.
void AwardTemplateChargeAvtive::bindOnce() {
    if (m_bound) return;
    m_bound = true;
    engine::GameObject* root = gameObject();
    addDepthPart(ui::findChild(root, "Panel"), -2);
    addDepthPart(ui::findChild(root, "ContentPanel"), -1);
    addDepthPart(ui::findChild(root, "ContentPanel2"), -1);
    m_tabDaily = engine::Ref(ui::findChild(root, "TabDaily"));
    m_tabAmount = engine::Ref(ui::findChild(root, "TabAmount"));
    // Remembered before anything is moved, since onEnter may put the amount tab at this x.
    if (m_tabDaily) m_dailyTabX = m_tabDaily->transform().localPosition().x;
    m_timeRow = engine::Ref(ui::findChild(root, "ActiveTimeRow"));
    m_digits = engine::Ref(ui::findChild(root, "Header/CurrentV"));
    m_digitTemplate = engine::Ref(ui::findChild(root, "Header/CurrentV/DigitTpl"));
    m_vipTip = engine::Ref(ui::findChild(root, "Header/VipTip"));
    ui::setShown(m_digitTemplate, false);
    bindList(m_daily, ui::findChild(root, "PageDaily"));
    bindList(m_amount, ui::findChild(root, "PageAmount"));
    // With refresh false, a press on the tab already shown does nothing.
    onClick(m_tabDaily.get(), [this] { setTab(Daily, false); });
    onClick(m_tabAmount.get(), [this] { setTab(Amount, false); });
    onClick(ui::findChild(root, "ChargeBtn"), [] { ChargeRequest::EnterChargePage(); });
    onClick(ui::findChild(root, "ServeyPrivilege"),
            [] { ChargeRequest::EnterVIPPage(VipRules::kNoSelection); });
}

// The tabs stay hidden until the reply tells which activities have rows; onEnter shows them again.
void AwardTemplateChargeAvtive::fill() {
    bindOnce();
    ui::setShown(m_tabDaily, false);
    ui::setShown(m_tabAmount, false);
    engine::GameObject* role = ui::findChild(gameObject(), "Role");
    loadPicture(role ? role->getComponent<gui::UITexture>() : nullptr, heroPicture(true));
    // The handlers from the first fill are still in place, so a later fill just asks for fresh
    // lists. Subscribing again would run the handlers twice for one message.
    if (m_subscribed) {
        ChargeRequest::ChargeActiveEnter();
        return;
    }
    m_subscribed = true;
    using Enter = std::shared_ptr<const mc::PBMsgEnterChargeActiveRes>;
    using Get = std::shared_ptr<const mc::PBChargeGetActivityAwardsRes>;
    // The payload is read as a pointer to a const message under "Res", the form in which the
    // network handler posts it. A missing bundle, key or value is ignored.
    subscribe(core::MsgID::CHARGE_ACTIVE_ENTER, [this](int32_t, const core::BundlePtr& b) {
        if (b && b->contains("Res"))
            if (auto res = b->getValue<Enter>("Res")) onEnter(*res);
    });
    subscribe(core::MsgID::CHARGE_ACTIVE_GET, [this](int32_t, const core::BundlePtr& b) {
        if (b && b->contains("Res"))
            if (auto res = b->getValue<Get>("Res")) onGet(*res);
    });
    // A charge can change the amounts in both activities, so the lists are asked again whatever
    // the notice says; the bundle is not read.
    subscribe(core::MsgID::CHARGE_STATUS_UPDATE,
              [](int32_t, const core::BundlePtr&) { ChargeRequest::ChargeActiveEnter(); });
    // Refreshes that do not name activity 39 are ignored, which avoids a request for each
    // unrelated activity.
    subscribe(core::MsgID::ACTIVE_DATA_REFRESH, [](int32_t, const core::BundlePtr& b) {
        if (activities::ActiveData::RefreshIdsContains(b, kActivity))
            ChargeRequest::ChargeActiveEnter();
    });
    // Sent after the subscriptions, so the handlers are in place before the reply can arrive.
    ChargeRequest::ChargeActiveEnter();
}

// The two activities are copied out of the reply, because it is const and shared with other
// listeners while the copies get sorted and edited later.
void AwardTemplateChargeAvtive::onEnter(const mc::PBMsgEnterChargeActiveRes& res) {
    mDailyData = res.daily_activity();
    mAmountData = res.activity();
    m_hasData = true;
    const bool daily = mDailyData.charge_items_size() > 0;
    const bool amount = mAmountData.charge_items_size() > 0;
    // With no rows in either activity, both tabs and both lists are hidden and setTab is not
    // reached, so nothing is rebuilt.
    if (!daily && !amount) {
        for (auto* go : {m_tabDaily.get(), m_tabAmount.get(), m_daily.root.get(), m_amount.root.get()})
            ui::setShown(go, false);
        return;
    }
    ui::setShown(m_daily.root, true);
    ui::setShown(m_amount.root, true);
    // A refresh keeps the tab the player is on, and the first reply starts with Daily. An empty
    // activity then hands over to the other: with mIndex None, no daily rows and 3 amount rows, t
    // goes from 1 to 2; with mIndex 2 and no amount rows it goes from 2 to 1.
    int t = mIndex == None ? Daily : mIndex;
    ui::setShown(m_tabDaily, daily);
    if (!daily && (t == None || t == Daily)) t = Amount;
    ui::setShown(m_tabAmount, amount);
    if (!amount && t == Amount) t = Daily;
    // When the amount tab stands alone it takes the daily tab's x, so no gap is left; y and z are
    // kept.
    if (!daily && amount && m_tabAmount) {
        engine::Vec3 p = m_tabAmount->transform().localPosition();
        p.x = m_dailyTabX;
        m_tabAmount->transform().setLocalPosition(p);
    }
    // The refresh flag is needed here: t is often the tab already shown, and without the flag
    // setTab would return before drawing the new data.
    setTab(t, true);
}

// A plain switch changes the scales, the period and the talk text. With refresh both lists are
// rebuilt, the hidden one too, so that a later switch finds its rows ready.
void AwardTemplateChargeAvtive::setTab(int index, bool refresh) {
    if (index == mIndex && !refresh) return;
    mIndex = index;
    setScale(m_daily.root.get(), index == Daily ? 1.0f : 0.0f);
    setScale(m_amount.root.get(), index == Amount ? 1.0f : 0.0f);
    // Stays empty when the start or end time is below 1, and an empty period hides the whole time
    // row at the end.
    std::string period;
    engine::GameObject* root = gameObject();
    if (index == Daily) {
        // The daily text gets three dates: today from the server-style clock in the first format,
        // then start and end in the second. The amount text gets start and end alone, both in the
        // first format.
        if (mDailyData.start_time() >= 1 && mDailyData.end_time() >= 1)
            period = LanguageUtil::Get(
                "Charge_Active_DailyTime",
                {date(core::TimeUtil::getUTCTimeNow() / 1000, "Charge_Active_Format1"),
                 date(mDailyData.start_time(), "Charge_Active_Format2"),
                 date(mDailyData.end_time(), "Charge_Active_Format2")});
        setChildText(root, "Talk", LanguageUtil::Get("Charge_Active_DailyTalk"));
    } else if (index == Amount) {
        if (mAmountData.start_time() >= 1 && mAmountData.end_time() >= 1)
            period = LanguageUtil::Get("Charge_Active_AmountTime",
                                       {date(mAmountData.start_time(), "Charge_Active_Format1"),
                                        date(mAmountData.end_time(), "Charge_Active_Format1")});
        setChildText(root, "Talk", LanguageUtil::Get("Charge_Active_AmountTalk"));
    }
    // setTab is public and can be called with refresh before a reply has come; m_hasData keeps
    // that call from building lists out of empty messages.
    if (refresh && m_hasData) {
        fillList(m_amount, mAmountData);
        fillList(m_daily, mDailyData);
        drawVip();
    }
    setChildText(root, "ActiveTimeRow/ActiveTime", period);
    ui::setShown(m_timeRow, !period.empty());
}

// Rebuilds a list from nothing: old rows go, the data is sorted, and the template is cloned once
// per item. The data is taken by non-const reference because the sort reorders the stored message
// itself.
void AwardTemplateChargeAvtive::fillList(AwardTemplateChargeActivePage& list,
                                         mc::PBActivityChargeInfo& data) {
    ui::setShown(list.item, false);
    list.mIndex = data.charge_type();
    list.mChargeId = data.charge_id();
    // The old rows are destroyed before the new ones are made, as both use the same names, Row0
    // and up, under the same parent.
    for (auto& row : list.rows)
        if (row->go) engine::destroyNow(row->go.get());
    list.rows.clear();
    // mDic holds plain pointers to items owned by rows, so it has to be emptied together with
    // rows.
    list.mDic.clear();
    // Starts hidden and is shown again in the loop as soon as one item is claimable.
    ui::setShown(list.redDot, false);
    if (!list.item || !list.itemRoot) return;
    auto& items = *data.mutable_charge_items();
    // Example as status and threshold: (2, 100), (0, 500), (1, 300), (0, 200) has the groups 2, 1,
    // 0, 1 and ends as 300, 200, 500, 100.
    std::sort(items.begin(), items.end(), [](const mc::PBActivityChargeItem& a, const mc::PBActivityChargeItem& b) {
        if (group(a.award_status()) != group(b.award_status()))
            return group(a.award_status()) < group(b.award_status());
        return a.diamond_amount() < b.diamond_amount();
    });
    // The row distance is the height of the template's collider, or 130 without one. Rows go
    // downwards from 0, so at 130 the third row is at y -260.
    const auto* box = list.item->getComponent<engine::BoxCollider>();
    const float pitch = box ? box->size().y : 130.0f;
    const int type = data.charge_type();
    for (int i = 0; i < items.size(); ++i) {
        const mc::PBActivityChargeItem& item = items[i];
        if (item.award_status() == 1) ui::setShown(list.redDot, true);
        auto row = std::make_unique<AwardTemplateChargeActiveItem>();
        engine::GameObject* go = engine::instantiate(*list.item, list.itemRoot.get());
        go->setName("Row" + std::to_string(i));
        go->setActive(true);
        go->transform().setLocalScale({1, 1, 1});
        go->transform().setLocalPosition({0, -pitch * static_cast<float>(i), 0});
        row->go = engine::Ref(go);
        row->mDiamond = item.diamond_amount();
        row->mItemId = item.item_id();
        const std::string amount = std::to_string(item.diamond_amount());
        // Types other than 1 and 2 have no titles; theirs are blanked, or the clone would keep the
        // template's text.
        if (type == 1 || type == 2) {
            const char* t1 = type == 1 ? "Charge_Active_DailyTitle1" : "Charge_Active_AmountTitle1";
            const char* t2 = type == 1 ? "Charge_Active_DailyTitle2" : "Charge_Active_AmountTitle2";
            setChildText(go, "Title1", LanguageUtil::Get(t1));
            setChildText(go, "Title2", LanguageUtil::Get(t2, {amount}));
        } else {
            setChildText(go, "Title1", "");
            setChildText(go, "Title2", "");
        }
        if (engine::GameObject* icon = ui::findChild(go, "Icon"))
            if (auto* sprite = icon->getComponent<gui::UISprite>())
                sprite->setSpriteName(items::itemSmallIcon(3));
        setChildText(go, "Amount",
                     LanguageUtil::Get("Charge_Active_Need", {std::to_string(item.diamond_have()), amount}));
        row->setStatus(item.award_status());
        // The award cells, once per row.
        engine::GameObject* cellTemplate = ui::findChild(go, "Awards/Cell");
        engine::GameObject* cellRoot = ui::findChild(go, "Awards");
        // The cell template sits inside the cloned row, so it is hidden and copied for each row
        // separately. Cells are 90 apart: the third one is at x 180.
        if (cellTemplate && cellRoot) {
            ui::setShown(cellTemplate, false);
            const auto& awards = item.award_list().props_list();
            for (int k = 0; k < awards.size(); ++k) {
                engine::GameObject* cell = engine::instantiate(*cellTemplate, cellRoot);
                cell->setName("Cell" + std::to_string(k));
                cell->setActive(true);
                cell->transform().setLocalScale({0.75f, 0.75f, 1});
                cell->transform().setLocalPosition({90.0f * static_cast<float>(k), 0, 0});
                fillItemCell(cell, awards[k].props_info_id(), awards[k].props_num());
            }
        }
        const int tab = type == 1 ? Daily : Amount;
        // Taken before the push, so it equals the place this row will have. The button captures
        // the place and not a pointer, and claim checks it against the list as it is at the press.
        const size_t index = list.rows.size();
        onClick(ui::findChild(go, "BtnGet"), [this, tab, index] { claim(tab, index); });
        onClick(ui::findChild(go, "BtnCharge"), [] { ChargeRequest::EnterChargePage(); });
        // The pointer stays valid when the unique_ptr is moved into rows, since the item itself
        // does not move on the heap.
        list.mDic[row->mDiamond] = row.get();
        list.rows.push_back(std::move(row));
    }
}

// Returns false without sending when the place is past the list's end or the row is not claimable.
// Otherwise the result is that of the pending request; the row keeps status 1 until onGet gets the
// answer.
bool AwardTemplateChargeAvtive::claim(int tab, size_t index) {
    AwardTemplateChargeActivePage& list = tab == Daily ? m_daily : m_amount;
    if (index >= list.rows.size() || list.rows[index]->mStatus != 1) return false;
    const AwardTemplateChargeActiveItem& row = *list.rows[index];
    // list.mIndex is the activity's charge type taken from the server data, not the tab number.
    return m_claim.send([&] {
        ChargeRequest::ChargeActiveGet(row.mItemId, row.mDiamond, list.mIndex, list.mChargeId);
    });
}

// Type 1 selects the daily data and type 2 the amount data; an answer with another type, or one
// before the first lists, is dropped.
void AwardTemplateChargeAvtive::onGet(const mc::PBChargeGetActivityAwardsRes& res) {
    mc::PBActivityChargeInfo* data = res.charge_type() == 1   ? &mDailyData
                                     : res.charge_type() == 2 ? &mAmountData
                                                              : nullptr;
    if (!data || !m_hasData) return;
    AwardTemplateChargeActivePage& list = res.charge_type() == 1 ? m_daily : m_amount;
    // The stored item is found by item id and its row by threshold. Updating the stored copy keeps
    // a later rebuild from showing the old status. The row stays where it is; the order is worked
    // out anew in the next fillList.
    for (mc::PBActivityChargeItem& item : *data->mutable_charge_items())
        if (item.item_id() == res.item_id()) item.set_award_status(res.award_status());
    auto it = list.mDic.find(res.diamond_amount());
    if (it != list.mDic.end()) it->second->setStatus(res.award_status());
}

void AwardTemplateChargeAvtive::drawVip() {
    const app::PlayerData& player = app::PlayerData::Instance();
    engine::GameObject* root = gameObject();
    // The top level comes from a language text. std::stoi throws when that text is not a number or
    // is out of range, and the constant then stays in force.
    int maxLevel = ChargeRules::kVipMaxLevel;
    try {
        maxLevel = std::stoi(LanguageUtil::Get("Vip_MaxLevel"));
    } catch (...) {
    }
    // At the top level the need is set to the current experience, so the label shows two equal
    // numbers and the bar is full.
    const bool below = player.vipLevel < maxLevel;
    const int have = player.vipExp;
    const int need = below ? player.vipUpgradeExp : player.vipExp;
    ui::setShown(m_vipTip, below);
    // A need of 0 gives a full bar instead of a division by zero. With 250 of 1000 the fill is
    // 0.25, and experience beyond the need is cut to 1.
    if (engine::GameObject* bar = ui::findChild(root, "Header/ExpBar"))
        if (auto* sprite = bar->getComponent<gui::UISprite>())
            sprite->setFillAmount(need > 0 ? std::clamp(static_cast<float>(have) / need, 0.0f, 1.0f) : 1.0f);
    setChildText(root, "Header/ExpLabel",
                 LanguageUtil::Get("Common_Num1OfNum2",
                                   {LanguageUtil::CompressNumber(have), LanguageUtil::CompressNumber(need)}));
    if (below)
        setChildText(root, "Header/VipTip/VipTip1",
                     LanguageUtil::Get("Vip_NextLevel1", {std::to_string(player.vipUpgradeExp - player.vipExp)}));
    // The level's digits, without the label sprite.
    clearClones(m_digitSprites);
    if (!m_digits || !m_digitTemplate) return;
    // A negative level is drawn as 0. The clones are kept in m_digitSprites so that the next call
    // can clear them before drawing.
    const std::vector<std::string> sprites = ui::SpritesNameTool::GetNumStrings(std::max(0, player.vipLevel));
    for (size_t i = 0; i < sprites.size(); ++i) {
        engine::GameObject* digit = engine::instantiate(*m_digitTemplate, m_digits.get());
        digit->setName("Digit" + std::to_string(i));
        digit->setActive(true);
        digit->transform().setLocalPosition({18.0f * static_cast<float>(i), 0, 0});
        if (auto* sprite = digit->getComponent<gui::UISprite>()) sprite->setSpriteName(sprites[i]);
        m_digitSprites.emplace_back(digit);
    }
}

}  // namespace features::charge
