// The smaller palace popups: the palace shop's purchase ("panels/palace/PalaceBuyPopup"), the
// forced plunder of a player ("panels/palace/PalacePlunderPlayerPopup"), and the least forms
// of the curse choice ("panels/palace/PalaceNaughtyPopup"), the curse picture
// ("panels/palace/PalaceNaughtyShowPopup") and the gold-storage ladder
// ("panels/palace/PalaceGoldStoragePopup"), which later work completes.
#pragma once

#include <memory>

#include "engine/object.h"
#include "features/palace/palace_model.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}
namespace module_shop {
class PBMsgPalaceGoodsInfoNotify;
}

namespace QM_PalaceStruggle {

class PalaceBuyPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalaceBuyPopup";

    engine::Ref<gui::UILabel> _price, _num;
    engine::Ref<gui::UIButton> _btnBuy, _btnClose;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void setNum(int num);
    // False, with nothing sent, when the notice named no goods or no price.
    bool onBuy();
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    std::shared_ptr<const module_shop::PBMsgPalaceGoodsInfoNotify> m_goods;
    int m_num = 1;
};

class PalaceCfmPlunderPlayer : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalacePlunderPlayerPopup";

    engine::Ref<gui::UILabel> _tip;
    engine::Ref<gui::UIButton> _btnPlunder, _btnCurse, _btnClose;

    PalaceCfmPlunderPlayer();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onPlunder();
    bool plunderPending() const { return m_guard.pending(); }
    void onDestroy() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    EPalaceTargetType m_from = module_palace::E_PALACE_TARGET_TYPE_REVENGE;
    // One forced plunder at a time: the prompt stays open until its battle ends.
    net::PendingRequest m_guard;
};

// The curse methods the server offers; a choice opens the curse confirmation.
class PalaceNaughtyPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalaceNaughtyPopup";

    engine::Ref<gui::UILabel> _list;
    engine::Ref<gui::UIButton> _btnFirst, _btnClose;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    void choose(int index);
    std::shared_ptr<const module_palace::PBMsgCurseMethodRes> m_res;
};

// The curse just laid, with the rob button of the palace it fell on.
class PalaceNaughtyShowPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalaceNaughtyShowPopup";

    engine::Ref<gui::UILabel> _title;
    engine::Ref<gui::UIButton> _btnRob, _btnClose;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
};

// The gold-storage ladder's least form: the rungs passed and the next one.
class PalaceGoldStoragePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalaceGoldStoragePopup";

    engine::Ref<gui::UILabel> _rung;
    engine::Ref<gui::UIButton> _btnClose;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
};

}  // namespace QM_PalaceStruggle
