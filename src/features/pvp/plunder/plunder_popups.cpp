/*
 * Runs five small plunder popups: keepsake detail, fragment detail, token purchase, avoid-war item
 * and a general confirmation. In each, bindEvents wires buttons and messages, and initialize fills
 * the labels and cards from the bundle the opener passed. Buttons that send a request are locked
 * by a flag or a send guard, so that repeated presses do not send it again. Results come back as
 * local messages or, for the target list, through the reply handler that closes the popup. Popups
 * that load pictures give them back in PreDestroy.
 */
#include "features/pvp/plunder/plunder_popups.h"

#include <optional>

#include "config/proto_manager.h"
#include "config/db_configs.pb.h"
#include "assets/background_tex_config.h"
#include "assets/textures/texture_loader.h"
#include "engine/render/texture.h"
#include "config/properity_config.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/campaign/campaign_services.h"
#include "features/items/item_config.h"
#include "features/jewels/token_config.h"
#include "features/jewels/token_define_config.h"
#include "features/pvp/fragment_config.h"
#include "features/pvp/gsa/gsa_widgets.h"
#include "features/pvp/plunder/fragment_texture_loader.h"
#include "features/pvp/plunder/plunder_net.h"
#include "features/pvp/plunder/plunder_screens.h"
#include "features/shop/shop_requests.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "net/net_manager.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_plunder.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"

