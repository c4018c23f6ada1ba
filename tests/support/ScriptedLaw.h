// A law whose values come from a function, for tests of the graphs.
#pragma once

#include <functional>

#include "curves/CurveClass.h"

namespace pravix::testing {

class TScriptedLaw : public TCurveClass {
public:
    // By the derivative's number, so a script can weigh it in its formula.
    std::function<long double(int order, long double x)> Values = [](int, long double) {
        return 0.0L;
    };
    std::function<TColor(TColor, long double)> Colours;
    long double Span = 101;
    int Evaluations = 0;
    // Claims what a closed form claims; the counter then wants one thread.
    bool Concurrent = false;

    TScriptedLaw() { Shown = true; }
    int ClassIndex() const override { return 0; }
    const char* ChooserCaption() const override { return "scripted"; }
    long double Evaluate(const TSector&, TDerivative order, long double x) override {
        ++Evaluations;
        return Values(Index(order), x);
    }
    long double XSpan(const TSector&) override { return Span; }
    bool EvaluatesConcurrently() const override { return Concurrent; }
    TSectorFault WriteTablePoints(const TSector&, TListing&, long double) override { return TSectorFault::None; }
    TSectorFault WriteFormula(const TSector&, TListing&, long double) override { return TSectorFault::None; }
    TColor PlotColor(TColor colour, long double x) override {
        return Colours ? Colours(colour, x) : colour;
    }
};

}  // namespace pravix::testing
