#!/usr/bin/env bash
# Runs a command inside a Debian root made by tools/portable.sh, in a mount namespace of its own:
# /proc, /dev and /tmp (and with it the X server's socket) are the machine's, and whatever else
# is bound in goes when the command ends, whatever way it ends, so two runs side by side on the
# same root never see each other's mounts and nothing is left mounted.
#
#   in-root.sh ROOT [--user] [--bind FOLDER:PATH] [--read-only FOLDER:PATH] [--env NAME=VALUE]...
#              -- COMMAND...
#
#   --user       the command runs as the ordinary user nobody (65534), not as root
set -euo pipefail
if [[ -z "${TRUDGEMOOR_IN_ROOT_NAMESPACE:-}" ]]; then
    TRUDGEMOOR_IN_ROOT_NAMESPACE=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
root="$1"
shift
user=() environment=(PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/tmp LANG=C.UTF-8)
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
mount --bind /tmp "$root/tmp"
while (($#)); do
    case "$1" in
    --user) user=(--userspec=65534:65534) ;;
    --bind | --read-only)
        mkdir -p "$root/${2#*:}"
        mount --bind "${2%%:*}" "$root/${2#*:}"
        [[ "$1" == --bind ]] || mount -o remount,bind,ro "$root/${2#*:}"
        shift
        ;;
    --env)
        environment+=("$2")
        shift
        ;;
    --)
        shift
        break
        ;;
    *)
        echo "in-root.sh: unknown option $1" >&2
        exit 2
        ;;
    esac
    shift
done
exec chroot "${user[@]}" "$root" /usr/bin/env -i "${environment[@]}" "$@"