namespace features::pvp {

namespace {

namespace mp = module_plunder;
using core::MsgID;
using gsa_ui::childAt;
using gsa_ui::placeCard;
using gsa_ui::setLabel;
using gsa_ui::setShown;
using gsa_ui::text;

template <typename T>
std::shared_ptr<T> table() {
    // May be null when the table is not available, which the callers test. Keep the returned
    // pointer in a local while using a row: FragmentConfig, for one, hands out raw pointers to its
    // rows.
    return config::ProtoManager::Instance().getProto<T>();
}


// The card of a shop goods' props.
ui::CardBase* goodsCard(const module_props::PBPropsInfo& props) {
    return ui::CardCreater::CreateCard(props.props_id(), props.props_info_id(), props.props_type());
}

// The first consume entry: what it costs (the currency's icon beside the price) and how much.
void showPrice(engine::GameObject* root, std::string_view icon, std::string_view count,
               const module_shop::PBShopGoodsInfo& goods) {
    // Without a consume entry the icon and the price keep what the layout holds.
    if (goods.goods_consume().props_list_size() == 0) return;
    const module_props::PBPropsInfo& first = goods.goods_consume().props_list(0);
    // props_info_id wins and props_id stands in when it is 0: an entry with info id 0 and props id
    // 7 shows the icon of item 7.
    const int id = first.props_info_id() != 0 ? first.props_info_id() : first.props_id();
    if (engine::GameObject* go = childAt(root, icon))
        if (auto* sprite = go->getComponent<gui::UISprite>())
            sprite->setSpriteName(items::itemSmallIcon(id));
    setLabel(root, count, std::to_string(first.props_num()));
}

std::string cardName(const ui::CardBase* card) {
    // A card that could not be made gives an empty name, so callers can pass the pointer on
    // without a test.
    return card ? core::ConstDefine::GetColoredString(card->CardName(), card->CardColor()) : std::string();
}

std::string itemDescription(int itemId) {
    auto items = table<items::ItemConfig>();
    auto record = items ? items->getItemConfigData(itemId) : nullptr;
    // An unavailable table and an unknown item both end in an empty description.
    return record ? record->ItemDescription() : std::string();
}

}  // namespace

// ---- the treasure detail ----

namespace {
constexpr int kDetailBackground = 101;
constexpr float kDetailBackgroundCut[] = {0.05f, 0.2f, 0.9f, 0.6f};
constexpr const char* kAlertPicture = "textures/notice/quillette.png";
}  // namespace

std::string PlunderDetailPopup::valueText(bool percent, int value) {
    // percent comes from the attribute's record, not from the value: the same number is a
    // percentage for one attribute and a plain amount for another.
    return percent ? PlunderRules::percent(value) : std::to_string(value);
}

void PlunderDetailPopup::bindWidgets() {
    engine::GameObject* root = bindObject("FrameRoot");
    // Without a FrameRoot the frame hangs on the popup itself. Creation may still give null, hence
    // the tests before each use of m_frame.
    m_frame = engine::Ref(ui::ScrollFrame::Create(root ? &root->transform() : &transform()));
    if (m_frame) m_frame->SetTitleKey("Plunder_TokenDetail");
    auto backgrounds = config::ProtoManager::Instance().getProto<assets::BackgroundTexConfig>();
    engine::GameObject* bg = childAt(gameObject(), "Background");
    m_background.load(backgrounds ? backgrounds->GetTexPath(kDetailBackground) : std::string(),
                      bg ? bg->getComponent<gui::UITexture>() : nullptr, kDetailBackgroundCut, false);
}

void PlunderDetailPopup::bindEvents() {
    if (m_frame) m_frame->OnButtonCloseClick([this](engine::GameObject&) { close(); });
}

void PlunderDetailPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    const int id = bundle->getValue<int>("TokenId");
    const int level = bundle->getValue<int>("TokenLevel");
    auto defines = table<jewels::TokenDefineConfig>();
    auto tokens = table<jewels::TokenConfig>();
    auto items = table<items::ItemConfig>();
    auto define = defines ? defines->getTokenDefineConfig(id) : nullptr;
    auto row = tokens ? tokens->getTokenConfig(id, level) : nullptr;
    auto item = items ? items->getItemConfigData(id) : nullptr;
    // All three records are needed: the definition for the maximum level, the row for this level's
    // values and the item for name, text and picture. If one is missing the popup stays open with
    // its labels unfilled.
    if (!define || !row || !item) {
        engine::Log::error("PlunderDetailPopup : no keepsake " + std::to_string(id) + " at level " + std::to_string(level));
        return;
    }
    engine::GameObject* root = gameObject();
    // A row whose first attribute type is below 1 grants no attribute and shows its experience
    // amount instead. Otherwise type1 selects the attribute's name and format, and value1 is the
    // number shown.
    if (row->type1() < 1) {
        setLabel(root, "BaseInfo", text("Token_EXPToken", {std::to_string(row->upgradeexp())}));
    } else {
        auto attrs = table<config::ProperityConfig>();
        auto attr = attrs ? attrs->getProperity(row->type1()) : nullptr;
        if (!attr) return;
        setLabel(root, "BaseInfo", text("EquipProps_PropsValue1",
                                        {attr->properityName, valueText(attr->properityPercentage == 1, row->value1())}));
    }
    setLabel(root, "TokenName", text("Plunder_TokenDetailName",
                                     {item->ItemName, std::to_string(level), std::to_string(define->maxlevel())}));
    setLabel(root, "Description", item->ItemDescription());
    // The treasure's big picture through the shared cache; a popup gone by its arrival takes
    // no share.
    m_picture = item->ItemResBig;
    if (m_picture.empty()) return;
    // The load may finish after the popup is gone. The Ref then tests false, while a plain this
    // would dangle; the path is captured by value because m_picture dies with the popup.
    engine::Ref<PlunderDetailPopup> self(this);
    const std::string path = m_picture;
    PlunderFragmentTextureLoader::Instance().Load(path, gameObject(), [self, path](std::shared_ptr<engine::Material> m) {
        // A failed load brought no share, so there is nothing to unload and m_holding stays false.
        if (!m) return;
        if (!self) {
            PlunderFragmentTextureLoader::Instance().Unload(path);
            return;
        }
        // Records that this popup now owns one share of the cached picture, which PreDestroy has
        // to return.
        self->m_holding = true;
        if (engine::GameObject* tex = childAt(self->gameObject(), "Tex"))
            if (auto* texture = tex->getComponent<gui::UITexture>()) texture->setMaterial(m);
    });
}

void PlunderDetailPopup::PreDestroy() {
    PanelBase::PreDestroy();
    m_background.release();
    // Unloads only a share that really arrived. If the picture is still loading, m_holding is
    // false and the load callback returns the share itself; clearing the flag keeps a repeated
    // call from returning it twice.
    if (m_holding) PlunderFragmentTextureLoader::Instance().Unload(m_picture);
    m_holding = false;
}

