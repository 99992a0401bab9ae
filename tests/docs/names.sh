#!/usr/bin/env bash
# Every name of the code that the docs write in backticks (`Game`, `filterScaledDownPictures`,
# `SoundCues::play`, `updateStep()`) is one the code has: a renamed or removed function leaves no
# stale name behind. A name counts as the code's when it is CamelCase or camelCase (one capital
# after a small letter, or a capital then small ones), so plain words, paths and commands are
# left alone.
# SFML's and the standard library's names (`sf::`, `std::`) are theirs.
# Argument: the project's folder.
set -euo pipefail
root="$1"
cd "$root"
code=(src tools bench fuzz tests packaging CMakeLists.txt)
stale=()
for doc in docs/*.md README.md packaging/README.md art/README.md; do
    [[ -f "$doc" ]] || continue
    while IFS= read -r name; do
        for part in ${name//::/ }; do
            part="${part%()}"
            grep -rqw --include='*.[ch]pp' --include='*.sh' --include='*.py' --include='*.cmake*' \
                --include='CMakeLists.txt' --include='*.in' --include='*.supp' --include='*.desktop' -e "$part" "${code[@]}" ||
                stale+=("$doc: \`$name\`")
        done
    done < <(grep -o '`[^`]*`' "$doc" | tr -d '`' |
        grep -E '^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*(\(\))?$' |
        grep -E '[a-z][A-Z]|^[A-Z][a-z]' | grep -vE '^(sf|std)::' | sort -u)
done
if ((${#stale[@]})); then
    printf 'FAIL: a name the code does not have: %s\n' "${stale[@]}" >&2
    exit 1
fi
echo "every name of the code in the docs' backticks is the code's"
