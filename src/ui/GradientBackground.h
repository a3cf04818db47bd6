// Vertical colour gradients: one band (GradientBackground) or an upper and a lower band of
// half the height each (SplitGradientBackground).
#pragma once

#include <memory>
#include <vector>

#include "ui/Background.h"

// n colours from `first` to `last`: each byte of the value interpolated in 8.8 fixed point.
// n = 0 gives none, n = 1 gives [first].
std::vector<plat::COLORREF> makeColorRamp(plat::COLORREF first, plat::COLORREF last, int n);

// The range of rows of a band that a ramp covers, [start, end).
struct RampRange {
    int from = 0, to = 0;
    bool percent = false;  // from and to are percentages of the band height
    void resolve(int rows, int& start, int& end) const;
};

class GradientBackground : public Background {
  public:
    // penStyle is a GDI pen style: 0 solid, 1 dash, 5 null. Rows outside [from, to) are
    // drawn in the first colour; from == to ramps over the whole height.
    GradientBackground(plat::COLORREF first, plat::COLORREF last, int penStyle = 0, int from = 0,
                       int to = 0, bool percent = false);
    void paint(int x, int y, int width, int height, Graphics* g) override;

  private:
    plat::COLORREF first_, last_;
    int penStyle_;
    RampRange range_;
    // The ramp of the last height painted, recomputed only when the height changes.
    std::vector<plat::COLORREF> ramp_;
    int rampRows_ = -1, rampStart_ = 0;
};

class SplitGradientBackground : public Background {
  public:
    SplitGradientBackground(plat::COLORREF upperFirst, plat::COLORREF upperLast,
                            plat::COLORREF lowerFirst, plat::COLORREF lowerLast, int penStyle = 0);
    // Both bands are drawn with solid rows whatever the pen style; with an odd height the
    // last row stays unpainted.
    void paint(int x, int y, int width, int height, Graphics* g) override;

  private:
    plat::COLORREF upperFirst_, upperLast_, lowerFirst_, lowerLast_;
};

// The dark two-band gradient of title and soft-key bars.
std::shared_ptr<SplitGradientBackground> createDefaultSplitGradient();
