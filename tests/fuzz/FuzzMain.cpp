// One libFuzzer program per target: R20_FUZZ_ENTRY names the target's entry (FuzzTargets.h).
#include "FuzzTargets.h"

#include <QtGlobal>

// Qt's warnings about each refused input ("qUncompress: Input data is corrupted") would only slow the
// fuzzer down.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return fuzz::R20_FUZZ_ENTRY(data, size);
}