void PlunderDetailPopup::close() {
    // The close button and the back key both end here; the flag lets only the first of them close
    // the popup.
    if (m_closed) return;
    m_closed = true;
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool PlunderDetailPopup::onBackKey() {
    close();
    return true;
}

// ---- the fragment detail ----

void PlunderFragmentDetailPopup::bindEvents() {
    onClick(bindObject("BtnClose"), [this] { close(); });
    onClick(bindObject("BtnYes"), [this] { close(); });
    onClick(bindObject("BtnPlunder"), [this] { onPlunder(); });
}

void PlunderFragmentDetailPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    mItemId = bundle->getValue<int>("ItemId");
    // Both flags are optional and count as false when absent: the button then asks for targets
    // instead of entering plunder, and the tip is shown. ItemId and FragNum are read without such
    // a test, so the opener has to supply them.
    mPlunder = bundle->contains("Plunder") && bundle->getValue<bool>("Plunder");
    const bool enable = bundle->contains("Enable") && bundle->getValue<bool>("Enable");
    engine::GameObject* root = gameObject();
    placeCard(m_card, ui::CardCreater::CreateCard(mItemId, mItemId, 2), childAt(root, "CardRoot"));
    setShown(childAt(root, "Tip"), !enable);
    setLabel(root, "ItemName", cardName(m_card.get()));
    setLabel(root, "ItemNum", text("Plunder_FragNum", {std::to_string(bundle->getValue<int>("FragNum"))}));
}

void PlunderFragmentDetailPopup::onPlunder() {
    // guideRunning is a callback that may be unset, so it is tested before it is called.
    // GUIDE_NEXT goes out only after a request was sent; a missing record or a repeated press
    // returns earlier and leaves the guide at its step.
    const bool guiding =
        campaign::campaignServices().guideRunning && campaign::campaignServices().guideRunning();
    if (mPlunder) {
        auto fragments = table<FragmentConfig>();
        const FragmentConfig::FragmentData* data = fragments ? fragments->getFragmentData(mItemId) : nullptr;
        if (!data) {
            engine::Log::error("PlunderFragmentDetailPopup : no fragment record " + std::to_string(mItemId));
            return;
        }
        // mItemId is the fragment, while plunder is entered on a treasure, so the fragment's
        // record supplies the treasure id. This branch closes the popup itself because the entry
        // reply does not; the mark set by the request still lets the main screen open afterwards.
        PlunderRequest::PlunderEnter(data->itemId);
        if (guiding) core::MsgManager::Instance().SendMsg(MsgID::GUIDE_NEXT);
        close();
        return;
    }
    // One request: the target list's reply closes this popup.
    if (!mStatus) return;
    mStatus = false;
    // This id makes PlunderGetTarget mark the reply as an opening one; the refresh id would bring
    // a message for an already open list instead.
    PlunderRequest::PlunderGetTarget(mItemId, mp::ID_PLUNDER_GET_CHALLENGE_LIST_REQ);
    if (guiding) core::MsgManager::Instance().SendMsg(MsgID::GUIDE_NEXT);
}

void PlunderFragmentDetailPopup::close() { ui::PanelManager::Instance().ClosePopup(kPlunderFragmentDetailPopup); }

bool PlunderFragmentDetailPopup::onBackKey() {
    close();
    return true;
}

// ---- the token purchase ----

