// The texts of a mail as the mailbox shows them: most system mails carry no text of their own,
// so the title, sender and body come from text templates chosen by the mail's type and sub-type
// and filled with the parameters the server packs into the content (joined with ';'). Text a
// player wrote (a player mail's subject and body, a sender's name) is escaped before it is
// wrapped in the client's colour markup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace module_mail {
class PBMailInfo;
}

namespace features::social {

struct MailTexts {
    std::string listTitle, listSender, popupTitle, popupBody;
};

// The mail types the server sends (`eMailType`), spelled as the schema names them.
enum class eMailType : std::uint32_t {
    EM_TYPE_SYSTEM = 1,
    EM_TYPE_PLAYER = 2,
    EM_TYPE_AUCTION = 3,
    EM_TYPE_ARENA = 4,
    EM_TYPE_PLUNDER = 7,
    EM_TYPE_CHARGE = 8,
    EM_TYPE_GUILD = 10,
    EM_TYPE_YUANXIAO = 11,
    EM_TYPE_IMPERIAL = 12,
    EM_TYPE_GENERAL = 13,
    EM_TYPE_YYACTIVE_RANK = 14,
    EM_TYPE_XIAOHAO = 15,
    EM_TYPE_TOWER_VEIN = 19,
    EM_TYPE_AETS_EXAM_RANK = 20,
    EM_TYPE_SNOWMAN = 21,
    EM_TYPE_DAILY_MATCH = 37,
    EM_TYPE_KNOCKOUT_MATCH = 38,
    EM_TYPE_FINAL_MATCH = 39,
    EM_TYPE_WORLD_BOSS = 40,
    EM_TYPE_GLOBAL_DAILY_MATCH = 42,
    EM_TYPE_GLOBAL_KNOCKOUT_MATCH_84 = 43,
    EM_TYPE_GLOBAL_KNOCKOUT_MATCH_42 = 44,
    EM_TYPE_GLOBAL_KNOCKOUT_MATCH_21 = 45,
    EM_TYPE_MAKE_DUMPLING = 48,
};

class MailTextBuilder {
public:
    // The four texts of the mail, from the text table and (for the plunder, general and consume
    // mails) the item, task and consume-award tables.
    static MailTexts texts(const module_mail::PBMailInfo& mail);

    // The key suffix of a sub-type: its decimal text, "1" for 0.
    static std::string subKey(std::uint32_t subType);
    // The localized text of the key with {0}, {1}, ... filled; a template that needs more
    // arguments than given logs the error and gives the empty text.
    static std::string Format(const std::string& key, const std::vector<std::string>& args);
    // The colour tag of an item quality in a plunder mail.
    static std::string qualityTag(int itemColor);
    // The time label's text of a mail sent at `sendTimeMs`, seen at `nowMs`.
    static std::string age(std::uint64_t sendTimeMs, std::int64_t nowMs);
};

}  // namespace features::social
