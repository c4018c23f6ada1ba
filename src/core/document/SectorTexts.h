// The program texts of a profile's sectors, made several at a time on the
// machine's cores and handed on in list order. A sector's text depends on the
// sectors before it only through its start value, and those are cheap: they are
// summed first, in order, on the calling thread, and the tables follow in
// parallel. What is handed on never depends on the number of threads.
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "document/CurveClasses.h"
#include "model/SectorFault.h"
#include "model/SectorList.h"
#include "text/Listing.h"

namespace pravix {

// One sector's text as its law made it, with the fault noted while it was made
// and what it threw (the caller decides what either means, in list order).
struct TSectorText {
    std::unique_ptr<TListing> Text;
    TSectorFault Fault = TSectorFault::None;
    std::exception_ptr Error;
};

struct TSectorTextSteps {
    // A fault the sector has before anything is made of it; such a sector is
    // neither prepared nor made, and is handed on with that fault. May be empty.
    std::function<TSectorFault(const TSectorList& sector)> FaultBefore;
    // Runs on the calling thread just before the sector's start value is taken
    // (a law's Update); may be empty.
    std::function<void(TSectorList& sector)> Prepare;
    // An empty text for one sector.
    std::function<std::unique_ptr<TListing>()> MakeText;
    // The sector's text, in list order, on the calling thread; what it throws ends
    // the walk.
    std::function<void(TSectorList& sector, int number, TSectorText& text)> Take;
};

// The laws of the calling thread, set as `shared` is: a law keeps what it solved
// for the sectors it met, so threads that work on different sectors each need
// laws of their own.
const TCurveSet& ThreadLaws(const TCurveSet& shared);

// GenerateSector for every sector from `first` on, numbered from 1, each started at
// the sum of the EndValue of the sectors before it. A law that writes on any law
// object makes its sectors' texts on the pool's threads, each thread with
// laws of its own (a law keeps what it solved for the sectors it met); every other
// law makes them on the calling thread, in order. Each text is handed on as soon
// as it and every text before it are made, while later ones are still being made;
// at most two texts per thread exist at once.
void MakeSectorTexts(const TCurveSet& laws, TSectorList* first, const TSectorTextSteps& steps);

}  // namespace pravix
