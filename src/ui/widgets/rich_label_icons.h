// Texts that draw item icons inline: a mark "#sprite#" in a rich label whose overlay draws from
// the common atlas, where the items' small icons live ("#items/gold_small# 20").
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "gui/atlas.h"
#include "ui/widgets/rich_text.h"
#include "ui/widgets/ui_rich_label.h"
#include "ui/widgets/ui_rich_label_assist.h"

namespace ui {

inline constexpr const char* kItemIconAtlas = "atlases/Common";

// The text without its empty marks ("##", of an item that has no small icon), each with the
// space after it: the item's name and count stand alone.
inline std::string withoutEmptyIcons(std::string text) {
    for (size_t at; (at = text.find("##")) != std::string::npos;)
        text.erase(at, at + 2 < text.size() && text[at + 2] == ' ' ? 3 : 2);
    return text;
}

// Gives the label's overlay the item icons' atlas (unless it has one of its own), above the
// label so that no sprite of the screen covers an icon, then shows the text.
inline void setIconText(UIRichLabel* label, const std::string& text) {
    if (label == nullptr) return;
    if (UIRichLabelAssist* icons = label->richLableAssist()) {
        if (!icons->atlas()) icons->setAtlas(gui::UIAtlas::load(kItemIconAtlas));
        icons->setDepth(std::max(label->RichLabelAssistDepth(), label->depth() + 1));
    }
    label->setText(withoutEmptyIcons(text));
}

// The label's text as the player reads it: without the markup it reads, each icon its overlay
// draws written "[icon <sprite>]" ("[icon items/gold_small] 20"); a mark it cannot draw stays as
// the words it shows.
inline std::string readingOf(const UIRichLabel& label) {
    const UIRichLabelAssist* overlay = label.iconOverlay();
    const gui::UIAtlas* atlas = overlay ? overlay->atlas().get() : nullptr;
    const std::string text = RichText::Instance().StripSymbols(label.text());
    std::string out;
    size_t at = 0;
    for (size_t open; (open = text.find('#', at)) != std::string::npos;) {
        const size_t close = text.find('#', open + 1);
        if (close == std::string::npos) break;
        const std::string name = text.substr(open + 1, close - open - 1);
        if (atlas == nullptr || name.empty() || atlas->getSprite(name) == nullptr) {
            // Not an icon: the first '#' is text, and the second may open a mark.
            out += text.substr(at, close - at);
            at = close;
            continue;
        }
        out += text.substr(at, open - at) + "[icon " + name + "]";
        at = close + 1;
    }
    return out + text.substr(at);
}

}  // namespace ui
