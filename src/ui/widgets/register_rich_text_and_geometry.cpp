/*
 * Prepares the rich-text and custom-geometry widgets for use: it hooks rich labels into the UI
 * dump, installs the dialogs' widget access and pairs the component types with their template
 * names. The dump hook is guarded so that it is added once per process, while the other steps run
 * again on every call. Templates that name these widgets need this to have run before they are
 * built.
 */
#include "ui/widgets/register_rich_text_and_geometry.h"

#include <mutex>
#include <optional>
#include <string>

#include "engine/component_types.h"
#include "gui/dump.h"
#include "ui/widgets/clip_rect_adapter.h"
#include "ui/widgets/render_queue_fixer.h"
#include "ui/widgets/render_queue_fixer_in_ui.h"
#include "ui/widgets/rich_label_icons.h"
#include "ui/widgets/ui_hexagon.h"
#include "ui/widgets/ui_irregular.h"
#include "ui/widgets/ui_rich_label.h"
#include "ui/widgets/ui_rich_label_assist.h"
#include "ui/widgets/ui_sprite_circle.h"
#include "ui/widgets/ui_sprite_mirror.h"
#include "ui/widgets/ui_sprites.h"
#include "ui/widgets/ui_texture_animation.h"
#include "ui/widgets/ui_texture_free_pivot.h"
#include "ui/widgets/ui_texture_sliced.h"
#include "ui/widgets/ui_texture_specify.h"
#include "ui/widgets/ui_wave.h"
#include "ui/widgets/ui_widget_corner_cut.h"
#include "ui/widgets/ui_widget_polygon_clip.h"

namespace ui {

namespace {

// A rich label's line of the UI dump: its text as given, then as the player reads it.
std::optional<std::string> describeRichLabel(const engine::Component& c) {
    // The describer receives a plain component, so the cast picks out rich labels, including
    // classes derived from UIRichLabel. For other components the empty result says that it has
    // nothing to add.
    const auto* label = dynamic_cast<const UIRichLabel*>(&c);
    if (label == nullptr) return std::nullopt;
    // Both forms are written because markup can make them differ: the first shows what was
    // assigned, the second what readingOf makes of it.
    return "text=" + gui::quotedText(label->text()) + " shows=" + gui::quotedText(readingOf(*label));
}

}  // namespace

void registerRichTextAndGeometryComponents() {
    static std::once_flag once;
    // call_once keeps a repeated call, even from another thread, from adding the describer a
    // second time. If adding it throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] { gui::addDumpDescriber(describeRichLabel); });
    installDialogWidgetAccess();
    engine::ComponentTypes::add<ClipRectAdapter>("ClipRectAdapter");
    engine::ComponentTypes::add<ClipRectAdapterNew>("ClipRectAdapterNew");
    engine::ComponentTypes::add<FixPanelClipRect>("FixPanelClipRect");
    // The string names the type alone. The names of its fields, such as targetRenderQueue, are
    // given in its describe(), so a renamed field is changed there and not here.
    engine::ComponentTypes::add<RenderQueueFixer>("RenderQueueFixer");
    engine::ComponentTypes::add<RenderQueueParticleFixer>("RenderQueueParticleFixer");
    engine::ComponentTypes::add<FixRenderQueueArt>("FixRenderQueueArt");
    // This component moves objects between layers and sets no material queue, in spite of its name
    // and its neighbours here.
    engine::ComponentTypes::add<RenderQueue>("RenderQueue");
    engine::ComponentTypes::add<RenderQueueFixerInUIForModel>("RenderQueueFixerInUIForModel");
    engine::ComponentTypes::add<RenderQueueFixerInUIForParticle>(
        "RenderQueueFixerInUIForParticle");
    engine::ComponentTypes::add<UIRichLabel>("UIRichLabel");
    engine::ComponentTypes::add<UIRichLabelAssist>("UIRichLabelAssist");
    engine::ComponentTypes::add<UISpriteCircle>("UISpriteCircle");
    engine::ComponentTypes::add<UISpriteRing>("UISpriteRing");
    engine::ComponentTypes::add<UIHexagon>("UIHexagon");
    engine::ComponentTypes::add<UISpriteMirror>("UISpriteMirror");
    engine::ComponentTypes::add<UISprites>("UISprites");
    engine::ComponentTypes::add<UIIrregular>("UIIrregular");
    engine::ComponentTypes::add<UIWave>("UIWave");
    engine::ComponentTypes::add<UIWaveController>("UIWaveController");
    engine::ComponentTypes::add<UISpriteCornerCut>("UISpriteCornerCut");
    engine::ComponentTypes::add<UITextureCornerCut>("UITextureCornerCut");
    engine::ComponentTypes::add<UISpritePolygonClip>("UISpritePolygonClip");
    engine::ComponentTypes::add<UITextureSliced>("UITextureSliced");
    engine::ComponentTypes::add<UITextureFreePivot>("UITextureFreePivot");
    engine::ComponentTypes::add<UITextureAnimation>("UITextureAnimation");
    engine::ComponentTypes::add<TextureFrameAnimation>("TextureFrameAnimation");
    engine::ComponentTypes::add<UITextureSpecify>("UITextureSpecify");
    engine::ComponentTypes::add<InitMeshMaterial>("InitMeshMaterial");
    engine::ComponentTypes::add<UITexturePolygonClip>("UITexturePolygonClip");
    engine::ComponentTypes::add<UITextureFlowerClip>("UITextureFlowerClip");
}

}  // namespace ui
