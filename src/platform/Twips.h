#pragma once
// Twips to pixels for every window of the suite. No window is needed here.

namespace platform {

// The suite always takes 15 twips to one screen pixel, whatever the display says.
inline constexpr int kTwipsPerPixel = 15;

// Twips to whole pixels, halves to the even neighbour (with 15 to the pixel no half occurs).
int TwipsToPixels(int twips);

}  // namespace platform
