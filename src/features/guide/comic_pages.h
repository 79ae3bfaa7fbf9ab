// The comic's pictures: a page layout (`ComicTPL1` to `ComicTPL3`) on the comic's holder makes
// one cell object per cell of the page and brings each in with its layout's entrance, a slide or
// a fade; a cell (`ComicCell`) shows its panel picture, then, once its own entrance has ended,
// its caption (with the cell's voice) or its one or two characters, and greys itself; a
// character (`ComicNode`) fades its picture in, then its name plate, its speech bubble and its
// words with their voice line.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/object.h"

namespace gui {
class UILabel;
class UITexture;
}  // namespace gui

namespace features::guide {

class ComicNode : public core::MonoBase {
public:
    static constexpr const char* kBubblePicture = "textures/comic/comic_dialog.png";

    void SetNodeData(std::shared_ptr<const db_configs::DBComicNode> data);
    const db_configs::DBComicNode* data() const { return mData.get(); }
    // The body picture asked ("textures/heros/battle/" + HeroRes).
    const std::string& bodyPicture() const { return m_bodyPicture; }
    bool bubbleShown() const;
    bool wordsShown() const;
    bool nameShown() const;
    const std::string& words() const;

    void start() override;

private:
    void bind();
    void onBodyArrived();
    void AnimationWords();

    engine::Ref<gui::UITexture> m_body, m_bubble;
    engine::Ref<gui::UILabel> m_words, m_name;
    engine::Ref<engine::GameObject> m_namePlate;
    std::shared_ptr<const db_configs::DBComicNode> mData;
    std::string m_bodyPicture;
    bool m_bound = false;
    bool m_animated = false;
};

class ComicCell : public core::MonoBase {
public:
    void Init(engine::GameObject* nodeTemplate) { m_nodeTemplate = nodeTemplate; }
    void SetCellData(std::shared_ptr<const db_configs::DBComicCell> data);
    // The entrances: a slide sets the scale to one and moves the cell from `from` to `to`; a
    // fade sets it to one, puts the cell at `at` and fades its picture in.
    void EnterByPositon(double duration, engine::Vec3 from, engine::Vec3 to);
    void EnterByAlpha(double duration, engine::Vec3 at);
    // The character of comic node `nodeId` at `pos` under the cell; nothing for an unknown node.
    void ShowHeroTalk(int nodeId, engine::Vec3 pos);

    const db_configs::DBComicCell* data() const { return mData.get(); }
    bool entered() const { return m_entered; }
    bool captionShown() const;
    std::vector<ComicNode*> nodes() const;

    void update() override;

private:
    void bind();
    void FinishEnter();

    engine::Ref<gui::UITexture> m_background;
    engine::Ref<gui::UILabel> m_caption;
    engine::Ref<engine::GameObject> m_nodeTemplate;
    std::shared_ptr<const db_configs::DBComicCell> mData;
    double m_secondDelay = -1;  // the second character's pending delay
    bool m_entered = false;
    bool m_bound = false;
};

// One entrance of a layout's cell.
struct ComicEntrance {
    bool slide = true;
    engine::Vec3 from{};
    engine::Vec3 to{};  // the slide's end, or where a fading cell sits
    double seconds = 0;
};

class ComicTPL : public core::MonoBase {
public:
    static constexpr int kCellsPerPage = 4;
    // The entrance of cell `index` in layout `tplType` (1 to 3); none outside.
    static std::optional<ComicEntrance> entrance(int tplType, int index);

    // One cell object per cell id of the page, under the holder at the origin with scale 0.
    void Init(engine::GameObject* cellTemplate, engine::GameObject* nodeTemplate,
              std::shared_ptr<const db_configs::DBComicTpl> data);
    virtual bool CheckDataValid() const;
    // Shows the cell at `index` with its record and plays its entrance.
    void ShowCell(int index, std::shared_ptr<const db_configs::DBComicCell> record);
    void Clear();
    ComicCell* cell(int index) const;
    const db_configs::DBComicTpl* data() const { return mData.get(); }

protected:
    virtual int layout() const = 0;
    virtual void PlayCellAnimation();

    std::shared_ptr<const db_configs::DBComicTpl> mData;
    std::vector<engine::Ref<engine::GameObject>> mList;
    int mIndex = 0;
};

class ComicTPL1 : public ComicTPL {
protected:
    int layout() const override { return 1; }
};
class ComicTPL2 : public ComicTPL {
protected:
    int layout() const override { return 2; }
};
class ComicTPL3 : public ComicTPL {
protected:
    int layout() const override { return 3; }
};

// The layout component for a page type, added to `holder`; null for an unknown type.
ComicTPL* addComicLayout(engine::GameObject& holder, int tplType);

void registerComicComponents();

}  // namespace features::guide
