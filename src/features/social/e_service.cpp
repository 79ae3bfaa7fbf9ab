/*
 * Reads a key=value settings file and uses its texts and addresses to drive a contact popup, a
 * question form and a list of the player's own questions. EServiceConfigLoader::Load fills one
 * shared dictionary through a temporary loader object, and the screens read it through Get. The
 * form and the list each build an address from the player's identity, pass it through
 * allowedAddress and wait for the reply in a routine. Load has to finish before the screens open,
 * because they copy their texts when they are bound or started.
 */
#include "features/social/e_service.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>

#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/md5.h"
#include "engine/fields.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "gui/button.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "platform/plat_form_interface.h"
#include "platform/service_url.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::social {
namespace {

using engine::Log;

// Strips spaces, tabs and carriage returns from both ends, so a line with a CRLF ending loses its
// \r as well. Text made only of these characters gives an empty view. The result points into the
// argument and must not outlive it.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Reads a decimal number with an optional sign. Empty text, a lone sign or any character that is
// not a digit gives nullopt, so "12a" is refused and not read as 12.
std::optional<long long> wholeNumber(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        // The bound is tested before the multiplication, so value is at most 100000000000 when it
        // grows and ends at 1000000000009 at most, far below the limit of long long.
        if (text[i] < '0' || text[i] > '9' || value > 100000000000LL) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}

// Counts UTF-8 code points by skipping continuation bytes, those of the form 10xxxxxx. A
// three-byte Chinese character has one lead byte and two continuation bytes, so it counts as 1
// where size() gives 3.
std::size_t characters(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

void toastText(const std::string& text) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(text, 0.8f), 0);
}

// A missing root, child or label is skipped silently. The child may also be a path through several
// levels, such as "Notice/TelText".
void setLabel(engine::GameObject* root, std::string_view child, const std::string& text) {
    if (!root) return;
    engine::Transform* t = root->transform().find(child);
    auto* label = t ? t->gameObject()->getComponent<gui::UILabel>() : nullptr;
    if (label) label->setText(text);
}

gui::UILabel* labelAt(engine::GameObject* root, std::string_view child) {
    engine::Transform* t = root ? root->transform().find(child) : nullptr;
    return t ? t->gameObject()->getComponent<gui::UILabel>() : nullptr;
}

// Read afresh for each request. The values are filled in by position, so their order must match
// the members of EQuestionIdentity.
EQuestionIdentity identity() {
    auto& bridge = platform::PlatFormInterface::Instance();
    return {bridge.getUser().uid, app::PlayerData::Instance().roleName, bridge.getGameId(),
            bridge.getServerId()};
}

// The address, when the question service may be reached on it; else nothing, logged.
std::optional<std::string> allowedAddress(const std::string& url, const char* what) {
    if (!platform::isAllowedServiceUrl(url)) {
        Log::error(std::string("the question service's ") + what +
                   " address is not an allowed https address; nothing sent");
        return std::nullopt;
    }
    return url;
}

}  // namespace

// ---- settings ----

EServiceConfigLoader::Dict EServiceConfigLoader::parse(std::string_view text) {
    // Takes one setting per line; the last line needs no line break. Only the first '=' splits, so
    // "url=a?b=c" gives the key "url" and the value "a?b=c". Lines that start with //, have no '='
    // or have an empty side are dropped.
    Dict dict;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (trim(line).starts_with("//")) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view raw = trim(line.substr(eq + 1));
        if (key.empty() || raw.empty()) continue;
        std::string value;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // A backslash followed by n becomes a real line break, which lets a one-line setting
            // hold several lines of text. A backslash before anything else is kept.
            if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
                value += '\n';
                ++i;
            } else {
                value += raw[i];
            }
        }
        // A key that appears twice keeps its last value.
        dict.insert_or_assign(std::string(key), std::move(value));
    }
    return dict;
}

// An empty path means that there is no data folder; Load tests for it before it looks at the disk.
std::filesystem::path EServiceConfigLoader::path() {
    const std::filesystem::path folder = engine::FileSystem::dataFolder();
    return folder.empty() ? folder : folder / "assets" / kFile;
}

