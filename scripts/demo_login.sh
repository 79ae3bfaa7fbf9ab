#!/bin/sh
# The main road end to end: starts the test server on a loopback port it picks itself, with a
# server list that names it and every feature world (--world all), then runs the client headless
# through start-up, the login screen, the platform login, the server list and enter game, until
# the role is logged on and the home screen shows with its bars, and the HUD's team button opens
# the hero team, which the back key closes, and the bag button opens the bag, where an item opens
# its detail popup (the back key closes both); then from the home screen into the
# campaign and through a won battle, whose pass the server checks by computing the battle itself.
# Usage: scripts/demo_login.sh BUILD_DIR [ROAD], one of (campaign when none is given):
#   campaign      from the home screen into the campaign and through a won battle
#   reconnect     the campaign road with the connection dropped by the server once it answered
#                 the battle's entry: the client reconnects in its session for the pass
#   session_lost  the same with a server that keeps no session over the drop: the pass is
#                 refused, and the session-end prompt's OK returns to the login screen
#   login         stop at the home screen
#   new_role      an account without a role, through role creation to the new player's road (the
#                 stage picker, the first stage's story and guide, the first battle won and the
#                 next guide)
#   first_battle  the same with the first battle played before role creation (its opening story
#                 text checked)
#   arena         from the home screen through the PvP hub into the arena and a replayed fight
#   arena_more    the arena with ten teams on its ladder and ten past fights: the ladder dragged
#                 to its tenth team, which is fought, and the fight log dragged to its tenth line,
#                 whose report is fetched by id and replayed
#   gsa           from the PvP hub into the cross-server arena, signed up, a score fight replayed
#                 with its result
#   gsa_knockout  the cross-server arena once its score phase is over (--gsa-passed 600): the
#                 last 32's rows and the own match's popup
#   gsa_quarter   the same in the last eight (--gsa-passed 1860): the bracket of the last eight
#   ranks_quiz    the home's rank lists with a second tab, then the PvP hub's quiz: two questions
#                 answered and the quiz's summary
#   challenges    the PvP hub's world boss fought and inspired with gold and a token, and the
#                 military exam's fight won, then the
#                 tower's first floor and box, its chapter's vein held by another player (her
#                 role card, the formation popup) and the chapter swept, and the hunt's first
#                 node through the task popup, and its jigsaw popup
#   palace        the home's palace button into the own palaces: a heroine assigned, a run started,
#                 a rival searched and robbed with the replay, the robbed palace's line and the
#                 others' "cannot rob", the operation log's actor cards, the keepsake tab and
#                 the secret realm's battle information
#   pets          the side bar's pet button: the skill, two feeds, a gold reroll with one lock, the
#                 talent tab, and the change list's card opening the other pet's information
#   shop          from the home screen into the shop's draw tab, a free single draw, back to the
#                 tab, and a ten draw; then a diamond ten draw with its crystal movie
#   currency_shops  the arena's shop (a purchase for honour, a refresh for a token), the exam's,
#                 the guild's (a member with contribution) and the smithy's gem and pet shops, a
#                 purchase each, their melt buttons into the smithy
#   shop_goods    the goods shop's goods tab and jewel sub-tab, a purchase each, the mystical
#                 tab, then the bag's box whose key is lacking: the key's offer, bought into the bag
#   soulbox       the card draw's soul box at VIP 28: a single roll, a roll of ten skipped by a
#                 double tap, the introduction, and back to the draw tab
#   smithy        the smithy's melt of the spare heroines with its warning and skipped animation
#   equipment     the team's equipment tab, wear all, one upgrade and upgrade all with its result,
#                 then a piece changed in the detail popup, evolved and refined
#   equipment_locked  a role below the equipment's open level: the equipment tab's slots locked
#                 and wear all refused with the open level, nothing sent
#   growth        the campaign road's battle won with the role one battle short of its next level:
#                 the level-up popup and its flash, then back to the chapter map
#   defeat        the campaign road's battle lost to an enemy too strong for the team: the
#                 defeat screen with its advice, then back to the chapter map
#   fashion       the fashion screen from the equipment tab, wearing by the carousel and by the
#                 icon strip dragged by hand, and the suits page
#   face          the task popup's face-change task into the face popup, a locked VIP face, a
#                 common face worn
#   portrait      the player information's photo button into the portrait screen: the base face
#                 worn, the wait ended for gold, a photo posted, the portrait switched off again
#   jewels        the team's jewel tab, an inlay, the compose and transform screens and the locked
#                 keepsake slots
#   jewel_resonance  the team's jewel tab, a jewel of each of four colours inlaid in the four slots,
#                 the resonance announced and the resonance popup with the four jewels
#   keepsake      at level 20: a keepsake worn from the equipment tab, upgraded and refined in its
#                 screen; a refining stone inlaid, rerolled under the lock and accepted; the suits
#   match         a member of the open sample guild from the PvP hub into the guild match's
#                 bracket, a room and the fighting order changed by a drag
#   match_daily   the same member while the local match's daily round lines up: its points
#                 table with three pairings, the first pairing's room, and back to the hub
#   match_member  the guild match's sample member (--match-demo) from the home screen into the
#                 guild panel: a silver build, and the member page with each member's level
#                 and power
#   exam_cure     the military exam's line-up: the add-cure-count control, the buy popup for
#                 cure counts and a count bought for gold
#   palace_shield  the palace demo's second palace given a heroine; its production popup's
#                 shield bought from the palace shop for gold, a run started under the shield
#   match_report  a member of the open sample guild through the local guild match on the quick
#                 schedule: a bid, the bracket's room, the guild's members and their choice, the
#                 first round replayed to its result, an inspiration, the reports and a replay
#   match_cross   the same member through the cross-server guild match from the guild panel: a
#                 bid, the score round's room, the guild's members and their choice, the newest
#                 fight replayed to its result, the reports and a replay
#   match_finals  a member of the open sample guild once the local finals are decided
#                 (--match-finals-demo): the final bracket's final and third-place match with
#                 their winners, the final ranking, and the final's room
#   match_knockout  the same member once the cross-server final is decided: the bracket from the
#                 quarter-finals to the final with the champion box, and the final's room
#   welfare       the activity board from the home screen, its sign-in card's go button into the
#                 award hub's sign-in page, today's day signed in and its gained item shown
#   promotion     a role whose base information names two promotions: after the login the
#                 promotion popup shows the page of the first, then of the second, and closes
#   console       (debug build) the demo account with its console switched on by the server:
#                 the console made closed over the home screen, opened by its trigger area, a
#                 typed line sent as a debug command, closed again
#   guild         a player without a guild from the home screen into the open sample guild, its
#                 panel's overview and member pages, a member's information and the leader's role
#                 card
#   guild_build   the leader of the reviewing sample guild: a build, a study and the students'
#                 silver collected, an applicant accepted, the join rule, an elder and a title
#   palace_intrigue  a friend's palace from the friends popup blessed with incense bought in the
#                 palace shop; the own palace finished at once and the plunder cooldown cleared at
#                 their prices, the gold-storage ladder; a rival's palace cursed and robbed
#   hunt_boss     the demo account's hunt with every node passed: the map's jigsaw button opens
#                 the finished popup, whose fight button fights the boss and wins
#   palace_revenge  the palace demo with the rival's runs shielded: the log's revenge on her
#                 robbery visits her palaces and offers the forced plunder popup, then closes it
#   plunder       the PvP hub's plunder screen: an avoid-war writ bought and used, the missing
#                 fragment's targets, a plunder token bought, a team challenged and beaten, a
#                 card turned and the treasure compounded
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/dev}
road=${2:-campaign}
. "$root/scripts/demo_server.sh"
demo_begin demo
account=
if [ "$road" = new_role ]; then account=--no-role; fi
if [ "$road" = first_battle ]; then account="--no-role --first-battle"; fi
if [ "$road" = match ]; then account=--match-demo; fi
if [ "$road" = match_member ]; then account=--match-demo; fi
if [ "$road" = match_daily ]; then account="--match-demo --match-daily"; fi
if [ "$road" = exam_cure ]; then account=--challenges-demo; fi
if [ "$road" = palace_shield ]; then account=--palace-demo; fi
if [ "$road" = match_report ] || [ "$road" = match_cross ]; then account=--match-report-demo; fi
if [ "$road" = match_finals ] || [ "$road" = match_knockout ]; then account=--match-finals-demo; fi
if [ "$road" = guild ]; then account=--guild-demo; fi
if [ "$road" = guild_build ]; then account=--guild-leader-demo; fi
if [ "$road" = challenges ]; then account=--challenges-demo; fi
if [ "$road" = hunt_boss ]; then account=--hunt-finished; fi
if [ "$road" = palace_intrigue ]; then account=--palace-intrigue-demo; fi
if [ "$road" = plunder ]; then account=--plunder-demo; fi
if [ "$road" = gsa ]; then account=--gsa-demo; fi
if [ "$road" = gsa_knockout ]; then account="--gsa-demo --gsa-passed 600"; fi
if [ "$road" = gsa_quarter ]; then account="--gsa-demo --gsa-passed 1860"; fi
if [ "$road" = arena_more ]; then account=--arena-demo; fi
if [ "$road" = soulbox ]; then account=--soul-box-demo; fi
if [ "$road" = shop ]; then account=--shop-demo; fi
if [ "$road" = currency_shops ]; then account=--currency-shops-demo; fi
if [ "$road" = shop_goods ]; then account=--shop-demo; fi
if [ "$road" = growth ]; then account=--growth-level-up; fi
if [ "$road" = defeat ]; then account=--campaign-defeat; fi
if [ "$road" = palace ]; then account=--palace-demo; fi
if [ "$road" = palace_revenge ]; then account="--palace-demo --palace-rival-shielded"; fi
if [ "$road" = promotion ]; then account=--promotion-demo; fi
if [ "$road" = console ]; then account="--debug-account 10001"; fi
if [ "$road" = reconnect ]; then account="--drop-after 5127"; fi
if [ "$road" = session_lost ]; then account="--drop-after 5127 --drop-ends-session"; fi
# The equipment and jewel roads check what the role's level 12 allows: the upgrade's cap and the
# slots still locked.
if [ "$road" = equipment ] || [ "$road" = jewels ]; then account="--account 10001:12"; fi
# The jewel resonance road needs four jewels of four colours for one team position's slots.
if [ "$road" = jewel_resonance ]; then account=--jewel-resonance-demo; fi
# The keepsake road needs the keepsake slots, which open at 18.
if [ "$road" = keepsake ]; then account="--account 10001:20"; fi
# The locked equipment road stands one level below the equipment's open level 5.
if [ "$road" = equipment_locked ]; then account="--account 10001:4"; fi
demo_start_server --world all --seconds 180 $account
cat "$root/content/scripts/demo_login.txt" > "$demo_work/road.txt"
case "$road" in new_role|first_battle) cat "$root/content/scripts/demo_new_role.txt" "$root/content/scripts/demo_new_player.txt" > "$demo_work/road.txt";; esac
# The first battle road checks the battle's story text after the login button's tap.
if [ "$road" = first_battle ]; then
    sed "/^tap UIRoot\/ContentCanvas\/LoginPanel(Clone)\/offset\/BtnLoginGame\$/r $root/content/scripts/demo_first_battle.txt" \
        "$root/content/scripts/demo_new_role.txt" > "$demo_work/road.txt"
    cat "$root/content/scripts/demo_new_player.txt" >> "$demo_work/road.txt"
