#!/bin/sh
# The screens and tabs no road checks: every screen template (content/resources/panels, a name
# ending in "Panel" or "Popup": the templates --check-screens opens, less the parts shown inside
# them) and every tab those templates hold (an object with a collider that is a radio button, a
# toggle of a group, a tab of a tab bar or of the keyed tab registry, or whose name or whose
# parent's name holds "tab") that no check of a road met, as the roads' checks recorded them in
# BUILD/screen_checks.txt (scripts/demo_server.sh passes --screen-check-record; remove the file
# to start afresh, then run the roads: ctest --test-dir BUILD -R '^vermilion\.').
# A screen or tab that tests/main/unchecked_explained.txt holds with its reason ("<screen> | <reason>"
# or "<screen> <tab path> | <reason>": one no road of the sandbox can open) is not listed; an
# entry there that names no screen or tab of the templates is listed as stale.
# With --open, also the entries of tests/main/screen_faults_open.txt that no check met (neither
# a road's record nor the given --check-screens outputs).
#
# Usage: scripts/unchecked_screens.sh [--build DIR] [--open [CHECK_OUTPUT...]]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/dev
open=
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --open) open=1; shift; break ;;
        *) echo "unchecked screens: unknown argument '$1'" >&2; exit 2 ;;
    esac
done
record=$build/screen_checks.txt
if [ ! -f "$record" ]; then
    echo "unchecked screens: no $record: run the roads first" >&2
    exit 2
fi
python3 - "$root" "$record" "$open" "$@" <<'PY'
import json, os, re, sys
root, record, want_open, outputs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
panels = os.path.join(root, "content", "resources")
screens, tabs = set(), set()
checked, tapped, met = set(), set(), set()
for line in open(record, encoding="utf-8"):
    line = line.rstrip("\n")
    if line.startswith("screen "):
        checked.add(line[7:])
    elif line.startswith("tab "):
        tapped.add(line[4:])
    elif line.startswith("fault "):
        met.add(line.split(" ", 2)[2])
for output in outputs:
    for line in open(output, encoding="utf-8"):
        m = re.match(r"^(?:listed|open|fault): ([^:]+): (.*)$", line.rstrip("\n"))
        if m: met.add(m.group(1) + " | " + m.group(2))

def holds_tab(name):
    return "tab" in name.lower()

def walk(node, path, parent, template, out):
    types = {c.get("type") for c in node.get("components", [])}
    group = any(c.get("type") == "UIToggle" and c.get("group", 0) for c in node.get("components", []))
    if "BoxCollider" in types and (types & {"UIRadioButton", "TabItem", "TabBase"} or group or
                                   holds_tab(node.get("name", "")) or holds_tab(parent)):
        out.add(template + " " + path)
    for child in node.get("children", []):
        walk(child, path + "/" + child.get("name", ""), node.get("name", ""), template, out)

for folder, _, files in os.walk(os.path.join(panels, "panels")):
    for name in files:
        if not name.endswith(".json"):
            continue
        template = os.path.relpath(os.path.join(folder, name), panels)[:-5].replace(os.sep, "/")
        stem = name[:-5]
        if not (stem.endswith("Panel") or stem.endswith("Popup")):
            continue
        screens.add(template)
        try:
            tree = json.load(open(os.path.join(folder, name), encoding="utf-8"))
        except ValueError:
            continue
        walk(tree, tree.get("name", stem), "", template, tabs)
explained, stale = set(), []
explained_file = os.path.join(root, "tests", "main", "unchecked_explained.txt")
if os.path.exists(explained_file):
    for line in open(explained_file, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        parts = line.split(" | ")
        if len(parts) < 2 or not parts[1].strip():
            print("unchecked screens: an explained entry without its reason: " + line)
            stale.append(line)
            continue
        explained.add(parts[0])
        if parts[0] not in screens and parts[0] not in tabs:
            stale.append(parts[0])
unchecked = sorted(s for s in screens - checked if s not in explained)
untapped = sorted(t for t in tabs if t not in tapped and t not in explained)
for s in unchecked:
    print("unchecked screen: " + s)
for t in untapped:
    print("unchecked tab: " + t)
for e in stale:
    print("explained entry stale: " + e)
summary = "unchecked screens: %d of %d screens, %d of %d tabs, %d explained" % (
    len(unchecked), len(screens), len(untapped), len(tabs), len(explained))
if want_open:
    entries = []
    for line in open(os.path.join(root, "tests", "main", "screen_faults_open.txt"), encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        parts = line.split(" | ")
        if len(parts) >= 3:
            entries.append(parts[0] + " | " + parts[1])
    unmet = [e for e in entries if e not in met]
    for e in unmet:
        print("open fault not met: " + e)
    summary += "; %d of %d open faults not met" % (len(unmet), len(entries))
print(summary)
PY