// Runs done on each route: before Load returns when the path is empty or the file is absent,
// otherwise at the end of the routine. It signals that loading is over, not that it succeeded, and
// a caller must not rely on it running later.
void EServiceConfigLoader::Load(std::function<void()> done) {
    const std::filesystem::path path = EServiceConfigLoader::path();
    if (path.empty()) {
        Log::error("path is NullOrEmpty!!!");
        if (done) done();
        return;
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Log::error(path.string() + " not exist!!!");
        if (done) done();
        return;
    }
    // The routine needs a component to run on, so a temporary object carries it. It is kept across
    // scene loads because a scene change in the middle of the request would otherwise take it
    // away; run destroys it at the end.
    engine::GameObject* go = engine::GameObject::create("serviceConfigLoader");
    engine::dontDestroyOnLoad(go);
    auto* loader = go->addComponent<EServiceConfigLoading>();
    // A file address names an absolute path; the data folder may be given relative.
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    loader->startRoutine(loader->run("file://" + absolute, path.string(), std::move(done)),
                         "service settings");
}

// Unscaled time lets the timeout run out even while the game's time scale is 0.
void EServiceConfigLoading::update() {
    mOutTime += engine::World::current().time().unscaledDeltaTime();
}

engine::Routine EServiceConfigLoading::run(std::string url, std::string path, std::function<void()> done) {
    mOutTime = 0;
    Log::info("load ServiceConfig from url " + url);
    auto request = engine::WebRequest::get(url);
    // Tells whether the loader still exists after a wait. It is tested before mOutTime is read,
    // and once more before the final destroy, since done may have removed the object.
    engine::Ref<EServiceConfigLoading> self(this);
    while (!request->isDone() && self && self->mOutTime < EServiceConfigLoader::kLoadSeconds)
        co_await engine::nextFrame();
    // An unfinished request here means that the time ran out or the loader was destroyed, and it
    // is cancelled in both cases. Only a successful reply reaches setDict, so a failed load leaves
    // the current dictionary as it was.
    if (!request->isDone()) {
        request->cancel();
        Log::error("load serviceCfg timeout : " + path);
    } else if (request->hasError()) {
        Log::error(request->error());
    } else {
        EServiceConfigLoader::setDict(EServiceConfigLoader::parse(request->text()));
    }
    // Comes after setDict, so the callback can already read the new settings.
    if (done) done();
    if (self) engine::destroy(self->gameObject());
}

// Falls back to the key itself, so a screen shows the key's name and not a blank. Before a
// dictionary is set this happens without a log entry; afterwards a missing key is logged as a
// warning.
std::string EServiceConfigLoader::Get(std::string_view key) {
    auto& dict = Instance().m_dict;
    if (!dict) return std::string(key);
    auto it = dict->find(key);
    if (it == dict->end()) {
        Log::warning("key not found : " + std::string(key));
        return std::string(key);
    }
    return it->second;
}

// Fills numbered marks: "{0}/{1}" with the values "3" and "20" becomes "3/20". A mark without a
// matching value stays in the text.
std::string EServiceConfigLoader::Get(std::string_view key, const std::vector<std::string>& values) {
    std::string text = Get(key);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search continues behind the inserted value. Starting again at the same place would
        // never end for a value that contains its own mark.
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + values[i].size()))
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

