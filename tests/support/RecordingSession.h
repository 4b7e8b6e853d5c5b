#pragma once
// The library's session module connected through the recording Oracle stand-in: what the tests of the
// statements sent to Oracle start from.
namespace testsupport::recording {

// Installs the stand-in, creates Global_Library with a role password and opens its connection.
void openSession();
// Deletes Global_Library and gives "Ora" back to Qt's driver.
void closeSession();

}  // namespace testsupport::recording
