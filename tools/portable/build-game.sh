#!/usr/bin/env bash
# Builds the game inside the Debian 11 build root, on the libraries of tools/portable/deps.sh in
# /opt/trudgemoor, from the clone at /src into /build: fixed paths, so the same commit gives the
# same bytes from any clone. tools/portable.sh runs it there.
set -euo pipefail
export PKG_CONFIG_LIBDIR=/opt/trudgemoor/lib/pkgconfig PKG_CONFIG_PATH=""
# OpenGL and GLX through libGL.so.1, which every system's OpenGL has: libglvnd's libOpenGL.so.0
# is not on every desktop.
gl=/usr/lib/x86_64-linux-gnu/libGL.so
# SFML's objects linked first, so that its own statics (its GL contexts, its audio device) are
# made before the game's catalogue of pictures, fonts and sounds, whose static maps are then
# emptied first at exit, as where SFML is a shared library loaded before the game.
sfml=/opt/trudgemoor/lib/libsfml
# (For the build type only: CMake's own checks of the compiler link without SFML's libraries.)
sfml_first="-Wl,--whole-archive $sfml-system-s.a $sfml-window-s.a $sfml-graphics-s.a"
sfml_first+=" $sfml-audio-s.a -Wl,--no-whole-archive"
# The icons are the menu entry's business, rendered outside: the root has no rsvg-convert.
cmake -S /src -B /build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_PREFIX_PATH=/opt/trudgemoor -DSFML_STATIC_LIBRARIES=TRUE -DRSVG_CONVERT=/bin/true \
    -DCMAKE_EXE_LINKER_FLAGS="-static-libstdc++ -static-libgcc" \
    -DCMAKE_EXE_LINKER_FLAGS_RELWITHDEBINFO="$sfml_first" -DOPENGL_opengl_LIBRARY="$gl" \
    -DOPENGL_glx_LIBRARY="$gl" -DOpenGL_LIB="$gl" >/dev/null
cmake --build /build --target trudgemoor --parallel "$(nproc)"
