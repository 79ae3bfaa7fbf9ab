/*
 * Runs two pages that work in the same round: setData subscribes to the replies and then asks for
 * data through the AwardListServices hooks, the reply handler builds rows from a hidden template,
 * and a click on a row returns through the page to a guarded send. The award list rebuilds its
 * rows on each list and changes them in place after a claim; the half-soul page keeps rows by
 * position and reuses those whose goods are the same. Callbacks hold engine::Ref handles and test
 * them before use, since a page or row can be gone when a message or click arrives.
 */
#include "features/tasks/award_list_pages.h"

#include <algorithm>

#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/slots.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/base/layer_services.h"
#include "features/tasks/level_award_page.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_task.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::tasks {

namespace {

AwardListServices& storage() {
    // A function-local static is built on the first call, so static initializers can reach it in
    // whichever order they run.
    static AwardListServices services;
    return services;
}

using AwardList = google::protobuf::RepeatedPtrField<module_active::PBAwardItem>;
constexpr int32_t kRecruitReward = 16;
constexpr int32_t kDiamondKind = 1;

}  // namespace

AwardListServices& awardListServices() { return storage(); }
// Assigning a fresh struct empties all four hooks, while references handed out earlier stay valid.
// Until the hooks are filled again, a page that opens logs a warning and a claim or exchange calls
// nothing.
void resetAwardListServices() { storage() = AwardListServices{}; }

int32_t awardListRowState(int32_t obtainFlag) {
    switch (obtainFlag) {
        case 2: return module_task::TASK_COMPLATE;
        case 3: return module_task::TASK_END;
        // Flag 1 and values not listed above count as in progress, which leaves the row's button
        // disabled.
        default: return module_task::TASK_ING;
    }
}

int32_t awardListProgress(const core::Bundle* ext, int32_t awardId, const module_active::PBAwardItem& award,
                          std::size_t row) {
    if (!ext) return 0;
    // For the recruit reward the row index plays no part: condition type 1 reads "Diamond" and
    // every other type reads "Gold".
    if (awardId == kRecruitReward)
        return ext->getValue<int>(award.condition_type() == kDiamondKind ? "Diamond" : "Gold");
    // "Has" is stored either as a list or as one number, so its type is looked up before it is
    // read. With the list {3, 5}, row 1 gives 5, and row 2, past the end, gives 0.
    const std::type_info* type = ext->getTypeOf("Has");
    if (type && *type == typeid(std::vector<int>)) {
        const auto has = ext->getValue<std::vector<int>>("Has");
        return row < has.size() ? has[row] : 0;
    }
    return ext->getValue<int>("Has");
}

// ---- the award list page ----

void AwardTemplateList::describe(engine::Fields& f) {
    // The base class binds its own fields first; leaving this call out would lose them for this
    // page.
    activities::HubPage::describe(f);
    f.ref("_itemRoot", &AwardTemplateList::_itemRoot)
        .ref("_awardItem", &AwardTemplateList::_awardItem)
        .ref("_emptyLabel", &AwardTemplateList::_emptyLabel)
        .ref("_Panel", &AwardTemplateList::_Panel)
        .ref("_contentPanel", &AwardTemplateList::_contentPanel);
}

void AwardTemplateList::setPanelDepth(int mainDepth) {
    // Both panels are placed under the given depth: a mainDepth of 20 gives the content 19 and
    // _Panel 18.
    if (_contentPanel) _contentPanel->setDepth(mainDepth - 1);
    if (_Panel) _Panel->setDepth(mainDepth - 2);
}

void AwardTemplateList::setData(const activities::AwardPopup::AwardClass& info) {
    mAwardId = info.awardId;
    mRequirement = info.awardRequirement;
    // The template itself is not shown; onList switches each clone on.
    ui::setShown(_awardItem, false);
    if (_emptyLabel) _emptyLabel->setText(core::LanguageUtil::Get("AwardList_Waiting"));
    // Subscribing happens once however often setData runs, since a second pair of handlers would
    // handle each message twice. It comes before the request so that a reply posted during enter()
    // is still received.
    if (m_subs.empty()) {
        engine::Ref<AwardTemplateList> self(this);
        auto& bus = core::MsgManager::Instance();
        m_subs += bus.subscribe(
            core::MsgID::AWARD_LIST_DATA,
            [self](int32_t, const core::BundlePtr& b) {
                if (self) self->onList(b);
            },
            gameObject(), "AwardTemplateList");
        m_subs += bus.subscribe(
            core::MsgID::AWARD_LIST_GET_AWARD,
            [self](int32_t, const core::BundlePtr& b) {
                if (self) self->onGet(b);
            },
            gameObject(), "AwardTemplateList");
    }
    // A hook that is not filled and one that returns false end the same way: a warning is logged
    // and the label keeps its waiting text.
    if (!awardListServices().enter || !awardListServices().enter(mAwardId))
        engine::Log::warningf("award list: nothing asks the list of activity {}", mAwardId);
}

