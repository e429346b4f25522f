// Error diffusion from one band to the next, shared by both band engines so they give the same
// bytes.
//
// The cells of a band are chosen together (the segmentation weighs the whole band), so error
// cannot travel to the right inside a band without changing that choice. It travels down
// instead: once a band is drawn, every pixel's error (its target colour minus the colour drawn
// there) is spread over the pixel in the same row of the band below and its two neighbours,
// weights 1/4, 1/2, 1/4, scaled by the strength. The target of the band below is then its
// scaled pixel plus everything carried into it, clamped to 0..255, and its own error carries on.
// All of it is integer arithmetic, so both engines and every thread count agree to the byte;
// bands run in sequence, the cells of a band may still be scored in parallel.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/converter.h"

class BandDiffusion {
  public:
    // The strength in 1/256ths, 1..256.
    static int StrengthUnits(double strength);

    // Diffuses into the converter's scaled picture, which it puts back as it was when it ends.
    explicit BandDiffusion(CConverter& converter);
    ~BandDiffusion();
    BandDiffusion(const BandDiffusion&) = delete;
    BandDiffusion& operator=(const BandDiffusion&) = delete;

    // Keeps a copy of the scaled picture; false when the memory for it cannot be had.
    bool Start();
    // After `band` is stored and drawn: adds its error to the band below, if there is one.
    void CarryBelow(int band);

  private:
    CConverter& m_converter;
    PixelRaster m_original{0, 0};  // the scaled picture as Scale left it
    std::vector<int> m_carried;    // weighted error sums for one band, 14 rows x drawn width x 3
    int m_strength = 0;
    bool m_started = false;
};