fi
if [ "$road" = campaign ] || [ "$road" = reconnect ]; then cat "$root/content/scripts/demo_campaign.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = pets ]; then cat "$root/content/scripts/demo_pets.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = match_daily ]; then cat "$root/content/scripts/demo_match_daily.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = hunt_boss ]; then cat "$root/content/scripts/demo_hunt_boss.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = arena ]; then cat "$root/content/scripts/demo_arena.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = arena_more ]; then cat "$root/content/scripts/demo_arena_more.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = gsa ]; then cat "$root/content/scripts/demo_gsa.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = gsa_knockout ]; then cat "$root/content/scripts/demo_gsa_knockout.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = gsa_quarter ]; then cat "$root/content/scripts/demo_gsa_quarter.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = ranks_quiz ]; then cat "$root/content/scripts/demo_ranks_quiz.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = shop ]; then cat "$root/content/scripts/demo_shop.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = currency_shops ]; then cat "$root/content/scripts/demo_currency_shops.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = shop_goods ]; then cat "$root/content/scripts/demo_shop_goods.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = smithy ]; then cat "$root/content/scripts/demo_smithy.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = soulbox ]; then cat "$root/content/scripts/demo_soulbox.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = equipment ]; then cat "$root/content/scripts/demo_equipment.txt" >> "$demo_work/road.txt"; fi
# The locked equipment road's role is new enough for the home's first guide hint, which covers
# the bag button: the login stops at the home screen with its bars.
if [ "$road" = equipment_locked ]; then
    sed '/^# The HUD.s team button opens the hero team over the home screen/,$d' "$root/content/scripts/demo_login.txt" > "$demo_work/road.txt"
    cat "$root/content/scripts/demo_equipment_locked.txt" >> "$demo_work/road.txt"
