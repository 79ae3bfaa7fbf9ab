/*
 * Draws the sign-in grid, the new-player list and the time-limited list, and sends their claims.
 * The pages draw from SignInInfo or GiftInfo, ask the server when GiftInfo holds nothing, and
 * redraw when a refresh message comes. A click goes from cell or row through a callback to its
 * page, which sends the request through m_claimGuard; the reply brings the new state. The grid
 * keeps its cells and redraws them, while the two lists destroy and rebuild their GiftDayRow rows.
 * Callbacks hold an engine::Ref and check it, since they can outlast the page.
 */
#include "features/activities/welfare_pages.h"
#include "features/items/item_tips.h"
#include "gui/event_listener.h"

#include <algorithm>
#include <map>

#include "app/player_data.h"
#include "assets/textures/texture_loader.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/text.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_operations.h"
#include "features/activities/gift_info.h"
#include "features/activities/sign_in_info.h"
#include "features/items/gain_prop_popup.h"
#include "features/items/item_navigation.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/texture_widget.h"
#include "gui/widget.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/render_queue_fixer.h"

namespace features::activities {

namespace {
const engine::Color kWhite{1, 1, 1, 1};

// The templates are hidden, so a copy has to be switched on; it stays under the template's own
// parent, which keeps its local position comparable with the template's.
engine::GameObject* makeCopy(engine::GameObject& proto, engine::Vec3 position) {
    engine::GameObject* go = engine::instantiate(proto, proto.parent());
    go->transform().setLocalPosition(position);
    go->transform().setLocalScale({1, 1, 1});
    go->setActive(true);
    return go;
}
}  // namespace

// ---- a sign-in day ----

void SignInGiftItem::describe(engine::Fields& f) {
    items::ItemCtrlBase::describe(f);
    f.ref("take", &SignInGiftItem::take)
        .ref("wndVip", &SignInGiftItem::wndVip)
        .ref("labelVip", &SignInGiftItem::labelVip)
        .ref("spriteMask", &SignInGiftItem::spriteMask)
        .ref("spriteBackground", &SignInGiftItem::spriteBackground);
}

// Flag 1 shows the plain cell, 3 the mask, 5 the mask and the take mark; 2 and 4 drop the mask
// again and get takeColor, a white name and the glow.
void SignInGiftItem::setTakeType(uint32_t value) {
    m_takeType = value;
    ui::setShown(take, value == SignInInfo::kVipClaimed);
    ui::setShown(spriteMask, value != SignInInfo::kNotYet);
    if (_labelName) _labelName->setColor(textColor);
    const bool claimable = value == SignInInfo::kCanSign || value == SignInInfo::kVipClaimable;
    if (!claimable) {
        if (spriteBackground) spriteBackground->setColor(kWhite);
        return;
    }
    if (spriteBackground) spriteBackground->setColor(takeColor);
    ui::setShown(spriteMask, false);
    // The page has one glow for all its cells, so it moves to the claimable day drawn last.
    if (engine::GameObject* glow = effectCanTake.get()) {
        glow->transform().setParent(&transform(), false);
        glow->transform().setLocalPosition({0, 6, 0});
        glow->transform().setLocalScale({1, 1, 1});
        glow->setActive(true);
    }
    if (_labelName) _labelName->setColor(kWhite);
}

void SignInGiftItem::setVipPower(uint32_t vip, uint32_t bei) {
    if (vip == 0 || bei <= 1) {
        ui::setShown(wndVip, false);
    } else {
        const std::vector<std::string> words = core::text::split(core::LanguageUtil::Get("SignIn_Number"), ',');
        // The test above rules out bei 0 and 1, so bei - 1 cannot wrap. With three words, bei 2
        // takes word 1 and bei 3 word 2; bei 4 is past the end, falls back to word 0 and logs.
        const std::size_t part = words.size() > bei - 1 ? bei - 1 : 0;
        const std::string word = words.empty() ? std::string() : words[part];
        ui::setShown(wndVip, true);
        if (labelVip) labelVip->setText(core::LanguageUtil::Get("SignIn_Vip", {std::to_string(vip), word}));
        if (part != 1 && part != 2) engine::Log::warning("vip not two bei");
    }
    // Comes last so that a closed VIP feature hides the badge whatever was decided above.
    if (!app::PlayerData::Instance().isVipOpen) ui::setShown(wndVip, false);
}

void SignInGiftItem::onClick() {
    if (ClickCallback) ClickCallback(*this);
}

// ---- the sign-in page ----

void SignInGiftPopup::describe(engine::Fields& f) {
    HubPage::describe(f);
    f.ref("perfabItem", &SignInGiftPopup::perfabItem)
        .ref("itemParent", &SignInGiftPopup::itemParent)
        .ref("listOject", &SignInGiftPopup::listOject)
        .ref("labelTitle", &SignInGiftPopup::labelTitle)
        .ref("contentPanel", &SignInGiftPopup::contentPanel)
        .ref("uiPanel", &SignInGiftPopup::uiPanel)
        .ref("embellish", &SignInGiftPopup::embellish);
}

engine::Vec3 SignInGiftPopup::cellPosition(int i) {
    // The 1.5 centres a row of four cells at -1.5, -0.5, 0.5 and 1.5 times kCell, so it must
    // change along with kColumns. The row number relies on integer division: with four columns, i
    // = 5 is column 1 of row 1, at (-0.5, -1) times kCell.
    return {kCell * (static_cast<float>(i % kColumns) - 1.5f), -kCell * static_cast<float>(i / kColumns), 0};
}

void SignInGiftPopup::start() {
    engine::Ref<SignInGiftPopup> self(this);
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::SIGN_IN_GIFT_REFRESH,
        [self](int32_t, const core::BundlePtr&) {
            if (self) self->refreshData();
        },
        gameObject(), "SignInGiftPopup");
}

