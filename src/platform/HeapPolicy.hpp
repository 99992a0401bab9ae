#pragma once

// From here on, blocks of 128 KiB or more (the pictures a window size needs, the renderer's
// textures) are given back to the system when they are freed. Without it the C library keeps
// them in its heap after the first one freed, and every new window size left the game a few
// megabytes larger for good.
void returnLargeBlocksWhenFreed();
