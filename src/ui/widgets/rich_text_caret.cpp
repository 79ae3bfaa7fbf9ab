// The caret half of the rich-text engine: caret stops, the nearest stop to a point, and the
// caret and selection highlight geometry of a wrapped text.
#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/widgets/rich_text.h"

namespace ui {

// Classifies what starts at text[i]. A tag writes next, an emoticon writes next and advance, and a
// plain glyph writes neither, so callers preset next to i + 1 and advance to 0.
RichText::MarkupAt RichText::markupAt(std::u32string_view text, size_t i, size_t& next,
                                      int& advance) const {
    if (!m_settings.encoding) return MarkupAt::Glyph;
    size_t index = i;
    std::shared_ptr<AtlasSymbol> symbol;
    switch (ParseSymbol(text, index, symbol)) {
        case ParseSymbolRet::FontStyle: next = index; return MarkupAt::Tag;
        case ParseSymbolRet::AtlasSprite:
            next = index;
            advance = symbol->advance;
            return MarkupAt::Emoticon;
        case ParseSymbolRet::None: break;
    }
    return MarkupAt::Glyph;
}

// Appends caret stops to two lists matched by position: a point in verts and the text offset it
// stands for in indices. An element visited gives a stop at its left edge and, when it has width,
// another after it, so "ab" with glyphs 10 wide and no spacing gives x 0, 10, 10, 20 with offsets
// 0, 1, 1, 2.
void RichText::PrintCharacterPositions(std::u32string_view input,
                                       std::vector<engine::Vec3>& verts,
                                       std::vector<int>& indices) {
    const std::u32string text = input.empty() ? std::u32string(U" ") : std::u32string(input);
    Prepare(text);
    const RichTextSettings& s = m_settings;
    const float halfHeight = static_cast<float>(s.fontSize) * s.fontScale * 0.5f;
    float x = 0, lineOffset = 0;
    size_t lineStart = verts.size();
    char32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t ch = text[i];
        const float y = -lineOffset - halfHeight;
        verts.push_back({x, y, 0});
        indices.push_back(static_cast<int>(i));
        if (ch == U'\n') {
            if (s.alignment != RichTextAlignment::Left) {
                // The pen already includes the spacing after the last glyph, so that is taken off
                // to get the line's width. The feed's own stop was pushed above and therefore
                // moves with the line it ends.
                Align(verts, lineStart, x - m_finalSpacingX);
                lineStart = verts.size();
            }
            x = 0;
            lineOffset += m_finalLineHeight;
            prev = 0;
            ++i;
            continue;
        }
        if (ch < U' ') {
            ++i;
            continue;
        }
        size_t next = i + 1;
        int advance = 0;
        const MarkupAt markup = markupAt(text, i, next, advance);
        if (markup == MarkupAt::Tag) {
            i = next;
            continue;
        }
        if (markup == MarkupAt::Emoticon) {
            x += static_cast<float>(advance) * s.fontScale + m_finalSpacingX;
            verts.push_back({x, y, 0});
            indices.push_back(static_cast<int>(next));
            i = next;
            prev = 0;
            continue;
        }
        const float w = GetGlyphWidth(ch, prev);
        if (w != 0) {
            x += w + m_finalSpacingX;
            verts.push_back({x, y, 0});
            indices.push_back(static_cast<int>(i + 1));
            prev = ch;
        }
        ++i;
    }
    if (s.alignment != RichTextAlignment::Left && lineStart < verts.size()) {
        Align(verts, lineStart, x - m_finalSpacingX);
    }
}

