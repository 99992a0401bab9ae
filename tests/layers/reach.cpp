// Compiled once per layer with only that layer's include path: LAYER_HEADER names a header of
// the layer above it, which must not be found, or of the layer itself, which must.
#include LAYER_HEADER
