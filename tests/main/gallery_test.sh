#!/bin/sh
# The gallery over a few screens: their pictures and the index that names them; a template that
# logs errors while it opens has them listed beside its picture; the road pictures found in
# roads/ are listed first. A screen that shows its bundle's data opens with a sample bundle: the
# battle information shows the first battle's gate background (a painted sample download).
# Then over the small templates of gallery_fixture/, laid into a copy of the content made of
# links: a full-screen panel, a popup with an exit animation and a popup that draws almost
# nothing, one after the other, each pictured alone; two parts that draw the same, the second
# marked identical to the first, and one that draws nothing, marked so; and a part whose labels' texts overlap, listed, beside labels
# whose boxes overlap but whose texts do not and a hidden one over the others, not listed; and
# a part black over most of its picture, named and counted, beside one black over less than half
# and one dark grey, not. Popups open over the home screen, as the player meets them. Last, the
# screen check (--check-screens) over the faulty popups of screen_check_fixture/: each fault is
# named, fails the check unless the written list of exceptions or that of open faults holds it
# with a reason, and a listed exception that no screen shows fails it too.
set -eu
build=$1
folder=$(mktemp -d "${TMPDIR:-/tmp}/vermilion-gallery-test.XXXXXX")
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/roads"
cp "$(dirname "$0")/../../content/resources/atlases/Common.png" "$folder/roads/01_home.png"
"$build/src/main/vermilion" --content "$(dirname "$0")/../../content" --data "$folder/data" \
    --gallery "$folder" --gallery-only panels/Pack --log-level error > "$folder/out.txt" 2>&1 || {
    cat "$folder/out.txt"; echo "gallery test: the gallery failed"; exit 1; }
fail() { echo "gallery test: $1"; cat "$folder/out.txt"; exit 1; }
for screen in PackPopup PackDetailPopup; do
    [ -s "$folder/$screen.png" ] || fail "no picture of $screen"
    grep -q "<img src=\"$screen.png\"" "$folder/index.html" || fail "the index does not show $screen"
done
[ ! -e "$folder/LoginPanel.png" ] || fail "--gallery-only let another screen through"
grep -q "<h1>Screens after the login</h1>" "$folder/index.html" || fail "no road section"
grep -q "<img src=\"roads/01_home.png\"" "$folder/index.html" || fail "the road picture is not listed"
grep -q "gallery: 2 screens, 1 road picture," "$folder/out.txt" || fail "the summary line is wrong"
mkdir -p "$folder/gate"
"$build/src/main/vermilion" --content "$(dirname "$0")/../../content" --data "$folder/data" \
    --gallery "$folder/gate" --gallery-only GateInfoPopup --log-level error > "$folder/out.txt" 2>&1 || {
    cat "$folder/out.txt"; echo "gallery test: the gallery of the battle information failed"; exit 1; }
# The top left of the popup's picture area: the gate background's light top, black without it.
python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
import png_region
width, height, channels, rows = png_region.read_png(sys.argv[2])
r, g, b = rows[150][30 * channels:30 * channels + 3]
sys.exit(0 if r + g + b > 300 else 1)
' "$(dirname "$0")" "$folder/gate/GateInfoPopup.png" || fail "the battle information shows no gate background"