// Returns one part of a comma-separated value, counted from 0. For "a,b,c" and index 1, start
// moves to 2, the next comma is at 3, and substr(2, 1) gives "b". An index past the last part
// gives an empty string.
std::string EServiceConfigLoader::Get(std::string_view key, int index) {
    const std::string text = Get(key);
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = text.find(',', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    // For the last part find returns npos. The count is then larger than the text that is left,
    // and substr cuts it to the end.
    return text.substr(start, text.find(',', start) - start);
}

// Accepts 1 to 1000. An absent key takes the same fallback as a bad value, because Get then
// returns the key's name, which is not a number.
int questionMaxCount() {
    const std::string value = EServiceConfigLoader::Get("EService_Max_Count");
    auto n = wholeNumber(value);
    if (!n || *n < 1 || *n > 1000) {
        Log::warning("EService_Max_Count is not a positive whole number; 20 questions are listed");
        return 20;
    }
    return static_cast<int>(*n);
}

// ---- the question service ----

std::string eServiceUrlEncode(std::string_view text) {
    // Each byte is escaped, letters and digits included, so no set of exempt characters is needed:
    // "A/" becomes "%41%2f". The output is exactly three times as long as the input, which is what
    // the reserve relies on.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
}

// The type number fills three parameters: the type id, the option id and the option. Names and
// typed text are encoded because a & or = in them would otherwise begin another parameter. The
// base must bring no query of its own, since the ? is added here.
std::string questionSubmitUrl(const std::string& base, int type, const std::string& typeName,
                              const EQuestionIdentity& who, const std::string& content,
                              const std::string& title) {
    const std::string t = std::to_string(type);
    return base + "?questionTypeId=" + t + "&questionType=" + eServiceUrlEncode(typeName) +
           "&typeOptionId=" + t + "&typeOption=" + t + "&playerId=" + who.userId +
           "&playerAccount=" + who.userId + "&gameRole=" + eServiceUrlEncode(who.roleName) +
           "&gameId=" + who.gameId + "&gameServer=" + who.serverId +
           "&questionText=" + eServiceUrlEncode(content) + "&MD5String=" + core::md5LowerHex(who.userId) +
           "&dynamicParams=questionTitle&questionTitle=" + eServiceUrlEncode(title);
}

std::string questionListUrl(const std::string& base, const EQuestionIdentity& who) {
    return base + "?gameId=" + who.gameId + "&playerId=" + who.userId +
           "&gameRole=" + eServiceUrlEncode(who.roleName) + "&gameServer=" + who.serverId +
           "&MD5String=" + core::md5LowerHex(who.userId);
}

// Returns the settings key of the message for the first rule broken, or an empty string when the
// form may be sent. The title is judged before the content. Both need at least 6 characters, as "<
// 6" and "<= 5" draw the same line, and six Chinese characters are enough.
std::string questionFormProblem(const std::string& title, const std::string& content) {
    if (title.empty()) return "EService_Title_Notice";
    if (characters(title) < 6) return "EService_Title_Notice1";
    if (content.empty()) return "EService_Content_Notice";
    if (characters(content) <= 5) return "EService_Content_Notice1";
    return {};
}

std::optional<bool> questionAccepted(const std::string& reply) {
    // Parsed as it came: JSON null is valid and stays null.
    nlohmann::json json = nlohmann::json::parse(reply, nullptr, false);
    // Exceptions are turned off for the parse, so broken JSON arrives here as a discarded value.
    // Nullopt stands for a reply that cannot be judged, as opposed to a readable refusal.
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto it = json.find("result");
    if (it == json.end()) return std::nullopt;
    std::optional<long long> result;
    // The number may come bare or quoted: {"result":"1"} gives true, {"result":0} gives false, and
    // {"result":1.5} is neither form and gives nullopt.
    if (it->is_number_integer()) result = it->get<long long>();
    else if (it->is_string()) result = wholeNumber(it->get<std::string>());
    if (!result) return std::nullopt;
    return *result >= 1;
}

// Keeps two outcomes apart: nullopt for text that is not XML or has another root element, and a
// list with hasQuestions false for a proper reply that holds no question. OnList treats them
// differently.
std::optional<QuestionList> parseQuestionList(const std::string& xml, int maxCount) {
    pugi::xml_document doc;
    if (xml.empty() || !doc.load_string(xml.c_str())) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "redbarrow") return std::nullopt;
    QuestionList list;
    pugi::xml_node questions = root.child("questions");
    if (!questions || !questions.child("question")) return list;
    list.hasQuestions = true;
    for (pugi::xml_node q : questions.children("question")) {
        // Tested before adding, so with a maxCount of 20 the 21st question is left out.
        if (static_cast<int>(list.questions.size()) >= maxCount) break;
        auto field = [&](const char* name) {
            std::string value;
            // When an element is repeated its last occurrence wins; an absent one leaves the value
            // empty.
            for (pugi::xml_node n : q.children(name)) value = n.text().get();
            return value;
        };
        // Filled by position, so this order must match the members of EQuestionData.
        list.questions.push_back({field("questionTypeId"), field("questionTitle"), field("typeOptionId"),
                                  field("gameAccount"), field("gameRole"), field("gameServer"),
                                  field("questionText"), field("answerText"), field("askTime"),
                                  field("answerTime")});
    }
    return list;
}

// ---- the contact screen ----

