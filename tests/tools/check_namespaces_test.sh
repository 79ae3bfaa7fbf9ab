#!/usr/bin/env bash
# tools/check_naming --namespaces on small trees: a header passes in its module's namespace (or
# one nested in it, or with blocks of forward declarations of other modules' names), and the
# check fails, naming the header, when its code is in another module's namespace.
set -uo pipefail
cd "$(dirname "$0")/../.."
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
failed=0

put() { mkdir -p "$(dirname "$tree/$1")"; printf '%b' "$2" > "$tree/$1"; }
expect() {  # expect <0|1> <what> [header the output must name]
  local out rc
  out="$(tools/check_naming --namespaces "$tree" 2>&1)"; rc=$?
  if [ "$rc" -ne "$1" ] || { [ -n "${3:-}" ] && ! grep -qF "$3" <<<"$out"; }; then
    echo "FAILED: $2 (exit $rc, wanted $1)"; echo "$out"; failed=1
  else
    echo "ok: $2"
  fi
  rm -rf "${tree:?}"/*
}

put features/chat/chat_line.h 'namespace engine {\nclass GameObject;\n}\nnamespace features::heroes {\nclass HeroCard;\n}\n\nnamespace features::chat {\n// A line.\nstruct ChatLine {\n    int id = 0;\n};\nnamespace detail {\nint width();\n}\n}  // namespace features::chat\n'
put features/chat/sub/links.h 'namespace features::heroes {\nusing base::layerServices;\n}\nnamespace features::chat::links {\nvoid open(const char* text = "namespace x {");\n}\n'
put engine/clock.h 'namespace engine {\n/* namespace core { */\nclass Clock {};\n}\n'
put app/hero_data/CMakeLists.txt ''
put app/hero_data/hero_row.h 'namespace app::hero_data {\nstruct HeroRow {};\n}\nnamespace app {\nint services();\n}\n'
put ui/widgets/card.h 'namespace ui {\nclass Card {};\n}\n'
put main/window/game_window.h 'namespace window {\nclass GameWindow {};\n}\n'
put main/install/client_install.h 'namespace client {\nvoid install();\n}\n'
expect 0 "headers in their modules' namespaces"

put features/chat/chat_line.h 'namespace features {\nstruct ChatLine {};\n}\n'
expect 1 "a feature header in the flat features namespace" "features/chat/chat_line.h: namespace features, not features::chat"

put features/chat/chat_line.h 'namespace features::chat {\nclass ChatLine;\n}\nnamespace features::shop {\nstruct Goods {};\n}\n'
expect 1 "a feature header declaring another feature's code" "namespace features::shop, not features::chat"

put features/home/dots.h 'namespace ui::home {\nint dots();\n}\n'
expect 1 "a feature header in a lower module's namespace" "features/home/dots.h: namespace ui::home, not features::home"

put features/pvp/arena.h 'namespace app {\nint arena();\n}\n'
expect 1 "app's namespace outside app" "namespace app, not features::pvp"

exit "$failed"