content=$(cd "$(dirname "$0")/../../content" && pwd)
overlay="$folder/content"
mkdir -p "$overlay/resources/panels"
for entry in "$content"/*; do [ "${entry##*/}" = resources ] || ln -s "$entry" "$overlay/"; done
for entry in "$content"/resources/*; do [ "${entry##*/}" = panels ] || ln -s "$entry" "$overlay/resources/"; done
for entry in "$content"/resources/panels/*; do ln -s "$entry" "$overlay/resources/panels/"; done
cp -R "$(dirname "$0")/gallery_fixture" "$overlay/resources/panels/galleryfixture"
cp -R "$(dirname "$0")/screen_check_fixture" "$overlay/resources/panels/screencheckfixture"
"$build/src/main/vermilion" --content "$overlay" --data "$folder/fixture_data" \
    --gallery "$folder/fixture" --gallery-only panels/galleryfixture/ --log-level error \
    > "$folder/out.txt" 2>&1 || fail "the gallery of the fixture failed"
fixture=panels/galleryfixture
grep -q "gallery: 10 screens, 0 road pictures, 8 distinct screen pictures, 1 of nothing, 0 covered buttons, 2 taps through popups, 1 overlap, 0 unclipped list items, 0 back keys asking to leave, 0 blank controls, 0 illegible texts, 0 faulty texts, 0 known open, 1 picture more than half black" "$folder/out.txt" ||
    fail "the fixture's summary line is wrong"
! grep -q "^leftover:" "$folder/out.txt" || fail "a screen left something in the emptied UI root"
# Whether the colour at a point of a picture (x, y from the top left) holds the condition on
# its r, g and b (0 to 255). The fixture's boxes are the sample atlas's white sprite tinted, so
# their colours are the tint's hue, not its exact levels; the gallery's backdrop is grey 128.
colour() {
    python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
import png_region
width, height, channels, rows = png_region.read_png(sys.argv[2])
x, y = int(sys.argv[3]), int(sys.argv[4])
r, g, b = rows[y][x * channels:x * channels + 3]
sys.exit(0 if eval(sys.argv[5]) else 1)
' "$(dirname "$0")" "$folder/fixture/$1" "$2" "$3" "$4"
}
red="r > 60 and g < 20 and b < 20"
blue="b > 60 and r < 20 and g < 20"
grey="all(abs(v - 128) <= 3 for v in (r, g, b))"
leftovers=galleryfixture_leftovers
colour ${leftovers}_BusyPanel.png 320 480 "$red" || fail "the full-screen panel is not red"
colour ${leftovers}_BusyPopup.png 320 480 "$blue" || fail "the popup's box is not blue"
# The popups open over the home screen, as the player meets them: around their boxes lies the
# home, never the screen pictured before them.
colour ${leftovers}_BusyPopup.png 20 20 "not ($red)" || fail "the panel before it shows under the popup"
colour ${leftovers}_QuietPopup.png 320 480 "not ($blue)" || fail "the popup before it shows in the quiet popup"
colour ${leftovers}_QuietPopup.png 20 20 "not ($red)" || fail "the panel before it shows in the quiet popup"
figure() { grep "<figure id=\"$fixture/$1\"" "$folder/fixture/index.html"; }
figure identical/PlainPartB | grep -q "identical to <a href=\"#$fixture/identical/PlainPartA\">" ||
    fail "the second plain part is not marked identical to the first"
for screen in identical/EmptyPart identical/PlainPartA leftovers/BusyPopup leftovers/QuietPopup overlap/OverlapTexts; do
    ! figure $screen | grep -q "identical to" || fail "$screen is marked identical"
done
figure identical/EmptyPart | grep -q "draws nothing" || fail "the empty part is not marked as drawing nothing"
grep -qx "empty: $fixture/identical/EmptyPart" "$folder/out.txt" || fail "the log does not name the empty part"
[ "$(grep -c "draws nothing" "$folder/fixture/index.html")" = 1 ] || fail "a picture of something is marked empty"
grep -q "identical: $fixture/identical/PlainPartB: $fixture/identical/PlainPartA" "$folder/out.txt" ||
    fail "the log does not name the identical picture"
pair="overlap: OverlapTexts/Aptitude / OverlapTexts/Team lie over each other"
grep -qx "fault: $fixture/overlap/OverlapTexts: $pair" "$folder/out.txt" ||
    fail "the log does not list the overlapping texts"
figure overlap/OverlapTexts | grep -q "<div class=\"overlap\">$pair</div>" ||
    fail "the index does not list the overlapping texts"
[ "$(grep -c "^fault: .*: overlap:" "$folder/out.txt")" = 1 ] || fail "labels whose texts do not overlap are listed"
grep -q "<p class=\"summary\">10 pictures, 8 distinct, 1 of nothing, 0 covered buttons, 2 taps through popups, 1 overlap, 0 unclipped list items, 0 back keys asking to leave, 0 blank controls, 0 illegible texts, 0 faulty texts, 0 known open</p>" "$folder/fixture/index.html" ||
    fail "the index's summary is wrong"

# Black: a part whose picture is black for the most part is named with its share and counted;
# one black over less than half the picture and one of a dark grey (not black) are not.
grep -q "^black: $fixture/black/MostlyBlack: [5-9][0-9] %$" "$folder/out.txt" ||
    fail "the mostly black part is not named"
[ "$(grep -c "^black:" "$folder/out.txt")" = 1 ] || fail "a picture not mostly black is named black"
figure black/MostlyBlack | grep -q "% black</div>" || fail "the index does not mark the mostly black part"
! figure black/DarkGrey | grep -q "% black" || fail "the index marks the dark grey part black"
# Draws one screen alone into $folder/<name> with data of its own; it must open without an error.
gallery_clean() {
    mkdir -p "$folder/$1"
    "$build/src/main/vermilion" --content "$(dirname "$0")/../../content" --data "$folder/$1_data" \
        --gallery "$folder/$1" --gallery-only "$2" --log-level error > "$folder/out.txt" 2>&1 ||
        fail "the gallery of $2 failed"
    grep -q "^gallery: [^ ]*$2 (0 errors" "$folder/out.txt" || fail "$2 logged errors"
    ! grep -q "\[error\]" "$folder/out.txt" || fail "the gallery of $2 logged an error"
}
# Screens that once logged errors while they opened alone open clean: the HUD as a scene panel,
# the support team (the open levels of its slots), the consent text (read where it ships) and
# a screen that sends a request (the gallery gives the client no server to try); and screens
# that need a server's answer or the player's data, opened with the gallery's samples: the
# player's heroine (detail, training), equipment and keepsake, the shop (whose default showcase
# heroines the hero table holds), the guild the player leads, the cross-server arena's bracket
# and the open holiday.
for screen in panels/BaseUIPanel panels/HeroSupportPopup panels/LawStatePopup friends/FriendsPopup \
    panels/HeroDetailInfoPopup panels/HeroTrainPopup panels/EquipDetailPopup panels/TokenPopup \
    panels/ShopPopup guild/GuildPanel global_single_arena/GSATop8Panel christmas/ChristmasPanel; do
    gallery_clean clean "$screen"
done
# Screens that draw nothing without their data draw it from the gallery's samples, and open
# clean: a result over its answer (the growth book's change values, the upgrade-all over the
# raised bag), a talk over its story, the adverts, an award page over its tasks, a part that is a
# popup over its bundle, a popup over the palace state, a page and a part filled as the screen
# around them fills them, and the quiz over its question (without it, it goes back to the hub).
for screen in panels/AttrChangePopup panels/EquipsUpPopup panels/NpcTalkPopup panels/PromotionPopup \
    award/AwardTemplateLevel award/AwardTemplateCornucopiaPreview palace/PalaceTargetPopup \
    partner/PartnerFragmentPage title/PlayerName question/QuestionPanel; do
    gallery_clean samples "$screen"
    ! grep -q "^empty: " "$folder/out.txt" || fail "$screen draws nothing"
    ! grep -q "^opened: panels/PvpPanel" "$folder/out.txt" || fail "$screen went back to the hub"
done
failcheck() { echo "gallery test: $1"; cat "$folder/check.txt"; exit 1; }
# The screen check over the fixture's faulty popups: a button under another collider (and a
# switch, whose click its own component answers), a text
# under a button drawn above it and one past the screen's edge (a button with its caption, not),
# a popup whose box lets taps through to the home screen below, a list that clips nothing drawn
# past the screen (a clipped list whose item its clip cuts, not), a button that shows neither a
# text nor a sign (one with its caption and one with an icon for a face, not), a white text on
# a white box and a text under its row's background drawn above it (a black text on the white
# box and a white one over a dark row, not); and texts as a player would read them: an icon mark
# in a plain label and in a rich label without its icon atlas, a colour code the rich label does
# not read, an unfilled placeholder, a key of the text table and one a look-up missed, and
# characters the font cannot draw (a plain label whose colour codes it reads, a text of '#' that
# are words, a player's name with an underscore, and a hidden label, not); and each popup's back
# key, which none of them takes, so that it would ask whether to leave the game. Each fault not listed
# fails the check; listed with a reason it passes; a listed fault no screen shows fails it too.
check() {
    "$build/src/main/vermilion" --content "$overlay" --data "$folder/check_data" --check-screens \
        --gallery-only panels/screencheckfixture/ --log-level error "$@" > "$folder/check.txt" 2>&1
}
check && failcheck "the check passed over the faulty fixture"
check=panels/screencheckfixture
for fault in \
    "$check/CoveredPopup: covered: CoveredPopup/BtnUnder is under CoveredPopup/Cover" \
    "$check/CoveredPopup: covered: CoveredPopup/SwitchUnder is under CoveredPopup/SwitchCover" \
    "$check/CoveredPopup: overlap: CoveredPopup/PastEdge runs past the screen's edge" \
    "$check/CoveredPopup: overlap: CoveredPopup/UnderButton is under the control CoveredPopup/BtnFine" \
    "$check/LeakyPopup: tap-through: a tap on LeakyPopup reaches the screen below it" \
    "$check/ListPopup: unclipped: ListPopup/List/Item of the list ListPopup/List is drawn outside its clip" \
    "$check/TextsPopup: text: TextsPopup/Icon shows the mark \"#items/gold_small#\" as text" \
    "$check/TextsPopup: text: TextsPopup/BareIcon shows the mark \"#items/gold_small#\" as text" \
    "$check/TextsPopup: text: TextsPopup/RichColour shows the colour code \"\[ff0000ff\]\" as text" \
    "$check/TextsPopup: text: TextsPopup/Level shows the unfilled \"{0}\"" \
    "$check/TextsPopup: text: TextsPopup/Key shows the text key \"Guild_HoursAgo\"" \
    "$check/TextsPopup: text: TextsPopup/MissedKey shows the text key \"Pond_NoSuchText\"" \
    "$check/TextsPopup: text: TextsPopup/Units shows \"ༀ\" (U+0F00), which the font cannot draw" \
    "$check/BlankPopup: blank: BlankPopup/BtnBlank shows neither a text nor a sign" \
    "$check/IllegiblePopup: illegible: IllegiblePopup/WhiteOnWhite does not stand out from the ground drawn beneath it" \
    "$check/IllegiblePopup: illegible: IllegiblePopup/UnderRow is drawn under IllegiblePopup/Row" \
    "$check/CoveredPopup: back-key: the back key asks whether to leave the game" \
    "$check/LeakyPopup: back-key: the back key asks whether to leave the game" \
    "$check/ListPopup: back-key: the back key asks whether to leave the game" \
    "$check/TextsPopup: back-key: the back key asks whether to leave the game" \
    "$check/BlankPopup: back-key: the back key asks whether to leave the game" \
    "$check/IllegiblePopup: back-key: the back key asks whether to leave the game"; do
    grep -q "^fault: $fault" "$folder/check.txt" || failcheck "the check does not report: $fault"
done
[ "$(grep -c "^fault:" "$folder/check.txt")" = 22 ] || failcheck "the check reports what is no fault"
grep -q "^screen check: 6 screens, 2 covered buttons, 1 tap through popups, 2 overlaps, 1 unclipped list item, 6 back keys asking to leave, 1 blank control, 2 illegible texts, 7 faulty texts, 0 known open; 22 faults not listed, 0 stale entries$" "$folder/check.txt" ||
    failcheck "the check's summary is wrong"
listed="$folder/exceptions.txt"
grep "^fault: " "$folder/check.txt" | sed 's/^fault: \([^:]*\): \(.*\)$/\1 | \2 | a fixture of the check/' > "$listed"
check --screen-exceptions "$listed" || failcheck "the check failed over faults listed with their reason"
# Listed faults count under their own kinds.
grep -q "^screen check: 6 screens, 2 covered buttons (2 listed with their reason), 1 tap through popups (1 listed with their reason), 2 overlaps (2 listed with their reason), 1 unclipped list item (1 listed with their reason), 6 back keys asking to leave (6 listed with their reason), 1 blank control (1 listed with their reason), 2 illegible texts (2 listed with their reason), 7 faulty texts (7 listed with their reason), 0 known open; 0 faults not listed, 0 stale entries$" "$folder/check.txt" ||
    failcheck "the listed check's summary is wrong"
grep -q "; 0 faults not listed, 0 stale entries$" "$folder/check.txt" || failcheck "the listed check's summary is wrong"
# The faults found and not yet mended, listed apart, pass as open; none of them is stale when no
# screen shows it.
check --screen-faults-open "$listed" || failcheck "the check failed over faults listed as open"
grep -q "22 known open; 0 faults not listed, 0 stale entries$" "$folder/check.txt" ||
    failcheck "the open check's summary is wrong"
grep -q "^open: $check/BlankPopup: blank: BlankPopup/BtnBlank" "$folder/check.txt" || failcheck "an open fault is not named open"
echo "$check/ListPopup | covered: ListPopup/Gone is under ListPopup/Mask | no longer shown" >> "$listed"
check --screen-faults-open "$listed" || failcheck "an open fault no screen shows failed the check"
sed -i '$d' "$listed"
echo "$check/ListPopup | covered: ListPopup/Gone is under ListPopup/Mask | no longer shown" >> "$listed"
check --screen-exceptions "$listed" && failcheck "the check passed with a stale entry"
grep -q "^stale: $check/ListPopup: covered: ListPopup/Gone" "$folder/check.txt" || failcheck "the stale entry is not named"
echo "$check/ListPopup | covered: no reason" > "$listed"
status=0
check --screen-exceptions "$listed" || status=$?
[ $status = 2 ] || failcheck "a list entry without its reason is not refused with status 2"
# The gallery names a faulty text beside its picture and counts it in its summaries.
"$build/src/main/vermilion" --content "$overlay" --data "$folder/texts_data" --gallery "$folder/texts" \
    --gallery-only panels/screencheckfixture/TextsPopup --log-level error > "$folder/out.txt" 2>&1 ||
    fail "the gallery of the faulty texts failed"
grep -q "<div class=\"overlap\">text: TextsPopup/Level shows the unfilled &quot;{0}&quot;</div>" "$folder/texts/index.html" ||
    fail "the index does not name the unfilled placeholder"
grep -q "0 unclipped list items, 0 back keys asking to leave, 0 blank controls, 0 illegible texts, 7 faulty texts, 0 known open" "$folder/out.txt" ||
    fail "the gallery's summary does not count the faulty texts"
echo "gallery test: passed"