void AwardTemplateList::clearRows() {
    // Handles may already be null if a row was destroyed elsewhere. The live ones are destroyed at
    // once, so old rows do not stand beside the new ones onList makes next.
    for (auto& row : perGo)
        if (row) engine::destroyNow(row->gameObject());
    perGo.clear();
}

void AwardTemplateList::onList(const core::BundlePtr& bundle) {
    // Every list event posts the same message: only this page's activity is shown.
    if (!bundle || bundle->getValue<int>("AwardId") != mAwardId) return;
    auto list = bundle->getValue<std::shared_ptr<const AwardList>>("TaskInfo");
    const core::BundlePtr ext = bundle->getValue<core::BundlePtr>("Ext");
    clearRows();
    mAwards.clear();
    // The awards are copied because onGetAward looks them up long after the message is gone. A
    // null list counts as an empty one and brings up the empty text.
    if (list) mAwards.assign(list->begin(), list->end());
    ui::setShown(_emptyLabel, mAwards.empty());
    if (_emptyLabel && mAwards.empty()) _emptyLabel->setText(core::LanguageUtil::Get("AwardList_Empty"));
    if (!_awardItem || !_itemRoot) return;
    for (std::size_t i = 0; i < mAwards.size(); ++i) {
        const module_active::PBAwardItem& award = mAwards[i];
        engine::GameObject* go = engine::instantiate(*_awardItem, _itemRoot.get());
        go->setName("Award" + std::to_string(award.award_id()));
        go->setActive(true);
        go->transform().setLocalScale({1, 1, 1});
        // Rows stack downwards by list index: row 0 stands at 0, row 1 at -200, row 2 at -400.
        go->transform().setLocalPosition({0, -kRowStep * static_cast<float>(i), 0});
        auto* row = go->getComponent<AwardTemplateListItem>();
        // A clone without the row component is dropped, which can leave perGo shorter than
        // mAwards. Later matches between the two must therefore go by award id, not by index.
        if (!row) {
            engine::destroyNow(go);
            continue;
        }
        row->awardItemId = award.award_id();
        row->setStatu(awardListRowState(award.obtain_flag()));
        row->setAwardIds(award.drop_info());
        const std::string has = std::to_string(awardListProgress(ext.get(), mAwardId, award, i));
        const std::string need = std::to_string(award.condition_num());
        // Both texts take the target first and the progress second, so 3 done out of 10 is passed
        // as {"10", "3"}. The event's own requirement text wins over the general one when it is
        // not empty.
        row->setRequirement(mRequirement.empty()
                                ? core::LanguageUtil::Get("AwardList_Requirement", {need, has})
                                : core::LanguageUtil::formatComposite(mRequirement, {need, has}));
        engine::Ref<AwardTemplateList> self(this);
        row->onClickOk = [self](AwardTemplateListItem& r) {
            if (self) self->onGetAward(r);
        };
        perGo.emplace_back(row);
    }
}

// Applies a claim reply without rebuilding the list. A status of 3 turns the matching row to
// TASK_END, which hides its button and shows the finished mark, while the stored award takes the
// raw status so that both stay in step.
void AwardTemplateList::onGet(const core::BundlePtr& bundle) {
    if (!bundle || bundle->getValue<int>("AwardId") != mAwardId) return;
    const int32_t id = bundle->getValue<int>("Id");
    const int32_t status = bundle->getValue<int>("Status");
    for (auto& row : perGo)
        if (row && row->awardItemId == id) row->setStatu(awardListRowState(status));
    for (auto& award : mAwards)
        if (award.award_id() == id) award.set_obtain_flag(status);
}

void AwardTemplateList::onGetAward(AwardTemplateListItem& row) {
    // The state is tested here too because this method is public and can be reached without the
    // row's button.
    if (row.statu() != module_task::TASK_COMPLATE) return;
    auto award = std::find_if(mAwards.begin(), mAwards.end(),
                              [&](const auto& a) { return a.award_id() == row.awardItemId; });
    if (award == mAwards.end()) return;
    const int32_t awardId = mAwardId;
    // A copy, since a new list reassigns mAwards and would invalidate the iterator. The lambda
    // borrows both locals by reference, so it is usable only while this call runs.
    const module_active::PBAwardItem chosen = *award;
    m_claimGuard.send([&] {
        if (awardListServices().take) awardListServices().take(awardId, chosen);
    });
}

// ---- the half-soul exchange ----

