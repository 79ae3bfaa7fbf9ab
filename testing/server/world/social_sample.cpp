/*
 * Gives a sandbox account something to act on: two further accounts, a friendship, a mail with an
 * item and some titles. The first two are made in any world, while the mail and the titles depend
 * on the module being present. Each step looks for its own result first or relies on the called
 * world for that.
 */
#include "testing/server/world/social_sample.h"

#include <algorithm>

#include "protocol/module_props.pb.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/title_world.h"

namespace testserver {

namespace {

// The title table's titles and their kinds.
constexpr std::pair<std::int32_t, std::int32_t> kTitles[] = {{1, 1}, {21, 1}, {22, 1}, {23, 2}};

void addRole(GameWorld& world, const char* account, const char* name, std::int32_t roleId, std::int32_t level) {
    // An account that exists keeps its state, so a repeated run does not reset its level or
    // friends.
    if (world.account(account)) return;
    PlayerState role = sampleAccount(account, name, roleId);
    role.level = level;
    world.addAccount(std::move(role));
}

}  // namespace

void addSocialSample(GameWorld& world, const std::string& account) {
    // Returns before anything is added, so an unknown account leaves no stray friend behind.
    if (!world.account(account)) return;
    addRole(world, kSocialFriendAccount, "Lady Shu", kSocialFriendRoleId, 32);
    addRole(world, kSocialSuggestionAccount, "Lady Yan", kSocialSuggestionRoleId, 28);
    auto befriend = [](PlayerState& p, const std::string& other) {
        if (std::find(p.friends.begin(), p.friends.end(), other) == p.friends.end()) p.friends.push_back(other);
    };
    world.editAccount(kSocialFriendAccount, [&](PlayerState& p) { befriend(p, account); });
    const bool withMail = world.module("mail") != nullptr;
    world.editAccount(account, [&](PlayerState& p) {
        befriend(p, kSocialFriendAccount);
        if (!withMail) return;
        const bool sent = std::any_of(p.mail.begin(), p.mail.end(), [](const Mail& m) {
            return std::any_of(m.attachments.begin(), m.attachments.end(),
                               [](const BagItem& item) { return item.itemId == kSocialMailItem; });
        });
        if (sent) return;
        Mail mail;
        // Takes the next free id: mails 3 and 7 give 8, an empty mailbox gives 1.
        std::int32_t highest = 0;
        for (const Mail& m : p.mail) highest = std::max(highest, m.id);
        mail.id = highest + 1;
        mail.type = 1;
        mail.title = "Tea from the Empress Dowager";
        mail.text = "The Empress Dowager sends you jasmine tea for your diligence.";
        mail.sendTimeMs = world.settings().serverTimeMs;
        mail.attachments = {BagItem{0, module_props::DROP_TYPE_PROPS, kSocialMailItem, kSocialMailItemCount}};
        p.mail.push_back(std::move(mail));
    });
    if (auto* titles = dynamic_cast<TitleWorld*>(world.module("titles"))) {
        // Of the four titles, 1 and 21 are in kSocialOwnedTitles and are added under the account.
        for (const auto& [id, kind] : kTitles) {
            const bool owned = std::find(std::begin(kSocialOwnedTitles), std::end(kSocialOwnedTitles), id) !=
                               std::end(kSocialOwnedTitles);
            titles->addTitle(id, kind, owned ? account : std::string{});
        }
    }
}

}  // namespace testserver
