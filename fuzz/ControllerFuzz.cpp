// Runs any bytes as a controller program, as its section and as a whole file, in
// both number widths, and checks that every outcome is a run or a message naming
// a line: no crash, no other exception, no run without end.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "controller/Evaluator.h"

using namespace pravix;
using namespace pravix::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (bool wholeFile : {false, true})
        for (TNumberWidth width : {TNumberWidth::Double64, TNumberWidth::Single32}) {
            TRunOptions options;
            options.Tolerant = wholeFile;
            options.Width = width;
            options.TableSize = 1000;
            options.MaxPasses = 100000;  // enough to reach every statement, and quick
            try {
                const TControllerRun run = RunControllerText(bytes, wholeFile, options);
                for (const auto& n : run.NotEmulated) Check(n.Line > 0, "a statement not emulated names no line");
                for (const auto& w : run.Sectors) Check(w.Count > 0 && w.FirstIndex <= w.LastIndex, "a sector's writes");
            } catch (const TControllerError& e) {
                Check(!e.Bare.empty(), "an empty message");
                Check(e.Line >= 0, "a negative line");
            } catch (const std::exception& e) {
                Fail("an exception other than the emulator's own", e.what());
            }
        }
    return 0;
}
