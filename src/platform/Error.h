#pragma once
// A failure the user is told about. what() and message() are the message for the user (UTF-8,
// Portuguese). The database's failures (platform::db::DbError) and the report engine's
// (platform::report::ReportError) are kinds of it; a failure of neither (the library's lifecycle,
// a file, a filter value) is an Error itself.
#include <QString>
#include <stdexcept>

namespace platform {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace platform