void PlunderBuyTokenPopup::bindEvents() {
    onClick(bindObject("BtnClose"), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    onClick(bindObject("BtnBuy"), [this] { OnClickBuy(); });
    // A finished purchase closes the popup, whereas any server error just unlocks the button so
    // the player can try again.
    subscribe(MsgID::SHOP_BUYGOODS_INPACK, [this](int32_t, const core::BundlePtr&) {
        mBtnStatus = true;
        ui::PanelManager::Instance().ClosePopup(gameObject());
    });
    subscribe(MsgID::ON_SERVER_ERROR, [this](int32_t, const core::BundlePtr&) { mBtnStatus = true; });
}

void PlunderBuyTokenPopup::initialize(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const mp::PBMsgPlunderTokenGoodsInfoRes>>("Res") : nullptr;
    if (!res) return;
    const module_shop::PBShopGoodsInfo& g = res->shop_goods();
    engine::GameObject* root = gameObject();
    placeCard(m_card, goodsCard(g.goods_props()), childAt(root, "CardRoot"));
    mGoosId = g.goods_id();
    // The description follows the same id rule as the price icon: the info id, or the props id
    // when that is 0.
    setLabel(root, "Detail", itemDescription(g.goods_props().props_info_id() != 0 ? g.goods_props().props_info_id()
                                                                                 : g.goods_props().props_id()));
    setLabel(root, "NumRoot/Num", text("Common_Num", {std::to_string(g.goods_props().props_num())}));
    // The count badge appears only for bundles: 1 piece hides it, 5 pieces show it.
    setShown(childAt(root, "NumRoot"), g.goods_props().props_num() > 1);
    showPrice(root, "ConsumeIcon", "Consume", g);
}

void PlunderBuyTokenPopup::OnClickBuy() {
    if (!mBtnStatus) return;
    // Locked before the request goes out, so a second press cannot buy twice; the messages
    // subscribed in bindEvents unlock it.
    mBtnStatus = false;
    shop::ShopRequests::ShopBuyGoodsInPack(mGoosId, 1);
}

// ---- avoid war ----

PlunderAvoidPopup::PlunderAvoidPopup()
    : m_use({MsgID::PLUNDER_AVOIDWAR}, net::NetManager::waitTimeOut(), "plunder avoid war") {}

void PlunderAvoidPopup::bindEvents() {
    onClick(bindObject("BtnClose"), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    onClick(bindObject("BtnUse"), [this] { OnClickUse(); });
    onClick(bindObject("BtnUse2"), [this] { OnClickUse(); });
    onClick(bindObject("BtnBuyRoot/BtnBuy"), [this] { OnClickBuy(); });
    subscribe(MsgID::ON_SERVER_ERROR, [this](int32_t, const core::BundlePtr&) { mBtnStatus = true; });
    // Redraws the numbers when the pack changes, for instance after a purchase, without choosing
    // the layout again.
    subscribe(MsgID::PACK_UPDATE, [this](int32_t, const core::BundlePtr&) { Fill(false); });
    subscribe(MsgID::PLUNDER_AVOIDWAR, [this](int32_t, const core::BundlePtr&) {
        ui::PanelManager::Instance().ClosePopup(gameObject());
    });
    subscribe(MsgID::SHOP_BUYGOODS_INPACK, [this](int32_t, const core::BundlePtr& bundle) {
        // Unlike the token popup this one stays open after a purchase, so the item can be used at
        // once. The goods are copied from the bundle when it brings them, and the next purchase
        // uses their id.
        mBtnStatus = true;
        if (bundle && bundle->contains("GoodsInfo"))
            if (auto goods = bundle->getValue<std::shared_ptr<const module_shop::PBShopGoodsInfo>>("GoodsInfo"))
                mAvoidGoodsInfo = *goods;
    });
}

void PlunderAvoidPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("GoodsInfo"))
        if (auto goods = bundle->getValue<std::shared_ptr<const module_shop::PBShopGoodsInfo>>("GoodsInfo"))
            mAvoidGoodsInfo = *goods;
    // Without GoodsInfo the member keeps its default value, whose empty consume list makes
    // showPrice return at once.
    showPrice(gameObject(), "Price/BuyConsumeIcon", "Price/BuyConsume", mAvoidGoodsInfo);
    Fill(true);
}

