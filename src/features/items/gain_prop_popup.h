// The gained-items popup ("panels/GainPropPopup"): what the player was just given, up to five
// rows at the anchor the bundle chooses, closed after 1.5 s; the guide hears when it goes.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_base.h"

namespace features::items {

class GainPropPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/GainPropPopup";
    static constexpr int kMaxRows = 5;
    static constexpr int kPanelDepth = 950;
    static constexpr double kCloseDelay = 1.5;
    // Hero experience records take no row.
    static constexpr int kHeroExpId = module_props::NUMERICAL_HERO_EXP;
    enum class AdapterType : int32_t { Top = 0, Center = 1, Bottom = 2 };
    // Bundle: "props" (std::vector<module_props::PBPropsInfo>, or a module_drop::PBDropList
    // as a shared handle or a value: its records), "callback"
    // (std::function<void()>), "adapter" (AdapterType), "offset" (engine::Vec3).

    engine::Ref<engine::GameObject> _itemParent;
    engine::Ref<engine::GameObject> m_ItemProto;
    float m_ItemDistance = -52;

    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    void PreDestroy() override;
    void onDestroy() override;

    const std::vector<engine::Ref<engine::GameObject>>& rows() const { return m_rows; }
    static void describe(engine::Fields& f);
    // The gained records under "props"; false (out untouched) when the key holds neither form.
    static bool readProps(const core::Bundle& bundle, std::vector<module_props::PBPropsInfo>& out);

protected:
    void bindWidgets() override;
    void refresh() override;

private:
    void leave();

    // The three anchors the rows may hang from, in AdapterType's order.
    std::array<engine::Ref<engine::GameObject>, 3> m_anchors;
    std::vector<module_props::PBPropsInfo> m_props;
    std::optional<engine::Vec3> m_offset;
    std::function<void()> mCallback;
    AdapterType mType = AdapterType::Top;
    std::vector<engine::Ref<engine::GameObject>> m_rows;
    bool m_left = false;
};

}  // namespace features::items
