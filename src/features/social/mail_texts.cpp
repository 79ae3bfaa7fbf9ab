/*
 * Works out the four texts of a mail: title and sender for the list row, title and body for the
 * popup. The mail type picks a family of language keys, the sub-type usually picks the numbered
 * variant, and the content supplies the parameters for the body. Templated bodies go through
 * Format, which checks the parameters against the pattern first. Types with special parameters
 * replace the body, or one title, after the common path has run, and a type without a case of its
 * own falls through to the default texts.
 */
#include "features/social/mail_texts.h"

#include <charconv>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/log.h"
#include "features/activities/task_config.h"
#include "features/events/award_consume_active_config.h"
#include "features/items/item_config.h"
#include "gui/markup_escape.h"
#include "protocol/module_mail.pb.h"

namespace features::social {

namespace {

using core::LanguageUtil;

// Empty parts are kept so that later ones hold their positions: "a;;b" gives "a", "" and "b", and
// "a;" gives "a" and "". Empty content gives no parts at all, not one empty part.
std::vector<std::string> splitParts(const std::string& content) {
    std::vector<std::string> parts;
    if (content.empty()) return parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = content.find(';', from);
        parts.push_back(content.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return parts;
}

// A whole 32-bit number, or 0 (the mail's parameter is not a number).
int32_t toInt(const std::string& text, bool* ok = nullptr) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text: "12" and "-3" pass, while "12a" and an empty text fail.
    // Since failure also yields 0, a caller that must tell it from a real 0 passes ok.
    const bool good = ec == std::errc() && ptr == end && !text.empty();
    if (ok) *ok = good;
    return good ? value : 0;
}

// The mail's own text is escaped so that brackets in it are not read as markup; the language text
// is returned as it is, so tags in it still work.
std::string orText(const std::string& own, const std::string& key) {
    return own.empty() ? LanguageUtil::Get(key) : gui::escapeMarkup(own);
}

// The highest placeholder index a template uses, or -1.
int highestPlaceholder(const std::string& text) {
    int highest = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        // A doubled brace is a literal one, so both are skipped: "{0} of {2}" gives 2, while
        // "{{1}}" gives -1.
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        int value = 0;
        bool digits = false;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            value = value * 10 + (text[j] - '0');
            digits = true;
            ++j;
        }
        if (digits && j < text.size() && text[j] == '}') highest = std::max(highest, value);
    }
    return highest;
}

// The content is a single item id here, not a list of parts. The pattern receives the item's name
// as {0} and its colour tag as {1}. A bad id or an unknown item gives an empty body.
std::string plunderBody(const std::string& key, const std::string& content) {
    bool ok = false;
    const int32_t itemId = toInt(content, &ok);
    if (!ok) {
        engine::Log::warning("mail: a plunder mail whose content is not an item id");
        return {};
    }
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto item = items ? items->getItemConfigData(itemId) : nullptr;
    if (!item) return {};
    return MailTextBuilder::Format(key, {item->ItemName, MailTextBuilder::qualityTag(item->ItemColor)});
}

// A missing table or row gives an empty string, which the caller then passes on as the parameter.
std::string taskDescription(int32_t id) {
    auto loader = config::ProtoManager::Instance().getProto<activities::TaskConfig>();
    auto row = loader ? loader->getRecord(id) : nullptr;
    return row ? row->desc() : std::string();
}

std::string consumeTitle(int32_t id) {
    auto loader = config::ProtoManager::Instance().getProto<events::AwardConsumeActiveConfig>();
    auto row = loader ? loader->getRecord(id) : nullptr;
    return row ? row->explaintitle() : std::string();
}

}  // namespace

std::string MailTextBuilder::subKey(std::uint32_t subType) {
    // An unset sub-type reads as 0 in protobuf and shares the texts of sub-type 1, so keys are
    // numbered from 1.
    return subType == 0 ? "1" : std::to_string(subType);
}

std::string MailTextBuilder::Format(const std::string& key, const std::vector<std::string>& args) {
    const std::string pattern = LanguageUtil::Get(key);
    const int highest = highestPlaceholder(pattern);
    // Indices start at 0, so a pattern whose highest is {2} needs three parameters. With only two,
    // 2 >= 2 holds: the error is logged and the body stays empty, and formatComposite is not
    // called. Surplus parameters are accepted.
    if (highest >= static_cast<int>(args.size())) {
        engine::Log::error("mail: the text " + key + " needs " + std::to_string(highest + 1) +
                           " parameters, the mail holds " + std::to_string(args.size()));
        return {};
    }
    return LanguageUtil::formatComposite(pattern, args);
}

