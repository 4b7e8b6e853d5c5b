/*
 * Registers the text, number and date, and operator functions on one SQLite handle, all with the
 * same session settings.
 */
#include "platform/db/embedded/OracleFunctions.h"

#include "platform/db/embedded/OracleValues.h"

namespace platform::db::embedded {

void registerOracleFunctions(sqlite3 *db, const NlsSettings *nls)
{
    registerTextFunctions(db, nls);
    registerNumberDateFunctions(db, nls);
    registerOperatorFunctions(db, nls);
}

}  // namespace platform::db::embedded