void AwardHalfSoulItem::describe(engine::Fields& f) {
    f.ref("_goodRoot", &AwardHalfSoulItem::_goodRoot)
        .ref("_item", &AwardHalfSoulItem::_item)
        .ref("_price", &AwardHalfSoulItem::_price)
        .ref("_labelChangeTimes", &AwardHalfSoulItem::_labelChangeTimes)
        .ref("_btnOk", &AwardHalfSoulItem::_btnOk);
}

void AwardHalfSoulItem::setData(const module_active::PBSoulAddDiamond& goods) {
    const module_shop::PBShopGoodsInfo& info = goods.goods_info();
    goodsId = info.goods_id();
    exchangesLeft = goods.exchange();
    // The card is made once per row, while price and count are refreshed on each call. This relies
    // on fill() replacing a row whose goods id has changed instead of giving it other goods.
    if (!m_cardMade && _item && _goodRoot && info.has_goods_props()) {
        // The template is active just for the cloning, so that the copy starts active and the
        // template stays hidden.
        _item->setActive(true);
        engine::GameObject* go = engine::instantiate(*_item, _goodRoot.get());
        go->transform().setLocalPosition({0, 0, 0});
        go->transform().setLocalScale({1, 1, 1});
        const module_props::PBPropsInfo& p = info.goods_props();
        if (auto* card = go->getComponent<AwardTemplateListItemCard>())
            card->setCard(p.props_id(), p.props_info_id(), p.props_type(), p.props_num());
        _item->setActive(false);
        m_cardMade = true;
    }
    if (_price) {
        // The price adds up the numbers of all cost entries, whatever their kind: entries of 30
        // and 20 show 50.
        int64_t total = 0;
        for (const auto& cost : info.goods_consume().props_list()) total += cost.props_num();
        _price->setText(core::LanguageUtil::Get("HalfSoul_Price", {std::to_string(total)}));
    }
    // A negative count is shown as 0, and the button below is enabled only above 0.
    if (_labelChangeTimes)
        _labelChangeTimes->setText(core::LanguageUtil::Get("HalfSoul_Left", {std::to_string(std::max(0, exchangesLeft))}));
    if (_btnOk) _btnOk->setIsEnabled(exchangesLeft > 0);
}

void AwardHalfSoulItem::start() {
    // The test on m_clicks keeps a repeated start from subscribing twice. onExchange is read at
    // click time, so the page may set it after the row has started.
    if (_btnOk && m_clicks.empty()) {
        engine::Ref<AwardHalfSoulItem> self(this);
        m_clicks += _btnOk->onClicked.subscribe([self] {
            if (self && self->onExchange) self->onExchange(*self);
        });
    }
}

void AwardTemplateHalfSoulExchange::describe(engine::Fields& f) {
    activities::HubPage::describe(f);
    f.ref("_itemRoot", &AwardTemplateHalfSoulExchange::_itemRoot)
        .ref("_goodsItem", &AwardTemplateHalfSoulExchange::_goodsItem)
        .ref("_Panel", &AwardTemplateHalfSoulExchange::_Panel)
        .ref("_contentPanel", &AwardTemplateHalfSoulExchange::_contentPanel);
}

void AwardTemplateHalfSoulExchange::setPanelDepth(int mainDepth) {
    if (_contentPanel) _contentPanel->setDepth(mainDepth - 1);
    if (_Panel) _Panel->setDepth(mainDepth - 2);
}

void AwardTemplateHalfSoulExchange::setData(const activities::AwardPopup::AwardClass& info) {
    (void)info;
    ui::setShown(_goodsItem, false);
    if (m_subs.empty()) {
        using EnterRes = std::shared_ptr<const module_active::PBMsgSoulAddDiamondEnterRes>;
        using ExchangeRes = std::shared_ptr<const module_active::PBMsgSoulAddDiamondExchangeRes>;
        engine::Ref<AwardTemplateHalfSoulExchange> self(this);
        auto& bus = core::MsgManager::Instance();
        m_subs += bus.subscribe(
            core::MsgID::AWARD_SOUL_EXCHANGE_ENTER,
            [self](int32_t, const core::BundlePtr& b) {
                auto res = b ? b->getValue<EnterRes>("Res") : nullptr;
                if (self && res) self->fill(res->soul_add_diamond());
            },
            gameObject(), "AwardTemplateHalfSoulExchange");
        m_subs += bus.subscribe(
            core::MsgID::AWARD_SOUL_EXCHANGE,
            [self](int32_t, const core::BundlePtr& b) {
                auto res = b ? b->getValue<ExchangeRes>("Res") : nullptr;
                if (!self || !res) return;
                // A reply may carry updated goods, gained items, both or neither, and each part is
                // handled by itself. The goods are refilled first, so the counts are current when
                // the popup opens.
                if (res->has_card_list()) self->fill(res->card_list());
                if (res->drop_list().props_list_size() > 0) {
                    auto gained = core::Bundle::create();
                    // The popup gets its own copy of the drop list, which does not depend on how
                    // long the reply lives.
                    gained->setValue("props", std::make_shared<module_drop::PBDropList>(res->drop_list()));
                    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", gained);
                }
            },
            gameObject(), "AwardTemplateHalfSoulExchange");
    }
    if (!awardListServices().halfSoulEnter || !awardListServices().halfSoulEnter())
        engine::Log::warning("half-soul exchange: nothing asks its goods");
}

