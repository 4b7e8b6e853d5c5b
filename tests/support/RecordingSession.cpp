/*
 * Sets up and tears down the global session object around a test.
 */
#include "RecordingSession.h"

#include "RecordingDriver.h"
#include "session/U_Global_Library.h"

namespace testsupport::recording {

void openSession()
{
    // Comes first so that the open below finds the recording engine.
    install();
    Global_Library = new TGlobal_Library;
    Global_Library->setRolePassword(QStringLiteral("ROLE"));
    Global_Library->DBXConnection->open();
}

void closeSession()
{
    // Destroyed while the recording engine is still registered.
    delete Global_Library;
    Global_Library = nullptr;
    uninstall();
}

}  // namespace testsupport::recording