fi
if [ "$road" = jewels ]; then cat "$root/content/scripts/demo_jewels.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = jewel_resonance ]; then cat "$root/content/scripts/demo_jewel_resonance.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = keepsake ]; then cat "$root/content/scripts/demo_keepsake.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = match ]; then cat "$root/content/scripts/demo_match.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = match_member ]; then cat "$root/content/scripts/demo_match_member.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = exam_cure ]; then cat "$root/content/scripts/demo_exam_cure.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = palace_shield ]; then cat "$root/content/scripts/demo_palace_shield.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = match_report ]; then cat "$root/content/scripts/demo_match_report.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = match_cross ]; then cat "$root/content/scripts/demo_match_cross.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = match_finals ]; then cat "$root/content/scripts/demo_match_finals.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = match_knockout ]; then cat "$root/content/scripts/demo_match_knockout.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = guild ]; then cat "$root/content/scripts/demo_guild.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = guild_build ]; then cat "$root/content/scripts/demo_guild_build.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = palace_intrigue ]; then cat "$root/content/scripts/demo_palace_intrigue.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = plunder ]; then cat "$root/content/scripts/demo_plunder.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = fashion ]; then cat "$root/content/scripts/demo_fashion.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = face ]; then cat "$root/content/scripts/demo_face.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = portrait ]; then cat "$root/content/scripts/demo_portrait.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = challenges ]; then cat "$root/content/scripts/demo_challenges.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = palace ]; then cat "$root/content/scripts/demo_palace.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = palace_revenge ]; then cat "$root/content/scripts/demo_palace_revenge.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = welfare ]; then cat "$root/content/scripts/demo_welfare.txt" >> "$demo_work/road.txt"; fi
if [ "$road" = console ]; then cat "$root/content/scripts/demo_console.txt" >> "$demo_work/road.txt"; fi
# The promotion popup greets the role over the home screen: the login stops at the home screen
# with its bars, and the promotion road follows.
if [ "$road" = promotion ]; then
    sed '/^# The HUD.s team button opens the hero team over the home screen/,$d' "$root/content/scripts/demo_login.txt" > "$demo_work/road.txt"
    cat "$root/content/scripts/demo_promotion.txt" >> "$demo_work/road.txt"