// Returns a position in verts, not a text offset; the offset comes from the matching entry of the
// indices list. Vertical distance decides first: with lines at -10 and -34, a point at y -20 takes
// the first line however far away it is in x. An empty list gives 0.
int RichText::GetClosestCharacter(const std::vector<engine::Vec3>& verts, engine::Vec2 pos) {
    float bestY = std::numeric_limits<float>::max(), bestX = std::numeric_limits<float>::max();
    int best = 0;
    for (size_t i = 0; i < verts.size(); ++i) {
        const float dy = std::fabs(pos.y - verts[i].y), dx = std::fabs(pos.x - verts[i].x);
        // Stops of one line carry the same y, so exact equality groups them. The strict
        // comparisons keep the first of several coinciding stops.
        if (dy < bestY || (dy == bestY && dx < bestX)) {
            bestY = dy;
            bestX = dx;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Builds the caret at end and, line by line, highlight quads for the half-open range between the
// two offsets. They may come in either order, negative ones count as 0, and a null list skips its
// half. Start 5 and end 2 highlight characters 2 to 4, with the caret before character 2.
void RichText::PrintCaretAndSelection(std::u32string_view input, int start, int end,
                                      std::vector<engine::Vec3>* caret,
                                      std::vector<engine::Vec3>* highlight) {
    const std::u32string text = input.empty() ? std::u32string(U" ") : std::u32string(input);
    Prepare(text);
    const RichTextSettings& s = m_settings;
    const bool aligned = s.alignment != RichTextAlignment::Left;
    const size_t selStart = static_cast<size_t>(std::max(0, std::min(start, end)));
    const size_t selEnd = static_cast<size_t>(std::max(0, std::max(start, end)));
    const size_t caretAt = static_cast<size_t>(std::max(0, end));
    const float lineHeight = static_cast<float>(s.fontSize) * s.fontScale;
    float x = 0, lineOffset = 0, top = 0, bottom = -lineHeight, lastRight = 0;
    bool caretMade = false, caretInUse = caret != nullptr, runOpen = false;
    const size_t caretStart = caret ? caret->size() : 0;
    size_t highlightLine = highlight ? highlight->size() : 0;
    char32_t prev = 0;

    auto makeCaret = [&] {
        caret->insert(caret->end(),
                      {{x - 1, bottom, 0}, {x - 1, top, 0}, {x + 1, top, 0}, {x + 1, bottom, 0}});
        caretMade = true;
    };
    auto closeRun = [&] {
        // Adds the right-hand corners to the two left-hand ones pushed when the run was opened.
        // Without an open run the list would no longer divide into groups of four.
        highlight->insert(highlight->end(), {{lastRight, top, 0}, {lastRight, bottom, 0}});
        runOpen = false;
    };
    auto narrowQuad = [&] {  // an empty selected line still shows
        highlight->insert(highlight->end(),
                          {{x, bottom, 0}, {x, top, 0}, {x + 2, top, 0}, {x + 2, bottom, 0}});
    };

    for (size_t i = 0; i < text.size();) {
        // The test is >= because the loop jumps over whole tags and emoticons: an offset inside a
        // tag that spans 3 to 10 gets its caret at 11.
        if (caretInUse && !caretMade && i >= caretAt) makeCaret();
        const char32_t ch = text[i];
        if (ch == U'\n') {
            if (caretInUse && caretMade) {
                if (aligned) Align(*caret, caretStart, x - m_finalSpacingX);
                // The caret's line is finished; left in use, the caret would be shifted again by
                // the alignment of later lines.
                caretInUse = false;
            }
            if (highlight) {
                if (runOpen) {
                    closeRun();
                } else if (i >= selStart && i < selEnd) {
                    narrowQuad();
                }
                if (aligned) Align(*highlight, highlightLine, x - m_finalSpacingX);
                highlightLine = highlight->size();
            }
            x = 0;
            lineOffset += m_finalLineHeight;
            top = -lineOffset;
            bottom = top - lineHeight;
            prev = 0;
            ++i;
            continue;
        }
        if (ch < U' ') {
            ++i;
            continue;
        }
        size_t next = i + 1;
        int advance = 0;
        const MarkupAt markup = markupAt(text, i, next, advance);
        if (markup == MarkupAt::Tag) {
            i = next;
            continue;
        }
        const float w = markup == MarkupAt::Emoticon
                            ? static_cast<float>(advance) * s.fontScale
                            : GetGlyphWidth(ch, prev);
        if (w != 0) {
            if (highlight) {
                const bool inside = i >= selStart && i < selEnd;
                if (!inside && runOpen) {
                    closeRun();
                } else if (inside && !runOpen) {
                    highlight->insert(highlight->end(), {{x, bottom, 0}, {x, top, 0}});
                    runOpen = true;
                }
            }
            // The right edge is stored before the spacing is added, so a closed run ends flush
            // with its last glyph.
            lastRight = x + w;
            x += w + m_finalSpacingX;
            prev = ch;
        }
        i = next;
    }
    if (caretInUse) {
        if (!caretMade) makeCaret();
        if (aligned) Align(*caret, caretStart, x - m_finalSpacingX);
    }
    if (highlight) {
        if (runOpen) {
            closeRun();
        } else if (text.size() == selEnd && selStart != selEnd) {
            narrowQuad();
        }
        if (aligned) Align(*highlight, highlightLine, x - m_finalSpacingX);
    }
}

}  // namespace ui
