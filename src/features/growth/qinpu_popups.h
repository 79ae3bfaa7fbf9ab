// The popups of the music score panel: the poem player, which writes a poem's title and lines
// column by column, right to left, each fading in while the poem's music plays; the sum of what
// all open paragraphs give; the practice popup, which shows the material of the next step and
// sends it through the panel; and the jump popup, a small way into the scores from an item.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "protocol/module_guqin.pb.h"
#include "ui/framework/panel_base.h"

namespace db_configs {
class DBQinquNode;
}
namespace gui {
class TweenAlpha;
class UIButton;
class UILabel;
class UIPanel;
class UISprite;
}  // namespace gui
namespace ui {
class UIDragableObject;
}

namespace features::items {
class ItemCard;
}  // namespace features::items
namespace features::social {
class ShareButton;
}  // namespace features::social
namespace features::growth {

class QinpuItem;

// A poem's text as its columns: split at every "," with empty pieces kept.
std::vector<std::string> qinpuPoemLines(const std::string& contents);
// One column's text: trimmed, with each backslash-n pair turned into a line break.
std::string qinpuLineText(const std::string& piece);
// The number of characters (code points) of a UTF-8 text.
int qinpuCharCount(const std::string& text);

class QinpuContentItem : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> m_TextItem;
    float m_Duration = 1.0f;

    // The label one character wide, so a line is written one character under the other.
    void SetFontSize(int value);
    void SetContent(const std::string& text);
    // Ends the fade at once.
    void ImmediateTween();
    gui::UILabel* TextItem() const { return m_TextItem.get(); }
    gui::TweenAlpha* Tweener() const { return m_TweenAlpha.get(); }
    // The fade's progress, 1 once it has ended (or without a fade).
    float progress() const;
    static void describe(engine::Fields& f);

private:
    engine::Ref<gui::TweenAlpha> m_TweenAlpha;
};

class QinpuContentPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/QinpuContentPopup";
    static constexpr double kMoveSeconds = 0.2;
    static constexpr int kModifyAll = 15;

    int m_TitleFontSize = 60;
    int m_FontSize = 40;
    int m_TitleFrameExt = 0;
    // The fade progress at which the next line starts; a line that has ended always counts.
    float m_TweenFactor = 1.0f;
    float m_DisFactor = 1.5f;
    float m_SummarizeTweenDuration = 0.5f;

    void start() override;
    void update() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onDestroy() override;

    void SetBottomSummarize(const std::string& text);
    void CreateTitle(const std::string& title);
    void CreateItem();
    void AutoMoveContent();
    void setCompleteStatus(bool value);
    bool complete() const { return m_Complete; }
    bool enableDrag() const { return m_EnableDrag; }
    void onScreenClick();
    void onSkip();
    const std::vector<engine::Ref<QinpuContentItem>>& lines() const { return m_Items; }
    QinpuContentItem* currentItem() const { return m_CurrentItem.get(); }
    social::ShareButton* shareButton() const { return mShareButton.get(); }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    QinpuContentItem* makeLine(engine::GameObject* parent, engine::Vec3 pos, int fontSize, const std::string& text);
    void close();

    engine::Ref<engine::GameObject> m_ItemProto, m_TitleParent, m_TextParent, m_SkipButton, m_ShareRoot;
    engine::Ref<gui::UISprite> m_TitleFrame;
    engine::Ref<ui::UIDragableObject> m_DragObject;
    engine::Ref<gui::UILabel> m_Summarize;
    engine::Ref<gui::UIPanel> m_ClipPanel;
    engine::Ref<social::ShareButton> mShareButton;
    bool m_Complete = false;
    bool m_EnableDrag = false;
    bool m_closing = false;
    std::vector<engine::Ref<QinpuContentItem>> m_Items;
    std::vector<std::string> m_Contents;
    engine::Ref<QinpuContentItem> m_CurrentItem;
    int m_Index = 0;
    engine::Vec3 m_ItemParentPos{0, 0, 0};
};

class QinpuRoleAttrItem : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> m_TextType, m_TextValue;

    void SetAttrPair(const std::pair<int, int>& pair) { SetAttrValue(pair.first, pair.second); }
    void SetAttrValue(int type, int value);
    static void describe(engine::Fields& f);
};

class QinpuAttsPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/QinpuAttrsPopup";
    // An attribute type and the sum of what the paragraphs give of it.
    using AttrPair = std::pair<int, int>;

    // The sums per attribute type in the order the types are first met; empty for no poems.
    static std::vector<AttrPair> GetAttrs(const std::vector<module_guqin::PBPoem>& list);
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    const std::vector<engine::Ref<QinpuRoleAttrItem>>& rows() const { return m_rows; }

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    engine::Ref<engine::GameObject> m_ItemProto, m_ItemParent, m_mask;
    engine::Ref<gui::UIButton> m_BtnClose;
    engine::Ref<gui::UILabel> m_EmptyDesc;
    std::vector<engine::Ref<QinpuRoleAttrItem>> m_rows;
};

class QinPuPracticePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/QinPuPracticePopup";
    using ClickCallBack = std::function<void(engine::GameObject*)>;

    QinPuPracticePopup() { handleBackKey = false; }
    void initialize(const core::BundlePtr& bundle) override;
    void SetCurrentItem(QinpuItem* item);
    void SetCurrentNodeData(const std::shared_ptr<const db_configs::DBQinquNode>& node);
    void SetItemInfo(int itemId, int gain, int need);
    void onPractice();
    // The material shown, 0 for none.
    int itemId() const;

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    engine::Ref<gui::UIButton> _backBtn, _doPracticeBtn;
    engine::Ref<engine::GameObject> m_CardRoot, _mask;
    engine::Ref<gui::UILabel> _itemTextName, _itemTextNum, _btnLabel, _itemDescription;
    ClickCallBack m_callback;
    engine::Ref<QinpuItem> _curSelectItem;
    engine::Ref<items::ItemCard> mItemCard;
};

class QinpuJumpPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/QinpuJumpPopup";
    int m_CardBaseDepth = 10;

    QinpuJumpPopup() { handleBackKey = false; }
    void initialize(const core::BundlePtr& bundle) override;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    engine::Ref<gui::UIButton> m_BtnJump;
    engine::Ref<engine::GameObject> m_CardRoot, m_BtnMask;
    engine::Ref<gui::UILabel> m_Tips;
};

void registerQinpuScreens();

}  // namespace features::growth