void EServicePopup::bindEvents() {
    onClick(mBtnCallGM.get(), [this] { CallGM(); });
    onClick(mBtnClose.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
}

// Rebuilds the blocks from the settings on each call. Copies of mContentItem1 are stacked
// downwards from the title, each placed by the measured text height of the one above it, so longer
// texts push the rest down.
void EServicePopup::refresh() {
    using C = EServiceConfigLoader;
    if (mUITitle) {
        mUITitle->setText(C::Get("EService_Popup_Title"));
        // The two decorations sit just outside the title text.
        const float half = static_cast<float>(mUITitle->printedSize().x) / 2 + 15;
        // A title 200 wide gives a half of 115, so "left" moves to x -115 and "right" to 115,
        // while y and z stay as they were.
        for (auto [name, side] : {std::pair{"left", -1.0f}, std::pair{"right", 1.0f}}) {
            if (engine::Transform* t = mUITitle->transform().find(name)) {
                const auto p = t->localPosition();
                t->setLocalPosition({side * half, p.y, p.z});
            }
        }
    }
    for (auto& b : mBlocks)
        if (b) engine::destroyNow(b.get());
    mBlocks.clear();
    if (!mContentItem1) return;
    // The template itself stays hidden, which is why each copy is switched on after it is made.
    mContentItem1->setActive(false);
    struct Block {
        const char* title;
        const char* text;
        bool background;
    };
    std::vector<Block> blocks{{"EService_Popup_Label1", "EServicePopup_WechatText", true},
                              {"EService_Popup_Label2", "EServicePopup_Text2", true},
                              {"EService_Popup_Label3", "EServiceBbs_Text", false}};
    auto unlock = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    const int vipOpen = unlock ? unlock->GetModuleUnlockLevel("QQGROUP_OPEN")
                               : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    // The fourth block is added once vipLevel reaches the QQGROUP_OPEN level; without the unlock
    // table a default level decides.
    if (app::PlayerData::Instance().vipLevel >= vipOpen)
        blocks.push_back({"EService_Popup_Label4", "EServicePopup_VIPQQGroup", true});
    // With the title at y 300 the first block lands at 280. If its text is 60 high, gap becomes
    // 160 and the second block lands at 120.
    float y = mUITitle ? mUITitle->transform().localPosition().y : 0.0f;
    float gap = 20;
    engine::GameObject* parent = mContentItem1->transform().parent()->gameObject();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*mContentItem1, parent);
        go->setActive(true);
        go->setName("Block" + std::to_string(i + 1));
        y -= gap;
        go->transform().setLocalPosition({0, y, 0});
        setLabel(go, "Title", C::Get(blocks[i].title));
        gui::UILabel* text = labelAt(go, "Label");
        if (text) text->setText(C::Get(blocks[i].text));
        // Read after setText, because the height follows from the text just set.
        const float h = text ? static_cast<float>(text->height()) : 0.0f;
        if (blocks[i].background) {
            engine::Transform* bg = go->transform().find("BackGround");
            if (auto* w = bg ? bg->gameObject()->getComponent<gui::UIWidget>() : nullptr)
                w->setHeight(static_cast<int>(h + 90));
        }
        // The button moves into the second block and sits below its text. Its position is relative
        // to that block: a label at y 0 with a height of 60 puts it at 0 - 30 - 15 = -45.
        if (i == 1 && mBtnCallGM) {
            mBtnCallGM->setActive(true);
            mBtnCallGM->transform().setParent(&go->transform(), false);
            const float labelY = text ? text->transform().localPosition().y : 0.0f;
            mBtnCallGM->transform().setLocalPosition({160, labelY - h / 2 - 15, 0});
            setLabel(mBtnCallGM.get(), "Label", C::Get("EService_Popup_ButtonLabel"));
        }
        gap = h + 100;
        mBlocks.emplace_back(go);
    }
    // Here gap still holds the last block's text height plus 100, so the closing item lands below
    // the stack whether it has three blocks or four.
    if (mContentItem2) {
        mContentItem2->transform().setLocalPosition({0, y - gap, 0});
        setLabel(mContentItem2.get(), "Label", C::Get("EServicePopup_Text4"));
    }
}

void EServicePopup::CallGM() {
    ui::PanelManager::Instance().ShowPopup(EServiceQuestonPopup::kPath);
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool EServicePopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void EServicePopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mUITitle", &EServicePopup::mUITitle)
        .ref("mContentItem1", &EServicePopup::mContentItem1)
        .ref("mContentItem2", &EServicePopup::mContentItem2)
        .ref("mBtnCallGM", &EServicePopup::mBtnCallGM)
        .ref("mBtnClose", &EServicePopup::mBtnClose);
}

