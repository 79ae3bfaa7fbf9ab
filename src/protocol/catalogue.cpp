/*
 * Answers which message ids exist, which body each carries and in which direction it travels, from
 * two sources. The first is a catalogue built once from the protobuf descriptors of the listed
 * schema files; schemaFiles, messageIds and findId read it. The second is the table from idTable,
 * which idEntries searches; bodyEntry, bodyType and describeId build on that search and do not
 * touch the catalogue. One id may have several entries in either source, so lookups return groups,
 * and bodyEntry uses the direction to choose within a group.
 */
#include "protocol/catalogue.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/log.h"
#include "protocol/id_table.h"
#include "protocol/catalogue.pb.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_active_battle.pb.h"
#include "protocol/module_active_yy.pb.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_arts_exam.pb.h"
#include "protocol/module_auction.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_bitch.pb.h"
#include "protocol/module_boss.pb.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_change_info.pb.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_christmas_tree.pb.h"
#include "protocol/module_consume_rank.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_dumpling.pb.h"
#include "protocol/module_fashion.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_find_emperor.pb.h"
#include "protocol/module_friend.pb.h"
#include "protocol/module_government.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/module_guqin.pb.h"
#include "protocol/module_harem.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_hyperlink.pb.h"
#include "protocol/module_invitecode.pb.h"
#include "protocol/module_jewel.pb.h"
#include "protocol/module_kungfuexam.pb.h"
#include "protocol/module_mail.pb.h"
#include "protocol/module_palace.pb.h"
#include "protocol/module_pet.pb.h"
#include "protocol/module_plunder.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_qing_liang_tai.pb.h"
#include "protocol/module_rank.pb.h"
#include "protocol/module_red_packet.pb.h"
#include "protocol/module_report.pb.h"
#include "protocol/module_shiqin.pb.h"
#include "protocol/module_shop.pb.h"
#include "protocol/module_snowman.pb.h"
#include "protocol/module_task.pb.h"
#include "protocol/module_title.pb.h"
#include "protocol/module_tower.pb.h"
#include "protocol/module_xinji.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "protocol/pb_gsa.pb.h"

