/*
 * Fills a popup about one fashion from the bundle it is opened with. The status and id come first,
 * then the id leads through the fashion table to the bonuses and through its suit id to the suit's
 * pieces. The order inside initialize matters: the piece cards read the stored status, and the
 * suit bonuses read whether the "no properties" label was switched on. Widgets are checked for
 * null before use, so a layout without one of them loses just that part.
 */
#include "features/wardrobe/fashion_info_popup.h"

#include "app/fashion_data/fashion_suit_config.h"
#include "app/player_data.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/wardrobe/wardrobe_lookup.h"
#include "protocol/module_fashion.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"

namespace features::wardrobe {

namespace {

using wardrobe::kSmallItemCard;

using wardrobe::table;

}  // namespace

// Icon, Name and Mask are siblings under one slot object. Later methods show, hide and count a
// whole slot through the icon's parent, so an icon must stay a direct child of its slot.
void FashionInfoPopup::bindWidgets() {
    btnGet = bindObject("Center/BtnGet");
    btnClose = bindObject("Center/BtnClose");
    _name = bind<gui::UILabel>("Center/Name");
    for (int i = 0; i < 4; ++i) {
        labels[i] = bind<gui::UILabel>("Center/Props/Prop" + std::to_string(i));
        suitProLabels[i] = bind<gui::UILabel>("Center/SuitProps/Prop" + std::to_string(i));
    }
    for (int i = 0; i < kSlots; ++i) {
        const std::string slot = "Center/Suit/Slot" + std::to_string(i);
        _iconRoots[i] = bindObject(slot + "/Icon");
        _names[i] = bind<gui::UILabel>(slot + "/Name");
        _masks[i] = bindObject(slot + "/Mask");
    }
    effectLab = bindObject("Center/EffectLab");
    noPropertiesLab = bindObject("Center/NoProperties");
    noFasProper = bindObject("Center/NoFasProper");
    noSuitProProper = bindObject("Center/NoSuitProProper");
}

void FashionInfoPopup::bindEvents() {
    onClick(btnClose, [this] { close(); });
    // The id is read when the click comes, not when the handler is bound, so the handler follows
    // whatever initialize stored.
    onClick(btnGet, [this] {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("item_id", mFashionId);
        ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
    });
}

void FashionInfoPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    if (bundle->contains("fashionStatus")) {
        state = bundle->getValue<FashionMine::FashionStatus>("fashionStatus");
        const int s = static_cast<int>(state);
        // Statuses 1 to 4 hide the button and 5 shows it; another value leaves it as the layout
        // has it.
        if (btnGet && s >= 1 && s <= 4) btnGet->setActive(false);
        if (btnGet && s == 5) btnGet->setActive(true);
    }
    if (bundle->contains("fashionId")) {
        mFashionId = bundle->getValue<int>("fashionId");
        auto fashions = table<app::fashion_data::FashionConfig>();
        app::fashion_data::FashionConfig::DataPtr def =
            fashions ? fashions->getDataById(mFashionId) : nullptr;
        // With no table or no row for the id, the bonuses, the pieces and the name all stay as
        // they were.
        if (def) {
            SetPropertiesLabe(*def);
            if (bundle->contains("myfashions")) {
                myFashionList = bundle->getValue<app::fashion_data::FashionList>("myfashions");
                auto suits = table<app::fashion_data::FashionSuitConfig>();
                app::fashion_data::FashionSuitConfig::DataPtr suit =
                    suits ? suits->getDataById(def->SuitId) : nullptr;
                // A fashion without a suit row hides the four slots and the effect label. The
                // label switched on here also tells SetSuitPropsLabel that there is no suit.
                if (suit) {
                    CreatFashionCard(suit->Fashions);
                } else {
                    for (engine::GameObject* slot : _iconRoots)
                        if (slot && slot->transform().parent()) slot->transform().parent()->gameObject()->setActive(false);
                    if (effectLab) effectLab->setActive(false);
                    if (noPropertiesLab) noPropertiesLab->setActive(true);
                }
            }
            if (_name) {
                // The card is built just to read its name and is destroyed at once, so it never
                // stays in the scene. Without a card the id stands in for the name.
                ui::CardBase* card = ui::CardCreater::CreateCard(0, mFashionId, kSmallItemCard);
                _name->setText(card ? card->CardName() : std::to_string(mFashionId));
                if (card) engine::destroyNow(card->gameObject());
            }
        }
    }
    // This has to follow the suit lookup above, since SetSuitPropsLabel reads the state of
    // noPropertiesLab.
    if (bundle->contains("fashionSuitPro")) {
        SetSuitPropsLabel(bundle->getValue<std::vector<PropertiesData>>("fashionSuitPro"));
    }
}