// ---- the question screen ----

void EServiceQuestonPopup::bindEvents() {
    using C = EServiceConfigLoader;
    if (mTitle) mTitle->setText(C::Get("EService_Title"));
    if (mTab1Label) mTab1Label->setText(C::Get("EService_Popup_ButtonLabel"));
    if (mTab2Label) mTab2Label->setText(C::Get("EService_Popup_ButtonLabel1"));
    onClick(mTab1.get(), [this] { SelectTab(TabGM); });
    onClick(mTab2.get(), [this] { SelectTab(TabMyQuestion); });
    onClick(mBtnClose.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    SelectTab(TabGM);
}

// The pages are shown and hidden, not rebuilt, so a switch to the other tab does not by itself
// clear what was typed.
void EServiceQuestonPopup::SelectTab(int tab) {
    m_tab = tab;
    ui::setShown(mGMPage, tab == TabGM);
    ui::setShown(mQuestionPage, tab == TabMyQuestion);
}

bool EServiceQuestonPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void EServiceQuestonPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = EServiceQuestonPopup;
    f.ref("mTitle", &P::mTitle)
        .ref("mTab1Label", &P::mTab1Label)
        .ref("mTab2Label", &P::mTab2Label)
        .ref("mTab1", &P::mTab1)
        .ref("mTab2", &P::mTab2)
        .ref("mGMPage", &P::mGMPage)
        .ref("mQuestionPage", &P::mQuestionPage)
        .ref("mBtnClose", &P::mBtnClose);
}

// ---- the form ----

void E_GMPage::start() {
    using C = EServiceConfigLoader;
    // Together with the minimum in questionFormProblem these limits allow titles of 6 to 25
    // characters and contents of 6 to 90.
    if (mQuestionTitleInput) mQuestionTitleInput->setCharacterLimit(25);
    if (mQuestionContentInput) mQuestionContentInput->setCharacterLimit(90);
    gui::UIButton* buttons[] = {mQuestionTypeBtn1.get(), mQuestionTypeBtn2.get(), mQuestionTypeBtn3.get()};
    for (int i = 0; i < 3; ++i) {
        if (!buttons[i]) continue;
        setLabel(buttons[i]->gameObject(), "Label", C::Get("EServer_GMPage_Question_Type" + std::to_string(i + 1)));
        // Types count from 1 and the array from 0. The same numbers end the settings keys of the
        // type names, so the two must stay in step.
        buttons[i]->onClicked.add([this, i] { selectType(i + 1); });
    }
    setLabel(gameObject(), "Notice/TelText", C::Get("EServiceGMPage_TelText"));
    setLabel(gameObject(), "Notice/TiShiText", C::Get("EServiceGMPage_TiShiText"));
    setLabel(gameObject(), "Notice/WechatText", C::Get("EServiceGMPage_WechatText"));
    if (mCommitBtn) {
        setLabel(mCommitBtn->gameObject(), "Label", C::Get("EService_Commit"));
        mCommitBtn->onClicked.add([this] { onCommtit(); });
    }
    selectType(1);
}

// Enabling the form puts the choice back to the first type; the two input fields are not touched.
void E_GMPage::onEnable() { selectType(1); }

void E_GMPage::selectType(int type) {
    // A type outside 1 to 3 becomes 1, so quetionType always names one of the three buttons.
    if (type < 1 || type > 3) type = 1;
    quetionType = type;
    gui::UIButton* buttons[] = {mQuestionTypeBtn1.get(), mQuestionTypeBtn2.get(), mQuestionTypeBtn3.get()};
    for (int i = 0; i < 3; ++i) {
        if (!buttons[i]) continue;
        const bool selected = i + 1 == type;
        if (auto* sprite = buttons[i]->gameObject()->getComponent<gui::UISprite>())
            sprite->setBrighten(selected ? 0.4f : 0.0f);
        // The chosen button loses its collider and so takes no more clicks, while the same pass
        // gives the other buttons theirs back.
        if (auto* box = buttons[i]->gameObject()->getComponent<engine::BoxCollider>()) box->setEnabled(!selected);
    }
}

