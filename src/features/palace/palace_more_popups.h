// The smaller palace popups: the palace shop's purchase ("panels/palace/PalaceBuyPopup"), the
// forced plunder of a player ("panels/palace/PalacePlunderPlayerPopup"), and the least forms
// of the curse choice ("panels/palace/PalaceNaughtyPopup"), the curse picture
// ("panels/palace/PalaceNaughtyShowPopup") and the gold-storage ladder
// ("panels/palace/PalaceGoldStoragePopup"), which later work completes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "features/palace/palace_model.h"
#include "net/pending_request.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_palace.pb.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UISprite;
class UITexture;
}  // namespace gui
namespace ui {
class ExperienceBar;
class UILabelCountDown;
class UIDragableObject;
class ScrollFrame;
}  // namespace ui
namespace db_configs {
class DBPalaceGoldStorage;
}
namespace module_shop {
class PBMsgPalaceGoodsInfoNotify;
}

namespace features::palace {

// The palace shop's offer of one item: its card, name and description, its price and how many
// the bag holds; buying takes one.
class PalaceBuyPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalaceBuyPopup";

    engine::Ref<gui::UILabel> _consume, _leftTimes, _itemName, _itemDescription;
    engine::Ref<gui::UISprite> _consumeIcon;
    engine::Ref<engine::Transform> _cardRoot;
    engine::Ref<gui::UIButton> _btnBuy, _btnClose;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    // The count line: how many of the offered item the bag holds.
    void setNum();
    // False, with nothing sent, when the notice named no goods or no price.
    bool onBuy();
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    std::shared_ptr<const module_shop::PBMsgPalaceGoodsInfoNotify> NotifyInfo;
    int mInfoId = 0;
};

// The forced plunder or curse of the visited player as a whole: the plunder cooldown's line
// while it runs over its limit, and the curse laid on her while the prompt is open.
class PalaceCfmPlunderPlayer : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalacePlunderPlayerPopup";

    engine::Ref<gui::UILabel> _tip, _buffLabel, _labelRobTimer;
    engine::Ref<gui::UISprite> _buffIcon;
    engine::Ref<gui::UIButton> _btnPlunder, _btnCurse, _btnClose;

    PalaceCfmPlunderPlayer();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onPlunder();
    bool plunderPending() const { return m_guard.pending(); }
    void update() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void setPlunderCdInfo();
    void showCurse(int naughtyId);
    EPalaceTargetType m_from = module_palace::E_PALACE_TARGET_TYPE_REVENGE;
    engine::Ref<ui::UILabelCountDown> mCD;
    int m_cdShown = -1;  // the seconds the cooldown line shows, -1 while it is hidden
    // One forced plunder at a time: the prompt stays open until its battle ends.
    net::PendingRequest m_guard;
};

// The rows of the curse list: the server's methods, then the random method (id 0) at the random
// price, each active unless it is the curse already laid. Empty without a random price or when
// the palace is not among the target's.
struct NaughtyRow {
    module_palace::PBCurseMethod method;
    bool active = true;
};
std::vector<NaughtyRow> buildNaughtyRows(const module_palace::PBMsgCurseMethodRes& res);
// The item the random method shows when the server names none.
inline constexpr int kRandomNaughtyItem = 20854;

// One curse method: its title, description, cost card, held-versus-cost line and choose button.
class PalaceNaughtyItem : public core::MonoBase {
public:
    using OnNaughtyClick = std::function<void(PalaceNaughtyItem&)>;

    engine::Ref<engine::Transform> _iconRoot;
    engine::Ref<gui::UILabel> _title, _description, _num, _btnLabel;
    engine::Ref<gui::UIButton> _btnOk;

    int NaughtyId = 0;
    bool CanSelect = false;
    module_drop::PBConsume NaughtyConsumeEmptyItem;

    void SetData(const module_palace::PBCurseMethod& method, OnNaughtyClick click, bool active);
    void RefreshNum();
    void OnBuy();
    const module_drop::PBConsume& NaughtyConsume() const { return mConsume; }
    bool buttonEnabled() const;
    void awake() override;
    void onDrag(engine::Vec2 delta) override;
    void onPress(bool pressed) override;
    static void describe(engine::Fields& f);

private:
    module_drop::PBConsume mConsume;
    OnNaughtyClick mOnNaughtyClick;
    engine::Subscriptions m_subs;
};

