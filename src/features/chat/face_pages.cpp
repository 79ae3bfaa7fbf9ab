/*
 * Drives the chat's face picker, plays frame-by-frame faces and writes an older face markup.
 * FacePages holds the arithmetic of sets, pages and grids; FacePageManager turns it into objects
 * on a strip that is dragged sideways. OnChangeFace starts a set at page 1, a press builds the
 * neighbouring pages, a release picks a page and tweens the strip to it, and settle destroys the
 * others, so the strip rests on a single page. Page numbers start at 1, while item positions on a
 * page start at 0. FaceAniMationCtrl and FaceSwitch keep no state in common with the picker.
 */
#include "features/chat/face_pages.h"

#include <algorithm>
#include <array>

#include "core/language_util.h"
#include "engine/decimal.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/chat/chat_common.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/toggle.h"
#include "gui/tween.h"
#include "gui/tweens.h"
#include "gui/widget.h"

namespace features::chat {

// An unknown id yields the first set instead of failing, so a caller that must tell the difference
// compares the returned id with the one asked for, as OnChangeFace does.
const FaceSetInfo& FacePages::set(std::string_view id) {
    static const std::array<FaceSetInfo, 4> sets = {{
        {"qm", ChatCommon::qm_face_num, 8, 4, 160, 200, {0, 140}, false},
        {"vt", ChatCommon::vt_face_num, 8, 4, 160, 200, {0, 140}, false},
        {"hh", ChatCommon::hh_face_num, 8, 4, 160, 200, {0, 140}, false},
        {"emoji", 45, 24, 6, 106, 100, {0, 160}, true},
    }};
    for (const FaceSetInfo& s : sets)
        if (s.id == id) return s;
    return sets[0];
}

// Rounds up, so a part-filled last page counts: the emoji set's 45 items at 24 a page give (45 +
// 23) / 24 = 2.
int FacePages::pageCount(const FaceSetInfo& s) { return (s.items + s.perPage - 1) / s.perPage; }

// A page outside the range holds nothing; the last one holds what is left, so emoji page 2 has
// min(24, 45 - 24) = 21.
int FacePages::itemsOnPage(const FaceSetInfo& s, int page) {
    if (page < 1 || page > pageCount(s)) return 0;
    return std::min(s.perPage, s.items - s.perPage * (page - 1));
}

// Columns are centred on x = 0 and rows go down from y = 0. With 4 a row and cells of 160 by 200,
// item 5 is in column 1 of row 1: x = 160 * (1 - 1.5) = -80, y = -200.
engine::Vec2 FacePages::gridPosition(const FaceSetInfo& s, int i) {
    const int column = i % s.perRow;
    const int row = i / s.perRow;
    return {s.cellWidth * (static_cast<float>(column) - static_cast<float>(s.perRow - 1) / 2),
            -s.cellHeight * static_cast<float>(row)};
}

// A positive offset means the current page was dragged right, which brings back the previous page.
// The fraction is dropped and the limit must be passed, not just reached; the first and last pages
// stay put instead of wrapping round.
int FacePages::snapTarget(int current, float offset, int pages) {
    const int whole = static_cast<int>(offset);
    if (whole > kSnapOffset) return std::max(1, current - 1);
    if (whole < -kSnapOffset) return std::min(pages, current + 1);
    return current;
}

// "12" becomes "#12s#"; a name that is not a number becomes "#0s#".
std::string FacePages::emojiMarker(std::string_view name) {
    return "#" + std::to_string(engine::parseDecimal<int>(name).value_or(0)) + "s#";
}

// ---- the picker ----

namespace {

// An item takes the touches that land on it, so its presses and drags are passed on, or the strip
// could not be dragged from on top of a face. The handlers sit on the item's own listener, not in
// m_subs, as items come and go with their page.
void forwardTo(engine::Ref<FacePageManager> self, engine::GameObject& item) {
    gui::UIEventListener* listener = gui::UIEventListener::Get(item);
    listener->setOnPress([self](engine::GameObject&, bool pressed) {
        if (self) self->onFacePress(pressed);
    });
    listener->setOnDrag([self](engine::GameObject&, engine::Vec2 delta) {
        if (self) self->onFaceDrag(delta);
    });
    listener->setOnClick([self](engine::GameObject& go) {
        if (self) self->FaceClick(go);
    });
}

void raiseDepth(engine::GameObject& root, int by) {
    for (gui::UIWidget* widget : root.getComponentsInChildren<gui::UIWidget>(true)) widget->setDepth(widget->depth() + by);
}

}  // namespace

void FacePageManager::awake() {}

void FacePageManager::start() {
    ensureTabs();
    // A set chosen before start is kept; otherwise the first tab's name is the set to open.
    if (mCurPageId.empty() && mTabRoot && !mTabRoot->children().empty())
        OnChangeFace(mTabRoot->children().front()->name());
}

void FacePageManager::ensureTabs() {
    if (m_tabsBound) return;
    m_tabsBound = true;
    const engine::Ref<FacePageManager> self(this);
    if (engine::GameObject* tabs = mTabRoot.get()) {
        for (engine::GameObject* child : tabs->children()) {
            const std::string id = child->name();
            m_subs += gui::UIEventListener::Get(*child)->subscribeClick([self, id](engine::GameObject&) {
                if (self) self->OnChangeFace(id);
            });
        }
    }
    if (engine::GameObject* mask = mFaceMask.get())
        m_subs += gui::UIEventListener::Get(*mask)->subscribeClick([self](engine::GameObject&) {
            if (self) self->SetView(false);
        });
    if (engine::GameObject* area = mFaceContainer.get()) {
        gui::UIEventListener* listener = gui::UIEventListener::Get(*area);
        m_subs += listener->subscribePress([self](engine::GameObject&, bool pressed) {
            if (self) self->onFacePress(pressed);
        });
        m_subs += listener->subscribeDrag([self](engine::GameObject&, engine::Vec2 delta) {
            if (self) self->onFaceDrag(delta);
        });
    }
}

void FacePageManager::fade(float to, bool deactivate) {
    engine::GameObject& go = *gameObject();
    gui::TweenAlpha* tween = gui::TweenAlpha::Begin(go, kTweenTime, to);
    if (!tween) return;
    tween->setMethod(gui::TweenMethod::EaseIn);
    if (deactivate) {
        const engine::Ref<engine::GameObject> ref(&go);
        tween->onFinished.add([ref] {
            if (ref) ref->setActive(false);
        }, true);
    }
}

void FacePageManager::SetView(bool show) {
    engine::GameObject& go = *gameObject();
    m_shown = show;
    if (show) {
        go.setActive(true);
        ensureTabs();
        // A fade-out cut short can leave its callback on the tween, and that would switch the
        // picker off when this fade-in ends. Alpha is then put to 0 so the fade starts from
        // nothing.
        if (auto* alpha = go.getComponent<gui::TweenAlpha>()) alpha->onFinished.clear();
        if (auto* rect = go.getComponent<gui::UIRect>()) rect->setAlpha(0);
        fade(1, false);
        return;
    }
    // The callback runs as the fade-out starts, not when it ends, and also when the picker is
    // already inactive; only the fade needs an active object.
    if (hidden) hidden();
    if (!go.activeInHierarchy()) return;
    fade(0, true);
}

void FacePageManager::OnChangeFace(const std::string& id) {
    const FaceSetInfo& faces = FacePages::set(id);
    if (faces.id != id) {
        engine::Log::warning("face picker: no face set " + id);
        return;
    }
    // Old pages must be gone before buildPage runs: it skips a number already in mPagesDic and
    // would place the new page relative to an old one.
    for (auto& [number, page] : mPagesDic)
        if (page) engine::destroyNow(page.get());
    mPagesDic.clear();
    if (engine::GameObject* strip = mDragRoot.get()) {
        // A snap still running would go on moving the strip after it is put back to 0.
        if (auto* tween = strip->getComponent<gui::TweenPosition>()) tween->setEnabled(false);
        strip->transform().setLocalPosition({0, 0, 0});
    }
    if (engine::GameObject* tabs = mTabRoot.get())
        if (engine::GameObject* tab = tabs->findChild(id))
            if (auto* toggle = tab->getComponent<gui::UIToggle>()) toggle->setValue(true);
    mCurPageId = id;
    mCurPageNum = 1;
    mCurFaceNum = faces.perPage;
    mCurAllFaceNum = faces.items;
    buildPage(1);
    RefreshPoint(FacePages::pageCount(faces), 1);
}

void FacePageManager::buildPage(int p) {
    const FaceSetInfo& faces = FacePages::set(mCurPageId);
    engine::GameObject* strip = mDragRoot.get();
    if (!strip || p < 1 || p > FacePages::pageCount(faces) || mPagesDic.count(p)) return;
    engine::GameObject* page = engine::GameObject::create(mCurPageId + std::to_string(p), strip);
    // The first page takes the set's own position; a later one is placed beside the current page,
    // or beside the lowest one present when the current is missing. With a page distance D, page 2
    // at x = D puts page 3 at 2D and page 1 at 0, so the pages keep their spacing wherever the
    // strip stands.
    engine::Vec3 at{faces.firstPage.x, faces.firstPage.y, 0};
    if (!mPagesDic.empty()) {
        auto current = mPagesDic.find(mCurPageNum);
        engine::GameObject* from = current != mPagesDic.end() && current->second ? current->second.get()
                                                                                  : mPagesDic.begin()->second.get();
        const int fromNumber = current != mPagesDic.end() ? mCurPageNum : mPagesDic.begin()->first;
        at = from->transform().localPosition();
        at.x += FacePages::kPageDistance * static_cast<float>(p - fromNumber);
    }
    page->transform().setLocalPosition(at);
    // Registered before the template check, so without a template the page stays empty and the
    // next press does not build it again.
    mPagesDic[p] = page;
    const engine::Ref<FacePageManager> self(this);
    const char* itemPath = faces.emoji ? kEmojiItemPath : kFaceItemPath;
    if (!engine::Templates::exists(itemPath)) {
        engine::Log::warning(std::string("face picker: no item template ") + itemPath);
        return;
    }
    for (int i = 0; i < FacePages::itemsOnPage(faces, p); ++i) {
        const int n = FacePages::itemNumber(faces, i, p);
        engine::GameObject* item = engine::Templates::instantiate(itemPath, page);
        if (!item) continue;
        item->setActive(true);
        const engine::Vec2 grid = FacePages::gridPosition(faces, i);
        item->transform().setLocalPosition({grid.x, grid.y, 0});
        item->transform().setLocalScale({1, 1, 1});
        if (faces.emoji) {
            // FaceClick reads the item's number back from its name, so the prefixes here and there
            // must match.
            item->setName("emoji_" + std::to_string(n));
            if (auto* sprite = item->getComponent<gui::UISprite>()) {
                sprite->setSpriteName(std::to_string(n));
                sprite->makePixelPerfect();
            }
        } else {
            item->setName("face_" + std::to_string(n));
            const std::string faceName = "face_" + mCurPageId + "_" + std::to_string(n);
            const std::string facePath = "face_Ani/" + faceName;
            if (engine::Templates::exists(facePath)) {
                if (engine::GameObject* face = engine::Templates::instantiate(facePath, item)) {
                    face->setName(faceName);
                    face->transform().setLocalPosition({0, 0, 0});
                    face->transform().setLocalScale({0.5f, 0.5f, 1});
                    raiseDepth(*face, 20);
                }
            }
            if (engine::GameObject* label = item->findChild("Label"))
                if (auto* text = label->getComponent<gui::UILabel>())
                    text->setText(core::LanguageUtil::Get("Face_Desc_" + mCurPageId + "_" + std::to_string(n)));
        }
        forwardTo(self, *item);
    }
}

void FacePageManager::RefreshPoint(int count, int current) {
    for (auto& point : m_points)
        if (point) engine::destroyNow(point.get());
    m_points.clear();
    engine::GameObject* root = mPonitRoot.get();
    if (!root) return;
    for (int k = 0; k < count; ++k) {
        engine::GameObject* point = engine::GameObject::create("point" + std::to_string(k), root);
        point->transform().setLocalPosition({FacePages::dotX(k, count), 0, 0});
        m_points.emplace_back(point);
        if (!engine::Templates::exists(kPointItemPath)) continue;
        engine::GameObject* dot = engine::Templates::instantiate(kPointItemPath, point);
        if (!dot) continue;
        dot->setActive(true);
        // k counts from 0 and pages from 1: for page 2 the dot at k = 1 is lit.
        if (engine::GameObject* lit = dot->findChild("point2")) lit->setActive(k + 1 == current);
    }
}

void FacePageManager::onFaceDrag(engine::Vec2 delta) {
    engine::GameObject* strip = mDragRoot.get();
    if (!strip || mCurPageId.empty()) return;
    engine::Vec3 at = strip->transform().localPosition();
    at.x += delta.x;
    strip->transform().setLocalPosition(at);
}

void FacePageManager::onFacePress(bool pressed) {
    engine::GameObject* strip = mDragRoot.get();
    if (!strip || mCurPageId.empty()) return;
    if (pressed) {
        if (auto* tween = strip->getComponent<gui::TweenPosition>()) {
            // Grabbing the strip during a snap cancels it together with its settle call, which
            // would otherwise destroy pages in the middle of the drag. mCurPageNum still names the
            // page before the snap, and the release measures from that page.
            tween->onFinished.clear();
            tween->setEnabled(false);
        }
        buildPage(mCurPageNum - 1);
        buildPage(mCurPageNum + 1);
        return;
    }
    auto current = mPagesDic.find(mCurPageNum);
    if (current == mPagesDic.end() || !current->second) return;
    // A page's distance from its resting place is its own x plus the strip's: a page at 600 on a
    // strip at -650 has been dragged 50 to the left, offset -50.
    const int offset = static_cast<int>(current->second->transform().localPosition().x) +
                       static_cast<int>(strip->transform().localPosition().x);
    const int target = FacePages::snapTarget(mCurPageNum, static_cast<float>(offset),
                                             FacePages::pageCount(FacePages::set(mCurPageId)));
    buildPage(target);
    engine::GameObject* targetPage = mPagesDic[target].get();
    if (!targetPage) return;
    const engine::Vec3 from = strip->transform().localPosition();
    gui::TweenPosition* tween =
        gui::TweenPosition::Begin(*strip, kTweenTime, {-targetPage->transform().localPosition().x, from.y, from.z});
    if (!tween) return settle(target);
    const engine::Ref<FacePageManager> self(this);
    tween->onFinished.clear();
    tween->onFinished.add([self, target] {
        if (self) self->settle(target);
    }, true);
}

void FacePageManager::settle(int target) {
    mCurPageNum = target;
    // The page that is kept does not move on the strip, which has come to rest at minus that
    // page's x; the next press places new neighbours from it.
    for (auto it = mPagesDic.begin(); it != mPagesDic.end();) {
        if (it->first == target) {
            ++it;
            continue;
        }
        if (it->second) engine::destroyNow(it->second.get());
        it = mPagesDic.erase(it);
    }
    RefreshPoint(FacePages::pageCount(FacePages::set(mCurPageId)), target);
}

// An emoji goes out through insertText and leaves the picker open, so several can be picked in a
// row. A face goes out through sendFace, after the picker has begun to close. An item whose name
// has neither prefix does nothing.
void FacePageManager::FaceClick(engine::GameObject& item) {
    const std::string& name = item.name();
    if (name.rfind("emoji_", 0) == 0) {
        if (insertText) insertText(FacePages::emojiMarker(std::string_view(name).substr(6)));
        return;
    }
    if (name.rfind("face_", 0) != 0 || mCurPageId.empty()) return;
    const int n = engine::parseDecimal<int>(std::string_view(name).substr(5)).value_or(0);
    const std::string marker = FacePages::faceMarker(FacePages::set(mCurPageId), n);
    SetView(false);
    if (sendFace) sendFace(marker);
}

void FacePageManager::describe(engine::Fields& f) {
    f.ref("mFaceContainer", &FacePageManager::mFaceContainer)
        .ref("mDragRoot", &FacePageManager::mDragRoot)
        .ref("mTabRoot", &FacePageManager::mTabRoot)
        .ref("mFaceMask", &FacePageManager::mFaceMask)
        .ref("mPonitRoot", &FacePageManager::mPonitRoot);
}

// ---- a face's frames ----

void FaceAniMationCtrl::awake() {
    // Frames are the children named 1 to 10 and a missing one is skipped, so a frame number is a
    // place in transList, not always the child's name.
    transList.clear();
    for (int k = 1; k <= 10; ++k)
        if (engine::GameObject* frame = gameObject()->findChild(std::to_string(k))) transList.emplace_back(frame);
    if (engine::GameObject* overlay = gameObject()->findChild("special")) special = overlay;
}

bool FaceAniMationCtrl::specialShown(std::string_view faceName, int frame) {
    if (faceName == "face_vt_15") return frame != 8;
    if (faceName == "face_vt_6") return frame >= 8 && frame <= 10;
    return false;
}

void FaceAniMationCtrl::update() {
    engine::World* world = engine::World::currentOrNull();
    step(world ? world->time().deltaTime() : 0);
}

void FaceAniMationCtrl::step(double delta) {
    // A negative curFrame marks the first step. buildPage renames a face only after instantiating
    // it, so a name read in awake could still be the template's. "face_vt_6(Clone)" is cut to
    // "face_vt_6", the form specialShown compares with.
    if (curFrame < 0) {
        // The name of the face it animates, read once it sits in its place.
        engine::GameObject* parent = gameObject()->parent();
        mAniName = parent ? parent->name() : std::string();
        if (const size_t at = mAniName.find("(Clone)"); at != std::string::npos) mAniName.erase(at, 7);
        curFrame = 1;
        showFrame();
    }
    mTime += delta;
    if (mTime < frameTime) return;
    // The time left over is dropped, so a long delta moves on by one frame, not several.
    mTime = 0;
    ++curFrame;
    if (curFrame > static_cast<int>(transList.size())) curFrame = 1;
    showFrame();
}

void FaceAniMationCtrl::showFrame() {
    for (size_t i = 0; i < transList.size(); ++i)
        if (transList[i]) transList[i]->setActive(static_cast<int>(i) + 1 == curFrame);
    if (special && (mAniName == "face_vt_15" || mAniName == "face_vt_6"))
        special->setActive(specialShown(mAniName, curFrame));
}

void FaceAniMationCtrl::SetView(bool show) {
    for (auto& frame : transList)
        if (frame) frame->setActive(show);
}

// ---- the older face markup ----

std::string FaceSwitch::symbol(int k) {
    return "<img src='faces/face" + std::to_string(k) + "_' fps=" + std::to_string(kSymbolFps) + " id='anim'>";
}

// Accepts a number from 1 to symbolsCount between two "#". "##" is too short, and "#0#" and
// "#012#" fail on the leading zero.
bool FaceSwitch::CheckFace(std::string_view text) {
    if (text.size() < 3 || text.front() != '#' || text.back() != '#') return false;
    const std::string_view digits = text.substr(1, text.size() - 2);
    if (digits.empty() || digits.front() == '0') return false;
    const auto k = engine::parseDecimal<int>(digits);
    return k && *k >= 1 && *k <= symbolsCount;
}

std::string FaceSwitch::ToFace(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '#') {
            const size_t close = text.find('#', i + 1);
            if (close != std::string_view::npos && CheckFace(text.substr(i, close - i + 1))) {
                out += symbol(*engine::parseDecimal<int>(text.substr(i + 1, close - i - 1)));
                i = close + 1;
                continue;
            }
        }
        // A "#" that opens no valid face is copied alone and the search resumes at the next
        // character, so its closing "#" can still open another: in "#a#5#" the "#a" stays text and
        // "#5#" can become a face.
        out += text[i++];
    }
    return out;
}

std::string FaceSwitch::ToSize(std::string_view text, int size) {
    return "<font size=" + std::to_string(size) + ">" + std::string(text) + "</font>";
}

std::string FaceSwitch::ToColor(std::string_view text, std::string_view color) {
    return "<font color=" + std::string(color) + ">" + std::string(text) + "</font>";
}

// Run this before ToFace, ToSize or ToColor: they write tags with spaces inside, and those spaces
// would be replaced too.
std::string FaceSwitch::ToBlank(std::string_view text) {
    std::string out;
    for (char c : text) out += c == ' ' ? std::string("&nbsp;") : std::string(1, c);
    return out;
}

}  // namespace features::chat