// Keeps the content one step above uiPanel and both below the hub: a depth of 10 gives 9 and 8.
void SignInGiftPopup::setPanelDepth(int mainDepth) {
    if (contentPanel) contentPanel->setDepth(mainDepth - 1);
    if (uiPanel) uiPanel->setDepth(mainDepth - 2);
}

void SignInGiftPopup::setData(const AwardPopup::AwardClass& info) {
    (void)info;
    engine::Ref<SignInGiftPopup> self(this);
    // The load may finish after the page is gone; the texture is then handed back at once, as no
    // onDestroy is left to do it.
    assets::TextureLoader::Load<int>(
        kEmbellish,
        [self](std::shared_ptr<engine::Texture2D> texture, int) {
            if (!texture) return;
            if (!self) {
                assets::TextureLoader::Unload(texture);
                return;
            }
            self->onEmbellish(std::move(texture));
        },
        0);
    // Made before the routine starts, because CreateItemList passes the glow to the cells it
    // creates; it stays hidden until a claimable day takes it.
    if (!effectCanTake) {
        if (engine::GameObject* glow = engine::Templates::instantiate(kGlow, gameObject())) {
            glow->transform().setLocalPosition(engine::Vec3::zero());
            glow->transform().setLocalScale({1, 1, 1});
            glow->setActive(false);
            if (auto* fixer = glow->getComponent<ui::RenderQueueParticleFixer>()) fixer->rendererQueue = 500;
            effectCanTake = glow;
        }
    }
    // The routine pauses between rows, so a second setData could otherwise start a second grid
    // beside the first. The routine clears the flag itself on each way out.
    if (!mBuilding) {
        mBuilding = true;
        startRoutine(CreateItemList(), "CreateItemList");
    }
}

void SignInGiftPopup::onEmbellish(std::shared_ptr<engine::Texture2D> texture) {
    // The picture shown before goes back to the loader first.
    if (mEmbellish) assets::TextureLoader::Unload(mEmbellish);
    mEmbellish = texture;
    if (embellish) embellish->setMainTexture(texture);
}

void SignInGiftPopup::onDestroy() {
    if (mEmbellish) assets::TextureLoader::Unload(mEmbellish);
    mEmbellish = nullptr;
    HubPage::onDestroy();
}

