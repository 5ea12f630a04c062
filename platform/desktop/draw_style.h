#pragma once

#include "platform/desktop/colour.h"

namespace keyhole::desktop {

enum class Face : std::uint8_t { Regular, Bold, Mono };

// Everything about how the generated art looks, in one place. Sizes are in stage units
// (the 1280x720 logical stage); colours are used unless an object gives its own.
struct DrawStyle {
    // Layout of the stage: views above, the inventory bar below.
    double viewBottom = 600;
    Colour bars = rgb(0x000000);  // the letterbox around the stage
    Colour inventoryBand = rgb(0x1a1510);
    Colour inventoryEdge = rgb(0x4a3d2c);
    double backdropTopLight = 0.22;    // the view's background, lighter at the top
    double backdropBottomDark = 0.38;  // and darker at the bottom than the palette
    Colour defaultPalette = rgb(0x39404d);

    // Text.
    const char* regularFont = "DejaVuSans.ttf";
    const char* boldFont = "DejaVuSans-Bold.ttf";
    const char* monoFont = "DejaVuSansMono-Bold.ttf";
    double captionSize = 26;
    double labelSize = 17;
    double buttonTextSize = 30;
    double clueSize = 46;
    Colour captionInk = rgb(0xfdf7ea);
    Colour captionBand = rgb(0x000000, 0.5);
    Colour shadow = rgb(0x000000, 0.55);

    // Shapes.
    double cornerRadius = 12;
    double lineWidth = 2.5;
    Colour outline = rgb(0x000000, 0.45);
    Colour dropShadow = rgb(0x000000, 0.3);
    double dropShadowOffset = 4;

    // Styles.
    Colour buttonFill = rgb(0x2f6690);
    Colour buttonInk = rgb(0xffffff);
    Colour hotspotFill = rgb(0xffffff, 0.12);
    Colour hotspotLine = rgb(0xfff4d6, 0.85);
    Colour labelBand = rgb(0x14110d, 0.72);
    Colour labelInk = rgb(0xfff4d6);
    Colour hintEdge = rgb(0xfff4d6, 0.35);
    Colour pictureFill = rgb(0x8c6d4f);
    Colour noteFill = rgb(0xf4ecd4);
    Colour noteInk = rgb(0x23324f);
    Colour backFill = rgb(0x14110d, 0.6);
    Colour backInk = rgb(0xfff4d6);
    Colour backEdge = rgb(0xfff4d6, 0.3);
    double backTextSize = 20;
    Colour closeFill = rgb(0xb3362f);
    Colour closeInk = rgb(0xffffff);
    Colour panelFill = rgb(0xe9dfca);
    Colour panelEdge = rgb(0x5b4630);
    Colour panelInk = rgb(0x33261a);
    Colour iconInk = rgb(0xffffff);
    Colour iconTile = rgb(0x4a4036);
    Colour slotFill = rgb(0x2c241c);
    Colour slotEdge = rgb(0x6e5a42);
    Colour slotHighlight = rgb(0xffcc33);
    Colour displayFill = rgb(0x0e1512);
    Colour displayEdge = rgb(0x56615a);
    Colour displayInk = rgb(0x7dff9e);
    Colour wheelFace = rgb(0xddd0b0);
    Colour wheelRim = rgb(0x5a4630);
    Colour wheelInk = rgb(0x2a1d10);
    double wheelNeighbourSize = 16;
    Colour tileUntinted = rgb(0x000000);
    Colour tileEdge = rgb(0x777777);
    Colour lampBase = rgb(0x2d2d30);
    Colour lampRim = rgb(0x9a9aa0);
    Colour lampLight = rgb(0xffe27a);
    Colour dialFace = rgb(0xe0d9c8);
    Colour dialRim = rgb(0x4b4034);
    Colour pointerInk = rgb(0xb3261e);
    Colour trackFill = rgb(0x17130f);
    Colour trackEdge = rgb(0x6b5a48);
    Colour knobFill = rgb(0xcfc6b4);
    Colour sequenceFill = rgb(0x3b4550);
    Colour sequenceLight = rgb(0x8fe8ff);
    Colour sequenceInk = rgb(0xffffff);
    Colour clueInk = rgb(0x2a2418);
    Colour lockPlate = rgb(0x2a2420);
    Colour lockBody = rgb(0xd4a93a);
    Colour switchOn = rgb(0x3f9a5c);
    Colour switchOff = rgb(0x6d6d6d);
    Colour switchSlash = rgb(0xe0443a);
    Colour barTrack = rgb(0x0d1118);
    Colour barEdge = rgb(0x8aa0c0);
    Colour barFill = rgb(0xffcf4a);
    Colour coverFill = rgb(0x161b26);
    Colour levelFill = rgb(0x14110d, 0.6);
    Colour levelInk = rgb(0xfff4d6);
    Colour effectBand = rgb(0x14110d, 0.93);  // nearly opaque: no label shows through its words
    Colour effectInk = rgb(0xffe9a8);
    Colour glow = rgb(0xffe27a);

    // The author's overlay (keyhole --author).
    double authorTextSize = 16;
    double authorLineWidth = 2;
    Colour authorBound = rgb(0x38e0ff);    // an object a tap reaches, with an action
    Colour authorUnbound = rgb(0xff9a2e);  // one that takes taps and does nothing
    Colour authorPointed = rgb(0xfff23a);  // the one a tap under the pointer reaches
    Colour authorBand = rgb(0x05080c, 0.8);
    Colour authorInk = rgb(0xeaf6ff);
    Colour authorWarningBand = rgb(0x5a0c0c, 0.92);
    Colour authorWarningInk = rgb(0xffe0d6);

    // The generated picture that jigsaw tiles join into.
    Colour jigsawSky = rgb(0x8fd3ff);
    Colour jigsawSun = rgb(0xffd23f);
    Colour jigsawHill = rgb(0x4f9d47);
    Colour jigsawHouse = rgb(0xe8e1d0);
    Colour jigsawRoof = rgb(0xc0392b);
    Colour jigsawEdge = rgb(0x000000, 0.35);
};

const DrawStyle& defaultDrawStyle();

}  // namespace keyhole::desktop
