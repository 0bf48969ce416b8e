#!/usr/bin/env bash
# Checks that includes run one way. Engine folders, lowest first: a folder may include itself
# and the folders before it. The engine never includes the game; the game's core never
# includes its screens. SDL stays in the back ends: no file of src/ outside src/engine/backend
# includes it or names its types.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

engine_layers=(scene core tween async ui audio storage native di app backend)

rank() {
    local i
    for i in "${!engine_layers[@]}"; do
        if [[ "${engine_layers[$i]}" == "$1" ]]; then
            echo "$i"
            return
        fi
    done
    echo -1
}

status=0
fail() {
    echo "$1" >&2
    status=1
}

while IFS= read -r line; do
    file="${line%%:*}"
    rest="${line#*:}"
    number="${rest%%:*}"
    target="$(sed -E 's/^[^"]*"([^"]+)".*/\1/' <<<"${rest#*:}")"
    from="$(cut -d/ -f3 <<<"$file")"
    from_rank="$(rank "$from")"
    if [[ "$from_rank" == -1 ]]; then
        fail "$file: the folder src/engine/$from is not in the layer table of $0"
        continue
    fi
    case "$target" in
        engine/*)
            to="$(cut -d/ -f2 <<<"$target")"
            to_rank="$(rank "$to")"
            if [[ "$to_rank" == -1 ]]; then
                fail "$file:$number: includes $target, from a folder not in the layer table"
            elif ((to_rank > from_rank)); then
                fail "$file:$number: $from includes $target, a layer above it"
            fi
            ;;
        gridlet/*)
            fail "$file:$number: the engine includes the game ($target)"
            ;;
    esac
done < <(grep -rnE '^\s*#\s*include\s*"' src/engine || true)

while IFS= read -r line; do
    file="${line%%:*}"
    rest="${line#*:}"
    fail "$file:${rest%%:*}: SDL outside src/engine/backend: ${rest#*:}"
done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.in' \
    -e '^\s*#\s*include\s*[<"]SDL' \
    -e '^\s*(struct|union|typedef)\s[^;]*\bSDL_[A-Za-z]' \
    -e '^\s*([^/[:space:]].*)?\bSDL_[A-Z][A-Za-z]*\s*[*&]' \
    src | grep -v '^src/engine/backend/' || true)

# The game's core (the rules, the shapes the player moves, the saved session, and common, which
# holds the hub and the types they share with the screens) never includes the folders that
# present it. common includes no other game folder.
game_core=(common gameplay interaction persistence)
in_core() {
    local folder
    for folder in "${game_core[@]}"; do
        [[ "$folder" == "$1" ]] && return 0
    done
    return 1
}

while IFS= read -r line; do
    file="${line%%:*}"
    rest="${line#*:}"
    number="${rest%%:*}"
    target="$(sed -E 's/^[^"]*"([^"]+)".*/\1/' <<<"${rest#*:}")"
    from="$(cut -d/ -f3 <<<"$file")"
    case "$target" in
        gridlet/*/*)
            to="$(cut -d/ -f2 <<<"$target")"
            if [[ "$from" == common && "$to" != common ]]; then
                fail "$file:$number: common includes $target"
            elif in_core "$from" && ! in_core "$to"; then
                fail "$file:$number: $from includes $target, a folder that presents the game"
            fi
            ;;
    esac
done < <(grep -rnE '^\s*#\s*include\s*"' "${game_core[@]/#/src/gridlet/}" || true)

if ((status == 0)); then
    echo "Includes run one way; SDL stays in src/engine/backend."
fi
exit "$status"