void SignInGiftPopup::drawDay(SignInGiftItem& item, const module_active::PBMsgSigninAward& day) {
    if (listOject) item.setDragRoot(listOject.get());
    // Positions are fixed by day, so a day without drops leaves a gap in the grid. Of several
    // drops, the first alone is shown.
    if (day.drop_info_size() == 0) {
        item.gameObject()->setActive(false);
        return;
    }
    item.gameObject()->setActive(true);
    const module_props::PBPropsInfo& props = day.drop_info(0).props_info();
    item.setType(props.props_type());
    item.setItemId(props.props_info_id());
    item.setItemNum(props.props_num());
    item.setTakeType(day.signin_flag());
    item.setVipPower(day.award_vip_limit(), day.award_multiple());
    const bool claimable = day.signin_flag() == SignInInfo::kCanSign || day.signin_flag() == SignInInfo::kVipClaimable;
    item._isShowBundle = !claimable;
    // Any other day shows its item's tip while pressed; a claimable day's tap is the claim.
    if (claimable) {
        // Cells are redrawn in place, so handlers from the time the day was not claimable have to
        // go, or the tip could still open on the claim's tap.
        gui::UIEventListener* listener = gui::UIEventListener::Get(*item.gameObject());
        listener->setOnPress({});
        listener->setOnClick({});
    } else {
        // The id is read at press time and follows later redraws, while the tip type is fixed now,
        // which is why isHero() is asked after type and id are set.
        engine::Ref<SignInGiftItem> ref(&item);
        items::TipManager::Instance().RegisterTipEvent(
            item.gameObject(), [ref] { return ref ? ref->itemId() : 0; },
            item.isHero() ? items::TipManager::TipType::Hero : items::TipManager::TipType::Item);
    }
}

engine::Routine SignInGiftPopup::CreateItemList() {
    const SignInInfo::Awards* list = SignInInfo::getSignInGiftData();
    // Leaves without setting isInit, so a later setData can try again once the list has arrived; a
    // finished grid is not built twice.
    if (isInit || !list || !perfabItem || !itemParent) {
        mBuilding = false;
        co_return;
    }
    // Copied because a new list can arrive while the routine waits between rows; byDay points into
    // this copy, which must therefore not change size.
    const SignInInfo::Awards days = *list;
    // The grid is ordered by day; a day outside the list is left out.
    std::vector<const module_active::PBMsgSigninAward*> byDay(days.size(), nullptr);
    for (const module_active::PBMsgSigninAward& day : days) {
        // In a list of 30, index 30 goes to slot 29, and index 31 is logged and skipped. If two
        // records name one day, the later wins.
        const int pos = static_cast<int>(day.signin_index()) - 1;
        if (pos < 0 || pos >= static_cast<int>(days.size())) {
            engine::Log::warning(std::to_string(pos) + "out of range of pb array " + std::to_string(days.size()));
            continue;
        }
        byDay[static_cast<std::size_t>(pos)] = &day;
    }
    SetSignInTime(SignInInfo::signedCount(days));
    perfabItem->setActive(false);
    comItemArray.clear();
    engine::Ref<SignInGiftPopup> self(this);
    for (std::size_t i = 0; i < byDay.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*perfabItem, itemParent.get());
        go->setName("Day" + std::to_string(i + 1));
        go->transform().setLocalPosition(cellPosition(static_cast<int>(i)));
        go->transform().setLocalScale({1, 1, 1});
        go->setActive(true);
        auto* item = go->getComponent<SignInGiftItem>();
        // A template without the component would fail for each day alike, so the loop ends at the
        // first.
        if (!item) {
            engine::Log::error("SignInGiftPopup: the day template has no SignInGiftItem");
            engine::destroyNow(go);
            break;
        }
        item->index = static_cast<int>(i);
        item->setItemScale({0.85f, 0.85f, 0.85f});
        item->_isShowBundle = true;
        item->effectCanTake = effectCanTake;
        // A cell is added even for a day without a record, which keeps slot n on day n + 1;
        // refreshData and showPickup index by that.
        comItemArray.emplace_back(item);
        const bool hasItems = byDay[i] && byDay[i]->drop_info_size() > 0;
        if (byDay[i]) {
            drawDay(*item, *byDay[i]);
            item->ClickCallback = [self](SignInGiftItem& day) {
                if (self) self->OnItemClick(day);
            };
        }
        // The first rows appear at once, each later row a frame after the one before.
        const int n = static_cast<int>(i);
        // Waits after a full row whose last day has items, but not after the last cell. Were
        // kColumns 4 and kFirstRows 3, the pauses would follow cells 11, 15 and 19.
        if (hasItems && n >= kFirstRows * kColumns - 1 && (n + 1) % kColumns == 0 && i + 1 < byDay.size())
            co_await engine::nextFrame();
    }
    // Set after the last cell, as refreshData redraws nothing before it.
    isInit = true;
    mBuilding = false;
    // A sign-in confirmed before the cells existed still has its popup waiting, so it is shown
    // now.
    showPickup(SignInInfo::Instance().curSigninIndex - 1);
}