bool E_GMPage::onCommtit() {
    if (m_pending) return false;  // one question at a time
    const std::string title = mQuestionTitleInput ? mQuestionTitleInput->value() : std::string();
    const std::string content = mQuestionContentInput ? mQuestionContentInput->value() : std::string();
    // The problem found is itself a settings key, so it can be passed to Get for the message. The
    // form is judged before an address is built.
    if (const std::string problem = questionFormProblem(title, content); !problem.empty()) {
        toastText(EServiceConfigLoader::Get(problem));
        return false;
    }
    const std::string typeName =
        EServiceConfigLoader::Get("EServer_GMPage_Question_Type" + std::to_string(quetionType));
    auto url = allowedAddress(questionSubmitUrl(EServiceConfigLoader::Get("EServiceInsertQuestionURL"),
                                                quetionType, typeName, identity(), content, title),
                              "submit");
    if (!url) {
        toastText(EServiceConfigLoader::Get("EService_Commit_Back2"));
        return false;
    }
    // The address carries the player's id and typed text, so it is logged only through redactUrl.
    Log::info("Commit Question URL Data : " + engine::redactUrl(*url));
    // Set before the routine starts. If it were set afterwards, a routine that ended at once would
    // leave it true and block later questions.
    m_pending = true;
    startRoutine(submit(*url), "question submit");
    return true;
}

engine::Routine E_GMPage::submit(std::string url) {
    auto request = engine::WebRequest::get(url, platform::serviceTimeoutSeconds());
    co_await request;
    // Cleared before the reply is examined, so the early exits below also leave the form ready for
    // another question.
    m_pending = false;
    if (request->hasError()) {
        Log::error("url connect error : " + request->error());
        toastText(EServiceConfigLoader::Get("EService_Commit_Back2"));
        co_return;
    }
    const std::string text = request->text();
    if (text.empty()) {
        Log::error("load url error : " + engine::redactUrl(url));
        co_return;
    }
    const std::optional<bool> accepted = questionAccepted(text);
    Log::info(std::string("Commit Question Back Data : ") +
              (accepted ? (*accepted ? "accepted" : "refused") : "not readable"));
    if (!accepted || !*accepted) {
        toastText(EServiceConfigLoader::Get("EService_Commit_Back2"));
        co_return;
    }
    toastText(EServiceConfigLoader::Get("EService_Commit_Back1"));
    // The fields are emptied only after the question was accepted; otherwise the text stays for
    // another try.
    if (mQuestionTitleInput) mQuestionTitleInput->setValue("");
    if (mQuestionContentInput) mQuestionContentInput->setValue("");
}

void E_GMPage::describe(engine::Fields& f) {
    f.ref("mQuestionTypeBtn1", &E_GMPage::mQuestionTypeBtn1)
        .ref("mQuestionTypeBtn2", &E_GMPage::mQuestionTypeBtn2)
        .ref("mQuestionTypeBtn3", &E_GMPage::mQuestionTypeBtn3)
        .ref("mCommitBtn", &E_GMPage::mCommitBtn)
        .ref("mQuestionTitleInput", &E_GMPage::mQuestionTitleInput)
        .ref("mQuestionContentInput", &E_GMPage::mQuestionContentInput);
}

// ---- the list ----

void E_MyQuestionPage::awake() { Max_Count = questionMaxCount(); }

void E_MyQuestionPage::start() {
    if (mEQuestionItem) mEQuestionItem->setActive(false);
    if (mNotice1) mNotice1->setText(EServiceConfigLoader::Get("EQuestion_Page_Notice1"));
    if (mNotice2) mNotice2->setText(EServiceConfigLoader::Get("EQuestion_Page_Notice2"));
    auto url = allowedAddress(questionListUrl(EServiceConfigLoader::Get("EServiceQueryQuestionURL"), identity()),
                              "list");
    // Without an allowed address no request starts, and the page keeps just its notices.
    if (!url) return;
    Log::info("Get My Question URL Data : " + engine::redactUrl(*url));
    startRoutine(fetch(*url), "question list");
}

engine::Routine E_MyQuestionPage::fetch(std::string url) {
    auto request = engine::WebRequest::get(url, platform::serviceTimeoutSeconds());
    co_await request;
    if (request->hasError()) {
        Log::error("url connect error : " + request->error());
        co_return;
    }
    OnList(request->text());
}