namespace protocol {

namespace gp = google::protobuf;

namespace {

// Each file is reached through one of its own types, which also keeps its generated code in a
// linked program: a static library member that nothing names would be left out, and its
// descriptors with it.
std::vector<const gp::FileDescriptor*> collectFiles() {
    // A schema file missing from this list is missing from schemaFiles, and its ids from
    // messageIds and findId. The order here is also the order of the ids.
    return {
        catalogue::Direction_descriptor()->file(),
        err_code::eErrCode_descriptor()->file(),
        module_define::E_NOTIFY_TYPE_descriptor()->file(),
        module_props::MSGID_MODULE_PROPS_descriptor()->file(),
        module_drop::PBDropList::descriptor()->file(),
        module_fight::PBFightReport::descriptor()->file(),
        module_report::PBMsgReport::descriptor()->file(),
        module_battle::MSGID_MODULE_BATTLE_descriptor()->file(),
        module_card_luck::MSGID_MODULE_CARD_LUCK_descriptor()->file(),
        module_xinji::MSGID_MODULE_XINJI_descriptor()->file(),
        module_change_info::MSGID_MODULE_CHANGE_INFO_descriptor()->file(),
        module_government::MSGID_MODULE_GOVERNMENT_descriptor()->file(),
        module_hero::MSGID_MODULE_HERO_descriptor()->file(),
        module_jewel::MSGID_MODULE_JEWEL_descriptor()->file(),
        module_pet::MSGID_MODULE_PET_descriptor()->file(),
        module_fashion::MSGID_MODULE_FASHION_descriptor()->file(),
        module_title::MSGID_MODULE_TITLE_descriptor()->file(),
        module_active::MSGID_MODULE_ACTIVE_descriptor()->file(),
        module_christmas_tree::MSGID_MODULE_CHRISTMAS_TREE_descriptor()->file(),
        module_snowman::MSGID_MODULE_SNOWMAN_descriptor()->file(),
        module_dumpling::MSGID_MODULE_DUMPLING_descriptor()->file(),
        module_task::MSGID_MODULE_TASK_descriptor()->file(),
        module_charge::MSGID_MODULE_CHARGE_descriptor()->file(),
        module_hyperlink::MSGID_MODULE_HYPERLINK_descriptor()->file(),
        module_chat::MSGID_MODULE_CHAT_descriptor()->file(),
        module_red_packet::MSGID_MODULE_RED_PACKET_descriptor()->file(),
        module_guqin::MSGID_MODULE_GUQIN_descriptor()->file(),
        module_qing_liang_tai::MSGID_MODULE_QING_LIANG_TAI_descriptor()->file(),
        module_invitecode::MSGID_MODULE_INVITE_CODE_descriptor()->file(),
        module_core::MSGID_MODULE_CORE_descriptor()->file(),
        module_mail::MSGID_MODULE_MAIL_descriptor()->file(),
        module_friend::MSGID_MODULE_FRIEND_descriptor()->file(),
        module_active_battle::MSGID_MODULE_ACTIVEBATTLE_descriptor()->file(),
        module_active_yy::MSGID_MODULE_ACTIVE_YY_descriptor()->file(),
        module_shop::MSGID_MODULE_SHOP_descriptor()->file(),
        module_auction::MSGID_MODULE_AUCTION_descriptor()->file(),
        module_rank::MSGID_MODULE_RANK_descriptor()->file(),
        module_consume_rank::MSGID_MODULE_WORLD_CONSUME_RANK_descriptor()->file(),
        module_arena::MSGID_MODULE_ARENA_descriptor()->file(),
        module_plunder::MSGID_MODULE_PLUNDER_descriptor()->file(),
        module_guild::MSGID_MODULE_GUILD_descriptor()->file(),
        module_guild_match::MSGID_MODULE_GUILD_MATCH_descriptor()->file(),
        pb_ggm::MSGID_MODULE_GLOBAL_GUILD_MATCH_descriptor()->file(),
        pb_gsa::MSGID_MODULE_GLOBAL_SINGLE_ARENA_descriptor()->file(),
        module_boss::MSGID_MODULE_BOSS_descriptor()->file(),
        module_palace::MSGID_MODULE_PALACE_descriptor()->file(),
        module_harem::MSGID_MODULE_HAREM_descriptor()->file(),
        module_find_emperor::MSGID_MODULE_FIND_EMPEROR_descriptor()->file(),
        module_shiqin::MSGID_MODULE_SHIQIN_descriptor()->file(),
        module_bitch::MSGID_MODULE_BITCH_descriptor()->file(),
        module_kungfuexam::MSGID_MODULE_KUNGFUEXAM_descriptor()->file(),
        module_arts_exam::MSGID_MODULE_ARTS_EXAM_descriptor()->file(),
        module_tower::MSGID_MODULE_TOWER_descriptor()->file(),
    };
}

// Values other than the two named directions become Unknown, so a caller has to expect an id
// without a stated direction.
Direction toDirection(catalogue::Direction direction) {
    switch (direction) {
        case catalogue::TO_SERVER:
            return Direction::ToServer;
        case catalogue::TO_CLIENT:
            return Direction::ToClient;
        default:
            return Direction::Unknown;
    }
}

// Returns null in two cases: the member has no body option, which is normal and silent, or the
// option names a message that the generated pool does not know, which is logged. The id is
// catalogued either way.
const gp::Descriptor* resolveBody(const gp::EnumValueDescriptor& member) {
    const gp::EnumValueOptions& options = member.options();
    if (!options.HasExtension(catalogue::body)) return nullptr;
    std::string name = options.GetExtension(catalogue::body);
    // A plain name is a message of the enumeration's own package.
    if (name.find('.') == std::string::npos) name = member.file()->package() + "." + name;
    const gp::Descriptor* body = gp::DescriptorPool::generated_pool()->FindMessageTypeByName(name);
    if (body == nullptr) {
        engine::Log::errorf("protocol: {} names the body class {}, which no schema defines",
                            member.full_name(), name);
    }
    return body;
}

// The descriptor side of the lookups, filled completely by its constructor and constant
// afterwards. The ids stand in file order, then in the order of the enumerations and their
// members.
struct Catalogue {
    std::vector<const gp::FileDescriptor*> files;
    std::vector<IdInfo> ids;
    // Maps an id to positions in ids rather than to pointers, because the vector moves its
    // elements as it grows during construction. It is a multimap since several members may share
    // one number.
    std::multimap<MessageId, std::size_t> byValue;