void SignInGiftPopup::SetSignInTime(int count) {
    if (labelTitle) labelTitle->setText(core::LanguageUtil::Get("SignIn_Times", {std::to_string(count)}));
}

void SignInGiftPopup::OnItemClick(SignInGiftItem& item) {
    // The flags change when the reply arrives, not here. isCanSignin is cleared just when the
    // guard reports the request as sent; a refused tap leaves it set.
    const uint32_t flag = item.takeType();
    if (flag == SignInInfo::kVipClaimable) {
        if (m_claimGuard.send([] { active_request::ReqSignInVipGift(); })) SignInInfo::Instance().isCanSignin = false;
    } else if (flag == SignInInfo::kCanSign) {
        if (m_claimGuard.send([] { active_request::ReqSignInGift(); })) SignInInfo::Instance().isCanSignin = false;
    } else {
        items::navToast(core::LanguageUtil::Get("SignIn_SignIn"), 1.5f);
    }
}

void SignInGiftPopup::refreshData() {
    showPickup(SignInInfo::Instance().curSigninIndex - 1);
    const SignInInfo::Awards* list = SignInInfo::getSignInGiftData();
    if (!list || !isInit) return;
    // Hidden first because setTakeType turns the glow on but never off: after a day goes from 2 to
    // 3 with no other day claimable, nothing shows it again.
    ui::setShown(effectCanTake, false);
    for (const module_active::PBMsgSigninAward& day : *list) {
        const int pos = static_cast<int>(day.signin_index()) - 1;
        if (pos < 0 || pos >= static_cast<int>(comItemArray.size()) || !comItemArray[static_cast<std::size_t>(pos)])
            continue;
        drawDay(*comItemArray[static_cast<std::size_t>(pos)], day);
    }
    SetSignInTime(SignInInfo::signedCount(*list));
}

void SignInGiftPopup::showPickup(int curIndex) {
    // Each early return leaves curSigninIndex set, so the popup waits for a later call; the -1 for
    // none arrives here as -2.
    if (curIndex < 0 || curIndex >= static_cast<int>(comItemArray.size())) return;
    SignInInfo& info = SignInInfo::Instance();
    const module_active::PBMsgSigninAward* day = info.GetSigninData(curIndex);
    if (!day || day->drop_info_size() == 0 || !day->drop_info(0).has_props_info()) return;
    // A copy, so the stored day keeps its single amount. With 10 props and an award_multiple of 3,
    // the plain sign-in shows 10 and the later VIP claim 20; a sign-in returned with flag 5 shows
    // 30.
    module_props::PBPropsInfo props = day->drop_info(0).props_info();
    props.set_props_num(props.props_num() * info.curMultiple);
    auto bundle = core::Bundle::create();
    bundle->setValue("props", std::vector<module_props::PBPropsInfo>{props});
    ui::PanelManager::Instance().ShowPopup(items::GainPropPopup::kPath, bundle);
    if (SignInGiftItem* item = comItemArray[static_cast<std::size_t>(curIndex)].get()) item->_isShowBundle = true;
    // Marks the popup as shown; otherwise the next refresh would open it again.
    info.curSigninIndex = -1;
}

// ---- a gift day row ----

void GiftDayRow::describe(engine::Fields& f) {
    f.ref("btGet", &GiftDayRow::btGet)
        .ref("spriteHaveGet", &GiftDayRow::spriteHaveGet)
        .ref("labelDay", &GiftDayRow::labelDay)
        .ref("itemTemplate", &GiftDayRow::itemTemplate);
}

void GiftDayRow::setIndex(int32_t index) {
    m_index = index;
    // An index without a label text leaves the old label; the index itself is what the page reads
    // back on a click.
    if (std::optional<std::string> text = GiftInfo::dayLabel(index); text && labelDay) labelDay->setText(*text);
}