// Gives an opening colour tag only, to be placed before the text it colours. Values outside 2 to 6
// get grey.
std::string MailTextBuilder::qualityTag(int itemColor) {
    switch (itemColor) {
        case 2: return "[00ff00]";
        case 3: return "[00b4ff]";
        case 4: return "[c800ff]";
        case 5: return "[ff5000]";
        case 6: return "[ff0000]";
        default: return "[646464]";
    }
}

std::string MailTextBuilder::age(std::uint64_t sendTimeMs, std::int64_t nowMs) {
    const std::int64_t ms = nowMs - static_cast<std::int64_t>(sendTimeMs);
    // Whole days are counted by division, and a send time ahead of the client's clock counts as 0
    // days. 29 days still reads as days, 30 days becomes 1 month and 65 days becomes 2, a month
    // being taken as 30 days.
    const std::int64_t days = ms > 0 ? ms / 86'400'000 : 0;
    std::string text;
    if (days == 0) {
        text = LanguageUtil::Get("Arena_Time_Ago");
    } else if (days <= 29) {
        text = LanguageUtil::Get("Arena_Day_Ago", {std::to_string(days)});
    } else {
        text = LanguageUtil::Get("Arena_Month_Ago", {std::to_string(days / 30)});
    }
    return "[c18b6b]" + text;
}