// A type the table does not know is written as its number, in the plain format.
std::string FashionInfoPopup::propertyText(int type, int value) {
    auto props = table<config::ProperityConfig>();
    auto p = props ? props->getProperity(type) : nullptr;
    const std::string name = p ? p->properityName : std::to_string(type);
    if (p && p->properityPercentage > 0) {
        // The value is divided by 100 and its text cut, not rounded, to four characters: 1250
        // gives "12.500000" and so "12.5", 1234 gives "12.34" and so "12.3".
        return core::LanguageUtil::Get("Fashion_Proper_Percent_Lab", {name, std::to_string(value / 100.0).substr(0, 4)});
    }
    return core::LanguageUtil::Get("Fashion_Proper_Lab", {name, std::to_string(value)});
}

void FashionInfoPopup::SetPropertiesLabe(
    const app::fashion_data::FashionConfig::FashionConfigData& cfgData) {
    // The four labels show the first four bonuses, and unused labels are hidden. Just x is
    // changed, spreading the labels evenly by count: one bonus sits at 0, two at -107 and 106
    // after integer division.
    const auto pairs = cfgData.bonuses();
    if (noFasProper) noFasProper->setActive(pairs.empty());
    const int n = static_cast<int>(pairs.size());
    for (int i = 0; i < 4; ++i) {
        gui::UILabel* label = labels[i];
        if (!label) continue;
        label->gameObject()->setActive(i < n);
        if (i >= n) continue;
        engine::Vec3 at = label->gameObject()->transform().localPosition();
        at.x = static_cast<float>(labelX(i, n));
        label->gameObject()->transform().setLocalPosition(at);
        label->setText(propertyText(pairs[i].first, pairs[i].second));
    }
}

// Ownership of the pieces is judged by the live player list, not by the list from the bundle.
// Slots past the end of the suit are hidden whole.
void FashionInfoPopup::CreatFashionCard(const std::vector<int>& fashions) {
    const app::fashion_data::FashionList& player = app::PlayerData::Instance().fashionList;
    for (int i = 0; i < kSlots; ++i) {
        const bool used = i < static_cast<int>(fashions.size());
        if (_iconRoots[i] && _iconRoots[i]->transform().parent())
            _iconRoots[i]->transform().parent()->gameObject()->setActive(used);
        if (!used) continue;
        const int id = fashions[i];
        if (ui::CardBase* card = ui::CardCreater::CreateCard(0, id, kSmallItemCard)) {
            if (_iconRoots[i]) card->gameObject()->setParent(_iconRoots[i], false);
            card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
            card->gameObject()->transform().setLocalScale({0.8f, 0.8f, 0.8f});
            if (_names[i]) _names[i]->setText(card->CardName());
        }
        // The fashion on show keeps the status its opener handed over. The carousel counts the
        // default dress as owned by a flag that the player list does not carry, so a fresh lookup
        // could disagree with it. Statuses 1 to 3 leave a piece unmasked.
        const FashionMine::FashionStatus s =
            id == mFashionId ? state
                             : app::fashion_data::FashionManager::GetFashionStatus(id, player);
        const int v = static_cast<int>(s);
        if (_masks[i]) _masks[i]->setActive(!(v >= 1 && v <= 3));
    }
}

void FashionInfoPopup::SetSuitPropsLabel(const std::vector<PropertiesData>& list) {
    for (gui::UILabel* label : suitProLabels)
        if (label) label->gameObject()->setActive(false);
    // The empty-bonus note is for a suit that exists but gives nothing; when there is no suit, the
    // other label already says so.
    const bool noSuit = noPropertiesLab && noPropertiesLab->activeSelf();
    if (noSuitProProper) noSuitProProper->setActive(!noSuit && list.empty());
    for (int i = 0; i < 4 && i < static_cast<int>(list.size()); ++i) {
        if (!suitProLabels[i]) continue;
        suitProLabels[i]->gameObject()->setActive(true);
        suitProLabels[i]->setText(propertyText(list[i].first, list[i].second));
    }
}

// Answers from the list in the bundle, which is empty until initialize has received "myfashions".
bool FashionInfoPopup::CheckFashionIsMine(int fashionId) const {
    return app::fashion_data::FashionManager::CheckFashionIsMine(fashionId, myFashionList);
}

int FashionInfoPopup::piecesShown() const {
    int n = 0;
    for (engine::GameObject* icon : _iconRoots)
        n += icon && icon->transform().parent() && icon->transform().parent()->gameObject()->activeSelf();
    return n;
}

// The slot indexes the array directly and must lie in 0 to 3.
bool FashionInfoPopup::masked(int slot) const {
    return _masks[slot] && _masks[slot]->activeSelf();
}

bool FashionInfoPopup::onBackKey() {
    close();
    return true;
}

void FashionInfoPopup::close() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

}  // namespace features::wardrobe