void PlunderAvoidPopup::Fill(bool first) {
    const int n = PlunderRules::held(items::ItemConfig::Plunder_Avoid_Item);
    const bool none = n < 1;
    engine::GameObject* root = gameObject();
    // The layout is chosen once, from the count at opening. Opened with 0 items it shows the price
    // and the buy button; buying one then calls Fill(false) with n = 1, which changes the numbers
    // only. Since mFormat is set here too, Fill(true) has to come before any other fill.
    if (first) {
        setShown(childAt(root, "Price"), none);
        setShown(childAt(root, "BtnBuyRoot"), none);
        setShown(childAt(root, "ConsumeLabel"), !none);
        setShown(childAt(root, "BtnUse2"), !none);
        // The wording stays as it opened, also after a writ was bought.
        mFormat = none ? "Plunder_AvoidItemNum" : "Plunder_AvoidItemDetail";
    }
    setLabel(root, "Detail", text(mFormat, {std::to_string(n)}));
    setLabel(root, "ConsumeLabel", text("Plunder_AvoidConsume", {std::to_string(n), "1"}));
    // The card and its texts do not depend on the count, so later fills skip them once the card
    // exists.
    if (!mCard) {
        placeCard(mCard,
                  ui::CardCreater::CreateCard(items::ItemConfig::Plunder_Avoid_Item,
                                              items::ItemConfig::Plunder_Avoid_Item, 2),
                  childAt(root, "CardRoot"));
        setLabel(root, "ItemName", cardName(mCard.get()));
        setLabel(root, "ItemDetail", itemDescription(items::ItemConfig::Plunder_Avoid_Item));
    }
}

void PlunderAvoidPopup::OnClickUse() {
    // One use until the protection (or a refusal) comes back.
    m_use.send([] { PlunderRequest::PlunderAvoid(); });
}

void PlunderAvoidPopup::OnClickBuy() {
    if (!mBtnStatus) return;
    // Separate from the guard on using the item: this flag covers the purchase and is released by
    // its reply or by a server error.
    mBtnStatus = false;
    shop::ShopRequests::ShopBuyGoodsInPack(mAvoidGoodsInfo.goods_id(), 1);
}

bool PlunderAvoidPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// ---- the confirmation ----

void PlunderAlertPopup::bindEvents() {
    onClick(bindObject("BtnOk"), [this] { OnClickOk(); });
    onClick(bindObject("BtnCancel"), [this] { close(); });
    engine::GameObject* tex = childAt(gameObject(), "Tex");
    m_picture.load(kAlertPicture, tex ? tex->getComponent<gui::UITexture>() : nullptr, nullptr, true);
}

void PlunderAlertPopup::PreDestroy() {
    PanelBase::PreDestroy();
    m_picture.release();
}

void PlunderAlertPopup::initialize(const core::BundlePtr& bundle) {
    engine::GameObject* root = gameObject();
    // Every key is optional. A missing callback makes OK merely close, missing content gives an
    // empty text, and missing button labels fall back to the common cancel and OK wording.
    if (bundle && bundle->contains("Callback")) mCallback = bundle->getValue<FCallBack>("Callback");
    setLabel(root, "Content", bundle && bundle->contains("Content") ? bundle->getValue<std::string>("Content") : "");
    setLabel(root, "BtnCancel/Label", bundle && bundle->contains("LeftButtonLabel")
                                          ? bundle->getValue<std::string>("LeftButtonLabel")
                                          : text("Common_Cancel"));
    setLabel(root, "BtnOk/Label", bundle && bundle->contains("RightButtonLabel")
                                      ? bundle->getValue<std::string>("RightButtonLabel")
                                      : text("Common_OK"));
}

void PlunderAlertPopup::OnClickOk() {
    // After the first press or a cancel m_closed is set, so the callback runs at most once and not
    // after the popup was dismissed.
    if (m_closed) return;
    // Copied to a local because closing may destroy this popup and its member. The callback runs
    // last, so a popup it opens comes after this one has been closed.
    FCallBack callback = mCallback;
    close();
    if (callback) callback();
}

void PlunderAlertPopup::close() {
    if (m_closed) return;
    m_closed = true;
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool PlunderAlertPopup::onBackKey() {
    close();
    return true;
}

// Makes the five popups known to the component registry under these names; a new popup class in
// this group needs its own entry.
void registerPlunderPopupComponents() {
    engine::ComponentTypes::add<PlunderDetailPopup>("PlunderDetailPopup");
    engine::ComponentTypes::add<PlunderFragmentDetailPopup>("PlunderFragmentDetailPopup");
    engine::ComponentTypes::add<PlunderBuyTokenPopup>("PlunderBuyTokenPopup");
    engine::ComponentTypes::add<PlunderAvoidPopup>("PlunderAvoidPopup");
    engine::ComponentTypes::add<PlunderAlertPopup>("PlunderAlertPopup");
}

}  // namespace features::pvp