void AwardTemplateHalfSoulExchange::fill(const module_active::PBSoulAddDiamondList& list) {
    // Without a template or a root nothing is touched, and existing rows stay as they are.
    if (!_goodsItem || !_itemRoot) return;
    // Rows are kept by position; surplus rows go, missing ones are made.
    const auto count = static_cast<std::size_t>(list.card_list_size());
    while (perGo.size() > count) {
        if (perGo.back()) engine::destroyNow(perGo.back()->gameObject());
        perGo.pop_back();
    }
    for (std::size_t i = 0; i < count; ++i) {
        const module_active::PBSoulAddDiamond& goods = list.card_list(static_cast<int>(i));
        // A row is reused only for the same goods. With rows 1, 2, 3 and a new list 1, 5, row 3 is
        // removed above, row 1 is refreshed, and row 2 is destroyed here and remade for goods 5 in
        // the same place.
        if (i < perGo.size() && perGo[i] && perGo[i]->goodsId != goods.goods_info().goods_id()) {
            engine::destroyNow(perGo[i]->gameObject());
            perGo[i] = nullptr;
        }
        if (i >= perGo.size() || !perGo[i]) {
            engine::GameObject* go = engine::instantiate(*_goodsItem, _itemRoot.get());
            go->setActive(true);
            go->transform().setLocalScale({1, 1, 1});
            go->transform().setLocalPosition({0, -kRowStep * static_cast<float>(i), 0});
            auto* row = go->getComponent<AwardHalfSoulItem>();
            // Every further clone of this template would lack the component too, so the fill stops
            // instead of going on to the next goods.
            if (!row) {
                engine::destroyNow(go);
                return;
            }
            engine::Ref<AwardTemplateHalfSoulExchange> self(this);
            row->onExchange = [self](AwardHalfSoulItem& r) {
                if (self) self->onExchange(r);
            };
            // A remade row returns to its old slot. Otherwise i equals perGo.size(), as slots are
            // filled in order, so appending lands at index i and perGo[i] is valid below.
            if (i < perGo.size()) perGo[i] = engine::Ref<AwardHalfSoulItem>(row);
            else perGo.emplace_back(row);
        }
        perGo[i]->gameObject()->setName("Goods" + std::to_string(goods.goods_info().goods_id()));
        perGo[i]->setData(goods);
    }
}

void AwardTemplateHalfSoulExchange::onExchange(AwardHalfSoulItem& row) {
    if (row.exchangesLeft <= 0) return;
    // The id is captured by value, since fill() may destroy the row when the reply comes.
    const int32_t id = row.goodsId;
    m_exchangeGuard.send([id] {
        if (awardListServices().halfSoulExchange) awardListServices().halfSoulExchange(id);
    });
}

// The award list's row and card components are not added here but by
// registerLevelAwardComponents().
void registerAwardListPages() {
    engine::ComponentTypes::add<AwardTemplateList>("AwardTemplateList");
    engine::ComponentTypes::add<AwardTemplateHalfSoulExchange>("AwardTemplateHalfSoulExchange");
    engine::ComponentTypes::add<AwardHalfSoulItem>("AwardHalfSoulItem");
}

}  // namespace features::tasks

namespace {
// The constant exists for its initializer, which files the reset during static initialization.
[[maybe_unused]] const bool kFiledAwardListServices = features::base::services().onReset(
    "features::AwardListServices", [] { features::tasks::resetAwardListServices(); });
// Each slot name is paired with the member it stands for, so a hook added to AwardListServices
// needs its own entry here.
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::tasks::AwardListServices>("features::AwardListServices",
                                                        &features::tasks::awardListServices)
        .slot("enter", "main/install", &features::tasks::AwardListServices::enter)
        .slot("take", "main/install", &features::tasks::AwardListServices::take)
        .slot("halfSoulEnter", "main/install", &features::tasks::AwardListServices::halfSoulEnter)
        .slot("halfSoulExchange", "main/install",
              &features::tasks::AwardListServices::halfSoulExchange)
        .declare();
});
}  // namespace
