#pragma once
// The fuzz targets: the readers of text and files that reach the library from outside. Each takes any
// bytes and must never crash, hang, leak or run out of memory; refusing the input with the reader's
// own error is fine. libFuzzer drives them (R20_FUZZ builds, ./run fuzz); tst_hostile_input runs the
// inputs that once broke them (regressions/<target>/) in the ordinary tests.
#include <QList>
#include <cstddef>
#include <cstdint>

namespace fuzz {

using Entry = int (*)(const std::uint8_t *data, std::size_t size);

int archive(const std::uint8_t *data, std::size_t size);         // the report archive reader
int connectionText(const std::uint8_t *data, std::size_t size);  // DBSyncXE's connection text
int rewriter(const std::uint8_t *data, std::size_t size);        // the embedded engine's Oracle rewriter
int paramScanner(const std::uint8_t *data, std::size_t size);    // the named-parameter scanner

struct Target {
    const char *name;  // also the folder of its seeds and regressions
    Entry entry;
};
QList<Target> targets();

}  // namespace fuzz