fi
# The growth road plays the campaign road up to the battle's start, then its own end.
if [ "$road" = growth ]; then
    sed '/^# The battle plays;/,$d' "$root/content/scripts/demo_campaign.txt" >> "$demo_work/road.txt"
    cat "$root/content/scripts/demo_growth.txt" >> "$demo_work/road.txt"
fi
# The defeat road plays the campaign road up to the battle's start, then its own end.
if [ "$road" = defeat ]; then
    sed '/^# The battle plays;/,$d' "$root/content/scripts/demo_campaign.txt" >> "$demo_work/road.txt"
    cat "$root/content/scripts/demo_defeat.txt" >> "$demo_work/road.txt"
fi
# The road of a lost session plays the campaign road up to the battle's start, then its own end.
if [ "$road" = session_lost ]; then
    sed '/^# The battle plays;/,$d' "$root/content/scripts/demo_campaign.txt" >> "$demo_work/road.txt"
    cat "$root/content/scripts/demo_session_lost.txt" >> "$demo_work/road.txt"
fi
# The portrait road posts a picture: the photo picker's stand-in answers a packaged picture, the
# test server signs the upload and the client keeps the picture in its own store.
client_extra=
if [ "$road" = portrait ]; then
    echo "photo.selected = $root/content/resources/atlases/Common.png" >> "$demo_work/data/android_standin.txt"
    client_extra="--photo-sign-url ${demo_list_url%/*}/photo/sign?fileId= --local-picture-store"
fi
status=0
demo_run_client --data "$demo_work/data" --script "$demo_work/road.txt" \
    --log-level "${DEMO_LOG_LEVEL:-warning}" $client_extra || status=$?
demo_server_report
exit $status
