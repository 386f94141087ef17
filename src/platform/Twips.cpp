#include "platform/Twips.h"

namespace platform {

int TwipsToPixels(int twips) {
    int q = twips / kTwipsPerPixel;
    int r = twips % kTwipsPerPixel;
    if (r < 0) {  // floor division, so negative positions round the same way
        r += kTwipsPerPixel;
        --q;
    }
    if (2 * r > kTwipsPerPixel || (2 * r == kTwipsPerPixel && q % 2 != 0)) ++q;
    return q;
}

}  // namespace platform
