#!/usr/bin/env bash
# Every name of the code that the docs write in backticks (`Game`, `filterScaledDownPictures`,
# `SoundCues::play`, `updateStep()`) is one the code has: a renamed or removed function leaves no
# stale name behind. A name counts as the code's when it is CamelCase or camelCase (one capital
# after a small letter, or a capital then small ones), so plain words, paths and commands are
# left alone. A qualified name, `Class::member`, must be a member of that class, struct, enum or
# namespace: written so in the code (`void Game::run()`, `Scale::down`), or declared inside its
# braces. A free function is found by its name alone, and does not pass as a member.
# SFML's and the standard library's names (`sf::`, `std::`) are theirs.
# Argument: the project's folder.
set -euo pipefail
cd "$1"
docs=(README.md packaging/README.md art/README.md)
while IFS= read -r doc; do docs+=("$doc"); done < <(find docs -name '*.md' | sort)
python3 - "${docs[@]}" <<'PYEOF'
import os, re, sys

code_folders = ['src', 'tools', 'bench', 'fuzz', 'tests', 'packaging']
suffixes = ('.cpp', '.hpp', '.h', '.sh', '.py', '.cmake', '.in', '.supp', '.desktop', '.txt')
texts = []
for folder in code_folders:
    for base, _, files in os.walk(folder):
        for name in files:
            if name.endswith(suffixes) or name == 'CMakeLists.txt':
                with open(os.path.join(base, name), errors='replace') as f:
                    texts.append(f.read())
texts.append(open('CMakeLists.txt').read())
code = '\n'.join(texts)
cpp = '\n'.join(t for t in texts if 'namespace' in t or 'class ' in t or 'struct ' in t)

def word(name):
    return re.search(r'(?<![A-Za-z0-9_])' + re.escape(name) + r'(?![A-Za-z0-9_])', code) is not None

def bodies(scope):
    """The text inside the braces of every class, struct, enum or namespace named `scope`."""
    opening = re.compile(r'\b(?:class|struct|enum(?:\s+class)?|namespace)\s+' + re.escape(scope) +
                         r'\b[^;{]*\{')
    for match in opening.finditer(cpp):
        depth, at = 1, match.end()
        while depth and at < len(cpp):
            depth += {'{': 1, '}': -1}.get(cpp[at], 0)
            at += 1
        yield cpp[match.end():at]

def member(scope, name):
    if re.search(r'(?<![A-Za-z0-9_])' + re.escape(scope) + r'::' + re.escape(name) +
                 r'(?![A-Za-z0-9_])', code):
        return True
    pattern = re.compile(r'(?<![A-Za-z0-9_])' + re.escape(name) + r'(?![A-Za-z0-9_])')
    return any(pattern.search(body) for body in bodies(scope))

stale = []
for doc in sys.argv[1:]:
    if not os.path.isfile(doc):
        continue
    names = set()
    for quoted in re.findall(r'`([^`]*)`', open(doc).read()):
        if (re.fullmatch(r'[A-Za-z_]\w*(::[A-Za-z_]\w*)*(\(\))?', quoted) and
                re.search(r'[a-z][A-Z]|^[A-Z][a-z]', quoted) and
                not re.match(r'(sf|std)::', quoted)):
            names.add(quoted)
    for name in sorted(names):
        parts = name.removesuffix('()').split('::')
        found = all(word(part) for part in parts) and all(
            member(scope, part) for scope, part in zip(parts, parts[1:]))
        if not found:
            stale.append('%s: `%s`' % (doc, name))
if stale:
    for line in stale:
        print('FAIL: a name the code does not have: ' + line, file=sys.stderr)
    sys.exit(1)
print("every name of the code in the docs' backticks is the code's")
PYEOF
