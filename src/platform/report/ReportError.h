#pragma once
// A failure of the report engine or one of its devices. what() is the message for the user (UTF-8,
// Portuguese); it names the file or element concerned.
#include "platform/Error.h"

#include <stdexcept>

namespace platform::report {

class ReportError : public platform::Error {
public:
    using platform::Error::Error;
};

// Thrown inside a run when it was cancelled (the viewer was closed, the user pressed Cancelar).
// Report::printToDevices() and the print flow catch it; it never reaches the user.
class ReportCancelled : public std::exception {
public:
    const char *what() const noexcept override { return "Geração do relatório interrompida."; }
};

}  // namespace platform::report
