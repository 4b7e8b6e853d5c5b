#pragma once
// Opens the library's session module on an embedded ERP folder, as the host does with a connection
// text whose DRIVER is SQLite: Global_Library->DBXConnection logs in, sets the role, the national-
// language settings and the company.
#include "erp/ConnectionText.h"

#include <QString>

// Creates Global_Library when there is none and connects it. Throws DbError.
void openEmbeddedSession(const QString &folder, const erp::ErpLogin &login, int company = 1);

// Deletes Global_Library (closing its connections).
void closeEmbeddedSession();
