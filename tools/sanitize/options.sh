# Sourced by every script that runs the game: exports the sanitizer options of options.env beside
# this file, the same the tests get from CMake. They matter only to the sanitizer build; a normal
# build ignores them. Without them a soak run by hand failed after 20 minutes on the two entities
# the game keeps to the end.
sanitizer_options_file="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/options.env"
while IFS= read -r sanitizer_option; do
    [[ "$sanitizer_option" =~ ^[A-Z_]+= ]] &&
        export "${sanitizer_option//@ROOT@/$(cd "$(dirname "$sanitizer_options_file")/../.." && pwd)}"
done <"$sanitizer_options_file"
unset sanitizer_option sanitizer_options_file