// The curse methods the server offers, one row each plus the random method; a choice opens the
// curse confirmation.
class PalaceNaughtyPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalaceNaughtyPopup";
    static constexpr int kRoleHero = 341401;

    engine::Ref<engine::GameObject> _naughtyItem;
    engine::Ref<engine::Transform> _frameRoot, _itemRoot;
    engine::Ref<gui::UITexture> _roleTex;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void CreateItems(const module_palace::PBMsgCurseMethodRes& res);
    void OnItemClick(PalaceNaughtyItem& item);
    const std::vector<engine::Ref<PalaceNaughtyItem>>& items() const { return mItems; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    std::vector<engine::Ref<PalaceNaughtyItem>> mItems;
    int mPalaceId = 0;
    int mType = 0;
    ui::ScrollFrame* m_frame = nullptr;
};

// The curse just laid on a palace: its picture, caption and sound, and the rob button.
class PalaceNaughtyShowPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalaceNaughtyShowPopup";

    engine::Ref<gui::UITexture> _texture;
    engine::Ref<gui::UILabel> _scription;
    engine::Ref<gui::UIButton> _btnBack, _btnRob;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
};

// The ladder's arithmetic for n rungs, the rungs already used and the items a page shows.
class GoldStorageLadder {
public:
    enum class Mark : int32_t { None = 0, Passed = 1, Target = 2 };

    // `perPage` below 1 counts as 1, so that a template without items still pages.
    GoldStorageLadder(int rungs, int used, int perPage);
    int rungs() const { return m_rungs; }
    int perPage() const { return m_perPage; }
    // The bar's value out of rungs(): the used rungs, clamped to 0 .. n.
    int barValue() const { return m_bar; }
    // The list position of the next rung, clamped to 0 .. n - 1.
    int next() const { return m_next; }
    int pages() const { return m_pages; }
    // The page (from 1) that holds the next rung.
    int openingPage() const { return m_next / m_perPage + 1; }
    // The list position the page's first item shows, clamped to 0 .. n.
    int firstOnPage(int page) const;
    Mark markOf(int position) const;
    // The container's vertical shift that brings an item at `y` (half height `half`) inside
    // the view from `bottom` to `top`; 0 when it is inside already.
    static float viewShift(float y, float half, float bottom, float top);

private:
    int m_rungs, m_perPage, m_bar, m_next, m_pages;
};

// One rung on the ladder: its round, the opponent's card, name, level and power, and its mark.
class PalaceGoldStorageItem : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> m_TagPassed, m_TagCurrent;
    engine::Ref<gui::UILabel> m_TextRound, m_TextName, m_TextLevel, m_TextPower;
    engine::Ref<engine::Transform> m_CardParent;

    void SetData(const db_configs::DBPalaceGoldStorage& data);
    void SetStatus(GoldStorageLadder::Mark state);
    void ClearData();
    GoldStorageLadder::Mark status() const { return m_status; }
    int round() const { return m_round; }
    static void describe(engine::Fields& f);

private:
    engine::Ref<engine::GameObject> m_Card;
    GoldStorageLadder::Mark m_status = GoldStorageLadder::Mark::None;
    int m_round = -1;
};

// The ladder of the special non-player opponents: the rungs passed, the next target and its
// gold, a page at a time. It only displays.
class PalaceGoldStoragePopup : public ui::PanelBase {
public:
    using State = GoldStorageLadder::Mark;
    static constexpr const char* kPath = "panels/palace/PalaceGoldStoragePopup";

    // Template parts; the field keys keep the template's spelling.
    engine::Ref<gui::UILabel> m_TextTalks, m_TextBar, m_TextPage;
    engine::Ref<ui::ExperienceBar> m_Bar;
    engine::Ref<engine::GameObject> m_ItemProto;
    engine::Ref<engine::Transform> m_ItemParent;
    int m_ItemAountPerPage = 5;
    engine::Ref<gui::UIButton> m_BtnPagePrev, m_BtnPageNext;
    engine::Ref<ui::UIDragableObject> m_DragObject;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    int PageIndex() const { return m_PageIndex; }
    void PageIndex(int page);
    int pageTotal() const { return m_PageTotal; }
    const std::vector<engine::Ref<PalaceGoldStorageItem>>& items() const { return m_ItemList; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void bringIntoView(PalaceGoldStorageItem& item);

    static constexpr float m_ItemDisY = -100;
    static constexpr float m_ItemHalfHeight = 50;
    int m_PageTotal = 1;
    int m_PageIndex = 0;
    int m_ItemIndex = 0;
    std::optional<GoldStorageLadder> m_ladder;
    std::vector<engine::Ref<PalaceGoldStorageItem>> m_ItemList;
    std::vector<std::shared_ptr<const db_configs::DBPalaceGoldStorage>> m_Configs;
    ui::ScrollFrame* m_frame = nullptr;
};

}  // namespace features::palace