void GiftDayRow::showStatus(bool claimed, bool claimable) {
    if (btGet) {
        ui::setShown(btGet, !claimed);
        if (!claimed) btGet->setIsEnabled(claimable);
        // Subscribes once, so repeated calls do not make one click claim twice. onGet is looked up
        // at the click, which lets the pages set it after this call.
        if (m_clicks.empty()) {
            engine::Ref<GiftDayRow> self(this);
            m_clicks += btGet->onClicked.subscribe([self] {
                if (self && self->onGet) self->onGet(*self);
            });
        }
    }
    ui::setShown(spriteHaveGet, claimed);
}

void GiftDayRow::AddItem(int index, int itemId, int itemNum, int type) {
    if (!itemTemplate) return;
    itemTemplate->setActive(false);
    items::ItemCtrlBase* item = index < static_cast<int>(m_items.size())
                                    ? m_items[static_cast<std::size_t>(index)].get()
                                    : nullptr;
    // New cells are appended, so callers must count up from 0 for slot and index to agree. Index 2
    // is placed at the template's x plus 2 * kItemStep.
    if (!item) {
        engine::Vec3 at = itemTemplate->transform().localPosition();
        at.x += kItemStep * static_cast<float>(index);
        engine::GameObject* go = makeCopy(*itemTemplate, at);
        go->setName("Item" + std::to_string(index));
        item = go->getComponent<items::ItemCtrlBase>();
        if (!item) return;
        item->_isShowBundle = true;
        m_items.emplace_back(item);
    }
    if (item->type() == type && item->itemId() == itemId && item->itemNum() == itemNum) return;
    item->setType(type);
    item->setItemId(itemId);
    item->setItemNum(itemNum);
    if (item->_labelName) {
        item->_labelName->setText(item->getItemName());
        item->_labelName->setColor(item->getItemColor());
    }
    item->setItemScale({kItemScale, kItemScale, kItemScale});
}

// ---- the new-player page ----

void NewHandGiftPopup::describe(engine::Fields& f) {
    HubPage::describe(f);
    f.ref("perfabItem", &NewHandGiftPopup::perfabItem)
        .ref("panel", &NewHandGiftPopup::panel)
        .ref("contentPanel", &NewHandGiftPopup::contentPanel);
}

void NewHandGiftPopup::start() { ui::setShown(perfabItem, false); }

void NewHandGiftPopup::setPanelDepth(int mainDepth) {
    if (panel) panel->setDepth(mainDepth - 2);
    if (contentPanel) contentPanel->setDepth(mainDepth - 1);
}

void NewHandGiftPopup::setData(const AwardPopup::AwardClass&) {
    engine::Ref<NewHandGiftPopup> self(this);
    core::MsgManager& bus = core::MsgManager::Instance();
    // Subscribed before the request below, so that its reply finds a listener.
    m_subs += bus.subscribe(
        core::MsgID::NEW_HAND_GIFT_REFRESH,
        [self](int32_t, const core::BundlePtr& bundle) {
            if (self) self->onGift(bundle);
        },
        gameObject(), "NewHandGiftPopup");
    m_subs += bus.subscribe(
        core::MsgID::ACTIVE_DATA_REFRESH,
        [self](int32_t, const core::BundlePtr& bundle) {
            // Asks again just when the refresh covers the login award and nothing is cached, so
            // other refreshes send no request.
            if (self && ActiveData::RefreshIdsContains(bundle, ACTIVE_LOGIN_AWARD) &&
                GiftInfo::Instance().newHandGift.empty())
                active_request::GetNewHandGiftInfo();
        },
        gameObject(), "NewHandGiftPopup");
    if (!GiftInfo::Instance().newHandGift.empty())
        CreateItemList(GiftInfo::Instance().newHandGift);
    else
        active_request::GetNewHandGiftInfo();
}

