// Bidding for a place, in both tournaments: the bidding list panel (the guilds by their bids,
// the own guild's materials and current bid, the stage countdown and the bid button) and the bid
// popup that offers two amounts of guild materials. Both serve the tournament named by the
// bundle's "GuildMatchType" through its traits object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/guildmatch/match_handlers.h"
#include "features/guildmatch/match_twin.h"
#include "net/pending_request.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_rank.pb.h"
#include "ui/framework/panel_base.h"
#include "ui/widgets/ui_rich_label.h"

namespace gui {
class UILabel;
}
namespace ui {
class UILabelCountDown;
}

namespace features::heroes {
class HeroTextureSpecify;
}  // namespace features::heroes
namespace features::guildmatch {

class GuildMatchBidRules {
public:
    enum class Ok { NoChoice, BuyMore, Send };
    // OK with `selected` (none: -1) against what the guild holds: an amount equal to the
    // holding is accepted.
    static Ok onOk(int selected, int64_t holding);
};

// One guild of the bidding list.
class GuildMatchBidRankItem : public engine::Behaviour {
public:
    engine::Ref<gui::UILabel> _rank, _name, _level, _power;
    engine::Ref<ui::UIRichLabel> _bid;
    engine::Ref<engine::GameObject> _bg, _selfBg, _selfMark;
    int32_t LeaderRoleId = 0;
    int Rank = 0;

    void SetData(const module_rank::PBS2CRankInfo* info, bool self, const std::string& materialIconName);
    void start() override;
    static void describe(engine::Fields& f);
};

class GuildMatchBidRankPanel : public ui::PanelBase {
public:
    static constexpr int kFirstBatch = 10;
    static constexpr int kPerFrame = 5;

    engine::Ref<engine::GameObject> _itemTemplate;
    engine::Ref<engine::Transform> _itemRoot;
    engine::Ref<gui::UILabel> _timer, _title, _tip, _rankLabel, _selfMaterial;
    engine::Ref<ui::UIRichLabel> _totalMaterial;
    engine::Ref<engine::GameObject> _totalMaterialRoot, _selfMaterialRoot;
    engine::Ref<heroes::HeroTextureSpecify> _hero;
    engine::Ref<engine::GameObject> _btnReadme, _btnBid, _btnBack, _btnRank, _btnRefresh;

    int mGuildMatchType = Normal;
    std::vector<engine::Ref<GuildMatchBidRankItem>> mItems;
    std::vector<module_rank::PBS2CRankInfo> mInfos;
    int mRoleCurrentRank = 0;
    std::string mMaterialIconName;
    float mItemSizeY = 0;
    bool mCreating = false;
    ui::UILabelCountDown* mCountDown = nullptr;

    void initialize(const core::BundlePtr& bundle) override;
    void refreshPanel(const core::BundlePtr& bundle) override;
    void RefreshData(const GuildMatchRankList& list);
    void setLabel();
    void OnCountDown(int64_t seconds);
    bool callback(const std::vector<engine::GameObject*>& rows, int startIndex);
    void sortItems();
    void onClickReadMe();
    void onClickBid();
    void onClickRank();
    void onClickRefresh();
    bool onBackKey() override;
    void start() override;
    // Sends the bid of `amount` unless one is on its way (false then); the next list the
    // bid's reply brings opens the guard again.
    bool sendBid(int amount);

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    const MatchTwin& twin() const;
    void fillRow(GuildMatchBidRankItem& row, const module_rank::PBS2CRankInfo& info);
    net::PendingRequest m_bid{{}, 10.0, "guild match bid"};
    bool m_listening = false;
};

// One offered amount of the bid popup.
class GuildMatchBidItem : public engine::Behaviour {
public:
    using OnItemClick = std::function<void(GuildMatchBidItem&)>;
    engine::Ref<ui::UIRichLabel> _content;
    engine::Ref<engine::GameObject> _select;
    int MaterialNum = 0;

    bool OnItemSelect() const { return m_selected; }
    void setOnItemSelect(bool selected);
    void SetData(const module_props::PBPropsInfo& material, OnItemClick click, int type);
    void start() override;
    static void describe(engine::Fields& f);

private:
    OnItemClick m_click;
    bool m_selected = false;
};

class GuildMatchBidPopup : public ui::PanelBase {
public:
    engine::Ref<GuildMatchBidItem> _item1, _item2;
    engine::Ref<ui::UIRichLabel> _content;
    engine::Ref<engine::GameObject> _btnBack, _btnOk;
    engine::Ref<gui::UITexture> _picture;

    int mGuildMatchType = Normal;
    GuildMatchBidItem* mSelectItem = nullptr;
    int64_t mMyPropNum = 0;
    int mPropId = 0;
    bool mDestroy = false;

    void initialize(const core::BundlePtr& bundle) override;
    void refreshPanel(const core::BundlePtr& bundle) override;
    void setLabel();
    void onItemClick(GuildMatchBidItem& item);
    void onClickOk();
    void onClickClose();
    bool onBackKey() override;
    void PreDestroy() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    bool fill(const core::BundlePtr& bundle, bool first);
    net::PendingRequest m_bid{{}, 10.0, "guild match bid"};
};

void registerMatchBidComponents();

}  // namespace features::guildmatch