MailTexts MailTextBuilder::texts(const module_mail::PBMailInfo& mail) {
    using T = eMailType;
    const std::string s = subKey(mail.sub_type());
    const std::string& content = mail.content();
    const std::vector<std::string> parts = splitParts(content);
    auto tr = [](const std::string& key) { return LanguageUtil::Get(key); };
    // A templated type: its title and sender keys, and the body from the parts.
    auto templated = [&](const std::string& stem, const std::string& nameKey) {
        MailTexts t;
        t.listTitle = t.popupTitle = tr(stem + "_Tittle" + s);
        t.listSender = tr(nameKey);
        t.popupBody = Format(stem + "_Content" + s, parts);
        return t;
    };
    // These types have one set of texts: the sub-type and the content are both ignored.
    auto fixed = [&](const std::string& title, const std::string& name, const std::string& body) {
        return MailTexts{tr(title), tr(name), tr(title), tr(body)};
    };
    // The content is passed whole as {0}, so a semicolon in it does not split it. The match types
    // that use this share one sender name.
    auto global = [&](const std::string& stem) {
        MailTexts t;
        t.listTitle = t.popupTitle = tr(stem + "_Tittle" + s);
        t.listSender = tr("MailGlobalDailyMatch_Name");
        t.popupBody = Format(stem + "_Content" + s, {content});
        return t;
    };
    switch (static_cast<T>(mail.mailtype())) {
        case T::EM_TYPE_SYSTEM:
            // The values follow the order of MailTexts: list title, sender, popup title, body.
            // Without a subject, the list and the popup fall back to different titles.
            return {orText(mail.subject(), "MailDefault_Tittle" + s), tr("MailSystem_Name"),
                    orText(mail.subject(), "MailSystem_Tittle" + s),
                    orText(content, "MailSystem_Content" + s)};
        case T::EM_TYPE_PLAYER: {
            // A player's mail has no fallback texts, so an empty subject stays empty. The sender's
            // colour tag is added after escaping, as it would otherwise be escaped too.
            const std::string subject = gui::escapeMarkup(mail.subject());
            return {subject, "[00800f]" + gui::escapeMarkup(mail.rolenamefrom()), subject,
                    gui::escapeMarkup(content)};
        }
        case T::EM_TYPE_AUCTION: return templated("MailAuction", "MailAuction_Name");
        case T::EM_TYPE_ARENA: return templated("MailArena", "MailArena_Name");
        case T::EM_TYPE_PLUNDER: {
            MailTexts t = templated("MailPlunder", "MailPlunder_Name");
            // The parts alone do not make this body, so it is replaced by one built from the
            // item's record.
            t.popupBody = plunderBody("MailPlunder_Content" + s, content);
            return t;
        }
        case T::EM_TYPE_CHARGE: return templated("MailCharge", "MailCharge_Name");
        case T::EM_TYPE_GUILD: return templated("MailGuild", "MailGuild_Name");
        case T::EM_TYPE_YUANXIAO: return templated("MailYuanxiao", "MailYuanxiao_Name");
        case T::EM_TYPE_IMPERIAL: {
            MailTexts t = templated("MailImperialexam", "MailImperialexam_Name");
            // Only the row's title changes; the popup keeps the MailImperialexam title.
            t.listTitle = tr("MailExamRank_Tittle" + s);
            return t;
        }
        case T::EM_TYPE_GENERAL: {
            MailTexts t = templated("MailQitian", "MailQitian_Name");
            // Sub-types 0 and 1 both give "1" here. The first part is a task id, and the body
            // shows that task's description in place of the number.
            if (s == "1") {
                t.popupBody = Format("MailQitian_Content" + s,
                                     {taskDescription(parts.empty() ? 0 : toInt(parts[0]))});
            }
            return t;
        }
        case T::EM_TYPE_YYACTIVE_RANK:
            return templated("MailXinFuChongBang", "MailXinFuChongBang_Name");
        case T::EM_TYPE_XIAOHAO: {
            MailTexts t = templated("MailXiaoHao", "MailXiaoHao_Name");
            // In this variant the first part is a record id, replaced by the title of that record.
            if (s == "2") {
                t.popupBody = Format("MailXiaoHao_Content" + s,
                                     {consumeTitle(parts.empty() ? 0 : toInt(parts[0]))});
            }
            return t;
        }
        case T::EM_TYPE_TOWER_VEIN:
            return fixed("Mail_Tower_Title", "Mail_Tower_Name", "Mail_Tower_Contrnt");
        case T::EM_TYPE_AETS_EXAM_RANK: {
            MailTexts t{tr("MailExamRank_Tittle"), tr("MailExam_Name"), tr("MailExamRank_Tittle"), {}};
            const int32_t rank = toInt(content);
            // A negative rank selects a text without parameters; otherwise the rank becomes {0},
            // so "12" fills MailExamRank_Content1 with 12.
            t.popupBody = rank < 0 ? tr("MailExamRank_Content2")
                                   : Format("MailExamRank_Content1", {std::to_string(rank)});
            return t;
        }
        case T::EM_TYPE_SNOWMAN:
            return fixed("Mail_Snow_Title", "Mail_Snow_Name", "Mail_Snow_Contrnt");
        case T::EM_TYPE_DAILY_MATCH: return templated("MailDailyMatch", "MailDailyMatch_Name");
        case T::EM_TYPE_KNOCKOUT_MATCH:
            return templated("MailKnockOutMatch", "MailKnockOutMatch_Name");
        case T::EM_TYPE_FINAL_MATCH: {
            MailTexts t = templated("MailFinalMatch", "MailFinalMatch_Name");
            const std::string first = parts.empty() ? "xxx" : parts[0];
            const std::string second = parts.size() > 1 ? parts[1] : "0";
            t.popupBody = Format("MailFinalMatch_Content" + s, {first, tr("RankCN" + second)});
            return t;
        }
        case T::EM_TYPE_WORLD_BOSS: return templated("MailWorldBoss", "MailWorldBoss_Name");
        case T::EM_TYPE_GLOBAL_DAILY_MATCH: return global("MailGlobalDailyMatch");
        case T::EM_TYPE_GLOBAL_KNOCKOUT_MATCH_84: return global("MailGlobalKnockoutMatch84");
        case T::EM_TYPE_GLOBAL_KNOCKOUT_MATCH_42: return global("MailGlobalKnockoutMatch42");
        case T::EM_TYPE_GLOBAL_KNOCKOUT_MATCH_21: return global("MailGlobalKnockoutMatch21");
        case T::EM_TYPE_MAKE_DUMPLING:
            return fixed("Mail_Snow_Title_Jiaozi", "Mail_Snow_Name_Jiaozi", "Mail_Snow_Contrnt_Jiaozi");
    }
    // Reached by types with no case above. The subject and content are shown if the mail has them,
    // and a named sender gets the same colour as in a player's mail.
    const std::string sender = mail.rolenamefrom().empty()
                                   ? tr("MailDefault_Name")
                                   : "[00800f]" + gui::escapeMarkup(mail.rolenamefrom());
    return {orText(mail.subject(), "MailDefault_Tittle" + s), sender,
            orText(mail.subject(), "MailDefault_Tittle" + s),
            orText(content, "MailDefault_Content" + s)};
}

}  // namespace features::social