void NewHandGiftPopup::CreateItemList(const std::vector<module_active::PBLoginAward2Client>& days) {
    // Rows are rebuilt from scratch; row pointers kept from before this call are dead afterwards.
    for (auto& row : comItemArray)
        if (row) engine::destroyNow(row->gameObject());
    comItemArray.clear();
    if (!perfabItem) return;
    // Kept as a member because OnGetClick later looks up the clicked day in it.
    mRows = GiftInfo::newHandRows(days);
    const engine::Vec3 origin = perfabItem->transform().localPosition();
    engine::Ref<NewHandGiftPopup> self(this);
    for (std::size_t k = 0; k < mRows.size(); ++k) {
        const module_active::PBLoginAward2Client& day = mRows[k];
        // Row 2 lies at origin.y + 2 * itemHight, so the sign of itemHight gives the direction of
        // the list.
        engine::GameObject* go = makeCopy(*perfabItem, {origin.x, origin.y + itemHight * static_cast<float>(k), origin.z});
        go->setName("Day" + std::to_string(day.award_index()));
        auto* row = go->getComponent<GiftDayRow>();
        if (!row) {
            engine::destroyNow(go);
            break;
        }
        row->showStatus(day.obtain_flag() == GiftInfo::kTake, day.obtain_flag() == GiftInfo::kCanTake);
        for (int j = 0; j < day.drop_info_size(); ++j) {
            const module_props::PBPropsInfo& p = day.drop_info(j).props_info();
            row->AddItem(j, p.props_info_id(), p.props_num(), p.props_type());
        }
        row->setIndex(static_cast<int32_t>(day.award_index()));
        row->onGet = [self](GiftDayRow& r) {
            if (self) self->OnGetClick(r);
        };
        comItemArray.emplace_back(row);
    }
}

void NewHandGiftPopup::OnGetClick(GiftDayRow& row) {
    const module_active::PBLoginAward2Client* day = nullptr;
    for (const auto& d : mRows)
        if (static_cast<int32_t>(d.award_index()) == row.Index()) day = &d;
    if (!day || day->obtain_flag() == GiftInfo::kNotTake) {
        items::navToast(core::LanguageUtil::Get("Welfare_NotYet"), 1.5f);
        return;
    }
    // Taken by value, since a refresh can destroy the row while the selection popup is open.
    const int32_t index = row.Index();
    // A day with a choice list opens the selection first and sends the chosen value; without one,
    // 0 is sent. curObtainDayIndex is set just when the guard lets the request go, and onGift
    // reads it to know which gain to show.
    if (day->multi_drop_list().drop_list_size() > 0) {
        auto bundle = core::Bundle::create();
        bundle->setValue("HeroList", day->multi_drop_list());
        engine::Ref<NewHandGiftPopup> self(this);
        bundle->setValue("callback", std::function<void(int)>([self, index](int chosen) {
                             if (!self) return;
                             if (self->m_claimGuard.send([chosen] { active_request::TakeNewHandGift(chosen); }))
                                 GiftInfo::Instance().curObtainDayIndex = index;
                         }));
        ui::PanelManager::Instance().ShowPopup(kSelectPopup, bundle);
        return;
    }
    if (m_claimGuard.send([] { active_request::TakeNewHandGift(0); })) GiftInfo::Instance().curObtainDayIndex = index;
}

void NewHandGiftPopup::onGift(const core::BundlePtr& bundle) {
    // The level-up posts the same message without a bundle: nothing to draw then.
    if (!bundle || !bundle->contains("gift")) return;
    CreateItemList(bundle->getValue<std::vector<module_active::PBLoginAward2Client>>("gift"));
    GiftInfo& gift = GiftInfo::Instance();
    // Read and reset together, so a claim gives at most one popup: if the day is not kTake by now,
    // none follows later. Day 3 is asked for as position 2.
    const int32_t claimed = gift.curObtainDayIndex;
    gift.curObtainDayIndex = -1;
    const module_active::PBLoginAward2Client* day = claimed >= 1 ? gift.GetOneNewHandGift(claimed - 1) : nullptr;
    if (!day || day->obtain_flag() != GiftInfo::kTake) return;
    std::vector<module_props::PBPropsInfo> props;
    for (const auto& drop : day->drop_info()) props.push_back(drop.props_info());
    auto popup = core::Bundle::create();
    popup->setValue("props", props);
    ui::PanelManager::Instance().ShowPopup(items::GainPropPopup::kPath, popup);
}

// ---- the time-limited page ----

void TimeLimitGiftPopup::describe(engine::Fields& f) {
    HubPage::describe(f);
    f.ref("perfabItem", &TimeLimitGiftPopup::perfabItem)
        .ref("panel", &TimeLimitGiftPopup::panel)
        .ref("contentPanel", &TimeLimitGiftPopup::contentPanel)
        .ref("startTime", &TimeLimitGiftPopup::startTime)
        .ref("endTime", &TimeLimitGiftPopup::endTime);
}

void TimeLimitGiftPopup::start() { ui::setShown(perfabItem, false); }

