#pragma once
// The system's reasons for a failed file operation, in Portuguese whatever the process's locale (under
// cron or a service there is none, and the C library then speaks English). The common ones in our own
// words; any other keeps the system's text.
#include <QString>

namespace platform {

// The reason for `errorNumber` (an errno value).
QString systemReason(int errorNumber);

// `reason` as Qt or the C library wrote it ("No space left on device", possibly inside a longer text)
// with the system's words for a common error replaced by ours; any other text as it is.
QString portugueseReason(const QString &reason);

}  // namespace platform
