// The screens of the player's own palaces: the harem assignment that opens a palace
// ("panels/palace/PalaceAddHaremPopup"), the production popup ("panels/palace/PalaceServePopup")
// and the operation log with revenge and share ("panels/palace/PalaceLogPopup").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "features/palace/palace_display.h"
#include "features/palace/palace_model.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UISprite;
class UIToggle;
class UITexture;
}
namespace ui {
class CardBase;
class UISprites;
}
namespace module_define {
class PBRoleDisplay;
}

namespace features::palace {

class RoomInfo;

// The x of harem card `index` of `count`: 1 → 180; 2 → 60, 300; 3 → 0, 180, 360; more spread
// 180 apart around 180 so that no two cards overlap.
float haremCardX(int count, int index);

// One hero (or soul) card of the harem choice.
class HaremPopup : public engine::Behaviour {
public:
    engine::Ref<gui::UILabel> _name;
    engine::Ref<engine::GameObject> _select;
    // The hero's portrait and the card background.
    engine::Ref<gui::UITexture> _haremPict, _background;
    static constexpr const char* kBackground = "textures/palace/frame_xuanxiaozhubeijing.jpg";

    static constexpr const char* kEffectPath = "effects/UI/hougongframe/hougongframe";

    // Fills the card; while a tutorial guide runs it also makes its highlight effect (hidden).
    void setData(int heroId, int index);
    // The selection mark, and the highlight effect when the card has one.
    void EffectActive(bool on);
    bool effectActive() const;
    // Plays or stops the particles of the effect's "frame" child.
    void EffectPlay(bool play);
    int heroId() const { return m_iHaremID; }
    int index() const { return m_index; }
    static void describe(engine::Fields& f);

private:
    int m_iHaremID = 0;
    int m_index = 0;
    int m_pictureOf = 0;
    engine::Ref<engine::GameObject> m_effect;
};

class PanelAssignHaremPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalaceAddHaremPopup";
    // The guide's trigger for a harem chosen (place_select).
    static constexpr int kPlaceSelectTrigger = 42;

    engine::Ref<engine::GameObject> _cardRoot;
    engine::Ref<engine::GameObject> _cardTemplate;
    engine::Ref<gui::UIButton> _btnConfirm;
    engine::Ref<gui::UIButton> _btnClose;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void OnHaremClick(int index);
    void onConfirm();
    // The guide's pick: with more than two cards the second is chosen and its effect played.
    void PlayEffectAnimation();
    int chosenHero() const { return m_chosen; }
    const std::vector<engine::Ref<HaremPopup>>& cards() const { return m_cards; }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    int m_palaceId = 0;
    std::vector<int> m_heroes;
    std::vector<engine::Ref<HaremPopup>> m_cards;
    int m_chosen = 0;
};

class PalaceServePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalaceServePopup";
    static constexpr float kHarvestX = 191.9659f;

    engine::Ref<gui::UILabel> _title;
    engine::Ref<engine::GameObject> _startPart;
    engine::Ref<engine::GameObject> _producePart;
    engine::Ref<gui::UIButton> _btnStart;
    engine::Ref<gui::UIToggle> _shieldToggle;
    engine::Ref<gui::UILabel> _leftTimes;
    engine::Ref<gui::UIButton> _btnHarvest;
    engine::Ref<gui::UILabel> _harvestLabel;
    engine::Ref<gui::UIButton> _btnFinishNow;
    engine::Ref<gui::UILabel> _gain;
    engine::Ref<RoomInfo> _room;
    engine::Ref<gui::UILabel> _logText;
    engine::Ref<gui::UIButton> _btnClose;
    // The palace's hero in its battle picture.
    engine::Ref<gui::UITexture> _heroTex;
    // The start part's lines: the hero's word, the shields held (with the shield's icon and its
    // buy button), the award of the runs done and the notice on what a start does.
    engine::Ref<gui::UILabel> _labelHaramDialog, _labelShieldLeftNum, _labelCouldProduceTip, _labelNoticeContent;
    engine::Ref<gui::UISprite> _avoidItem;
    engine::Ref<gui::UIButton> _btnPurchaseShield;
    // The mark of a run under a shield, and the harvestable part (shown from the first period).
    engine::Ref<engine::GameObject> _UseShieldRoot, ShowProduceCondition;

    PalaceServePopup();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void update() override;
    void onStart();
    void onHarvest();
    void onHeroTap();
    // Done runs: all minus left, minus one while a run is on and some were done.
    static int doneRuns(int max, int left, bool producing);
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    CPalace* palace() const;
    void drawShieldCount();
    void drawAwardTip(const C_IdentityAndProduceInfoOfPalace& info);
    int m_palaceId = 0;
    double m_timer = 0;
    int m_pictureOf = 0;
    // Start and harvest spend: one on its way at a time, until the palace refreshes.
    net::PendingRequest m_guard;
};

// One row of the operation log: the actor's card, coloured name and level, what the player lost,
// the curse laid first, the age, and revenge and share for a robbery not yet revenged.
class LogRankItem : public engine::Behaviour {
public:
    static constexpr int kCardDepth = 5;

    // What the player lost (or that the robbery failed).
    engine::Ref<gui::UILabel> _text;
    engine::Ref<gui::UILabel> _LabelName, _LabelLevel;
    engine::Ref<engine::GameObject> _iconRoot;
    // The curse laid before the robbery; shown only for an entry with a curse.
    engine::Ref<ui::UIRichLabel> _naughty;
    engine::Ref<gui::UILabel> _time;
    engine::Ref<gui::UIButton> _btnRevenge;
    engine::Ref<gui::UIButton> _btnShare;
    // The actor's VIP row and month-card mark.
    engine::Ref<ui::UISprites> _vipLevel;
    engine::Ref<engine::GameObject> _month;

    // Draws entry `data` (row `num`); the revenge and share buttons only for a robbery that
    // took something and was not yet revenged.
    void InitInfo(int num, const module_palace::PBPalaceOperaLog& data);
    static std::string rowText(const module_palace::PBPalaceOperaLog& data);
    ui::CardBase* card() const { return m_card.get(); }
    static std::string ageText(std::int64_t seconds);
    void update() override;
    static void describe(engine::Fields& f);

private:
    // The actor's card (an NPC's leader card, else the role's face); null when none was made.
    ui::CardBase* makeCard(const module_define::PBRoleDisplay& role);
    std::int64_t m_linkId = 0;
    engine::Ref<ui::CardBase> m_card;
    engine::Subscriptions m_subs;
    // The VIP row is laid beside the month-card mark or the text in the third frame.
    VipRowAnchor m_vipAnchor{3, 3};
};

class PanelLogPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalaceLogPopup";

    engine::Ref<engine::GameObject> _rowRoot;
    engine::Ref<engine::GameObject> _rowTemplate;
    engine::Ref<gui::UILabel> _empty;
    engine::Ref<gui::UIButton> _btnClose;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    const std::vector<engine::Ref<LogRankItem>>& rows() const { return m_rows; }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    std::vector<engine::Ref<LogRankItem>> m_rows;
};

}  // namespace features::palace