    Catalogue() : files(collectFiles()) {
        for (const gp::FileDescriptor* file : files) {
            for (int e = 0; e < file->enum_type_count(); ++e) {
                const gp::EnumDescriptor* enumeration = file->enum_type(e);
                // Matches the prefix at position 0 only, so the other enumerations of a file add
                // no ids. Only enumerations at the top level of a file are visited, not those
                // nested in messages.
                if (enumeration->name().rfind("MSGID_", 0) != 0) continue;
                for (int v = 0; v < enumeration->value_count(); ++v) {
                    const gp::EnumValueDescriptor* member = enumeration->value(v);
                    IdInfo info;
                    info.id = static_cast<MessageId>(member->number());
                    info.member = member;
                    info.body = resolveBody(*member);
                    info.direction = toDirection(member->options().GetExtension(catalogue::dir));
                    // Has to come before the push_back: the present size is the position that the
                    // new entry is about to take.
                    byValue.emplace(info.id, ids.size());
                    ids.push_back(info);
                }
            }
        }
    }
};

// Built on the first call and kept until the program ends. The language makes this initialization
// happen once even when threads arrive together, and the object is const, so readers need no lock.
const Catalogue& theCatalogue() {
    static const Catalogue instance;
    return instance;
}

}  // namespace

const std::vector<const gp::FileDescriptor*>& schemaFiles() {
    return theCatalogue().files;
}

const std::vector<IdInfo>& messageIds() {
    return theCatalogue().ids;
}

// The pointers lead into the static catalogue, whose ids no longer change, so they stay valid
// after the returned vector is gone. Members with the same number come in catalogue order; an
// unknown id gives an empty vector.
std::vector<const IdInfo*> findId(MessageId id) {
    const Catalogue& catalogue = theCatalogue();
    std::vector<const IdInfo*> found;
    auto [first, last] = catalogue.byValue.equal_range(id);
    for (auto it = first; it != last; ++it) found.push_back(&catalogue.ids[it->second]);
    return found;
}

// Relies on the table being sorted by id, since both searches are binary. With the ids 3, 5, 5, 9,
// a search for 5 gives the two middle entries; for 4 both searches stop at the first 5 and the
// span is empty.
std::span<const IdEntry> idEntries(MessageId id) {
    const std::span<const IdEntry> table = idTable();
    auto first = std::lower_bound(table.begin(), table.end(), id,
                                  [](const IdEntry& e, MessageId v) { return e.id < v; });
    auto last = std::upper_bound(first, table.end(), id,
                                 [](MessageId v, const IdEntry& e) { return v < e.id; });
    return {first, last};
}

// With a stated direction, an entry of that direction wins, then the first entry without a
// direction; an entry of the opposite direction is not used as a substitute. With Unknown, a
// result comes back only if all entries with a body name the same one. If id 7 has body A to the
// server and B to the client, ToServer gives A and Unknown gives null; were both A, Unknown would
// give the first entry.
const IdEntry* bodyEntry(MessageId id, Direction direction) {
    const IdEntry* unstated = nullptr;
    const IdEntry* only = nullptr;
    bool ambiguous = false;
    for (const IdEntry& entry : idEntries(id)) {
        // Entries without a body are passed over, so they neither hide a later entry nor make the
        // id ambiguous.
        if (entry.body == nullptr) continue;
        if (direction != Direction::Unknown && entry.direction == direction) return &entry;
        if (entry.direction == Direction::Unknown && unstated == nullptr) unstated = &entry;
        // Bodies are compared as text, each with the first one found. That is enough, because two
        // bodies that differ cannot both equal the first.
        if (only != nullptr && std::strcmp(only->body, entry.body) != 0) ambiguous = true;
        if (only == nullptr) only = &entry;
    }
    if (direction != Direction::Unknown) return unstated;
    return ambiguous ? nullptr : only;
}

// Null covers an id that is not in the table, one without a body and one whose body the direction
// does not settle; a caller cannot tell these apart from the result.
const gp::Descriptor* bodyType(MessageId id, Direction direction) {
    const IdEntry* entry = bodyEntry(id, direction);
    return entry == nullptr ? nullptr : entry->descriptor();
}

// Made for readable output: an id absent from the table gives "message 912", and one with two
// entries gives "FIRST or SECOND (7)". The direction is not considered, so the names of both
// directions appear.
std::string describeId(MessageId id) {
    const std::span<const IdEntry> found = idEntries(id);
    if (found.empty()) return fmt::format("message {}", id);
    std::string names;
    for (const IdEntry& entry : found) {
        if (!names.empty()) names += " or ";
        names += entry.member;
    }
    return fmt::format("{} ({})", names, id);
}

}  // namespace protocol