void E_MyQuestionPage::OnList(const std::string& reply) {
    std::optional<QuestionList> list = parseQuestionList(reply, Max_Count);
    // An unreadable reply sets the count to 0 of Max_Count, whereas a proper reply without
    // questions returns further down and leaves the label as it is.
    if (!list) {
        if (count) count->setText(EServiceConfigLoader::Get("ECurQuestion", {"0", std::to_string(Max_Count)}));
        return;
    }
    if (!list->hasQuestions) return;
    // The questions are moved out of list, so the count below has to be taken from mEDataList.
    mEDataList = std::move(list->questions);
    if (count)
        count->setText(EServiceConfigLoader::Get(
            "ECurQuestion", {std::to_string(mEDataList.size()), std::to_string(Max_Count)}));
    CreateItem();
}

void E_MyQuestionPage::CreateItem() {
    using C = EServiceConfigLoader;
    for (auto& item : mItems)
        if (item) engine::destroyNow(item.get());
    mItems.clear();
    // Serves as the offset of the next row while the rows are built and as the total height
    // afterwards, so it must start again at 0 with the rows gone.
    mHeight = 0;
    if (!mEQuestionItem || !mDragRoot) return;
    for (const EQuestionData& q : mEDataList) {
        engine::GameObject* go = engine::instantiate(*mEQuestionItem, mDragRoot->gameObject());
        go->setActive(true);
        go->transform().setLocalPosition({0, -mHeight, 0});
        go->transform().setLocalScale({1, 1, 1});
        // Question and answer texts are the player's and the service's words: plain text.
        setLabel(go, "QuestionTypeLabel", C::Get("EServer_GMPage_Question_Type" + q.questionTypeId));
        setLabel(go, "QuestionTypeText", gui::escapeMarkup(q.questionTitle));
        setLabel(go, "QuestionContentLabel", C::Get("EService_MyQuestion"));
        setLabel(go, "QuestionContentText", gui::escapeMarkup(q.questionText));
        setLabel(go, "QuestionAnswerLabel", C::Get("EService_GMAnser"));
        // An empty answer shows a fixed text from the settings in place of a blank.
        setLabel(go, "QuestionAnswerText",
                 q.answerText.empty() ? C::Get("EService_GMAnser_Text") : gui::escapeMarkup(q.answerText));
        auto place = [&](const char* name, float y) {
            if (gui::UILabel* l = labelAt(go, name)) {
                const auto p = l->transform().localPosition();
                l->transform().setLocalPosition({p.x, y, p.z});
            }
        };
        gui::UILabel* title = labelAt(go, "QuestionTypeText");
        gui::UILabel* content = labelAt(go, "QuestionContentText");
        gui::UILabel* answer = labelAt(go, "QuestionAnswerText");
        place("QuestionTypeLabel", -10);
        place("QuestionTypeText", -10);
        // The texts are set by now, so their heights can be used. A title 30 high puts the content
        // at -10 - 30 - 20 = -60, and a content 40 high then puts the answer at -100 -
        // mLabelSapce.
        const float contentY = -10 - (title ? static_cast<float>(title->height()) : 0) - 20;
        place("QuestionContentLabel", contentY);
        place("QuestionContentText", contentY);
        const float answerY = contentY - (content ? static_cast<float>(content->height()) : 0) - mLabelSapce;
        place("QuestionAnswerLabel", answerY);
        place("QuestionAnswerText", answerY);
        // Positions inside a row run downwards from 0, so the absolute value of answerY is the
        // depth at which the answer starts. Adding the answer's height and the spacing gives the
        // height of the whole row.
        mHeight += std::fabs(answerY) + (answer ? static_cast<float>(answer->height()) : 0) + mSpace;
        mItems.emplace_back(go);
    }
    if (engine::Transform* area = mDragRoot->parent()) {
        // The collider is enabled when the rows are at least as tall as its box, and disabled for
        // a shorter list, which already fits.
        if (auto* box = area->gameObject()->getComponent<engine::BoxCollider>())
            box->setEnabled(mHeight >= box->size().y);
    }
}

void E_MyQuestionPage::describe(engine::Fields& f) {
    f.ref("count", &E_MyQuestionPage::count)
        .ref("mNotice1", &E_MyQuestionPage::mNotice1)
        .ref("mNotice2", &E_MyQuestionPage::mNotice2)
        .ref("mEQuestionItem", &E_MyQuestionPage::mEQuestionItem)
        .ref("mDragRoot", &E_MyQuestionPage::mDragRoot);
}

}  // namespace features::social
