// One libFuzzer program per target: R20_FUZZ_ENTRY names the target's entry (FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzz::R20_FUZZ_ENTRY(data, size);
}
