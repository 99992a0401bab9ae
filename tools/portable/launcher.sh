#!/bin/sh
# Starts Trudgemoor from the folder it was unpacked in, from whatever folder it is started: the
# game reads res/ from the folder it runs in, so it runs in its own, found from where this
# script really is (links followed), and the binary finds its libraries in lib/ beside it.
#
#   trudgemoor [OPTION]...            the game (trudgemoor --help lists its options)
#   trudgemoor --install-menu-entry   adds the game, as it lies in this folder, to the desktop's
#                                     menu for this user
here="$(dirname "$(readlink -f "$0")")"
if [ "${1:-}" = --install-menu-entry ]; then
    applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
    mkdir -p "$applications" || exit 1
    # The folder's path, quoted as a desktop entry's command wants it.
    command="$(printf '%s' "$here/trudgemoor" | sed 's/%/%%/g; s/[\\"`$]/\\\\&/g')"
    while IFS= read -r line; do
        case "$line" in
        Exec=*) printf 'Exec="%s"\n' "$command" ;;
        Icon=*) printf 'Icon=%s\n' "$here/trudgemoor.png" ;;
        *) printf '%s\n' "$line" ;;
        esac
    done <"$here/trudgemoor.desktop" >"$applications/trudgemoor.desktop.part" &&
        mv "$applications/trudgemoor.desktop.part" "$applications/trudgemoor.desktop" || exit 1
    echo "trudgemoor: in the menu now, through $applications/trudgemoor.desktop (delete it to" \
        "take the game out again; run this again after moving the folder)"
    exit 0
fi
cd "$here" || exit 1
exec "$here/trudgemoor.x86_64" "$@"
