#pragma once

// The character sizes the game draws its texts at, in pixels, the banners' outline, and the
// characters beyond ASCII its texts use: the texts' units draw with these, and the font check
// asks the font for each.
namespace lettering {
constexpr unsigned hint = 17;   // the keys named under the status line
constexpr unsigned note = 22;   // "Sound off"
constexpr unsigned status = 30; // the status line
constexpr unsigned banner = 34;
constexpr unsigned bannerOutline = 2;

constexpr unsigned sizes[] = {hint, note, status, banner};
// The hint's separating dot and the pause banner's dash.
constexpr char32_t beyondAscii[] = {U'\u00b7', U'\u2014'};
} // namespace lettering