void TimeLimitGiftPopup::setPanelDepth(int mainDepth) {
    if (panel) panel->setDepth(mainDepth - 2);
    if (contentPanel) contentPanel->setDepth(mainDepth - 1);
}

std::string TimeLimitGiftPopup::endLabel(int32_t end) {
    // Names the last second inside the event: an end of 86400 becomes 86399, 23:59:59 UTC of the
    // day before, so a close at midnight shows the last open day. Seconds are widened first, as 32
    // bits overflow above 2147483 seconds once multiplied by 1000.
    const core::DateTime date = core::TimeUtil::getDateTime((static_cast<int64_t>(end) - 1) * 1000);
    return core::LanguageUtil::FormatTime(date, core::LanguageUtil::Get("SnowMan_End_Time"));
}

void TimeLimitGiftPopup::setData(const AwardPopup::AwardClass&) {
    engine::Ref<TimeLimitGiftPopup> self(this);
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::TIME_LIMIT_GIFT_REFRESH,
        [self](int32_t, const core::BundlePtr&) {
            if (self) self->refreshData();
        },
        gameObject(), "TimeLimitGiftPopup");
    // Once cached, the event is not asked for again until the cache is dropped.
    if (!GiftInfo::Instance().GetTimeLimitGift())
        active_request::EnterTimeLimitGiftReq();
    else
        refreshData();
}

void TimeLimitGiftPopup::refreshData() {
    const module_active::PBMsgConSigninEnterRes* data = GiftInfo::Instance().GetTimeLimitGift();
    if (!data) return;
    if (startTime) {
        const core::DateTime begin = core::TimeUtil::getDateTime(static_cast<int64_t>(data->begin()) * 1000);
        startTime->setText(core::LanguageUtil::FormatTime(begin, core::LanguageUtil::Get("SnowMan_Start_Time")));
    }
    if (endTime) endTime->setText(endLabel(data->end()));
    // The times are already updated by now; without a day list the rows drawn before stay.
    if (!data->has_signin_list()) {
        engine::Log::error("the data is null!");
        return;
    }
    for (auto& row : comItemArray)
        if (row) engine::destroyNow(row->gameObject());
    comItemArray.clear();
    if (!perfabItem) return;
    const engine::Vec3 origin = perfabItem->transform().localPosition();
    const std::vector<module_active::PBConSigninItem> days = GiftInfo::timeLimitRows(*data);
    engine::Ref<TimeLimitGiftPopup> self(this);
    for (std::size_t k = 0; k < days.size(); ++k) {
        const module_active::PBConSigninItem& day = days[k];
        engine::GameObject* go = makeCopy(*perfabItem, {origin.x, origin.y + itemHight * static_cast<float>(k), origin.z});
        go->setName("Day" + std::to_string(day.item_id()));
        auto* row = go->getComponent<GiftDayRow>();
        if (!row) {
            engine::destroyNow(go);
            break;
        }
        // The claimed mark stays off on this page; a day that cannot be claimed keeps a disabled
        // button.
        row->showStatus(false, day.status() == GiftInfo::kLimitCanTake);
        for (int j = 0; j < day.drop_list().props_list_size(); ++j) {
            const module_props::PBPropsInfo& p = day.drop_list().props_list(j);
            row->AddItem(j, p.props_info_id(), p.props_num(), p.props_type());
        }
        // The item_id stored here comes back from r.Index() and is what the claim request sends.
        row->setIndex(day.item_id());
        row->onGet = [self](GiftDayRow& r) {
            if (!self) return;
            const int32_t id = r.Index();
            self->m_claimGuard.send([id] { active_request::GetTimeLimitGiftReq(id); });
        };
        comItemArray.emplace_back(row);
    }
}

// GiftDayRow is registered once, though both the new-player and the time-limited page look for it
// on copies of their own row templates and stop building when it is absent.
void registerWelfarePages() {
    engine::ComponentTypes::add<SignInGiftItem>("SignInGiftItem");
    engine::ComponentTypes::add<SignInGiftPopup>("SignInGiftPopup");
    engine::ComponentTypes::add<GiftDayRow>("GiftDayRow");
    engine::ComponentTypes::add<NewHandGiftPopup>("NewHandGiftPopup");
    engine::ComponentTypes::add<TimeLimitGiftPopup>("TimeLimitGiftPopup");
}

}  // namespace features::activities
