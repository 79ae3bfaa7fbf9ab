// The layout half of the rich-text engine: glyph metrics, measuring, wrapping, alignment and
// printing into a label's fill lists.
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/widgets/rich_text.h"
#include "ui/widgets/rounding.h"

namespace ui {

namespace {

// Vertex colours are kept as bytes: each channel clamped to 0..1, times 255, truncated.
engine::Color toBytes(engine::Color c) {
    auto q = [](float v) { return std::trunc(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

// Left, right, down, up by half a pixel.
constexpr std::array<engine::Vec2, 4> mBoldOffset{
    engine::Vec2{-0.5f, 0}, {0.5f, 0}, {0, -0.5f}, {0, 0.5f}};

}  // namespace

// Derives the metrics the other methods read, so it has to run after a settings change and before
// measuring, wrapping or printing. The font is asked for fontSize / pixelDensity: size 20 at
// density 0.5 is fetched at 40, and GetGlyph scales the result back. Without request the baseline
// keeps its earlier value.
void RichText::Update(bool request) {
    const RichTextSettings& s = m_settings;
    m_finalSize = roundHalfEven(static_cast<float>(s.fontSize) / s.pixelDensity);
    m_finalSpacingX = s.spacingX * s.fontScale;
    m_finalLineHeight = (static_cast<float>(s.fontSize) + s.spacingY) * s.fontScale;
    if (!s.dynamicFont || !request) return;
    // The ')' is measured below; '_' and '-' are the glyphs Print looks up for underline and
    // strike-through without requesting them itself.
    Prepare(U")_-");
    gui::CharacterInfo reference;
    bool found = s.dynamicFont->getCharacterInfo(U')', reference, m_finalSize, s.fontStyle);
    if (!found) {
        Prepare(U"A");
        found = s.dynamicFont->getCharacterInfo(U'A', reference, m_finalSize, s.fontStyle);
    }
    if (!found) {
        m_baseline = 0;
        return;
    }
    const float bottom = reference.vert.yMin(), top = reference.vert.yMax();
    // This equals half of size + bottom + top, rounded: size 20, bottom -16 and top 2 give 3.
    // GetGlyph subtracts it from both vertical edges of a glyph.
    m_baseline = roundHalfEvenF(bottom + (static_cast<float>(m_finalSize) - bottom + top) * 0.5f);
}

void RichText::Prepare(std::u32string_view text) {
    if (!m_settings.dynamicFont) return;
    m_settings.dynamicFont->requestCharactersInTexture(encodeUtf8(text), m_finalSize,
                                                       m_settings.fontStyle);
}

// Loads the character's metrics into the one shared m_glyph record and returns a pointer to it, so
// a second call overwrites what the first returned. Gives null without a font or when the font has
// no entry for the character at m_finalSize; callers pass their text through Prepare first.
const GlyphInfo* RichText::GetGlyph(char32_t ch, char32_t /*prev*/) {
    if (!m_settings.dynamicFont) return nullptr;
    gui::CharacterInfo info;
    if (!m_settings.dynamicFont->getCharacterInfo(ch, info, m_finalSize, m_settings.fontStyle)) {
        return nullptr;
    }
    m_glyph.v0 = {info.vert.xMin(), info.vert.yMin() - m_baseline};
    m_glyph.v1 = {info.vert.xMin() + info.vert.width, info.vert.yMax() - m_baseline};
    m_glyph.u0 = {info.uv.xMin(), info.uv.yMin()};
    m_glyph.u1 = {info.uv.xMax(), info.uv.yMax()};
    m_glyph.advance = info.advance;
    m_glyph.rotatedUVs = info.flipped;
    const float p = m_settings.fontScale * m_settings.pixelDensity;
    if (p != 1) {
        m_glyph.v0 = m_glyph.v0 * p;
        m_glyph.v1 = m_glyph.v1 * p;
        m_glyph.advance *= p;
    }
    // Rounded after scaling, so the advance is whole: 9.5 becomes 10, and 10.5 also becomes 10. An
    // advance that rounds to 0 looks to the callers of GetGlyphWidth just like a missing glyph.
    m_glyph.advance = roundHalfEvenF(m_glyph.advance);
    return &m_glyph;
}

float RichText::GetGlyphWidth(char32_t ch, char32_t prev) {
    const GlyphInfo* glyph = GetGlyph(ch, prev);
    return glyph ? glyph->advance : 0.0f;
}

// Measures without wrapping: only feeds in the text start a new line. With encoding on, the text
// goes through StripSymbols first, because the loop has no handling of tags. The width keeps the
// spacing after the last element, and the height is the number of lines times the line height, so
// "a\nb" at 24 is 48 high.
engine::Vec2 RichText::CalculatePrintedSize(std::u32string_view input) {
    if (input.empty()) return {0, 0};
    const std::u32string text = m_settings.encoding ? StripSymbols(input) : std::u32string(input);
    Prepare(text);
    float x = 0, widest = 0, lineOffset = 0;
    char32_t prev = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t ch = text[i];
        if (ch == U'\n') {
            widest = std::max(widest, x);
            x = 0;
            lineOffset += m_finalLineHeight;
            prev = 0;
            continue;
        }
        if (ch < U' ') continue;
        if (auto symbol = MatchSymbol(text, i, text.size())) {
            x += m_finalSpacingX + static_cast<float>(symbol->advance) * m_settings.fontScale;
            i += static_cast<size_t>(symbol->length()) + 1;
            prev = 0;
            continue;
        }
        const float w = GetGlyphWidth(ch, prev);
        if (w != 0) x += w + m_finalSpacingX;
        prev = ch;
    }
    return {std::max(widest, x), lineOffset + m_finalLineHeight};
}

// A trailing space is overwritten, so "ab " becomes "ab\n" at the same length, while "ab" grows to
// "ab\n". A builder holding one lone space keeps it and gets the feed after it.
void RichText::EndLine(std::u32string& builder) {
    if (builder.size() >= 2 && builder.back() == U' ') {
        builder.back() = U'\n';
    } else {
        builder.push_back(U'\n');
    }
}

// Breaks the text greedily to fit rectWidth, copying tags along with it. Finished words sit in
// finalText, while text from start up to offset is the pending word, which may still move to the
// next line. Returns true when the whole text was consumed; a rectangle or line height below 1
// gives false and an empty finalText.
bool RichText::WrapText(std::u32string_view input, std::u32string& finalText) {
    finalText.clear();
    const RichTextSettings& s = m_settings;
    if (s.rectWidth < 1 || s.rectHeight < 1 || m_finalLineHeight < 1) return false;
    const float height = s.maxLines > 0
                             ? std::min(static_cast<float>(s.rectHeight),
                                        m_finalLineHeight * static_cast<float>(s.maxLines))
                             : static_cast<float>(s.rectHeight);
    const float maxCount = s.maxLines > 0 ? static_cast<float>(s.maxLines) : 1000000.0f;
    // The 0.01 keeps a quotient such as 2.995 from being cut down to 2. A height of 100 with lines
    // of 24 gives about 4.17 and so 4 lines; a rectangle well below one line high gives 0.
    const int limit = static_cast<int>(std::min(maxCount, height / m_finalLineHeight) + 0.01f);
    if (limit == 0) return false;

    const std::u32string text = input.empty() ? std::u32string(U" ") : std::u32string(input);
    Prepare(text);
    const float rectWidth = static_cast<float>(s.rectWidth);
    float remaining = rectWidth;
    size_t start = 0, offset = 0;
    int lineCount = 1;
    char32_t prev = 0;
    bool lineIsEmpty = true;
    const size_t length = text.size();

    while (offset < length) {
        const char32_t ch = text[offset];
        // 1. A line feed ends the line, unless it is the last allowed one.
        if (ch == U'\n') {
            if (lineCount == limit) break;
            remaining = rectWidth;
            if (start < offset) {
                finalText.append(text, start, offset - start + 1);
            } else {
                finalText.push_back(U'\n');
            }
            lineIsEmpty = true;
            ++lineCount;
            start = offset + 1;
            prev = 0;
            ++offset;
            continue;
        }
        // 2. A space after a word commits the word and the space.
        if (ch == U' ' && prev != U' ' && start < offset) {
            // Only the first space of a run is committed with its word. In "ab  cd" the second
            // space stays pending in front of "cd" and is dropped if "cd" wraps.
            finalText.append(text, start, offset - start + 1);
            lineIsEmpty = false;
            start = offset + 1;
            prev = ch;
        }
        // 3. and 4. The element here and its width; tags and zero-width glyphs take no room.
        size_t elementEnd = offset + 1;
        int advance = 0;
        float width = 0;
        const MarkupAt markup = markupAt(text, offset, elementEnd, advance);
        // offset moves on while start stays, so the tag remains part of the pending word and is
        // copied with it.
        if (markup == MarkupAt::Tag) {
            offset = elementEnd;
            continue;
        }
        if (markup == MarkupAt::Emoticon) {
            width = m_finalSpacingX + static_cast<float>(advance) * s.fontScale;
        } else {
            const float glyphWidth = GetGlyphWidth(ch, prev);
            if (glyphWidth == 0) {
                ++offset;
                continue;
            }
            width = glyphWidth + m_finalSpacingX;
        }
        // 5. It fits.
        remaining -= width;
        // Zero room left still counts as fitting: a width of 30 takes three elements of 10, and a
        // fourth brings remaining to -10.
        if (remaining >= 0) {
            prev = ch;
            offset = elementEnd;
            continue;
        }
        // 6. It does not fit on an empty line or on the last line.
        if (lineIsEmpty || lineCount == limit) {
            // The element may be the space that step 2 has just committed with its word; then
            // start lies past it and nothing is pending.
            if (start < offset) finalText.append(text, start, offset - start);
            const bool space = ch == U' ';
            // On the last allowed line the count goes one past limit, which makes the final return
            // false. start moves up to offset so that the fragment just added is not added again
            // after the loop.
            if (lineCount++ == limit) {
                start = offset;
                break;
            }
            EndLine(finalText);
            lineIsEmpty = true;
            prev = 0;
            if (space) {
                start = offset + 1;
                remaining = rectWidth;
            } else {
                start = offset;
                // The element opens the new line, so its width is taken at once: 30 - 10 leaves
                // 20. offset then moves past it even when it is wider than the rectangle, so the
                // loop cannot stall on it.
                remaining = rectWidth - width;
            }
            offset = elementEnd;
            continue;
        }
        // 7. The word moves to the next line without its leading spaces.
        while (start < length && text[start] == U' ') ++start;
        // The space committed after the previous word turns into the feed, and the scan goes back
        // to the start of the pending word to measure it again. With characters 10 wide in a width
        // of 40, "ab cd" overflows at 'd' and becomes "ab\ncd". Marking the line empty sends a
        // word wider than a whole line to step 6 next time instead of moving it for ever.
        EndLine(finalText);
        ++lineCount;
        remaining = rectWidth;
        lineIsEmpty = true;
        prev = 0;
        offset = start;
    }
    if (start < offset) finalText.append(text, start, offset - start);
    return offset >= length || lineCount <= std::min(s.maxLines, limit);
}

// Moves the vertices from indexOffset to the end of the list, so callers align a line once it is
// finished and before adding the next. The free room is clamped at 0, so an overlong line is not
// pushed out to the left.
void RichText::Align(std::vector<engine::Vec3>& verts, size_t indexOffset, float lineWidth) const {
    const RichTextSettings& s = m_settings;
    const float rectWidth = static_cast<float>(s.rectWidth);
    float shift = 0;
    switch (s.alignment) {
        case RichTextAlignment::Left: return;
        case RichTextAlignment::Right: shift = std::max(rectWidth - lineWidth, 0.0f); break;
        case RichTextAlignment::Center: {
            shift = std::max((rectWidth - lineWidth) * 0.5f, 0.0f);
            // A line of 61 in a width of 100 leaves 39 and a shift of 19.5; 39 is odd and 100
            // even, so at scale 1 another 0.5 makes it 20.
            const int diff = roundHalfEven(rectWidth - lineWidth);
            const int whole = roundHalfEven(rectWidth);
            // Centred text stays on whole pixels.
            if ((diff & 1) != (whole & 1)) shift += 0.5f / s.fontScale;
            break;
        }
    }
    for (size_t i = indexOffset; i < verts.size(); ++i) verts[i].x += shift;
}

// Appends quads with four entries each in verts, uvs and cols; the lists must grow in step because
// they are matched by position. The pen x runs to the right and lineOffset is subtracted from y,
// so lines go down from 0. Lines break only at feeds, so any wrapping is done beforehand. The
// returned faces describe the emoticon quads; empty text adds nothing.
std::vector<FaceSyn> RichText::Print(std::u32string_view text, std::vector<engine::Vec3>& verts,
                                     std::vector<engine::Vec2>& uvs,
                                     std::vector<engine::Color>& cols) {
    std::vector<FaceSyn> faces;
    if (text.empty()) return faces;
    const RichTextSettings& s = m_settings;
    Prepare(text);
    mColors.clear();
    mColors.push_back(engine::Color::white());
    engine::Color glyphColour = s.tint * mColors.back();
    engine::Color gradientBottom = s.tint * s.gradientBottom;
    engine::Color gradientTop = s.tint * s.gradientTop;
    const float sizePD = static_cast<float>(m_finalSize) * s.pixelDensity;
    const float fontSize = static_cast<float>(s.fontSize);
    float x = 0, lineOffset = 0;
    size_t indexOffset = verts.size();
    int sub = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    char32_t prev = 0;

    auto addColour = [&](engine::Color c, int times) {
        const engine::Color b = toBytes(c);
        for (int i = 0; i < times; ++i) cols.push_back(b);
    };

    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t ch = text[i];
        // 1. A line feed aligns the finished line.
        if (ch == U'\n') {
            if (s.alignment != RichTextAlignment::Left) {
                Align(verts, indexOffset, x - m_finalSpacingX);
                indexOffset = verts.size();
            }
            x = 0;
            lineOffset += m_finalLineHeight;
            prev = 0;
            continue;
        }
        // 2. Other control characters.
        if (ch < U' ') {
            prev = ch;
            continue;
        }
        // 3. Markup is read whatever the encoding setting says.
        size_t index = i;
        std::shared_ptr<AtlasSymbol> symbol;
        const ParseSymbolRet r =
            ParseSymbol(text, index, &mColors, sub, bold, italic, underline, strike, symbol);
        if (r == ParseSymbolRet::FontStyle) {
            glyphColour = s.tint * mColors.back();
            if (s.gradient) {
                gradientBottom = s.gradientBottom * glyphColour;
                gradientTop = s.gradientTop * glyphColour;
            }
            // index already lies past the markup, and the loop's own ++i makes up for the 1 taken
            // off.
            i = index - 1;
            continue;
        }
        // 4. An emoticon leaves a transparent placeholder at the sprite's pixel size.
        if (r == ParseSymbolRet::AtlasSprite) {
            FaceSyn face;
            face.faceName = symbol->spriteName;
            face.index = static_cast<int>(verts.size());
            const float x0 = x + static_cast<float>(symbol->offsetX);
            const float x1 = x0 + static_cast<float>(symbol->width);
            // Centres the sprite one unit above the middle of the font size: height 32 with size
            // 20 on the first line gives top 7 and bottom -25.
            const float top =
                (static_cast<float>(symbol->height) - fontSize) * 0.5f - lineOffset + 1;
            const float bottom = top - static_cast<float>(symbol->height);
            face.poses = {{x0, bottom, 0}, {x0, top, 0}, {x1, top, 0}, {x1, bottom, 0}};
            for (const engine::Vec3& p : face.poses) verts.push_back(p);
            uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
            for (int k = 0; k < 4; ++k) cols.push_back(engine::Color::clear());
            faces.push_back(std::move(face));
            x += m_finalSpacingX + static_cast<float>(symbol->advance);
            i = index - 1;
            prev = 0;
            continue;
        }
        // 5. A glyph.
        const GlyphInfo* found = GetGlyph(ch, prev);
        if (!found) continue;
        const GlyphInfo glyph = *found;  // the record is overwritten by the dash lookup below
        prev = ch;
        if (ch == U' ' && !underline && !strike) {
            x += glyph.advance + m_finalSpacingX;
            continue;
        }
        // 6. Texture coordinates.
        const int quads = bold ? 4 : 1;
        for (int q = 0; q < quads; ++q) {
            // Corners follow the vertex order of step 10: lower left, upper left, upper right,
            // lower right. A glyph stored turned in the texture has its second and fourth corners
            // swapped.
            if (glyph.rotatedUVs) {
                uvs.insert(uvs.end(), {glyph.u0, {glyph.u1.x, glyph.u0.y}, glyph.u1,
                                       {glyph.u0.x, glyph.u1.y}});
            } else {
                uvs.insert(uvs.end(), {glyph.u0, {glyph.u0.x, glyph.u1.y}, glyph.u1,
                                       {glyph.u1.x, glyph.u0.y}});
            }
        }
        // 7. Colours, the gradient taken from the unshifted edges.
        if (s.gradient) {
            // The blend is 1 at the top of the line and 0 one sizePD below it: with sizePD 20, a
            // v0.y of -15 gives 0.25 and a v1.y of -5 gives 0.75. It is taken before lineOffset is
            // subtracted, so the gradient repeats on each line.
            const engine::Color c0 = engine::Color::lerp(gradientBottom, gradientTop,
                                                         (sizePD + glyph.v0.y) / sizePD);
            const engine::Color c1 = engine::Color::lerp(gradientBottom, gradientTop,
                                                         (sizePD + glyph.v1.y) / sizePD);
            for (int q = 0; q < quads; ++q) {
                addColour(c0, 1);
                addColour(c1, 2);
                addColour(c0, 1);
            }
        } else {
            addColour(glyphColour, 4 * quads);
        }
        // 8. Sub and superscript.
        engine::Vec2 v0 = glyph.v0, v1 = glyph.v1;
        float step = glyph.advance + m_finalSpacingX;
        if (sub != 0) {
            v0 = v0 * 0.75f;
            v1 = v1 * 0.75f;
            // At size 20 and scale 1, a sub of 1 lowers the shrunken glyph by 8, and another
            // non-zero value raises it by 1.
            const float lift = sub == 1 ? -s.fontScale * fontSize * 0.4f
                                        : s.fontScale * fontSize * 0.05f;
            v0.y += lift;
            v1.y += lift;
            step *= 0.75f;
        }
        // 9. To the pen.
        v0.x += x;
        v1.x += x;
        v0.y -= lineOffset;
        v1.y -= lineOffset;
        // 10. Vertices, the upper corners slanted in italics.
        const float slant = italic ? 0.2f * fontSize : 0.0f;
        for (int q = 0; q < quads; ++q) {
            const engine::Vec2 o = bold ? mBoldOffset[static_cast<size_t>(q)] : engine::Vec2{};
            verts.insert(verts.end(), {{v0.x + o.x, v0.y + o.y, 0},
                                       {v0.x + slant + o.x, v1.y + o.y, 0},
                                       {v1.x + slant + o.x, v1.y + o.y, 0},
                                       {v1.x + o.x, v0.y + o.y, 0}});
        }
        // 11. Underline or strike-through, strike winning.
        if (underline || strike) {
            if (const GlyphInfo* dash = GetGlyph(strike ? U'-' : U'_', prev)) {
                // The stroke samples the single point at the centre of the dash glyph, so it is
                // filled evenly at any length. It spans the full step, spacing included, so that
                // neighbouring strokes meet.
                const engine::Vec2 centre{(dash->u0.x + dash->u1.x) * 0.5f,
                                          (dash->u0.y + dash->u1.y) * 0.5f};
                const float lower = dash->v0.y - lineOffset, upper = dash->v1.y - lineOffset;
                verts.insert(verts.end(), {{x, lower, 0}, {x, upper, 0}, {x + step, upper, 0},
                                           {x + step, lower, 0}});
                uvs.insert(uvs.end(), {centre, centre, centre, centre});
                engine::Color c2 = glyphColour;
                c2.a *= 0.75f;
                if (strike) {
                    c2.r *= 0.5f;
                    c2.g *= 0.5f;
                    c2.b *= 0.5f;
                }
                addColour(c2, 1);
                addColour(glyphColour, 2);
                addColour(c2, 1);
            }
        }
        // 12.
        x += step;
    }
    if (s.alignment != RichTextAlignment::Left && indexOffset < verts.size()) {
        Align(verts, indexOffset, x - m_finalSpacingX);
    }
    mColors.clear();
    if (s.alignment != RichTextAlignment::Left) {
        // The poses were recorded before Align moved their line, so they are read back from the
        // vertex list through face.index.
        for (FaceSyn& face : faces) {
            if (face.poses.size() != 4) continue;
            for (size_t k = 0; k < 4; ++k) face.poses[k] = verts[static_cast<size_t>(face.index) + k];
        }
    }
    return faces;
}

}  // namespace ui
