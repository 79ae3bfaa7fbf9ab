// Customer service: the service settings file (every caption, the two question-service
// addresses and the list size), the contact screen "panels/EServicePopup" and the question
// screen "panels/EServiceQuestonPopup" with its form, which submits a question, and its list of
// the player's earlier questions and the answers. The question service is reached only on an
// allowed HTTPS host (or the loopback test peer) with a time-out; log lines carry neither the
// addresses' queries, the user id, the role name nor the question texts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mono_base.h"
#include "core/singleton.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Transform;
}
namespace gui {
class UIButton;
class UIInput;
class UILabel;
class UISprite;
class UIWidget;
}  // namespace gui

namespace features::social {

// The service settings, read once per process from "gameconfig/serviceConfig.txt" in the
// persistent folder (the data folder's "assets/", where the first start copies the shipped
// settings). Until they are read every text shows its key.
class EServiceConfigLoader : public core::Singleton<EServiceConfigLoader> {
public:
    static constexpr const char* kFile = "gameconfig/serviceConfig.txt";
    // The file's path; empty without a data folder.
    static std::filesystem::path path();
    static constexpr double kLoadSeconds = 5.0;
    using Dict = std::map<std::string, std::string, std::less<>>;

    // key=value lines, both trimmed, split at the first '='; "//" lines, lines without '=' and
    // empty keys or values are skipped; "\n" in a value is a line break; later keys win.
    static Dict parse(std::string_view text);
    // Starts reading the file (at most kLoadSeconds); `done` runs in every case.
    static void Load(std::function<void()> done);
    static std::string Get(std::string_view key);
    static std::string Get(std::string_view key, const std::vector<std::string>& values);
    static std::string Get(std::string_view key, int index);
    static bool loaded() { return Instance().m_dict.has_value(); }
    static void setDict(Dict dict) { Instance().m_dict = std::move(dict); }

private:
    std::optional<Dict> m_dict;
};

// The reading of the settings file: a routine on its own object, destroyed when it ends.
class EServiceConfigLoading : public engine::Behaviour {
public:
    double mOutTime = 0;
    void update() override;
    engine::Routine run(std::string url, std::string path, std::function<void()> done);
};

struct EQuestionData {
    std::string questionTypeId, questionTitle, typeOptionId, gameAccount, gameRole, gameServer,
        questionText, answerText, askTime, answerTime;
};

// Every byte of the UTF-8 text as "%xx" in lower-case hex.
std::string eServiceUrlEncode(std::string_view text);

// The values a question request carries.
struct EQuestionIdentity {
    std::string userId, roleName, gameId, serverId;
};
std::string questionSubmitUrl(const std::string& base, int type, const std::string& typeName,
                              const EQuestionIdentity& who, const std::string& content,
                              const std::string& title);
std::string questionListUrl(const std::string& base, const EQuestionIdentity& who);
// The toast key of a form that cannot be sent, empty when it can.
std::string questionFormProblem(const std::string& title, const std::string& content);
// Whether a submit answer accepted the question; nothing when it is not a JSON object with a
// whole-number "result".
std::optional<bool> questionAccepted(const std::string& reply);
// The questions of a list answer, the first `maxCount` in document order; nothing when the
// answer is not a "redbarrow" document; an empty list when it has no questions element.
struct QuestionList {
    bool hasQuestions = false;  // false: the document has no questions to show (keep the list)
    std::vector<EQuestionData> questions;
};
std::optional<QuestionList> parseQuestionList(const std::string& xml, int maxCount);
// "EService_Max_Count", or 20 (with a warning) when it is not a positive whole number.
int questionMaxCount();

class EServicePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/EServicePopup";

    engine::Ref<gui::UILabel> mUITitle;
    engine::Ref<engine::GameObject> mContentItem1, mContentItem2, mBtnCallGM, mBtnClose;
    std::vector<engine::Ref<engine::GameObject>> mBlocks;

    void CallGM();
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;
};

class E_GMPage : public core::MonoBase {
public:
    engine::Ref<gui::UIButton> mQuestionTypeBtn1, mQuestionTypeBtn2, mQuestionTypeBtn3, mCommitBtn;
    engine::Ref<gui::UIInput> mQuestionTitleInput, mQuestionContentInput;
    int quetionType = 1;

    void selectType(int type);
    // Checks and sends the form; false when nothing was sent.
    bool onCommtit();
    void start() override;
    void onEnable() override;
    static void describe(engine::Fields& f);

private:
    engine::Routine submit(std::string url);
    bool m_pending = false;
};

class E_MyQuestionPage : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> count, mNotice1, mNotice2;
    engine::Ref<engine::GameObject> mEQuestionItem;
    engine::Ref<engine::Transform> mDragRoot;
    int Max_Count = 20;
    std::vector<EQuestionData> mEDataList;
    std::vector<engine::Ref<engine::GameObject>> mItems;
    float mHeight = 0;
    static constexpr float mSpace = 20;
    static constexpr float mLabelSapce = 5;

    void awake() override;
    void start() override;
    void OnList(const std::string& reply);
    void CreateItem();
    static void describe(engine::Fields& f);

private:
    engine::Routine fetch(std::string url);
};

class EServiceQuestonPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/EServiceQuestonPopup";
    enum TabIndex { Default = 0, TabGM = 1, TabMyQuestion = 2 };

    engine::Ref<gui::UILabel> mTitle, mTab1Label, mTab2Label;
    engine::Ref<engine::GameObject> mTab1, mTab2, mGMPage, mQuestionPage, mBtnClose;

    void SelectTab(int tab);
    int tab() const { return m_tab; }
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    int m_tab = Default;
};

}  // namespace features::social
