// Sweeps split as given for the life of this object: small test profiles then
// take the threaded path that only long sectors take otherwise.
#pragma once

#include "platform/Chunks.h"

namespace pravix::testing {

class TScopedChunking {
public:
    explicit TScopedChunking(TChunking c = {1, 5}) : Old(SetChunking(c)) {}
    ~TScopedChunking() { SetChunking(Old); }
    TScopedChunking(const TScopedChunking&) = delete;
    TScopedChunking& operator=(const TScopedChunking&) = delete;

private:
    TChunking Old;
};

}  // namespace pravix::testing
