// Colour science shared by the colour-distance tables (color_distance.h: built in at build time,
// made at run time for other palettes) and the art scorer: sRGB to CIELAB (D65), the CIEDE2000
// colour difference, and the other uniform colour spaces that were weighed for the perceptual
// table (OKLab, DIN99d). Channels are 0..255 bytes; differences are in the units of their space
// (CIEDE2000: about 1 per just-noticeable step, 100 from black to white).
#pragma once

namespace glyphoria {

struct Lab {
    double l;
    double a;
    double b;
};

// An sRGB byte channel (0..255) as linear light 0..1, and back (clamped, not rounded).
double SrgbToLinear(double channel);
double LinearToSrgb(double linear);

// sRGB byte channels to CIELAB under D65.
Lab SrgbToLab(double red, double green, double blue);
// The CIEDE2000 difference of two CIELAB colours; kC = kH = 1 and kL = 1 / lightnessWeight, so a
// weight above 1 counts lightness differences more.
double Ciede2000(const Lab& first, const Lab& second, double lightnessWeight = 1.0);

// OKLab coordinates scaled by 100 (lightness 0..100), compared by Euclidean distance.
Lab SrgbToOklab(double red, double green, double blue);
// Linear red, green, blue (0..1) in OKLab, unscaled (lightness 0..1).
Lab LinearToOklab(double red, double green, double blue);
// DIN99d coordinates, compared by Euclidean distance.
Lab SrgbToDin99d(double red, double green, double blue);
double Euclidean(const Lab& first, const Lab& second);

}  // namespace glyphoria
