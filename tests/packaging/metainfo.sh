#!/usr/bin/env bash
# The metainfo as software centres read it: AppStream's validator, pedantic, finds nothing at all
# (no error, warning, info or pedantic hint), and it says what the validator does not insist on:
# who makes the game, what each release changed, the command it provides and the input it takes.
# Its latest release is the project's version.
# Arguments: the metainfo file, the project's version.
set -euo pipefail
metainfo="$1"
version="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

report="$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1)" ||
    fail "appstreamcli rejects $metainfo: $report"
issues="$(grep -E '^[EWIP]: ' <<<"$report" || true)"
[[ -z "$issues" ]] || fail "appstreamcli --pedantic on $metainfo: $issues"

python3 - "$metainfo" "$version" <<'EOF' || exit 1
import sys
import xml.etree.ElementTree as ET

component = ET.parse(sys.argv[1]).getroot()
faults = []
if not (component.findtext("developer_name") or "").strip():
    faults.append("no developer_name")
binaries = [b.text for b in component.findall("provides/binary")]
if binaries != ["trudgemoor"]:
    faults.append(f"provides the binaries {binaries}, not the command trudgemoor")
if not component.findall("./*/control"):
    faults.append("names no input control under requires, recommends or supports")
releases = component.findall("releases/release")
if not releases:
    faults.append("no release")
for release in releases:
    if release.find("description") is None:
        faults.append(f"release {release.get('version')} has no description")
if releases and releases[0].get("version") != sys.argv[2]:
    faults.append(f"latest release {releases[0].get('version')}, project {sys.argv[2]}")
if faults:
    sys.exit("FAIL: " + sys.argv[1] + ": " + "; ".join(faults))
EOF
echo "$(basename "$metainfo"): no issue from appstreamcli --pedantic; developer, releases described, provides trudgemoor, input named; latest release $version"
